/*
 * Runs the reads and writes of the report table through the data module's single IBOperation
 * dataset. Each method takes that dataset from Operation, binds named parameters, then either
 * executes or reads the first row. Because every call shares the one dataset, a new Operation call
 * closes whatever the previous call left open. Writes commit through PCommitDataBase, which a
 * TransacaoUnica can hold back. MarcaBackupLaudo and ZeraBackupLaudos leave the commit to their
 * caller.
 */
#include "UDLaudos.h"

#include <vector>

#include "CodigosGerados.h"
#include "ConflitoDeBloqueio.h"
#include "NumberFormat.h"
#include "QueryHelpers.h"

namespace zv::data {
namespace {

// The statement for the eye: `select` followed by the column of that eye's exam.
std::string ForEye(const std::string& select, const std::string& olho) {
  if (olho == "OS" || olho == "Esquerdo") return select + "MedidaOS=:CodigoExame";
  if (olho == "OD" || olho == "Direito") return select + "MedidaOD=:CodigoExame";
  return {};
}

}  // namespace

int TDLaudos::InsereLaudo(int codPaciente, int medidaOD, int medidaOS, const std::string& backup,
                          const DateTime& data, const DateTime& hora) {
  auto& q = dm_.Operation(
      "Execute Procedure InsertLaudos :CodPaciente,:MedidaOD,:MedidaOS,:Backup,:Data,:Hora");
  q.SetParam("CodPaciente", codPaciente);
  q.SetParam("MedidaOD", medidaOD);
  q.SetParam("MedidaOS", medidaOS);
  q.SetParam("Backup", backup);
  q.SetParam("Data", fb::SqlDate{data});
  q.SetParam("Hora", fb::SqlTime{hora});
  q.ExecSQL();
  int codigo = 0;
  // The procedure's returned Codigo is used only when the result exposes that field; otherwise the
  // code comes from the MAX lookup below.
  if (q.HasField("Codigo")) {
    codigo = static_cast<int>(q.FieldByName("Codigo").AsInteger());
  } else {
    // A database made before the procedure returned the code: the newest row with exactly
    // these values, looked up before the commit.
    auto& busca = dm_.Operation(
        "SELECT MAX(Codigo) AS Codigo FROM Laudos WHERE CodPaciente=:CodPaciente AND "
        "MedidaOD=:MedidaOD AND MedidaOS=:MedidaOS AND Data=:Data AND Hora=:Hora");
    // busca is the same IBOperation as q: Operation has closed q and replaced its statement, so
    // the q.Close() below closes this lookup.
    busca.SetParam("CodPaciente", codPaciente);
    busca.SetParam("MedidaOD", medidaOD);
    busca.SetParam("MedidaOS", medidaOS);
    busca.SetParam("Data", fb::SqlDate{data});
    busca.SetParam("Hora", fb::SqlTime{hora});
    codigo = FirstRowInt(busca, "Codigo");
  }
  q.Close();
  dm_.PCommitDataBase();
  return codigo;
}

void TDLaudos::MarcaBackupLaudo(int codigo, const std::string& backup) {
  auto& q = dm_.Operation("Execute Procedure UpdateBackupLaudoByCodigo :Codigo,:Backup");
  q.SetParam("Codigo", codigo);
  q.SetParam("Backup", backup);
  q.ExecSQL();
}

bool TDLaudos::ZeraBackupLaudos() {
  try {
    dm_.Operation("Execute Procedure ZeraBackupLaudos").ExecSQL();
    return true;
  } catch (const fb::DatabaseError&) {
    return false;
  }
}

void TDLaudos::ExcluiLaudo(int codigo) {
  auto& q = dm_.Operation("Execute Procedure DeleteLaudosByCodigo :Codigo");
  q.SetParam("Codigo", codigo);
  // ExecSQL runs inside RepeteEmConflito with the operator's message and reason; if it throws, the
  // commit below is never reached.
  RepeteEmConflito([&] { q.ExecSQL(); },
                   "O laudo " + std::to_string(codigo) + " não pôde ser excluído",
                   "outra estação está gravando este laudo");
  dm_.PCommitDataBase();
}

bool TDLaudos::ExisteLaudo(int codigo, int codPaciente) {
  auto& q = dm_.Operation(
      "SELECT COUNT(*) FROM Laudos WHERE Codigo=:Codigo AND CodPaciente=:CodPaciente");
  q.SetParam("Codigo", codigo);
  q.SetParam("CodPaciente", codPaciente);
  // Both code and patient must match, so a code whose row belongs to another patient gives false.
  return FirstRowInt(q, "COUNT") > 0;
}

int TDLaudos::ContaLaudos() {
  return FirstRowInt(dm_.Operation("SELECT COUNT(*) FROM Laudos"), "COUNT");
}

int TDLaudos::IndiceLaudos() {
  return UltimoCodigoGerado(dm_, "Laudos");
}

int TDLaudos::ContaLaudosSemBackup() {
  auto& q = dm_.Operation("SELECT COUNT(*) FROM Laudos WHERE Laudos.Backup=:Backup");
  // Plain equality in SQL, so rows whose Backup is NULL are not counted.
  q.SetParam("Backup", "");
  return FirstRowInt(q, "COUNT");
}

int TDLaudos::ContaLaudosDoExame(int codigoExame, const std::string& olho) {
  auto& q = dm_.Operation(ForEye("SELECT COUNT(*) FROM Laudos WHERE ", olho));
  q.SetParam("CodigoExame", codigoExame);
  return FirstRowInt(q, "COUNT");
}

void TDLaudos::ExcluiLaudosDoExame(int codigoExame, const std::string& olho) {
  auto& q = dm_.Operation(ForEye("SELECT Codigo FROM Laudos WHERE ", olho));
  q.SetParam("CodigoExame", codigoExame);
  q.Open();
  // The codes are copied out and the dataset closed before any delete, because ExcluiLaudo calls
  // Operation, which closes IBOperation, the dataset this loop reads.
  std::vector<std::string> codes;
  for (; !q.Eof(); q.Next()) codes.push_back(q.FieldByName("Codigo").AsString());
  q.Close();
  // Each delete commits on its own, so a failure midway leaves the earlier reports already
  // deleted.
  for (const std::string& code : codes) ExcluiLaudo(StrToInt(code));
}

}  // namespace zv::data
