// Exporting stored exams to files: one file per exam in a destination directory, each written
// whole (temporary file, sync, rename), an exam that cannot be read skipped with a message
// naming it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "EnviaPacs.h"
#include "ExameExportado.h"
#include "PedidoExportacao.h"

namespace zv::exporta {

enum class Formato { Json, Dicom };

// What the export needs of the installation beside the exam rows.
struct Instalacao {
  std::string dirExames;
  double fatorCorrecao = 0;         // millimetres per pixel of the device
  std::string modelo;               // the device model's name, for the DICOM equipment
  std::string raizUid;              // the DICOM UID root of this installation
  std::optional<DestinoPacs> pacs;  // DICOM files are also sent there
};

// The bytes of one exam's file in the format.  Throws ExameIlegivel (files missing or
// damaged).
std::string ConteudoExportado(const IdentificacaoExame& id, const Instalacao& inst,
                              Formato formato);

// The file of one exam in `destino`; throws ExameIlegivel (files missing or damaged) or
// IoError (the destination cannot be written).  Returns the path written.
std::string ExportaExame(const IdentificacaoExame& id, const Instalacao& inst, Formato formato,
                         const std::string& destino);

struct ResultadoExportacao {
  int exportados = 0, enviados = 0;
  std::vector<std::string> ignorados;    // one Portuguese message per exam skipped
  std::vector<std::string> naoEnviados;  // one per file the PACS did not store
};

// Every exam of the list, each DICOM file also sent to the PACS when the installation names
// one (a file the PACS refuses stays written); `progresso` (when given) hears of each file
// written.
ResultadoExportacao ExportaExames(const std::vector<IdentificacaoExame>& exames,
                                  const Instalacao& inst, Formato formato,
                                  const std::string& destino,
                                  const std::function<void(const std::string&)>& progresso = {});

// The exam and installation of a request from the exam browser.  Throws ConvertError for a
// date that does not read.
void DoPedido(const PedidoExportacao& pedido, IdentificacaoExame& id, Instalacao& inst);

}  // namespace zv::exporta
