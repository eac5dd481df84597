/*
 * Calibrates the rings from four reference spheres. Each sphere file holds the sphere's known
 * radius and then one measured value per ring. CalibraEsferas reads the four files and checks that
 * their ring counts agree. It fits per-ring lines and mirror laws, keeps the laws only when every
 * one agrees with its line, and then rates the result. AvaliaCalibracao computes, for every ring
 * and sphere, the residual in millimetres and dioptres. ResumoQualidade, MensagemCalibracaoGravada
 * and RelatorioQualidade turn that rating into texts, and RecusaDoProcessamento tests saved
 * coefficient lines with the same CoefValue parse that exam processing uses.
 */
#include "CalibracaoEsferas.h"

#include <cmath>
#include <cstdio>

#include "Errors.h"
#include "NumberFormat.h"
#include "TextFile.h"

namespace zv {
namespace {

// A line holding only spaces and tabs, or nothing, counts as empty.
bool Vazia(const std::string& linha) {
  return linha.find_first_not_of(" \t") == std::string::npos;
}

std::string NomeEsfera(const std::string& dir, int esfera) {
  return JoinPath(dir, IntToStr(esfera) + ".txt");
}

std::string Num(double v, const char* padrao) {
  return FormatFloat(padrao, v);
}

// Right-aligns `text` in `width` characters.
std::string Coluna(const std::string& text, size_t width) {
  // A text already at or past `width` comes back whole, so an oversized value widens its row
  // instead of being cut.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string TextoRaio(int esfera, char separador) {
  // `esfera` is 1-based; at() throws std::out_of_range for a number outside the table.
  std::string texto = FormatFloat("0.00", kRaiosEsferas.at(esfera - 1));
  for (char& c : texto)
    if (c == '.') c = separador;
  return texto;
}

ArquivoEsfera LeArquivoEsfera(const std::string& path) {
  std::vector<std::string> linhas = ReadTextLines(path);
  while (!linhas.empty() && Vazia(linhas.back())) linhas.pop_back();
  if (linhas.empty()) throw ConvertError("\"" + path + "\" não traz o raio da esfera");
  ArquivoEsfera out;
  // The first line is the sphere's radius, and every later line is one ring, in ring order.
  out.raio = StrToFloat(linhas[0]);
  for (size_t i = 1; i < linhas.size(); ++i) out.aneis.push_back(StrToFloat(linhas[i]));
  return out;
}

std::array<ArquivoEsfera, 4> LeArquivosEsferas(const std::string& dir) {
  std::array<ArquivoEsfera, 4> esferas;
  // Files are named 1.txt to 4.txt. The first file that is missing or does not convert stops the
  // whole read.
  for (int s = 0; s < 4; ++s) esferas[s] = LeArquivoEsfera(NomeEsfera(dir, s + 1));
  return esferas;
}

Calibracao CalibraEsferas(const std::string& dir, int aneis) {
  const std::array<ArquivoEsfera, 4> esferas = LeArquivosEsferas(dir);
  // Spheres measured with different ring sets (another cone, a cut file) cannot be fitted
  // ring against ring.
  for (int s = 0; s < 4; ++s) {
    if (esferas[s].aneis.empty())
      throw ConvertError("\"" + NomeEsfera(dir, s + 1) + "\" não traz nenhum anel");
    // Every sphere is compared with sphere 1, so one count decides for all four.
    if (esferas[s].aneis.size() != esferas[0].aneis.size())
      throw ConvertError("\"" + NomeEsfera(dir, s + 1) + "\" traz outro número de anéis");
  }
  std::array<double, 4> raios;
  std::array<std::vector<double>, 4> rho;
  for (int s = 0; s < 4; ++s) {
    raios[s] = esferas[s].raio;
    rho[s] = esferas[s].aneis;
  }
  Calibracao out;
  out.coeficientes = FitRingCalibration(raios, rho, aneis);
  out.leisDoEspelho = FitMirrorLaws(raios, rho, aneis);
  // Radii that follow no sphere on some ring (a ring mistaken on a sphere) part the two fits;
  // the processing would then refuse the laws with every exam, so the exams convert with the
  // lines, as before the laws, and the quality report shows the ring.
  for (size_t j = 0; j < out.leisDoEspelho.size(); ++j)
    if (!MirrorLawMatchesLine(out.leisDoEspelho[j], out.coeficientes[j])) {
      // Dropping every law, rather than only the bad ring's law, leaves the laws empty.
      // AvaliaCalibracao then sees counts that differ and rates every ring by its line.
      out.leisDoEspelho.clear();
      break;
    }
  // This check comes after the law comparison, which takes no steps when both fits are empty.
  if (out.coeficientes.empty()) throw ConvertError("nenhum anel foi ajustado");
  out.qualidade = AvaliaCalibracao(esferas, out.coeficientes, out.leisDoEspelho, aneis);
  return out;
}

std::string RecusaDoProcessamento(const std::vector<std::string>& linhasCoef) {
  for (size_t i = 0; i < linhasCoef.size(); ++i) {
    try {
      // Each ring has two lines: indices 0 and 1 are ring 1, and index 5 is ring 3 (5 / 2 + 1).
      // The first line refused ends the scan, and an empty result means every line passed.
      CoefValue(linhasCoef[i], static_cast<int>(i) + 1);
    } catch (const ConvertError& e) {
      return "A reta ajustada para o anel " + IntToStr(static_cast<int>(i / 2) + 1) +
             " seria recusada no processamento dos exames (" + e.what() +
             "). Os raios desse anel medidos nas quatro esferas não dão uma reta utilizável; "
             "refaça a captura das esferas. A calibração anterior foi mantida.";
    }
  }
  return {};
}

QualidadeCalibracao AvaliaCalibracao(const std::array<ArquivoEsfera, 4>& esferas,
                                     const std::vector<RingCoefficients>& coeficientes,
                                     const std::vector<MirrorLaw>& leis, int aneis) {
  // Laws are used only when there is exactly one per fitted ring. A cleared law list falls back to
  // a + b·rho.
  const bool comLeis = leis.size() == coeficientes.size();
  QualidadeCalibracao q;
  q.aneisDoAparelho = aneis;
  for (size_t j = 0; j < coeficientes.size(); ++j) {
    QualidadeAnel anel;
    anel.anel = static_cast<int>(j) + 1;
    for (int s = 0; s < 4; ++s) {
      ResiduoEsfera& r = anel.esferas[s];
      r.raioConhecido = esferas[s].raio;
      const double rho = esferas[s].aneis[j];
      r.raioCalculado =
          comLeis ? MirrorRadiusMm(leis[j], rho) : coeficientes[j].a + coeficientes[j].b * rho;
      r.residuoMm = r.raioCalculado - r.raioConhecido;
      // The dioptre residual is the difference in keratometric power between the calculated radius
      // and the known radius, so the same millimetre error weighs more on a steeper sphere.
      r.residuoD = kKeratometricIndex / r.raioCalculado - kKeratometricIndex / r.raioConhecido;
      const double d = std::fabs(r.residuoD);
      anel.maiorResiduoD = std::max(anel.maiorResiduoD, d);
      // While piorAnel is still 0, the first residual becomes the worst even when it is zero. The
      // strict > keeps the earliest ring and sphere on a tie.
      if (d > q.piorResiduoD || q.piorAnel == 0) {
        q.piorResiduoD = d;
        q.piorAnel = anel.anel;
        q.piorEsfera = s + 1;
      }
    }
    q.aneis.push_back(anel);
  }
  return q;
}

std::string ResumoQualidade(const QualidadeCalibracao& q) {
  if (q.aneis.empty()) return "Nenhum anel calibrado.";
  std::string texto = "Pior anel: " + IntToStr(q.piorAnel) + " (esfera " + IntToStr(q.piorEsfera) +
                      ", " + Num(q.piorResiduoD, "0.000") + " D). ";
  if (q.Alerta()) {
    texto += "Atenção: resíduo acima de " + Num(kLimiteResiduoD, "0.00") +
             " D; verifique as esferas e refaça a calibração.";
  } else {
    texto += "Todos os anéis dentro de " + Num(kLimiteResiduoD, "0.00") + " D.";
  }
  // This assumes the calibrated rings are the device's first ones. For example, 22 device rings
  // with 20 calibrated adds "Anéis 21 a 22 não calibrados."
  const int fora = q.aneisDoAparelho - static_cast<int>(q.aneis.size());
  if (fora > 0)
    texto += " Anéis " + IntToStr(static_cast<int>(q.aneis.size()) + 1) + " a " +
             IntToStr(q.aneisDoAparelho) + " não calibrados.";
  return texto;
}

std::string MensagemCalibracaoGravada(const QualidadeCalibracao& q) {
  const std::string limite = Num(kLimiteResiduoD, "0.00") + " D";
  std::string texto = "A calibração foi gravada. Pior anel: " + IntToStr(q.piorAnel) + " (esfera " +
                      IntToStr(q.piorEsfera) + "), erro de " + Num(q.piorResiduoD, "0.000") +
                      " D: ";
  if (q.Alerta()) {
    std::string fora;
    for (const QualidadeAnel& anel : q.aneis)
      if (anel.maiorResiduoD > kLimiteResiduoD)
        fora += (fora.empty() ? "" : ", ") + IntToStr(anel.anel);
    texto += "fora do limite de " + limite + " (anéis fora do limite: " + fora +
             "). Os exames podem sair imprecisos nesses anéis: verifique a limpeza e a posição "
             "das esferas e refaça a calibração.";
  } else
    texto += "dentro do limite de " + limite + ". A calibração pode ser usada.";
  const int fora = q.aneisDoAparelho - static_cast<int>(q.aneis.size());
  if (fora > 0)
    texto += " Anéis " + IntToStr(static_cast<int>(q.aneis.size()) + 1) + " a " +
             IntToStr(q.aneisDoAparelho) + " não calibrados.";
  return texto;
}

std::vector<std::string> RelatorioQualidade(const QualidadeCalibracao& q, const DateTime& quando) {
  std::vector<std::string> out;
  out.push_back("Qualidade da calibração - " + FormatDateTime("dd/MM/yyyy HH:mm:ss", quando));
  out.push_back("Anéis do aparelho: " + IntToStr(q.aneisDoAparelho) +
                "; anéis calibrados: " + IntToStr(static_cast<int>(q.aneis.size())));
  out.push_back("Resíduo = raio dado pelos coeficientes - raio conhecido da esfera");
  out.push_back("");
  out.push_back("Anel Esfera  Raio (mm)  Calculado (mm)  Resíduo (mm)  Resíduo (D)");
  for (const QualidadeAnel& anel : q.aneis) {
    for (int s = 0; s < 4; ++s) {
      const ResiduoEsfera& r = anel.esferas[s];
      // The column widths 4, 7, 11, 16, 14 and 13 right-align each value under the matching header
      // title above.
      out.push_back(Coluna(IntToStr(anel.anel), 4) + Coluna(IntToStr(s + 1), 7) +
                    Coluna(Num(r.raioConhecido, "0.0000"), 11) +
                    Coluna(Num(r.raioCalculado, "0.0000"), 16) +
                    Coluna(Num(r.residuoMm, "0.0000"), 14) + Coluna(Num(r.residuoD, "0.0000"), 13));
    }
  }
  out.push_back("");
  out.push_back(ResumoQualidade(q));
  return out;
}

}  // namespace zv
