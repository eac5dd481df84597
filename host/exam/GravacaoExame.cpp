/*
 * Saves one or more exams of a patient in a single transaction. The steps are: find the doctor's
 * code, lock the patient row, insert each exam row and read back its code, store the ortho values,
 * write the exam's files and pictures, update the patient's count and last-exam text, then commit.
 * GravaExames first sets aside that patient's old orphan files. It then repeats the whole attempt
 * on a lock conflict, deleting the files a failed attempt wrote before it repeats or rethrows.
 * ExamesOrto turns an orthokeratology result into four exams, each carrying a closure that writes
 * its files once its code is known.
 */
#include "GravacaoExame.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "ArquivosOrfaos.h"
#include "ConflitoDeBloqueio.h"
#include "Errors.h"
#include "NumberFormat.h"
#include "Streams.h"
#include "UBArquivosExame.h"
#include "UDArquivos.h"
#include "UDExames.h"
#include "UDPacientes.h"

namespace zv::exam {
namespace {

// Matches the name exactly and takes the first row. A missing doctor, or one whose code is 0,
// throws, which fails the whole attempt.
int CodigoDoMedico(data::TDMPrincipal& dm, const std::string& nome) {
  auto& q = dm.Operation("SELECT * FROM Medicos WHERE Nome=:NomeMedico");
  q.SetParam("NomeMedico", nome);
  q.Open();
  const int codigo = q.Eof() ? 0 : static_cast<int>(q.FieldByName("Codigo").AsInteger());
  q.Close();
  if (codigo == 0) throw std::runtime_error("Médico não cadastrado: " + nome);
  return codigo;
}

// Locks the patient's row until the transaction ends and reads its count of exams.
int TotalExamesBloqueado(data::TDMPrincipal& dm, int paciente) {
  // WITH LOCK holds the patient row until commit or rollback. Two saves for the same patient
  // therefore meet here as a lock conflict, which GravaExames repeats; a NULL count is read as 0.
  auto& q = dm.Operation("SELECT TotalExames FROM Pacientes WHERE Codigo = :Codigo WITH LOCK");
  q.SetParam("Codigo", paciente);
  q.Open();
  if (q.Eof()) throw std::runtime_error("Paciente não cadastrado: " + std::to_string(paciente));
  const auto& total = q.FieldByName("TotalExames");
  const int valor = total.IsNull() ? 0 : static_cast<int>(total.AsInteger());
  q.Close();
  return valor;
}

// The code of the exam row this transaction has just inserted.  The row version names the
// transaction that wrote it, so a row of the same patient, doctor and second stored by
// another workstation can never match.
int CodigoDoExameInserido(data::TDMPrincipal& dm, int paciente, int medico,
                          const DateTime& quando) {
  // If this transaction inserted several rows with these same values, ORDER BY ... DESC takes the
  // highest code.
  auto& q = dm.Operation(
      "SELECT Codigo FROM Exames WHERE Exames.CodPaciente = :CodPac AND Exames.CodResp = "
      ":CodMed AND Exames.Data = :Data AND Exames.Hora = :Hora AND RDB$RECORD_VERSION = "
      "CURRENT_TRANSACTION ORDER BY Codigo DESC");
  q.SetParam("CodPac", paciente);
  q.SetParam("CodMed", medico);
  q.SetParam("Data", fb::SqlDate{quando});
  q.SetParam("Hora", fb::SqlTime{quando});
  q.Open();
  if (q.Eof()) throw std::runtime_error("O exame inserido não foi encontrado.");
  const int codigo = static_cast<int>(q.FieldByName("Codigo").AsInteger());
  q.Close();
  return codigo;
}

// Rounds to four decimals by formatting and reparsing: 7.123456 gives "7.1235", then 7.1235.
double Arredonda4(double valor) {
  return StrToFloat(FormatFloat("#0.0000", valor));
}

// `escritos` belongs to the caller, so the codes whose files may exist survive an exception thrown
// from here and can be cleaned up.
ResultadoGravacao UmaTentativa(data::TDMPrincipal& dm, const DadosGravacao& dados,
                               const std::vector<ExameGravar>& exames,
                               const std::function<void()>& pausa, std::vector<int>& escritos) {
  data::TransacaoUnica transacao(dm);
  data::TDExames tabelaExames(dm);
  ResultadoGravacao resultado;
  const int medico = CodigoDoMedico(dm, dados.medico);
  const int total = TotalExamesBloqueado(dm, dados.codPaciente);
  for (std::size_t i = 0; i < exames.size(); ++i) {
    // The pause comes between exams, never before the first.
    if (i > 0 && pausa) pausa();
    const ExameGravar& exame = exames[i];
    DateTime quando = dados.agora();
    // Milliseconds are dropped so the time inserted and the time searched for are the same whole
    // second.
    quando.msec = 0;
    tabelaExames.InsereExame(dados.codPaciente, medico, quando, quando, dados.olho,
                             exame.indiceConfianca, dados.tipoExame, "", dados.diagnostico,
                             dados.observacoes, dados.numAneis, dados.tipoCone);
    const int codigo = CodigoDoExameInserido(dm, dados.codPaciente, medico, quando);
    // Stored as div, 0, raio, sag, all rounded to four decimals; ExamesOrto builds the array in
    // that div, r0, sag order.
    if (exame.valoresOrto) {
      const auto& [div, raio, sag] = *exame.valoresOrto;
      tabelaExames.InsereExameOrto(codigo, Arredonda4(div), 0, Arredonda4(raio), Arredonda4(sag));
    }
    // The code is recorded before the files are written, so a write that fails halfway is still
    // removed.
    escritos.push_back(codigo);
    if (exame.gravaArquivos) exame.gravaArquivos(codigo);
    // Pictures are optional. A lock conflict rethrows so the whole attempt is repeated; any other
    // database error only clears imagensGravadas and the save goes on.
    if (exame.imagens) {
      try {
        MemoryStream central(exame.imagens->first), lateral(exame.imagens->second);
        data::TDArquivos(dm).InsereImagens(codigo, central.Handle(), lateral.Handle());
      } catch (const fb::DatabaseError& e) {
        if (data::ConflitoDeBloqueio(e)) throw;
        resultado.imagensGravadas = false;  // the exam is whole without its pictures
      }
    }
    resultado.codigos.push_back(codigo);
    resultado.ultimo = quando;
  }
  // The new count is the locked count plus the exams saved here (3 stored plus 4 new gives 7). The
  // last-exam text uses the time of the last exam inserted.
  data::TDPacientes(dm).AtualizaExamesPaciente(dados.codPaciente,
                                               TextoUltimoExame(dados.olho, resultado.ultimo),
                                               total + static_cast<int>(exames.size()));
  // If the commit went through but the connection was lost afterwards, the result is returned with
  // a warning instead of throwing, because throwing would delete files whose rows are stored.
  try {
    transacao.Confirma();
  } catch (const data::ConexaoPerdidaAposGravar& e) {
    resultado.avisoConexao = e.what();  // committed: the files belong to stored rows
  }
  return resultado;
}

}  // namespace

// Builds the eye, then "dd/MM/yyyy", then "HH:mm:ss", separated by single spaces.
std::string TextoUltimoExame(const std::string& olho, const DateTime& quando) {
  return olho + " " + FormatDateTime("dd/MM/yyyy", quando) + " " +
         FormatDateTime("HH:mm:ss", quando);
}

// Removes the d, m and a files of one exam; errors such as a file that was never written are
// ignored.
void RemoveArquivosExame(const std::string& dirExames, int paciente, int codigo) {
  std::error_code ignorado;
  for (char letra : {'d', 'm', 'a'})
    std::filesystem::remove(CaminhoArquivoExame(dirExames, paciente, codigo, letra), ignorado);
}

// Needs 16 values, four groups of four per exam: sag, div and r0 come first, and the fourth of
// each group is not read. Exam i = 2 reads values 8, 9 and 10.
std::vector<ExameGravar> ExamesOrto(const DadosGravacao& dados, const ResultadoOrto& resultado) {
  const auto& valores = resultado.valores;
  if (valores.size() < 16) throw IoError("Valores de ortoceratologia incompletos.");
  std::vector<ExameGravar> exames(4);
  for (int i = 0; i < 4; ++i) {
    const double sag = ToFloat(valores[4 * i]), div = ToFloat(valores[4 * i + 1]),
                 r0 = ToFloat(valores[4 * i + 2]);
    exames[i].indiceConfianca = resultado.indices[i];
    exames[i].valoresOrto = std::array<double, 3>{div, r0, sag};
    // `resultado` is captured by reference, so it must outlive the returned exams until they are
    // saved; exam numbers passed on run from 1 to 4.
    exames[i].gravaArquivos = [&resultado, dir = dados.dirExames, paciente = dados.codPaciente,
                               aneis = dados.numAneis, i](int codigo) {
      // The patient folder is created first, since the files are written inside it.
      std::filesystem::create_directories(std::filesystem::path(dir) / std::to_string(paciente));
      GravaExameOrto(dir, paciente, codigo, i + 1, resultado.pixels, resultado.dioptrias, aneis);
    };
  }
  return exames;
}

ResultadoGravacao GravaExames(data::TDMPrincipal& dm, const DadosGravacao& dados,
                              const std::vector<ExameGravar>& exames,
                              const std::function<void()>& pausa) {
  // Files of this patient left by earlier interrupted saves, and old enough, are set aside before
  // new ones are written.
  GuardaArquivosOrfaos(dm, dados.dirExames, ArquivosDe::Exames, dados.codPaciente);
  // Each attempt starts with an empty list of written codes.
  for (int tentativa = 1;; ++tentativa) {
    std::vector<int> escritos;
    try {
      return UmaTentativa(dm, dados, exames, pausa, escritos);
    } catch (const fb::DatabaseError& e) {
      // The failed attempt's rows are not kept, so the files it wrote would become orphans and are
      // removed at once.
      for (int codigo : escritos) RemoveArquivosExame(dados.dirExames, dados.codPaciente, codigo);
      // Only a lock conflict is repeated, up to kTentativasEmConflito attempts; the last conflict,
      // or any other database error, is rethrown.
      if (!data::ConflitoDeBloqueio(e) || tentativa == data::kTentativasEmConflito) throw;
    } catch (...) {
      // Any other exception gets the same cleanup and is rethrown without a retry.
      for (int codigo : escritos) RemoveArquivosExame(dados.dirExames, dados.codPaciente, codigo);
      throw;
    }
    // The other workstation's save takes a few milliseconds: wait a little and repeat.
    data::PausaEntreTentativas();
  }
}

}  // namespace zv::exam
