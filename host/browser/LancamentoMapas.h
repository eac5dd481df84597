// Map launching from the exam browser: which exams a multi-map module is offered, how many of
// each eye it needs, how a chosen line finds its exam again, and the call of a one-exam module
// on loaded tables.
#pragma once
#include <optional>
#include <string>

#include "UBConstantes.h"
#include "UBMapOperation.h"
#include "UBRecords.h"

namespace zv::browser {

// The tables of one loaded exam, copied out of the map operation.
struct TabelasExame {
  TMatrizAngAnel pixels{}, dioptrias{};
  TMatrizAng aneis{};
  TPupila pupila{};
  double cx = 0, cy = 0;
  void CopiaDe(const TBMapOperation& op) {
    op.GetPixelTable(pixels);
    op.GetDioptreTable(dioptrias);
    op.GetRingCounts(aneis);
    op.GetPupil(pupila);
    cx = op.GetCenterX();
    cy = op.GetCenterY();
  }
};

// What a one-exam module is handed besides the settings.
struct ChamadaMapaUnico {
  const TabelasExame& tabelas;
  TZVStream* cabecalho;
  TZVStream* central = nullptr;  // the images, when decoded
  TZVStream* lateral = nullptr;
  const double* valoresOrto = nullptr;  // SAG, DIV, R0: ProcessaMapaOrto instead of ProcessaMapa
};

// Opens the one-exam module at `caminho` over `janela`: the lens module (Bexley) through
// ProcessaLente, the aberrometry module (Wendel) through ProcessaAberrometria in a 350 x 350
// map, any other through the map binding.  The caller has set the ring count and cone type in
// `records.Infos`.  Gives the failure's code ("ERROMAP04", "ERROMAP02"), or empty once the
// module ran.
std::string AbreMapaUnico(const std::string& caminho, const ChamadaMapaUnico& chamada,
                          const TZVRecords& records, void* janela);

// The multi-map modules the browser treats apart; any other file is Outro.  Progressao (the
// keratoconus progression of one eye) is offered the standard exams, two of one eye at least.
enum class ModuloMultiplo { Sennet, Quillon, Horvat, Kandor, Progressao, Outro };
ModuloMultiplo ClassificaModulo(const std::string& arquivo);

// The wizard line of one exam for a module, from the exam type ("O" orthokeratology), the
// eye ("OD" right) and the caption from its 3rd character (" - dd/mm/yyyy HH:mm:ss").
struct Candidato {
  std::optional<std::string> linha;  // no line: the module is not offered this exam
  bool tipoIncorreto = false;        // "Outro" modules accept only types "O" and "T"
};
Candidato LinhaCandidata(ModuloMultiplo modulo, const std::string& tipoExame,
                         const std::string& olho, const std::string& resto);

// Whether r right-eye and l left-eye candidates are enough for the module.
bool MinimoAtendido(ModuloMultiplo modulo, int direitos, int esquerdos);

// A line the wizard chose, turned back into an exam caption: "Olho Direito - " becomes
// "OD - ", "Olho Esquerdo - " becomes "OS - " (a one-letter type prefix is dropped first);
// anything else gives the empty text.
std::string LegendaDaLinha(const std::string& linha);

}  // namespace zv::browser
