// Ring edge detection on one captured image: the centre of the central reflex, 360 rays from
// it, a one-dimensional Marr-Hildreth zero-crossing detector whose crossings are classified by
// a one-dimensional Canny response, ring assignment by alternation and maximum gap, smoothing
// across angles, and the confidence index of the centre.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FonteImagem.h"
#include "RingCalibration.h"
#include "TabelaAneis.h"

namespace zv {
class Dialogs;
}

namespace vessik {

inline constexpr int kAmostras = 300;

// A profile of 300 samples along a ray and a kernel array used by the two filter classes.
class Vetor_real {
 public:
  double perfil[kAmostras];
  double nucleo[kAmostras];
  int32_t n = kAmostras;

  Vetor_real();
  void Limpa();
  // perfil += outro.perfil; profiles of different lengths are refused with a message.
  bool Soma(const Vetor_real& outro, zv::Dialogs& dialogs);
  // Circular correlation of the input profile with this kernel, as direct sums:
  // perfil[i] = sum over j = 0..299 of nucleo[(j - i) mod 300] * entrada[j].
  void Correlaciona(const double* entrada);
  // The same sums, term for term in the same order, restricted to the kernel's non-zero
  // support and evaluated four outputs at a time.  Gives the direct sums' values exactly.
  void CorrelacionaRapida(const double* entrada);
  // One output of the correlation, perfil[i] of the sums above, without filling the profile:
  // the sum over the kernel's support in increasing offset (where the support wraps round the
  // ray, its terms come in another order than the sums above take them).
  double CorrelacaoEm(const double* entrada, int i) const;

  // Edge marking on a vector used as the edge vector (0 none, 255 edge, 100 darkening,
  // 150 brightening).
  void MarcaCruzamentos(const Vetor_real& marr);
  void Classifica(const Vetor_real& canny, int inicio);

 protected:
  // Fills nucleo from a kernel function of the offset d (-151..150) and records its support.
  template <class F>
  void MontaNucleo(F k);

 private:
  int suporteNeg_ = 0, suportePos_ = 0;    // largest |d| with a non-zero entry, each side
  double nucleoEstendido_[2 * kAmostras];  // nucleo[u mod 300] for u = 0..599
};

// First derivative of a Gaussian.
class Canny_1d : public Vetor_real {
 public:
  explicit Canny_1d(double sigma);
};

// Second derivative of a Gaussian.
class Marr_Hildret_1d : public Vetor_real {
 public:
  explicit Marr_Hildret_1d(double sigma);
};

// The rings found on one ray: radius in pixels of rings 1..32, 0 = not found.
class Vetor_aneis {
 public:
  double raio[kAneisMax + 1] = {};  // index 1..32
  int32_t n = kAneisMax;

  void Limpa();
  // Walks the classified edges from sample `inicio` outwards, accepting alternately a
  // brightening and a darkening edge, each within `lacuna` samples of the previous ring.  When
  // the first edge met is a darkening one, ring 1 opens at the edge next below `inicio` if that
  // is a brightening edge within the gap (the scan start fell inside ring 1).
  void AtribuiAneis(const Vetor_real& bordas, const double* raios, int inicio, int numAneis,
                    int lacuna);
};

// The grey-value image and the ring centre.
class Matriz_real {
 public:
  Matriz_real();
  void Cria(const FonteImagem& img, double xc, double yc);
  double Cinza(int x, int y) const { return cinza_[static_cast<std::size_t>(y) * kLarguraMax + x]; }
  // Samples the ray at angle `graus`: grey value and distance from the centre of samples
  // 0..299; samples outside the image are 0.
  void AmostraRaio(int graus, double* perfil, double* raios) const;
  // Samples the ray at angle `graus` along its true direction: sample i is the grey value
  // interpolated bilinearly at (xc + i cos, yc + i sin) and its distance is i; samples whose
  // four pixels are not all inside the image are 0 with distance 0.
  void AmostraRaioContinuo(int graus, double* perfil, double* raios) const;

  int largura = 0, altura = 0;
  double xc = 0, yc = 0;

