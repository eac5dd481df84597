#include "IndicesCeratocone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace mapas {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Axial power at `raioMm` from the centre along the clinical angle `graus`.
double PotenciaEm(const GradePotencia& g, double graus, double raioMm) {
  return g.Em(MeridianoDoAngulo(std::fmod(graus + 360.0, 360.0)), raioMm / g.mmPorPixel);
}

// Mean of the measured values of f(i), i = 0..n-1, weighted by w(i); not a number when fewer
// than `minimo` of them are measured.
template <typename Valor, typename Peso>
double MediaPonderada(int n, int minimo, Valor f, Peso w) {
  double soma = 0, pesos = 0;
  int medidos = 0;
  for (int i = 0; i < n; ++i)
    if (const double v = f(i); std::isfinite(v)) soma += w(i) * v, pesos += w(i), ++medidos;
  return medidos >= minimo && pesos > 0 ? soma / pesos : kNaN;
}

// Central K: the mean axial power over the central 3 mm zone (radius 0.25 to 1.5 mm), each
// sample weighted by the area it stands for (its radius).  Rabinowitz's central K is the
// power at the centre of the map; the mean over the zone keeps a single ray's scatter out.
double KCentral(const GradePotencia& g) {
  constexpr int kRaios = 6;  // 0.25, 0.5, .. 1.5 mm
  return MediaPonderada(
      kRaios * kMeridianos, kRaios * kMeridianos / 2,
      [&](int i) { return PotenciaEm(g, i % kMeridianos, 0.25 * (1 + i / kMeridianos)); },
      [&](int i) { return 0.25 * (1 + i / kMeridianos); });
}

// I-S value (Rabinowitz, Refract Corneal Surg 1995): the mean axial power of five inferior
// points (210, 240, .. 330 degrees) minus that of five superior points (30, 60, .. 150
// degrees), all 3 mm from the centre.  Every one of the ten points must be measured.
double InferiorSuperior(const GradePotencia& g) {
  auto media = [&](double primeiro) {
    return MediaPonderada(
        5, 5, [&](int i) { return PotenciaEm(g, primeiro + 30.0 * i, 3.0); },
        [](int) { return 1.0; });
  };
  return media(210) - media(30);
}

// Mean axial power of the semimeridian at `graus` over the central 3 mm zone (0.5 to 1.5 mm),
// also over the semimeridians 2 degrees to either side.
double PotenciaSemimeridiano(const GradePotencia& g, int graus) {
  return MediaPonderada(
      5 * 5, 10, [&](int i) { return PotenciaEm(g, graus + i / 5 - 2, 0.5 + 0.25 * (i % 5)); },
      [](int) { return 1.0; });
}

// SRAX (Rabinowitz & Rasheed 1999): how far the steepest semimeridian above the horizontal and
// the steepest below it are from lying on one straight line: 180 degrees minus the angle
// between them, taken as an angle between axes so that the two halves of one horizontal axis
// (0 and 180 degrees) count as aligned.  0..90 degrees.
double Srax(const GradePotencia& g) {
  auto maisCurvo = [&](int de) {
    int melhor = -1;
    double maior = kNaN;
    for (int a = de; a < de + 180; ++a)
      if (const double p = PotenciaSemimeridiano(g, a); std::isfinite(p) && !(p <= maior))
        maior = p, melhor = a;
    return melhor;
  };
  const int superior = maisCurvo(0), inferior = maisCurvo(180);
  if (superior < 0 || inferior < 0) return kNaN;
  return std::abs(std::remainder(superior - inferior, 180.0));
}

// SAI (after Dingeldein, Klyce & Wilson, Refract Corneal Surg 1989): the centrally weighted
// mean of |P(r, t) - P(r, t + 180)| over 180 pairs of opposite semimeridians, at radii 0.5 to
// 4 mm in steps of 0.5 mm with weight 1 / r (the original sums over the Placido rings with the
// same central weighting).  0 for any centrally symmetric surface (spheres, torics).
double Sai(const GradePotencia& g) {
  constexpr int kRaios = 8;
  auto raio = [](int i) { return 0.5 * (1 + i / 180); };
  return MediaPonderada(
      kRaios * 180, 180,
      [&](int i) {
        return std::abs(PotenciaEm(g, i % 180, raio(i)) - PotenciaEm(g, i % 180 + 180, raio(i)));
      },
      [&](int i) { return 1.0 / raio(i); });
}

