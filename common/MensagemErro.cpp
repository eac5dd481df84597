#include "MensagemErro.h"

#include <new>
#include <stdexcept>
#include <system_error>

namespace zv {

std::string TextoDoErro(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e))
    return "Não há memória suficiente para concluir a operação.";
  if (dynamic_cast<const std::system_error*>(&e))
    return std::string("O sistema recusou uma operação de arquivo ou de recurso: ") + e.what();
  // Every error the system raises itself is a runtime_error with a Portuguese text.
  if (dynamic_cast<const std::runtime_error*>(&e)) return e.what();
  return std::string("Erro inesperado do programa: ") + e.what();
}

}  // namespace zv
