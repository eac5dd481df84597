#include "Progressao.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>

#include "LimitesRepetibilidade.h"
#include "SelecaoExames.h"

namespace multimapas {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

size_t Pos(Indice i) {
  return static_cast<size_t>(i);
}

// Reads an unsigned whole number of exactly `digitos` digits at `pos`.
bool Numero(const std::string& s, size_t pos, size_t digitos, int& valor) {
  // Out of range or any non-digit fails: Numero("10/01/2005", 6, 4, v) sets v to 2005.
  if (pos + digitos > s.size()) return false;
  valor = 0;
  for (size_t k = pos; k < pos + digitos; ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    valor = valor * 10 + (s[k] - '0');
  }
  return true;
}

// The eye of the header's line: the host writes "Olho Direito" or "Olho Esquerdo", the
// examples "OD" or "OS".  0 right, 1 left, -1 not told.
int OlhoDe(const std::string& linha) {
  if (linha == "Olho Direito" || linha == "OD") return 0;
  // The line must match exactly; "OE" is accepted as left too.
  if (linha == "Olho Esquerdo" || linha == "OS" || linha == "OE") return 1;
  return -1;
}

// The size of the inferior-superior asymmetry is what grows with a cone, inferior or superior.
double ValorComparado(Indice i, double v) {
  // For I-S, going from -1.5 to +1.0 compares 1.5 with 1.0, a change of -0.5.
  return i == Indice::IS ? std::abs(v) : v;
}

}  // namespace

const char* NomeIndice(Indice i) {
  switch (i) {
    case Indice::Kmax:
      return "Kmax";
    case Indice::K2:
      return "K2";
    case Indice::K1:
      return "K1";
    case Indice::Cilindro:
      return "Cilindro";
    case Indice::IS:
      return "I-S";
    case Indice::Kisa:
      break;
  }
  return "KISA%";
}

const char* UnidadeIndice(Indice i) {
  return i == Indice::Kisa ? "%" : "D";
}

double LimiteRepetibilidade(Indice i, double valorInicial) {
  switch (i) {
    case Indice::Kmax:
      return kLimiteKmax;
    case Indice::K2:
    case Indice::K1:
      return kLimiteSimK;
    case Indice::Cilindro:
      return kLimiteCilindro;
    case Indice::IS:
      return kLimiteIS;
    case Indice::Kisa:
      break;
  }
  // KISA% limit is max(60, 0.5 x first value): 150 gives 75, 80 gives 60, and a missing first
  // value gives 60.
  const double relativo = std::isfinite(valorInicial) ? kLimiteKisaRelativo * valorInicial : 0;
  return std::max(kLimiteKisaMinimo, relativo);
}

ValoresExame ValoresDoExame(const mapas::GradePotencia& axial) {
  ValoresExame r;
  // Every index starts as NaN, so an empty map, or invalid keratometry for K2, K1 and the
  // cylinder, leaves NaN that the comparisons skip.
  r.v.fill(kNaN);
  if (axial.Vazia()) return r;
  const mapas::Ceratometria k = mapas::CalculaCeratometria(axial);
  const mapas::IndicesCeratocone ind = mapas::CalculaIndicesCeratocone(axial, k);
  r.v[Pos(Indice::Kmax)] = axial.MaximoMedido().potencia;
  if (k.valida) {
    r.v[Pos(Indice::K2)] = k.kCurvo;
    r.v[Pos(Indice::K1)] = k.kPlano;
    r.v[Pos(Indice::Cilindro)] = k.astigmatismo;
  }
  r.v[Pos(Indice::IS)] = ind.is;
  r.v[Pos(Indice::Kisa)] = ind.kisa;
  r.veredito = ind.veredito;
  return r;
}

