/*
 * Loads one exam's measurement files through TBMapOperation and derives from them the maps and
 * indices the exports write. CarregaMedidas copies the raw tables out of the loaded operation,
 * then builds the axial and tangential grids and feeds the axial grid to the surface
 * reconstruction, the keratometry and the screening indices, so those steps must follow the grids.
 * The keratoconus fields are filled in three steps: the ring irregularity is set after
 * CalculaIndicesCeratocone and before PreencheRastreamento reads them. Load failures leave as
 * ExameIlegivel naming the exam.
 */
#include "ExameExportado.h"

#include "AnaliseExame.h"
#include "Elevacao.h"
#include "Errors.h"
#include "UBMapOperation.h"
#include "UnattendedDialogs.h"

namespace zv::exporta {

std::optional<double> MedidasExame::Kmax() const {
  // Nothing when the keratometry is invalid; otherwise the entry PreencheIndices stored at
  // position 8 of indices.
  if (!ceratometria.valida) return std::nullopt;
  return indices[8];
}

std::string NomeDoExame(const IdentificacaoExame& id) {
  return "Exame " + std::to_string(id.codigoExame) + " do paciente " +
         std::to_string(id.codigoPaciente);
}

std::unique_ptr<MedidasExame> CarregaMedidas(const std::string& prefixo, int numAneis,
                                             double fatorCorrecao, const std::string& nomeExame) {
  // Receives the messages the loader would show in a dialog, so a failed load can report the last
  // one as its reason.
  UnattendedDialogs dialogos;
  TBMapOperation operacao(dialogos);
  try {
    if (!operacao.LoadExam(prefixo))
      throw ExameIlegivel(nomeExame + ": " + dialogos.Last() + " (" + prefixo + ")");
  } catch (const ConvertError& erro) {
    throw ExameIlegivel(nomeExame + ": arquivo danificado: " + erro.what());
  } catch (const IoError& erro) {
    throw ExameIlegivel(nomeExame + ": " + erro.what());
  }
  auto m = std::make_unique<MedidasExame>();
  operacao.GetPixelTable(m->pixels);
  operacao.GetDioptreTable(m->dioptrias);
  operacao.GetRingCounts(m->aneis);
  operacao.GetPupil(m->pupila);
  m->centroX = operacao.GetCenterX();
  m->centroY = operacao.GetCenterY();
  // Any ring count other than 16 is taken as 32.
  m->numAneis = numAneis == 16 ? 16 : 32;
  m->mmPorPixel = mapas::MilimetrosPorPixel(fatorCorrecao);
  m->axial = mapas::CalculaGrade(mapas::TipoMapa::Axial, m->pixels, m->aneis, m->dioptrias,
                                 m->numAneis, m->mmPorPixel);
  m->tangencial = mapas::CalculaGrade(mapas::TipoMapa::Tangencial, m->pixels, m->aneis,
                                      m->dioptrias, m->numAneis, m->mmPorPixel);
  // The height and its Zernike terms as the aberrometry module shows them: rebuilt from the
  // reflection geometry of the ring edges.
  m->sagitta =
      mapas::ReconstroiSuperficie(
          m->axial,
          mapas::PerfisDasTabelas(m->pixels, m->aneis, m->dioptrias, m->numAneis, m->mmPorPixel),
          m->numAneis)
          .sagitta;
  m->ceratometria = mapas::CalculaCeratometria(m->axial);
  mapas::PreencheIndices(m->ceratometria, m->axial, m->indices);
  m->ceratocone = mapas::CalculaIndicesCeratocone(m->axial, m->ceratometria);
  m->ceratocone.irregularidadeAneis =
      mapas::IrregularidadeDosAneis(m->pixels, m->aneis, m->dioptrias, m->numAneis);
  mapas::PreencheRastreamento(m->ceratocone, m->indices);
  m->zernike = aberrometria::AnalisaExame(m->pixels, m->aneis, m->dioptrias, m->numAneis,
                                          m->mmPorPixel, kRaioPupilaZernikeMm)
                   .zernike;
  return m;
}

}  // namespace zv::exporta
