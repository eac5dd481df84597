/*
 * Turns an export request into "key=value" lines and reads such lines back, and also reads the
 * installation's DICOM settings. EscrevePedido writes the keys in a fixed order. LePedido does not
 * depend on that order, and a later duplicate key overwrites an earlier one. The optional
 * confidence index and the orthokeratology values are written only when present. Any of the three
 * orthokeratology keys sets orto on reading, so a round trip keeps that flag. Numeric fields are
 * checked strictly, and a request whose patient or exam code is not positive is rejected.
 */
#include "PedidoExportacao.h"

#include <charconv>
#include <cmath>

#include "Errors.h"
#include "NumberFormat.h"

namespace zv {

namespace {

void Linha(std::string& s, const char* chave, std::string_view valor) {
  s += chave;
  s += '=';
  // Carriage returns and line feeds become spaces, so a value can never break into a second line
  // that would be read as another key.
  for (char c : valor) s += (c == '\r' || c == '\n') ? ' ' : c;
  s += '\n';
}

std::string Numero(double v) {
  return FloatToStr(v);
}

int Inteiro(std::string_view chave, std::string_view v) {
  int n = 0;
  // The whole value must convert: "12a", an empty value and a leading space all fail here, and so
  // does a number too large for int.
  const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size())
    throw ConvertError("pedido de exportação: " + std::string(chave) +
                       " inválido: " + std::string(v));
  return n;
}

double Real(std::string_view chave, std::string_view v) {
  double x = 0;
  // Infinity and NaN are rejected even when the text itself parses.
  if (!TryStrToFloat(v, x) || !std::isfinite(x))
    throw ConvertError("pedido de exportação: " + std::string(chave) +
                       " inválido: " + std::string(v));
  return x;
}

}  // namespace

std::string EscrevePedido(const PedidoExportacao& p) {
  std::string s;
  Linha(s, "paciente", std::to_string(p.codigoPaciente));
  Linha(s, "nome", p.nomePaciente);
  Linha(s, "rg", p.rg);
  Linha(s, "sexo", p.sexo);
  Linha(s, "nascimento", p.nascimento);
  Linha(s, "exame", std::to_string(p.codigoExame));
  Linha(s, "olho", p.olho);
  Linha(s, "tipo", p.tipoExame);
  Linha(s, "data", p.data);
  Linha(s, "hora", p.hora);
  Linha(s, "medico", p.medico);
  // The key is left out when there is no index, so the reader leaves indiceConfianca empty.
  if (p.indiceConfianca) Linha(s, "indconf", Numero(*p.indiceConfianca));
  Linha(s, "aneis", std::to_string(p.numAneis));
  if (p.orto) {
    Linha(s, "sag", Numero(p.sag));
    Linha(s, "div", Numero(p.div));
    Linha(s, "r0", Numero(p.r0));
  }
  Linha(s, "direxames", p.dirExames);
  Linha(s, "fator", Numero(p.fatorCorrecao));
  Linha(s, "modelo", p.modelo);
  Linha(s, "raizuid", p.raizUid);
  Linha(s, "pacs", p.pacs);
  Linha(s, "aepacs", p.aeChamado);
  Linha(s, "aelocal", p.aeLocal);
  return s;
}

PedidoExportacao LePedido(std::string_view texto) {
  PedidoExportacao p;
  while (!texto.empty()) {
    const size_t fim = texto.find('\n');
    std::string_view linha = texto.substr(0, fim);
    // A last line with no trailing newline uses up the rest of the text, which ends the loop.
    texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    // The split is at the first "=", so a value may itself contain "=", for example "pacs=a=b"
    // gives the value "a=b".
    const size_t igual = linha.find('=');
    // Lines without "=" are skipped, as are blank lines.
    if (igual == std::string_view::npos) continue;
    const std::string_view chave = linha.substr(0, igual), v = linha.substr(igual + 1);
    if (chave == "paciente")
      p.codigoPaciente = Inteiro(chave, v);
    else if (chave == "nome")
      p.nomePaciente = v;
    else if (chave == "rg")
      p.rg = v;
    else if (chave == "sexo")
      p.sexo = v;
    else if (chave == "nascimento")
      p.nascimento = v;
    else if (chave == "exame")
      p.codigoExame = Inteiro(chave, v);
    else if (chave == "olho")
      p.olho = v;
    else if (chave == "tipo")
      p.tipoExame = v;
    else if (chave == "data")
      p.data = v;
    else if (chave == "hora")
      p.hora = v;
    else if (chave == "medico")
      p.medico = v;
    else if (chave == "indconf")
      p.indiceConfianca = Real(chave, v);
    else if (chave == "aneis")
      p.numAneis = Inteiro(chave, v);
    else if (chave == "sag")
      p.orto = true, p.sag = Real(chave, v);
    else if (chave == "div")
      p.orto = true, p.div = Real(chave, v);
    else if (chave == "r0")
      p.orto = true, p.r0 = Real(chave, v);
    else if (chave == "direxames")
      p.dirExames = v;
    else if (chave == "fator")
      p.fatorCorrecao = Real(chave, v);
    else if (chave == "modelo")
      p.modelo = v;
    else if (chave == "raizuid")
      p.raizUid = v;
    else if (chave == "pacs")
      p.pacs = v;
    else if (chave == "aepacs")
      p.aeChamado = v;
    else if (chave == "aelocal")
      p.aeLocal = v;
  }
  // Any other field may be missing and keeps its default, such as 32 rings, but both codes must be
  // present and greater than zero.
  if (p.codigoPaciente <= 0 || p.codigoExame <= 0)
    throw ConvertError("pedido de exportação sem paciente ou exame");
  return p;
}

ConfiguracaoDicom LeConfiguracaoDicom(const TBIniSettings& settings) {
  const auto le = [&](const char* chave) {
    const std::string v = settings.ReadSetting(settings.IniFileName(), "Str", "DICOM", chave);
    // A key that is not set comes back as the settings' marker text, and that is turned into an
    // empty string here.
    return v == TBIniSettings::MarkerText("DICOM", chave) ? std::string() : v;
  };
  return {le("RAIZUID"), le("PACS"), le("AEPACS"), le("AELOCAL")};
}

std::string NomeDoModelo(int modelo) {
  static const char* const kNomes[] = {"Zarvik", "ZarvikSL", "Olendra", "OlendraSL"};
  // Only 0 to 3 index the table; any other value, for example -1 or 7, gives "ZarvikSL".
  return modelo >= 0 && modelo < 4 ? kNomes[modelo] : "ZarvikSL";
}

}  // namespace zv
