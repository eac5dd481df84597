// Exam and report files that no row names (a row names the files of its code in its patient's
// folder).  A save writes its files before it commits its rows,
// so a workstation that dies in between leaves files whose code no committed row has; a write
// killed before its rename leaves a temporary file beside the target.  These are set aside into
// a folder "Órfãos" under their root (<root>/Órfãos/<patient>/<name>), never deleted, with a
// line per file in <root>/Órfãos/LogArquivosOrfaos.txt.
//
// Only names the system itself writes are considered (<code>d.txt, <code>m.txt, <code>a.txt
// under the exam root, <code>l.txt under the report root, and the temporary files
// "<name>.tmp~..." of those), only in patient folders, and only files older than the given
// age by modification time: another workstation may be between its files and its commit right
// now.  An unreachable root or a database that does not answer sets nothing aside.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "UBConstantes.h"
#include "UfrmDataModule.h"

namespace zv::exam {

enum class ArquivosDe { Exames, Laudos };

inline constexpr const char* kPastaOrfaos = "Órfãos";
inline constexpr const char* kLogOrfaos = "LogArquivosOrfaos.txt";
// Far beyond the longest save (four exams with their pauses and lock retries).
inline constexpr std::chrono::seconds kIdadeMinimaOrfao{600};

struct ResultadoOrfaos {
  std::vector<std::string> guardados;  // the files set aside, by their former paths
  int falhas = 0;                      // orphans that could not be moved
  std::string interrompido;            // why the root was left alone; empty when it was walked
};

// Sets aside the orphans of one root: of every patient folder, or of `paciente` alone.
// Never throws.
ResultadoOrfaos GuardaArquivosOrfaos(data::TDMPrincipal& dm, const std::string& raiz,
                                     ArquivosDe tipo, std::optional<int> paciente = std::nullopt,
                                     std::chrono::seconds idadeMinima = kIdadeMinimaOrfao);

// At start-up: the orphans of the exam and the report roots of `paths`.  Never throws.
std::vector<ResultadoOrfaos> GuardaOrfaosNaPartida(
    data::TDMPrincipal& dm, const TPathsZV& paths,
    std::chrono::seconds idadeMinima = kIdadeMinimaOrfao);

}  // namespace zv::exam