// SRI (after Wilson & Klyce, Ophthalmology 1991): the local ring-to-ring fluctuation of power
// over the central 4.5 mm zone: the mean over all meridians of |P(r) - (P(r - d) + P(r + d)) / 2|
// at r = 0.5 .. 2.25 mm, d = 0.25 mm (about one ring spacing).  0 for a sphere; grows with the
// irregularity that spoils the image of the pupil zone.
double Sri(const GradePotencia& g) {
  constexpr int kRaios = 8;  // 0.5 .. 2.25 mm
  return MediaPonderada(
      kRaios * kMeridianos, kMeridianos,
      [&](int i) {
        const double t = i % kMeridianos, r = 0.5 + 0.25 * (i / kMeridianos), d = 0.25;
        return std::abs(PotenciaEm(g, t, r) -
                        (PotenciaEm(g, t, r - d) + PotenciaEm(g, t, r + d)) / 2);
      },
      [](int) { return 1.0; });
}

// RMS radial residual of the ellipse fitted to the points (t in degrees, r), relative to their
// mean radius R; not a number when fewer than `minimo` points or no ellipse around the centre.
// With x, y the points over R, the conic A x^2 + B xy + C y^2 + D x + E y = 1 is fitted by least
// squares (exact for any ellipse around the centre, however eccentric or off-centre), and each
// point's residual is taken along its own ray: r minus the conic's radius on that ray.
double ResiduoRelativoDaElipse(const std::vector<double>& graus, const std::vector<double>& raios,
                               size_t minimo) {
  constexpr int kTermos = 5;
  if (raios.size() < minimo) return kNaN;
  double media = 0;
  for (double r : raios) media += r;
  media /= static_cast<double>(raios.size());
  if (!(media > 0)) return kNaN;
  auto direcao = [](double t, double& c, double& s) {
    c = std::cos(t * std::numbers::pi / 180), s = std::sin(t * std::numbers::pi / 180);
  };
  double n[kTermos][kTermos + 1] = {};
  for (size_t i = 0; i < raios.size(); ++i) {
    double c, s;
    direcao(graus[i], c, s);
    const double x = raios[i] / media * c, y = raios[i] / media * s;
    const double f[kTermos] = {x * x, x * y, y * y, x, y};
    for (int a = 0; a < kTermos; ++a) {
      for (int b = 0; b < kTermos; ++b) n[a][b] += f[a] * f[b];
      n[a][kTermos] += f[a];
    }
  }
  // Gauss-Jordan with partial pivoting on the normal equations.
  for (int c = 0; c < kTermos; ++c) {
    int pivo = c;
    for (int l = c + 1; l < kTermos; ++l)
      if (std::abs(n[l][c]) > std::abs(n[pivo][c])) pivo = l;
    std::swap(n[c], n[pivo]);
    if (std::abs(n[c][c]) < 1e-12) return kNaN;
    for (int l = 0; l < kTermos; ++l) {
      if (l == c) continue;
      const double f = n[l][c] / n[c][c];
      for (int k = c; k <= kTermos; ++k) n[l][k] -= f * n[c][k];
    }
  }
  double q[kTermos];
  for (int a = 0; a < kTermos; ++a) q[a] = n[a][kTermos] / n[a][a];
  double soma2 = 0;
  for (size_t i = 0; i < raios.size(); ++i) {
    double c, s;
    direcao(graus[i], c, s);
    // On the ray: p u^2 + b u - 1 = 0, u the radius over R.
    const double p = q[0] * c * c + q[1] * c * s + q[2] * s * s, b = q[3] * c + q[4] * s;
    const double delta = b * b + 4 * p;
    if (!(p > 0) || delta < 0) return kNaN;  // not an ellipse around the centre
    const double u = (-b + std::sqrt(delta)) / (2 * p);
    soma2 += (raios[i] / media - u) * (raios[i] / media - u);
  }
  return 100.0 * std::sqrt(soma2 / static_cast<double>(raios.size()));
}

}  // namespace

