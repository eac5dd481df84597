// The codes the generators have given, read by the workstations' user, which may not use the
// generators itself.
#pragma once
#include <string>

#include "UfrmDataModule.h"

namespace zv::data {

// The last code the generator of `tabela` ("Medicos", "Pacientes", "Exames" or "Laudos") gave,
// 0 while the table is empty: through the procedure IndicesCodigos, or on a database made
// before it, straight from the generator as such a database still allows.
int UltimoCodigoGerado(TDMPrincipal& dm, const std::string& tabela);

}  // namespace zv::data
