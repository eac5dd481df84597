#include "MotorBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "Errors.h"
#include "NumberFormat.h"
#include "TextFile.h"
#include "UBPrivateProfile.h"

namespace backup {
namespace {

namespace fs = std::filesystem;

constexpr char kSecao[] = "BACKUP";
constexpr char kCatalogo[] = "Backups.txt";
constexpr char kExames[] = "Exames";
constexpr char kLaudos[] = "Laudos";
constexpr char kSufixoGuardado[] = ".antes-da-restauracao";

int LeInteiro(const std::string& ini, const char* chave, int padrao) {
  const auto texto = zv::ReadProfileString(ini, kSecao, chave);
  if (!texto) return padrao;
  int valor = 0;
  return zv::TryStrToInt(*texto, valor) ? valor : padrao;
}

// A host's relative name ("0012\0034a.txt") as a path below its directory, or nothing when it
// would leave the directory (absolute, "..", empty parts).
std::optional<std::string> NomeRelativo(const std::string& nome) {
  std::string r = nome;
  std::replace(r.begin(), r.end(), '\\', '/');
  if (r.empty() || r.front() == '/') return std::nullopt;
  size_t inicio = 0;
  while (inicio <= r.size()) {
    const size_t fim = std::min(r.find('/', inicio), r.size());
    const std::string parte = r.substr(inicio, fim - inicio);
    if (parte.empty() || parte == "." || parte == "..") return std::nullopt;
    inicio = fim + 1;
  }
  return r;
}

struct timespec Modificacao(const std::string& caminho) {
  struct stat st {};
  if (::stat(caminho.c_str(), &st) != 0) throw zv::IoError("Cannot read \"" + caminho + "\"");
  return st.st_mtim;
}

uint64_t EspacoLivre(const std::string& dir) {
  struct statvfs sv {};
  if (::statvfs(dir.c_str(), &sv) != 0) return 0;
  return static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
}

uint64_t TamanhoDaArvore(const std::string& dir) {
  uint64_t total = 0;
  std::error_code erro;
  for (fs::recursive_directory_iterator it(dir, erro), fim; !erro && it != fim; it.increment(erro))
    if (it->is_regular_file(erro)) total += it->file_size(erro);
  return total;
}

// Creates the directories of `relativo` below the medium's `raiz` and returns the file's path.
// The medium is outside data: a directory on the way that is a symbolic link (or no directory)
// is refused, so a planted link cannot send a copy anywhere else.
std::string CaminhoNoMeio(const std::string& raiz, const std::string& relativo) {
  const auto exigePasta = [](const std::string& pasta) {
    struct stat st {};
    if (::lstat(pasta.c_str(), &st) != 0)
      zv::ForceDirectories(pasta);
    else if (!S_ISDIR(st.st_mode))
      throw zv::IoError("O meio de backup tem um atalho ou arquivo no lugar da pasta \"" + pasta +
                        "\": nada foi gravado nela");
  };
  // The folder itself ("Exames"), then each folder of the relative name.
  std::string pasta = raiz;
  exigePasta(pasta);
  size_t inicio = 0;
  for (size_t barra; (barra = relativo.find('/', inicio)) != std::string::npos; inicio = barra + 1) {
    pasta = zv::JoinPath(pasta, relativo.substr(inicio, barra - inicio));
    exigePasta(pasta);
  }
  return zv::JoinPath(pasta, relativo.substr(inicio));
}

// Writes one file through a temporary file and a rename (never through a link at `destino`),
// gives it the modification time of `origem` and reads it back.  Throws zv::IoError naming
// what failed; a copy that does not read back equal is removed.
void CopiaConferida(const std::string& origem, const std::string& destino,
                    const std::string& conteudo, zv::Links linksDestino) {
  zv::ForceDirectories(zv::ParentDirectory(destino));
  zv::WriteFileAtomic(destino, conteudo, linksDestino);
  const struct timespec tempos[2] = {{0, UTIME_OMIT}, Modificacao(origem)};
  ::utimensat(AT_FDCWD, destino.c_str(), tempos, AT_SYMLINK_NOFOLLOW);
  if (zv::ReadFileBytes(destino, zv::Links::Refuse) != conteudo) {
    std::remove(destino.c_str());
    throw zv::IoError("The copy \"" + destino + "\" does not match its source");
  }
}

// The medium's space as the copies go: the file system's free space and, when the medium has
// a capacity of its own, what is left of it.
class Espaco {
 public:
  explicit Espaco(const Configuracao& config)
      : dir_(config.dirMidia),
        restante_(config.capacidadeBytes == 0
                      ? UINT64_MAX
                      : config.capacidadeBytes -
                            std::min(config.capacidadeBytes, TamanhoDaArvore(config.dirMidia))) {}
  // Takes `bytes` of the medium; throws when they do not fit.
  void Reserva(uint64_t bytes, const std::string& nome) {
    if (bytes > restante_ || bytes > EspacoLivre(dir_))
      throw zv::IoError("O meio de backup está cheio (" + nome + ")");
    restante_ -= bytes;
  }

