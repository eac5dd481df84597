// The exam rows the command-line exporter reads: one exam, one patient's or every exam of the
// database, with the patient's and the doctor's data, in patient and exam order.
#pragma once
#include <vector>

#include "ExameExportado.h"
#include "UfrmDataModule.h"

namespace zv::exporta {

struct Selecao {
  enum class Tipo { Exame, Paciente, Todos } tipo = Tipo::Todos;
  int codigo = 0;  // the exam or the patient
};

std::vector<IdentificacaoExame> LeExames(data::TDMPrincipal& dm, const Selecao& selecao);

}  // namespace zv::exporta
