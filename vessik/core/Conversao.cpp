#include "Conversao.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Dialogs.h"
#include "Errors.h"
#include "NumberFormat.h"
#include "RingCalibration.h"
#include "TextFile.h"

namespace vessik {

namespace {

// Cubic spline through (x, y) with the given end slopes; second derivatives into y2.
// Returns false on an interval of zero width.
bool Spline(const std::vector<double>& x, const std::vector<double>& y, double yp1, double ypn,
            std::vector<double>& y2) {
  const size_t n = x.size();
  std::vector<double> u(n, 0.0);
  y2.assign(n, 0.0);
  for (size_t i = 1; i < n; ++i)
    if (x[i] == x[i - 1]) return false;
  y2[0] = -0.5;
  u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
  for (size_t i = 1; i + 1 < n; ++i) {
    if (x[i + 1] == x[i - 1]) return false;
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  const double qn = 0.5;
  const double un =
      (3.0 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
  for (size_t k = n - 1; k-- > 0;) y2[k] = y2[k] * y2[k + 1] + u[k];
  return true;
}

// Value of the spline at v; the bracketing interval is found by bisection, the end intervals
// extrapolate.  Returns false on an interval of zero width.
bool AvaliaSpline(const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<double>& y2, double v, double& saida) {
  size_t lo = 0, hi = x.size() - 1;
  while (hi - lo > 1) {
    const size_t k = (hi + lo) / 2;
    if (x[k] > v)
      hi = k;
    else
      lo = k;
  }
  const double h = x[hi] - x[lo];
  if (h == 0.0) return false;
  const double a = (x[hi] - v) / h, b = (v - x[lo]) / h;
  saida =
      a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * h * h / 6.0;
  return true;
}

}  // namespace

double DuasCasas(double v) {
  // Away from a half (in hundredths) the written text rounds to the nearest hundredth, and
  // n / 100 is the double nearest to the text's number, as reading it back gives.  Halves,
  // negative and large values go through the text itself: the text rounds the value's
  // 15-digit form, which from about 10^7 on can sit on the other side of a half.
  const double x = v * 100.0;
  if (v >= 0 && x < 1e8) {
    const double inteiro = std::floor(x);
    const double fracao = x - inteiro;
    if (std::fabs(fracao - 0.5) > 1e-6) return (fracao < 0.5 ? inteiro : inteiro + 1) / 100.0;
  }
  return zv::StrToFloat(zv::FormatFloat("0.00", v));
}

std::optional<Coeficientes> LeCoeficientes(const std::string& arquivo, int numAneis,
                                           zv::Dialogs& dialogs) {
  std::string texto = zv::ReadFileBytes(arquivo);
  // The end of the file is reached when only blank space is left.
  while (!texto.empty() && std::isspace(static_cast<unsigned char>(texto.back()))) texto.pop_back();
  const std::vector<std::string> linhas =
      texto.empty() ? std::vector<std::string>{} : zv::DecodeLines(texto);
  Coeficientes coef;
  size_t i = 0;
  int anel = 0;
  while (i < linhas.size()) {
    ++anel;
    if (anel > numAneis || anel > kAneisMax) {
      dialogs.Message(
          "Não é possivel processar o exame pois o numero de anéis da     \rcalibração é maior "
          "que do exame.\r\rFavor realize uma nova calibração.",
          "Informação", zv::MsgIcon::Warning);
      return std::nullopt;
    }
    coef.a[anel] = zv::CoefValue(linhas[i], static_cast<int>(i) + 1);
    ++i;
    coef.b[anel] =
        zv::CoefValue(i < linhas.size() ? linhas[i] : std::string(), static_cast<int>(i) + 1);
    ++i;
    coef.pares = anel;
  }
  return coef;
}

void UsaLeisDoEspelho(const std::vector<zv::MirrorLaw>& leis, Coeficientes& coef) {
  const auto erro = [](const std::string& porque) {
    return zv::ConvertError(std::string(zv::kDetectorFileName) + " não corresponde a Coef.txt (" +
                            porque + "); faça uma nova calibração");
  };
  // The calibration writes "0" and "0" for the rings its spheres did not show, and no law.
  int calibrados = coef.pares;
  while (calibrados > 0 && coef.a[calibrados] == 0 && coef.b[calibrados] == 0) --calibrados;
  if (static_cast<int>(leis.size()) != calibrados)
    throw erro(std::to_string(leis.size()) + " anéis em vez de " + std::to_string(calibrados));
  for (int j = 1; j <= calibrados; ++j) {
    coef.espelho[j] = leis[static_cast<size_t>(j - 1)];
    if (!zv::MirrorLawMatchesLine(coef.espelho[j], {coef.a[j], coef.b[j]}))
      throw erro("anel " + std::to_string(j));
  }
  coef.leiDoEspelho = true;
}

double RaioDeCurvatura(const Coeficientes& coef, int j, double raio) {
  return coef.leiDoEspelho ? zv::MirrorRadiusMm(coef.espelho[j], raio)
                           : coef.a[j] + coef.b[j] * raio;
}

namespace {

// Farthest, in rows, that a missing ring looks for a measured neighbour on either side.
constexpr int kVizinhancaAngular = 5;

int Linha(int k) {
  return (k % kAngulos + kAngulos) % kAngulos;
}

// Fills the missing powers (0) of one ring from the nearest measured rows on both sides, within
// kVizinhancaAngular rows, linearly in the angle.  The values filled are not used as neighbours.
void PreencheEntreVizinhos(TabelaAneis& c, int j) {
  std::array<double, kAngulos> medido;
  for (int k = 0; k < kAngulos; ++k) medido[k] = c[k][j];
  for (int k = 0; k < kAngulos; ++k) {
    if (medido[k] > 0) continue;
    int antes = 1, depois = 1;
    while (antes <= kVizinhancaAngular && !(medido[Linha(k - antes)] > 0)) ++antes;
    while (depois <= kVizinhancaAngular && !(medido[Linha(k + depois)] > 0)) ++depois;
    if (antes > kVizinhancaAngular || depois > kVizinhancaAngular) continue;
    const double a = medido[Linha(k - antes)], b = medido[Linha(k + depois)];
    c[k][j] = a + (b - a) * antes / (antes + depois);
  }
}

// Passes of the angular smoothing for ring j.  One degree is a fraction of a pixel on the inner
// rings, where a ray's whole-pixel edge scatters the power by up to a dioptre from ray to ray:
// each ring is smoothed over about the same arc, kArcoSuavizacao pixels (the standard deviation
// of the repeated 1/4, 1/2, 1/4 pass, each pass adding half a square degree), and at least once,
// as the outer rings always were.
constexpr double kArcoSuavizacao = 2.0;
int PassosAngulares(const TabelaAneis& raios, int j) {
  double soma = 0;
  int n = 0;
  for (const auto& linha : raios)
    if (linha[j] > 0) soma += linha[j], ++n;
  if (n == 0) return 1;
  const double grausPorPixel = 180.0 / (std::numbers::pi * soma / n);
  const double sigma = kArcoSuavizacao * grausPorPixel;
  return std::clamp(static_cast<int>(std::lround(2 * sigma * sigma)), 1, 200);
}

// The direction terms of Euler's form for row index k: 1, cos 2t, sin 2t.
void TermosEuler(int k, double f[3]) {
  const double t = 2 * DirecaoDaLinha(k + 1) * std::numbers::pi / 180;
  f[0] = 1, f[1] = std::cos(t), f[2] = std::sin(t);
}

// Least-squares fit of a + b cos 2t + c sin 2t to ring j over the rows where it holds a power;
// false with fewer than half the rows.
bool AjustaEuler(const TabelaAneis& c, int j, std::array<double, 3>& x) {
  double n[3][3] = {}, v[3] = {};
  int medidos = 0;
  for (int k = 0; k < kAngulos; ++k) {
    if (!(c[k][j] > 0)) continue;
    double f[3];
    TermosEuler(k, f);
    for (int i = 0; i < 3; ++i) {
      v[i] += f[i] * c[k][j];
      for (int l = 0; l < 3; ++l) n[i][l] += f[i] * f[l];
    }
    ++medidos;
  }
  if (medidos < kAngulos / 2) return false;
  for (int i = 0; i < 3; ++i)  // Gaussian elimination: well conditioned with half the rows
    for (int l = i + 1; l < 3; ++l) {
      const double f = n[l][i] / n[i][i];
      for (int col = i; col < 3; ++col) n[l][col] -= f * n[i][col];
      v[l] -= f * v[i];
    }
  for (int i = 2; i >= 0; --i) {
    x[i] = v[i];
    for (int col = i + 1; col < 3; ++col) x[i] -= n[i][col] * x[col];
    x[i] /= n[i][i];
  }
  return true;
}

// Column 0 of every row: the power of the apex along the row's direction.  At a point of a
// smooth surface the curvature of a normal section follows Euler's form, a + b cos 2t + c sin 2t
// over the direction t.  The level a is ring 1's, the nearest to the apex; the cylinder (b, c)
// is the mean of rings 1 to 3, whose whole-pixel scatter differs from ring to ring while a
// cornea's central cylinder does not.  With ring 1 measured on fewer than half the rows, each
// row's own ring 1.
void DefineCentro(TabelaAneis& c, int numAneis) {
  std::array<double, 3> centro;
  if (!AjustaEuler(c, 1, centro)) {
    for (int k = 0; k < kAngulos; ++k) c[k][0] = c[k][1];
    return;
  }
  int aneis = 1;
  for (int j = 2; j <= std::min(3, numAneis); ++j) {
    std::array<double, 3> anel;
    if (!AjustaEuler(c, j, anel)) break;
    centro[1] += anel[1], centro[2] += anel[2];
    ++aneis;
  }
  centro[1] /= aneis, centro[2] /= aneis;
  for (int k = 0; k < kAngulos; ++k) {
    double f[3];
    TermosEuler(k, f);
    c[k][0] = centro[0] + centro[1] * f[1] + centro[2] * f[2];
  }
}

}  // namespace

bool ConverteAneis(const TabelaAneis& raios, const ContagemAneis& contagens,
                   const Coeficientes& coef, int numAneis, TabelaAneis& potencias,
                   zv::Dialogs& dialogs) {
  const int n = std::clamp(numAneis, 0, kAneisMax);
  for (auto& linha : potencias)
    for (int c = 0; c <= n; ++c) linha[c] = 0.0;
  for (int k = 0; k < kAngulos; ++k) {
    for (int j = 1; j <= std::min(contagens[k], kAneisMax); ++j) {
      // No ring there: no power either (a 0 radius would read as the intercept alone).
      if (!(raios[k][j] > 0)) continue;
      const bool semCalibracao = coef.leiDoEspelho
                                     ? coef.espelho[j].c == 0 && coef.espelho[j].d == 0
                                     : coef.a[j] + coef.b[j] * raios[k][j] == 0.0;
      if (semCalibracao) {
        dialogs.Message(
            "Erro ao processar o anél " + std::to_string(j) + "\rVerifique a calibração.",
            "Informação", zv::MsgIcon::Warning);
        return false;
      }
      // A radius of curvature that is not positive is no corneal power: left without data.
      const double g = RaioDeCurvatura(coef, j, raios[k][j]);
      if (g > 0) potencias[k][j] = kConstanteCeratometrica / g;
    }
  }
  // A table without a single ring 1 (nothing detected) converts to nothing: that is a failure,
  // as the conversion of a zero radius with a zero intercept always was, not an empty success.
  if (n >= 1 && std::none_of(potencias.begin(), potencias.end(),
                             [](const auto& linha) { return linha[1] > 0; })) {
    dialogs.Message("Erro ao processar o anél 1\rVerifique a calibração.", "Informação",
                    zv::MsgIcon::Warning);
    return false;
  }
  for (int j = 1; j <= n; ++j) PreencheEntreVizinhos(potencias, j);
  return true;
}

void SuavizaPotencias(const TabelaAneis& raios, const ContagemAneis& contagens, int numAneis,
                      TabelaAneis& c) {
  // The centre of each meridian: the apex's curvature in that meridian's direction (a mean
  // over all meridians would pull every meridian's inner rings towards a rotationally
  // symmetric value and take the cylinder out of them).
  DefineCentro(c, std::clamp(numAneis, 0, kAneisMax));
  auto medido = [](double v) { return v > 0; };
  for (int k = 0; k < kAngulos; ++k)
    for (int vez = 0; vez < 9; ++vez)
      for (int j = 1; j <= std::min(contagens[k], kAneisMax) - 1; ++j)
        if (medido(c[k][j]) && medido(c[k][j - 1]) && medido(c[k][j + 1]))
          c[k][j] = 0.5 * c[k][j] + 0.25 * c[k][j - 1] + 0.25 * c[k][j + 1];
  const int n = std::clamp(numAneis, 0, kAneisMax);
  for (int j = 1; j <= n; ++j)
    for (int vez = PassosAngulares(raios, j); vez > 0; --vez)
      for (int k = 2; k <= kAngulos - 1; ++k) {  // directions 2..359, row index k - 1
        const int i = k - 1;
        if (raios[i - 1][j] != 0 && raios[i][j] != 0 && raios[i + 1][j] != 0 &&
            medido(c[i - 1][j]) && medido(c[i][j]) && medido(c[i + 1][j]))
          c[i][j] = 0.5 * c[i][j] + 0.25 * c[i + 1][j] + 0.25 * c[i - 1][j];
      }
  DefineCentro(c, std::clamp(numAneis, 0, kAneisMax));
}

void ArredondaDuasCasas(TabelaAneis& t, int numAneis) {
  const int n = std::clamp(numAneis, 0, kAneisMax);
  for (auto& linha : t)
    for (int c = 0; c <= n; ++c) linha[c] = DuasCasas(linha[c]);
}

void MontaPerfil(const TabelaAneis& raios, const TabelaAneis& potencias,
                 const ContagemAneis& contagens, TabelaPerfil& perfil) {
  perfil.assign(static_cast<std::size_t>(kAngulos) * kPassosPerfil, CelulaPerfil{});
  std::vector<double> x, y, y2;
  for (int k = 1; k <= kAngulos; ++k) {
    // Knots stop at the first ring without a radius or a power.
    int n = 0;
    while (n < std::min(contagens[k - 1], kAneisMax) && raios[k - 1][n + 1] > 0 &&
           potencias[k - 1][n + 1] > 0)
      ++n;
    if (n < 2) continue;
    // Knots: the centre point (0, mean ring-1 power) and rings 1..n-1.
    x.assign(n, 0.0), y.assign(n, 0.0);
    for (int m = 0; m < n; ++m) x[m] = raios[k - 1][m], y[m] = potencias[k - 1][m];
    if (x[1] == x[0] || x[n - 1] == x[n - 2]) return;
    const double yp1 = (y[1] - y[0]) / (x[1] - x[0]);
    const double ypn = (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]);
    if (!Spline(x, y, yp1, ypn, y2)) return;
    const double fim = raios[k - 1][n];
    for (double v = x[0]; v < fim; v += 1.0) {
      const double passo = std::floor(v);
      if (passo < 0) continue;
      if (passo >= kPassosPerfil) break;  // the profile stops at 300 pixels
      double valor;
      if (!AvaliaSpline(x, y, y2, v, valor)) return;
      const double kd = DuasCasas(valor);
      if (kd == 0.0) return;
      CelulaPerfil& cel = Celula(perfil, k, static_cast<int>(passo));
      cel.k = kd;
      cel.raio = kConstanteCeratometrica / kd;
    }
  }
}

std::optional<double> CalculaSAG(const TabelaPerfil& perfil, double fatorCorrecao) {
  int z = kPassosPerfil - 1;
  if (fatorCorrecao > 0) z = static_cast<int>(std::min(std::floor(4.675 / fatorCorrecao), 300.0));
  std::array<std::optional<double>, kAngulos + 1> p;
  for (int a = 1; a <= kAngulos; ++a) {
    double soma = 0;
    int n = 0;
    for (int c = 0; c <= z; ++c) {
      const double k = perfil[static_cast<std::size_t>(a - 1) * kPassosPerfil + c].k;
      if (k > 0) soma += k, ++n;
    }
    if (n > 0) p[a] = soma / n;
  }
  std::array<std::optional<double>, 181> meridiano;
  int mMax = 0;
  for (int m = 1; m <= 180; ++m) {
    const auto& a = p[m];
    const auto& b = p[m + 180];
    if (a && b)
      meridiano[m] = (*a + *b) / 2;
    else if (a || b)
      meridiano[m] = a ? *a : *b;
    if (meridiano[m] && (mMax == 0 || *meridiano[m] >= *meridiano[mMax])) mMax = m;
  }
  if (mMax == 0) return std::nullopt;
  const int perpendicular = mMax <= 90 ? mMax + 90 : mMax - 90;
  if (!meridiano[perpendicular]) return std::nullopt;
  const double r = kConstanteCeratometrica / *meridiano[perpendicular];
  const double meiaCorda2 = kCordaSAG * kCordaSAG / 4;
  if (r * r < meiaCorda2) return std::nullopt;
  return r - std::sqrt(r * r - meiaCorda2);
}

}  // namespace vessik
