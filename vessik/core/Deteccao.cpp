#include "Deteccao.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "Dialogs.h"
#include "NumberFormat.h"

namespace vessik {

namespace {

constexpr double kCorteNucleo = 1e-100;

}  // namespace

// ---------------------------------------------------------------------------- Vetor_real

Vetor_real::Vetor_real() {
  Limpa();
  std::fill(std::begin(nucleo), std::end(nucleo), 0.0);
  std::fill(std::begin(nucleoEstendido_), std::end(nucleoEstendido_), 0.0);
}

void Vetor_real::Limpa() {
  std::fill(std::begin(perfil), std::end(perfil), 0.0);
}

bool Vetor_real::Soma(const Vetor_real& outro, zv::Dialogs& dialogs) {
  if (outro.n != n) {
    dialogs.Message("Os vetores não são do mesmo tamanho!!!");
    return false;
  }
  for (int i = 0; i < n; ++i) perfil[i] += outro.perfil[i];
  return true;
}

template <class F>
void Vetor_real::MontaNucleo(F k) {
  // Offsets 0..150 sit at their own index, offsets -1..-151 at index 300 + d.
  for (int d = 0; d <= 150; ++d) nucleo[d] = k(d);
  for (int d = -1; d >= -151; --d) nucleo[kAmostras + d] = k(d);
  for (double& v : nucleo)
    if (std::fabs(v) < kCorteNucleo) v = 0.0;
  suportePos_ = 0;
  for (int d = 0; d <= 150; ++d)
    if (nucleo[d] != 0.0) suportePos_ = d;
  suporteNeg_ = 0;
  for (int d = 1; d <= 151; ++d)
    if (nucleo[kAmostras - d] != 0.0) suporteNeg_ = d;
  for (int u = 0; u < 2 * kAmostras; ++u) nucleoEstendido_[u] = nucleo[u % kAmostras];
}

void Vetor_real::Correlaciona(const double* entrada) {
  for (int i = 0; i < kAmostras; ++i) {
    double soma = 0.0;
    for (int j = 0; j < kAmostras; ++j)
      soma += nucleo[(j - i + kAmostras) % kAmostras] * entrada[j];
    perfil[i] = soma;
  }
}

// The direct sum for output i visits j = 0..299 in order; every term outside the kernel's
// support is an exact zero and leaves the sum unchanged.  So each output is summed here over
// the support only, still in increasing j, which keeps its value; four outputs share one walk
// over j with independent accumulators, which the processor overlaps.
void Vetor_real::CorrelacionaRapida(const double* entrada) {
  for (int i0 = 0; i0 < kAmostras; i0 += 4) {
    // Union of the four outputs' windows, as circular sample range [lo, hi].
    const int lo = i0 - suporteNeg_, hi = i0 + 3 + suportePos_;
    int segmentos[2][2];
    int numSegmentos = 1;
    if (hi - lo + 1 >= kAmostras) {
      segmentos[0][0] = 0, segmentos[0][1] = kAmostras - 1;
    } else if (lo < 0) {
      segmentos[0][0] = 0, segmentos[0][1] = hi;
      segmentos[1][0] = lo + kAmostras, segmentos[1][1] = kAmostras - 1;
      numSegmentos = 2;
    } else if (hi >= kAmostras) {
      segmentos[0][0] = 0, segmentos[0][1] = hi - kAmostras;
      segmentos[1][0] = lo, segmentos[1][1] = kAmostras - 1;
      numSegmentos = 2;
    } else {
      segmentos[0][0] = lo, segmentos[0][1] = hi;
    }
    // Kernel entry for output i0 + t at sample j is nucleoEstendido_[j - i0 - t + 300].
    const double* k0 = nucleoEstendido_ + kAmostras - i0;
    const double* k1 = k0 - 1;
    const double* k2 = k0 - 2;
    const double* k3 = k0 - 3;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int seg = 0; seg < numSegmentos; ++seg) {
      for (int j = segmentos[seg][0]; j <= segmentos[seg][1]; ++j) {
        const double p = entrada[j];
        s0 += k0[j] * p;
        s1 += k1[j] * p;
        s2 += k2[j] * p;
        s3 += k3[j] * p;
      }
    }
    perfil[i0] = s0, perfil[i0 + 1] = s1, perfil[i0 + 2] = s2, perfil[i0 + 3] = s3;
  }
}

