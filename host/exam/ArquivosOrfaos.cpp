#include "ArquivosOrfaos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string_view>

#include "DateFormat.h"
#include "NumberFormat.h"
#include "TextFile.h"

namespace zv::exam {
namespace {

namespace fs = std::filesystem;

// A code or a patient folder exactly as the system writes it: a plain decimal integer without
// padding that fits the database's INTEGER.
std::optional<int> Codigo(std::string_view texto) {
  if (texto.empty() || texto.size() > 10 || (texto.size() > 1 && texto[0] == '0'))
    return std::nullopt;
  long long valor = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') return std::nullopt;
    valor = valor * 10 + (c - '0');
  }
  if (valor > 2147483647LL) return std::nullopt;
  return static_cast<int>(valor);
}

struct NomeDoSistema {
  int codigo;
  bool temporario;  // a write that never reached its rename
};

// "<code><letter>.txt", or the atomic writer's "<code><letter>.txt.tmp~..." beside it.
std::optional<NomeDoSistema> Reconhece(std::string_view nome, ArquivosDe tipo) {
  const std::string_view letras = tipo == ArquivosDe::Exames ? "dma" : "l";
  size_t fim = 0;
  while (fim < nome.size() && nome[fim] >= '0' && nome[fim] <= '9') ++fim;
  const auto codigo = Codigo(nome.substr(0, fim));
  std::string_view resto = nome.substr(fim);
  if (!codigo || resto.size() < 5 || letras.find(resto[0]) == std::string_view::npos ||
      resto.substr(1, 4) != ".txt")
    return std::nullopt;
  resto.remove_prefix(5);
  if (resto.empty()) return NomeDoSistema{*codigo, false};
  if (resto.starts_with(".tmp~")) return NomeDoSistema{*codigo, true};
  return std::nullopt;
}

struct Candidato {
  fs::path caminho;
  int paciente;
  NomeDoSistema nome;
};

struct Interrompe : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A plain file (never a link) last changed at or before `limite`.
bool AntigoOBastante(const fs::path& caminho, std::time_t limite) {
  struct stat st {};
  return ::lstat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtim.tv_sec <= limite;
}

// The system's files in one patient folder (their type comes with the listing; only orphans
// are looked at further).  A folder that cannot be read gives nothing.
void VarrePaciente(const fs::path& pasta, int paciente, ArquivosDe tipo,
                   std::vector<Candidato>& candidatos) {
  std::error_code erro;
  for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
    const auto nome = Reconhece(it->path().filename().string(), tipo);
    if (nome && !it->is_symlink(erro) && it->is_regular_file(erro))
      candidatos.push_back({it->path(), paciente, *nome});
  }
}

std::vector<Candidato> Candidatos(const fs::path& raiz, ArquivosDe tipo,
                                  std::optional<int> paciente) {
  std::error_code erro;
  // A share that is not mounted, or a root that is no folder: nothing can be judged.
  if (raiz.empty() || !fs::is_directory(raiz, erro))
    throw Interrompe("pasta inacessível: \"" + raiz.string() + "\"");
  std::vector<Candidato> candidatos;
  if (paciente) {
    const fs::path pasta = raiz / std::to_string(*paciente);
    if (fs::is_directory(fs::symlink_status(pasta, erro)))
      VarrePaciente(pasta, *paciente, tipo, candidatos);
    return candidatos;
  }
  fs::directory_iterator it(raiz, erro);
  if (erro) throw Interrompe("pasta ilegível: \"" + raiz.string() + "\": " + erro.message());
  for (fs::directory_iterator fim; it != fim; it.increment(erro)) {
    if (erro) throw Interrompe("pasta ilegível: \"" + raiz.string() + "\": " + erro.message());
    const auto codigo = Codigo(it->path().filename().string());
    if (codigo && it->is_directory(erro) && !it->is_symlink(erro))
      VarrePaciente(it->path(), *codigo, tipo, candidatos);
  }
  return candidatos;
}

