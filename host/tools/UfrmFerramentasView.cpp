/*
 * Builds the Qt dialog of the tools window: a tab widget with module, desktop program, clinic
 * data, configuration and database pages, two hidden pages, and a bottom row with help and close
 * buttons, every control given an object name. After the widgets exist, the dialog is wrapped in a
 * QtFormView bridge and handed to a TfrmFerramentas model, which reads and writes the controls by
 * those names. FormCreate runs before any signal is connected, so control values it sets reach no
 * handler. Later user events are forwarded one to one to model methods; the first show calls
 * FormShow and closing through done calls FormClose.
 */
#include "UfrmFerramentasView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "QtFormView.h"
#include "UfrmAjuda.h"

namespace zv {
namespace {

// Creates a W under parent with the object name the model looks it up by. The text is applied only
// to buttons, labels and line edits, the types here whose setText takes a QString; for any other W
// it is ignored.
template <typename W>
W* Named(QWidget* parent, const char* name, const QString& text = {}) {
  auto* w = new W(parent);
  w->setObjectName(name);
  if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel> ||
                std::is_same_v<W, QLineEdit>)
    w->setText(text);
  return w;
}

// The logo picture: a double click asks for a new one.
class LogoLabel : public QLabel {
 public:
  // Stays empty until the constructor assigns it; a double click while it is empty does nothing.
  std::function<void()> onDoubleClick;
  using QLabel::QLabel;

 protected:
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (onDoubleClick) onDoubleClick();
  }
};

// Percentage spin boxes: 25 to 100 in steps of 5 (25, 30, … 100). QSpinBox clamps any value
// written to it into that range, so a stored 10 shows and reads back as 25.
QSpinBox* Spin(QWidget* parent, const char* name) {
  auto* s = Named<QSpinBox>(parent, name);
  s->setRange(25, 100);
  s->setSingleStep(5);
  return s;
}

}  // namespace

