/*
 * Builds the export of one exam and writes it in two forms. MontaListaExportacao gathers seven
 * header lines, then the d, m and a files, the four sphere files and Coef.txt, each after a "#"
 * marker, giving eight sections. GravaExp and LeExp store and read that list as a scrambled ".exp"
 * file, each line cut and passed through EmbaralhaLinha. MontaCsv walks the same list, counts the
 * markers to name each row's section and may add the map indices.
 */
#include "ExportaExame.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "Errors.h"
#include "NumberFormat.h"
#include "RastreamentoCeratocone.h"
#include "TextFile.h"

namespace zv::browser {
namespace {

// Each file is preceded by a "#" marker, which MontaCsv counts to move to the next section.
void AnexaArquivo(std::vector<std::string>& lista, const std::string& caminho) {
  lista.push_back("#");
  for (auto& linha : DecodeLines(ReadFileBytes(caminho))) lista.push_back(std::move(linha));
}

// "-1.25", "+3", "42", "0,5": a number, which no spreadsheet runs.
bool NumeroSimples(const std::string& v) {
  // v must be non-empty, which PareceFormula checks before calling. One leading sign is allowed,
  // then at least one digit.
  size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
  const size_t inicio = i;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  if (i == inicio) return false;
  // One decimal point or comma must be followed by at least one digit, so "3," and "-.5" are not
  // numbers.
  if (i < v.size() && (v[i] == '.' || v[i] == ',')) {
    const size_t decimais = ++i;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
    if (i == decimais) return false;
  }
  return i == v.size();
}

bool PareceFormula(const std::string& v) {
  return !v.empty() && std::string_view("=+-@\t\r").find(v[0]) != std::string_view::npos &&
         !NumeroSimples(v);
}

// Example: "=SUM(A1)" becomes "'=SUM(A1)". The text a"b,c holds a comma and a quote, so it is
// wrapped in quotes with the inner quote doubled: "a""b,c".
std::string CampoCsv(const std::string& texto) {
  const std::string valor = PareceFormula(texto) ? "'" + texto : texto;
  if (valor.find_first_of(",\"\r\n") == std::string::npos) return valor;
  std::string out = "\"";
  for (char c : valor) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The "indices" rows of the CSV.  A module writes zeros for the keratometry of an exam
// without a valid 3 mm zone: no cornea measures 0 D.
std::string SecaoIndicesCsv(const TIndicesMapa& v) {
  // Both K values must be positive for any of the six keratometry rows to hold a value.
  const bool ceratometria = v[ZV_INDICE_K_CURVO] > 0 && v[ZV_INDICE_K_PLANO] > 0;
  const std::optional<Rastreamento> r = LeRastreamento(v);
  // A value that was not measured or is not finite becomes an empty cell.
  auto valor = [](bool medido, const char* padrao, double x) {
    return medido && std::isfinite(x) ? FormatFloat(padrao, x) : std::string();
  };
  const std::pair<const char*, std::string> linhas[] = {
      {"k_curvo", valor(ceratometria, "0.00", v[ZV_INDICE_K_CURVO])},
      {"eixo_curvo", valor(ceratometria, "0", v[ZV_INDICE_EIXO_CURVO])},
      {"k_plano", valor(ceratometria, "0.00", v[ZV_INDICE_K_PLANO])},
      {"eixo_plano", valor(ceratometria, "0", v[ZV_INDICE_EIXO_PLANO])},
      {"cilindro", valor(ceratometria, "0.00", v[ZV_INDICE_CILINDRO])},
      {"kmax", valor(ceratometria, "0.00", v[ZV_INDICE_KMAX])},
      {"is", valor(r.has_value(), "0.00", r ? r->is : 0)},
      {"kisa", valor(r.has_value(), "0.0", r ? r->kisa : 0)},
      {"rastreamento", r ? NomeVeredito(r->veredito) : "sem resultado"},
  };
  std::string csv;
  for (const auto& [nome, texto] : linhas)
    csv += std::string("indices,") + nome + "," + CampoCsv(texto) + "\r\n";
  return csv;
}

}  // namespace

std::vector<std::string> MontaListaExportacao(const DadosExportacao& d,
                                              std::vector<std::string>* esferasAusentes) {
  std::vector<std::string> lista = {d.nomePaciente, d.codigoPaciente, d.rg,    d.olho,
                                    d.data,         d.hora,           d.medico};
  AnexaArquivo(lista, d.arquivoD);
  AnexaArquivo(lista, d.arquivoM);
  AnexaArquivo(lista, d.arquivoA);
  // A missing sphere file still pushes its "#" marker, so the later sections keep their positions
  // in the CSV.
  for (int n = 1; n <= 4; ++n) {
    const std::string esfera = JoinPath(d.dirCalibracao, std::to_string(n) + ".txt");
    if (!FileExists(esfera)) {
      lista.push_back("#");
      if (esferasAusentes) esferasAusentes->push_back(esfera);
      continue;
    }
    AnexaArquivo(lista, esfera);
  }
  AnexaArquivo(lista, JoinPath(d.dirCalibracao, "Coef.txt"));
  return lista;
}

std::string NomeComExtensao(const std::string& nome, const std::string& extensao) {
  const auto minusculo = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The comparison ignores case: "exame.EXP" stays as typed, and "exame" becomes "exame.exp".
  if (nome.size() >= extensao.size() &&
      minusculo(nome.substr(nome.size() - extensao.size())) == minusculo(extensao))
    return nome;
  return nome + extensao;
}

std::string EmbaralhaLinha(const std::string& linha) {
  std::string out = linha.substr(0, kLinhaMaxima);
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ kChaveExportacao);
  return out;
}

void GravaExp(const std::string& caminho, const std::vector<std::string>& lista) {
  std::string bytes;
  // The lines are cut and scrambled as Windows-1252 bytes, the file's own encoding.
  for (const auto& linha : lista) bytes += EmbaralhaLinha(EncodeLines({linha}, false)) + "\r\n";
  WriteFileAtomic(caminho, bytes);
}

std::vector<std::string> LeExp(const std::string& caminho) {
  const std::string bytes = ReadFileBytes(caminho);
  std::vector<std::string> linhas;
  size_t inicio = 0;
  // Each CR LF ends one line. The last line may lack it; fim + 2 then moves past the end and stops
  // the loop.
  while (inicio < bytes.size()) {
    size_t fim = bytes.find("\r\n", inicio);
    if (fim == std::string::npos) fim = bytes.size();
    // Scrambling is its own inverse.
    const std::string claro = EmbaralhaLinha(bytes.substr(inicio, fim - inicio));
    auto decod = DecodeLines(claro);
    // A line that decodes to nothing is kept as an empty string, so line positions match the
    // written list.
    linhas.push_back(decod.empty() ? std::string() : decod.front());
    inicio = fim + 2;
  }
  return linhas;
}

std::string MontaCsv(const std::vector<std::string>& lista, const TIndicesMapa* indices) {
  static const char* const secoes[] = {"d",           "m",           "a",           "calibracao1",
                                       "calibracao2", "calibracao3", "calibracao4", "coef"};
  static const char* const cabecalho[] = {"nome_paciente", "codigo_paciente", "rg", "olho", "data",
                                          "hora",          "medico"};
  std::string csv = "secao,linha,valores\r\n";
  int secao = -1, numero = 0;
  for (size_t i = 0; i < lista.size(); ++i) {
    // The first seven entries are the header lines, one row each.
    if (i < 7) {
      csv += std::string("cabecalho,") + cabecalho[i] + "," + CampoCsv(lista[i]) + "\r\n";
      continue;
    }
    // After the eighth marker, a further "#" is treated as data. Lines before the first marker go
    // to section d.
    if (lista[i] == "#" && secao + 1 < 8) {
      ++secao;
      numero = 0;
      continue;
    }
    csv += std::string(secoes[secao < 0 ? 0 : secao]) + "," + std::to_string(++numero);
    std::string valor;
    // The appended blank flushes the last value. Example: "1.5 -2 3" as the fourth line of section
    // m gives the row m,4,1.5,-2,3, since -2 passes as a plain number.
    for (char c : lista[i] + " ") {
      if (c == ' ' || c == '\t') {
        if (!valor.empty()) csv += "," + CampoCsv(valor);
        valor.clear();
      } else {
        valor += c;
      }
    }
    csv += "\r\n";
  }
  if (indices) csv += SecaoIndicesCsv(*indices);
  return csv;
}

}  // namespace zv::browser
