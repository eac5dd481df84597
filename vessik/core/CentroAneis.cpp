#include "CentroAneis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "Deteccao.h"
#include "Deteccao.h"
#include "NumberFormat.h"

namespace vessik {

namespace {

// ---------------------------------------------------------------------------- symmetry search

// Radii, in pixels, of the disc compared about a candidate centre: the first rings of both
// targets, inside the part of the cornea eyelids and lashes rarely cover.
constexpr int kRaioMinimoSimetria = 3, kRaioMaximoSimetria = 80;

// The region reaches every point the search compares: the square, the fine search's margin and
// the compared disc.
constexpr int kAlcanceRegiao = kRaioBuscaCentro + 1 + kRaioMaximoSimetria + 1;
constexpr int kLadoRegiao = 2 * kAlcanceRegiao + 1;

// The grey values of the part of the picture the search can reach, pixels outside the picture
// being 0 as for the detector.
class RegiaoCinza {
 public:
  RegiaoCinza(const FonteImagem& img, int cx, int cy)
      : x0_(cx - kAlcanceRegiao), y0_(cy - kAlcanceRegiao), lado_(kLadoRegiao) {
    cinza_.assign(static_cast<std::size_t>(lado_) * lado_, 0.0f);
    for (int y = std::max(y0_, 0); y < std::min(y0_ + lado_, img.Altura()); ++y)
      for (int x = std::max(x0_, 0); x < std::min(x0_ + lado_, img.Largura()); ++x)
        cinza_[Indice(x, y)] = static_cast<float>(NivelCinza(img.Cor(x, y)));
  }
  std::size_t Indice(int x, int y) const {
    return static_cast<std::size_t>(y - y0_) * lado_ + (x - x0_);
  }
  const float* Dados() const { return cinza_.data(); }
  int Lado() const { return lado_; }

