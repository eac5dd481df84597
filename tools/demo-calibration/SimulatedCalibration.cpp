/*
 * Renders four reference spheres with the Placido simulator and processes their rings the way the
 * processing module does. Each sphere's mean ring radii are written to a numbered sphere file. The
 * per-ring calibration is fitted from those radii and written to the coefficient file, along with
 * the detector file and its mirror laws.
 */
#include "SimulatedCalibration.h"

#include <array>
#include <optional>

#include "DetectorImage.h"
#include "NumberFormat.h"
#include "PlacidoRenderer.h"
#include "ProcessingSession.h"
#include "RingCalibration.h"
#include "TextFile.h"
#include "UnattendedDialogs.h"

namespace zv {

int SimulatedScanStart(int rings) {
  // The 16-ring target starts at 14, and any other count (32 included) starts at 8.
  return rings == 16 ? 14 : 8;
}

std::vector<double> SimulatedSphereRings(double radiusMm, int rings, RingEdgeDetector detector) {
  const int scanStart = SimulatedScanStart(rings);
  UnattendedDialogs dialogs;
  placido::Scene scene;
  scene.cornea.apicalRadiusMm = radiusMm;
  scene.rings = rings;
  vessik::ProcessingSession session(rings, placido::MillimetresPerPixel(), "", dialogs);
  session.DefineDetector(detector);
  session.ProcessaAneis(DetectorImage(placido::Render(scene)), 320, 240, scanStart);
  session.Interpolar();
  return session.RaiosMedios();
}

void WriteSimulatedCalibration(const std::string& coefFile, int rings, RingEdgeDetector detector) {
  const std::array<double, 4> spheres = {7.73, 8.05, 8.34, 8.91};
  std::array<std::vector<double>, 4> rho;
  for (int s = 0; s < 4; ++s) {
    // The sphere file as the processing module writes it ("1.txt".."4.txt" beside Coef.txt);
    // the fit uses the numbers as written, like the calibration window.
    std::vector<std::string> lines{FormatFloat("0.00", spheres[s])};
    for (double r : SimulatedSphereRings(spheres[s], rings, detector)) {
      lines.push_back(FormatFloat("0.000", r));
      // The fit uses the value parsed back from the three-decimal text, not the raw radius. For
      // example, 123.45678 is written as "123.457" and fitted as 123.457.
      rho[s].push_back(StrToFloat(lines.back()));
    }
    WriteTextLines(JoinPath(ParentDirectory(coefFile), std::to_string(s + 1) + ".txt"), lines);
  }
  // Both fits need all four spheres' radii, so they run only after the loop has processed every
  // sphere.
  WriteTextLines(coefFile, CoefLines(FitRingCalibration(spheres, rho, rings), rings));
  WriteRingEdgeDetector(ParentDirectory(coefFile), detector,
                        FitMirrorLaws(spheres, rho, rings));
}

}  // namespace zv