// The committed rows among `codigos`, as (code, patient): a row names the file of its code in
// its own patient's folder only.  A code the engine handed out to a save that never committed
// may be handed out again after a crash, to another patient.  The codes are integers this unit
// parsed, so they go into the statement as they are, in lists the engine accepts.
std::set<std::pair<int, int>> ComLinha(data::TDMPrincipal& dm, ArquivosDe tipo,
                                       const std::set<int>& codigos) {
  constexpr size_t kPorConsulta = 500;
  const std::string base = std::string("SELECT Codigo, CodPaciente FROM ") +
                           (tipo == ArquivosDe::Exames ? "Exames" : "Laudos") +
                           " WHERE Codigo IN (";
  std::set<std::pair<int, int>> achados;
  auto it = codigos.begin();
  while (it != codigos.end()) {
    std::string sql = base;
    for (size_t n = 0; n < kPorConsulta && it != codigos.end(); ++n, ++it)
      sql += (n ? "," : "") + std::to_string(*it);
    auto& q = dm.Operation(sql + ")");
    q.Open();
    for (; !q.Eof(); q.Next())
      achados.emplace(static_cast<int>(q.FieldByName("Codigo").AsInteger()),
                      static_cast<int>(q.FieldByName("CodPaciente").AsInteger()));
    q.Close();
  }
  return achados;
}

// Moves the file into the patient's folder under `quarentena`, never over a file already set
// aside there.  Returns the new path.
fs::path MoveParaQuarentena(const Candidato& c, const fs::path& quarentena) {
  const fs::path pasta = quarentena / std::to_string(c.paciente);
  fs::create_directories(pasta);
  const fs::path base = pasta / c.caminho.filename();
  for (int n = 1; n < 1000; ++n) {
    const fs::path destino = n == 1 ? base : fs::path(base.string() + "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, c.caminho.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
      return destino;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS)
      throw std::runtime_error(c.caminho.string() + ": " + std::strerror(errno));
    // A file system without the no-replace rename (some network shares).
    std::error_code erro;
    if (fs::exists(fs::symlink_status(destino, erro))) continue;
    fs::rename(c.caminho, destino);
    return destino;
  }
  throw std::runtime_error(c.caminho.string() + ": nomes esgotados na quarentena");
}

// Appends the lines to the log; a log that cannot be written loses only the lines (each file
// set aside keeps its patient folder and name).
void Registra(const fs::path& log, const std::vector<std::string>& linhas) {
  if (linhas.empty()) return;
  const std::string bytes = EncodeLines(linhas);
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t escrito = ::write(fd, bytes.data(), bytes.size());
  ::close(fd);
}

}  // namespace

ResultadoOrfaos GuardaArquivosOrfaos(data::TDMPrincipal& dm, const std::string& raiz,
                                     ArquivosDe tipo, std::optional<int> paciente,
                                     std::chrono::seconds idadeMinima) {
  ResultadoOrfaos resultado;
  try {
    const std::time_t limite = std::time(nullptr) - idadeMinima.count();
    const std::vector<Candidato> candidatos = Candidatos(raiz, tipo, paciente);
    std::set<int> codigos;
    for (const Candidato& c : candidatos)
      if (!c.nome.temporario) codigos.insert(c.nome.codigo);
    if (candidatos.empty()) return resultado;
    // The rows are asked after the walk and the age after the rows: a file of a save in
    // progress has its row committed by then, or is still recent.
    const auto comLinha = ComLinha(dm, tipo, codigos);
    const fs::path quarentena = fs::path(raiz) / kPastaOrfaos;
    std::vector<std::string> log;
    const DateTime agora = DateTime::Now();
    const std::string quando =
        FormatDateTime("dd/MM/yyyy", agora) + " " + FormatDateTime("HH:mm:ss", agora);
    for (const Candidato& c : candidatos) {
      if (!c.nome.temporario && comLinha.count({c.nome.codigo, c.paciente})) continue;
      if (!AntigoOBastante(c.caminho, limite)) continue;
      try {
        const fs::path destino = MoveParaQuarentena(c, quarentena);
        resultado.guardados.push_back(c.caminho.string());
        log.push_back(quando + " " +
                      (c.nome.temporario ? "temporário abandonado" : "sem registro no banco") +
                      ": " + c.caminho.string() + " -> " + destino.string());
      } catch (const std::exception& e) {
        ++resultado.falhas;
        log.push_back(quando + " não foi possível mover " + c.caminho.string() + ": " + e.what());
      }
    }
    Registra(quarentena / kLogOrfaos, log);
  } catch (const std::exception& e) {
    resultado.interrompido = e.what();
  }
  return resultado;
}

std::vector<ResultadoOrfaos> GuardaOrfaosNaPartida(data::TDMPrincipal& dm, const TPathsZV& paths,
                                                   std::chrono::seconds idadeMinima) {
  const auto texto = [](const char* s) { return std::string(s ? s : ""); };
  return {GuardaArquivosOrfaos(dm, texto(paths.DirExames), ArquivosDe::Exames, std::nullopt,
                               idadeMinima),
          GuardaArquivosOrfaos(dm, texto(paths.DirLaudos), ArquivosDe::Laudos, std::nullopt,
                               idadeMinima)};
}

}  // namespace zv::exam
