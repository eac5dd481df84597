// Sending exported DICOM files to the clinic's archive (PACS) with a C-STORE, when the settings
// name one.
#pragma once
#include <optional>
#include <string>

namespace zv::exporta {

struct DestinoPacs {
  std::string host;
  int porta = 104;
  std::string aeChamado = "ANY-SCP";  // the archive's application entity title
  std::string aeLocal = "ZARVIK";     // ours
};

// The archive of "host:port" (port 104 when left out) with the titles given (the defaults when
// empty); nothing for an empty address.  Throws ConvertError for a port that is no number of
// 1..65535 or a title longer than 16 characters.
std::optional<DestinoPacs> LeDestinoPacs(const std::string& endereco, const std::string& aeChamado,
                                         const std::string& aeLocal);

// Sends the file and waits for the archive's answer: empty when it stored the object, otherwise
// why not, in Portuguese.
std::string EnviaAoPacs(const DestinoPacs& destino, const std::string& arquivo);

}  // namespace zv::exporta
