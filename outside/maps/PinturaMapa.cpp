/*
 * Renders a GradePotencia into Qt images and texts. Each figure pixel is mapped by PontoDaGrade to
 * a meridian and a fractional image radius, read with GradePotencia::Em and coloured through an
 * Escala; DesenhaMarcas then overlays the zone circles, crosshair and angle labels, and PintaMapa
 * adds the pupil outline. PintaLegenda and PintaMiniatura draw colour bars from the same Escala,
 * while LeituraDoPonto and TextoKmax format a hovered point and the grid's measured maximum.
 * Enquadramento supplies the figure side and the millimetres per figure point used by every
 * conversion.
 */
#include "PinturaMapa.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace mapas {

namespace {

QColor CorQt(Cor c) {
  return QColor(c.r, c.g, c.b);
}

void DesenhaMarcas(QPainter& p, const Enquadramento& e) {
  const QPointF centro(e.lado / 2.0, e.lado / 2.0);
  // Figure points per millimetre, used to scale the zone circles.
  const double escala = 1.0 / e.MmPorPontoFigura();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
  // The 3, 5 and 7 mm diameter circles are drawn only when they fit inside the framed radius.
  for (double diametro : {3.0, 5.0, 7.0})
    if (diametro / 2 <= e.raioMm)
      p.drawEllipse(centro, diametro / 2 * escala, diametro / 2 * escala);
  p.drawLine(QPointF(centro.x() - 6, centro.y()), QPointF(centro.x() + 6, centro.y()));
  p.drawLine(QPointF(centro.x(), centro.y() - 6), QPointF(centro.x(), centro.y() + 6));
  QFont fonte = p.font();
  fonte.setPixelSize(std::max(8, e.lado / 40));
  p.setFont(fonte);
  p.setPen(Qt::white);
  // Inset by the font size so the angle labels stay inside the square.
  const double raio = e.lado / 2.0 - fonte.pixelSize();
  for (int angulo = 0; angulo < 360; angulo += 30) {
    // Clinical angles: counter-clockwise from the right, so up is 90.
    const double a = angulo * std::numbers::pi / 180.0;
    // Image y grows downward, so the sine is subtracted to put 90 at the top.
    const QPointF pos(centro.x() + raio * std::cos(a), centro.y() - raio * std::sin(a));
    p.drawText(QRectF(pos.x() - 15, pos.y() - 8, 30, 16), Qt::AlignCenter, QString::number(angulo));
  }
}

}  // namespace

bool PontoDaGrade(const GradePotencia& grade, const Enquadramento& e, QPointF ponto, int& meridiano,
                  double& raioPx) {
  // Because dy grows downward, atan2 below yields a clockwise screen angle, which
  // MeridianoDaDirecao expects.
  const double dx = ponto.x() - e.lado / 2.0, dy = ponto.y() - e.lado / 2.0;
  // Figure points are converted to millimetres and then to image pixels of the grid.
  raioPx = std::hypot(dx, dy) * e.MmPorPontoFigura() / grade.mmPorPixel;
  meridiano = GradePotencia::MeridianoDaDirecao(std::atan2(dy, dx) * 180.0 / std::numbers::pi);
  // Meridian and radius are written even when the point lies beyond the grid and false is
  // returned.
  return raioPx <= kRaioMaximoPx;
}

QImage PintaMapa(const GradePotencia& grade, const Escala& escala, const Enquadramento& e,
                 const std::array<int32_t, 4>& pupila, double cx, double cy) {
  QImage imagem(e.lado, e.lado, QImage::Format_RGB32);
  imagem.fill(Qt::black);
  for (int y = 0; y < e.lado; ++y) {
    auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
    for (int x = 0; x < e.lado; ++x) {
      int m;
      double r;
      // Sampling at pixel centres keeps the map symmetric about the figure's centre.
      if (!PontoDaGrade(grade, e, QPointF(x + 0.5, y + 0.5), m, r)) continue;
      const double v = grade.Em(m, r);
      // Cells without a finite value stay black.
      if (std::isfinite(v)) linha[x] = CorQt(escala.CorDe(v)).rgb();
    }
  }
  QPainter p(&imagem);
  DesenhaMarcas(p, e);
  // The pupil box is in image pixels relative to the centre (cx, cy) and is drawn only with
  // positive width and height; f converts image pixels to figure points.
  if (pupila[2] > pupila[0] && pupila[3] > pupila[1]) {
    const double f = grade.mmPorPixel / e.MmPorPontoFigura();
    const QPointF canto(e.lado / 2.0 + (pupila[0] - cx) * f, e.lado / 2.0 + (pupila[1] - cy) * f);
    p.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
    p.drawEllipse(QRectF(canto, QSizeF((pupila[2] - pupila[0]) * f, (pupila[3] - pupila[1]) * f)));
  }
  return imagem;
}

