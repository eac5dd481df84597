#include <gtest/gtest.h>

#include "Errors.h"
#include "RingCalibration.h"
#include "TestPaths.h"
#include "TextFile.h"

namespace zv {
namespace {

TEST(RingCalibration, FitsALinePerRingAndPadsTheFile) {
  // Ring 1 lies exactly on R = 2 + 0.05·ρ; ring 2 on R = 1 + 0.025·ρ.
  const std::array<double, 4> spheres = {7.73, 8.05, 8.34, 8.91};
  std::array<std::vector<double>, 4> rho;
  for (int s = 0; s < 4; ++s) rho[s] = {(spheres[s] - 2) / 0.05, (spheres[s] - 1) / 0.025};
  const auto fit = FitRingCalibration(spheres, rho, 16);
  ASSERT_EQ(fit.size(), 2u);
  EXPECT_NEAR(fit[0].a, 2, 1e-9);
  EXPECT_NEAR(fit[0].b, 0.05, 1e-12);
  EXPECT_NEAR(fit[1].a, 1, 1e-9);
  const auto lines = CoefLines(fit, 3);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "0");
  EXPECT_EQ(lines[5], "0");
  EXPECT_EQ(FitRingCalibration(spheres, rho, 1).size(), 1u);  // at most N rings

  for (auto& r : rho) r = {100};  // one ring seen at the same radius on every sphere
  EXPECT_THROW(FitRingCalibration(spheres, rho, 16), ConvertError);
}

// Four spheres whose rings lie exactly on a mirror law give that law back.  Ring 1 follows
// 1/R = 0.02 + 2.5 / (ρ − 0.875): on the 8.34 mm sphere ρ = 0.875 + 2.5 / (1/8.34 − 0.02)
// = 25.899 px.
TEST(RingCalibration, FitsTheMirrorLawOfEveryRing) {
  const std::array<double, 4> spheres = {7.73, 8.05, 8.34, 8.91};
  std::array<std::vector<double>, 4> rho;
  for (int s = 0; s < 4; ++s)
    rho[s] = {0.875 + 2.5 / (1 / spheres[s] - 0.02), 0.875 + 9.0 / (1 / spheres[s] + 0.01)};
  EXPECT_NEAR(rho[2][0], 25.899, 1e-3);
  const auto laws = FitMirrorLaws(spheres, rho, 16);
  ASSERT_EQ(laws.size(), 2u);
  EXPECT_NEAR(laws[0].c, 0.02, 1e-12);
  EXPECT_NEAR(laws[0].d, 2.5, 1e-10);
  EXPECT_NEAR(laws[1].c, -0.01, 1e-12);
  EXPECT_NEAR(laws[1].d, 9.0, 1e-10);
  EXPECT_NEAR(MirrorRadiusMm(laws[0], 25.899), 8.34, 1e-4);
  EXPECT_EQ(FitMirrorLaws(spheres, rho, 1).size(), 1u);  // at most N rings

  // No radius where the ring lies inside the table's offset or the curvature is not positive.
  EXPECT_EQ(MirrorRadiusMm({0.02, 2.5}, 0.875), 0.0);
  EXPECT_EQ(MirrorRadiusMm({-0.5, 2.5}, 20), 0.0);
  for (auto& r : rho) r[0] = 0.5;  // ring 1 inside the offset on every sphere
  EXPECT_THROW(FitMirrorLaws(spheres, rho, 16), ConvertError);
}

// The detector file: the word, then each ring's law; written and read back to the digit, and
// a word alone (calibrations made before the laws) or a broken law read as it must.
TEST(RingCalibration, DetectorFileCarriesTheMirrorLaws) {
  test::TempDir dir;
  const std::string coef = dir / "Coef.txt";
  EXPECT_TRUE(ReadMirrorLaws(coef).empty());  // no detector file
  const std::vector<MirrorLaw> laws = {{0.0213456789012345, 2.53}, {-0.01, 9}};
  WriteRingEdgeDetector(dir.path(), RingEdgeDetector::SubPixelEvenEnds, laws);
  EXPECT_EQ(ReadRingEdgeDetector(coef), RingEdgeDetector::SubPixelEvenEnds);
  const auto back = ReadMirrorLaws(coef);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_DOUBLE_EQ(back[0].c, 0.0213456789012345);
  EXPECT_DOUBLE_EQ(back[1].d, 9);

  struct Caso {
    std::vector<std::string> lines;
    bool refused;
  } casos[] = {
      {{"subpixel-ends"}, false},
      {{"subpixel-ends", "", " "}, false},
      {{"subpixel-ends", "0.02"}, true},
      {{"subpixel-ends", "0.02", "2.5", "0.03"}, true},
      {{"subpixel-ends", "0.02", "dois"}, true},
  };
  for (const Caso& c : casos) {
    WriteTextLines(dir / kDetectorFileName, c.lines);
    if (c.refused) {
      EXPECT_THROW(ReadMirrorLaws(coef), ConvertError) << c.lines.size();
    } else {
      EXPECT_TRUE(ReadMirrorLaws(coef).empty()) << c.lines.size();
    }
  }
}

}  // namespace
}  // namespace zv