 private:
  int x0_, y0_, lado_;
  std::vector<float> cinza_;
};

// Pairs of points opposite each other about a centre: offsets (dx, dy) on half a circle of
// directions, one per radius and direction, rounded to whole pixels, as distances in the
// region's storage (dy rows and dx columns).
using Pares = std::vector<std::ptrdiff_t>;

Pares MontaPares(int direcoes, int passoRaio) {
  Pares p;
  for (int a = 0; a < direcoes; ++a) {
    const double teta = a * std::numbers::pi / direcoes;
    for (int r = kRaioMinimoSimetria; r <= kRaioMaximoSimetria; r += passoRaio)
      p.push_back(std::lround(r * std::sin(teta)) * kLadoRegiao + std::lround(r * std::cos(teta)));
  }
  return p;
}

// Asymmetry of the picture about (cx, cy): the mean squared difference of the grey values of
// opposite points divided by twice their variance.  0 for a pattern symmetric about the point,
// about 1 where opposite points are unrelated; 1 for a uniform area, which shows no centre.
double Assimetria(const RegiaoCinza& regiao, const Pares& pares, int cx, int cy) {
  const float* centro = regiao.Dados() + regiao.Indice(cx, cy);
  double somaDif = 0, soma = 0, somaQuad = 0;
  for (const std::ptrdiff_t d : pares) {
    const float a = centro[d], b = centro[-d];
    somaDif += (a - b) * (a - b);
    soma += a + b;
    somaQuad += a * a + b * b;
  }
  const double n = static_cast<double>(pares.size()), amostras = 2.0 * n;
  const double variancia = somaQuad / amostras - (soma / amostras) * (soma / amostras);
  if (variancia < 1.0) return 1.0;
  return somaDif / n / (2.0 * variancia);
}

struct Candidato {
  int x = 0, y = 0;
  double assimetria = 2.0;
  bool operator<(const Candidato& o) const { return assimetria < o.assimetria; }
};

// Every point of the square of half side `raio` around (cx, cy) with its asymmetry.
std::vector<Candidato> Varre(const RegiaoCinza& regiao, const Pares& pares, int cx, int cy,
                             int raio) {
  std::vector<Candidato> todos;
  todos.reserve(static_cast<std::size_t>(2 * raio + 1) * (2 * raio + 1));
  for (int dy = -raio; dy <= raio; ++dy)
    for (int dx = -raio; dx <= raio; ++dx)
      todos.push_back({cx + dx, cy + dy, Assimetria(regiao, pares, cx + dx, cy + dy)});
  return todos;
}

// The `quantos` lowest local minima (over the 8 neighbours) of a square scan.
std::vector<Candidato> MenoresMinimos(const std::vector<Candidato>& todos, int raio,
                                      std::size_t quantos) {
  const int lado = 2 * raio + 1;
  std::vector<Candidato> minimos;
  for (int i = 1; i + 1 < lado; ++i)
    for (int k = 1; k + 1 < lado; ++k) {
      const Candidato& c = todos[static_cast<std::size_t>(i) * lado + k];
      bool minimo = true;
      for (int di = -1; di <= 1 && minimo; ++di)
        for (int dk = -1; dk <= 1; ++dk)
          if ((di || dk) && todos[static_cast<std::size_t>(i + di) * lado + k + dk] < c) {
            minimo = false;
            break;
          }
      if (minimo) minimos.push_back(c);
    }
  const std::size_t n = std::min(quantos, minimos.size());
  std::partial_sort(minimos.begin(), minimos.begin() + n, minimos.end());
  minimos.resize(n);
  return minimos;
}

// A centre is accepted when the pattern about it is clearly symmetric and clearly more so than
// about the typical point of the square.
constexpr double kAssimetriaAceita = 0.5;
constexpr double kFracaoDaMediana = 0.5;

// The most symmetric of (x, y) and its eight neighbours, judged with many pairs.
Candidato MaisSimetricoEmVolta(const RegiaoCinza& regiao, int x, int y) {
  static const Pares densos = MontaPares(24, 1);
  Candidato melhor;
  for (const Candidato& c : Varre(regiao, densos, x, y, 1)) melhor = std::min(melhor, c);
  return melhor;
}

// The point of the square of half side kRaioBuscaCentro around (cx, cy) about which the
// picture is most nearly point-symmetric, when it clearly is.
std::optional<Candidato> CentroDeSimetria(const RegiaoCinza& regiao, int cx, int cy) {
  // With narrow bands the asymmetry rises within a pixel of the true centre, so every pixel
  // of the square is looked at, with few pairs; the most symmetric local minima are then
  // judged with many pairs, one pixel around each.
  static const Pares esparsos = MontaPares(6, 3);
  constexpr std::size_t kMinimosExaminados = 12;
  std::vector<Candidato> todos = Varre(regiao, esparsos, cx, cy, kRaioBuscaCentro);
  Candidato melhor;
  for (const Candidato& minimo : MenoresMinimos(todos, kRaioBuscaCentro, kMinimosExaminados))
    melhor = std::min(melhor, MaisSimetricoEmVolta(regiao, minimo.x, minimo.y));
  std::nth_element(todos.begin(), todos.begin() + todos.size() / 2, todos.end());
  const double mediana = todos[todos.size() / 2].assimetria;
  if (melhor.assimetria > kAssimetriaAceita || melhor.assimetria > kFracaoDaMediana * mediana)
    return std::nullopt;
  return melhor;
}

// The fixation light's reflex is a point of light a pixel or two wide in the middle of the
// dark disc inside the first ring: a pixel brighter than its eight neighbours and, by at least
// kContrasteReflexo grey levels, than everything 3 to 5 pixels away.  A point on a ring band
// has bright pixels of the same band at that distance.
struct Reflexo {
  double x = 0, y = 0;  // the centroid of the point of light, to a fraction of a pixel
  double contraste = 0;
};

constexpr double kContrasteReflexo = 60;
constexpr double kDistanciaReflexoSimetria = 12;

std::vector<Reflexo> Reflexos(const RegiaoCinza& regiao, int cx, int cy) {
  static const std::vector<std::pair<int, int>> anel = [] {
    std::vector<std::pair<int, int>> a;
    for (int dy = -5; dy <= 5; ++dy)
      for (int dx = -5; dx <= 5; ++dx) {
        const int d2 = dx * dx + dy * dy;
        if (d2 >= 9 && d2 <= 25) a.emplace_back(dx, dy);
      }
    return a;
  }();
  const float* g = regiao.Dados();
  const int lado = regiao.Lado();
  std::vector<Reflexo> reflexos;
  for (int y = cy - kRaioBuscaCentro; y <= cy + kRaioBuscaCentro; ++y)
    for (int x = cx - kRaioBuscaCentro; x <= cx + kRaioBuscaCentro; ++x) {
      const std::size_t i = regiao.Indice(x, y);
      const float v = g[i];
      if (v < kContrasteReflexo) continue;
      bool pico = true;
      for (int dy = -1; dy <= 1 && pico; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && g[i + static_cast<std::ptrdiff_t>(dy) * lado + dx] > v) {
            pico = false;
            break;
          }
      if (!pico) continue;
      float vizinhanca = 0;
      for (const auto& [dx, dy] : anel)
        vizinhanca = std::max(vizinhanca, g[i + static_cast<std::ptrdiff_t>(dy) * lado + dx]);
      if (v - vizinhanca >= kContrasteReflexo) {
        // Centroid of the pixels within 2 of the peak, each weighted by how far it rises
        // above the middle between the peak and its dark surround.
        const double meio = (v + vizinhanca) / 2;
        double somaX = 0, somaY = 0, somaPeso = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const double peso = g[i + static_cast<std::ptrdiff_t>(dy) * lado + dx] - meio;
            if (dx * dx + dy * dy > 4 || peso <= 0) continue;
            somaX += peso * dx, somaY += peso * dy, somaPeso += peso;
          }
        reflexos.push_back({x + somaX / somaPeso, y + somaY / somaPeso, v - vizinhanca});
      }
    }
  return reflexos;
}

// ---------------------------------------------------------------------------- detection check

double Rampa(double v, double zero, double um) {
  return std::clamp((v - zero) / (um - zero), 0.0, 1.0);
}

std::string Porcento(double fracao) {
  return std::to_string(static_cast<int>(std::lround(100 * fracao))) + " %";
}

// Offset of the centre of rings 1..4 from the centre the rays start at: a ring about another
// centre (ox, oy) has radius R + ox cos a + oy sin a along the ray at angle a, so the offset is
// the first harmonic of the ring's radii over the rays.  Rings found on fewer than half of the
// rays are left out.
double Excentricidade(const TabelaAneis& t, int numAneis) {
  double somaX = 0, somaY = 0;
  int aneis = 0;
  for (int j = 1; j <= std::min(4, numAneis); ++j) {
    double cx = 0, cy = 0;
    int n = 0;
    for (int k = 0; k < kAngulos; ++k) {
      if (t[k][j] <= 0) continue;
      const double a = DirecaoDaLinha(k + 1) * std::numbers::pi / 180;
      cx += t[k][j] * std::cos(a), cy += t[k][j] * std::sin(a);
      ++n;
    }
    if (n < kAngulos / 2) continue;
    somaX += 2 * cx / n, somaY += 2 * cy / n;
    ++aneis;
  }
  return aneis == 0 ? 0.0 : std::hypot(somaX / aneis, somaY / aneis);
}

}  // namespace

