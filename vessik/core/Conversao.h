// Calibrated conversion of ring radii into corneal powers: the coefficient file, the power
// table and its smoothing, the radial power profile of every meridian, and the sagitta over
// the flattest meridian.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "RingCalibration.h"
#include "TabelaAneis.h"

namespace zv {
class Dialogs;
}

namespace vessik {

// Keratometric constant: power in dioptres = 337.5 / radius of curvature in millimetres.
inline constexpr double kConstanteCeratometrica = zv::kKeratometricIndex;
// Chord of the sagitta, in millimetres.
inline constexpr double kCordaSAG = 9.35;
inline constexpr int kPassosPerfil = 301;  // profile cells 0..300 pixels

// Per ring j = 1..32: radius of curvature a[j] + b[j] * radius in pixels, in millimetres, or,
// when the calibration recorded them, the mirror law espelho[j] (one per pair of lines).
struct Coeficientes {
  std::array<double, kColunas> a{}, b{};
  int pares = 0;
  std::array<zv::MirrorLaw, kColunas> espelho{};
  bool leiDoEspelho = false;
};

// Coefficients are below this in magnitude (the rule every "Coef.txt" line is held to, which
// the calibration applies before it writes the file).
inline constexpr double kLimiteCoeficiente = zv::kCoefficientLimit;

// Reads "Coef.txt": pairs of lines (intercept, slope) for rings 1, 2, ...; each line with a
// point or, failing that, commas as decimal separator.  More pairs than `numAneis` is refused
// with the operator's message and gives nothing.  A file that cannot be read throws
// zv::IoError; a line that is not a number, or not below kLimiteCoeficiente in magnitude,
// throws zv::ConvertError naming the line.
std::optional<Coeficientes> LeCoeficientes(const std::string& arquivo, int numAneis,
                                           zv::Dialogs& dialogs);

// Takes the calibration's mirror laws into `coef` in place of its lines.  The laws must be one
// per pair of lines up to the last pair that is not "0" and "0" (rings the calibration did not
// fit), and each agree with its line (zv::MirrorLawMatchesLine): otherwise "Coef.txt" and the
// detector file come from different calibrations, and zv::ConvertError tells the operator to
// calibrate again.
void UsaLeisDoEspelho(const std::vector<zv::MirrorLaw>& leis, Coeficientes& coef);

// The radius of curvature, in millimetres, of ring j at `raio` pixels; 0 when the calibration
// gives none there.
double RaioDeCurvatura(const Coeficientes& coef, int j, double raio);

// Converts rows 1..360, rings 1..contagem into `potencias` (cleared first, columns 0..N).
// A ring without a radius (0) gets no power (0), nor does one whose radius of curvature comes
// out negative; such a gap is then filled from the nearest measured rows of the same ring on
// both sides, when both lie within 5 degrees, and otherwise stays 0.  A ring whose radius of
// curvature is 0 (no calibration for it) cannot be converted: the operator is told which ring
// and the conversion stops there.  A table where ring 1 converts on no row (nothing detected)
// fails with the message of ring 1.  Returns false in these cases.
bool ConverteAneis(const TabelaAneis& raios, const ContagemAneis& contagens,
                   const Coeficientes& coef, int numAneis, TabelaAneis& potencias,
                   zv::Dialogs& dialogs);

// Column 0 := the apex's power along each row's direction, a + b cos 2t + c sin 2t with the
// level of ring 1 and the cylinder of rings 1 to 3 fitted over the rows (each row's own ring 1
// when ring 1 is measured on fewer than half of them); then smoothing along every row and across
// angles, each step only where the ring and both its neighbours hold a power, the angular smoothing
// covering about the same arc on every ring.  Column 0 is fitted again to the smoothed rings.
void SuavizaPotencias(const TabelaAneis& raios, const ContagemAneis& contagens, int numAneis,
                      TabelaAneis& potencias);

// A value written with two decimals ("0.00", "00.00") and read back.
double DuasCasas(double v);

// Replaces every value of columns 0..N by its two-decimal text read back.
void ArredondaDuasCasas(TabelaAneis& t, int numAneis);

// One cell of the radial power profile: K in dioptres and its radius of curvature.
struct CelulaPerfil {
  double reservado1 = 0, k = 0, raio = 0, reservado2 = 0;
};
using TabelaPerfil = std::vector<CelulaPerfil>;  // kAngulos * kPassosPerfil, angle-major
inline CelulaPerfil& Celula(TabelaPerfil& t, int angulo, int passo) {
  return t[static_cast<std::size_t>(angulo - 1) * kPassosPerfil + passo];
}

// Resamples every meridian into powers at whole pixels 0, 1, 2, ... through a cubic spline on
// the centre point and the rings but the last (the rings up to the first without a radius or a
// power).  A degenerate meridian ends the build, leaving
// the cells not yet reached at zero.
void MontaPerfil(const TabelaAneis& raios, const TabelaAneis& potencias,
                 const ContagemAneis& contagens, TabelaPerfil& perfil);

// Sagitta over a 9.35 mm chord on the flattest meridian, from the profile cells within
// 4.675 mm of the centre.  An angle without a positive power in that zone contributes nothing
// to its meridian (the opposite angle alone gives the meridian's power); a meridian with
// neither is left out.  No value (nothing measured on the meridian needed, or a radius below
// half the chord) gives nullopt.
std::optional<double> CalculaSAG(const TabelaPerfil& perfil, double fatorCorrecao);

}  // namespace vessik
