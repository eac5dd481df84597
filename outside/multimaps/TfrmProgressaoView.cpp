/*
 * Builds the Qt dialog of the progression window. It holds a bold patient label, a read-only table
 * whose headers come from ColunasSerie, labels for the limits and the result, and fixed-size
 * labels sized to the trend plot, the difference map and its scale. A step combo box and the Help
 * and Close buttons sit in a side column. Every widget gets an object name. The combo box and the
 * Close button only forward to the std::function handlers, and each handler is checked first, so
 * an unset one does nothing.
 */
#include "TfrmProgressaoView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "TfrmProgressao.h"
#include "UfrmAjuda.h"

namespace multimapas {

namespace {

// Cells the model marked (a change beyond the limit) on a ground of their direction's colour.
class MarcaDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The mark must be the last character of the cell text, as TextoCelula puts it in "46.70 (+1.50)
  // ▲". A mark anywhere else, or a trailing space, leaves the cell plain.
  void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
    QStyledItemDelegate::initStyleOption(opcao, indice);
    // The marks are UTF-8 byte strings, so they must be converted with fromUtf8 to compare with
    // the QString text.
    if (opcao->text.endsWith(QString::fromUtf8(kMarcaProgressao))) {
      opcao->backgroundBrush = QColor(255, 200, 200);
      opcao->font.setBold(true);
    } else if (opcao->text.endsWith(QString::fromUtf8(kMarcaReducao))) {
      opcao->backgroundBrush = QColor(200, 220, 255);
      opcao->font.setBold(true);
    }
  }
};

// The label is created with a parent, so Qt deletes it with the dialog. Plain text format keeps
// any text the model puts in it from being read as rich text.
QLabel* Rotulo(QWidget* pai, const char* nome) {
  auto* l = new QLabel(pai);
  l->setObjectName(nome);
  l->setTextFormat(Qt::PlainText);
  return l;
}

}  // namespace

TfrmProgressaoView::TfrmProgressaoView(QWidget* parent) : QDialog(parent) {
  setObjectName("frmProgressao");
  setWindowTitle("Progressão do ceratocone");
  setModal(true);

  auto* paciente = Rotulo(this, "lblPaciente");
  paciente->setStyleSheet("font-weight: bold;");

  auto* grade = new QTableWidget(this);
  grade->setObjectName("grdSerie");
  QStringList colunas;
  for (const auto& c : ColunasSerie()) colunas << QString::fromStdString(c);
  grade->setColumnCount(colunas.size());
  grade->setHorizontalHeaderLabels(colunas);
  grade->verticalHeader()->setVisible(false);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setSelectionMode(QAbstractItemView::NoSelection);
  grade->setFocusPolicy(Qt::NoFocus);
  // The delegate is parented to the table, so it is deleted with it.
  grade->setItemDelegate(new MarcaDelegate(grade));
  grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Every column is set to stretch first; this then overrides only column 0, which fits its
  // contents.
  grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // The fixed height below assumes this 24-point row height, so the two must change together.
  grade->verticalHeader()->setDefaultSectionSize(24);
  // Six exams without scrolling.
  grade->setFixedHeight(grade->horizontalHeader()->sizeHint().height() + 6 * 24 + 4);

  auto* limites = Rotulo(this, "lblLimites");
  limites->setWordWrap(true);
  auto* resultado = Rotulo(this, "lblResultado");
  resultado->setStyleSheet("font-weight: bold; color: #a00000;");

  auto* tendencia = Rotulo(this, "imgTendencia");
  tendencia->setFixedSize(kLarguraTendencia, kAlturaTendencia);

  auto* dif = Rotulo(this, "imgDiferenca");
  dif->setFixedSize(kLadoDiferenca, kLadoDiferenca);
  auto* escala = Rotulo(this, "imgEscalaDiferenca");
  escala->setFixedSize(kLarguraEscalaDiferenca, kLadoDiferenca);
  auto* passo = new QComboBox(this);
  passo->setObjectName("cbxPassoDiferenca");
  // activated is emitted only on a choice by the user, so the model can fill or select items in
  // the combo box without calling the handler.
  connect(passo, &QComboBox::activated, this, [this] {
    if (cbxPassoDiferencaChange) cbxPassoDiferencaChange();
  });
  auto* colunaDif = new QVBoxLayout;
  colunaDif->addWidget(Rotulo(this, "lblDiferenca"));
  auto* mapa = new QHBoxLayout;
  mapa->addWidget(dif);
  mapa->addWidget(escala);
  colunaDif->addLayout(mapa);
  colunaDif->addStretch();

  auto* ajuda = new QPushButton("Ajuda", this);
  ajuda->setObjectName("btnAjuda");
  zv::LigaAjuda(this, ajuda, "progressao");
  auto* fechar = new QPushButton("Fechar", this);
  fechar->setObjectName("btnFechar");
  connect(fechar, &QPushButton::clicked, this, [this] {
    if (btnFecharClick) btnFecharClick();
  });
  auto* controles = new QVBoxLayout;
  controles->addWidget(Rotulo(this, "lblVariacaoCentral"));
  auto* rotuloPasso = new QLabel("Passo:", this);
  controles->addWidget(rotuloPasso);
  controles->addWidget(passo);
  controles->addStretch();
  controles->addWidget(ajuda);
  controles->addWidget(fechar);

  auto* baixo = new QHBoxLayout;
  baixo->addWidget(tendencia, 0, Qt::AlignTop);
  baixo->addLayout(colunaDif);
  baixo->addLayout(controles);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(paciente);
  layout->addWidget(grade);
  layout->addWidget(limites);
  layout->addWidget(resultado);
  layout->addLayout(baixo);
  // This starting size is within the 1024 x 768 screen the header targets.
  resize(1000, 700);
}

}  // namespace multimapas
