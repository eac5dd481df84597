// The request the exam browser hands the exporter program (zarvik-export dicom-exame) on its
// standard input: the exam's rows and what the export needs of the settings, one "key=value"
// line each (UTF-8), so the program needs neither the database, which the workstation holds
// open, nor the settings file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "UBIniSettings.h"

namespace zv {

struct PedidoExportacao {
  int codigoPaciente = 0, codigoExame = 0, numAneis = 32;
  std::string nomePaciente, rg, sexo, nascimento;  // nascimento "dd/mm/yyyy" as stored
  std::string olho, tipoExame, data, hora;         // data "dd/mm/yyyy", hora "HH:mm:ss"
  std::string medico;
  std::optional<double> indiceConfianca;
  bool orto = false;
  double sag = 0, div = 0, r0 = 0;  // with orto
  std::string dirExames;
  double fatorCorrecao = 0;
  std::string modelo, raizUid;
  std::string pacs, aeChamado, aeLocal;  // the PACS to send to ("host:port"), when any
};

// The lines of the request; a line break inside a text becomes a space.
std::string EscrevePedido(const PedidoExportacao& pedido);
// Reads a request back; unknown keys are ignored.  Throws ConvertError for a number that does
// not convert or when the patient or exam code is missing.
PedidoExportacao LePedido(std::string_view texto);

// The DICOM settings of the installation, section [DICOM]: RAIZUID (the UID root), PACS
// ("host:port" of the archive the objects are sent to), AEPACS (its application entity title)
// and AELOCAL (ours).  Keys not set are empty.
struct ConfiguracaoDicom {
  std::string raizUid, pacs, aeChamado, aeLocal;
};
ConfiguracaoDicom LeConfiguracaoDicom(const TBIniSettings& settings);
// The device model's name for the DICOM equipment ("ZarvikSL" for model 1).
std::string NomeDoModelo(int modelo);

}  // namespace zv
