// Keratoconus progression of one eye over time, free of any window toolkit: the indices of each
// exam (Kmax, Sim-K, cylinder, I-S, KISA% and the screening verdict, from its axial map), the
// exams in the order they were taken, the change of each index from the first exam that
// measured it, and whether that change goes beyond the index's repeatability limit.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "IndicesCeratocone.h"
#include "MapaCurvatura.h"

namespace multimapas {

// The indices followed, in the order of the window's columns.
enum class Indice { Kmax, K2, K1, Cilindro, IS, Kisa };
inline constexpr int kNumIndices = 6;
inline constexpr std::array<Indice, kNumIndices> kIndices = {
    Indice::Kmax, Indice::K2, Indice::K1, Indice::Cilindro, Indice::IS, Indice::Kisa};

const char* NomeIndice(Indice i);     // "Kmax", "K2", ...
const char* UnidadeIndice(Indice i);  // "D" or "%"

// The limit of an index's change; for KISA% it depends on the first exam's value.
double LimiteRepetibilidade(Indice i, double valorInicial);

// The values of one exam, each not a number where its map did not measure it.
struct ValoresExame {
  std::array<double, kNumIndices> v;
  mapas::Veredito veredito = mapas::Veredito::SemDados;
  double operator[](Indice i) const { return v[static_cast<size_t>(i)]; }
};
ValoresExame ValoresDoExame(const mapas::GradePotencia& axial);

// What the change of an index from the first exam says.
enum class Marca { Nenhuma, Progressao, Reducao };

struct ExameSerie {
  std::vector<std::string> cabecalho;  // header lines: 3 eye, 4 date, 5 time
  mapas::GradePotencia axial;
  ValoresExame valores;
  // Change from the first exam that measured the index (for I-S, of its size |I-S|); not a
  // number for that exam itself and where either value is missing.
  std::array<double, kNumIndices> variacao;
  std::array<Marca, kNumIndices> marca;
  bool TemMapa() const { return !axial.Vazia(); }
  const std::string& Data() const { return cabecalho[4]; }
  const std::string& Hora() const { return cabecalho[5]; }
};

struct SerieProgressao {
  std::string erro;  // a Portuguese message when the exams cannot be followed; then no exams
  std::vector<ExameSerie> exames;  // oldest first
  // Limit of each index (KISA% from its first measured value).
  std::array<double, kNumIndices> limite;
  // The first and last exams with a map (the difference map), -1 when fewer than two.
  int primeiroMapa = -1, ultimoMapa = -1;
  bool Valida() const { return erro.empty(); }
  bool AlgumaProgressao() const;
};

// One exam as the host hands it: its header lines (at least eye, date and time) and its axial
// map.
struct ExameEntrada {
  std::vector<std::string> cabecalho;
  mapas::GradePotencia axial;
};

// The series of the exams: two or more of one eye, with readable dates ("dd/mm/yyyy" or
// "dd/mm/yy") and times ("HH:mm:ss"), taken in date order whatever the order given; exams of
// one instant keep theirs.  An exam without a map stays in the table without values.
SerieProgressao MontaSerie(std::vector<ExameEntrada> exames);

// Seconds since 1 January 1970 of a date and a time as the header holds them; false when they
// cannot be read.
bool InstanteDoExame(const std::string& data, const std::string& hora, long long& segundos);

inline constexpr char kTextoProgressao[] = "progressão acima do limite de repetibilidade";
inline constexpr char kTextoReducao[] = "redução acima do limite de repetibilidade";

}  // namespace multimapas
