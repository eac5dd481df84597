/*
 * TDExames wraps the Exames table's stored procedures and counting queries. Each method takes a
 * statement from dm_.Operation, binds named parameters and runs it. Most writes commit at once
 * through RunAndCommit, while MarcaBackupExame and ZeraBackupExames do not commit here.
 * ExcluiExame runs its deletion through RepeteEmConflito before committing, and counts and single
 * values are read with FirstRowInt.
 */
#include "UDExames.h"

#include "CodigosGerados.h"
#include "ConflitoDeBloqueio.h"
#include "QueryHelpers.h"

namespace zv::data {

// If ExecSQL raises an exception, the commit is skipped.
void TDExames::RunAndCommit(fb::Dataset& q) {
  q.ExecSQL();
  dm_.PCommitDataBase();
}

void TDExames::InsereExame(int codPaciente, int codResp, const DateTime& data, const DateTime& hora,
                           const std::string& olho, double indConf, const std::string& tipoExame,
                           const std::string& backup, const std::string& diag,
                           const std::string& observacao, int numAneis,
                           const std::string& tipoCone) {
  auto& q = dm_.Operation(
      "Execute Procedure InsertExames :CodPaciente,:CodResp,:Data,:Hora,:Olho,:IndConf,"
      ":TipoExame,:Backup,:Diag,:Observacao,:NumAneis,:TipoCone");
  q.SetParam("CodPaciente", codPaciente);
  q.SetParam("CodResp", codResp);
  // SqlDate and SqlTime wrap the same DateTime type, and the wrapper decides whether the parameter
  // is bound as a date or as a time.
  q.SetParam("Data", fb::SqlDate{data});
  q.SetParam("Hora", fb::SqlTime{hora});
  q.SetParam("Olho", olho);
  q.SetParam("IndConf", indConf);
  q.SetParam("TipoExame", tipoExame);
  q.SetParam("Backup", backup);
  q.SetParam("Diag", diag);
  q.SetParam("Observacao", observacao);
  q.SetParam("NumAneis", numAneis);
  q.SetParam("TipoCone", tipoCone);
  RunAndCommit(q);
}

void TDExames::InsereExameOrto(int codExame, double div, double exc, double raio, double sag) {
  auto& q = dm_.Operation("Execute Procedure InsertExamesOrto :ECodExame,:EDiv,:EExc,:ERaio,:ESag");
  q.SetParam("ECodExame", codExame);
  q.SetParam("EDiv", div);
  q.SetParam("EExc", exc);
  q.SetParam("ERaio", raio);
  q.SetParam("ESag", sag);
  RunAndCommit(q);
}

void TDExames::MarcaBackupExame(int codigo, const std::string& backup) {
  auto& q = dm_.Operation("Execute Procedure UpdateBackupExameByCodigo :Codigo,:Backup");
  q.SetParam("Codigo", codigo);
  q.SetParam("Backup", backup);
  // Executed without a commit in this method.
  q.ExecSQL();
}

bool TDExames::ZeraBackupExames() {
  try {
    // Any fb::DatabaseError becomes false instead of being raised; other exceptions still
    // propagate.
    dm_.Operation("Execute Procedure ZeraBackupExames").ExecSQL();
    return true;
  } catch (const fb::DatabaseError&) {
    return false;
  }
}

void TDExames::AtualizaDiagnostico(int codigo, const std::string& diag) {
  auto& q = dm_.Operation("Execute Procedure UpdateDiagExameByCodigo :Codigo,:Diag");
  q.SetParam("Codigo", codigo);
  q.SetParam("Diag", diag);
  RunAndCommit(q);
}

void TDExames::AtualizaObservacao(int codigo, const std::string& obs) {
  auto& q = dm_.Operation("Execute Procedure UpdateObsExameByCodigo :Codigo,:Obs");
  q.SetParam("Codigo", codigo);
  q.SetParam("Obs", obs);
  RunAndCommit(q);
}

void TDExames::AtualizaTipoCone(int codigo, int cone) {
  auto& q = dm_.Operation("Execute Procedure UpdateTipoConeByCodigo :Codigo,:TipoCone");
  q.SetParam("Codigo", codigo);
  // The cone is bound as its decimal text, so 3 becomes "3".
  q.SetParam("TipoCone", std::to_string(cone));
  RunAndCommit(q);
}

void TDExames::ExcluiExame(int codigo) {
  auto& q = dm_.Operation("Execute Procedure DeleteExamesByCodigo :Codigo");
  q.SetParam("Codigo", codigo);
  // The exam's number and the reason text go to RepeteEmConflito for its message. The commit below
  // follows only if RepeteEmConflito returns without raising.
  RepeteEmConflito([&] { q.ExecSQL(); },
                   "O exame " + std::to_string(codigo) + " não pôde ser excluído",
                   "outra estação está gravando este exame");
  dm_.PCommitDataBase();
}

void TDExames::ExcluiExameOrto(int codExame) {
  auto& q = dm_.Operation("Execute Procedure DeleteExamesOrtoByCodigoExame :CodExame");
  q.SetParam("CodExame", codExame);
  RunAndCommit(q);
}

int TDExames::ResponsavelDoExame(int codigo) {
  auto& q = dm_.Operation("SELECT Exames.CodResp FROM Exames WHERE Exames.Codigo=:Codigo");
  q.SetParam("Codigo", codigo);
  // The responsible's code is read from the CodResp field of the first row.
  return FirstRowInt(q, "CodResp");
}

int TDExames::ContaExames() {
  // The engine names the COUNT(*) column "COUNT", which is the field read here.
  return FirstRowInt(dm_.Operation("SELECT COUNT(*) FROM Exames"), "COUNT");
}

int TDExames::ContaExamesDoMedico(int codMed) {
  auto& q = dm_.Operation("SELECT COUNT(*) FROM Exames WHERE Exames.CodResp=:CodMed");
  q.SetParam("CodMed", codMed);
  return FirstRowInt(q, "COUNT");
}

int TDExames::ContaExamesDoMedicoPaciente(int codMed, int codPac) {
  auto& q = dm_.Operation(
      "SELECT COUNT(*) FROM Exames WHERE Exames.CodResp=:CodMed AND Exames.CodPaciente=:CodPac");
  q.SetParam("CodMed", codMed);
  q.SetParam("CodPac", codPac);
  return FirstRowInt(q, "COUNT");
}

int TDExames::IndiceExames() {
  // The last code generated for Exames, as UltimoCodigoGerado reports it.
  return UltimoCodigoGerado(dm_, "Exames");
}

int TDExames::ContaExamesSemBackup() {
  auto& q = dm_.Operation("SELECT COUNT(*) FROM Exames WHERE Exames.Backup=:Backup");
  // Only exams whose Backup is the empty text are counted, because under SQL's "=" a NULL Backup
  // matches nothing.
  q.SetParam("Backup", "");
  return FirstRowInt(q, "COUNT");
}

}  // namespace zv::data
