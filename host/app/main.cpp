// zarvik: the workstation program.  One copy runs at a time; a second start brings the
// running copy's main window to view and ends.  SIGTERM, SIGINT and SIGHUP end it as a quit
// of its own: the handler running finishes, the main window closes as at a normal close, the
// database is detached and the exit status is 0.
#include <QApplication>
#include <cstdio>

#include "JanelaNaTela.h"
#include "MensagemErro.h"
#include "QtDialogs.h"
#include "TraducaoQt.h"
#include "UBInstanciaUnica.h"
#include "UBSinaisEncerramento.h"
#include "UfrmPrincipalView.h"

namespace {

// Errors that escape an event handler are shown like every other unhandled error: what failed
// in Portuguese with the engine's or system's text, caption "Erro"; the program goes on.
class ZarvikApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      zv::QtDialogs(activeWindow())
          .Message(zv::TextoDoErro(e), "Erro", zv::MsgIcon::Error, zv::MsgButtons::Ok);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  ZarvikApplication app(argc, argv);
  QApplication::setApplicationName("ZarvikSL");
  QApplication::setApplicationDisplayName("ZarvikSL");
  zv::InstalaTraducaoQt();
  zv::AplicaPaletaLegivel();

  zv::TBInstanciaUnica instancia(zv::TBInstanciaUnica::ChavePadrao());
  if (!instancia.Primeira()) {
    if (!instancia.PedeParaMostrar())
      std::fprintf(stderr, "zarvik: outra cópia do programa já está em execução.\n");
    return 0;
  }

  zv::QtDialogs dialogs;
  zv::data::TDMPrincipal dataModule(dialogs);
  bool porSinal = false;
  zv::TBSinaisEncerramento sinais([&porSinal](int sinal) {
    if (!porSinal)
      std::fprintf(stderr, "zarvik: %s recebido; o programa será encerrado.\n",
                   zv::TBSinaisEncerramento::Nome(sinal).c_str());
    porSinal = true;
    zv::EncerraAplicacao();
  });
  // The client library takes SIGINT and SIGTERM at its first attachment: they come back here.
  dataModule.AposTentativaDeConexao([&sinais] { sinais.Instala(); });
  zv::TZVRecords records;
  zv::TfrmPrincipalView principal(dataModule, records,
                                  {QApplication::applicationFilePath().toStdString(),
                                   QApplication::applicationDirPath().toStdString()});
  dialogs.SetParent(&principal);
  QObject::connect(&instancia, &zv::TBInstanciaUnica::mostrarPedido, &principal,
                   &zv::TfrmPrincipalView::TrazParaFrente);
  principal.show();
  const int status = app.exec();
  // After a signal the main window is still open: it closes as the operator would close it
  // (the regional settings go back), then the database is let go.
  principal.close();
  // Whether the attachment was still ours to end: nothing else (the client library's own
  // signal handling, say) shut it down under the program.
  const bool conectado = dataModule.Connected() && dataModule.IBDatabase.Alive();
  dataModule.PDesconectionDataBase();
  if (porSinal)
    std::fprintf(stderr, conectado ? "zarvik: banco de dados desconectado; fim.\n"
                                   : "zarvik: não havia conexão com o banco de dados; fim.\n");
  return status;
}
