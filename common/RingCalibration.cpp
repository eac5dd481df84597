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
  if (line.find('.') == std::string::npos) std::replace(line.begin(), line.end(), ',', '.');
  double value = 0;
  if (!TryStrToFloat(line, value))
    throw ConvertError("Coef.txt, linha " + std::to_string(lineNumber) + ": '" + line +
                       "' não é um número válido");
  if (!(std::fabs(value) < kCoefficientLimit))
    throw ConvertError("Coef.txt, linha " + std::to_string(lineNumber) + ": '" + line +
                       "' está fora da faixa de um coeficiente de calibração");
  return value;
}

std::vector<RingCoefficients> FitRingCalibration(const std::array<double, 4>& sphereRadiiMm,
                                                 const std::array<std::vector<double>, 4>& rho,
                                                 int rings) {
  size_t fitted = static_cast<size_t>(std::max(rings, 0));
  for (const auto& r : rho) fitted = std::min(fitted, r.size());
  std::vector<RingCoefficients> out;
  for (size_t j = 0; j < fitted; ++j) {
    double sRho = 0, sR = 0, sRhoR = 0, sRhoRho = 0;
    for (int s = 0; s < 4; ++s) {
      sRho += rho[s][j];
      sR += sphereRadiiMm[s];
      sRhoR += rho[s][j] * sphereRadiiMm[s];
      sRhoRho += rho[s][j] * rho[s][j];
    }
    const double g = 4 * sRhoRho - sRho * sRho;
    if (g == 0) throw ConvertError("o anel " + std::to_string(j + 1) + " não pode ser ajustado");
    out.push_back({(sRhoRho * sR - sRho * sRhoR) / g, (4 * sRhoR - sRho * sR) / g});
  }
  return out;
}

std::vector<std::string> CoefLines(const std::vector<RingCoefficients>& fit, int rings) {
  std::vector<std::string> lines;
  for (int j = 0; j < rings; ++j) {
    const RingCoefficients c = j < static_cast<int>(fit.size()) ? fit[j] : RingCoefficients{};
    lines.push_back(FloatToStr(c.a));
    lines.push_back(FloatToStr(c.b));
  }
  return lines;
}

namespace {

// The detector file's word for each detector, in the order of the enumeration.
constexpr const char* kDetectorWords[] = {"pixel", "subpixel", "subpixel-ends"};

}  // namespace

RingEdgeDetector ReadRingEdgeDetector(const std::string& coefFile) {
  const std::string file = JoinPath(ParentDirectory(coefFile), kDetectorFileName);
  if (!FileExists(file)) return RingEdgeDetector::WholePixel;
  const std::vector<std::string> lines = ReadTextLines(file);
  std::string word = lines.empty() ? std::string() : lines.front();
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  word.erase(std::remove_if(word.begin(), word.end(), blank), word.end());
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t i = 0; i < std::size(kDetectorWords); ++i)
    if (word == kDetectorWords[i]) return static_cast<RingEdgeDetector>(i);
  throw ConvertError(std::string(kDetectorFileName) + ": '" + word +
                     "' não é um detector de anéis conhecido; faça uma nova calibração");
}

void WriteRingEdgeDetector(const std::string& dir, RingEdgeDetector detector) {
  WriteTextLines(JoinPath(dir, kDetectorFileName),
                 {kDetectorWords[static_cast<std::size_t>(detector)]});
}

}  // namespace zv
