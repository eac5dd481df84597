/*
 * Builds the Qt dialogs of the clinical report: the editor and the wizard that opens it. Every
 * control is created with the object name its model uses to reach it through the form view. The
 * editor dialog passes itself to TfrmLaudo as the TelaLaudo. It forwards tree selection, button
 * clicks, box clicks and focus loss to the model, and draws the tree and box colours the model
 * asks for. The wizard dialog gives TfrmWizLaudo a factory that builds a new editor dialog,
 * wrapped in JanelaLaudoQt, each time it is called. AbreAssistenteLaudo lets the wizard model fill
 * its lists before running the wizard modally.
 */
#include "UfrmLaudoView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "UfrmLauRelat.h"

namespace zv {
namespace {

// Creates a child widget at a fixed geometry, named so the models can find it by name; the parent
// owns it, so callers keep a pointer only when they need one.
template <class W>
W* Cria(QWidget* pai, const char* nome, QRect onde) {
  auto* w = new W(pai);
  w->setObjectName(nome);
  w->setGeometry(onde);
  return w;
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto, QRect onde) {
  auto* l = Cria<QLabel>(pai, nome, onde);
  l->setText(texto);
  return l;
}

// The editor window as the wizard shows it.
class JanelaLaudoQt : public JanelaLaudo {
 public:
  // Owns the editor dialog, so destroying this window also destroys the dialog and the TfrmLaudo
  // it owns.
  explicit JanelaLaudoQt(std::unique_ptr<UfrmLaudoView> v) : v_(std::move(v)) {}
  TfrmLaudo& Modelo() override { return v_->Modelo(); }
  // exec blocks until the editor closes.
  void MostraModal() override { v_->exec(); }

 private:
  std::unique_ptr<UfrmLaudoView> v_;
};

}  // namespace

UfrmLaudoView::UfrmLaudoView(QWidget* pai, data::TDMPrincipal& dm, NavegadorExames& navegador,
                             AmbienteLaudo ambiente, AbreAjudaLaudo ajuda)
    : QDialog(pai), ajuda_(std::move(ajuda)) {
  setObjectName("frmLaudo");
  setWindowTitle("Laudo");
  resize(1000, 720);
  struct Botao {
    const char* nome;
    const char* texto;
    int x;
  };
  for (const Botao& b :
       {Botao{"sbtSalvar", "Salvar", 8}, Botao{"sbtImprimir", "Imprimir", 96},
        Botao{"sbtVisualizarImpr", "Visualizar", 184}, Botao{"sbtExportarPdf", "Exportar PDF", 272},
        Botao{"SpeedButton1", "Ajuda", 372}, Botao{"sbtFechar", "Fechar", 460}}) {
    // The "Exportar PDF" button is 96 wide for its longer caption and the others are 84; with
    // starts at 8, 96, 184, 272, 372 and 460, every gap stays 4.
    auto* t = Cria<QToolButton>(this, b.nome, QRect(b.x, 6, b.x == 272 ? 96 : 84, 28));
    t->setText(b.texto);
  }
  Rotulo(this, "lblPaciente", "Paciente:", QRect(8, 42, 60, 20));
  auto* nome = Rotulo(this, "lblNome", "", QRect(70, 42, 400, 20));
  QFont negrito = nome->font();
  negrito.setBold(true);
  nome->setFont(negrito);
  Rotulo(this, "lblCaixaSelec", "", QRect(8, 70, 330, 20));
  arvore_ = Cria<QTreeWidget>(this, "trwLaudo", QRect(8, 92, 330, 620));
  arvore_->setHeaderHidden(true);
  arvore_->setWordWrap(true);

  struct Caixa {
    const char *nome, *legenda, *rotulo;
    int y, altura;
  };
  // Each box has its caption label at y and its text edit 20 below it, with the given height; the
  // names are the ones eventFilter and the model use.
  const Caixa caixas[] = {
      {"reCE", "Condições do Exame", "lblCondicoes", 70, 80},
      {"reOD", "Olho Direito", "lblOlhoDireito", 176, 120},
      {"reOS", "Olho Esquerdo", "lblOlhoEsquerdo", 322, 120},
      {"reCO", "Conclusão", "lblConclusao", 468, 110},
      {"reCM", "Comentários", "lblComentarios", 604, 80},
  };
  for (const Caixa& c : caixas) {
    Rotulo(this, c.rotulo, c.legenda, QRect(350, c.y, 300, 20));
    auto* caixa = Cria<QTextEdit>(this, c.nome, QRect(350, c.y + 20, 640, c.altura));
    // Pasted rich text arrives as plain text, so colours come only from ColoreCaixa.
    caixa->setAcceptRichText(false);
    // Filters both the box and its viewport, because clicks on the text reach the viewport and
    // focus changes reach the box (see eventFilter).
    caixa->installEventFilter(this);
    caixa->viewport()->installEventFilter(this);
  }
  auto* mesmo = Cria<QCheckBox>(this, "chkMesmoLau", QRect(660, 322, 330, 20));
  mesmo->setText("Mesmo laudo para ambos os olhos");

  // The model is built only after every control exists, because it receives view_, dialogs_ and
  // this dialog as its screen.
  modelo_ =
      std::make_unique<TfrmLaudo>(view_, *this, dialogs_, dm, navegador, std::move(ambiente), this);

  // Turns the current item into (position, phrase) indexes: a top-level item gives (its index,
  // -1), a child gives (its parent's index, its own index), and no item gives (-1, -1). For
  // example, the third phrase under the second position gives (1, 2).
  connect(arvore_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return modelo_->trwLaudoChange(-1, -1);
    if (QTreeWidgetItem* pai = item->parent())
      return modelo_->trwLaudoChange(arvore_->indexOfTopLevelItem(pai), pai->indexOfChild(item));
    modelo_->trwLaudoChange(arvore_->indexOfTopLevelItem(item), -1);
  });
  connect(arvore_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem*) { modelo_->trwLaudoDblClick(); });
  auto botao = [this](const char* nome) { return findChild<QToolButton*>(nome); };
  connect(botao("sbtSalvar"), &QToolButton::clicked, this, [this] { modelo_->sbtSalvarClick(); });
  connect(botao("sbtImprimir"), &QToolButton::clicked, this, [this] { Imprime(0); });
  connect(botao("sbtVisualizarImpr"), &QToolButton::clicked, this, [this] { Imprime(1); });
  connect(botao("sbtExportarPdf"), &QToolButton::clicked, this, [this] { Imprime(2); });
  connect(botao("SpeedButton1"), &QToolButton::clicked, this, [this] {
    if (ajuda_) ajuda_(this, "laudo");
  });
  // "Fechar" goes through reject, so PodeFechar is asked as with Esc or the close box.
  connect(botao("sbtFechar"), &QToolButton::clicked, this, &QDialog::reject);
}

