/*
 * Presents a keratoconus progression series through a view with named controls. It shows a table
 * of each exam's indices with their change and mark, the repeatability limits, a summary of the
 * indices beyond them, a Kmax/K2/K1 trend plot, and the axial difference between the first and
 * last exams with a map. FormShow fills everything and computes diferenca_ before the first
 * DesenhaDiferenca; a step change only repaints that difference. PintaTendencia does not use the
 * view and paints the plot into an image of any given size.
 */
#include "TfrmProgressao.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "MapaDiferencial.h"

namespace multimapas {

namespace {

// Fixed decimals, with a forced sign when sinal is set: Fixo(1.234, 2, true) gives "+1.23".
std::string Fixo(double v, int casas, bool sinal = false) {
  char texto[32];
  std::snprintf(texto, sizeof texto, sinal ? "%+.*f" : "%.*f", casas, v);
  return texto;
}

// KISA% is shown as a whole number, the dioptre indices with two decimals.
int Casas(Indice i) {
  return i == Indice::Kisa ? 0 : 2;
}

// A limit of 1 for Kmax gives "Kmax 1.00 D". I-S is named by its size because its change is
// measured on |I-S|, and KISA% takes no unit.
std::string TextoLimite(Indice i, double limite) {
  std::string t =
      std::string(i == Indice::IS ? "|I-S|" : NomeIndice(i)) + " " + Fixo(limite, Casas(i));
  return i == Indice::Kisa ? t : t + " D";
}

// The time of an exam since the first one, in seconds: the plot's x (exams of one day apart).
long long Decorrido(const ExameSerie& e, const ExameSerie& primeiro) {
  // The difference of the two instants read by InstanteDoExame, so exams one day apart are 86400
  // apart.
  long long a = 0, b = 0;
  InstanteDoExame(e.Data(), e.Hora(), a);
  InstanteDoExame(primeiro.Data(), primeiro.Hora(), b);
  return a - b;
}

}  // namespace

const std::vector<std::string>& ColunasSerie() {
  static const std::vector<std::string> colunas = {
      "Exame", "Kmax (D)", "K2 (D)", "K1 (D)", "Cilindro (D)", "I-S (D)", "KISA%", "Veredito"};
  return colunas;
}

std::string TextoCelula(Indice i, double valor, double variacao, Marca marca) {
  // A missing value shows a dash, with no change and no mark.
  if (!std::isfinite(valor)) return "—";
  std::string t = Fixo(valor, Casas(i));
  // Example: a Kmax of 48.3 that changed by 1.25 and carries a progression mark gives "48.30
  // (+1.25)" followed by kMarcaProgressao.
  if (std::isfinite(variacao)) t += " (" + Fixo(variacao, Casas(i), true) + ")";
  if (marca == Marca::Progressao) t += std::string(" ") + kMarcaProgressao;
  if (marca == Marca::Reducao) t += std::string(" ") + kMarcaReducao;
  return t;
}

TfrmProgressao::TfrmProgressao(zv::FormView& view, SerieProgressao serie)
    : view_(view), serie_(std::move(serie)) {
  enquadramento_.lado = kLadoDiferenca;
}

void TfrmProgressao::FormShow() {
  const auto& c = serie_.exames.front().cabecalho;
  std::string paciente = "Paciente: " + c[0];
  if (!c[1].empty()) paciente += " (" + c[1] + ")";
  view_.SetText("lblPaciente", paciente + "   —   " + c[3]);
  PreencheTabela();
  std::string limites = "Limites de repetibilidade (variação desde o primeiro exame):";
  // The first entry follows a space and the rest follow commas, in kIndices order.
  for (Indice i : kIndices)
    limites += std::string(i == Indice::Kmax ? " " : ", ") +
               TextoLimite(i, serie_.limite[static_cast<size_t>(i)]);
  view_.SetText("lblLimites", limites + ".  Valores medidos e adotados: veja a Ajuda.");
  MostraResultado();
  view_.SetImage("imgTendencia", PintaTendencia(serie_, kLarguraTendencia, kAlturaTendencia));
  std::vector<std::string> passos;
  for (double p : mapas::kPassos) passos.push_back(Fixo(p, 2) + " D");
  view_.SetItems("cbxPassoDiferenca", passos);
  view_.SetItemIndex("cbxPassoDiferenca", 1);
  // Computed before DesenhaDiferenca, which paints diferenca_. Without two mapped exams it is left
  // as it is, and DesenhaDiferenca draws the placeholder instead.
  if (serie_.primeiroMapa >= 0)
    diferenca_ =
        Diferenca(serie_.exames[serie_.primeiroMapa].axial, serie_.exames[serie_.ultimoMapa].axial);
  DesenhaDiferenca();
}

void TfrmProgressao::PreencheTabela() {
  // The row count is set first; then column 0 gets the date and time, columns 1 to 6 the indices,
  // and column 7 the verdict.
  view_.SetValue("grdSerie", static_cast<int>(serie_.exames.size()));
  for (size_t k = 0; k < serie_.exames.size(); ++k) {
    const ExameSerie& e = serie_.exames[k];
    const int linha = static_cast<int>(k);
    view_.SetCell("grdSerie", 0, linha, e.Data() + " " + e.Hora());
    for (Indice i : kIndices) {
      const size_t p = static_cast<size_t>(i);
      view_.SetCell("grdSerie", static_cast<int>(p) + 1, linha,
                    TextoCelula(i, e.valores.v[p], e.variacao[p], e.marca[p]));
    }
    // Exams without a map show a note instead of a verdict.
    view_.SetCell("grdSerie", kNumIndices + 1, linha,
                  e.TemMapa() ? mapas::TextoVeredito(e.valores.veredito) : "Sem anéis válidos");
  }
}

// The indices beyond their limit, "Kmax, K2: progressão acima do limite de repetibilidade".
void TfrmProgressao::MostraResultado() {
  auto indicesCom = [&](Marca m) {
    std::string nomes;
    for (Indice i : kIndices)
      for (const auto& e : serie_.exames)
        if (e.marca[static_cast<size_t>(i)] == m) {
          nomes += (nomes.empty() ? "" : ", ") + std::string(NomeIndice(i));
          break;
        }
    return nomes;
  };
  const int comMapa = static_cast<int>(std::count_if(
      serie_.exames.begin(), serie_.exames.end(), [](const ExameSerie& e) { return e.TemMapa(); }));
  std::vector<std::string> linhas;
  if (const auto p = indicesCom(Marca::Progressao); !p.empty())
    linhas.push_back(std::string(kMarcaProgressao) + " " + p + ": " + kTextoProgressao);
  if (const auto r = indicesCom(Marca::Reducao); !r.empty())
    linhas.push_back(std::string(kMarcaReducao) + " " + r + ": " + kTextoReducao);
  // The fewer-than-two note comes after any marked lines. The no-change line appears only when
  // there are two or more mapped exams and no mark.
  if (comMapa < 2)
    linhas.push_back("Menos de dois exames com anéis válidos: não há variação a avaliar.");
  else if (linhas.empty())
    linhas.push_back("Nenhuma variação acima do limite de repetibilidade.");
  std::string texto;
  for (const auto& l : linhas) texto += (texto.empty() ? "" : "\n") + l;
  view_.SetText("lblResultado", texto);
}

void TfrmProgressao::cbxPassoDiferencaChange() {
  DesenhaDiferenca();
}

void TfrmProgressao::DesenhaDiferenca() {
  if (serie_.primeiroMapa < 0) {
    view_.SetText("lblDiferenca", "Diferença axial: são necessários dois exames com anéis válidos");
    QImage vazio(kLadoDiferenca, kLadoDiferenca, QImage::Format_RGB32);
    vazio.fill(Qt::black);
    view_.SetImage("imgDiferenca", vazio);
    view_.SetText("lblVariacaoCentral", "");
    return;
  }
  const ExameSerie &antes = serie_.exames[serie_.primeiroMapa],
                   &depois = serie_.exames[serie_.ultimoMapa];
  view_.SetText("lblDiferenca", "Diferença axial: " + depois.Data() + " − " + antes.Data());
  // Clamped so that a missing selection (-1) or an index past the list still picks a step from
  // kPassos.
  const int indice = std::clamp(view_.ItemIndex("cbxPassoDiferenca"), 0,
                                static_cast<int>(mapas::kPassos.size()) - 1);
  const mapas::Escala escala = EscalaDiferenca(mapas::kPassos[static_cast<size_t>(indice)]);
  view_.SetImage("imgDiferenca", mapas::PintaMapa(diferenca_, escala, enquadramento_));
  view_.SetImage("imgEscalaDiferenca",
                 mapas::PintaLegenda(escala, kLarguraEscalaDiferenca, kLadoDiferenca,
                                     mapas::Legenda::Variacao));
  const double central = VariacaoCentral(diferenca_);
  view_.SetText("lblVariacaoCentral", std::isfinite(central)
                                          ? "Variação central: " + Fixo(central, 2, true) + " D"
                                          : "Variação central: sem dados");
}

QImage PintaTendencia(const SerieProgressao& serie, int largura, int altura) {
  QImage imagem(largura, altura, QImage::Format_RGB32);
  imagem.fill(Qt::white);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing);
  QFont fonte = p.font();
  fonte.setPixelSize(11);
  p.setFont(fonte);
  // Margins: 48 px on the left for the dioptre labels, 24 px on top for the title, 34 px below for
  // the dates and the legend, and 16 px on the right.
  const QRect area(48, 24, largura - 64, altura - 58);  // the plot inside its axes
  struct Curva {
    Indice indice;
    QColor cor;
  };
  const Curva curvas[] = {{Indice::Kmax, QColor(200, 0, 0)},
                          {Indice::K2, QColor(230, 130, 0)},
                          {Indice::K1, QColor(0, 90, 200)}};
  const ExameSerie& primeiro = serie.exames.front();
  // At least one second, so a series whose exams share one instant does not divide by zero in x;
  // its exams then all sit at the left edge.
  const double total = std::max<long long>(1, Decorrido(serie.exames.back(), primeiro));
  // The range covers the three curves' measured values and is then widened to reach the dashed
  // Kmax line.
  double minimo = INFINITY, maximo = -INFINITY;
  for (const auto& e : serie.exames)
    for (const auto& c : curvas)
      if (const double v = e.valores[c.indice]; std::isfinite(v))
        minimo = std::min(minimo, v), maximo = std::max(maximo, v);
  const size_t kmax = static_cast<size_t>(Indice::Kmax);
  const auto base =
      std::find_if(serie.exames.begin(), serie.exames.end(),
                   [&](const ExameSerie& e) { return std::isfinite(e.valores.v[kmax]); });
  // The value of the first exam that measured Kmax, plus the Kmax limit; NaN when no exam measured
  // it.
  const double limiteKmax =
      base != serie.exames.end() ? base->valores.v[kmax] + serie.limite[kmax] : NAN;
  if (std::isfinite(limiteKmax)) maximo = std::max(maximo, limiteKmax);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 2, largura, 18), Qt::AlignCenter, "Ceratometria ao longo do tempo (D)");
  // Reached only when no curve has a measured value, in which case the limit is NaN too.
  if (!std::isfinite(minimo)) {
    p.drawText(area, Qt::AlignCenter, "Sem dados medidos");
    return imagem;
  }
  // Whole dioptres around the values, at least 4 D tall.
  minimo = std::floor(minimo - 0.5), maximo = std::ceil(maximo + 0.5);
  if (maximo - minimo < 4) maximo = minimo + 4;
  auto x = [&](const ExameSerie& e) {
    return area.left() + area.width() * static_cast<double>(Decorrido(e, primeiro)) / total;
  };
  auto y = [&](double v) {
    return area.bottom() - area.height() * (v - minimo) / (maximo - minimo);
  };

  // Axes, a line per dioptre (labelled every other when crowded), the exams' dates.
  const int passo = maximo - minimo > 10 ? 2 : 1;
  for (int d = static_cast<int>(minimo); d <= static_cast<int>(maximo); d += passo) {
    p.setPen(QColor(225, 225, 225));
    p.drawLine(QPointF(area.left(), y(d)), QPointF(area.right(), y(d)));
    p.setPen(Qt::black);
    p.drawText(QRectF(0, y(d) - 7, area.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(d));
  }
  p.drawRect(area);
  double ultimoRotulo = -1e9;
  for (const auto& e : serie.exames) {
    const double xe = x(e);
    p.setPen(QColor(200, 200, 200));
    p.drawLine(QPointF(xe, area.top()), QPointF(xe, area.bottom()));
    // A date label is skipped when its line is within 64 px of the last labelled one; the line
    // itself is still drawn.
    if (xe - ultimoRotulo < 64) continue;  // dates closer than a label
    p.setPen(Qt::black);
    // A 68 px box centred on the line, clamped to stay inside the image.
    const QRectF caixa(std::clamp(xe - 34, 0.0, largura - 68.0), area.bottom() + 3, 68, 14);
    p.drawText(caixa, Qt::AlignCenter, QString::fromStdString(e.Data()));
    ultimoRotulo = xe;
  }
  if (std::isfinite(limiteKmax)) {
    p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    p.drawLine(QPointF(area.left(), y(limiteKmax)), QPointF(area.right(), y(limiteKmax)));
  }
  for (const auto& c : curvas) {
    QPainterPath caminho;
    bool comecou = false;
    for (const auto& e : serie.exames) {
      const double v = e.valores[c.indice];
      if (!std::isfinite(v)) continue;
      const QPointF ponto(x(e), y(v));
      // Missing values are skipped, so the line joins the neighbouring measured exams across a
      // gap.
      comecou ? caminho.lineTo(ponto) : caminho.moveTo(ponto);
      comecou = true;
    }
    p.setPen(QPen(c.cor, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(caminho);
    for (const auto& e : serie.exames) {
      const double v = e.valores[c.indice];
      if (!std::isfinite(v)) continue;
      // Exams marked as progression for this index get a larger, filled dot.
      const bool marcado = e.marca[static_cast<size_t>(c.indice)] == Marca::Progressao;
      p.setBrush(marcado ? QBrush(c.cor) : QBrush(Qt::white));
      p.drawEllipse(QPointF(x(e), y(v)), marcado ? 5 : 3.5, marcado ? 5 : 3.5);
    }
  }
  // Legend along the bottom.
  int xl = area.left();
  const int yl = altura - 14;
  for (const auto& c : curvas) {
    p.setPen(QPen(c.cor, 2));
    p.drawLine(xl, yl, xl + 18, yl);
    p.setPen(Qt::black);
    p.drawText(QRect(xl + 22, yl - 7, 50, 14), Qt::AlignLeft | Qt::AlignVCenter,
               NomeIndice(c.indice));
    // Each entry takes 72 px: an 18 px line, a gap, and up to 50 px of name. The limit entry
    // follows the last curve.
    xl += 72;
  }
  p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
  p.drawLine(xl, yl, xl + 18, yl);
  p.setPen(Qt::black);
  p.drawText(QRect(xl + 22, yl - 7, largura - xl - 22, 14), Qt::AlignLeft | Qt::AlignVCenter,
             "Kmax inicial + limite");
  return imagem;
}

}  // namespace multimapas
