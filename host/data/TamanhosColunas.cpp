/*
 * Derives the length of each text column from the schema script, to check texts before they are
 * saved and to size LIKE parameters. TamanhoColuna parses kSchemaSql once, on its first call, into
 * a map keyed by upper-case "TABELA.COLUNA". Caracteres counts UTF-8 characters, and
 * TextoLongoDemais and ParametroPadrao build the operator's message and the SQL cast from a limit.
 */
#include "TamanhosColunas.h"

#include <cctype>
#include <map>
#include <sstream>

namespace zv::data {

extern const char* const kSchemaSql;

namespace {

std::string Maiusculo(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "TABELA.COLUNA" -> length, from the CREATE TABLE statements of the schema: each column line
// reads "NAME VARCHAR(n)...".
std::map<std::string, int> LeTamanhos() {
  std::map<std::string, int> tamanhos;
  std::istringstream in(kSchemaSql);
  std::string tabela;
  for (std::string linha; std::getline(in, linha);) {
    const std::string l = Maiusculo(linha);
    // The table's name is the first word after "CREATE TABLE ".
    if (l.rfind("CREATE TABLE ", 0) == 0) {
      std::istringstream nomes(l.substr(13));
      nomes >> tabela;
      continue;
    }
    // A line starting with ")" or with another CREATE ends the current table's column list.
    if (l.rfind(")", 0) == 0 || l.rfind("CREATE ", 0) == 0) tabela.clear();
    if (tabela.empty()) continue;
    std::istringstream campos(l);
    std::string coluna, tipo;
    campos >> coluna >> tipo;
    if (tipo.rfind("VARCHAR(", 0) != 0) continue;
    // "NOME VARCHAR(60)," gives the type "VARCHAR(60),", and stoi stops at the first non-digit,
    // which stores 60.
    tamanhos[tabela + "." + coluna] = std::stoi(tipo.substr(8));
  }
  return tamanhos;
}

}  // namespace

int TamanhoColuna(std::string_view tabela, std::string_view coluna) {
  // Built once, on the first call, by a thread-safe static initialisation.
  static const std::map<std::string, int> tamanhos = LeTamanhos();
  const auto it = tamanhos.find(Maiusculo(tabela) + "." + Maiusculo(coluna));
  return it == tamanhos.end() ? 0 : it->second;
}

size_t Caracteres(std::string_view texto) {
  size_t n = 0;
  for (unsigned char c : texto)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string TextoLongoDemais(std::string_view campo, std::string_view texto, int limite) {
  const size_t n = Caracteres(texto);
  // A limit of 0 (unknown column) never produces a message.
  if (limite <= 0 || n <= static_cast<size_t>(limite)) return {};
  return std::string(campo) + " tem " + std::to_string(n) + " caracteres; o limite é " +
         std::to_string(limite) + ". Encurte o texto e grave de novo: nada foi gravado.";
}

std::string ParametroPadrao(std::string_view nome, int limite) {
  // A limit of 60 gives VARCHAR(122): 60 characters that are each escaped double to 120, plus a
  // "%" at each end.
  return "CAST(:" + std::string(nome) + " AS VARCHAR(" + std::to_string(2 * limite + 2) + "))";
}

}  // namespace zv::data