// The action is 0 to print on the default printer, 1 to preview and 2 to export a PDF; each call
// builds a new page from the model's current state.
void UfrmLaudoView::Imprime(int acao) {
  const TfrmLauRelat pagina = PreparaRelat(*modelo_, dialogs_);
  if (acao == 0) pagina.ImprimeNaPadrao(dialogs_);
  if (acao == 1) pagina.Visualiza(this, dialogs_);
  if (acao == 2) pagina.ExportaPdf(dialogs_);
}

void UfrmLaudoView::MostraArvore(const std::vector<PosicaoArvore>& arvore) {
  // Blocks signals while the tree is cleared and rebuilt, so the changing current item does not
  // reach trwLaudoChange.
  QSignalBlocker bloqueio(arvore_);
  arvore_->clear();
  for (const PosicaoArvore& p : arvore) {
    auto* no = new QTreeWidgetItem(arvore_, {QString::fromStdString(p.legenda)});
    for (const FraseArvore& f : p.frases)
      new QTreeWidgetItem(no, {QString::fromStdString(f.legenda)});
  }
}

void UfrmLaudoView::ColoreCaixa(const std::string& caixa, const QColor& fundo,
                                const std::vector<Realce>& realces) {
  auto* edit = findChild<QTextEdit*>(QString::fromStdString(caixa));
  // An unknown box name is ignored.
  if (!edit) return;
  // Blocks the box's signals while its palette and character formats change.
  QSignalBlocker bloqueio(edit);
  QPalette paleta = edit->palette();
  paleta.setColor(QPalette::Base, fundo);
  edit->setPalette(paleta);
  // Recolour on a copy of the cursor so the operator's own cursor stays where it was.
  QTextCursor todo(edit->document());
  todo.select(QTextCursor::Document);
  QTextCharFormat normal;
  normal.setForeground(Qt::black);
  // Resets all text to black first, so highlights from an earlier call do not remain.
  todo.mergeCharFormat(normal);
  for (const Realce& r : realces) {
    QTextCursor c(edit->document());
    c.setPosition(r.de);
    // Realce.ate is inclusive, so the selection ends one past it: de 4 and ate 6 colour characters
    // 4, 5 and 6.
    c.setPosition(r.ate + 1, QTextCursor::KeepAnchor);
    QTextCharFormat cor;
    cor.setForeground(r.cor);
    c.mergeCharFormat(cor);
  }
}

bool UfrmLaudoView::eventFilter(QObject* objeto, QEvent* evento) {
  // A click in the text lands on the box's viewport, a click on the frame on the box itself.
  QObject* caixa = qobject_cast<QTextEdit*>(objeto) ? objeto : objeto->parent();
  // Events of objects other than the five text edits and their viewports are only passed on.
  if (caixa && qobject_cast<QTextEdit*>(caixa)) {
    const std::string nome = caixa->objectName().toStdString();
    if (evento->type() == QEvent::MouseButtonPress) {
      if (nome == "reCE") modelo_->reCEMouseDown();
      if (nome == "reOD") modelo_->reODMouseDown();
      if (nome == "reOS") modelo_->reOSMouseDown();
      if (nome == "reCO") modelo_->reCOMouseDown();
      if (nome == "reCM") modelo_->reCMMouseDown();
    } else if (evento->type() == QEvent::FocusOut && objeto == caixa) {
      modelo_->CaixaExit(nome);
    }
  }
  // Never consumes the event, so the text edit still handles the click or focus change.
  return QDialog::eventFilter(objeto, evento);
}

