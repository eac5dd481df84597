/*
 * Runs database backups and restores through the engine's service manager. BackupBanco and
 * RestauraBanco split the database name into a server and a path with DivideNome. Each then gives
 * Executa a lambda that fills the start parameter block. Executa attaches to the service manager,
 * starts the action, and polls the service output one line at a time until no more comes. It
 * returns those lines converted from Windows-1252 to UTF-8 and passes engine failures to
 * RaiseDatabaseError.
 */
#include "FbServices.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include "Errors.h"
#include "FbStatus.h"
#include "FbValue.h"
#include "Text1252.h"

using namespace Firebird;

namespace zv::fb {
namespace {

// Copies the finished parameter block out of the builder before disposing of it. The returned
// bytes stay valid after dispose, and the builder must not be used again afterwards.
std::vector<unsigned char> Buffer(IXpbBuilder* b, Status& st) {
  const unsigned char* p = b->getBuffer(&st);
  std::vector<unsigned char> out(p, p + b->getBufferLength(&st));
  b->dispose();
  return out;
}

// Attaches to the service manager of `servidor`, starts the action the builder `acao` fills
// and reads the service's output until it ends.  An error of the action is raised by the last
// read.
template <typename Acao>
std::vector<std::string> Executa(const std::string& servidor, const Credenciais& login,
                                 Acao&& acao) {
  Status st;
  IService* servico = nullptr;
  std::vector<std::string> linhas;
  try {
    IUtil* util = Master()->getUtilInterface();
    IXpbBuilder* anexo = util->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    anexo->insertString(&st, isc_spb_user_name, login.usuario.c_str());
    anexo->insertString(&st, isc_spb_password, login.senha.c_str());
    // Paths are handed over as they are on this system, UTF-8 ("Calibração", "/media/mídia").
    anexo->insertTag(&st, isc_spb_utf8_filename);
    const auto spbAnexo = Buffer(anexo, st);
    // An empty server gives the local "service_mgr"; a server "srv" gives "srv:service_mgr".
    const std::string gerente = servidor.empty() ? "service_mgr" : servidor + ":service_mgr";
    servico = Master()->getDispatcher()->attachServiceManager(
        &st, gerente.c_str(), static_cast<unsigned>(spbAnexo.size()), spbAnexo.data());

    IXpbBuilder* inicio = util->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    acao(inicio, st);
    const auto spbInicio = Buffer(inicio, st);
    servico->start(&st, static_cast<unsigned>(spbInicio.size()), spbInicio.data());

    // Each query asks only for the next line of the service's output.
    const unsigned char pedido[] = {isc_info_svc_line};
    unsigned char resposta[16384];
    for (bool fim = false; !fim;) {
      servico->query(&st, 0, nullptr, sizeof pedido, pedido, sizeof resposta, resposta);
      // The loop is taken as finished unless this reply carries a non-empty line or says that more
      // is pending.
      fim = true;
      for (const unsigned char* p = resposta;
           p < resposta + sizeof resposta && *p != isc_info_end;) {
        const unsigned char tag = *p++;
        // A truncated reply or one whose data is not ready is left unparsed, and the loop queries
        // again.
        if (tag == isc_info_truncated || tag == isc_info_data_not_ready) {
          fim = false;
          break;
        }
        if (tag != isc_info_svc_line) break;
        // The line's length is two bytes, low byte first: 0x05 0x01 gives 5 + 256 = 261 bytes.
        const unsigned tamanho = p[0] | (p[1] << 8);
        p += 2;
        // An empty line leaves fim as it is, so a reply holding only an empty line ends the loop.
        if (tamanho > 0) {
          linhas.push_back(Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(p), tamanho)));
          fim = false;
        }
        p += tamanho;
      }
    }
    // servico is cleared only after a successful detach, so an error in detach still lets the
    // catch release the handle.
    servico->detach(&st);
    servico = nullptr;
  } catch (const FbException& e) {
    // Reached when attach, start, query or detach fails, before servico is cleared.
    if (servico) servico->release();
    RaiseDatabaseError(e);
  }
  return linhas;
}

}  // namespace

// "srv:/db/a.fdb" gives {"srv", "/db/a.fdb"}. "C:\db\a.fdb" has its colon at 1, which is below 2,
// so it stays local. "/x/y:z" has a slash before the colon, so it stays local too.
NomeBanco DivideNome(const std::string& nome) {
  const size_t doisPontos = nome.find(':');
  // "host:/path" names a server; a single letter before ":" is a drive, not a host.
  if (doisPontos == std::string::npos || doisPontos < 2 || nome.find_first_of("/\\") < doisPontos)
    return {"", nome};
  return {nome.substr(0, doisPontos), nome.substr(doisPontos + 1)};
}

std::vector<std::string> BackupBanco(const std::string& nome, const std::string& arquivoBackup,
                                     const Credenciais& login) {
  const NomeBanco banco = DivideNome(nome);
  return Executa(banco.servidor, login, [&](IXpbBuilder* spb, Status& st) {
    spb->insertTag(&st, isc_action_svc_backup);
    spb->insertString(&st, isc_spb_dbname, banco.caminho.c_str());
    spb->insertString(&st, isc_spb_bkp_file, arquivoBackup.c_str());
    spb->insertTag(&st, isc_spb_verbose);
  });
}

std::vector<std::string> RestauraBanco(const std::string& arquivoBackup,
                                       const std::string& novoBanco, const Credenciais& login) {
  const NomeBanco banco = DivideNome(novoBanco);
  return Executa(banco.servidor, login, [&](IXpbBuilder* spb, Status& st) {
    spb->insertTag(&st, isc_action_svc_restore);
    spb->insertString(&st, isc_spb_bkp_file, arquivoBackup.c_str());
    spb->insertString(&st, isc_spb_dbname, banco.caminho.c_str());
    // The restore is told to create the database at the path taken from novoBanco.
    spb->insertInt(&st, isc_spb_options, isc_spb_res_create);
    spb->insertTag(&st, isc_spb_verbose);
  });
}

}  // namespace zv::fb
