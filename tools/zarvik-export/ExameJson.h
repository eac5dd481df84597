// The open export of one exam: a JSON document (UTF-8) with the exam's header, its ring table
// in pixels, millimetres and dioptres, the axial and tangential power grids, the height, the
// Zernike analysis and the keratometry, with units named and "null" wherever nothing was
// measured.  docs/exame-aberto.schema.json describes it.
#pragma once
#include <string>

#include "ExameExportado.h"

namespace zv::exporta {

inline constexpr int kVersaoJson = 1;

std::string MontaJson(const IdentificacaoExame& id, const MedidasExame& m);

// "<patient>-<exam>.json": the file name of an exam's export.
std::string NomeArquivoJson(const IdentificacaoExame& id);

}  // namespace zv::exporta
