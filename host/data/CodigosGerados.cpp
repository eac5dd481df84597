#include "CodigosGerados.h"

#include "QueryHelpers.h"

namespace zv::data {
namespace {

constexpr int kNomeDesconhecido = -204;  // the SQL code of "Table unknown" and its kin

}  // namespace

int UltimoCodigoGerado(TDMPrincipal& dm, const std::string& tabela) {
  try {
    return FirstRowInt(dm.Operation("SELECT " + tabela + " FROM IndicesCodigos"), tabela);
  } catch (const fb::DatabaseError& e) {
    if (e.SqlCode() != kNomeDesconhecido) throw;
  }
  return FirstRowInt(
      dm.Operation("SELECT FIRST(1) GEN_ID(Codigo_" + tabela + ", 0) FROM " + tabela), "GEN_ID");
}

}  // namespace zv::data
