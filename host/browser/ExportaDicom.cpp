/*
 * Hands one exam to the external exporter program. CompletaPaciente adds the registered sex and
 * birth date to the request. ExecutaExportador runs the program with the serialized request on its
 * standard input and turns its exit status and error text into a ResultadoExportador.
 */
#include "ExportaDicom.h"

#include <QProcess>

namespace zv::browser {

void CompletaPaciente(data::TDMPrincipal& dm, int codPaciente, PedidoExportacao& pedido) {
  auto& q = dm.Operation("SELECT Sexo, DataNascimento FROM Pacientes WHERE Codigo=:Codigo");
  q.SetParam("Codigo", codPaciente);
  q.Open();
  // With no patient of that code, the request's sex and birth date stay as they were.
  if (!q.Eof()) {
    pedido.sexo = q.FieldByName("Sexo").AsString();
    pedido.nascimento = q.FieldByName("DataNascimento").AsString();
  }
  q.Close();
}

ResultadoExportador ExecutaExportador(const std::string& programa, const std::string& arquivo,
                                      const PedidoExportacao& pedido, int limiteMs) {
  QProcess processo;
  processo.start(QString::fromStdString(programa),
                 {QStringLiteral("dicom-exame"), QString::fromStdString(arquivo)});
  if (!processo.waitForStarted(10000))
    return {false, false, "O programa de exportação não pôde ser iniciado: " + programa};
  processo.write(QByteArray::fromStdString(EscrevePedido(pedido)));
  // Closing the input marks the end of the request for the program.
  processo.closeWriteChannel();
  if (!processo.waitForFinished(limiteMs)) {
    processo.kill();
    processo.waitForFinished(5000);
    return {false, false, "O programa de exportação não terminou a tempo."};
  }
  const std::string erro = processo.readAllStandardError().trimmed().toStdString();
  // The program's statuses: 0 written (and stored by the PACS named), 3 written but not stored.
  const bool normal = processo.exitStatus() == QProcess::NormalExit;
  // The exam is reported as sent only when the request names a PACS.
  if (normal && processo.exitCode() == 0) return {true, !pedido.pacs.empty(), {}};
  if (normal && processo.exitCode() == 3) return {true, false, erro};
  return {false, false, erro.empty() ? "O programa de exportação falhou." : erro};
}

}  // namespace zv::browser
