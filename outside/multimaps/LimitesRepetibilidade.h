// The repeatability limits of the keratoconus progression module: how much an index may change
// between two captures of an unchanged eye.  A change beyond its limit is a real change of the
// cornea, not the scatter of the measurement.
//
// Each limit is the larger of two figures.  One is measured: the repeatability coefficient
// (2.77 x the within-eye standard deviation) over repeated rendered captures of one eye with
// another grey noise and a decentration up to 0.25 mm each time; a test checks that no measured
// coefficient exceeds the limit in use.  The simulated camera knows no tear film, focus or
// fixation changes, so its coefficients (hundredths of a dioptre) are far below what a clinic
// sees between two sessions; the other figure, a clinical floor we adopt, is what sets every
// limit today.  The help page states both.
#pragma once

namespace multimapas {

// Kmax: an increase of 1 D is the progression criterion commonly used before corneal
// cross-linking.
inline constexpr double kLimiteKmax = 1.0;  // D
// Sim-K (K1, K2): taken as strict as Kmax.  They average the 3 mm zone, so they scatter less
// than Kmax, but a cone's steepening reaches them diluted.
inline constexpr double kLimiteSimK = 1.0;  // D
// Sim-K cylinder: 1 D, the size of the cylinder criterion of cross-linking indications.
inline constexpr double kLimiteCilindro = 1.0;  // D
// I-S: two means of five single points 3 mm out, on the periphery where the rings are thinnest
// and a small tilt of the head moves them most: 1 D.
inline constexpr double kLimiteIS = 1.0;  // D
// KISA% multiplies four measurements, so its scatter grows with its size: the limit is a share
// of the first exam's value, but never below the whole width of the normal range (60).
inline constexpr double kLimiteKisaRelativo = 0.5;  // of the first exam's KISA%
inline constexpr double kLimiteKisaMinimo = 60.0;   // percentage points

}  // namespace multimapas