QImage PintaLegenda(const Escala& escala, int largura, int altura, Legenda tipo) {
  QImage imagem(largura, altura, QImage::Format_RGB32);
  imagem.fill(QColor(240, 240, 240));
  QPainter p(&imagem);
  const int n = escala.Niveis();
  // Levels are stacked bottom-up in equal rows inside a 2-pixel margin.
  const double h = double(altura - 4) / n;
  QFont fonte = p.font();
  fonte.setPixelSize(std::clamp(static_cast<int>(h * 0.8), 7, 12));
  p.setFont(fonte);
  for (int i = 0; i < n; ++i) {
    const double topo = 2 + (n - 1 - i) * h;
    const double limite = escala.inicio + i * escala.passo;
    p.fillRect(QRectF(2, topo, 22, h - 1), CorQt(escala.cores[static_cast<size_t>(i)]));
    p.setPen(Qt::black);
    // Variation legends show each level's signed midpoint; otherwise a level's lower bound in
    // dioptres and its radius of curvature in mm, for example 44.00 with 7.67.
    const QString texto = tipo == Legenda::Variacao
                              ? QString::asprintf("%+.2f", limite + escala.passo / 2)
                              : QString("%1  %2")
                                    .arg(limite, 5, 'f', 2)
                                    .arg(kConstanteCeratometrica / limite, 0, 'f', 2);
    p.drawText(QRectF(28, topo, largura - 30, h), Qt::AlignLeft | Qt::AlignVCenter, texto);
  }
  return imagem;
}

QImage PintaMiniatura(const GradePotencia& grade, const Escala& escala) {
  QImage imagem(200, 150, QImage::Format_RGB32);
  imagem.fill(Qt::black);
  QPainter p(&imagem);
  if (grade.Vazia()) {
    p.setPen(Qt::white);
    p.drawText(imagem.rect(), Qt::AlignCenter, "Sem dados");
    return imagem;
  }
  Enquadramento e;
  e.lado = 150;
  // The map fills the left 150 by 150 square; the colour bar and its two labels occupy the strip
  // to the right.
  p.drawImage(0, 0, PintaMapa(grade, escala, e));
  const int n = escala.Niveis();
  const double h = 146.0 / n;
  for (int i = 0; i < n; ++i)
    p.fillRect(QRectF(160, 2 + (n - 1 - i) * h, 14, h),
               CorQt(escala.cores[static_cast<size_t>(i)]));
  QFont fonte = p.font();
  fonte.setPixelSize(9);
  p.setFont(fonte);
  p.setPen(Qt::white);
  // The top label is the upper bound of the last level and the bottom one the scale's start, both
  // with no decimals.
  p.drawText(QRectF(176, 0, 24, 12), Qt::AlignLeft,
             QString::number(escala.inicio + n * escala.passo, 'f', 0));
  p.drawText(QRectF(176, 138, 24, 12), Qt::AlignLeft, QString::number(escala.inicio, 'f', 0));
  return imagem;
}

QString LeituraDoPonto(const GradePotencia& grade, const Enquadramento& e, QPointF ponto) {
  int m;
  double r;
  // Empty text outside the grid or over a cell without a value.
  if (!PontoDaGrade(grade, e, ponto, m, r)) return {};
  const double v = grade.Em(m, r);
  if (!std::isfinite(v)) return {};
  return QString("%1 D   %2 mm   r %3 mm   %4°")
      .arg(v, 0, 'f', 2)
      .arg(kConstanteCeratometrica / v, 0, 'f', 2)
      .arg(r * grade.mmPorPixel, 0, 'f', 2)
      .arg(static_cast<int>(std::lround(AnguloClinico(m))) % 360);
}

QString TextoKmax(const GradePotencia& grade) {
  const GradePotencia::Pico pico = grade.MaximoMedido();
  // A grid with no finite value past ring 1 on any meridian gives a fixed message instead of
  // figures.
  if (!std::isfinite(pico.potencia)) return "Kmáx: sem dados medidos";
  return QString("Kmáx: %1 D   r %2 mm   %3°")
      .arg(pico.potencia, 0, 'f', 2)
      .arg(pico.raioPx * grade.mmPorPixel, 0, 'f', 2)
      .arg(static_cast<int>(std::lround(AnguloClinico(pico.meridiano))) % 360);
}

}  // namespace mapas
