/*
 * Fits, checks, stores and reloads the per-ring calibration that turns a ring radius in pixels
 * into a radius of curvature in millimetres. FitRingCalibration gives each ring a straight line,
 * and FitMirrorLaws gives each ring a law that is linear in the inverse of the ring radius. Both
 * go through the same least-squares helper and fit only as many rings as every sphere has.
 * CoefLines and CoefValue write and parse "Coef.txt". The detector file holds the detector word
 * and then the mirror laws, and the read functions expect that layout back.
 */
#include "RingCalibration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "Errors.h"
#include "NumberFormat.h"
#include "TextFile.h"

namespace zv {

double CoefValue(std::string line, int lineNumber) {
  // The text is changed only when it has no point, so "1,25" becomes "1.25" while "1.25" and
  // "1,000.5" are left as they are.
  if (line.find('.') == std::string::npos) std::replace(line.begin(), line.end(), ',', '.');
  double value = 0;
  if (!TryStrToFloat(line, value))
    throw ConvertError("Coef.txt, linha " + std::to_string(lineNumber) + ": '" + line +
                       "' não é um número válido");
  // The comparison is negated so that NaN, for which every comparison is false, is rejected along
  // with values of magnitude 1000 or more.
  if (!(std::fabs(value) < kCoefficientLimit))
    throw ConvertError("Coef.txt, linha " + std::to_string(lineNumber) + ": '" + line +
                       "' está fora da faixa de um coeficiente de calibração");
  return value;
}

namespace {

// The least-squares line y = intercept + slope·x through four points; false when the four x
// are equal.
bool FitLine(const std::array<double, 4>& x, const std::array<double, 4>& y, double& intercept,
             double& slope) {
  double sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (int s = 0; s < 4; ++s) {
    sx += x[s];
    sy += y[s];
    sxy += x[s] * y[s];
    sxx += x[s] * x[s];
  }
  // The value g is four times the sum of squared deviations of x, so it is zero only when all four
  // x are equal. For x = 1,2,3,4 and y = 2,4,6,8, the sums are sx=10, sy=20, sxy=60 and sxx=30,
  // which gives g=20, intercept 0 and slope 2.
  const double g = 4 * sxx - sx * sx;
  if (g == 0) return false;
  intercept = (sxx * sy - sx * sxy) / g;
  slope = (4 * sxy - sx * sy) / g;
  return true;
}

size_t FittedRings(const std::array<std::vector<double>, 4>& rho, int rings) {
  // A negative ring count is clamped to zero, and the shortest sphere list then caps the count, so
  // rho[s][j] below always stays in range.
  size_t fitted = static_cast<size_t>(std::max(rings, 0));
  for (const auto& r : rho) fitted = std::min(fitted, r.size());
  return fitted;
}

ConvertError RingNotFitted(size_t j) {
  return ConvertError("o anel " + std::to_string(j + 1) + " não pode ser ajustado");
}

}  // namespace

std::vector<RingCoefficients> FitRingCalibration(const std::array<double, 4>& sphereRadiiMm,
                                                 const std::array<std::vector<double>, 4>& rho,
                                                 int rings) {
  std::vector<RingCoefficients> out;
  for (size_t j = 0; j < FittedRings(rho, rings); ++j) {
    std::array<double, 4> x;
    for (int s = 0; s < 4; ++s) x[s] = rho[s][j];
    RingCoefficients c;
    // The ring radii in pixels are the x and the sphere radii are the y, so a comes out in
    // millimetres and b in millimetres per pixel.
    if (!FitLine(x, sphereRadiiMm, c.a, c.b)) throw RingNotFitted(j);
    out.push_back(c);
  }
  return out;
}

double MirrorRadiusMm(const MirrorLaw& law, double rho) {
  const double edge = rho - kRingTableOffsetPx;
  // The test is written as !(edge > 0) so that a NaN radius also gives 0. For example, with
  // c=0.05, d=10 and rho=100.875, the edge is 100, the curvature is 0.15 and the radius is about
  // 6.67 mm.
  if (!(edge > 0)) return 0;
  const double curvature = law.c + law.d / edge;
  return curvature > 0 ? 1 / curvature : 0;
}

bool MirrorLawMatchesLine(const MirrorLaw& law, const RingCoefficients& line) {
  if (line.b == 0) return true;
  // The line is inverted to find the ring radius at which it gives 8.3 mm. The law's radius at
  // that same ring radius is then compared with 8.3 mm in keratometric dioptres.
  const double radius = MirrorRadiusMm(law, (kMirrorCheckRadiusMm - line.a) / line.b);
  return radius > 0 && std::fabs(kKeratometricIndex / radius -
                                 kKeratometricIndex / kMirrorCheckRadiusMm) <= kMirrorCheckDioptres;
}

std::vector<MirrorLaw> FitMirrorLaws(const std::array<double, 4>& sphereRadiiMm,
                                     const std::array<std::vector<double>, 4>& rho, int rings) {
  std::array<double, 4> curvature;
  for (int s = 0; s < 4; ++s) curvature[s] = 1 / sphereRadiiMm[s];
  std::vector<MirrorLaw> out;
  for (size_t j = 0; j < FittedRings(rho, rings); ++j) {
    std::array<double, 4> inverse;
    for (int s = 0; s < 4; ++s) {
      const double edge = rho[s][j] - kRingTableOffsetPx;
      // A ring inside the offset would make 1/edge infinite or negative, so the whole fit is
      // refused instead.
      if (!(edge > 0)) throw RingNotFitted(j);
      inverse[s] = 1 / edge;
    }
    MirrorLaw law;
    if (!FitLine(inverse, curvature, law.c, law.d)) throw RingNotFitted(j);
    out.push_back(law);
  }
  return out;
}

std::vector<std::string> CoefLines(const std::vector<RingCoefficients>& fit, int rings) {
  std::vector<std::string> lines;
  for (int j = 0; j < rings; ++j) {
    // Missing rings are written as 0 and 0, and a ring count of zero or less gives no lines.
    const RingCoefficients c = j < static_cast<int>(fit.size()) ? fit[j] : RingCoefficients{};
    lines.push_back(FloatToStr(c.a));
    lines.push_back(FloatToStr(c.b));
  }
  return lines;
}

namespace {

// The detector file's word for each detector, in the order of the enumeration.
constexpr const char* kDetectorWords[] = {"pixel", "subpixel", "subpixel-ends",
                                          "subpixel-both-ends", "subpixel-first-centroid"};

}  // namespace

namespace {

std::string DetectorFileBeside(const std::string& coefFile) {
  return JoinPath(ParentDirectory(coefFile), kDetectorFileName);
}

}  // namespace

RingEdgeDetector ReadRingEdgeDetector(const std::string& coefFile) {
  const std::string file = DetectorFileBeside(coefFile);
  if (!FileExists(file)) return RingEdgeDetector::WholePixel;
  const std::vector<std::string> lines = ReadTextLines(file);
  std::string word = lines.empty() ? std::string() : lines.front();
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  // All whitespace is removed and the word is lowercased, so " SubPixel \r" matches "subpixel".
  // Only the first line is read.
  word.erase(std::remove_if(word.begin(), word.end(), blank), word.end());
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t i = 0; i < std::size(kDetectorWords); ++i)
    if (word == kDetectorWords[i]) return static_cast<RingEdgeDetector>(i);
  throw ConvertError(std::string(kDetectorFileName) + ": '" + word +
                     "' não é um detector de anéis conhecido; faça uma nova calibração");
}

