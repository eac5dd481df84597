// The lengths of the text columns, read from the schema the database is created from, so that
// every box and every search knows how much its column holds.
#pragma once
#include <string>
#include <string_view>

namespace zv::data {

// Characters a text column (VARCHAR(n)) holds; 0 for an unknown column or one that is not
// text.  Table and column names are matched without regard to case.
int TamanhoColuna(std::string_view tabela, std::string_view coluna);

// Characters of a UTF-8 text (what a column of the Windows-1252 database counts).
size_t Caracteres(std::string_view texto);

// Empty when `texto` fits in `limite` characters; otherwise the operator's message naming the
// field (`campo`, e.g. "O diagnóstico"), its length and the limit.
std::string TextoLongoDemais(std::string_view campo, std::string_view texto, int limite);

// A LIKE pattern's parameter `:nome` for a column of `limite` characters, as SQL: cast wide
// enough for any text that fits the column with its escapes and a "%" at each end, since the
// engine otherwise gives the parameter the column's own length and refuses a longer pattern.
// A text longer than the column is not looked for at all: it cannot be in it.
std::string ParametroPadrao(std::string_view nome, int limite);

}  // namespace zv::data