 private:
  std::string dir_;
  uint64_t restante_;
};

// Copies the files of one item, all or nothing: the item counts when at least one file
// existed and all the existing ones were copied; after a failure the copies this item added to
// the medium are taken away again.  Returns the number of files copied, -1 on a failure.
int CopiaItem(const std::vector<std::string>& nomes, const std::string& dirOrigem,
              const std::string& dirDestino, Espaco& espaco, std::string& falha) {
  struct Copia {
    std::string origem, destino, conteudo;
  };
  std::vector<Copia> copias;
  std::vector<std::string> novos;
  try {
    uint64_t total = 0;
    for (const std::string& nome : nomes) {
      const auto relativo = NomeRelativo(nome);
      if (!relativo) throw zv::IoError("Nome de arquivo inválido na lista: \"" + nome + "\"");
      Copia c{zv::JoinPath(dirOrigem, *relativo), CaminhoNoMeio(dirDestino, *relativo), {}};
      if (!zv::FileExists(c.origem)) continue;
      c.conteudo = zv::ReadFileBytes(c.origem);
      total += c.conteudo.size();
      copias.push_back(std::move(c));
    }
    if (copias.empty()) throw zv::IoError("Nenhum arquivo encontrado: " + nomes.front());
    espaco.Reserva(total, nomes.front());
    for (const Copia& c : copias) {
      if (!zv::FileExists(c.destino)) novos.push_back(c.destino);
      CopiaConferida(c.origem, c.destino, c.conteudo, zv::Links::Refuse);
    }
  } catch (const std::exception& e) {
    for (const std::string& n : novos) std::remove(n.c_str());
    if (falha.empty()) falha = e.what();
    return -1;
  }
  return static_cast<int>(copias.size());
}

struct EntradaCatalogo {
  int numero = 0;
  std::string quando;
  int exames = 0, laudos = 0;
};

// A backup's number fits the five digits of the marks.
constexpr int kMaiorNumeroBackup = 99999;

std::vector<std::string> Campos(const std::string& linha) {
  std::vector<std::string> campos;
  size_t inicio = 0;
  for (size_t fim; (fim = linha.find(';', inicio)) != std::string::npos; inicio = fim + 1)
    campos.push_back(linha.substr(inicio, fim - inicio));
  campos.push_back(linha.substr(inicio));
  return campos;
}

// The medium's catalogue, one entry per backup, oldest first.  The medium is outside data: a
// link in place of the catalogue, a number out of range or out of order is refused rather
// than trusted, since every mark of the next backup is made from it.
std::vector<EntradaCatalogo> LeCatalogo(const std::string& dirMidia) {
  std::vector<EntradaCatalogo> entradas;
  const std::string arquivo = zv::JoinPath(dirMidia, kCatalogo);
  if (!zv::FileExists(arquivo) && !zv::IsSymbolicLink(arquivo)) return entradas;
  const auto linhas = zv::DecodeLines(zv::ReadFileBytes(arquivo, zv::Links::Refuse));
  for (size_t i = 0; i < linhas.size(); ++i) {
    const auto campos = Campos(linhas[i]);
    if (linhas[i].empty()) continue;
    EntradaCatalogo e;
    const int anterior = entradas.empty() ? 0 : entradas.back().numero;
    if (campos.size() < 4 || !zv::TryStrToInt(campos[0], e.numero) ||
        !zv::TryStrToInt(campos[2], e.exames) || !zv::TryStrToInt(campos[3], e.laudos) ||
        e.numero <= anterior || e.numero > kMaiorNumeroBackup || e.exames < 0 || e.laudos < 0)
      throw zv::IoError("O catálogo do meio (" + arquivo + ") está danificado na linha " +
                        std::to_string(i + 1) + ": \"" + linhas[i] + "\"");
    e.quando = campos[1];
    entradas.push_back(e);
  }
  return entradas;
}

void AtualizaContadores(const Configuracao& config, const ResultadoBackup& r, int arquivosExames,
                        int arquivosLaudos, const std::string& quando) {
  const std::string& ini = config.arquivoIni;
  int examesMarcados = 0, laudosMarcados = 0;
  for (const auto& m : r.marcasExames) examesMarcados += !m.empty();
  for (const auto& m : r.marcasLaudos) laudosMarcados += !m.empty();
  const auto soma = [&](const char* chave, int mais) {
    zv::WriteProfileString(ini, kSecao, chave, std::to_string(LeInteiro(ini, chave, 0) + mais));
  };
  zv::WriteProfileString(ini, kSecao, "UltBkp", quando);
  if (r.numero == 1) zv::WriteProfileString(ini, kSecao, "UltDsk", quando);
  zv::WriteProfileString(ini, kSecao, "ArquivoAtual", std::to_string(r.numero + 1));
  soma("NumArquivos", arquivosExames);
  soma("NumArquivosLau", arquivosLaudos);
  soma("NumExamDisco", examesMarcados);
  soma("NumLauDisco", laudosMarcados);
  soma("ArquivosGeral", arquivosExames + arquivosLaudos);
  soma("NumExamGeral", examesMarcados);
}

// A directory that is the mount point of a file system of its own.
bool PontoDeMontagem(const std::string& dir) {
  struct stat proprio {}, pai {};
  if (::stat(dir.c_str(), &proprio) != 0 || ::stat((dir + "/..").c_str(), &pai) != 0)
    return false;
  return proprio.st_dev != pai.st_dev || proprio.st_ino == pai.st_ino;
}

bool PastaVazia(const std::string& dir) {
  std::error_code erro;
  return fs::directory_iterator(dir, erro) == fs::directory_iterator();
}

}  // namespace

void ExigeMidia(const Configuracao& config, Uso uso) {
  if (!zv::DirectoryExists(config.dirMidia))
    throw zv::IoError("O meio de backup não está disponível: " + config.dirMidia);
  // A removed disk leaves its mount point behind as an empty directory of the workstation's
  // own disk: a backup there would only seem to be on the medium.
  if (config.meioRemovivel && !PontoDeMontagem(config.dirMidia) && PastaVazia(config.dirMidia))
    throw zv::IoError("O meio de backup não está montado (a pasta " + config.dirMidia +
                      " está vazia e pertence ao disco desta estação). Insira o disco e tente "
                      "novamente.");
  if (uso == Uso::Gravar && !zv::CanCreateFilesIn(config.dirMidia))
    throw zv::IoError("O meio de backup não aceita gravação: " + config.dirMidia);
}

namespace {

// A name beside `arquivo` for the workstation's own copy that a restore replaces; an earlier
// one is never overwritten.
std::string NomeGuardado(const std::string& arquivo) {
  const std::string base = arquivo + kSufixoGuardado;
  std::string nome = base;
  for (int n = 2; fs::exists(fs::symlink_status(nome)); ++n) nome = base + "." + std::to_string(n);
  return nome;
}

// Copies the medium's files of `subdir` back into `dirDestino`.  A workstation file that
// differs from the medium's is first renamed aside (NomeGuardado), so the restore the
// operator asked for replaces it and still loses nothing.
void RestauraPasta(const std::string& dirMidia, const char* subdir, const std::string& dirDestino,
                   ResultadoRestauracao& r) {
  const fs::path raiz = fs::path(dirMidia) / subdir;
  std::error_code erro;
  if (!fs::is_directory(raiz, erro)) return;
  for (fs::recursive_directory_iterator it(raiz, erro), fim; !erro && it != fim;
       it.increment(erro)) {
    // Only plain files: a link on the medium could name anything on the workstation.
    if (!it->is_regular_file(erro) || it->is_symlink(erro)) continue;
    const std::string origem = it->path().string();
    const std::string destino =
        zv::JoinPath(dirDestino, fs::relative(it->path(), raiz, erro).string());
    try {
      const std::string conteudo = zv::ReadFileBytes(origem, zv::Links::Refuse);
      if (zv::FileExists(destino)) {
        if (zv::ReadFileBytes(destino) == conteudo) {
          ++r.mantidos;
          continue;
        }
        const std::string guardado = NomeGuardado(destino);
        fs::rename(destino, guardado);
        r.guardados.push_back(guardado);
      }
      CopiaConferida(origem, destino, conteudo, zv::Links::Follow);
      ++r.restaurados;
    } catch (const std::exception& e) {
      if (r.primeiraFalha.empty()) r.primeiraFalha = e.what();
      ++r.falhas;
    }
  }
  if (erro && r.primeiraFalha.empty()) r.primeiraFalha = raiz.string() + ": " + erro.message();
  if (erro) ++r.falhas;
}

std::string Preenchido(int valor, int digitos) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%0*d", digitos, valor);
  return texto;
}

}  // namespace

