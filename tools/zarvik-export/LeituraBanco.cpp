/*
 * Reads exam rows for export in a single query: each exam with its patient and, when present, its
 * doctor and ortho values. The rows are filtered by one exam, one patient or none, and sorted by
 * patient then exam. LeLinha turns each row into an IdentificacaoExame.
 */
#include "LeituraBanco.h"

namespace zv::exporta {

namespace {

IdentificacaoExame LeLinha(const fb::Dataset& q) {
  IdentificacaoExame id;
  id.codigoExame = static_cast<int>(q.FieldByName("Codigo").AsInteger());
  id.codigoPaciente = static_cast<int>(q.FieldByName("CodPaciente").AsInteger());
  id.data = q.FieldByName("Data").AsDateTime();
  id.hora = q.FieldByName("Hora").AsDateTime();
  id.olho = q.FieldByName("Olho").AsString();
  id.tipoExame = q.FieldByName("TipoExame").AsString();
  // A null confidence index leaves indiceConfianca at its default.
  if (!q.FieldByName("IndConf").IsNull()) id.indiceConfianca = q.FieldByName("IndConf").AsFloat();
  // A null ring count is read as 32 rings.
  id.numAneis = q.FieldByName("NumAnel").IsNull()
                    ? 32
                    : static_cast<int>(q.FieldByName("NumAnel").AsInteger());
  id.nomePaciente = q.FieldByName("NomePaciente").AsString();
  id.rg = q.FieldByName("Rg").AsString();
  id.sexo = q.FieldByName("Sexo").AsString();
  DateTime nascimento;
  if (ParseDate(q.FieldByName("DataNascimento").AsString(), nascimento)) id.nascimento = nascimento;
  id.medico = q.FieldByName("NomeMedico").AsString();
  // Sag is null for any exam not of type 'O', since the ExamesOrto join matches only those. Such
  // exams get no orto values.
  if (!q.FieldByName("Sag").IsNull())
    id.orto = ValoresOrto{q.FieldByName("Sag").AsFloat(), q.FieldByName("Div").AsFloat(),
                          q.FieldByName("Raio").AsFloat()};
  return id;
}

}  // namespace

std::vector<IdentificacaoExame> LeExames(data::TDMPrincipal& dm, const Selecao& selecao) {
  // The inner join drops exams whose patient row is missing. A missing doctor only makes
  // NomeMedico null.
  std::string sql =
      "SELECT e.Codigo, e.CodPaciente, e.Data, e.Hora, e.Olho, e.TipoExame, e.IndConf, "
      "e.NumAnel, p.Nome AS NomePaciente, p.Rg, p.Sexo, p.DataNascimento, "
      "m.Nome AS NomeMedico, o.Sag, o.Div, o.Raio "
      "FROM Exames e JOIN Pacientes p ON p.Codigo = e.CodPaciente "
      "LEFT JOIN Medicos m ON m.Codigo = e.CodResp "
      "LEFT JOIN ExamesOrto o ON o.CodExame = e.Codigo AND e.TipoExame = 'O'";
  if (selecao.tipo == Selecao::Tipo::Exame) sql += " WHERE e.Codigo = :Codigo";
  if (selecao.tipo == Selecao::Tipo::Paciente) sql += " WHERE e.CodPaciente = :Codigo";
  sql += " ORDER BY e.CodPaciente, e.Codigo";
  auto& q = dm.Operation(sql);
  if (selecao.tipo != Selecao::Tipo::Todos) q.SetParam("Codigo", selecao.codigo);
  q.Open();
  std::vector<IdentificacaoExame> exames;
  for (; !q.Eof(); q.Next()) exames.push_back(LeLinha(q));
  q.Close();
  return exames;
}

}  // namespace zv::exporta
