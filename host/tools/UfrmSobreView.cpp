/*
 * Builds the About dialog: a painted banner, the program version line, and three sections
 * (digitization, image processing, cone), each with two description and version label pairs, then
 * a close button. The labels start empty with object names; a TfrmSobre model, reached through a
 * QtFormView bridge, fills them in FormShow on the first show. The dialog then shrinks or grows to
 * fit the texts and is centred over its parent, and the banner is repainted at the dialog's width
 * on each resize.
 */
#include "UfrmSobreView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "JanelaNaTela.h"
#include "QtFormView.h"

namespace zv {
namespace {

// The narrowest the window gets; a longer module description widens it.
constexpr int kLarguraMinima = 580;

// nome may be null for caption labels that no model looks up by name.
QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(texto, pai);
  if (nome) l->setObjectName(nome);
  l->setAlignment(alinhamento);
  return l;
}

QFrame* Regua(QWidget* pai) {
  auto* regua = new QFrame(pai);
  regua->setFrameShape(QFrame::HLine);
  regua->setFrameShadow(QFrame::Sunken);
  return regua;
}

// A section from row `linha` on: a rule with its caption in the middle, the two column titles
// and two lines of value labels (left: descriptions, right: versions, right-aligned).  Returns
// the next free row.
int Secao(QWidget* pai, QGridLayout* grade, int linha, const QString& titulo,
          const QString& tituloDireita, const std::array<const char*, 4>& nomes) {
  auto* faixa = new QHBoxLayout;
  faixa->addWidget(Regua(pai), 1);
  // trimmed drops the padding around captions such as "  Digitalização  ", so all captions are
  // centred the same way between the two rules.
  auto* legenda = Rotulo(pai, nullptr, titulo.trimmed(), Qt::AlignCenter);
  QFont negrito = legenda->font();
  negrito.setBold(true);
  legenda->setFont(negrito);
  faixa->addWidget(legenda);
  faixa->addWidget(Regua(pai), 1);
  // The rule row spans both columns. Called with linha 2, a section takes row 2 for the rule, row
  // 3 for the titles and rows 4 and 5 for the values, then returns 6.
  grade->addLayout(faixa, linha++, 0, 1, 2);
  grade->addWidget(Rotulo(pai, nullptr, "Descrição do Módulo:"), linha, 0);
  grade->addWidget(Rotulo(pai, nullptr, tituloDireita, Qt::AlignRight | Qt::AlignVCenter), linha++,
                   1);
  for (int i = 0; i < 2; ++i) {
    // nomes holds the two description names first and the two version names after, so pair i
    // shares row linha with names i and 2 + i.
    auto* descricao = Rotulo(pai, nomes[static_cast<size_t>(i)], "");
    descricao->setIndent(12);
    grade->addWidget(descricao, linha, 0);
    grade->addWidget(
        Rotulo(pai, nomes[static_cast<size_t>(2 + i)], "", Qt::AlignRight | Qt::AlignVCenter),
        linha++, 1);
  }
  return linha;
}

}  // namespace

