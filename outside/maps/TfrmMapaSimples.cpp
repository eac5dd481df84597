/*
 * Shows one curvature map in a modal dialog, built from a DadosMapa that the dialog takes over.
 * The constructor lays out the map and legend pictures, the keratometry, screening-index, cursor,
 * scale and optional orthokeratology panels, the two thumbnails and the buttons, then paints once.
 * Redesenha rebuilds the Escala from the radio buttons and the step combo and repaints both
 * pictures; it runs at the end of construction and on each scale or step change. The event filter
 * on the map label turns pointer moves into readings through LeituraDoPonto and clears the reading
 * when the pointer leaves.
 */
#include "TfrmMapaSimples.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "CabecalhoJanela.h"
#include "UfrmAjuda.h"

namespace mapas {

namespace {

// Two decimals and the unit, e.g. 43.254 gives "43.25 D".
QString Dioptrias(double v) {
  return QString::number(v, 'f', 2) + " D";
}

// The label is fixed at 160 x 120 and the picture is scaled to fit without distortion, so a 640 x
// 480 capture shows at 160 x 120. A null image leaves the label hidden, so the layout gives it no
// room.
QLabel* Miniatura(QWidget* pai, const char* nome, const QImage& imagem) {
  auto* l = Rotulo(pai, nome, {});
  l->setFixedSize(160, 120);
  if (!imagem.isNull())
    l->setPixmap(QPixmap::fromImage(
        imagem.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  l->setVisible(!imagem.isNull());
  return l;
}

// NaN or infinite values, which the index calculation may leave, read "sem dados"; otherwise, e.g.
// Valor(12.345, 1, " D") gives "12.3 D".
QString Valor(double v, int casas, const char* unidade = "") {
  if (!std::isfinite(v)) return "sem dados";
  return QString::number(v, 'f', casas) + unidade;
}

// The screening indices, the verdict and the cut-offs it was drawn from.
QGroupBox* PainelIndices(QWidget* pai, const IndicesCeratocone& i) {
  // The object names given to the box and its labels let each one be found by name.
  auto* gbx = new QGroupBox("Rastreamento de ceratocone", pai);
  gbx->setObjectName("pnlIndices");
  auto* grade = new QGridLayout(gbx);
  const std::pair<const char*, QString> linhas[] = {
      {"lblKCentral", "K central (3 mm): " + Valor(i.kCentral, 2, " D")},
      {"lblIS", "I-S: " + Valor(i.is, 2, " D")},
      {"lblSRAX", "SRAX: " + Valor(i.srax, 0, "°")},
      {"lblKISA", "KISA%: " + Valor(i.kisa, 1)},
      {"lblSAI", "SAI: " + Valor(i.sai, 2)},
      {"lblSRI", "SRI: " + Valor(i.sri, 2)},
  };
  // Six labels fill three rows of two columns: row n / 2, column n % 2, so n = 3 (SRAX) lands in
  // row 1, column 1. Rows 3 to 5 then take the full-width labels.
  for (int n = 0; n < 6; ++n)
    grade->addWidget(Rotulo(gbx, linhas[n].first, linhas[n].second), n / 2, n % 2);
  grade->addWidget(Rotulo(gbx, "lblIrregularidade",
                          "Irregularidade dos anéis: " + Valor(i.irregularidadeAneis, 2, " %")),
                   3, 0, 1, 2);
  auto* veredito =
      Rotulo(gbx, "lblVeredito", QString("Resultado: %1").arg(TextoVeredito(i.veredito)));
  QFont negrito = veredito->font();
  negrito.setBold(true);
  veredito->setFont(negrito);
  grade->addWidget(veredito, 4, 0, 1, 2);
  // %2 and %3 each appear twice and the unit only once at the end. For l.suspeito 2 and
  // l.ceratocone 3 with " D", the line reads "|I-S| < 2 / 2–3 / > 3 D".
  auto limite = [](const char* nome, Limiar l, const char* unidade) {
    return QString("%1 < %2 / %2–%3 / > %3%4")
        .arg(nome)
        .arg(l.suspeito)
        .arg(l.ceratocone)
        .arg(unidade);
  };
  auto* limiares =
      Rotulo(gbx, "lblLimiares",
             QString("Normal / suspeito / ceratocone:\n%1\n%2\n%3\nVale o critério mais grave.")
                 .arg(limite("KISA%", kLimiarKisa, ""), limite("|I-S|", kLimiarIS, " D"),
                      limite("K central", kLimiarKCentral, " D")));
  QFont pequeno = limiares->font();
  // The cut-off text is drawn at 85 % of the label's normal point size.
  pequeno.setPointSizeF(pequeno.pointSizeF() * 0.85);
  limiares->setFont(pequeno);
  grade->addWidget(limiares, 5, 0, 1, 2);
  return gbx;
}

}  // namespace

TfrmMapaSimples::TfrmMapaSimples(QWidget* pai, DadosMapa dados)
    : QDialog(pai), dados_(std::move(dados)) {
  setObjectName("frmMapaSimples");
  setWindowTitle(dados_.titulo);
  setModal(true);

  // Header: patient, eye, date and time, doctor.
  auto* cabecalho = CabecalhoDoExame(this, dados_.cabecalho);

  // The label is exactly lado x lado, so pointer positions on it are picture pixels, the
  // coordinates LeituraDoPonto expects with enquadramento_.
  imgMapa_ = Rotulo(this, "imgMapa", {});
  imgMapa_->setFixedSize(enquadramento_.lado, enquadramento_.lado);
  imgMapa_->setMouseTracking(true);
  imgMapa_->installEventFilter(this);
  imgMapa_->setCursor(Qt::CrossCursor);
  imgEscala_ = Rotulo(this, "imgEscala", {});
  imgEscala_->setFixedSize(120, enquadramento_.lado);

  // Simulated keratometry.
  const Ceratometria& k = dados_.ceratometria;
  auto* gbxK = new QGroupBox("Ceratometria simulada (3 mm)", this);
  auto* layoutK = new QVBoxLayout(gbxK);
  // When the 3 mm keratometry is invalid, one message label takes the lblKCurvo name instead of
  // the three K lines; the Kmax line is added either way.
  if (k.valida) {
    layoutK->addWidget(Rotulo(
        gbxK, "lblKCurvo", QString("K curvo: %1 @ %2°").arg(Dioptrias(k.kCurvo)).arg(k.eixoCurvo)));
    layoutK->addWidget(Rotulo(
        gbxK, "lblKPlano", QString("K plano: %1 @ %2°").arg(Dioptrias(k.kPlano)).arg(k.eixoPlano)));
    // The astigmatism is shown at the steep axis, eixoCurvo.
    layoutK->addWidget(
        Rotulo(gbxK, "lblAstig",
               QString("Astigmatismo: %1 @ %2°").arg(Dioptrias(k.astigmatismo)).arg(k.eixoCurvo)));
  } else {
    layoutK->addWidget(Rotulo(gbxK, "lblKCurvo", "Sem dados na zona de 3 mm"));
  }
  layoutK->addWidget(Rotulo(gbxK, "lblKmax", TextoKmax(dados_.grade)));

  auto* gbxCursor = new QGroupBox("Sob o cursor", this);
  lblCursor_ = Rotulo(gbxCursor, "lblCursor", {});
  lblCursor_->setMinimumWidth(230);
  (new QVBoxLayout(gbxCursor))->addWidget(lblCursor_);

  auto* gbxEscala = new QGroupBox("Escala", this);
  rbtAbsoluta_ = new QRadioButton("Absoluta", gbxEscala);
  rbtAbsoluta_->setObjectName("rbtAbsoluta");
  rbtNormalizada_ = new QRadioButton("Normalizada", gbxEscala);
  rbtNormalizada_->setObjectName("rbtNormalizada");
  (dados_.escalaNormalizada ? rbtNormalizada_ : rbtAbsoluta_)->setChecked(true);
  cbxPasso_ = new QComboBox(gbxEscala);
  cbxPasso_->setObjectName("cbxPasso");
  for (double p : kPassos) cbxPasso_->addItem(QString::number(p, 'f', 2) + " D", p);
  // The starting step is entry 1 of kPassos for a normalised scale and entry 3 for an absolute
  // one.
  cbxPasso_->setCurrentIndex(dados_.escalaNormalizada ? 1 : 3);
  auto* layoutEscala = new QVBoxLayout(gbxEscala);
  layoutEscala->addWidget(rbtAbsoluta_);
  layoutEscala->addWidget(rbtNormalizada_);
  auto* passo = new QHBoxLayout;
  passo->addWidget(new QLabel("Passo:", gbxEscala));
  passo->addWidget(cbxPasso_);
  layoutEscala->addLayout(passo);
  // Only rbtAbsoluta_ is connected: both buttons are auto-exclusive children of gbxEscala, so
  // checking either one toggles rbtAbsoluta_ and triggers a repaint.
  connect(rbtAbsoluta_, &QRadioButton::toggled, this, [this] { Redesenha(); });
  connect(cbxPasso_, &QComboBox::currentIndexChanged, this, [this] { Redesenha(); });

  auto* lateral = new QVBoxLayout;
  lateral->addWidget(gbxK);
  lateral->addWidget(PainelIndices(this, dados_.indices));
  lateral->addWidget(gbxCursor);
  lateral->addWidget(gbxEscala);
  // The panel appears only for orthokeratology data. It shows SAG and DIV to four decimals and R0
  // to two.
  if (dados_.valoresOrto) {
    auto* pnlOrto = new QGroupBox("Ortoceratologia", this);
    pnlOrto->setObjectName("pnlOrto");
    auto* layoutOrto = new QVBoxLayout(pnlOrto);
    const auto& v = *dados_.valoresOrto;
    layoutOrto->addWidget(Rotulo(pnlOrto, "lblSAG", QString("SAG: %1 mm").arg(v[0], 0, 'f', 4)));
    layoutOrto->addWidget(Rotulo(pnlOrto, "lblDIV", QString("DIV: %1").arg(v[1], 0, 'f', 4)));
    layoutOrto->addWidget(Rotulo(pnlOrto, "lblR0", QString("R0: %1 mm").arg(v[2], 0, 'f', 2)));
    lateral->addWidget(pnlOrto);
  }
  auto* imagens = new QHBoxLayout;
  imagens->addWidget(Miniatura(this, "imgCentral", dados_.central));
  imagens->addWidget(Miniatura(this, "imgLateral", dados_.lateral));
  lateral->addLayout(imagens);
  lateral->addStretch();
  auto* btnFechar = new QPushButton("Fechar", this);
  btnFechar->setObjectName("btnFechar");
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  auto* btnAjuda = new QPushButton("Ajuda", this);
  btnAjuda->setObjectName("btnAjuda");
  zv::LigaAjuda(this, btnAjuda, "mapa");
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnAjuda);
  botoes->addWidget(btnFechar);
  lateral->addLayout(botoes);

  auto* corpo = new QHBoxLayout;
  corpo->addWidget(imgMapa_);
  corpo->addWidget(imgEscala_);
  corpo->addLayout(lateral);
  auto* principal = new QVBoxLayout(this);
  principal->addLayout(cabecalho);
  principal->addLayout(corpo);
  Redesenha();
}

void TfrmMapaSimples::Redesenha() {
  // The step is the double stored as item data when the combo was filled.
  const double passo = cbxPasso_->currentData().toDouble();
  // A normalised scale spans the grid's own minimum to maximum at the chosen step; an absolute
  // scale depends only on the step.
  const Escala escala = rbtNormalizada_->isChecked()
                            ? EscalaNormalizada(dados_.grade.Minimo(), dados_.grade.Maximo(), passo)
                            : EscalaAbsoluta(passo);
  imgMapa_->setPixmap(QPixmap::fromImage(
      PintaMapa(dados_.grade, escala, enquadramento_, dados_.pupila, dados_.cx, dados_.cy)));
  imgEscala_->setPixmap(
      QPixmap::fromImage(PintaLegenda(escala, imgEscala_->width(), imgEscala_->height())));
}

void TfrmMapaSimples::MostraLeitura(QPointF ponto) {
  lblCursor_->setText(LeituraDoPonto(dados_.grade, enquadramento_, ponto));
}

// Only imgMapa_ has this filter installed. Because mouse tracking is on, MouseMove arrives with no
// button pressed. The event is always passed on to the base filter, so the label still receives
// it.
bool TfrmMapaSimples::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == imgMapa_) {
    if (evento->type() == QEvent::MouseMove)
      MostraLeitura(static_cast<QMouseEvent*>(evento)->position());
    else if (evento->type() == QEvent::Leave)
      lblCursor_->clear();
  }
  return QDialog::eventFilter(objeto, evento);
}

}  // namespace mapas