double Vetor_real::CorrelacaoEm(const double* entrada, int i) const {
  // Kernel entry for offset d is nucleoEstendido_[d + 300]; samples wrap round the ray.
  const double* k = nucleoEstendido_ + kAmostras;
  double soma = 0.0;
  if (i - suporteNeg_ >= 0 && i + suportePos_ < kAmostras) {
    for (int d = -suporteNeg_; d <= suportePos_; ++d) soma += k[d] * entrada[i + d];
  } else {
    for (int d = -suporteNeg_; d <= suportePos_; ++d)
      soma += k[d] * entrada[((i + d) % kAmostras + kAmostras) % kAmostras];
  }
  return soma;
}

void Vetor_real::MarcaCruzamentos(const Vetor_real& marr) {
  Limpa();
  for (int i = 1; i <= 297; ++i)
    if (marr.perfil[i] * marr.perfil[i + 1] < 0.0) perfil[i] = 255.0;
}

void Vetor_real::Classifica(const Vetor_real& canny, int inicio) {
  for (int i = std::max(inicio, 0); i < kAmostras; ++i) {
    if (perfil[i] == 0.0) continue;
    if (canny.perfil[i] > 0.0)
      perfil[i] = 100.0;
    else if (canny.perfil[i] < 0.0)
      perfil[i] = 150.0;
  }
}

Canny_1d::Canny_1d(double sigma) {
  const double v = sigma * sigma;
  const double q = 1.0 / (v * std::sqrt(2.0 * std::numbers::pi));
  MontaNucleo([&](int d) { return q * (-d / v) * std::exp(-(d * d) / (2.0 * v)); });
}

Marr_Hildret_1d::Marr_Hildret_1d(double sigma) {
  const double v = sigma * sigma;
  const double q = 1.0 / (v * std::sqrt(2.0 * std::numbers::pi));
  MontaNucleo([&](int d) {
    return q * (static_cast<double>(d) * d / (v * v) - 1.0 / v) * std::exp(-(d * d) / (2.0 * v));
  });
}

// ---------------------------------------------------------------------------- Vetor_aneis

void Vetor_aneis::Limpa() {
  std::fill(std::begin(raio), std::end(raio), 0.0);
}

namespace {

// The brightening edge that opens ring 1 when the scan start fell inside ring 1: the edge next
// below `inicio`, when it is a brightening one within `lacuna` samples of ring 1's darkening
// edge at `escura`.  A steep cone draws the rings in towards the reflex, so ring 1 can begin
// a sample or two inside a scan start that suits the other rays.  -1 when there is none.
int AberturaAntesDoInicio(const Vetor_real& bordas, int inicio, int escura, int lacuna) {
  for (int c = inicio - 1; c >= 1 && escura - c < lacuna; --c) {
    if (bordas.perfil[c] == 0.0) continue;
    return bordas.perfil[c] == 150.0 ? c : -1;
  }
  return -1;
}

}  // namespace

void Vetor_aneis::AtribuiAneis(const Vetor_real& bordas, const double* raios, int inicio,
                               int numAneis, int lacuna) {
  Limpa();
  int r = 1;
  for (int c = std::max(inicio, 0); c < kAmostras; ++c) {
    if (r > numAneis || r > kAneisMax) return;
    const double b = bordas.perfil[c];
    if (b == 0.0) continue;
    if (r == 1 && b == 100.0) {
      const int abertura = AberturaAntesDoInicio(bordas, inicio, c, lacuna);
      if (abertura >= 0) raio[r++] = raios[abertura];
    }
    const bool devida = (b == 150.0 && r % 2 == 1) || (b == 100.0 && r % 2 == 0);
    if (!devida) return;
    if (r > 1 && !(c - raio[r - 1] < lacuna)) return;
    raio[r] = raios[c];
    ++r;
  }
}

// ---------------------------------------------------------------------------- Matriz_real

Matriz_real::Matriz_real() : cinza_(static_cast<std::size_t>(kLarguraMax) * kAlturaMax, 0.0) {}

