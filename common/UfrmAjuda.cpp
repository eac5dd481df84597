/*
 * Builds the help window: a contents list of the fixed topics beside a text browser that shows
 * <topic>.html pages from one directory, with back and forward buttons that follow the browser's
 * history. MostraTopico turns a topic into its page, falling back to the first topic. Whenever the
 * browser's source changes, SelecionaNaLista highlights the list row whose topic matches the
 * page's base name. AbreAjuda runs the window modally, and AjudaComF1 and LigaAjuda attach that
 * call to F1 and to a button, each lambda holding its own copy of the topic.
 */
#include "UfrmAjuda.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

const std::vector<TopicoAjuda>& TopicosAjuda() {
  // A function-local static, built at the first call; every later call returns the same vector, so
  // the pointers in it stay valid.
  static const std::vector<TopicoAjuda> topicos = {
      {"principal", "Janela principal"},
      {"navegador", "Navegador de exames"},
      {"novoexame", "Novo exame"},
      {"cadastro", "Cadastro de pacientes e médicos"},
      {"calibracao", "Calibração"},
      {"backup", "Backup"},
      {"ferramentas", "Ferramentas"},
      {"assistente", "Assistente de seleção de exames"},
      {"laudo", "Laudo"},
      {"mapa", "Mapa de curvatura"},
      {"progressao", "Progressão do ceratocone"},
  };
  return topicos;
}

std::string DiretorioAjuda() {
  return QDir(QCoreApplication::applicationDirPath()).filePath("ajuda").toStdString();
}

TfrmAjuda::TfrmAjuda(const std::string& directory, QWidget* parent)
    : QDialog(parent), directory_(directory) {
  setObjectName("frmAjuda");
  setWindowTitle("Ajuda do ZarvikSL");
  resize(860, 600);

  back_ = new QToolButton(this);
  back_->setObjectName("btnVoltar");
  back_->setText("◀ Voltar");
  forward_ = new QToolButton(this);
  forward_->setObjectName("btnAvancar");
  forward_->setText("Avançar ▶");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch();

  contents_ = new QListWidget(this);
  contents_->setObjectName("lswConteudo");
  for (const auto& t : TopicosAjuda()) {
    auto* item = new QListWidgetItem(QString::fromUtf8(t.titulo), contents_);
    item->setData(Qt::UserRole, QString::fromUtf8(t.topico));
  }
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("txtPagina");
  browser_->setOpenExternalLinks(true);
  // Relative links and pictures inside a page are looked up in the help directory.
  browser_->setSearchPaths({QString::fromStdString(directory_)});

  auto* splitter = new QSplitter(this);
  splitter->addWidget(contents_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({220, 640});

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(splitter);

  // Both buttons start disabled; the browser's backwardAvailable and forwardAvailable signals turn
  // them on and off as its history changes.
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  // The list follows every change of page, including link clicks and back or forward, not only
  // clicks in the list.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] { SelecionaNaLista(); });
  connect(contents_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    MostraTopico(item->data(Qt::UserRole).toString().toStdString());
  });
}

void TfrmAjuda::MostraTopico(const std::string& topic) {
  // The loop keeps the matching topic, and the topics are distinct. For "" or "xyz" nothing
  // matches, so "principal", the first, is shown.
  std::string chosen = TopicosAjuda().front().topico;
  for (const auto& t : TopicosAjuda())
    if (topic == t.topico) chosen = t.topico;
  const QString page =
      QDir(QString::fromStdString(directory_)).filePath(QString::fromStdString(chosen) + ".html");
  // With no page file, the row is chosen here from the topic itself, and the message shows the
  // escaped path that was looked for.
  if (!QFileInfo::exists(page)) {
    for (int i = 0; i < contents_->count(); ++i)
      if (contents_->item(i)->data(Qt::UserRole).toString() == QString::fromStdString(chosen))
        contents_->setCurrentRow(i);
    browser_->setHtml("<h2>Ajuda</h2><p>A página de ajuda deste assunto não foi encontrada em " +
                      page.toHtmlEscaped() + ".</p>");
    return;
  }
  browser_->setSource(QUrl::fromLocalFile(page));
  SelecionaNaLista();
}

std::string TfrmAjuda::TopicoAtual() const {
  // For a source ".../ajuda/laudo.html" this gives "laudo". A source that is not a local file
  // gives an empty name, which selects no row.
  return QFileInfo(browser_->source().toLocalFile()).completeBaseName().toStdString();
}

void TfrmAjuda::SelecionaNaLista() {
  const QString topic = QString::fromStdString(TopicoAtual());
  for (int i = 0; i < contents_->count(); ++i)
    if (contents_->item(i)->data(Qt::UserRole).toString() == topic) contents_->setCurrentRow(i);
}

void AbreAjuda(QWidget* parent, const std::string& topic) {
  // The window lives on the stack. exec() blocks until it is closed, then the window is destroyed.
  TfrmAjuda window(DiretorioAjuda(), parent);
  window.MostraTopico(topic);
  window.exec();
}

void AjudaComF1(QWidget* window, const std::string& topic) {
  // The shortcut is a child of the window and lives as long as it does; with WindowShortcut, F1
  // acts only while that window is active.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, window,
                   [window, topic] { AbreAjuda(window, topic); });
}

void LigaAjuda(QWidget* window, QAbstractButton* button, const std::string& topic) {
  AjudaComF1(window, topic);
  // A null button leaves only F1.
  if (button)
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, topic] { AbreAjuda(window, topic); });
}

}  // namespace zv