PontoCentro LocalizaCentroDosAneis(const FonteImagem& img, double x, double y) {
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  const RegiaoCinza regiao(img, cx, cy);
  // The reflex of the fixation light marks the corneal vertex the maps are centred on.  Most
  // pictures are symmetric about it, which tells it from other isolated bright points at the
  // cost of a few comparisons; of several such reflexes the one nearest the start point is
  // taken, so that an operator's click on the right one is kept.
  // Only the clearest few are looked at: glints in a noisy picture can be many.
  constexpr std::size_t kReflexosExaminados = 8;
  std::vector<Reflexo> reflexos = Reflexos(regiao, cx, cy);
  std::sort(reflexos.begin(), reflexos.end(),
            [](const Reflexo& a, const Reflexo& b) { return a.contraste > b.contraste; });
  if (reflexos.size() > kReflexosExaminados) reflexos.resize(kReflexosExaminados);
  const Reflexo* simetrico = nullptr;
  for (const Reflexo& r : reflexos)
    if ((!simetrico ||
         std::hypot(r.x - x, r.y - y) < std::hypot(simetrico->x - x, simetrico->y - y)) &&
        MaisSimetricoEmVolta(regiao, static_cast<int>(std::lround(r.x)),
                             static_cast<int>(std::lround(r.y)))
                .assimetria <= kAssimetriaAceita)
      simetrico = &r;
  if (simetrico) return {simetrico->x, simetrico->y, true, true};

  // Otherwise the whole square is searched for the centre of symmetry: it stands in for a
  // reflex the picture does not show, and picks out a reflex near it that a cone pulled off
  // the symmetric point.  Without a symmetric pattern (a steep cone crowds the rings on one
  // side) the clearest reflex is taken.
  const std::optional<Candidato> simetria = CentroDeSimetria(regiao, cx, cy);
  const Reflexo* escolhido = nullptr;
  for (const Reflexo& r : reflexos) {
    if (simetria) {
      const double d = std::hypot(r.x - simetria->x, r.y - simetria->y);
      if (d <= kDistanciaReflexoSimetria &&
          (!escolhido || d < std::hypot(escolhido->x - simetria->x, escolhido->y - simetria->y)))
        escolhido = &r;
    } else if (!escolhido) {
      escolhido = &r;  // the clearest
    }
  }
  if (escolhido) return {escolhido->x, escolhido->y, true, true};
  if (simetria) return {static_cast<double>(simetria->x), static_cast<double>(simetria->y), true};
  return {x, y, false};
}