bool PastaDeDiscosRemoviveis(const std::string& dir) {
  for (const char* raiz : {"/media/", "/run/media/", "/mnt/"})
    if (dir.rfind(raiz, 0) == 0) return true;
  return false;
}

Configuracao LeConfiguracao(const std::string& dirModulo) {
  Configuracao c;
  c.arquivoIni = zv::JoinPath(dirModulo, "BackUp.ini");
  std::string dir = zv::ReadProfileString(c.arquivoIni, kSecao, "DirMidia").value_or("");
  if (dir.empty()) dir = "Backup";
  c.dirMidia = dir.front() == '/' ? dir : zv::JoinPath(dirModulo, dir);
  c.capacidadeBytes =
      static_cast<uint64_t>(std::max(0, LeInteiro(c.arquivoIni, "CapacidadeKB", 0))) * 1024;
  c.disco = std::clamp(LeInteiro(c.arquivoIni, "DiscoAtual", 0), 0, 9999);
  c.meioRemovivel = LeInteiro(c.arquivoIni, "MeioRemovivel", PastaDeDiscosRemoviveis(c.dirMidia)) != 0;
  return c;
}

std::string Marca(int disco, int numeroBackup) {
  return Preenchido(std::clamp(disco, 0, 9999), 4) + "/" +
         Preenchido(std::clamp(numeroBackup, 0, 99999), 5);
}

