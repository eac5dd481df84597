// What a one-exam map module hands the host's scan through InfoMapa: its description, the kind
// "1" (a map opened on one exam, which gives it a button on the browser's map toolbar), "1"
// and the version of this build.  Header only: the version is the module's own, stamped on
// each module target.
#pragma once
#include <string>

#include "Streams.h"
#include "UBConstantes.h"

#define ZV_INFO_TEXTO(x) ZV_INFO_TEXTO2(x)
#define ZV_INFO_TEXTO2(x) #x

namespace zv {

// Appends the lines to `saida`; never throws (a module entry point must not).
inline void EscreveInfoMapaUmExame(TZVStream* saida, const std::string& descricao) {
  if (!saida) return;
  try {
    saida->Seek(saida->context, 0, ZV_SEEK_END);
    StreamWriteLines(
        saida,
        {descricao, "1", "1",
         ZV_INFO_TEXTO(ZV_VERSION_MAJOR) "." ZV_INFO_TEXTO(ZV_VERSION_MINOR) "." ZV_INFO_TEXTO(
             ZV_VERSION_PATCH) "." ZV_INFO_TEXTO(ZV_VERSION_BUILD)});
  } catch (...) {
  }
}

}  // namespace zv
