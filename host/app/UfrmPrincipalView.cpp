/*
 * Builds the borderless main window out of picture widgets and seven image buttons, creates the
 * TfrmPrincipal model over them, and forwards every mouse event and click to it. Clicks run
 * through ExecutaProtegido, so an escaping std::exception becomes an error box instead of ending
 * the program. JanelasQt opens the windows the model asks for. It can open them only after
 * Principal() has handed it the model, and a window whose settings or map operation do not exist
 * yet answers with a "not yet available" message. Showing, activation and closing feed the model's
 * handlers, and fechado_ stops activations once the window has closed.
 */
#include "UfrmPrincipalView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "Cadastros.h"
#include "GanchosNavegador.h"
#include "JanelaNaTela.h"
#include "LembreteBackup.h"
#include "MensagemErro.h"
#include "QtFormView.h"
#include "TextFile.h"
#include "UBImagens.h"
#include "UfrmAjuda.h"
#include "UfrmBackupView.h"
#include "UfrmCalibView.h"
#include "UfrmDica.h"
#include "UfrmExamesView.h"
#include "UfrmFerramentasView.h"
#include "UfrmSobreView.h"
#include "UfrmStarting.h"

namespace zv {

// Only std::exception is caught. Any other exception type still leaves the handler. The error box
// is parented on the given widget.
void ExecutaProtegido(QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    QtDialogs(parent).Message(TextoDoErro(e), "Erro", MsgIcon::Error, MsgButtons::Ok);
  }
}

JanelasQt::JanelasQt(QWidget* parent) : parent_(parent), dialogs_(parent) {}

JanelasQt::~JanelasQt() = default;

