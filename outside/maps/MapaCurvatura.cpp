/*
 * Turns the ring tables of one exam into a 360 by 301 power grid, derives simulated keratometry
 * and report indices from it, and builds the colour scales that map powers to colours. Perfil
 * trims each meridian's table row to a profile of knots in millimetres. CalculaGrade interpolates
 * those knots linearly onto whole-pixel radii for the axial map; for the tangential map it passes
 * that grid and the profiles to ReconstroiSuperficie and differentiates the resulting sines with
 * InclinacaoLocal. CalculaCeratometria reads only the grid, so it works on either map kind. Each
 * Escala comes from Monta, which samples the fixed palette once per level.
 */
#include "MapaCurvatura.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "Elevacao.h"
#include "RingCalibration.h"

namespace mapas {

namespace {

// Marks grid cells with no usable value; every reader here tests std::isfinite rather than
// comparing against a sentinel.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Upper bound on the levels of both scales; the absolute scale always uses exactly this many.
constexpr int kNiveisMaximo = 26;

// NaN, infinities and powers outside the open interval 10 to 120 D all end a meridian's profile in
// Perfil.
bool Plausivel(double potencia) {
  return std::isfinite(potencia) && potencia > 10.0 && potencia < 120.0;
}

// The usable profile of one meridian: centre first, then the rings in order.
void Perfil(const double* linhaPixels, const double* linhaDioptrias, int aneis, double mmPorPixel,
            std::vector<double>& raios, std::vector<double>& potencias) {
  raios.clear();
  potencias.clear();
  // A ring is accepted only beyond the table's radius offset and beyond the previously accepted
  // ring, so knot radii stay strictly increasing, which Interpola's binary search and
  // InclinacaoLocal rely on.
  double anterior = zv::kRingTableOffsetPx;
  for (int j = 1; j <= aneis; ++j) {
    const double r = linhaPixels[j], p = linhaDioptrias[j];
    // The first bad ring ends the profile; rings after it are ignored even when valid.
    if (!std::isfinite(r) || r <= anterior || r > kRaioMaximoPx || !Plausivel(p)) break;
    // The centre knot is added only once a first ring is accepted, so a meridian without a valid
    // ring leaves both vectors empty.
    if (raios.empty()) {
      raios.push_back(0);
      // An implausible column 0 falls back to ring 1's power, which makes the profile flat from
      // the centre out to ring 1.
      potencias.push_back(Plausivel(linhaDioptrias[0]) ? linhaDioptrias[0] : p);
    }
    // Radii are measured from the table's offset and converted from image pixels to millimetres.
    raios.push_back((r - zv::kRingTableOffsetPx) * mmPorPixel);
    potencias.push_back(p);
    anterior = r;
  }
}

double Interpola(const std::vector<double>& x, const std::vector<double>& y, double v) {
  // NaN outside the knots, so the grid ends at each meridian's last ring.
  if (x.size() < 2 || v < x.front() || v > x.back()) return kNaN;
  // upper_bound finds the first knot above v; for v equal to the last knot it returns end, hence
  // the clamp to the final segment. Example: x = {0, 1, 2}, y = {40, 42, 46}, v = 1.5 gives i = 2,
  // t = 0.5 and 44.
  const auto it = std::upper_bound(x.begin(), x.end(), v);
  const size_t i = it == x.end() ? x.size() - 1 : static_cast<size_t>(it - x.begin());
  const double t = (v - x[i - 1]) / (x[i] - x[i - 1]);
  return y[i - 1] + t * (y[i] - y[i - 1]);
}

// Slope at `em` of the least-squares cubic through the `kNosDerivada` knots (x increasing)
// nearest to it; with fewer knots, of the polynomial with one term fewer than the knots (a line
// through two or three).  Not a number with fewer than two.  The polynomial is written in
// u = x - em, so its slope there is its linear coefficient.
constexpr int kNosDerivada = 6;
double InclinacaoLocal(const std::vector<double>& x, const std::vector<double>& y, double em) {
  const int n = static_cast<int>(x.size());
  if (n < 2) return kNaN;
  const int nos = std::min(n, kNosDerivada);
  // The nearest knots form a run: grow it from the knot at or after `em` towards the nearer side.
  int fim = static_cast<int>(std::lower_bound(x.begin(), x.end(), em) - x.begin());
  int inicio = fim;
  // The half-open run [inicio, fim) takes at each step whichever outside neighbour is closer to
  // em, falling back to the other side at either end; with em past the last knot fim starts at n
  // and the run grows only downward.
  while (fim - inicio < nos) {
    if (inicio > 0 && (fim >= n || em - x[inicio - 1] < x[fim] - em))
      --inicio;
    else
      ++fim;
  }
  constexpr int kGrauMaximo = 3;
  // Two or three knots give 2 terms (a line), four give 3 (a quadratic), five or six give 4 (a
  // cubic).
  const int termos = std::min(kGrauMaximo + 1, std::max(2, nos - 1));
  // Augmented normal equations: the first termos columns hold sums of basis products and column
  // termos holds the right-hand side.
  double a[kGrauMaximo + 1][kGrauMaximo + 2] = {};
  for (int i = inicio; i < fim; ++i) {
    // Centring on em makes the linear coefficient the slope at em.
    const double u = x[i] - em;
    const double f[kGrauMaximo + 1] = {1, u, u * u, u * u * u};
    for (int l = 0; l < termos; ++l) {
      for (int c = 0; c < termos; ++c) a[l][c] += f[l] * f[c];
      a[l][termos] += f[l] * y[i];
    }
  }
  // Gaussian elimination with partial pivoting; the slope is the second unknown.
  for (int c = 0; c < termos; ++c) {
    int pivo = c;
    for (int l = c + 1; l < termos; ++l)
      if (std::abs(a[l][c]) > std::abs(a[pivo][c])) pivo = l;
    // A near-singular system returns NaN, which TangencialDosSenos treats as no value for that
    // cell.
    if (std::abs(a[pivo][c]) < 1e-18) return kNaN;
    std::swap(a[c], a[pivo]);
    for (int l = c + 1; l < termos; ++l) {
      const double f = a[l][c] / a[c][c];
      for (int k = c; k <= termos; ++k) a[l][k] -= f * a[c][k];
    }
  }
  double solucao[kGrauMaximo + 1];
  // Back substitution over the upper-triangular system left by the elimination.
  for (int l = termos - 1; l >= 0; --l) {
    solucao[l] = a[l][termos];
    for (int k = l + 1; k < termos; ++k) solucao[l] -= a[l][k] * solucao[k];
    solucao[l] /= a[l][l];
  }
  return solucao[1];
}

// A map averaged over the neighbouring meridians.
GradePotencia MediaEntreMeridianos(const GradePotencia& grade, int vizinhos) {
  // Starts all NaN; only cells finite in the source are filled, so the map keeps its extent.
  GradePotencia media;
  media.mmPorPixel = grade.mmPorPixel;
  for (int m = 1; m <= kMeridianos; ++m) {
    for (int r = 0; r <= kRaioMaximoPx; ++r) {
      if (!std::isfinite(grade.Valor(m, r))) continue;
      double soma = 0;
      int n = 0;
      for (int d = -vizinhos; d <= vizinhos; ++d) {
        // Meridians wrap around: with vizinhos = 4, meridian 1 averages meridians 357 to 360 and 1
        // to 5.
        const double v = grade.Valor((m - 1 + d + kMeridianos) % kMeridianos + 1, r);
        if (std::isfinite(v)) soma += v, ++n;
      }
      // n is at least 1, since the cell itself was checked finite above.
      media.Define(m, r, soma / n);
    }
  }
  return media;
}

Cor Paleta(double t) {
  // Flat to steep: dark blue, blue, cyan, green, yellow, orange, red, dark red, magenta.
  static const Cor chaves[] = {{0, 0, 120},   {0, 40, 220},  {0, 160, 255}, {0, 200, 120},
                               {120, 220, 0}, {255, 240, 0}, {255, 150, 0}, {235, 30, 0},
                               {150, 0, 0},   {200, 0, 160}};
  constexpr int n = sizeof(chaves) / sizeof(chaves[0]);
  // t is clamped to 0..1 and spread over the 9 gaps between the 10 keys. Example: t = 0.5 gives
  // pos 4.5, i = 4, f = 0.5, mixing {120, 220, 0} and {255, 240, 0} into {188, 230, 0}.
  const double pos = std::clamp(t, 0.0, 1.0) * (n - 1);
  // At t = 1, i is held at 8 with f = 1, so the last key is returned exactly.
  const int i = std::min(static_cast<int>(pos), n - 2);
  const double f = pos - i;
  auto mistura = [f](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::lround(a + f * (b - a)));
  };
  return {mistura(chaves[i].r, chaves[i + 1].r), mistura(chaves[i].g, chaves[i + 1].g),
          mistura(chaves[i].b, chaves[i + 1].b)};
}

// Level colours are spread evenly from the first palette key to the last; a single level takes the
// palette's middle.
Escala Monta(double inicio, double passo, int niveis) {
  Escala e;
  e.inicio = inicio;
  e.passo = passo;
  for (int i = 0; i < niveis; ++i)
    e.cores.push_back(Paleta(niveis > 1 ? double(i) / (niveis - 1) : 0.5));
  return e;
}

// Steps not within 1e-9 of an entry of kPassos become 1.0; for example 0.3 gives 1.0.
double PassoValido(double passo) {
  for (double p : kPassos)
    if (std::abs(p - passo) < 1e-9) return p;
  return 1.0;
}

}  // namespace

