// The browser's DICOM export: the selected exam handed to the exporter program installed beside
// the workstation (zarvik-export), which computes the maps and writes the file.  The program
// gets the exam's rows on its input, so it never opens the database the workstation holds.
#pragma once
#include <string>

#include "PedidoExportacao.h"
#include "UfrmDataModule.h"

namespace zv::browser {

inline constexpr const char* kProgramaExportador = "zarvik-export";

// The patient's sex and birth date, as registered, into the request.
void CompletaPaciente(data::TDMPrincipal& dm, int codPaciente, PedidoExportacao& pedido);

struct ResultadoExportador {
  bool gravado = false;  // the file was written
  bool enviado = false;  // and the PACS the request names stored it
  std::string mensagem;  // what failed, in Portuguese
};

// Runs `programa dicom-exame arquivo` with the request on its input and waits for it (at most
// `limiteMs`; a program still running then is stopped).  Written and sent only as the program
// says.
ResultadoExportador ExecutaExportador(const std::string& programa, const std::string& arquivo,
                                      const PedidoExportacao& pedido, int limiteMs = 120000);

}  // namespace zv::browser
