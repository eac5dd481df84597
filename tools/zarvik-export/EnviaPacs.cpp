// The network half of DCMTK stays in this file.
#include "EnviaPacs.h"

#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/dcmnet/scu.h>
#include <dcmtk/oflog/oflog.h>

#include <charconv>

#include "Errors.h"

namespace zv::exporta {

namespace {

// Seconds allowed for opening the connection, for the association handshake and for each DIMSE
// exchange; all three timeouts below use it.
constexpr int kLimiteSegundos = 30;

// An AE title holds at most 16 characters, so a longer one throws; an empty setting falls back to
// `padrao`.
std::string Titulo(const std::string& t, const char* padrao) {
  if (t.size() > 16) throw ConvertError("título AE com mais de 16 caracteres: " + t);
  return t.empty() ? padrao : t;
}

}  // namespace

std::optional<DestinoPacs> LeDestinoPacs(const std::string& endereco, const std::string& aeChamado,
                                         const std::string& aeLocal) {
  if (endereco.empty()) return std::nullopt;
  DestinoPacs d;
  // The last colon splits host from port, so "pacs.local:11112" gives port 11112; without a colon
  // rfind yields npos, substr keeps the whole text as host and the port stays 104.
  const size_t doisPontos = endereco.rfind(':');
  d.host = endereco.substr(0, doisPontos);
  if (doisPontos != std::string::npos) {
    const std::string porta = endereco.substr(doisPontos + 1);
    // The whole remainder must parse: "host:" or "host:104x" fails from_chars or leaves r.ptr
    // short of the end, and 0 or 70000 falls outside 1..65535; all of these throw.
    const auto r = std::from_chars(porta.data(), porta.data() + porta.size(), d.porta);
    if (r.ec != std::errc() || r.ptr != porta.data() + porta.size() || d.porta < 1 ||
        d.porta > 65535)
      throw ConvertError("porta do PACS inválida: " + endereco);
  }
  if (d.host.empty()) throw ConvertError("endereço do PACS sem servidor: " + endereco);
  d.aeChamado = Titulo(aeChamado, "ANY-SCP");
  d.aeLocal = Titulo(aeLocal, "ZARVIK");
  return d;
}

std::string EnviaAoPacs(const DestinoPacs& destino, const std::string& arquivo) {
  // The toolkit would narrate the association on stderr, where the browser reads our reason.
  OFLog::getLogger("dcmtk.dcmnet").setLogLevel(OFLogger::OFF_LOG_LEVEL);
  DcmSCU scu;
  scu.setAETitle(destino.aeLocal.c_str());
  scu.setPeerHostName(destino.host.c_str());
  scu.setPeerPort(static_cast<Uint16>(destino.porta));
  scu.setPeerAETitle(destino.aeChamado.c_str());
  scu.setConnectionTimeout(kLimiteSegundos);
  scu.setACSETimeout(kLimiteSegundos);
  scu.setDIMSETimeout(kLimiteSegundos);
  // Non-blocking mode makes the DIMSE timeout apply to each wait for the archive's reply.
  scu.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
  OFList<OFString> sintaxes;
  sintaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
  sintaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
  // Only Corneal Topography Map Storage is proposed, with explicit then implicit little endian.
  scu.addPresentationContext(UID_CornealTopographyMapStorage, sintaxes);
  const std::string onde =
      destino.aeChamado + "@" + destino.host + ":" + std::to_string(destino.porta);
  OFCondition c = scu.initNetwork();
  if (c.bad()) return std::string("rede indisponível: ") + c.text();
  c = scu.negotiateAssociation();
  if (c.bad()) return "o PACS " + onde + " não aceitou a conexão: " + c.text();
  // An empty transfer syntax accepts any context of the class; 0 means the archive accepted none,
  // and the association is released before the reason is returned.
  const T_ASC_PresentationContextID contexto =
      scu.findAnyPresentationContextID(UID_CornealTopographyMapStorage, "");
  if (contexto == 0) {
    scu.releaseAssociation();
    return "o PACS " + onde + " não aceita mapas de topografia corneana";
  }
  Uint16 status = 0;
  c = scu.sendSTORERequest(contexto, arquivo.c_str(), nullptr, status);
  // Released before the result is judged, so both paths after a successful negotiation close the
  // association.
  scu.releaseAssociation();
  if (c.bad()) return "falha no envio ao PACS " + onde + ": " + c.text();
  // 0x0000 success; 0xB000, 0xB007 and 0xB006 are stored with a warning.
  if (status != 0 && (status & 0xF000) != 0xB000) {
    // Four hex digits and the terminator fit in 8 bytes; a refusal of 0xA700 reads "estado A700".
    char texto[8];
    std::snprintf(texto, sizeof texto, "%04X", status);
    return "o PACS " + onde + " recusou o objeto (estado " + texto + ")";
  }
  return {};
}

}  // namespace zv::exporta