double MilimetrosPorPixel(double fatorCorrecao) {
  // Both bounds are exclusive, so exactly 0.2 also falls back to kFatorPadrao.
  return std::isfinite(fatorCorrecao) && fatorCorrecao > 0.001 && fatorCorrecao < 0.2
             ? fatorCorrecao
             : kFatorPadrao;
}

double AnguloClinico(int meridiano) {
  // Mirrors the sampled line's direction so that clockwise becomes counter-clockwise; the outer
  // modulo keeps a direction of 0 at 0 instead of vessik::kAngulos.
  return (vessik::kAngulos - vessik::DirecaoDaLinha(meridiano)) % vessik::kAngulos;
}

int MeridianoDoAngulo(double graus) {
  // Inverse of AnguloClinico, after rounding the angle to a whole degree.
  return vessik::LinhaDaDirecao(vessik::kAngulos - static_cast<int>(std::lround(graus)));
}

// Every cell starts as NaN and every meridian's measured start as 0 until DefineInicioMedido sets
// it.
GradePotencia::GradePotencia()
    : valores_(static_cast<size_t>(kMeridianos) * (kRaioMaximoPx + 1), kNaN),
      inicioMedido_(kMeridianos, 0) {}

GradePotencia::Pico GradePotencia::MaximoMedido() const {
  Pico pico{kNaN};
  for (int m = 1; m <= kMeridianos; ++m)
    for (int r = inicioMedido_[m - 1]; r <= kRaioMaximoPx; ++r)
      if (const double v = Valor(m, r); std::isfinite(v) && !(v <= pico.potencia)) pico = {v, m, r};
  return pico;
}

