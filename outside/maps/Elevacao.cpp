#include "Elevacao.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "CorneaSurface.h"
#include "PlacidoTarget.h"

namespace mapas {

namespace {

// The axial power of each meridian replaced by the median of it and its two neighbours on each
// side: a single meridian the detection got wrong would otherwise tilt the whole profile
// integrated along it, while every shape of the cornea wider than a few degrees stays.
GradePotencia MedianaEntreMeridianos(const GradePotencia& grade) {
  constexpr int kVizinhos = 2;
  GradePotencia mediana;
  mediana.mmPorPixel = grade.mmPorPixel;
  std::vector<double> v;
  for (int m = 1; m <= kMeridianos; ++m) {
    for (int p = 0; p <= kRaioMaximoPx; ++p) {
      if (!std::isfinite(grade.Valor(m, p))) continue;
      v.clear();
      for (int d = -kVizinhos; d <= kVizinhos; ++d) {
        const double x = grade.Valor((m - 1 + d + kMeridianos) % kMeridianos + 1, p);
        if (std::isfinite(x)) v.push_back(x);
      }
      std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
      mediana.Define(m, p, v[v.size() / 2]);
    }
  }
  return mediana;
}

}  // namespace

namespace {

// The step of the sag from radius r0 to r1 along the sphere of radius R.
double PassoNaEsfera(double R, double r0, double r1) {
  return std::sqrt(R * R - r0 * r0) - std::sqrt(R * R - r1 * r1);
}

// The sag integrated from the axial powers of each meridian as they are, pixel by pixel.
GradePotencia IntegraPotencias(const GradePotencia& axial) {
  GradePotencia sag;
  sag.mmPorPixel = axial.mmPorPixel;
  const double h = axial.mmPorPixel;
  for (int m = 1; m <= kMeridianos; ++m) {
    double z = 0;
    double raioAnterior = std::nan("");
    for (int p = 0; p <= kRaioMaximoPx; ++p) {
      const double potencia = axial.Valor(m, p);
      if (!std::isfinite(potencia) || potencia <= 0) break;
      const double raio = kConstanteCeratometrica / potencia;
      if (p > 0) {
        const double R = (raio + raioAnterior) / 2, r0 = (p - 1) * h, r1 = p * h;
        if (r1 >= R) break;
        z += PassoNaEsfera(R, r0, r1);
      }
      sag.Define(m, p, z);
      raioAnterior = raio;
    }
  }
  return sag;
}

}  // namespace

GradePotencia CalculaSagitta(const GradePotencia& grade) {
  return IntegraPotencias(MedianaEntreMeridianos(grade));
}

double RaioCoberto(const GradePotencia& sagitta) {
  std::vector<double> alcance;
  for (int m = 1; m <= kMeridianos; ++m) {
    int ultimo = -1;
    for (int p = 0; p <= kRaioMaximoPx && std::isfinite(sagitta.Valor(m, p)); ++p) ultimo = p;
    alcance.push_back(ultimo > 0 ? ultimo * sagitta.mmPorPixel : 0);
  }
  std::sort(alcance.begin(), alcance.end());
  return alcance[kMeridianos / 10];
}

namespace {

constexpr int kPassagens = 3;            // passes over the whole surface (sideways slopes)
constexpr int kVizinhoLateral = 3;       // meridians either side for the sideways slope
constexpr double kCorrecaoMaxima = 0.2;  // of a slope, relative

// Where on the cone's axis (mm in front of the apex plane) the camera ray reflected at radius
// h of a meridian, height z, radial slope gr and sideways slope gt meets the wall; not a
// number when it meets anything else.  The cone is round, so each meridian may be taken as
// the x axis.
double AlturaNoCone(double h, double z, double gr, double gt) {
  const double l = 1 / std::sqrt(gr * gr + gt * gt + 1);
  const placido::SurfacePoint p{z, gr * l, gt * l, l};
  const auto hit = placido::PlacidoTarget::Trace(h, 0, p);
  return hit.place == placido::PlacidoTarget::Place::Wall ? hit.z : std::nan("");
}

// The radial slope at radius h and height z that sends the ray to `alvo` on the wall, with
// sideways slope gt; Newton's method from `inicio`.  `inicio` when it does not converge.
double InclinacaoParaOAlvo(double h, double z, double gt, double alvo, double inicio) {
  double g = inicio;
  for (int i = 0; i < 8; ++i) {
    const double f = AlturaNoCone(h, z, g, gt) - alvo;
    const double d = 1e-6 * std::max(1.0, g);
    const double df = (AlturaNoCone(h, z, g + d, gt) - alvo - f) / d;
    if (!std::isfinite(f) || !std::isfinite(df) || df == 0) return inicio;
    const double passo = f / df;
    g -= passo;
    if (std::abs(passo) < 1e-12) break;
  }
  // The correction is a few per cent of the slope: anything else is another root, not this
  // edge's ray.
  return std::isfinite(g) && std::abs(g - inicio) <= kCorrecaoMaxima * inicio ? g : inicio;
}

// The sag integrated from the axial powers at radius h (mm) of meridian m: the grid's sag at
// the last whole pixel and the step along the sphere of the axial power from there (that
// pixel's power at the meridian's last knot, past which the axial map has none).
double SagittaNoRaio(const GradePotencia& base, const GradePotencia& axial, int m, double h) {
  const int p = static_cast<int>(h / base.mmPorPixel);
  const double r0 = p * base.mmPorPixel;
  double potencia = axial.Em(m, (r0 + h) / 2 / base.mmPorPixel);
  if (!std::isfinite(potencia)) potencia = axial.Valor(m, p);
  return base.Valor(m, p) + PassoNaEsfera(kConstanteCeratometrica / potencia, r0, h);
}

// Each ring's edge is one circle of the cone, so every edge of a ring names the same point when
// its power is the calibration's conversion of its radius.  The stored powers are smoothed
// along and across the meridians, which moves each edge's point by a few hundredths of a
// millimetre in a pattern that follows the cornea's shape (four-fold on a toric, one-sided on a
// cone) and would come back as that shape in the slopes.  Only for a ring whose median point
// lies nearer that edge of the cone than either neighbouring edge (tables whose rings name other
// points, made up or of another instrument, keep each edge's own point):
//  - a ring between two others is placed at its edge in the picture, so its point is the cone's
//    edge itself, free also of the smoothing along the radius, which moves the points of every
//    edge of a ring alike on an aspheric cornea;
//  - ring 1 and the last ring, whose edges the detection filter pushes by part of a pixel (they
//    have neighbours on one side only), take the median of the points their edges name, which
//    stays consistent with their radii.
// `alvos[m][i]` is knot i (ring i) of meridian m.
void UmAlvoPorAnel(std::vector<std::vector<double>>& alvos, const placido::PlacidoTarget& cone) {
  std::vector<double> pontos;
  for (int anel = 1; anel <= cone.Rings(); ++anel) {
    pontos.clear();
    for (const auto& meridiano : alvos)
      if (static_cast<size_t>(anel) < meridiano.size() && std::isfinite(meridiano[anel]))
        pontos.push_back(meridiano[anel]);
    if (pontos.empty()) continue;
    std::nth_element(pontos.begin(), pontos.begin() + pontos.size() / 2, pontos.end());
    const double mediana = pontos[pontos.size() / 2];
    const double aresta = cone.EdgeZ(anel);
    const double espacamento =
        std::min(anel > 1 ? std::abs(cone.EdgeZ(anel - 1) - aresta) : INFINITY,
                 anel < cone.Rings() ? std::abs(cone.EdgeZ(anel + 1) - aresta) : INFINITY);
    if (!(std::abs(mediana - aresta) < espacamento / 2)) continue;
    for (auto& meridiano : alvos)
      if (static_cast<size_t>(anel) < meridiano.size() && std::isfinite(meridiano[anel]))
        meridiano[anel] = anel > 1 && anel < cone.Rings() ? aresta : mediana;
  }
}

// tan of the mean of the angles of two slopes: the rise per millimetre of the arc between
// points with those slopes.
double SubidaDoArco(double g0, double g1) {
  return std::tan((std::atan(g0) + std::atan(g1)) / 2);
}

}  // namespace

Superficie ReconstroiSuperficie(const GradePotencia& axial,
                                const std::vector<PerfilMeridiano>& axiais, int numAneis) {
  const double mmPorPixel = axial.mmPorPixel;
  Superficie s;
  s.senos.resize(kMeridianos);
  const bool coneConhecido = numAneis == 16 || numAneis == 32;
  // The sag the axial powers give, on the grid and at every knot, with the knots' slopes; and
  // the point of the cone each knot's calibration sphere names.
  const GradePotencia base = IntegraPotencias(axial);
  std::vector<std::vector<double>> inclinacoes(kMeridianos), daBase(kMeridianos),
      sagBase(kMeridianos), alvos(kMeridianos);
  for (int m = 1; m <= kMeridianos; ++m) {
    const PerfilMeridiano& a = axiais[m - 1];
    for (size_t i = 0; i < a.raios.size(); ++i) {
      const double h = a.raios[i], R = kConstanteCeratometrica / a.valores[i];
      const double z = i == 0 ? 0 : SagittaNoRaio(base, axial, m, h);
      if (!(h < R) || !std::isfinite(z)) break;
      const double g = h / std::sqrt(R * R - h * h);
      inclinacoes[m - 1].push_back(g), daBase[m - 1].push_back(g), sagBase[m - 1].push_back(z);
      alvos[m - 1].push_back(coneConhecido && i > 0
                                 ? AlturaNoCone(h, -(R - std::sqrt(R * R - h * h)), g, 0)
                                 : std::nan(""));
    }
  }
  if (coneConhecido) UmAlvoPorAnel(alvos, placido::PlacidoTarget::For(numAneis));
  GradePotencia grade;
  for (int passagem = 0; passagem < (coneConhecido ? kPassagens : 1); ++passagem) {
    GradePotencia proxima;
    proxima.mmPorPixel = mmPorPixel;
    for (int m = 1; m <= kMeridianos; ++m) {
      const std::vector<double>& raios = axiais[m - 1].raios;
      const std::vector<double>& g0 = daBase[m - 1];
      std::vector<double>& g = inclinacoes[m - 1];
      if (g.size() < 2) continue;
      // The sag is the axial powers' plus the rise of the slopes' correction, from the apex out.
      std::vector<double> correcao(g.size(), 0.0);
      for (size_t i = 1; i < g.size(); ++i) {
        const double h = raios[i], dh = h - raios[i - 1];
        double gt = 0;
        if (passagem > 0) {
          // The sideways slope: the change of the sag across the neighbouring meridians, whose
          // clinical angle falls by one degree per table row.
          const double antes = grade.Em((m - 1 - kVizinhoLateral + kMeridianos) % kMeridianos + 1,
                                        h / mmPorPixel),
                       depois =
                           grade.Em((m - 1 + kVizinhoLateral) % kMeridianos + 1, h / mmPorPixel);
          if (std::isfinite(antes) && std::isfinite(depois))
            gt = (antes - depois) / (2 * kVizinhoLateral * std::numbers::pi / 180) / h;
        }
        auto sagAte = [&] {
          return sagBase[m - 1][i] + correcao[i - 1] +
                 dh * (SubidaDoArco(g[i - 1], g[i]) - SubidaDoArco(g0[i - 1], g0[i]));
        };
        if (std::isfinite(alvos[m - 1][i]))
          for (int vez = 0; vez < 3; ++vez)
            g[i] = InclinacaoParaOAlvo(h, -sagAte(), gt, alvos[m - 1][i], g[i]);
        correcao[i] = sagAte() - sagBase[m - 1][i];
      }
      // On the grid: the axial powers' sag plus the correction, linear between knots.
      size_t i = 1;
      for (int px = 0; px <= kRaioMaximoPx; ++px) {
        const double r = px * mmPorPixel;
        while (i < g.size() && raios[i] < r) ++i;
        if (i >= g.size() || !std::isfinite(base.Valor(m, px))) break;
        const double t = (r - raios[i - 1]) / (raios[i] - raios[i - 1]);
        proxima.Define(m, px,
                       base.Valor(m, px) + correcao[i - 1] + t * (correcao[i] - correcao[i - 1]));
      }
      PerfilMeridiano& seno = s.senos[m - 1];
      seno.raios.assign(raios.begin(), raios.begin() + g.size());
      seno.valores.resize(g.size());
      for (size_t k = 0; k < g.size(); ++k) seno.valores[k] = g[k] / std::sqrt(1 + g[k] * g[k]);
    }
    grade = std::move(proxima);
  }
  s.sagitta = MedianaEntreMeridianos(grade);
  return s;
}

}  // namespace mapas
