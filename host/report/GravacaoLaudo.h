// A report is its LAUDOS row and its file, stored as one.  The row is inserted and the file
// written under a pending name that carries the row's code and who writes it
// ("<code>l.txt.pendente-<host>-<pid>"); then the row is committed and the file takes its
// name.  A crash or a lost connection leaves at most a pending file: when its row was committed
// it takes its name (at the next save for that patient, at start-up, or when the report is
// opened); when no row was, it is removed, once the process that wrote it is known to be gone.
#pragma once
#include <functional>
#include <string>

#include "DateFormat.h"
#include "UfrmDataModule.h"

namespace zv {

struct NovoLaudo {
  int paciente = 0;
  int exameOD = -1, exameOS = -1;  // -1: no exam for that eye
  DateTime quando;
  std::string conteudo;  // the report file's bytes
};

struct LaudoGravado {
  int codigo = 0;
  // False when the row is committed but the file kept its pending name (a rename that failed):
  // the report is whole and the file takes its name when the report is opened.
  bool arquivoNoLugar = true;
};

// The points of a save at which a crash leaves something on disk (tests stop there).
enum class EtapaLaudo { ArquivoPendente, RegistroConfirmado };

// Stores the row and its file as one.  Throws IoError when the file cannot be written (nothing
// is stored then) and the database's errors as they come (a pending file may stay; see above).
LaudoGravado GravaLaudoComArquivo(data::TDMPrincipal& dm, const std::string& dirLaudos,
                                  const NovoLaudo& laudo,
                                  const std::function<void(EtapaLaudo)>& aposEtapa = {});

// The pending name of report `codigo` written by this process.
std::string NomePendenteLaudo(const std::string& dirLaudos, int paciente, int codigo);

// Settles the pending files left by interrupted saves: those of one patient, or of every
// patient under the report directory (at start-up).  Only pending files are touched, and only
// under `dirLaudos`; a file whose fate cannot be told yet (its row unknown, its writer
// possibly alive) stays.  Returns how many files were settled; never throws.
int ConcluiLaudosPendentes(data::TDMPrincipal& dm, const std::string& dirLaudos, int paciente);
int ConcluiTodosLaudosPendentes(data::TDMPrincipal& dm, const std::string& dirLaudos);

// The file of report `codigo`, whose row the caller has read: when only a pending file is
// there, the row shows it was committed, so the pending file takes its name.  True when the
// report's file is there afterwards.
bool RecuperaArquivoLaudo(const std::string& dirLaudos, int paciente, int codigo);

}  // namespace zv
