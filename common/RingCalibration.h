// The per-ring calibration of the ring radii against reference spheres: for each ring j, the
// least-squares line R = a_j + b_j·ρ through the four points (ρ of ring j on sphere s, radius
// of sphere s in millimetres), and its "Coef.txt" lines (intercept then slope per ring, general
// number form, rings not fitted written as 0 and 0).
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zv {

struct RingCoefficients {
  double a = 0;  // millimetres
  double b = 0;  // millimetres per pixel
};

// Coefficients are below this in magnitude: a radius of curvature of a metre, or a metre per
// pixel, is no calibration of this instrument.
inline constexpr double kCoefficientLimit = 1000;

// One line of "Coef.txt" as the processing reads it: a number with a point or, failing that,
// commas as decimal separator.  Throws ConvertError naming the line (1-based) when it is no
// number or not below kCoefficientLimit in magnitude.
double CoefValue(std::string line, int lineNumber);

// `rho[s][j - 1]` is the ring radius in pixels of ring j on sphere s.  At most `rings` rings are
// fitted.  Throws ConvertError when a ring's four radii are all equal (no line through them).
std::vector<RingCoefficients> FitRingCalibration(const std::array<double, 4>& sphereRadiiMm,
                                                 const std::array<std::vector<double>, 4>& rho,
                                                 int rings);

// The 2 × rings lines of "Coef.txt"; rings beyond the fitted ones are 0 and 0.
std::vector<std::string> CoefLines(const std::vector<RingCoefficients>& fit, int rings);

// Keratometric index: a corneal power in dioptres is this divided by the radius of curvature in
// millimetres.
inline constexpr double kKeratometricIndex = 337.5;

// How far the ring radii of a detected ring table lie outside the ring edges in the picture, in
// pixels.  The detector's smoothing across meridians makes each row the mean of itself, the
// three rows ahead and the three behind (already smoothed) plus half a pixel, so a ring of
// constant radius d settles at v = (4 d + 3 v) / 7 + 0.5, that is d + 7/8.  The straight line
// of "Coef.txt" takes the offset in with the rest of a ring's radius; the mirror law and the
// maps, which need where a ring lies on the cornea, take it off.
inline constexpr double kRingTableOffsetPx = 0.875;

// The convex-mirror law of one ring: a Placido ring at a fixed place in front of a sphere of
// radius R is seen at an image height in proportion to R / (2z + R), so the sphere's curvature
// is a straight line in the inverse of the ring's radius in the picture:
// 1 / R = c + d / (ρ − kRingTableOffsetPx).  Over the reference spheres it fits as well as the
// straight line of "Coef.txt" and, unlike that line, holds beyond them (a 7.2 mm cornea reads
// within 0.01 D instead of 0.08 D off).
struct MirrorLaw {
  double c = 0;  // per millimetre
  double d = 0;  // pixels per millimetre
};

// The radius of curvature in millimetres that `law` gives for a ring radius of `rho` pixels in
// the ring table; 0 where it gives none (the ring inside the table's offset, or a curvature
// that is not positive).
double MirrorRadiusMm(const MirrorLaw& law, double rho);

// Whether ring j's mirror law and line come from one calibration: both give the radius
// kMirrorCheckRadiusMm (the middle of the reference spheres) at the same ring radius within
// kMirrorCheckDioptres.  A ring whose line has no slope is not compared.
inline constexpr double kMirrorCheckRadiusMm = 8.3;
inline constexpr double kMirrorCheckDioptres = 0.1;
bool MirrorLawMatchesLine(const MirrorLaw& law, const RingCoefficients& line);

// The least-squares mirror law of every ring over the four spheres, in dioptres (1 / R against
// 1 / (ρ − offset)); arguments and limits as FitRingCalibration.  Throws ConvertError when a
// ring's radii are all equal or one lies within the table's offset.
std::vector<MirrorLaw> FitMirrorLaws(const std::array<double, 4>& sphereRadiiMm,
                                     const std::array<std::vector<double>, 4>& rho, int rings);

// The ring edge detector whose radii a calibration was fitted to.  The ring radii of one image
// differ between detectors by a good part of a pixel, so a calibration is only right for the
// detector that measured its spheres.
enum class RingEdgeDetector {
  WholePixel,  // edges at whole samples of rays through floored pixels (older calibrations)
  SubPixel,    // edges interpolated between samples along the ray's true direction
  // As SubPixel, and each ray's last ring edge, which has neighbours on one side only, is
  // located again with a filter half as wide, which they hardly push.
  SubPixelEvenEnds,
  // As SubPixelEvenEnds, and the ring before the last, and on targets of 16 rings ring 1 (pushed
  // inwards by the reflex inside it more than in proportion as the cornea steepens), are located
  // again with the narrow filter.
  SubPixelBothEnds,
  // As SubPixelBothEnds, and ring 1 of either target is then placed at the centroid of its grey
  // step, which the pixel grid does not move (the narrow filter's crossing moves by up to 0.03
  // pixel with the edge's place between two samples, 0.05 D on ring 1 of 32).
  SubPixelFirstByCentroid,
};

// The detector a calibration made now records and the processing of its spheres uses.
inline constexpr RingEdgeDetector kNewestRingEdgeDetector =
    RingEdgeDetector::SubPixelFirstByCentroid;

// The file beside "Coef.txt" naming the detector in one word (line 1), and for a calibration
// that also fitted the mirror law, that law of ring 1, 2, ... (two lines each, c then d, numbers
// with a point).  A calibration directory without it was made before the file existed, by the
// whole-pixel detector; one with the word alone converts ring radii with "Coef.txt"'s lines.
inline constexpr const char* kDetectorFileName = "Detector.txt";

// The detector of the calibration whose coefficient file is `coefFile` (read from the detector
// file in the same directory; WholePixel when there is none).  Throws ConvertError when the file
// names no detector this program knows, IoError when it cannot be read.
RingEdgeDetector ReadRingEdgeDetector(const std::string& coefFile);
// The mirror laws the detector file beside `coefFile` records; empty when there is no file or
// it records none.  Throws ConvertError on a line that is no number or an odd number of lines,
// IoError when it cannot be read.
std::vector<MirrorLaw> ReadMirrorLaws(const std::string& coefFile);
// Writes the detector file into the calibration directory `dir`, with the mirror laws of the
// calibration when it fitted them.  Throws IoError.
void WriteRingEdgeDetector(const std::string& dir, RingEdgeDetector detector,
                           const std::vector<MirrorLaw>& laws = {});

}  // namespace zv