std::vector<MirrorLaw> ReadMirrorLaws(const std::string& coefFile) {
  const std::string file = DetectorFileBeside(coefFile);
  if (!FileExists(file)) return {};
  std::vector<std::string> lines = ReadTextLines(file);
  const auto blank = [](const std::string& l) {
    return l.find_first_not_of(" \t") == std::string::npos;
  };
  while (!lines.empty() && blank(lines.back())) lines.pop_back();
  // After the detector word the lines come in c,d pairs, so the count must be odd. An empty file
  // is therefore also rejected.
  if (lines.size() % 2 == 0)
    throw ConvertError(std::string(kDetectorFileName) +
                       ": a lei de um anel está incompleta; faça uma nova calibração");
  std::vector<MirrorLaw> laws;
  // The loop starts at 1 to skip the word. With five lines, i is 1 and then 3, which gives two
  // laws, and i+1 in the message is the 1-based line of c.
  for (size_t i = 1; i + 1 < lines.size(); i += 2) {
    MirrorLaw law;
    if (!TryStrToFloat(lines[i], law.c) || !TryStrToFloat(lines[i + 1], law.d) ||
        !std::isfinite(law.c) || !std::isfinite(law.d))
      throw ConvertError(std::string(kDetectorFileName) + ", linha " + std::to_string(i + 1) +
                         ": não é um número válido; faça uma nova calibração");
    laws.push_back(law);
  }
  return laws;
}

void WriteRingEdgeDetector(const std::string& dir, RingEdgeDetector detector,
                           const std::vector<MirrorLaw>& laws) {
  std::vector<std::string> lines = {kDetectorWords[static_cast<std::size_t>(detector)]};
  for (const MirrorLaw& law : laws) {
    lines.push_back(FloatToStr(law.c));
    lines.push_back(FloatToStr(law.d));
  }
  // The file is written with WriteTextLines, which replaces it through WriteFileAtomic.
  WriteTextLines(JoinPath(dir, kDetectorFileName), lines);
}

}  // namespace zv
