// The aberrometry of one exam's tables, as the module computes it before showing it.
#pragma once
#include "MapaCurvatura.h"
#include "UBConstantes.h"
#include "Zernike.h"

namespace aberrometria {

struct AnaliseDoExame {
  mapas::GradePotencia axial;  // the axial map, the detector's bias taken out
  AnaliseZernike zernike;
};

// The exam's power table with the whole-pixel detector's bias taken out (of a copy: the tables
// stay as they are), its axial map, the corneal height reconstructed from the reflection
// geometry of its ring edges (mapas::ReconstroiSuperficie) and the height's Zernike terms over
// a pupil of radius `raioPupilaMm`.  `numAneis` is the cone's ring count.
AnaliseDoExame AnalisaExame(const TMatrizAngAnel& pixels, const TMatrizAng& aneis,
                            const TMatrizAngAnel& dioptrias, int numAneis, double mmPorPixel,
                            double raioPupilaMm);

}  // namespace aberrometria
