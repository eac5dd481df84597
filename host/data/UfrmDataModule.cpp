#include "UfrmDataModule.h"

#include <ibase.h>
#include <unistd.h>

#include "DatabaseFile.h"
#include "FbServices.h"
#include "TextFile.h"

namespace zv::data {
namespace {

// The engine's refusals of a wire without encryption (the server offers none, or no common
// plugin or key).
bool IsEncryptionRefusal(const fb::DatabaseError& e) {
  switch (e.GdsCode()) {
    case isc_wirecrypt_incompatible:
    case isc_miss_wirecrypt:
    case isc_wirecrypt_key:
    case isc_wirecrypt_plugin:
      return true;
    default:
      return false;
  }
}

bool IsLoginRefusal(const fb::DatabaseError& e) {
  return e.GdsCode() == isc_login;
}

}  // namespace

// The engine says little in its first code ("I/O error" for a missing, damaged or read-only
// file alike): the file itself is looked at to tell the operator what is wrong.
std::string TDMPrincipal::MotivoDaRecusa(const fb::DatabaseError& e,
                                          const std::string& path) const {
  const std::string motor = "\n\nMensagem do banco de dados: " + e.EngineText();
  switch (e.GdsCode()) {
    case isc_login:
      return "Usuário/Senha de BD incorreto!";
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_unavailable:
      return "O servidor de banco de dados não respondeu (" + fb::DivideNome(path).servidor +
             "). Verifique se ele está ligado e se a rede funciona." + motor;
    default:
      break;
  }
  if (IsLocalDatabaseName(path)) {
    if (!FileExists(path))
      return "O arquivo do banco de dados não foi encontrado: \"" + path + "\"." + motor;
    if (::access(path.c_str(), R_OK | W_OK) != 0 ||
        !CanCreateFilesIn(ParentDirectory(path)))
      return "O arquivo do banco de dados \"" + path +
             "\" ou a sua pasta não podem ser gravados (somente leitura ou sem permissão)." +
             motor;
  } else if (e.GdsCode() == isc_io_error) {
    return "O arquivo do banco de dados não foi encontrado ou não pode ser lido no servidor: \"" +
           path + "\"." + motor;
  }
  // An I/O error about another file (the engine's lock files, say) says nothing of this one.
  if (e.GdsCode() == isc_io_error && std::string(e.what()).find(path) == std::string::npos)
    return "O banco de dados \"" + path + "\" não pôde ser aberto." + motor;
  switch (e.GdsCode()) {
    case isc_bad_db_format:
    case isc_badodsver:
    case isc_db_corrupt:
    case isc_io_error:  // the file is there and may be read, yet cannot be: cut short, say
      return "O arquivo do banco de dados \"" + path + "\" está danificado, incompleto ou não "
             "é um banco de dados deste sistema. Restaure o último backup." + motor;
    case isc_read_only_database:
      return "O banco de dados \"" + path + "\" está marcado como somente leitura." + motor;
    default:
      return "O banco de dados \"" + path + "\" não pôde ser aberto." + motor;
  }
}

TDMPrincipal::TDMPrincipal(Dialogs& dialogs, DbLogin login)
    : dialogs_(dialogs), login_(std::move(login)) {}

bool TDMPrincipal::PSetDataBaseName(const std::string& path) {
  try {
    PDesconectionDataBase();
    databaseName_ = path;
    if (!(IsLocalDatabaseName(path) ? AttachEmbedded(path) : AttachServer(path))) return false;
    if (!IBDatabase.Alive()) {
      IBDatabase.Detach();
      return false;
    }
    PConnectDataBase();
    if (encrypted_ && !ServerRightsSuffice()) {
      IBDatabase.Detach();
      return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TDMPrincipal::Anexa(const std::string& path, const std::string& password) {
  try {
    IBDatabase.Attach(path, user_, password, encrypted_);
  } catch (...) {
    if (aposTentativa_) aposTentativa_();
    throw;
  }
  if (aposTentativa_) aposTentativa_();
}

bool TDMPrincipal::AttachEmbedded(const std::string& path) {
  user_ = login_.user;
  encrypted_ = false;
  std::string motivo;
  for (const std::string& password : {login_.firstPassword, login_.secondPassword}) {
    try {
      Anexa(path, password);
      password_ = password;
      return true;
    } catch (const fb::DatabaseError& e) {
      motivo = MotivoDaRecusa(e, path);
      if (!IsLoginRefusal(e)) break;  // the other password would meet the same refusal
    }
  }
  dialogs_.Message(motivo, "ERRO", MsgIcon::None, MsgButtons::OkCancel);
  return false;
}

bool TDMPrincipal::AttachServer(const std::string& path) {
  user_ = kServerUser;
  encrypted_ = true;
  try {
    password_ = ServerPassword(serverPasswordFile_);
  } catch (const LoginError& e) {
    Refuse(e.what());
    return false;
  }
  try {
    Anexa(path, password_);
    return true;
  } catch (const fb::DatabaseError& e) {
    if (IsEncryptionRefusal(e))
      Refuse(
          "O servidor de banco de dados não aceitou uma conexão criptografada; a conexão foi "
          "recusada para que os dados dos pacientes não passem pela rede sem proteção. O "
          "administrador deve ativar WireCrypt = Required no servidor.");
    else
      dialogs_.Message(MotivoDaRecusa(e, path), "ERRO", MsgIcon::None, MsgButtons::OkCancel);
    password_.clear();
    return false;
  }
}

// A user the administrator has not granted the host's rights on this database connects but
// can read nothing: say so at start-up rather than at the first window.
bool TDMPrincipal::ServerRightsSuffice() {
  try {
    fb::Dataset probe(IBDatabase, "SELECT FIRST 1 CODIGO FROM MEDICOS");
    probe.Open();
    return true;
  } catch (const fb::DatabaseError& e) {
    if (e.GdsCode() != isc_no_priv) throw;
    Refuse(std::string("O usuário ") + kServerUser +
           " não tem permissão neste banco de dados. O administrador deve executar "
           "\"zarvik-db grant " +
           databaseName_ + "\".");
    return false;
  }
}

void TDMPrincipal::Refuse(const std::string& text) {
  dialogs_.Message(text, "ERRO", MsgIcon::Error, MsgButtons::Ok);
}

void TDMPrincipal::PConnectDataBase() {
  desconectado_ = false;
  if (!IBDatabase.Connected()) Anexa(databaseName_, password_);
  IBDatabase.StartTransaction();
}

void TDMPrincipal::PDesconectionDataBase() {
  desconectado_ = true;
  IBDatabase.Detach();
}

void TDMPrincipal::PCommitDataBase() {
  if (commitsAdiados_ > 0) return;
  IBDatabase.Commit();
  try {
    ReabreDatasets();
  } catch (const fb::DatabaseError& e) {
    throw ConexaoPerdidaAposGravar(
        std::string("Os dados foram gravados, mas a conexão com o banco de dados caiu logo em "
                    "seguida. O programa volta a conectar na próxima operação.\n\nMensagem do "
                    "banco de dados: ") +
            e.EngineText(),
        e.GdsCode(), e.SqlCode(), e.EngineText());
  }
}

void TDMPrincipal::PRollbackDataBase() {
  IBDatabase.Rollback();
  ReabreDatasets();
}

void TDMPrincipal::ReabreDatasets() {
  IBDatabase.StartTransaction();
  for (fb::Dataset* d :
       {&IBMedicos, &IBPacientes, &IBExames, &IBLaudos, &IBLaudosTexto, &IBQueryPacientes})
    d->Open();
}

TransacaoUnica::~TransacaoUnica() {
  if (!ativa_) return;
  --dm_.commitsAdiados_;
  try {
    dm_.PRollbackDataBase();
  } catch (const std::exception&) {
    // A connection lost mid-way has nothing left to roll back.
  }
}

void TransacaoUnica::Confirma() {
  ativa_ = false;
  if (--dm_.commitsAdiados_ > 0) return;
  try {
    dm_.PCommitDataBase();
  } catch (const ConexaoPerdidaAposGravar&) {
    throw;  // committed: nothing to roll back
  } catch (...) {
    try {
      dm_.PRollbackDataBase();
    } catch (const std::exception&) {
    }
    throw;
  }
}

fb::Dataset& TDMPrincipal::Operation(const std::string& sql) {
  if (!databaseName_.empty() && !desconectado_ && !IBDatabase.Alive()) Reconecta();
  IBOperation.Close();
  IBOperation.SetSQL(sql);
  return IBOperation;
}

// A lost connection is attached again with the login that was accepted.  Inside a
// TransacaoUnica the writes held back died with the connection, so the operation fails
// instead: its caller rolls back and says nothing was saved.
void TDMPrincipal::Reconecta() {
  const std::string ausente =
      "A conexão com o banco de dados foi perdida e ainda não pôde ser refeita. Verifique o "
      "servidor e a rede e tente novamente: o programa volta a conectar sozinho.";
  if (commitsAdiados_ > 0)
    throw fb::DatabaseError("A conexão com o banco de dados caiu durante a gravação; nada desta "
                            "gravação foi guardado.");
  IBDatabase.Detach();
  try {
    Anexa(databaseName_, password_);
    ReabreDatasets();
  } catch (const fb::DatabaseError& e) {
    IBDatabase.Detach();
    throw fb::DatabaseError(ausente + "\n\nMensagem do banco de dados: " + e.EngineText(),
                            e.GdsCode(), e.SqlCode(), e.EngineText());
  }
}

}  // namespace zv::data