void Matriz_real::Cria(const FonteImagem& img, double centroX, double centroY) {
  largura = std::clamp(img.Largura(), 0, kLarguraMax);
  altura = std::clamp(img.Altura(), 0, kAlturaMax);
  xc = centroX, yc = centroY;
  std::fill(cinza_.begin(), cinza_.end(), 0.0);
  for (int y = 0; y < altura; ++y)
    for (int x = 0; x < largura; ++x)
      cinza_[static_cast<std::size_t>(y) * kLarguraMax + x] = NivelCinza(img.Cor(x, y));
}

void Matriz_real::AmostraRaio(int graus, double* perfil, double* raios) const {
  const double teta = graus * std::numbers::pi / 180.0;
  const double c = std::cos(teta), s = std::sin(teta);
  for (int i = 0; i < kAmostras; ++i) {
    const double fx = std::floor(std::floor(c * i) + xc);
    const double fy = std::floor(std::floor(s * i) + yc);
    if (0 < fx && fx < largura && 0 < fy && fy < altura) {
      const int x = static_cast<int>(fx), y = static_cast<int>(fy);
      perfil[i] = Cinza(x, y);
      raios[i] = std::sqrt((fx - xc) * (fx - xc) + (fy - yc) * (fy - yc));
    } else {
      perfil[i] = 0.0;
      raios[i] = 0.0;
    }
  }
}

void Matriz_real::AmostraRaioContinuo(int graus, double* perfil, double* raios) const {
  const double teta = graus * std::numbers::pi / 180.0;
  const double c = std::cos(teta), s = std::sin(teta);
  for (int i = 0; i < kAmostras; ++i) {
    const double x = xc + c * i, y = yc + s * i;
    const double fx = std::floor(x), fy = std::floor(y);
    // The same margin as the whole-pixel rays: column and row 0 count as outside.
    if (0 < fx && fx + 1 < largura && 0 < fy && fy + 1 < altura) {
      const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
      const double tx = x - fx, ty = y - fy;
      const double acima = Cinza(x0, y0) + tx * (Cinza(x0 + 1, y0) - Cinza(x0, y0));
      const double abaixo = Cinza(x0, y0 + 1) + tx * (Cinza(x0 + 1, y0 + 1) - Cinza(x0, y0 + 1));
      perfil[i] = acima + ty * (abaixo - acima);
      raios[i] = i;
    } else {
      perfil[i] = 0.0;
      raios[i] = 0.0;
    }
  }
}

// ---------------------------------------------------------------------------- Matriz_ang_anel

void Matriz_ang_anel::ArmazenaRaio(int linha, const Vetor_aneis& aneis) {
  double* row = m[linha - 1];
  row[0] = linha;
  for (int c = 1; c <= kAneisMax; ++c) row[c] = aneis.raio[c];
}

void Matriz_ang_anel::SuavizaAngulos() {
  // Each row becomes the mean of itself, the three rows after it as detected and the three rows
  // before it as already smoothed, plus 0.5. The rows form a circle: a single pass starting at
  // row 1 would give rows 1..3 unsmoothed rows 358..360 behind them and rows 358..360 smoothed
  // rows 1..3 ahead, a step of about 0.6 pixel at 0 degrees on every ring. So the pass goes
  // round twice, the first lap only priming the smoothed rows behind row 1, and the rows ahead
  // are always read as detected.
  auto linha = [](int a) { return ((a - 1) % kAngulos + kAngulos) % kAngulos; };
  std::vector<double> detectado(kAngulos);
  for (int c = 1; c <= kAneisMax; ++c) {
    for (int a = 0; a < kAngulos; ++a) detectado[a] = m[a][c];
    for (int volta = 0; volta < 2; ++volta)
      for (int a = 1; a <= kAngulos; ++a) {
        double v = detectado[linha(a)];
        bool todos = v != 0.0;
        double soma = v;
        int zeros = 0;
        for (int d = -3; d <= 3; ++d) {
          if (d == 0) continue;
          const double x = d < 0 ? m[linha(a + d)][c] : detectado[linha(a + d)];
          soma += x;
          if (x == 0.0) {
            todos = false;
            ++zeros;
          }
        }
        if (todos) v = soma / 7.0 + 0.5;
        if (v != 0.0 && zeros > 3) v = 0.0;
        m[linha(a)][c] = v;
      }
  }
}

