/*
 * Reads the screening slots of a module's index record into a verdict with two values, and words
 * them for the browser line and the report phrase. Both texts share ValoresRastreamento, which
 * leaves out any value that is not finite.
 */
#include "RastreamentoCeratocone.h"

#include <cmath>

#include "NumberFormat.h"

namespace zv {

std::optional<Rastreamento> LeRastreamento(const TIndicesMapa& indices) {
  const double codigo = indices[ZV_INDICE_VEREDITO];
  // The slot is a double, so only an exact match with one of the three verdict codes counts; 0 or
  // 1.5 yields no screening.
  for (int v : {ZV_VEREDITO_NORMAL, ZV_VEREDITO_SUSPEITO, ZV_VEREDITO_CERATOCONE})
    if (codigo == v)
      return Rastreamento{static_cast<VereditoRastreamento>(v), indices[ZV_INDICE_IS],
                          indices[ZV_INDICE_KISA]};
  return std::nullopt;
}

const char* NomeVeredito(VereditoRastreamento v) {
  switch (v) {
    case VereditoRastreamento::Normal:
      return "Normal";
    case VereditoRastreamento::Suspeito:
      return "Suspeito";
    case VereditoRastreamento::Ceratocone:
      break;
  }
  // Reached after the switch as well, so a value outside the enum also reads as "Ceratocone".
  return "Ceratocone";
}

std::string ValoresRastreamento(const Rastreamento& r, const std::string& separador) {
  std::string texto;
  if (std::isfinite(r.is)) texto = "I-S " + FormatFloat("0.00", r.is) + " D";
  if (std::isfinite(r.kisa))
    texto += (texto.empty() ? "" : separador) + "KISA% " + FormatFloat("0", r.kisa);
  return texto;
}

namespace {

std::string EntreParenteses(const std::string& texto) {
  return texto.empty() ? "" : " (" + texto + ")";
}

}  // namespace

std::string LinhaRastreamento(const std::optional<Rastreamento>& r) {
  const std::string titulo = "Rastreamento de ceratocone: ";
  if (!r) return titulo + "sem resultado";
  // The values on a line of their own: the panel is too narrow for both, and a wrap inside
  // the parentheses would part a value from its name.
  const std::string valores = ValoresRastreamento(*r, " · ");
  return titulo + NomeVeredito(r->veredito) + (valores.empty() ? "" : "\n(" + valores + ")");
}

std::string FraseRastreamento(const Rastreamento& r) {
  const char* inicio = "com índices de rastreamento de ceratocone normais";
  if (r.veredito == VereditoRastreamento::Suspeito)
    inicio = "com índices de rastreamento de ceratocone suspeitos";
  else if (r.veredito == VereditoRastreamento::Ceratocone)
    inicio = "com índices de rastreamento compatíveis com ceratocone";
  // EntreParenteses adds nothing when no value was measured, so the phrase then ends at the
  // verdict words.
  return inicio + EntreParenteses(ValoresRastreamento(r, "; "));
}

}  // namespace zv