double GradePotencia::Em(int meridiano, double raioPx) const {
  // The negated comparison also rejects a NaN radius.
  if (!(raioPx >= 0) || raioPx > kRaioMaximoPx) return kNaN;
  const int r0 = static_cast<int>(raioPx);
  const double f = raioPx - r0;
  // For a whole radius only that cell is read, so raioPx = 300 never reaches a cell beyond the
  // meridian's last; a NaN neighbour makes the blend NaN, which keeps the map's edge at the last
  // ring.
  if (f == 0) return Valor(meridiano, r0);
  return Valor(meridiano, r0) * (1 - f) + Valor(meridiano, r0 + 1) * f;
}

int GradePotencia::MeridianoDaDirecao(double graus) {
  // Only rounds to a whole degree; unlike MeridianoDoAngulo it does not mirror the direction.
  return vessik::LinhaDaDirecao(static_cast<int>(std::lround(graus)));
}

bool GradePotencia::Vazia() const {
  return std::none_of(valores_.begin(), valores_.end(), [](double v) { return std::isfinite(v); });
}

double GradePotencia::Minimo() const {
  double m = kNaN;
  for (double v : valores_)
    if (std::isfinite(v) && !(v >= m)) m = v;
  return m;
}

double GradePotencia::Maximo() const {
  double m = kNaN;
  for (double v : valores_)
    if (std::isfinite(v) && !(v <= m)) m = v;
  return m;
}