bool InstanteDoExame(const std::string& data, const std::string& hora, long long& segundos) {
  using namespace std::chrono;
  int d, m, a, hh, mm, ss;
  // Dates are dd/mm/yyyy or dd/mm/yy, and times are hh:mm:ss.
  const bool anoLongo = data.size() == 10, anoCurto = data.size() == 8;
  if (!(anoLongo || anoCurto) || data[2] != '/' || data[5] != '/' || !Numero(data, 0, 2, d) ||
      !Numero(data, 3, 2, m) || !Numero(data, 6, anoLongo ? 4 : 2, a))
    return false;
  if (anoCurto) a += 2000;  // the examples' made-up dates
  if (hora.size() != 8 || hora[2] != ':' || hora[5] != ':' || !Numero(hora, 0, 2, hh) ||
      !Numero(hora, 3, 2, mm) || !Numero(hora, 6, 2, ss) || hh > 23 || mm > 59 || ss > 59)
    return false;
  const year_month_day dia{year{a}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // This rejects impossible dates such as 31/02.
  if (!dia.ok()) return false;
  // Seconds since 1970-01-01 with no time zone: "02/01/1970 00:00:10" gives 86400 + 10 = 86410.
  segundos = sys_days{dia}.time_since_epoch().count() * 86400LL + hh * 3600 + mm * 60 + ss;
  return true;
}

bool SerieProgressao::AlgumaProgressao() const {
  for (const auto& e : exames)
    if (std::find(e.marca.begin(), e.marca.end(), Marca::Progressao) != e.marca.end()) return true;
  return false;
}

SerieProgressao MontaSerie(std::vector<ExameEntrada> entradas) {
  SerieProgressao serie;
  if (entradas.size() < 2) {
    serie.erro = kInsuficiente;
    return serie;
  }
  std::vector<long long> instantes;
  int olho = -1;
  for (size_t k = 0; k < entradas.size(); ++k) {
    auto& c = entradas[k].cabecalho;
    // Missing header lines become empty strings, so a short header fails at the date check with
    // its message.
    if (c.size() < 6) c.resize(6);
    long long t = 0;
    if (!InstanteDoExame(c[4], c[5], t)) {
      serie.erro = "A data do exame nº " + std::to_string(k + 1) + " (\"" + c[4] + " " + c[5] +
                   "\") não pôde ser lida: não é possível ordenar os exames.";
      return serie;
    }
    instantes.push_back(t);
    const int deste = OlhoDe(c[3]);
    // An unknown eye fails on any exam, and every later exam must match the first.
    if (deste < 0 || (k > 0 && deste != olho)) {
      serie.erro =
          "Os exames selecionados devem ser do mesmo olho: a progressão é acompanhada em um "
          "olho de cada vez.";
      return serie;
    }
    olho = deste;
  }
  if (std::all_of(entradas.begin(), entradas.end(),
                  [](const ExameEntrada& e) { return e.axial.Vazia(); })) {
    serie.erro =
        "Os exames selecionados não possuem anéis válidos: não há índices para acompanhar.";
    return serie;
  }

  std::vector<size_t> ordem(entradas.size());
  std::iota(ordem.begin(), ordem.end(), size_t{0});
  // A stable sort keeps exams with the same instant in their input order.
  std::stable_sort(ordem.begin(), ordem.end(),
                   [&](size_t a, size_t b) { return instantes[a] < instantes[b]; });
  for (size_t k : ordem) {
    ExameSerie e;
    e.cabecalho = std::move(entradas[k].cabecalho);
    e.axial = std::move(entradas[k].axial);
    e.valores = ValoresDoExame(e.axial);
    e.variacao.fill(kNaN);
    e.marca.fill(Marca::Nenhuma);
    serie.exames.push_back(std::move(e));
  }

  for (Indice i : kIndices) {
    const size_t p = Pos(i);
    // The base is the earliest exam with a finite value. Exams before it keep NaN variation, and
    // the limit is still set when no exam measured the index.
    const auto base =
        std::find_if(serie.exames.begin(), serie.exames.end(),
                     [p](const ExameSerie& e) { return std::isfinite(e.valores.v[p]); });
    const double inicial = base != serie.exames.end() ? base->valores.v[p] : kNaN;
    serie.limite[p] = LimiteRepetibilidade(i, inicial);
    if (base == serie.exames.end()) continue;
    for (auto e = std::next(base); e != serie.exames.end(); ++e) {
      const double d = ValorComparado(i, e->valores.v[p]) - ValorComparado(i, inicial);
      e->variacao[p] = d;  // not a number when this exam did not measure it
      // Marks need a strict excess: Kmax 46.0 to 47.2 gives d = 1.2 > 1, a progression, while
      // exactly 1.0 is left unmarked. A NaN d marks nothing.
      if (d > serie.limite[p]) e->marca[p] = Marca::Progressao;
      if (d < -serie.limite[p]) e->marca[p] = Marca::Reducao;
    }
  }

  for (int k = 0; k < static_cast<int>(serie.exames.size()); ++k) {
    if (!serie.exames[k].TemMapa()) continue;
    if (serie.primeiroMapa < 0) serie.primeiroMapa = k;
    serie.ultimoMapa = k;
  }
  // Indices refer to the sorted series; with only one exam having a map, both become -1.
  if (serie.primeiroMapa == serie.ultimoMapa) serie.primeiroMapa = serie.ultimoMapa = -1;
  return serie;
}

}  // namespace multimapas
