// The DICOM export of one exam: a Corneal Topography Map object (SOP class
// 1.2.840.10008.5.1.4.1.1.82.1) with the axial map as a palette-colour image, the keratometry
// and the per-point powers and heights of the rings.  Its UIDs come from the installation's
// root and the exam code, so exporting an exam again gives the same instance.
#pragma once
#include <string>

#include "ExameExportado.h"

namespace zv::exporta {

// Our UID root ("2.25." and a number drawn once from a UUID): a root no registry hands out
// twice.  An installation may carry its own (setting [DICOM] RAIZUID).
inline constexpr const char* kRaizUidPadrao = "2.25.70469136753327182116662052359761053592";
inline constexpr const char* kFabricante = "Zarvik";
// The side of the map picture in pixels and the radius it shows around the ring centre.
inline constexpr int kLadoImagemDicom = 440;
inline constexpr double kRaioImagemDicomMm = 5.0;

struct EquipamentoDicom {
  std::string modelo;   // the device model's name
  std::string raizUid;  // empty: kRaizUidPadrao
};

// root.1.exam (study), root.2.exam (series), root.3.exam (instance).
struct UidsExame {
  std::string estudo, serie, instancia;
};
UidsExame UidsDoExame(const std::string& raiz, int codigoExame);
// A root of digits and single dots, without leading zeros, short enough for the exam codes
// (an empty root stands for the default).
bool RaizUidValida(const std::string& raiz);

// The bytes of the DICOM file (Part 10, explicit VR little endian).  Throws ExameIlegivel when
// the object cannot be built.
std::string MontaDicom(const IdentificacaoExame& id, const MedidasExame& m,
                       const EquipamentoDicom& equipamento);

// "<patient>-<exam>.dcm".
std::string NomeArquivoDicom(const IdentificacaoExame& id);

}  // namespace zv::exporta
