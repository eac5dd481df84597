// The exported entry points of the backup module.  The medium's drive letter is always "Z"
// (the medium itself is the directory its settings name, see MotorBackup.h).  Failures are
// told to the operator here and returned as -1; no C++ exception reaches the host.
#include <dlfcn.h>

#include <QWidget>
#include <type_traits>

#include "ModuleApplication.h"
#include "MotorBackup.h"
#include "Streams.h"
#include "TextFile.h"
#include "UBConstantes.h"

#define BACKUP_EXPORT extern "C" __attribute__((visibility("default")))

namespace backup {
namespace {

constexpr char kModulo[] = "Backup";

// The directory of the module's settings: where "BackUp.ini" beside this module file really
// lies.  An installation whose program directory is read-only keeps there a link to the file
// in its data directory; the counters are then rewritten there, and a relative medium
// directory is taken from there too.
std::string DiretorioDaConfiguracao() {
  Dl_info info{};
  const std::string modulo =
      ::dladdr(reinterpret_cast<void*>(&DiretorioDaConfiguracao), &info) != 0 && info.dli_fname
          ? zv::ParentDirectory(info.dli_fname)
          : zv::ProgramDirectory();
  return zv::ParentDirectory(zv::FollowLinks(zv::JoinPath(modulo, "BackUp.ini")));
}

std::vector<std::string> Linhas(TZVStream* stream) {
  if (!stream) return {};
  zv::StreamRewind(stream);
  std::vector<std::string> linhas = zv::StreamReadLines(stream);
  std::erase_if(linhas, [](const std::string& l) { return l.empty(); });
  return linhas;
}

void Escreve(TZVStream* stream, const std::vector<std::string>& linhas) {
  if (!stream || linhas.empty()) return;
  stream->SetSize(stream->context, 0);
  zv::StreamRewind(stream);
  zv::StreamWriteLines(stream, linhas);
}

int32_t Falha(void* handle, const std::string& texto) {
  zv::ReportModuleFailure(static_cast<QWidget*>(handle), kModulo, texto);
  return -1;
}

// The workstation's files a restore kept aside, named for the operator (the first ones, when
// there are many).
std::string ListaGuardados(const std::vector<std::string>& guardados) {
  constexpr size_t kMostrados = 15;
  std::string texto = std::to_string(guardados.size()) +
                      " arquivo(s) desta estação eram diferentes dos do backup e foram "
                      "guardados com outro nome antes da restauração:";
  for (size_t i = 0; i < guardados.size() && i < kMostrados; ++i) texto += "\n" + guardados[i];
  if (guardados.size() > kMostrados)
    texto += "\n... e mais " + std::to_string(guardados.size() - kMostrados) + ".";
  return texto;
}

}  // namespace
}  // namespace backup

using namespace backup;

BACKUP_EXPORT int32_t InfoBackup(void*, TZVStream* Saida, int32_t) {
  try {
    Escreve(Saida, Descricao(LeConfiguracao(DiretorioDaConfiguracao())));
  } catch (...) {
  }
  return kLetraMidia;
}

BACKUP_EXPORT int32_t CriarBackup(void* Handle, TZVStream* ListaExames, TZVStream* ResultadoExames,
                                  TZVStream* ListaLaudos, TZVStream* ResultadoLaudos, int32_t,
                                  const char* DirExames, const char* DirLaudos) {
  try {
    const std::vector<std::string> exames = Linhas(ListaExames), laudos = Linhas(ListaLaudos);
    const Configuracao config = LeConfiguracao(DiretorioDaConfiguracao());
    // Even with nothing to copy the host goes on to put the database on the medium.
    ExigeMidia(config, Uso::Gravar);
    if (exames.empty() && laudos.empty()) return 0;
    if (!DirExames || !DirLaudos)
      return Falha(Handle, "Diretórios de exames e laudos não informados.");
    const ResultadoBackup r =
        CriaBackup(config, exames, laudos, DirExames, DirLaudos, zv::DateTime::Now());
    Escreve(ResultadoExames, r.marcasExames);
    Escreve(ResultadoLaudos, r.marcasLaudos);
    if (r.itensCopiados == 0)
      return Falha(Handle, "Nenhum exame ou laudo pôde ser copiado para o meio de backup.\n" +
                               r.primeiraFalha);
    if (r.itensFalhos > 0)
      Falha(Handle, std::to_string(r.itensFalhos) +
                        " item(ns) não foram copiados e continuam sem backup.\n" + r.primeiraFalha);
    return r.numero;
  } catch (const std::exception& e) {
    return Falha(Handle, std::string("Não foi possível fazer o backup.\n") + e.what());
  } catch (...) {
    return Falha(Handle, "Não foi possível fazer o backup.");
  }
}

BACKUP_EXPORT int32_t RestaurarBackup(void* Handle, const char* DirExames, const char* DirLaudos) {
  try {
    if (!DirExames || !DirLaudos)
      return Falha(Handle, "Diretórios de exames e laudos não informados.");
    const ResultadoRestauracao r =
        RestauraBackup(LeConfiguracao(DiretorioDaConfiguracao()), DirExames, DirLaudos);
    if (!r.guardados.empty())
      zv::ReportModuleNotice(static_cast<QWidget*>(Handle), kModulo, ListaGuardados(r.guardados));
    if (r.falhas > 0)
      return Falha(Handle, std::to_string(r.falhas) +
                               " arquivo(s) do backup não puderam ser restaurados.\n" +
                               r.primeiraFalha);
    return r.restaurados;
  } catch (const std::exception& e) {
    return Falha(Handle, std::string("Não foi possível restaurar o backup.\n") + e.what());
  } catch (...) {
    return Falha(Handle, "Não foi possível restaurar o backup.");
  }
}

static_assert(std::is_same_v<decltype(&InfoBackup), TInfoBackup>);
static_assert(std::is_same_v<decltype(&CriarBackup), TCriarBackup>);
static_assert(std::is_same_v<decltype(&RestaurarBackup), TRestaurarBackup>);
