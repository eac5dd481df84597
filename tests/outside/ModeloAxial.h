// The model eyes the rendered tests use, the axial and tangential power of a model cornea as the
// maps measure them, and the screening indices computed from it in the test: the true values
// the measured ones are held against.
#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "CorneaSurface.h"
#include "PlacidoRenderer.h"

namespace zv::test {

// From the reflex of the fixation light (the centre the rings are measured from), 337.5 over
// the distance along the normal from the surface to the axis through the reflex, in the
// meridian's plane.
class ModeloAxial {
 public:
  explicit ModeloAxial(const placido::Cornea& cornea) : superficie_(cornea) {
    // Where the surface faces the camera: step down its slope.
    for (int i = 0; i < 300; ++i) {
      placido::SurfacePoint q;
      superficie_.At(x0_, y0_, q);
      x0_ -= 3.0 * q.nx / q.nz, y0_ -= 3.0 * q.ny / q.nz;
    }
  }
  // Clinical angle in degrees (anticlockwise from the right of the picture), radius in mm.
  double operator()(double graus, double raioMm) const {
    return 337.5 * SenoDaNormal(graus * std::numbers::pi / 180, raioMm) / raioMm;
  }

  // Tangential power: 337.5 times the rate at which the sine of the normal's angle to the axis
  // grows along the meridian (the curvature of the meridian's section).
  double Tangencial(double graus, double raioMm) const {
    constexpr double h = 1e-3;
    const double t = graus * std::numbers::pi / 180;
    return 337.5 * (SenoDaNormal(t, raioMm + h) - SenoDaNormal(t, raioMm - h)) / (2 * h);
  }

  // The largest power within `raioMm`, found on a coarse polar sampling and refined around it.
  double Maximo(double raioMm) const {
    double melhor = -INFINITY, gm = 0, rm = 0;
    for (double g = 0; g < 360; g += 2)
      for (double r = 0.05; r <= raioMm; r += 0.05)
        if (const double p = (*this)(g, r); p > melhor) melhor = p, gm = g, rm = r;
    for (double g = gm - 2; g <= gm + 2; g += 0.1)
      for (double r = std::max(0.01, rm - 0.05); r <= std::min(raioMm, rm + 0.05); r += 0.005)
        melhor = std::max(melhor, (*this)(g, r));
    return melhor;
  }

  // Inferior minus superior mean power of five points each, 30 degrees apart, 3 mm out.
  double IS() const {
    double is = 0;
    for (int i = 0; i < 5; ++i) is += ((*this)(210 + 30 * i, 3.0) - (*this)(30 + 30 * i, 3.0)) / 5;
    return is;
  }

  // Mean power over the central 3 mm zone, each sample weighted by its radius.
  double KCentral() const {
    double soma = 0, pesos = 0;
    for (int g = 0; g < 360; ++g)
      for (double r = 0.25; r <= 1.5; r += 0.05) soma += r * (*this)(g, r), pesos += r;
    return soma / pesos;
  }

  // Steep and flat K: a + b cos 2t + c sin 2t fitted to the mean power of each degree over
  // radii 1.25 to 1.75 mm (the sums of an even sampling are orthogonal).
  std::pair<double, double> SimK() const {
    double a = 0, b = 0, c = 0;
    for (int g = 0; g < 360; ++g) {
      double media = 0;
      for (int i = 0; i <= 10; ++i) media += (*this)(g, 1.25 + 0.05 * i) / 11;
      const double t = 2 * g * std::numbers::pi / 180;
      a += media / 360, b += 2 * media * std::cos(t) / 360, c += 2 * media * std::sin(t) / 360;
    }
    return {a + std::hypot(b, c), a - std::hypot(b, c)};
  }

  // 180 degrees minus the angle between the steepest semimeridian above and below the
  // horizontal (mean power 0.5 to 1.5 mm), as an angle between axes: 0..90.
  double Srax() const {
    auto maisCurvo = [&](int de) {
      int melhor = de;
      double maior = -INFINITY;
      for (int g = de; g < de + 180; ++g) {
        double media = 0;
        for (int i = 0; i <= 10; ++i) media += (*this)(g, 0.5 + 0.1 * i) / 11;
        if (media > maior) maior = media, melhor = g;
      }
      return melhor;
    };
    return std::abs(std::remainder(maisCurvo(0) - maisCurvo(180), 180.0));
  }

  // KISA% = K x |I-S| x AST x SRAX x 100 / 300.
  double Kisa() const {
    const auto [k2, k1] = SimK();
    return KCentral() * std::abs(IS()) * (k2 - k1) * Srax() * 100.0 / 300.0;
  }

 private:
  // Sine of the angle between the normal and the axis, in the meridian's plane.
  double SenoDaNormal(double t, double raioMm) const {
    const double dx = raioMm * std::cos(t), dy = raioMm * std::sin(t);
    placido::SurfacePoint q;
    if (!superficie_.At(x0_ + dx, y0_ + dy, q)) return NAN;
    const double inclinacao = (q.nx * dx + q.ny * dy) / (raioMm * q.nz);
    return inclinacao / std::sqrt(1 + inclinacao * inclinacao);
  }

  placido::CorneaSurface superficie_;
  double x0_ = 0, y0_ = 0;
};

inline placido::Cornea Esfera(double raio, double q = 0) {
  placido::Cornea c;
  c.kind = q == 0 ? placido::SurfaceKind::Sphere : placido::SurfaceKind::Conicoid;
  c.apicalRadiusMm = raio, c.asphericityQ = q;
  return c;
}

inline placido::Cornea Toro(double curvo, double plano, double eixo) {
  placido::Cornea c;
  c.kind = placido::SurfaceKind::Toric;
  c.steepRadiusMm = curvo, c.flatRadiusMm = plano, c.steepAxisDeg = eixo;
  return c;
}

// A cone of the given width and height (mm) centred at (x, y) mm on a sphere.
inline placido::Cornea Cone(double apicalMm, double x, double y, double largura, double altura) {
  placido::Cornea c;
  c.kind = placido::SurfaceKind::Keratoconus;
  c.apicalRadiusMm = apicalMm;
  c.coneCentreXmm = x, c.coneCentreYmm = y, c.coneRadiusMm = largura, c.coneSteepeningMm = altura;
  return c;
}

}  // namespace zv::test
