/*
 * Reads and writes the patient table through the data module's shared IBOperation dataset. Each
 * method binds named parameters, then executes or reads the first row. Insert and update bind the
 * same twenty-two texts of DadosPaciente through BindPatient. The registration date and exam count
 * are set only at insert; later, AtualizaExamesPaciente changes the exam count, together with the
 * last exam. Update and delete go through RepeteEmConflito with the shared reason text.
 */
#include "UDPacientes.h"

#include "CodigosGerados.h"
#include "ConflitoDeBloqueio.h"
#include "QueryHelpers.h"

namespace zv::data {
namespace {

// Why a change of a patient's row may be refused: a save of exams holds the row.
const char* const kMotivo = "outra estação está gravando dados deste paciente";

void BindPatient(fb::Dataset& q, const DadosPaciente& p) {
  q.SetParam("Nome", p.nome);
  q.SetParam("Rg", p.rg);
  q.SetParam("CPF", p.cpf);
  q.SetParam("Sexo", p.sexo);
  q.SetParam("EstadoCivil", p.estadoCivil);
  q.SetParam("Conjuge", p.conjuge);
  q.SetParam("DataNascimento", p.dataNascimento);
  q.SetParam("Naturalidade", p.naturalidade);
  q.SetParam("NaturalidadeEstado", p.naturalidadeEstado);
  q.SetParam("Pai", p.pai);
  q.SetParam("Mae", p.mae);
  q.SetParam("Rua", p.rua);
  q.SetParam("Complemento", p.complemento);
  q.SetParam("Bairro", p.bairro);
  q.SetParam("Cidade", p.cidade);
  q.SetParam("Estado", p.estado);
  q.SetParam("Cep", p.cep);
  q.SetParam("Fone", p.fone);
  q.SetParam("Celular", p.celular);
  q.SetParam("Convenio", p.convenio);
  q.SetParam("Profissao", p.profissao);
  q.SetParam("TipoSang", p.tipoSang);
}

}  // namespace

void TDPacientes::InserePaciente(const DadosPaciente& p, const DateTime& dtCadastro,
                                 int totalExames) {
  auto& q = dm_.Operation(
      "Execute Procedure InsertPacientes :Nome,:Rg,:CPF,:Sexo,:EstadoCivil,:Conjuge,"
      ":DataNascimento,:Naturalidade,:NaturalidadeEstado,:Pai,:Mae,:Rua,:Complemento,:Bairro,"
      ":Cidade,:Estado,:Cep,:Fone,:Celular,:Convenio,:Profissao,:TipoSang,:DtCadastro,"
      ":TotalExames");
  BindPatient(q, p);
  // Bound as a date only, so any time of day in dtCadastro is not passed.
  q.SetParam("DtCadastro", fb::SqlDate{dtCadastro});
  q.SetParam("TotalExames", totalExames);
  q.ExecSQL();
  dm_.PCommitDataBase();
}

void TDPacientes::AtualizaPaciente(int codigo, const DadosPaciente& p) {
  auto& q = dm_.Operation(
      "Execute Procedure UpdatePacientesByCodigo :Codigo,:Nome,:Rg,:CPF,:Sexo,:EstadoCivil,"
      ":Conjuge,:DataNascimento,:Naturalidade,:NaturalidadeEstado,:Pai,:Mae,:Rua,:Complemento,"
      ":Bairro,:Cidade,:Estado,:Cep,:Fone,:Celular,:Convenio,:Profissao,:TipoSang");
  q.SetParam("Codigo", codigo);
  BindPatient(q, p);
  // The update statement has no DtCadastro or TotalExames, so those columns are left to the insert
  // and AtualizaExamesPaciente.
  RepeteEmConflito([&] { q.ExecSQL(); },
                   "Os dados do paciente " + p.nome + " não puderam ser alterados", kMotivo);
  dm_.PCommitDataBase();
}

void TDPacientes::ExcluiPaciente(int codigo) {
  auto& q = dm_.Operation("Execute Procedure DeletePacientesByCodigo :Codigo");
  q.SetParam("Codigo", codigo);
  RepeteEmConflito([&] { q.ExecSQL(); },
                   "O paciente " + std::to_string(codigo) + " não pôde ser excluído", kMotivo);
  dm_.PCommitDataBase();
}

std::string TDPacientes::NomeDoPaciente(int codigo) {
  auto& q = dm_.Operation("SELECT Nome FROM Pacientes WHERE Pacientes.Codigo = :Codigo");
  q.SetParam("Codigo", codigo);
  return FirstRowText(q, "Nome");
}

int TDPacientes::CodigoDoPaciente(const std::string& nome) {
  // The whole row is selected but only Codigo is read; with several patients of that name and no
  // ORDER BY, which row comes first is not defined.
  auto& q = dm_.Operation("SELECT * FROM Pacientes WHERE Pacientes.Nome = :NomePac");
  q.SetParam("NomePac", nome);
  return FirstRowInt(q, "Codigo");
}

int TDPacientes::UltimoCodigoDoPaciente(const std::string& nome) {
  // MAX makes the choice fixed: for two patients of that name with codes 7 and 12, this returns
  // 12.
  auto& q = dm_.Operation("SELECT MAX(Codigo) AS Codigo FROM Pacientes WHERE Nome = :NomePac");
  q.SetParam("NomePac", nome);
  return FirstRowInt(q, "Codigo");
}

void TDPacientes::AtualizaExamesPaciente(int codigo, const std::string& ultimoExame,
                                         int totalExames) {
  auto& q = dm_.Operation(
      "Execute Procedure UpdateExamesPacientesByCodigo :Codigo,:UltimoExame,:TotalExames");
  q.SetParam("Codigo", codigo);
  q.SetParam("UltimoExame", ultimoExame);
  q.SetParam("TotalExames", totalExames);
  // Runs without RepeteEmConflito, unlike the update and delete above.
  q.ExecSQL();
  dm_.PCommitDataBase();
}

int TDPacientes::ContaPacientes() {
  return FirstRowInt(dm_.Operation("SELECT COUNT(*) FROM Pacientes"), "COUNT");
}

int TDPacientes::IndicePacientes() {
  return UltimoCodigoGerado(dm_, "Pacientes");
}

int TDPacientes::ContaPacientesSemExame() {
  auto& q =
      dm_.Operation("SELECT COUNT(*) FROM Pacientes WHERE Pacientes.TotalExames=:TotalExames");
  // Counts rows with TotalExames equal to 0; rows where it is NULL do not match the equality.
  q.SetParam("TotalExames", 0);
  return FirstRowInt(q, "COUNT");
}

int TDPacientes::TotalExamesDoPaciente(int codigo) {
  auto& q = dm_.Operation("SELECT * FROM Pacientes WHERE Pacientes.Codigo = :Codigo");
  q.SetParam("Codigo", codigo);
  // Reads the stored TotalExames column of that patient's row, the value set by the insert or
  // AtualizaExamesPaciente.
  return FirstRowInt(q, "TotalExames");
}

}  // namespace zv::data