std::vector<std::vector<std::string>> AgrupaExames(const std::vector<std::string>& nomes) {
  // "0012\0034a.txt" -> "0012\0034": the exam's files differ in the letter before ".txt".
  const auto raiz = [](const std::string& n) {
    return n.size() > 5 ? n.substr(0, n.size() - 5) : n;
  };
  std::vector<std::vector<std::string>> itens;
  for (const std::string& nome : nomes) {
    if (itens.empty() || raiz(itens.back().front()) != raiz(nome)) itens.emplace_back();
    itens.back().push_back(nome);
  }
  return itens;
}

ResultadoBackup CriaBackup(const Configuracao& config, const std::vector<std::string>& exames,
                           const std::vector<std::string>& laudos, const std::string& dirExames,
                           const std::string& dirLaudos, const zv::DateTime& agora) {
  ExigeMidia(config, Uso::Gravar);
  const auto catalogo = LeCatalogo(config.dirMidia);
  ResultadoBackup r;
  r.numero = catalogo.empty() ? 1 : catalogo.back().numero + 1;
  if (r.numero > kMaiorNumeroBackup)
    throw zv::IoError("O meio já guarda " + std::to_string(kMaiorNumeroBackup) +
                      " backups: use um novo meio.");
  const std::string marca = Marca(config.disco, r.numero);
  Espaco espaco(config);
  int arquivosExames = 0, arquivosLaudos = 0;
  const auto copia = [&](const std::vector<std::string>& nomes, const std::string& origem,
                         const char* subdir, int& arquivos) {
    const int n =
        CopiaItem(nomes, origem, zv::JoinPath(config.dirMidia, subdir), espaco, r.primeiraFalha);
    if (n < 0) {
      ++r.itensFalhos;
      return std::string();
    }
    arquivos += n;
    ++r.itensCopiados;
    return marca;
  };
  for (const auto& exame : AgrupaExames(exames))
    r.marcasExames.push_back(copia(exame, dirExames, kExames, arquivosExames));
  for (const std::string& laudo : laudos)
    r.marcasLaudos.push_back(copia({laudo}, dirLaudos, kLaudos, arquivosLaudos));
  if (r.itensCopiados == 0) {
    r.numero = 0;
    return r;
  }
  const std::string quando = zv::FormatDateTime("dd/MM/yyyy HH:mm:ss", agora);
  std::vector<std::string> linhas;
  for (const auto& e : catalogo)
    linhas.push_back(std::to_string(e.numero) + ";" + e.quando + ";" + std::to_string(e.exames) +
                     ";" + std::to_string(e.laudos));
  const auto marcados = [](const std::vector<std::string>& m) {
    return std::to_string(std::count_if(m.begin(), m.end(), [](auto& s) { return !s.empty(); }));
  };
  linhas.push_back(std::to_string(r.numero) + ";" + quando + ";" + marcados(r.marcasExames) + ";" +
                   marcados(r.marcasLaudos));
  zv::WriteFileAtomic(zv::JoinPath(config.dirMidia, kCatalogo), zv::EncodeLines(linhas),
                      zv::Links::Refuse);
  // The copies are on the medium and checked: a settings file that cannot be written must not
  // cost the items their marks.
  try {
    AtualizaContadores(config, r, arquivosExames, arquivosLaudos, quando);
  } catch (const std::exception&) {
  }
  return r;
}