 private:
  std::vector<double> cinza_;
};

// One detection's rays: row m - 1 holds ray m, column 0 the ray number, columns 1..32 radii.
class Matriz_ang_anel {
 public:
  double m[kAngulos][kColunas] = {};
  int32_t colunas = kColunas, linhas = kAngulos;
  double xc = 0, yc = 0;

  void ArmazenaRaio(int linha, const Vetor_aneis& aneis);
  void SuavizaAngulos();
  void CopiaPara(TabelaAneis& bruta, ContagemAneis& contagens) const;
};

enum class Correlacao { Rapida, Direta };

// Radius of every marked edge of a ray, to a fraction of a sample: the zero crossing of the
// Marr-Hildreth response interpolated linearly between the two samples that straddle it,
// measured along the ray (samples `distancia`, as the continuous sampling gives them).  Edges
// on samples outside the image keep radius 0.
void RaiosSubPixel(const Vetor_real& marr, const Vetor_real& bordas, const double* distancia,
                   double* raioBorda);

// Locates again, with the filter `fino` narrower than the detection's `marr`, ring edge `anel`
// of the ray `perfil` (sub-pixel radii in `aneis`, rays sampled one unit apart as the continuous
// sampling gives them): the crossing of the narrow filter's response of the same direction
// nearest the edge, within 2.5 samples, by a cubic through the four samples around it.  Without
// such a crossing the edge keeps its radius.
void RefinaAnel(const Vetor_real& marr, const Vetor_real& fino, const double* perfil,
                const double* distancia, Vetor_aneis& aneis, int anel);
// Places ring edge `anel` of the ray `perfil` (rays sampled one unit apart, as the continuous
// sampling gives them) at the centroid of the grey steps between successive samples within 2.5
// samples of it, centred twice; an edge whose centroid is no number or lies a sample or more
// away keeps its radius.
void CentraNoDegrau(const double* perfil, const double* distancia, Vetor_aneis& aneis, int anel);

// Which rings besides the last RefinaExtremos locates again.
struct Extremos {
  bool penultimo = false;            // the ring before the last (rays of more than two rings)
  bool primeiro = false;             // ring 1
  bool primeiroNoCentroide = false;  // ring 1 then placed by CentraNoDegrau
};
// RefinaAnel on the last ring of the ray and on the rings `extremos` names; rays of fewer than
// two rings are left.
void RefinaExtremos(const Vetor_real& marr, const Vetor_real& fino, const double* perfil,
                    const double* distancia, Vetor_aneis& aneis, Extremos extremos);

// Filter width and maximum gap between consecutive edges for a ring count.
double SigmaDeteccao(int numAneis);
int LacunaMaxima(int numAneis);

// Fills the raw ring table and its counts from the image of `img` around (img.xc, img.yc), with
// whole-pixel edges (rays through floored pixels, each edge at its sample's distance) or
// sub-pixel edges (rays along their true direction, crossings interpolated; with
// SubPixelEvenEnds, each ray's last ring edge located again by RefinaAnel; with
// SubPixelBothEnds, the ring before it and ring 1 of 16 too; with SubPixelFirstByCentroid, ring
// 1 of either target, then placed by CentraNoDegrau).
void Detecta(const Matriz_real& img, int numAneis, int inicio, TabelaAneis& bruta,
             ContagemAneis& contagens, Correlacao modo = Correlacao::Rapida,
             zv::RingEdgeDetector detector = zv::RingEdgeDetector::WholePixel);

// The pixels of the 15 x 15 square around (x, y) brighter than the middle of its grey range,
// row by row: what one pass of the centre search averages.
std::vector<std::pair<int, int>> PixelsClarosDoCentro(const FonteImagem& img, double x, double y);

// One pass of the centre search around (x, y): the centroid of the pixels brighter than the
// middle of the 15 x 15 square's range.  Leaves (x, y) when no pixel is brighter.
void RefinaCentro(const FonteImagem& img, double& x, double& y);

// Confidence of a centre in percent (at most 100) and its text ("37.50%").
double IndiceConfianca(double xc, double yc, double fatorCorrecao);
std::string TextoConfianca(double indice);

}  // namespace vessik