void Matriz_ang_anel::CopiaPara(TabelaAneis& bruta, ContagemAneis& contagens) const {
  for (int k = 0; k < kAngulos; ++k) {
    bruta[k][0] = 0.0;
    int n = 0;
    for (int c = 1; c <= kAneisMax; ++c) {
      bruta[k][c] = m[k][c];
      if (m[k][c] > 0.0) ++n;
    }
    contagens[k] = n;
  }
}

// ---------------------------------------------------------------------------- detection

double SigmaDeteccao(int numAneis) {
  return numAneis == 16 ? 4.0 : 3.0;
}
int LacunaMaxima(int numAneis) {
  return numAneis == 16 ? 20 : 14;
}

void RaiosSubPixel(const Vetor_real& marr, const Vetor_real& bordas, const double* distancia,
                   double* raioBorda) {
  for (int i = 0; i < kAmostras; ++i) {
    raioBorda[i] = 0.0;
    if (bordas.perfil[i] == 0.0 || distancia[i] == 0.0 || i + 1 >= kAmostras) continue;
    // Marked edges have responses of opposite signs at i and i + 1, so the fraction is in (0, 1).
    const double a = marr.perfil[i], b = marr.perfil[i + 1];
    raioBorda[i] = distancia[i] + a / (a - b);
  }
}

namespace {

// How far, in samples, the narrow filter's crossing may lie from the detection filter's.
constexpr double kDesvioMaximoFino = 2.5;

// The zero of the cubic through r[i - 1 .. i + 2] between samples i and i + 1 (whose values have
// opposite signs), as a fraction of the step: Newton steps from the straight-line crossing.
// Next to the ends of the n samples of r, the straight-line crossing.
double CruzamentoCubico(const double* r, int i, int n) {
  const double a = r[i], b = r[i + 1];
  double t = a / (a - b);
  if (i < 1 || i + 2 >= n) return t;
  // The cubic in its differences form at x = t, nodes at -1, 0, 1, 2.
  const double p0 = r[i - 1], p1 = a, p2 = b, p3 = r[i + 2];
  for (int passo = 0; passo < 4; ++passo) {
    const double x = t;
    const double f = -x * (x - 1) * (x - 2) / 6 * p0 + (x + 1) * (x - 1) * (x - 2) / 2 * p1 -
                     (x + 1) * x * (x - 2) / 2 * p2 + (x + 1) * x * (x - 1) / 6 * p3;
    const double df = -(3 * x * x - 6 * x + 2) / 6 * p0 + (3 * x * x - 4 * x - 1) / 2 * p1 -
                      (3 * x * x - 2 * x - 2) / 2 * p2 + (3 * x * x - 1) / 6 * p3;
    if (df == 0) break;
    t = std::clamp(t - f / df, 0.0, 1.0);
  }
  return t;
}

}  // namespace

// The detection filter spans a few bands.  Where the edges on both sides of an edge lie at equal
// distances their effects on its crossing cancel; the last edge of a ray has neighbours on one
// side only and is pushed away from them, the more as the bands narrow, so its radius depends on
// the eye's shape by up to a pixel (the last of 32 rings: +1.0 px on a prolate eye, +1.9 px on an
// oblate one, against +0.87 px on every interior edge), which no calibration on spheres can take
// out.  Ring 1 is pushed inwards alike, by the reflex inside it and ring 2, and the more than in
// proportion as the cornea steepens (16 rings: 0.09 pixel at 8.9 mm, 0.31 at 7.2 mm; 32 rings:
// 0.49 and 0.77), which neither the calibration's line nor its mirror law takes in below the
// reference spheres.  A filter half as wide hardly feels the neighbours at these distances
// (within 0.03 pixel on ring 1 at every radius) but follows noise more, so it serves only the two
// ends.  The edge before the last is pushed inwards too, less, where the bands narrow fast (32
// rings, an oblate eye: 0.08 pixel), enough to swing the tangential map there by half a dioptre;
// the narrow filter takes it as well.
void RefinaAnel(const Vetor_real& marr, const Vetor_real& fino, const double* perfil,
                const double* distancia, Vetor_aneis& aneis, int anel) {
  const double raio = aneis.raio[anel];
  // The crossing lies strictly between samples i and i + 1.
  const int i = std::clamp(static_cast<int>(std::floor(raio)), 0, kAmostras - 2);
  const bool sobe = marr.perfil[i + 1] > marr.perfil[i];
  // The narrow filter's response on samples i - 4 .. i + 5 (circular, as over the whole ray),
  // enough for the crossings between i - 3 and i + 4 and the cubics through them.
  constexpr int kAntes = 4, kJanela = 10;
  double resposta[kJanela];
  for (int u = 0; u < kJanela; ++u) resposta[u] = fino.CorrelacaoEm(perfil, i - kAntes + u);
  double melhor = 0.0, menorDesvio = kDesvioMaximoFino;
  for (int c = std::max(1, i - 3); c <= std::min(kAmostras - 2, i + 3); ++c) {
    const int u = c - (i - kAntes);
    const double a = resposta[u], b = resposta[u + 1];
    if (!(a * b < 0.0) || (b > a) != sobe || distancia[c] == 0.0 || distancia[c + 1] == 0.0)
      continue;
    const double z = distancia[c] + CruzamentoCubico(resposta, u, kJanela);
    if (std::abs(z - raio) < menorDesvio) menorDesvio = std::abs(z - raio), melhor = z;
  }
  if (menorDesvio < kDesvioMaximoFino) aneis.raio[anel] = melhor;
}

