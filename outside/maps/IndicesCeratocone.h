// Keratoconus screening indices of one exam, computed on its axial power grid: central K, the
// inferior-superior asymmetry, the skew of the steep radial axes, KISA%, the surface asymmetry
// and regularity indices, and a screening verdict from published thresholds.  Every index is a
// number only where the exam measured what it needs; otherwise it is not a number.
#pragma once
#include <limits>

#include "MapaCurvatura.h"

namespace mapas {

enum class Veredito { SemDados, Normal, Suspeito, Ceratocone };

// Published cut-offs: below `suspeito` is normal, above `ceratocone` is keratoconus, between is
// suspect.
struct Limiar {
  double suspeito, ceratocone;
};
// KISA% (Rabinowitz & Rasheed, J Cataract Refract Surg 1999): < 60 normal, 60..100 suspect,
// > 100 keratoconus.
inline constexpr Limiar kLimiarKisa{60.0, 100.0};
// I-S (Rabinowitz, Refract Corneal Surg 1989 / 1995): < 1.4 D normal, 1.4..1.9 D suspect,
// > 1.9 D keratoconus.
inline constexpr Limiar kLimiarIS{1.4, 1.9};
// Central K (Rabinowitz & McDonnell, Refract Corneal Surg 1989): < 47.2 D normal,
// 47.2..48.7 D suspect, > 48.7 D keratoconus.
inline constexpr Limiar kLimiarKCentral{47.2, 48.7};

struct IndicesCeratocone {
  double kCentral;  // D
  double is;        // inferior minus superior, D
  double srax;      // degrees, 0..90
  double kisa;      // %
  double sai, sri;  // D
  double irregularidadeAneis =
      std::numeric_limits<double>::quiet_NaN();  // %, IrregularidadeDosAneis
  Veredito veredito = Veredito::SemDados;
};

// The indices of the axial grid `axial` with its simulated keratometry `k` (from the same grid).
IndicesCeratocone CalculaIndicesCeratocone(const GradePotencia& axial, const Ceratometria& k);

// Raw-ring irregularity, in the spirit of the Placido irregularity indices of Ramos-Lopez et al.
// (Optom Vis Sci 2011), which judge the rings' departure from regular ellipses: each ring of the
// pixel table (rings 3 up, on the meridians where it was measured) is fitted with an ellipse
// (any eccentricity, axis and off-centring), and the index is the mean over the rings of the RMS
// radial residual as a percentage of the ring's mean radius.  A ring measured on fewer than half
// of the meridians does not count; not a number without any ring.
// Only the ring points that carry a power count: the rings interpolated beyond a meridian's
// last measured ring keep a radius in the pixel table but no power.
double IrregularidadeDosAneis(const TMatrizAngAnel& pixels, const TMatrizAng& aneis,
                              const TMatrizAngAnel& dioptrias, int numAneis);

// The class of one value against its cut-offs; SemDados for a value that is not a number.
Veredito Classifica(double valor, Limiar limiar);

// The screening verdict: the most severe class given by KISA%, |I-S| and central K.
Veredito VereditoDe(double kisa, double is, double kCentral);

const char* TextoVeredito(Veredito v);

// The screening slots of the record Visualizar fills (see TIndicesMapa): the verdict's code
// with I-S and KISA%, three zeros without a verdict; the other slots are left as they are.
void PreencheRastreamento(const IndicesCeratocone& indices, TIndicesMapa& saida);

}  // namespace mapas