// Fills a largura by altura image with a diagonal blue gradient, then draws rings, the name and a
// subtitle.
QImage BannerSobre(int largura, int altura) {
  QImage img(largura, altura, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient fundo(0, 0, largura, altura);
  fundo.setColorAt(0, QColor(8, 30, 78));
  fundo.setColorAt(1, QColor(40, 110, 180));
  p.fillRect(img.rect(), fundo);
  p.setRenderHint(QPainter::Antialiasing);
  // The Placido rings reflected on a cornea, at the right of the banner.
  const QPointF centro(largura - 70, altura / 2.0);
  // Discs are drawn from the largest (ring 12, radius 40.8) to the smallest (radius 3.4), each
  // covering the middle of the one before, which leaves alternating bands: odd rings light, even
  // rings dark. With the centre 70 pixels from the right edge, the outer ring stops about 29
  // pixels short of it.
  for (int anel = 12; anel >= 1; --anel) {
    p.setPen(Qt::NoPen);
    p.setBrush(anel % 2 ? QColor(245, 248, 255) : QColor(20, 40, 90));
    p.drawEllipse(centro, anel * 3.4, anel * 3.4);
  }
  QFont f("Arial");
  f.setPixelSize(34);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  // The text boxes end 140 pixels before the right edge, so the text stays clear of the rings; at
  // the minimum width of 580 they are 440 wide.
  p.drawText(QRect(20, 8, largura - 140, altura / 2 + 8), Qt::AlignLeft | Qt::AlignBottom,
             "Zarvik");
  f.setPixelSize(13);
  f.setBold(false);
  p.setFont(f);
  p.setPen(QColor(200, 220, 245));
  p.drawText(QRect(22, altura / 2 + 12, largura - 140, 20), Qt::AlignLeft | Qt::AlignTop,
             "Topografia de córnea por disco de Placido");
  return img;
}

TfrmSobreView::TfrmSobreView(const TInfosZV& infos, const TPathsZV& paths, VersaoPrograma versao,
                             InfoModulos& modulos, QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmSobre");
  setWindowTitle("Sobre");
  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(0, 0, 0, 12);
  // The window takes the size its texts need: a long module description widens it.
  coluna->setSizeConstraint(QLayout::SetFixedSize);
  banner_ = new ImageView(this);
  banner_->setObjectName("imgBanner");
  // Fixed at 90 pixels; resizeEvent paints the banner at this height and the dialog's current
  // width.
  banner_->setFixedHeight(90);
  banner_->setMinimumWidth(kLarguraMinima);
  coluna->addWidget(banner_);

  auto* grade = new QGridLayout;
  grade->setContentsMargins(16, 6, 16, 0);
  grade->setHorizontalSpacing(24);
  grade->setVerticalSpacing(4);
  grade->setColumnStretch(0, 1);
  auto* linhaVersao = new QHBoxLayout;
  linhaVersao->addWidget(Rotulo(this, "lblVersaoTitulo", "Versão:"));
  linhaVersao->addSpacing(12);
  linhaVersao->addWidget(Rotulo(this, "lblversao", ""), 1);
  grade->addLayout(linhaVersao, 0, 0, 1, 2);
  // Row 1 stays empty as an 8-pixel gap, so the first section starts at row 2.
  grade->setRowMinimumHeight(1, 8);
  int linha = Secao(this, grade, 2, "  Digitalização  ", "Versão do Módulo:",
                    {"lblDigitNome1", "lblDigitNome2", "lblDigitVersao1", "lblDigitVersao2"});
  linha = Secao(this, grade, linha, "  Processamento de Imagem  ", "Versão do Módulo:",
                {"lblProcDesc1", "lblProcDesc2", "lblProcVersao1", "lblProcVersao2"});
  linha = Secao(this, grade, linha, "Cone",
                "Versão:", {"lblConeDesc1", "lblConeDesc2", "lblConeVersao1", "lblConeVersao2"});
  coluna->addLayout(grade);
  auto* fechar = new QPushButton("Fechar", this);
  fechar->setObjectName("Button1");
  fechar->setDefault(true);
  auto* rodape = new QHBoxLayout;
  rodape->setContentsMargins(16, 6, 16, 0);
  rodape->addStretch(1);
  rodape->addWidget(fechar);
  coluna->addLayout(rodape);

  bridge_ = std::make_unique<QtFormView>(this);
  model_ = std::make_unique<TfrmSobre>(*bridge_, infos, paths, std::move(versao), modulos);
  connect(fechar, &QPushButton::clicked, this, [this] { model_->Button1Click(); });
}

TfrmSobreView::~TfrmSobreView() = default;

void TfrmSobreView::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (shown_) return;
  shown_ = true;
  // Runs only once, so the texts are filled on the first show and later shows keep them.
  model_->FormShow();
  // The texts are in: the window takes its final size, still centred over the main window.
  adjustSize();
  CentraSobre(*this, parentWidget());
}

// Because the image is rebuilt at each resize, the gradient and the rings keep following the right
// edge as the window takes the width its texts need.
void TfrmSobreView::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  banner_->setImage(BannerSobre(width(), banner_->height()));
}

}  // namespace zv