// The narrow filter's crossing still moves with the edge's place between two samples, by up to
// 0.03 sample (its response is a sum over samples each holding the grey of a whole pixel), and
// ring 1 of 32 lies so near the reflex that 0.03 pixel is 0.05 D.  The centroid of the steps
// between successive samples across the edge does not move so: a pixel partly covered by the
// ring holds the covered part in its grey, and the two steps either side of it share the edge's
// place in proportion.  It needs the whole grey step inside its window and no other edge there:
// 2.5 samples each side, where bands are 5 samples wide or more.
void CentraNoDegrau(const double* perfil, const double* distancia, Vetor_aneis& aneis, int anel) {
  constexpr double kMeiaJanela = 2.5;
  const double inicial = aneis.raio[anel];
  double centro = inicial;
  // Twice: the second window is centred on the first one's centroid.
  for (int passo = 0; passo < 2; ++passo) {
    // The steps between samples j and j + 1 whose middles lie within the window.
    const int de = static_cast<int>(std::ceil(centro - kMeiaJanela - 0.5));
    const int ate = static_cast<int>(std::floor(centro + kMeiaJanela - 0.5));
    if (de < 0 || ate + 1 >= kAmostras) return;
    double momento = 0.0, degrauTotal = 0.0;
    for (int j = de; j <= ate; ++j) {
      if (distancia[j] == 0.0 || distancia[j + 1] == 0.0) return;
      const double degrau = perfil[j + 1] - perfil[j];
      momento += (distancia[j] + 0.5) * degrau;
      degrauTotal += degrau;
    }
    if (degrauTotal == 0.0) return;
    centro = momento / degrauTotal;
    // Noise, or another edge in the window, would take it away from the filters' crossing.
    if (!(std::abs(centro - inicial) < 1.0)) return;
  }
  aneis.raio[anel] = centro;
}

void RefinaExtremos(const Vetor_real& marr, const Vetor_real& fino, const double* perfil,
                    const double* distancia, Vetor_aneis& aneis, Extremos extremos) {
  int ultimo = 0;
  while (ultimo < kAneisMax && aneis.raio[ultimo + 1] > 0.0) ++ultimo;
  if (ultimo < 2) return;
  RefinaAnel(marr, fino, perfil, distancia, aneis, ultimo);
  if (extremos.penultimo && ultimo > 2)
    RefinaAnel(marr, fino, perfil, distancia, aneis, ultimo - 1);
  if (extremos.primeiro) RefinaAnel(marr, fino, perfil, distancia, aneis, 1);
  if (extremos.primeiroNoCentroide) CentraNoDegrau(perfil, distancia, aneis, 1);
}

