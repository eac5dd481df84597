#include "GravacaoLaudo.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "Errors.h"
#include "NumberFormat.h"
#include "TextFile.h"
#include "UBArquivosExame.h"
#include "UDLaudos.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarcaPendente = "l.txt.pendente-";

// This machine's name as it goes into a file name.
std::string EstaMaquina() {
  char nome[256] = {};
  if (::gethostname(nome, sizeof nome - 1) != 0 || !*nome) return "local";
  std::string out(nome);
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') c = '_';
  return out;
}

bool SoDigitos(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A pending file's name taken apart: "<code>l.txt.pendente-<host>-<pid>".
struct Pendente {
  int codigo = 0;
  std::string maquina;
  long processo = 0;
};
std::optional<Pendente> LePendente(std::string_view nome) {
  const size_t marca = nome.find(kMarcaPendente);
  if (marca == std::string_view::npos) return std::nullopt;
  const std::string_view codigo = nome.substr(0, marca);
  const std::string_view resto = nome.substr(marca + kMarcaPendente.size());
  const size_t hifen = resto.rfind('-');
  if (!SoDigitos(codigo) || codigo.size() > 9 || hifen == std::string_view::npos || hifen == 0)
    return std::nullopt;
  const std::string_view processo = resto.substr(hifen + 1);
  if (!SoDigitos(processo) || processo.size() > 9) return std::nullopt;
  return Pendente{std::stoi(std::string(codigo)), std::string(resto.substr(0, hifen)),
                  std::stol(std::string(processo))};
}

// The writer of a pending file is gone: this process (whose saves run one at a time, so none
// of them is under way now) or a process of this machine that no longer exists.  A file of
// another machine waits for that machine's own start-up.
bool Abandonado(const Pendente& p) {
  if (p.maquina != EstaMaquina()) return false;
  if (p.processo == ::getpid()) return true;
  return ::kill(static_cast<pid_t>(p.processo), 0) != 0 && errno == ESRCH;
}

std::string DiretorioPaciente(const std::string& dirLaudos, int paciente) {
  return JoinPath(dirLaudos, IntToStr(paciente));
}

// Gives a committed report's pending file its name.  The writer itself may have done it
// meanwhile: the file being in place is what counts.
bool DaNome(const std::string& pendente, const std::string& arquivo) {
  try {
    RenameFileDurably(pendente, arquivo);
    return true;
  } catch (const IoError&) {
    return FileExists(arquivo) && !FileExists(pendente);
  }
}

// Settles one pending file of the patient's directory; true when it was renamed or removed.
bool Conclui(data::TDLaudos& laudos, const std::string& dirLaudos, int paciente,
             const fs::directory_entry& entrada) {
  const std::optional<Pendente> p = LePendente(entrada.path().filename().string());
  std::error_code ec;
  if (!p || !entrada.is_regular_file(ec) || entrada.is_symlink(ec)) return false;
  if (laudos.ExisteLaudo(p->codigo, paciente))
    return DaNome(entrada.path().string(),
                  CaminhoArquivoLaudo(dirLaudos, IntToStr(paciente), IntToStr(p->codigo)));
  return Abandonado(*p) && fs::remove(entrada.path(), ec);
}

}  // namespace

std::string NomePendenteLaudo(const std::string& dirLaudos, int paciente, int codigo) {
  return JoinPath(DiretorioPaciente(dirLaudos, paciente),
                  IntToStr(codigo) + std::string(kMarcaPendente) + EstaMaquina() + "-" +
                      IntToStr(static_cast<long long>(::getpid())));
}

LaudoGravado GravaLaudoComArquivo(data::TDMPrincipal& dm, const std::string& dirLaudos,
                                  const NovoLaudo& laudo,
                                  const std::function<void(EtapaLaudo)>& aposEtapa) {
  auto etapa = [&aposEtapa](EtapaLaudo e) {
    if (aposEtapa) aposEtapa(e);
  };
  ConcluiLaudosPendentes(dm, dirLaudos, laudo.paciente);
  ForceDirectories(DiretorioPaciente(dirLaudos, laudo.paciente));

  data::TransacaoUnica transacao(dm);
  const int codigo = data::TDLaudos(dm).InsereLaudo(laudo.paciente, laudo.exameOD, laudo.exameOS,
                                                    "", laudo.quando, laudo.quando);
  const std::string pendente = NomePendenteLaudo(dirLaudos, laudo.paciente, codigo);
  // A failed write leaves no file; leaving this scope rolls the row back.
  WriteFileAtomic(pendente, laudo.conteudo);
  etapa(EtapaLaudo::ArquivoPendente);
  transacao.Confirma();
  etapa(EtapaLaudo::RegistroConfirmado);
  const std::string arquivo =
      CaminhoArquivoLaudo(dirLaudos, IntToStr(laudo.paciente), IntToStr(codigo));
  return {codigo, DaNome(pendente, arquivo)};
}

int ConcluiLaudosPendentes(data::TDMPrincipal& dm, const std::string& dirLaudos, int paciente) {
  int concluidos = 0;
  try {
    data::TDLaudos laudos(dm);
    std::error_code ec;
    for (const fs::directory_entry& e :
         fs::directory_iterator(DiretorioPaciente(dirLaudos, paciente), ec))
      concluidos += Conclui(laudos, dirLaudos, paciente, e);
  } catch (const std::exception&) {
    // A database or directory that cannot answer now is asked again next time.
  }
  return concluidos;
}

int ConcluiTodosLaudosPendentes(data::TDMPrincipal& dm, const std::string& dirLaudos) {
  int concluidos = 0;
  std::error_code ec;
  try {
    for (const fs::directory_entry& e : fs::directory_iterator(dirLaudos, ec)) {
      const std::string nome = e.path().filename().string();
      if (SoDigitos(nome) && nome.size() <= 9 && e.is_directory(ec) && !e.is_symlink(ec))
        concluidos += ConcluiLaudosPendentes(dm, dirLaudos, std::stoi(nome));
    }
  } catch (const std::exception&) {
    // A directory that cannot be listed now is listed again at the next start.
  }
  return concluidos;
}

bool RecuperaArquivoLaudo(const std::string& dirLaudos, int paciente, int codigo) {
  const std::string arquivo = CaminhoArquivoLaudo(dirLaudos, IntToStr(paciente), IntToStr(codigo));
  if (FileExists(arquivo)) return true;
  std::error_code ec;
  try {
    for (const fs::directory_entry& e :
         fs::directory_iterator(DiretorioPaciente(dirLaudos, paciente), ec)) {
      const std::optional<Pendente> p = LePendente(e.path().filename().string());
      if (p && p->codigo == codigo && e.is_regular_file(ec) && !e.is_symlink(ec))
        return DaNome(e.path().string(), arquivo);
    }
  } catch (const std::exception&) {
    // Without a listing there is no pending file to find.
  }
  return false;
}

}  // namespace zv
