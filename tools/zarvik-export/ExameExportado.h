// One stored exam as the exports see it: who and when (from the database), and what was
// measured (the exam's three files), with the curvature maps, the simulated keratometry, the
// height, its Zernike analysis and the keratoconus screening computed from those files as the
// map modules compute them.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "DateFormat.h"
#include "IndicesCeratocone.h"
#include "MapaCurvatura.h"
#include "UBConstantes.h"
#include "Zernike.h"

namespace zv::exporta {

struct ValoresOrto {
  double sag = 0, div = 0, r0 = 0;
};

// The patient and exam rows of one exam.  Text is UTF-8; an empty text is unknown.
struct IdentificacaoExame {
  int codigoPaciente = 0;
  std::string nomePaciente, rg, sexo;  // sexo "M", "F" or empty
  std::optional<DateTime> nascimento;
  int codigoExame = 0;
  std::string olho;       // "OD" or "OS"
  std::string tipoExame;  // "O" for an orthokeratology exam
  DateTime data, hora;
  std::string medico;
  std::optional<double> indiceConfianca;
  std::optional<ValoresOrto> orto;
  int numAneis = 32;  // the exam's ring count (16 or 32)
};

// What the files of one exam give.  The grids hold not-a-number where nothing was measured.
struct MedidasExame {
  TMatrizAngAnel pixels{}, dioptrias{};
  TMatrizAng aneis{};
  double centroX = 0, centroY = 0;
  TPupila pupila{};
  int numAneis = 32;
  double mmPorPixel = 0;
  mapas::GradePotencia axial, tangencial, sagitta;
  mapas::Ceratometria ceratometria;
  TIndicesMapa indices{};                 // as the axial map module's Visualizar fills it
  mapas::IndicesCeratocone ceratocone{};  // keratoconus screening, ring irregularity included
  aberrometria::AnaliseZernike zernike;
  // The largest axial power of the map, when the keratometry is valid.
  std::optional<double> Kmax() const;
};

// An exam that cannot be exported; the text names the exam and says why, in Portuguese.
class ExameIlegivel : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The pupil over which the Zernike analysis runs, as the aberrometry module opens with.
inline constexpr double kRaioPupilaZernikeMm = 3.0;

// Reads "m.txt", "d.txt" and "a.txt" at the exam's path prefix and computes the maps.
// `fatorCorrecao` is the device's millimetres per pixel.  A missing file, or a file whose
// values do not convert, throws ExameIlegivel naming `nomeExame`.
std::unique_ptr<MedidasExame> CarregaMedidas(const std::string& prefixo, int numAneis,
                                             double fatorCorrecao, const std::string& nomeExame);

// "Exame 12 do paciente 3": how messages name an exam.
std::string NomeDoExame(const IdentificacaoExame& id);

}  // namespace zv::exporta