bool AnelJuntoAoReflexo(const FonteImagem& img, double x, double y) {
  for (const auto& [px, py] : PixelsClarosDoCentro(img, x, y))
    if (std::hypot(px - x, py - y) > 3) return true;
  return false;
}

VerificacaoDeteccao VerificaDeteccao(const TabelaAneis& bruta, const TabelaAneis& trabalho,
                                     int numAneis, bool centroNoReflexo) {
  const int n = std::clamp(numAneis, 1, kAneisMax), internos = std::max(1, n / 2);
  VerificacaoDeteccao v;
  int celulas = 0, celulasInternas = 0, ordenadas = 0;
  for (int k = 0; k < kAngulos; ++k) {
    double anterior = 0;
    bool crescente = true;
    for (int j = 1; j <= n; ++j) {
      if (bruta[k][j] > 0) {
        ++celulas;
        if (j <= internos) ++celulasInternas;
      }
      const double r = trabalho[k][j];
      if (r <= 0) continue;
      if (r <= anterior) crescente = false;
      anterior = r;
    }
    if (crescente) ++ordenadas;
  }
  v.coberturaInterna = static_cast<double>(celulasInternas) / (kAngulos * internos);
  v.cobertura = static_cast<double>(celulas) / (kAngulos * n);
  v.ordem = static_cast<double>(ordenadas) / kAngulos;
  v.excentricidade = centroNoReflexo ? 0.0 : Excentricidade(trabalho, n);

  const double notas[] = {Rampa(v.coberturaInterna, 0.75, 0.95), Rampa(v.cobertura, 0.5, 0.7),
                          Rampa(v.ordem, 0.8, 0.95), Rampa(v.excentricidade, 1.75, 0.5)};
  const auto pior = std::min_element(std::begin(notas), std::end(notas));
  v.indice = 100 * *pior;
  if (v.indice < kIndiceDeteccaoMinimo) {
    switch (pior - std::begin(notas)) {
      case 0:
        v.motivo = "anéis centrais encontrados em apenas " + Porcento(v.coberturaInterna) +
                   " dos meridianos";
        break;
      case 1:
        v.motivo = "anéis encontrados em apenas " + Porcento(v.cobertura) + " dos meridianos";
        break;
      case 2:
        v.motivo = "anéis fora de ordem em " + Porcento(1 - v.ordem) + " dos meridianos";
        break;
      default:
        v.motivo = "anéis centrais deslocados " + zv::FormatFloat("0.0", v.excentricidade) +
                   " pixels do centro";
    }
  }
  return v;
}

}  // namespace vessik