TfrmFerramentasView::TfrmFerramentasView(Dialogs& dialogs, ContextoFerramentas contexto,
                                         QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmFerramentas");
  resize(600, 470);
  auto* root = new QVBoxLayout(this);
  auto* pgc = Named<QTabWidget>(this, "pgcFerramentas");
  root->addWidget(pgc);

  // Módulos
  auto* tshModulos = Named<QWidget>(pgc, "tshModulos");
  // Four read-only columns, one per line of a map module in ContextoFerramentas::modulos
  // (description, kind, number of maps, version); a click selects the whole row.
  auto* mapas = Named<QTableWidget>(tshModulos, "tlvMapas");
  mapas->setColumnCount(4);
  mapas->setHorizontalHeaderLabels({"Descrição", "Tipo", "Nº de Mapas", "Versão"});
  mapas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  mapas->verticalHeader()->hide();
  mapas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mapas->setSelectionBehavior(QAbstractItemView::SelectRows);
  (new QVBoxLayout(tshModulos))->addWidget(mapas);
  pgc->addTab(tshModulos, "Módulos");

  // Aplicativos do sistema
  auto* tshAplicativos = Named<QWidget>(pgc, "tshAplicativos");
  // The list is empty here; its items come from the model in FormCreate, which is why icons and
  // cell width are only set after that call. Static movement keeps items from being dragged around
  // the grid.
  auto* aplicativos = Named<QListWidget>(tshAplicativos, "tlvAplicativos");
  aplicativos->setViewMode(QListView::IconMode);
  aplicativos->setIconSize(QSize(32, 32));
  aplicativos->setGridSize(QSize(140, 72));
  aplicativos->setMovement(QListView::Static);
  (new QVBoxLayout(tshAplicativos))->addWidget(aplicativos);
  pgc->addTab(tshAplicativos, "Aplicativos do Sistema");

  // Dados da Clínica
  auto* tshDados = Named<QWidget>(pgc, "tshDadosClinica");
  auto* dadosLayout = new QHBoxLayout(tshDados);
  auto* form = new QFormLayout;
  form->addRow(Named<QLabel>(tshDados, "lblNome", "Nome:"), Named<QLineEdit>(tshDados, "edtNome"));
  form->addRow(Named<QLabel>(tshDados, "lblEndereco", "Endereço:"),
               Named<QLineEdit>(tshDados, "edtEndereco"));
  form->addRow(Named<QLabel>(tshDados, "lblCidadeEstado", "Cidade/Estado"),
               Named<QLineEdit>(tshDados, "edtCidadeEstado"));
  form->addRow(Named<QLabel>(tshDados, "lblFone", "Telefone:"),
               Named<QLineEdit>(tshDados, "edtFone"));
  auto* tela = Named<QGroupBox>(tshDados, "grpTelaMapa");
  tela->setTitle("Tela do Mapa");
  auto* telaLayout = new QVBoxLayout(tela);
  telaLayout->addWidget(Named<QCheckBox>(tela, "chkDadosClinica", "Mostrar dados da clínica."));
  telaLayout->addWidget(Named<QCheckBox>(tela, "chkNomeMedico", "Mostrar nome do médico."));
  telaLayout->addWidget(Named<QCheckBox>(tela, "chkLogoClinica", "Mostrar logotipo da clínica."));
  form->addRow(tela);
  dadosLayout->addLayout(form, 1);
  auto* logoColuna = new QVBoxLayout;
  auto* logo = new LogoLabel(tshDados);
  logo->setObjectName("LogoClinica");
  // The Box frame takes one pixel on each side, so the area inside is exactly kLadoLogo square,
  // 100 by 100.
  logo->setFixedSize(TfrmFerramentas::kLadoLogo + 2, TfrmFerramentas::kLadoLogo + 2);
  logo->setFrameShape(QFrame::Box);
  logo->setToolTip("Duplo clique para escolher o logotipo da clínica");
  logoColuna->addWidget(Named<QLabel>(tshDados, "lblLogo", "Logotipo:"));
  logoColuna->addWidget(logo);
  logoColuna->addStretch();
  dadosLayout->addLayout(logoColuna);
  pgc->addTab(tshDados, "Dados da Clínica");

  // The two hidden tabs keep their controls without being offered.
  auto* busca = Named<QWidget>(this, "TabSheet4");
  busca->hide();
  auto* tshLinguagem = Named<QWidget>(this, "tshLinguagem");
  auto* idioma = Named<QComboBox>(tshLinguagem, "cbxIdioma");
  (new QVBoxLayout(tshLinguagem))->addWidget(idioma);
  tshLinguagem->hide();

  // Configurações
  auto* tshConfig = Named<QWidget>(pgc, "tshConfig");
  auto* config = new QGridLayout(tshConfig);
  auto* grpMapa = new QGroupBox("Incremento do mapa", tshConfig);
  auto* mapaForm = new QFormLayout(grpMapa);
  // Both radios share grpMapa as parent, so they are mutually exclusive. Their clicked signal is
  // what reaches the model, so setChecked from the model does not call rbtEnableClick or
  // rbtDisableClick.
  auto* rbtEnable = Named<QRadioButton>(grpMapa, "rbtEnable", "Automático");
  auto* rbtDisable = Named<QRadioButton>(grpMapa, "rbtDisable", "Personalizado");
  mapaForm->addRow(rbtEnable, rbtDisable);
  mapaForm->addRow(Named<QLabel>(grpMapa, "lblValIncremento", "Incremento fixo:"),
                   Named<QLineEdit>(grpMapa, "EdtIncMap"));
  auto* rgr = Named<QComboBox>(grpMapa, "rgrMapaPadrao");
  mapaForm->addRow(new QLabel("Mapa padrão novo exame:", grpMapa), rgr);
  mapaForm->addRow(
      Named<QCheckBox>(grpMapa, "chkExibeGrade", "Exibir grade de escala sobre o mapa"));
  auto* chkCerat = Named<QCheckBox>(grpMapa, "chkExibeCeratPontual", "Exibir ceratometria pontual");
  mapaForm->addRow(chkCerat);
  mapaForm->addRow(Named<QLabel>(grpMapa, "lblCor", "Cor:"),
                   Named<QComboBox>(grpMapa, "cbCorCeratPontual"));
  mapaForm->addRow(new QLabel("Tipo de Ceratometria padrão:", grpMapa),
                   Named<QComboBox>(grpMapa, "cbTipoCeratometria"));
  config->addWidget(grpMapa, 0, 0);

  auto* grpExame = new QGroupBox("Exame", tshConfig);
  auto* exameForm = new QFormLayout(grpExame);
  exameForm->addRow(
      Named<QCheckBox>(grpExame, "chkAneisAuto", "Detectar os anéis automaticamente"));
  exameForm->addRow(new QLabel("Índice de confiabilidade (mínimo aceitável - em %):", grpExame),
                    Spin(grpExame, "edtValIndConf"));
  exameForm->addRow(
      Named<QCheckBox>(grpExame, "chkAutoExame", "Realiza exame após o cadastro do paciente"));
  exameForm->addRow(Named<QCheckBox>(grpExame, "chkSalvarCaptura",
                                     "Habilitar botão (Salvar Imagem) no módulo Digitalização"));
  auto* imagens = new QHBoxLayout;
  imagens->addWidget(Named<QCheckBox>(grpExame, "chkImgCentral", "Imagem Central"));
  imagens->addWidget(Named<QCheckBox>(grpExame, "chkImgLateral", "Imagem Lateral"));
  exameForm->addRow(imagens);
  exameForm->addRow(new QLabel("Compactação / Qualidade da Imagem (%):", grpExame),
                    Spin(grpExame, "SpinEditQualidadeImagem"));
  config->addWidget(grpExame, 0, 1);

  auto* grpCaptura = new QGroupBox("Captura", tshConfig);
  auto* capturaForm = new QFormLayout(grpCaptura);
  capturaForm->addRow(new QLabel("Valor central:", grpCaptura),
                      Named<QLineEdit>(grpCaptura, "edtTVlCentral"));
  capturaForm->addRow(new QLabel("Incremento:", grpCaptura),
                      Named<QLineEdit>(grpCaptura, "edtTIncremento"));
  capturaForm->addRow(Named<QLabel>(grpCaptura, "lblNotaTolerancia"));
  auto* chkAutoP = Named<QCheckBox>(grpCaptura, "chkAutoPCaptura",
                                    "Executar o AutoCentro antes de congelar a imagem");
  capturaForm->addRow(chkAutoP);
  capturaForm->addRow(Named<QLabel>(grpCaptura, "lblDelayAutoPCaptura", "Tempo de espera (ms): "),
                      Named<QLineEdit>(grpCaptura, "edtDelayAutoPCaptura"));
  config->addWidget(grpCaptura, 1, 0, 1, 2);
  pgc->addTab(tshConfig, "Configurações");

  // Banco de Dados
  auto* tshBD = Named<QWidget>(pgc, "tshBD");
  auto* bd = new QFormLayout(tshBD);
  // Each pair is a caption and the object name of its value label; the value labels start empty
  // and are filled by name.
  const std::pair<const char*, const char*> linhas[] = {
      {"Médicos cadastrados:", "lblBDMedicos"},
      {"Índice de médicos:", "lblBDIndiceMedicos"},
      {"Pacientes cadastrados:", "lblBDPacientes"},
      {"Índice de pacientes:", "lblBDIndicePaciente"},
      {"Exames cadastrados:", "lblBDExames"},
      {"Índice de exames:", "lblBDIndiceExames"},
      {"Laudos cadastrados:", "lblBDLaudos"},
      {"Índice de laudos:", "lblBDIndiceLaudos"},
      {"Exames com backup:", "lblBDBackupExames"},
      {"Laudos com backup:", "lblBDBackupLaudos"},
      {"Tamanho do banco de dados:", "lblTamanhoBD"},
      {"Diretório:", "lblDiretorioBD"}};
  for (const auto& [caption, name] : linhas) bd->addRow(caption, Named<QLabel>(tshBD, name));
  auto* zerar = Named<QPushButton>(tshBD, "btnZerarBackup", "Zerar Backup");
  bd->addRow(zerar, Named<QLabel>(tshBD, "lblReiniciaBackup"));
  pgc->addTab(tshBD, "Banco de Dados");

  auto* botoes = new QHBoxLayout;
  auto* indice = Named<QLabel>(this, "lblIndiceM");
  botoes->addWidget(indice);
  botoes->addStretch();
  auto* ajuda = Named<QPushButton>(this, "btnAjuda", "Ajuda");
  botoes->addWidget(ajuda);
  auto* fechar = Named<QPushButton>(this, "btnFechar", "&Fechar");
  botoes->addWidget(fechar);
  root->addLayout(botoes);

  // The bridge is created first because the model keeps a reference to it as its view.
  bridge_ = std::make_unique<QtFormView>(this);
  model_ = std::make_unique<TfrmFerramentas>(*bridge_, dialogs, std::move(contexto));
  model_->FormCreate();
  // Each cell as wide as the longest name, so no name is cut.
  int larguraCelula = aplicativos->gridSize().width();
  for (int k = 0; k < aplicativos->count(); ++k) {
    aplicativos->item(k)->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    larguraCelula =
        std::max(larguraCelula,
                 aplicativos->fontMetrics().horizontalAdvance(aplicativos->item(k)->text()) + 16);
  }
  aplicativos->setGridSize(QSize(larguraCelula, aplicativos->gridSize().height()));

  connect(fechar, &QPushButton::clicked, this, [this] { model_->btnFecharClick(); });
  LigaAjuda(this, ajuda, "ferramentas");
  connect(aplicativos, &QListWidget::itemDoubleClicked, this,
          [this] { model_->tlvAplicativosDblClick(); });
  logo->onDoubleClick = [this] { model_->LogoClinicaDblClick(); };
  connect(rbtEnable, &QRadioButton::clicked, this, [this] { model_->rbtEnableClick(); });
  connect(rbtDisable, &QRadioButton::clicked, this, [this] { model_->rbtDisableClick(); });
  connect(zerar, &QPushButton::clicked, this, [this] { model_->btnZerarBackupClick(); });
  // activated fires only on a user choice, so the model setting the combo's index does not call
  // cbxIdiomaClick.
  connect(idioma, &QComboBox::activated, this, [this] { model_->cbxIdiomaClick(); });
  // Unlike the radios, these check boxes are wired to toggled, so any change, including one the
  // model makes after construction, calls the handler.
  connect(chkAutoP, &QCheckBox::toggled, this, [this] { model_->chkAutoPCapturaClick(); });
  connect(chkCerat, &QCheckBox::toggled, this, [this] { model_->chkExibeCeratPontualClick(); });
}

TfrmFerramentasView::~TfrmFerramentasView() = default;

// Makes the page with object name nome current, e.g. "tshBD"; a name with no matching child leaves
// the current tab as it is.
void TfrmFerramentasView::MostraAba(const QString& nome) {
  auto* pgc = findChild<QTabWidget*>("pgcFerramentas");
  if (auto* aba = findChild<QWidget*>(nome)) pgc->setCurrentWidget(aba);
}

// The model's FormShow runs only on the first show; reopening the same dialog does not run it
// again. The first tab is then made current, so a MostraAba call made before the first show is
// overridden here.
void TfrmFerramentasView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  model_->FormShow();
  findChild<QTabWidget*>("pgcFerramentas")->setCurrentIndex(0);
}

// FormClose writes the preferences before QDialog::done closes the dialog with the given result;
// accept and reject both end here.
void TfrmFerramentasView::done(int result) {
  model_->FormClose();
  QDialog::done(result);
}

}  // namespace zv
