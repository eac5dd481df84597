// The keratoconus screening a single-map module returns in the record of Visualizar, as the
// host shows it in the browser, exports it and offers it as a report phrase.  The module
// computes the indices; the host only reads the slots (see TIndicesMapa) and words them.
#pragma once
#include <optional>
#include <string>

#include "UBConstantes.h"

namespace zv {

enum class VereditoRastreamento {
  Normal = ZV_VEREDITO_NORMAL,
  Suspeito = ZV_VEREDITO_SUSPEITO,
  Ceratocone = ZV_VEREDITO_CERATOCONE
};

struct Rastreamento {
  VereditoRastreamento veredito;
  double is, kisa;  // D and %; not a number when the exam did not measure them
};

// The screening of a Visualizar record; none when the module screened nothing (verdict 0, or
// a module that does not screen) or wrote a verdict no module writes.
std::optional<Rastreamento> LeRastreamento(const TIndicesMapa& indices);

// "Normal", "Suspeito", "Ceratocone".
const char* NomeVeredito(VereditoRastreamento v);

// The measured values, "I-S 1.62 D" and "KISA% 74", joined by `separador`; empty when neither
// was measured.
std::string ValoresRastreamento(const Rastreamento& r, const std::string& separador);

// The browser's text: "Rastreamento de ceratocone: Suspeito", a line break and
// "(I-S 1.62 D · KISA% 74)"; "Rastreamento de ceratocone: sem resultado" without a screening.
std::string LinhaRastreamento(const std::optional<Rastreamento>& r);

// The report's phrase for an eye's corneal description in the conclusion, which reads
// "..., <phrase> em OD": "com índices de rastreamento de ceratocone normais (I-S 0.31 D;
// KISA% 12)", "... suspeitos (...)", "com índices de rastreamento compatíveis com ceratocone
// (...)".
std::string FraseRastreamento(const Rastreamento& r);

}  // namespace zv