ResultadoRestauracao RestauraBackup(const Configuracao& config, const std::string& dirExames,
                                    const std::string& dirLaudos) {
  ExigeMidia(config, Uso::Ler);
  if (LeCatalogo(config.dirMidia).empty())
    throw zv::IoError("O meio de backup não contém nenhum backup: " + config.dirMidia);
  ResultadoRestauracao r;
  RestauraPasta(config.dirMidia, kExames, dirExames, r);
  RestauraPasta(config.dirMidia, kLaudos, dirLaudos, r);
  return r;
}

std::vector<std::string> Descricao(const Configuracao& config) {
  const bool presente = zv::DirectoryExists(config.dirMidia);
  std::vector<EntradaCatalogo> catalogo;
  std::string danificado;
  try {
    if (presente) catalogo = LeCatalogo(config.dirMidia);
  } catch (const zv::IoError& e) {
    danificado = e.what();
  }
  std::string ultimo = zv::ReadProfileString(config.arquivoIni, kSecao, "UltBkp").value_or("");
  if (ultimo.size() < 10) ultimo = catalogo.empty() ? kSemBackup : catalogo.back().quando;
  std::vector<std::string> linhas = {
      "Backup de exames e laudos", "Diretório do meio: " + config.dirMidia,
      "Rótulo do meio: ZVBK" + Preenchido(config.disco, 4),
      !presente             ? "Meio de backup não encontrado."
      : !danificado.empty() ? "Catálogo do meio danificado: nenhum backup será feito nele."
                            : "Backups neste meio: " + std::to_string(catalogo.size()),
      catalogo.empty() ? "Nenhum backup neste meio."
                       : "Último backup: nº " + std::to_string(catalogo.back().numero) + ", " +
                             std::to_string(catalogo.back().exames) + " exame(s), " +
                             std::to_string(catalogo.back().laudos) + " laudo(s)",
      // The date starts at character 26.
      "Backup mais recente em:  " + ultimo,
      presente ? "Espaço livre no meio: " +
                     zv::FormatFloat("0.0", EspacoLivre(config.dirMidia) / 1048576.0) + " MB"
               : ""};
  return linhas;
}

}  // namespace backup