// The splash is made on the first call and reused afterwards. Processing events while excluding
// user input lets it paint before the start-up work blocks the loop, and the operator cannot click
// anything in the meantime.
TfrmIniciando& JanelasQt::Iniciando() {
  if (!splash_) {
    splash_ = std::make_unique<TfrmIniciandoView>();
    splash_->show();
    splash_->raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return splash_->Model();
}

void JanelasQt::FechaIniciando() {
  // Destroys the splash view; a later Iniciando() creates and shows a fresh one.
  splash_.reset();
}

void JanelasQt::Navegador(const TBProcuraModulos& modulos) {
  // The settings and the map operation exist once the start-up has made them.
  if (!principal_ || !principal_->Settings() || !principal_->MapOperation())
    return AindaNaoDisponivel("O navegador de exames");
  // The hooks live in the shared structure returned by browser::Ganchos(), so each opening of the
  // browser overwrites the previous set.
  InstalaGanchosNavegador();
  browser::MostraNavegador({nullptr, principal_->DataModule(), *principal_->Settings(),
                            principal_->Records(), *principal_->MapOperation(), modulos.Botoes()},
                           parent_);
}

void JanelasQt::Abre(Janela janela, const TBProcuraModulos& modulos) {
  // There is no default case, so a Janela value other than these five does nothing.
  switch (janela) {
    case Janela::CadastroMedicos:
      return CadastroMedicos();
    case Janela::Calibracao:
      return Calibracao();
    case Janela::Ferramentas:
      return Ferramentas(modulos);
    case Janela::Backup:
      return Backup();
    case Janela::Sobre:
      return Sobre();
  }
}

namespace {

// The browser as the registration and the new exam see it.
class NavegadorDoCadastro : public exam::NavegadorExames {
 public:
  explicit NavegadorDoCadastro(browser::TfrmExames& navegador) : navegador_(navegador) {}
  void RecarregaMedicos() override { navegador_.RecarregaMedicos(); }
  void SelecionaPaciente(int codPaciente, const std::string& filtro) override {
    navegador_.SelecionaPaciente(codPaciente, filtro);
  }
  std::string MedicoAtual() const override { return navegador_.MedicoDoFiltro(); }
  int QuantidadeMedicos() const override { return navegador_.QuantidadeMedicos(); }

 private:
  browser::TfrmExames& navegador_;
};

}  // namespace

// The browser opens the new exam and the patient registration through its hooks; the new exam
// starts on the doctor of the browser's filter, and both select their patient in the browser
// when they saved.
void JanelasQt::InstalaGanchosNavegador() {
  // The lambdas capture these two pointers by value, not this. They stay usable only while the
  // model and the parent widget are alive.
  TfrmPrincipal* principal = principal_;
  QWidget* parent = parent_;
  const auto novoExame = [principal, parent](browser::TfrmExames& b, int codPaciente, bool orto) {
    const TZVRecords& r = principal->Records();
    NavegadorDoCadastro navegador(b);
    exam::AbreNovoExame(JanelaEmUso(parent), principal->DataModule(), navegador,
                        exam::ContextoDoPaciente(principal->DataModule(), r.Infos, r.Paths,
                                                 codPaciente, b.MedicoDoFiltro(), orto));
  };
  auto& ganchos = browser::Ganchos();
  ganchos.novoExame = novoExame;
  ganchos.cadastraPaciente = [principal, parent, novoExame](browser::TfrmExames& b) {
    NavegadorDoCadastro navegador(b);
    exam::AbreNovoPaciente(
        JanelaEmUso(parent), principal->DataModule(), navegador,
        principal->Records().Infos.AutoExame != 0,
        // The patient picked or registered is the one the browser now shows.
        [novoExame, &b](const std::string&) { novoExame(b, b.CodigoPaciente(), false); });
  };
  ganchos.dicaBusca = [parent] {
    TfrmDicaView dica(JanelaEmUso(parent));
    dica.exec();
  };
  ganchos.alteraPaciente = [principal, parent](int codPaciente) {
    exam::AbreEdicaoPaciente(JanelaEmUso(parent), principal->DataModule(), codPaciente);
  };
}

void JanelasQt::CadastroMedicos() {
  if (!principal_) return AindaNaoDisponivel("O cadastro de médicos");
  // A null active doctor is passed as an empty name.
  const char* ativo = principal_->Records().Infos.MedicoAtivo;
  exam::AbreCadastroMedicos(parent_, principal_->DataModule(), ativo ? ativo : "");
}

void JanelasQt::Calibracao() {
  // The settings exist once the start-up has loaded them.
  if (!principal_ || !principal_->Settings()) return AindaNaoDisponivel("A calibração");
  // The modules and the window are locals, so both live only for the modal exec().
  ModulosCalibracaoDLL modulos;
  TfrmCalibView janela(
      *principal_->Settings(), principal_->Records(), modulos,
      [this](const std::string& topic) { Ajuda(topic); }, parent_);
  janela.exec();
}

void JanelasQt::Sobre() {
  if (!principal_) return AindaNaoDisponivel("A janela Sobre");
  // VersionInfo() may be null. The about box then shows an empty version and build 0.
  const TBVersionInfo* versao = principal_->VersionInfo();
  InfoModulosDLL modulos(dialogs_);
  const TZVRecords& records = principal_->Records();
  TfrmSobreView janela(
      records.Infos, records.Paths,
      {versao ? versao->FileVersion() : std::string(), versao ? versao->BuildNumber() : 0}, modulos,
      parent_);
  janela.exec();
}

// The backup counters lie in the installation's data directory, the same file the backup
// window copies to and from the medium; the logs of the backup go beside it.
std::string JanelasQt::ArquivoBackupIni() const {
  // Dereferences principal_ unchecked, so callers must test it first. A null DirRaiz becomes an
  // empty directory.
  const char* raiz = principal_->Records().Paths.DirRaiz;
  return TfrmFerramentas::ArquivoBackupIni(raiz ? raiz : "");
}

void JanelasQt::Ferramentas(const TBProcuraModulos& modulos) {
  if (!principal_ || !principal_->Settings()) return AindaNaoDisponivel("A janela de ferramentas");
  TfrmFerramentasView janela(dialogs_,
                             {*principal_->Settings(), principal_->Records(),
                              principal_->DataModule(), ArquivoBackupIni(), modulos.ListaModulos()},
                             parent_);
  janela.exec();
}

ContextoBackup JanelasQt::ContextoDoBackup() const {
  // Precondition: principal_ and Settings() are both non-null, as Backup and LembreteBackup check
  // before calling.
  data::TDMPrincipal& dm = principal_->DataModule();
  return {*principal_->Settings(), principal_->Records(),      dm,
          ArquivoBackupIni(),      {dm.User(), dm.Password()}, parent_};
}

void JanelasQt::Backup() {
  if (!principal_ || !principal_->Settings()) return AindaNaoDisponivel("O backup");
  TfrmBackupView janela(
      dialogs_, ContextoDoBackup(), [this] { Ajuda("backup"); }, parent_);
  janela.exec();
}

void JanelasQt::AindaNaoDisponivel(const std::string& janela) {
  dialogs_.Message(janela + " ainda não está disponível nesta versão do sistema.", "Informação",
                   MsgIcon::Information, MsgButtons::Ok);
}

void JanelasQt::Ajuda(const std::string& topic) {
  AbreAjuda(parent_, topic);
}

void JanelasQt::AbreEndereco(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void JanelasQt::LembreteBackup(const TInfosZV& infos) {
  // A BackupAuto of zero or less turns the reminder off.
  if (infos.BackupAuto <= 0 || !principal_ || !principal_->Settings()) return;
  TfrmBackupView janela(
      dialogs_, ContextoDoBackup(), [this] { Ajuda("backup"); }, parent_);
  // The window is built but not shown. Atualiza() refreshes its state so BackupDevido can weigh
  // the schedule against the last backup details, the count of exams without backup and the
  // current time. The window is shown in automatic mode only when a backup is due and the operator
  // accepts.
  TfrmBackup& backup = janela.Model();
  backup.Atualiza();
  const AgendaBackup agenda{infos.BackupAuto, infos.BackupPeriodo, infos.BackupUnidade,
                            infos.BackupExames};
  if (!BackupDevido(agenda, backup.Detalhes(), backup.ExamesSemBackup(), DateTime::Now())) return;
  if (!backup.PerguntaBackupAutomatico()) return;
  backup.SetAutomatico(true);
  janela.exec();
}

TfrmPrincipalView::TfrmPrincipalView(data::TDMPrincipal& dm, TZVRecords& records,
                                     ProgramaZarvik programa,
                                     std::unique_ptr<JanelasPrincipal> janelas)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window), dialogs_(this) {
  setObjectName("frmPrincipal");
  setWindowTitle("ZarvikSL");
  setFixedSize(kTamanhoFundo);
  // With no windows object injected, a JanelasQt parented on this window is made. It must exist
  // before model_, which keeps a reference to *janelas_.
  janelas_ = janelas ? std::move(janelas) : std::make_unique<JanelasQt>(this);

  auto* fundo = new ImageView(this);
  fundo->setObjectName("Image1");
  fundo->setGeometry(0, 0, 800, 600);
  auto* faixa = new ImageView(this);
  faixa->setObjectName("Image2");
  faixa->setGeometry(0, 22, 802, 143);
  faixa->setCursor(Qt::PointingHandCursor);
  auto* site = new ImageView(this);
  site->setObjectName("Image3");
  site->setGeometry(606, 518, 183, 74);
  std::array<TBtnImageView*, kBotoes> botoes;
  for (int i = 0; i < kBotoes; ++i) {
    botoes[i] = new TBtnImageView(this);
    botoes[i]->setObjectName(QString("BtnImage%1").arg(i));
    botoes[i]->setGeometry(kGeometriaBotoes[i]);
  }

  // The bridge must exist before the model, which takes references to it and to janelas_. model_
  // is declared last, so it is destroyed first, before the objects it refers to.
  bridge_ = std::make_unique<QtFormView>(this);
  model_ = std::make_unique<TfrmPrincipal>(*bridge_, dialogs_, dm, *janelas_, records,
                                           std::move(programa));
  // Only a JanelasQt receives the model; any other injected implementation is left as it is.
  if (auto* qt = dynamic_cast<JanelasQt*>(janelas_.get())) qt->Principal(*model_);

  // Entry i of this array pairs with button i and with kGeometriaBotoes[i].
  const std::array<void (TfrmPrincipal::*)(), kBotoes> cliques = {
      &TfrmPrincipal::BtnImage0Click, &TfrmPrincipal::BtnImage1Click,
      &TfrmPrincipal::BtnImage2Click, &TfrmPrincipal::BtnImage3Click,
      &TfrmPrincipal::BtnImage4Click, &TfrmPrincipal::BtnImage5Click,
      &TfrmPrincipal::BtnImage6Click};
  for (int i = 0; i < kBotoes; ++i) {
    TBtnImage& b = model_->Botao(i);
    connect(botoes[i], &TBtnImageView::entered, this, [&b] { b.MouseEnter(); });
    connect(botoes[i], &TBtnImageView::left, this, [&b] { b.MouseLeave(); });
    connect(botoes[i], &TBtnImageView::pressed, this, [&b] { b.MouseDown(); });
    connect(botoes[i], &TBtnImageView::released, this, [&b] { b.MouseUp(); });
    const auto clique = cliques[i];
    // The chosen member function is called on model_ inside Protegido, so an error in one button's
    // handler shows a message and the window stays usable.
    connect(botoes[i], &TBtnImageView::clicked, this,
            [this, clique] { Protegido([this, clique] { (model_.get()->*clique)(); }); });
  }
  const auto aoClicar = [this](ImageView* image, void (TfrmPrincipal::*handler)()) {
    connect(image, &ImageView::mouseReleased, this,
            [this, image, handler](Qt::MouseButton button, int x, int y) {
              // The action fires only for a left-button release that lands inside the image.
              // Pressing and dragging off the picture cancels it.
              if (button == Qt::LeftButton && image->rect().contains(x, y))
                Protegido([this, handler] { (model_.get()->*handler)(); });
            });
  };
  aoClicar(faixa, &TfrmPrincipal::Image2Click);
  aoClicar(site, &TfrmPrincipal::Image3Click);
  AjudaComF1(this, "principal");

  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) Ativou();
  });
  // An error in FormCreate is shown as a message and construction still finishes.
  Protegido([this] { model_->FormCreate(); });
  // Centres the window in the primary screen's usable area. Without a screen it stays where Qt
  // placed it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TfrmPrincipalView::~TfrmPrincipalView() = default;

void TfrmPrincipalView::TrazParaFrente() {
  // Restores a minimized window first; raise() and activateWindow() alone would leave it
  // minimized.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TfrmPrincipalView::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  activateWindow();
  // A display without a window manager may never report the application active: the first
  // showing counts as the first activation.
  QTimer::singleShot(0, this, [this] { Ativou(); });
}

void TfrmPrincipalView::Ativou() {
  // Ativou can be reached both from the show timer and from the application-state signal, and the
  // model's activate handler receives every call made before closing.
  if (fechado_) return;
  Protegido([this] { model_->ApplicationEvents1Activate(); });
}

void TfrmPrincipalView::closeEvent(QCloseEvent* e) {
  // FormClose runs once even when close is requested twice, as when main closes the window again
  // after the event loop ends. Accepting the event then ends the loop.
  if (!fechado_) {
    fechado_ = true;
    model_->FormClose();
  }
  e->accept();
  QCoreApplication::quit();
}

}  // namespace zv
