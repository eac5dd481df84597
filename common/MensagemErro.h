// The text an operator reads for an error that ended an operation.
#pragma once
#include <exception>
#include <string>

namespace zv {

// The system's own errors (files, numbers, database) already say in Portuguese what failed,
// with the engine's or system's text after it: their text as it is.  Anything else (memory,
// a library's error) gets a Portuguese sentence before its text.
std::string TextoDoErro(const std::exception& e);

}  // namespace zv
