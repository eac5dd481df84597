/*
 * Copies the exam's power table, takes the detector's meridional bias out of the copy, builds the
 * axial map and ring profiles from it, reconstructs the corneal height and fits its Zernike terms;
 * the caller's tables stay unchanged.
 */
#include "AnaliseExame.h"

#include <cstring>
#include <memory>

#include "Elevacao.h"
#include "ViesAmostragem.h"

namespace aberrometria {

AnaliseDoExame AnalisaExame(const TMatrizAngAnel& pixels, const TMatrizAng& aneis,
                            const TMatrizAngAnel& dioptrias, int numAneis, double mmPorPixel,
                            double raioPupilaMm) {
  struct Tabela {
    TMatrizAngAnel valores;
  };
  auto corrigidas = std::make_unique<Tabela>();
  // An array type cannot be assigned, so the copy is made bytewise.
  std::memcpy(corrigidas->valores, dioptrias, sizeof(TMatrizAngAnel));
  // Must run before the map and profiles so both use the corrected powers.
  CorrigeViesMeridional(pixels, aneis, numAneis, corrigidas->valores);
  AnaliseDoExame a;
  a.axial = mapas::CalculaGrade(mapas::TipoMapa::Axial, pixels, aneis, corrigidas->valores,
                                numAneis, mmPorPixel);
  const auto perfis =
      mapas::PerfisDasTabelas(pixels, aneis, corrigidas->valores, numAneis, mmPorPixel);
  a.zernike =
      AnalisaSagitta(mapas::ReconstroiSuperficie(a.axial, perfis, numAneis).sagitta, raioPupilaMm);
  return a;
}

}  // namespace aberrometria