void Detecta(const Matriz_real& img, int numAneis, int inicio, TabelaAneis& bruta,
             ContagemAneis& contagens, Correlacao modo, zv::RingEdgeDetector detector) {
  const bool subPixel = detector != zv::RingEdgeDetector::WholePixel;
  const bool refinaUltimo = detector == zv::RingEdgeDetector::SubPixelEvenEnds ||
                            detector == zv::RingEdgeDetector::SubPixelBothEnds ||
                            detector == zv::RingEdgeDetector::SubPixelFirstByCentroid;
  Extremos extremos;
  if (detector == zv::RingEdgeDetector::SubPixelBothEnds ||
      detector == zv::RingEdgeDetector::SubPixelFirstByCentroid) {
    extremos.penultimo = true;
    // The calibrations of SubPixelBothEnds were made with ring 1 of 32 left to the detection
    // filter and keep it so.
    const bool centroide = detector == zv::RingEdgeDetector::SubPixelFirstByCentroid;
    extremos.primeiro = numAneis == 16 || centroide;
    extremos.primeiroNoCentroide = centroide;
  }
  const double sigma = SigmaDeteccao(numAneis);
  const int lacuna = LacunaMaxima(numAneis);
  Marr_Hildret_1d marr(sigma), fino(sigma / 2.0);
  Canny_1d canny(sigma / 2.0);
  Vetor_real bordas;
  Vetor_aneis aneis;
  auto raios = std::make_unique<Matriz_ang_anel>();
  raios->xc = img.xc, raios->yc = img.yc;
  double perfil[kAmostras], distancia[kAmostras], raioBorda[kAmostras];
  for (int m = 1; m <= kAngulos; ++m) {
    if (subPixel)
      img.AmostraRaioContinuo(DirecaoDaLinha(m), perfil, distancia);
    else
      img.AmostraRaio(DirecaoDaLinha(m), perfil, distancia);
    if (modo == Correlacao::Rapida) {
      marr.CorrelacionaRapida(perfil);
      canny.CorrelacionaRapida(perfil);
    } else {
      marr.Correlaciona(perfil);
      canny.Correlaciona(perfil);
    }
    bordas.MarcaCruzamentos(marr);
    // Edges up to one gap below the scan start are classified too, for a ring 1 that begins
    // inside it; the walk itself still starts at the scan start.
    bordas.Classifica(canny, std::max(1, inicio - lacuna));
    if (subPixel) RaiosSubPixel(marr, bordas, distancia, raioBorda);
    aneis.AtribuiAneis(bordas, subPixel ? raioBorda : distancia, inicio, numAneis, lacuna);
    if (refinaUltimo) RefinaExtremos(marr, fino, perfil, distancia, aneis, extremos);
    raios->ArmazenaRaio(m, aneis);
  }
  raios->SuavizaAngulos();
  raios->CopiaPara(bruta, contagens);
}

// ---------------------------------------------------------------------------- centre, index

std::vector<std::pair<int, int>> PixelsClarosDoCentro(const FonteImagem& img, double x, double y) {
  const int x0 = static_cast<int>(std::floor(x - 7)), x1 = static_cast<int>(std::floor(x + 7));
  const int y0 = static_cast<int>(std::floor(y - 7)), y1 = static_cast<int>(std::floor(y + 7));
  auto cinza = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= img.Largura() || py >= img.Altura()) return 0;
    return NivelCinzaInteiro(img.Cor(px, py));
  };
  int maior = 0, menor = 0;
  bool primeiro = true;
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      const int g = cinza(px, py);
      if (primeiro || g > maior) maior = g;
      if (primeiro || g < menor) menor = g;
      primeiro = false;
    }
  const int limiar = (maior + menor) / 2;  // both non-negative: integer division is the floor
  std::vector<std::pair<int, int>> claros;
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px)
      if (cinza(px, py) > limiar) claros.emplace_back(px, py);
  return claros;
}

void RefinaCentro(const FonteImagem& img, double& x, double& y) {
  const auto claros = PixelsClarosDoCentro(img, x, y);
  double somaX = 0, somaY = 0;
  for (const auto& [px, py] : claros) somaX += px, somaY += py;
  if (!claros.empty()) {
    const double n = static_cast<double>(claros.size());
    x = somaX / n, y = somaY / n;
  }
}

double IndiceConfianca(double xc, double yc, double fatorCorrecao) {
  double d = std::sqrt((xc - 320) * (xc - 320) + (yc - 240) * (yc - 240));
  if (xc == 320 && yc == 240) d = 0.2;
  const double indice = 12.0 / (d * fatorCorrecao);
  return (indice > 100.0 || std::isnan(indice)) ? 100.0 : indice;
}

std::string TextoConfianca(double indice) {
  return zv::FormatFloat("0.00", indice) + "%";
}

}  // namespace vessik
