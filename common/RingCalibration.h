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

// The ring edge detector whose radii a calibration was fitted to.  The ring radii of one image
// differ between detectors by a good part of a pixel, so a calibration is only right for the
// detector that measured its spheres.
enum class RingEdgeDetector {
  WholePixel,  // edges at whole samples of rays through floored pixels (older calibrations)
  SubPixel,    // edges interpolated between samples along the ray's true direction
  // As SubPixel, and each ray's last ring edge, which has neighbours on one side only, is
  // located again with a filter half as wide, which they hardly push.
  SubPixelEvenEnds,
};

// The detector a calibration made now records and the processing of its spheres uses.
inline constexpr RingEdgeDetector kNewestRingEdgeDetector = RingEdgeDetector::SubPixelEvenEnds;

// The file beside "Coef.txt" naming the detector in one word.  A calibration directory without
// it was made before the file existed, by the whole-pixel detector.
inline constexpr const char* kDetectorFileName = "Detector.txt";

// The detector of the calibration whose coefficient file is `coefFile` (read from the detector
// file in the same directory; WholePixel when there is none).  Throws ConvertError when the file
// names no detector this program knows, IoError when it cannot be read.
RingEdgeDetector ReadRingEdgeDetector(const std::string& coefFile);
// Writes the detector file into the calibration directory `dir`.  Throws IoError.
void WriteRingEdgeDetector(const std::string& dir, RingEdgeDetector detector);

}  // namespace zv