GradePotencia TangencialDosSenos(const GradePotencia& extensao,
                                 const std::vector<PerfilMeridiano>& senos) {
  // Precondition: senos holds kMeridianos profiles indexed by meridian - 1.
  GradePotencia tangencial;
  tangencial.mmPorPixel = extensao.mmPorPixel;
  std::vector<double> x, seno;
  for (int m = 1; m <= kMeridianos; ++m) {
    const PerfilMeridiano& este = senos[m - 1];
    // Half a turn of table meridians away gives the other half of the same diameter.
    const PerfilMeridiano& oposto = senos[(m - 1 + kMeridianos / 2) % kMeridianos];
    // The diameter through the meridian: the opposite one's knots at negative radii, where
    // the normal leans the other way.
    x.clear(), seno.clear();
    // Walked from the outermost knot inwards, skipping index 0, so x stays increasing after the
    // sign change.
    for (size_t i = oposto.raios.size(); i-- > 1;)
      x.push_back(-oposto.raios[i]), seno.push_back(-oposto.valores[i]);
    // The two halves share one centre knot with sine 0 in place of each profile's own index-0
    // entry.
    x.push_back(0), seno.push_back(0);
    for (size_t i = 1; i < este.raios.size(); ++i)
      x.push_back(este.raios[i]), seno.push_back(este.valores[i]);
    for (int px = 0; px <= kRaioMaximoPx; ++px) {
      if (!std::isfinite(extensao.Valor(m, px))) continue;
      const double inclinacao = InclinacaoLocal(x, seno, px * extensao.mmPorPixel);
      // The constant turns a slope of the sine per millimetre into dioptres: 1/7.5 per mm gives 45
      // D.
      if (std::isfinite(inclinacao)) tangencial.Define(m, px, kConstanteCeratometrica * inclinacao);
    }
  }
  // Averaged over the meridians 4 degrees to either side, so that the map does not follow the
  // ring-to-ring scatter of single meridians, which the derivative magnifies (each ring's edges
  // all aim at one point of the cone, so a ring edge's scatter goes straight into its slope).
  return MediaEntreMeridianos(tangencial, 4);
}

std::vector<PerfilMeridiano> PerfisDasTabelas(const TMatrizAngAnel& pixels, const TMatrizAng& aneis,
                                              const TMatrizAngAnel& dioptrias, int numAneis,
                                              double mmPorPixel) {
  std::vector<PerfilMeridiano> perfis(kMeridianos);
  for (int m = 1; m <= kMeridianos; ++m) {
    // Caps the ring count at 32 whatever aneis or numAneis hold; a zero or negative count gives an
    // empty profile.
    const int n = std::clamp(std::min<int>(aneis[m - 1], numAneis), 0, 32);
    PerfilMeridiano& p = perfis[m - 1];
    Perfil(pixels[m - 1], dioptrias[m - 1], n, mmPorPixel, p.raios, p.valores);
    if (p.raios.size() < 2) p.raios.clear(), p.valores.clear();
  }
  return perfis;
}

GradePotencia CalculaGrade(TipoMapa tipo, const TMatrizAngAnel& pixels, const TMatrizAng& aneis,
                           const TMatrizAngAnel& dioptrias, int numAneis, double mmPorPixel) {
  const auto perfis = PerfisDasTabelas(pixels, aneis, dioptrias, numAneis, mmPorPixel);
  GradePotencia grade;
  grade.mmPorPixel = mmPorPixel;
  for (int m = 1; m <= kMeridianos; ++m) {
    const PerfilMeridiano& p = perfis[m - 1];
    if (p.raios.empty()) continue;
    // The 1e-9 keeps a ring exactly on a pixel from rounding up through float error: 0.48 mm at
    // 0.024 mm per pixel is pixel 20, not 21.
    grade.DefineInicioMedido(m, static_cast<int>(std::ceil(p.raios[1] / mmPorPixel - 1e-9)));
    for (int px = 0; px <= kRaioMaximoPx; ++px)
      grade.Define(m, px, Interpola(p.raios, p.valores, px * mmPorPixel));
  }
  // The axial grid also serves the tangential map as its extent, so both maps cover the same
  // cells.
  if (tipo == TipoMapa::Axial) return grade;
  return TangencialDosSenos(grade, ReconstroiSuperficie(grade, perfis, numAneis).senos);
}

