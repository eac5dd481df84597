/*
 * Runs the application's start-up in order: opens the database, scans the map-module directory,
 * then probes the processing and capture modules, reporting steps and progress through the
 * environment's optional callbacks. Any std::exception escaping these steps shows one error
 * message and calls encerraAplicativo when set. A database that cannot be opened only shows a
 * message, and start-up goes on.
 */
#include "UBModulos.h"

#include <exception>

#include "ModuleProbe.h"
#include "TextFile.h"

namespace zv {
namespace {

const char* const kSuporte = "Suporte técnico: 0800 555 0100.";

// Null path entries become empty strings, so the path helpers always get a valid string.
std::string Texto(const char* text) {
  return text ? text : "";
}

}  // namespace

TBModulos::TBModulos(const TPathsZV& paths, Dialogs& dialogs, LeitorVersao leitorVersao,
                     TBModulosAmbiente ambiente)
    : paths_(paths),
      dialogs_(dialogs),
      ambiente_(std::move(ambiente)),
      procura_(dialogs, std::move(leitorVersao)) {}

bool TBModulos::Inicia() {
  try {
    Etapa(1);
    Progresso(0);
    AbreBancoDados();
    Progresso(50);
    // Step 2 does no work of its own: its bar is set to 100 before the scan.
    Etapa(2);
    Progresso(100);
    ProcuraModulos();
    SondaModulos();
    return true;
  } catch (const std::exception&) {
    dialogs_.Message(
        "Não foi possivel inicializar o aplicativo. \rEntre em contato com a assistência "
        "técnica: 0800 555 0100",
        "ERRO", MsgIcon::Error);
    if (ambiente_.encerraAplicativo) ambiente_.encerraAplicativo();
    return false;
  }
}

void TBModulos::AbreBancoDados() {
  const std::string path = JoinPath(Texto(paths_.DirBancoDados), "DATABASE.GDB");
  std::string erro;
  if (!FileExists(path)) {
    erro =
        "Caminho do diretório do Banco de dados incorreto, entre em contato com o nosso "
        "suporte técnico. ";
  } else {
    bool aberto = false;
    try {
      // A missing abreBancoDados callback counts as a failed open. Its exceptions are caught here,
      // so they never reach Inicia's handler, which would end the application.
      aberto = ambiente_.abreBancoDados && ambiente_.abreBancoDados(path);
    } catch (const std::exception&) {
      aberto = false;
    }
    if (!aberto)
      erro =
          "Não foi possível connectar com o banco de dados, entre em contato com o nosso "
          "suporte técnico. ";
  }
  if (!erro.empty()) dialogs_.Message(erro + "\r" + kSuporte, "ERRO", MsgIcon::Error);
}

void TBModulos::ProcuraModulos() {
  const std::string dirMapas = Texto(paths_.DirMapas);
  // Without the map directory, step 3 is never marked and the scan is skipped, yet progress still
  // ends at 100.
  if (DirectoryExists(dirMapas)) {
    Etapa(3);
    Progresso(0);
    procura_.ProcuraModulosSemBotoes(dirMapas, ambiente_.avancaProgresso);
  }
  Progresso(100);
}

void TBModulos::SondaModulos() {
  Etapa(4);
  Progresso(0);
  ProbeProcessingAndCapture(Texto(paths_.ModProcessamento), Texto(paths_.ModDigitalizacao),
                            dialogs_, [this](int position) { Progresso(position); });
}

void TBModulos::Etapa(int step) {
  if (ambiente_.marcaEtapa) ambiente_.marcaEtapa(step);
}

void TBModulos::Progresso(int position) {
  if (ambiente_.progresso) ambiente_.progresso(position);
}

}  // namespace zv