void UfrmLaudoView::reject() {
  // The dialog stays open when the model does not allow closing.
  if (modelo_->PodeFechar()) QDialog::reject();
}

void UfrmLaudoView::keyPressEvent(QKeyEvent* evento) {
  // F1 opens help only when a help callback was given; otherwise the key is handled normally.
  if (evento->key() == Qt::Key_F1 && ajuda_) return ajuda_(this, "laudo");
  QDialog::keyPressEvent(evento);
}

UfrmWizardLaudoView::UfrmWizardLaudoView(QWidget* pai, data::TDMPrincipal& dm,
                                         NavegadorExames& navegador, AmbienteLaudo ambiente,
                                         AbreAjudaLaudo ajuda)
    : QDialog(pai) {
  setObjectName("frmWizLaudo");
  setWindowTitle("Assistente de Laudo");
  resize(440, 330);
  auto* novo = Cria<QRadioButton>(this, "rgNovoLau", QRect(12, 10, 300, 22));
  novo->setText("Gerar novo laudo");
  Rotulo(this, "lblOD", "Olho Direito:", QRect(36, 38, 100, 22));
  Cria<QComboBox>(this, "cmbOD", QRect(140, 38, 280, 24));
  Rotulo(this, "lblOS", "Olho Esquerdo:", QRect(36, 68, 100, 22));
  Cria<QComboBox>(this, "cmbOS", QRect(140, 68, 280, 24));
  Rotulo(this, "lblTipoMapa", "Tipo de mapa:", QRect(36, 98, 100, 22));
  auto* tipo = Cria<QComboBox>(this, "rgTipoMapa", QRect(140, 98, 160, 24));
  tipo->addItems({"Axial", "Tangencial"});
  auto* abrir = Cria<QRadioButton>(this, "rbLauExist", QRect(12, 136, 300, 22));
  abrir->setText("Abrir laudo existente");
  Cria<QComboBox>(this, "cmbEscLaudo", QRect(36, 162, 384, 24));
  auto* excluir = Cria<QRadioButton>(this, "rbExcLaudo", QRect(12, 200, 300, 22));
  excluir->setText("Excluir laudo");
  Cria<QComboBox>(this, "cmbExcLaudo", QRect(36, 226, 384, 24));
  auto* ok = Cria<QPushButton>(this, "btnOK", QRect(236, 286, 90, 30));
  ok->setText("OK");
  ok->setDefault(true);
  auto* cancelar = Cria<QPushButton>(this, "btnCancelar", QRect(332, 286, 90, 30));
  cancelar->setText("Cancelar");

  // A copy of the environment is kept for the editors, because the original is moved into the
  // wizard model.
  AmbienteLaudo paraEditor = ambiente;
  modelo_ = std::make_unique<TfrmWizLaudo>(
      view_, dialogs_, dm, navegador, std::move(ambiente),
      [this, &dm, &navegador, paraEditor, ajuda] {
        return std::make_unique<JanelaLaudoQt>(
            std::make_unique<UfrmLaudoView>(this, dm, navegador, paraEditor, ajuda));
      });
  // toggled fires for both the button that turns on and the one that turns off; only the one
  // turning on calls the model.
  connect(novo, &QRadioButton::toggled, this, [this](bool on) {
    if (on) modelo_->rgNovoLauClick();
  });
  connect(abrir, &QRadioButton::toggled, this, [this](bool on) {
    if (on) modelo_->rbLauExistClick();
  });
  connect(excluir, &QRadioButton::toggled, this, [this](bool on) {
    if (on) modelo_->rbExcLaudoClick();
  });
  connect(ok, &QPushButton::clicked, this, [this] { modelo_->btnOKClick(); });
  connect(cancelar, &QPushButton::clicked, this, [this] { modelo_->btnCancelarClick(); });
  // The F1 shortcut exists only when a help callback was given.
  if (ajuda)
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this, ajuda] { ajuda(this, "laudo"); });
}

void AbreAssistenteLaudo(QWidget* pai, data::TDMPrincipal& dm, NavegadorExames& navegador,
                         const AmbienteLaudo& ambiente, AbreAjudaLaudo ajuda) {
  UfrmWizardLaudoView janela(pai, dm, navegador, ambiente, std::move(ajuda));
  // FormShow fills the combos and picks the "new report" mode, so it must run before exec shows
  // the wizard.
  janela.Modelo().FormShow();
  janela.exec();
}

}  // namespace zv
