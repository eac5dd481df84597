// Conversion between UTF-8 (text in memory) and Windows-1252 (text on disk and in streams).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Characters that Windows-1252 cannot hold become "?"; so do bytes that are not valid UTF-8.
std::string Utf8ToCp1252(std::string_view utf8);
// The characters of a UTF-8 text that Windows-1252 cannot hold, each once, in the order they
// first appear (a byte that is no UTF-8 is named as U+FFFD).
std::vector<std::string> CharactersOutsideCp1252(std::string_view utf8);
// Every byte maps to one character (the five unassigned bytes map to the C1 controls).
std::string Cp1252ToUtf8(std::string_view cp1252);

}  // namespace zv
