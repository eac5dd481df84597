/*
 * Reads and writes the doctor table through the data module's shared IBOperation dataset. Insert,
 * update and delete each end with PCommitDataBase. Update and delete run through RepeteEmConflito,
 * sharing one reason text. AbreMedicos toggles the IBMedicos dataset that the module reopens after
 * each commit.
 */
#include "UDMedicos.h"

#include "CodigosGerados.h"
#include "ConflitoDeBloqueio.h"
#include "QueryHelpers.h"

namespace zv::data {
namespace {

const char* const kMotivo = "outra estação está gravando dados deste médico";

// Sets the twenty named parameters that the insert and the update statements share; Codigo is
// bound separately by the update.
void BindDoctor(fb::Dataset& q, const DadosMedico& m) {
  q.SetParam("Nome", m.nome);
  q.SetParam("Rg", m.rg);
  q.SetParam("CPF", m.cpf);
  q.SetParam("Crm", m.crm);
  q.SetParam("Sexo", m.sexo);
  q.SetParam("EstadoCivil", m.estadoCivil);
  q.SetParam("Conjuge", m.conjuge);
  q.SetParam("DataNascimento", m.dataNascimento);
  q.SetParam("Naturalidade", m.naturalidade);
  q.SetParam("NaturalidadeEstado", m.naturalidadeEstado);
  q.SetParam("Pai", m.pai);
  q.SetParam("Mae", m.mae);
  q.SetParam("Rua", m.rua);
  q.SetParam("Complemento", m.complemento);
  q.SetParam("Bairro", m.bairro);
  q.SetParam("Cidade", m.cidade);
  q.SetParam("Estado", m.estado);
  q.SetParam("Cep", m.cep);
  q.SetParam("Fone", m.fone);
  q.SetParam("Celular", m.celular);
}

}  // namespace

void TDMedicos::InsereMedico(const DadosMedico& m) {
  auto& q = dm_.Operation(
      "Execute Procedure InsertMedicos :Nome,:Rg,:CPF,:Crm,:Sexo,:EstadoCivil,:Conjuge,"
      ":DataNascimento,:Naturalidade,:NaturalidadeEstado,:Pai,:Mae,:Rua,:Complemento,:Bairro,"
      ":Cidade,:Estado,:Cep,:Fone,:Celular");
  BindDoctor(q, m);
  // The insert runs ExecSQL directly; the doctor's code is not bound here.
  q.ExecSQL();
  dm_.PCommitDataBase();
}

void TDMedicos::AtualizaMedico(int codigo, const DadosMedico& m) {
  auto& q = dm_.Operation(
      "Execute Procedure UpdateMedicosByCodigo :Codigo,:Nome,:Rg,:CPF,:Crm,:Sexo,:EstadoCivil,"
      ":Conjuge,:DataNascimento,:Naturalidade,:NaturalidadeEstado,:Pai,:Mae,:Rua,:Complemento,"
      ":Bairro,:Cidade,:Estado,:Cep,:Fone,:Celular");
  q.SetParam("Codigo", codigo);
  BindDoctor(q, m);
  // If RepeteEmConflito throws, the commit below is skipped.
  RepeteEmConflito([&] { q.ExecSQL(); },
                   "Os dados do médico " + m.nome + " não puderam ser alterados", kMotivo);
  dm_.PCommitDataBase();
}

void TDMedicos::ExcluiMedico(int codigo) {
  auto& q = dm_.Operation("Execute Procedure DeleteMedicosByCodigo :Codigo");
  q.SetParam("Codigo", codigo);
  RepeteEmConflito([&] { q.ExecSQL(); },
                   "O médico " + std::to_string(codigo) + " não pôde ser excluído", kMotivo);
  dm_.PCommitDataBase();
}

std::string TDMedicos::NomeDoMedico(int codigo) {
  auto& q = dm_.Operation("SELECT Nome FROM Medicos WHERE Medicos.Codigo=:Codigo");
  q.SetParam("Codigo", codigo);
  return FirstRowText(q, "Nome");
}

int TDMedicos::CodigoDoMedico(const std::string& nome) {
  auto& q = dm_.Operation("SELECT Codigo FROM Medicos WHERE Medicos.Nome=:NomeMedico");
  q.SetParam("NomeMedico", nome);
  // The name must match exactly; without ORDER BY, which of several same-named doctors comes first
  // is not defined.
  return FirstRowInt(q, "Codigo");
}

int TDMedicos::ContaMedicos() {
  return FirstRowInt(dm_.Operation("SELECT COUNT(*) FROM Medicos"), "COUNT");
}

int TDMedicos::IndiceMedicos() {
  return UltimoCodigoGerado(dm_, "Medicos");
}

void TDMedicos::AbreMedicos(bool aberto) {
  // PCommitDataBase and PRollbackDataBase reopen IBMedicos, so a close here lasts only until the
  // next commit or rollback.
  if (aberto)
    dm_.IBMedicos.Open();
  else
    dm_.IBMedicos.Close();
}

}  // namespace zv::data