Ceratometria CalculaCeratometria(const GradePotencia& grade) {
  // Normal equations of p = a + b cos 2t + c sin 2t.
  double n[3][3] = {}, v[3] = {};
  int meridianos = 0;
  // Pixel band of radii 1.25 to 1.75 mm; at 0.024 mm per pixel it runs from 53 to 72.
  const int de = static_cast<int>(std::ceil(1.25 / grade.mmPorPixel));
  const int ate = static_cast<int>(std::floor(1.75 / grade.mmPorPixel));
  for (int m = 1; m <= kMeridianos; ++m) {
    double soma = 0;
    int amostras = 0;
    for (int r = de; r <= std::min(ate, kRaioMaximoPx); ++r)
      if (const double p = grade.Valor(m, r); std::isfinite(p)) soma += p, ++amostras;
    if (amostras == 0) continue;
    // The fit is in twice the clinical angle, converted to radians.
    const double t = 2 * AnguloClinico(m) * std::numbers::pi / 180.0;
    const double f[3] = {1, std::cos(t), std::sin(t)}, p = soma / amostras;
    for (int i = 0; i < 3; ++i) {
      v[i] += f[i] * p;
      for (int j = 0; j < 3; ++j) n[i][j] += f[i] * f[j];
    }
    ++meridianos;
  }
  Ceratometria k;
  // With samples on fewer than half the meridians the result stays invalid, with every value 0.
  if (meridianos < kMeridianos / 2) return k;
  // Gaussian elimination of the 3 x 3 system.
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j) {
      const double f = n[j][i] / n[i][i];
      for (int c = i; c < 3; ++c) n[j][c] -= f * n[i][c];
      v[j] -= f * v[i];
    }
  }
  double x[3];
  for (int i = 2; i >= 0; --i) {
    x[i] = v[i];
    for (int c = i + 1; c < 3; ++c) x[i] -= n[i][c] * x[c];
    x[i] /= n[i][i];
  }
  // a is the mean power and the cosine term's amplitude is half the astigmatism. Example: b = 1, c
  // = 0 gives K steep a + 1, K flat a - 1, astigmatism 2, steep axis 180 and flat axis 90.
  const double amplitude = std::hypot(x[1], x[2]);
  auto eixo = [](double graus) {
    // The second fmod brings negative angles into 0..180, and 0 is reported as 180.
    const double e = std::fmod(std::fmod(std::round(graus), 180.0) + 180.0, 180.0);
    return e == 0 ? 180.0 : e;
  };
  k.valida = std::isfinite(x[0]) && std::isfinite(amplitude);
  k.kCurvo = x[0] + amplitude;
  k.kPlano = x[0] - amplitude;
  k.astigmatismo = 2 * amplitude;
  // Halving the phase of (b, c) undoes the doubled angle of the fit.
  k.eixoCurvo = eixo(std::atan2(x[2], x[1]) * 90.0 / std::numbers::pi);
  k.eixoPlano = eixo(k.eixoCurvo + 90);
  return k;
}

void PreencheIndices(const Ceratometria& k, const GradePotencia& grade, TIndicesMapa& indices) {
  // Slots are cleared first, so an invalid keratometry leaves every index 0.
  std::fill(std::begin(indices), std::end(indices), 0.0);
  if (!k.valida) return;
  indices[0] = k.kCurvo;
  indices[1] = k.kPlano;
  indices[4] = k.astigmatismo;
  indices[6] = k.eixoCurvo;
  indices[7] = k.eixoPlano;
  indices[8] = grade.MaximoMedido().potencia;
}

int Escala::Nivel(double potencia) const {
  if (!std::isfinite(potencia)) return 0;
  // Example on the absolute scale of step 1.5, starting at 24.5: 44 D gives floor(19.5 / 1.5) =
  // 13; NaN and powers out of range are clamped to the first or last level.
  const int i = static_cast<int>(std::floor((potencia - inicio) / passo));
  return std::clamp(i, 0, Niveis() - 1);
}

Escala EscalaAbsoluta(double passo) {
  passo = PassoValido(passo);
  // The 26 levels of the step are centred on 44 D: a step of 1.5 gives inicio 24.5 and an upper
  // bound of 63.5.
  return Monta(44.0 - passo * kNiveisMaximo / 2, passo, kNiveisMaximo);
}

Escala EscalaNormalizada(double minimo, double maximo, double passo) {
  passo = PassoValido(passo);
  // Non-finite or reversed bounds fall back to the absolute scale.
  if (!std::isfinite(minimo) || !std::isfinite(maximo) || maximo < minimo)
    return EscalaAbsoluta(passo);
  // Example: minimum 41.2, maximum 46.9, step 0.5 gives inicio 41.0 and floor(5.9 / 0.5) + 1 = 12
  // levels, clamped to 2..26.
  const double inicio = std::floor(minimo / passo) * passo;
  const int niveis =
      std::clamp(static_cast<int>(std::floor((maximo - inicio) / passo)) + 1, 2, kNiveisMaximo);
  return Monta(inicio, passo, niveis);
}

}  // namespace mapas