double IrregularidadeDosAneis(const TMatrizAngAnel& pixels, const TMatrizAng& aneis,
                              const TMatrizAngAnel& dioptrias, int numAneis) {
  const int n = std::clamp(numAneis, 0, 32);
  // Rings measured on each meridian: up to its count, while the radii keep growing and carry a
  // power (the rings interpolated beyond the last one seen carry none).
  std::vector<int> medidos(kMeridianos, 0);
  for (int m = 0; m < kMeridianos; ++m) {
    double anterior = 0;
    const int limite = std::clamp<int>(aneis[m], 0, n);
    while (medidos[m] < limite) {
      const double r = pixels[m][medidos[m] + 1];
      if (!std::isfinite(r) || r <= anterior || !(dioptrias[m][medidos[m] + 1] > 0)) break;
      anterior = r;
      ++medidos[m];
    }
  }
  double soma = 0;
  int contados = 0;
  std::vector<double> graus, raios;
  for (int j = 3; j <= n; ++j) {
    graus.clear();
    raios.clear();
    for (int m = 1; m <= kMeridianos; ++m)
      if (medidos[m - 1] >= j) graus.push_back(AnguloClinico(m)), raios.push_back(pixels[m - 1][j]);
    if (const double r = ResiduoRelativoDaElipse(graus, raios, kMeridianos / 2); std::isfinite(r))
      soma += r, ++contados;
  }
  return contados > 0 ? soma / contados : kNaN;
}

Veredito Classifica(double valor, Limiar limiar) {
  if (!std::isfinite(valor)) return Veredito::SemDados;
  if (valor > limiar.ceratocone) return Veredito::Ceratocone;
  if (valor >= limiar.suspeito) return Veredito::Suspeito;
  return Veredito::Normal;
}

Veredito VereditoDe(double kisa, double is, double kCentral) {
  const Veredito classes[] = {Classifica(kisa, kLimiarKisa), Classifica(std::abs(is), kLimiarIS),
                              Classifica(kCentral, kLimiarKCentral)};
  auto alguma = [&](Veredito v) { return std::find(std::begin(classes), std::end(classes), v); };
  if (alguma(Veredito::Ceratocone) != std::end(classes)) return Veredito::Ceratocone;
  if (alguma(Veredito::Suspeito) != std::end(classes)) return Veredito::Suspeito;
  // "Normal" only when every criterion was measured and passed.
  if (alguma(Veredito::SemDados) != std::end(classes)) return Veredito::SemDados;
  return Veredito::Normal;
}

IndicesCeratocone CalculaIndicesCeratocone(const GradePotencia& axial, const Ceratometria& k) {
  IndicesCeratocone r;
  r.kCentral = KCentral(axial);
  r.is = InferiorSuperior(axial);
  r.srax = Srax(axial);
  // KISA% = K x I-S x AST x SRAX x 100 / 300 (Rabinowitz & Rasheed 1999), with K the central
  // K and AST the simulated keratometry's cylinder.  |I-S|: a superior steepening is as
  // asymmetric as an inferior one, and a signed product would call it normal.
  const double ast = k.valida ? k.astigmatismo : kNaN;
  r.kisa = r.kCentral * std::abs(r.is) * ast * r.srax * 100.0 / 300.0;
  r.sai = Sai(axial);
  r.sri = Sri(axial);
  r.veredito = VereditoDe(r.kisa, r.is, r.kCentral);
  return r;
}

static_assert(static_cast<int>(Veredito::SemDados) == ZV_VEREDITO_SEM_DADOS &&
              static_cast<int>(Veredito::Normal) == ZV_VEREDITO_NORMAL &&
              static_cast<int>(Veredito::Suspeito) == ZV_VEREDITO_SUSPEITO &&
              static_cast<int>(Veredito::Ceratocone) == ZV_VEREDITO_CERATOCONE);

void PreencheRastreamento(const IndicesCeratocone& indices, TIndicesMapa& saida) {
  // Nothing screened reads as a module that does not screen: three zeros.
  const bool triado = indices.veredito != Veredito::SemDados;
  saida[ZV_INDICE_IS] = triado ? indices.is : 0.0;
  saida[ZV_INDICE_KISA] = triado ? indices.kisa : 0.0;
  saida[ZV_INDICE_VEREDITO] = static_cast<double>(indices.veredito);
}

const char* TextoVeredito(Veredito v) {
  switch (v) {
    case Veredito::Normal:
      return "Normal";
    case Veredito::Suspeito:
      return "Suspeito";
    case Veredito::Ceratocone:
      return "Ceratocone";
    case Veredito::SemDados:
      break;
  }
  return "Sem dados suficientes";
}

}  // namespace mapas
