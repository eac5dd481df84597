/*
 * Writes one exam as a compact JSON document through the small Json writer below. MontaJson emits
 * the sections in a fixed order (header, units, acquisition, ring tables, grids, keratometry,
 * indices, Zernike) by chaining the writer's calls. The writer alone decides where commas go,
 * through one flag that openings, closings, keys and values all update, so every section must
 * close what it opens for the output to stay well formed. Unmeasured or non-finite values become
 * null.
 */
#include "ExameJson.h"

#include <charconv>
#include <cmath>

namespace zv::exporta {

namespace {

// Decimal places per quantity: well inside what the rings measure, and small files.
constexpr int kCasasPotencia = 3;
constexpr int kCasasPixels = 2;
constexpr int kCasasMm = 5;

// A small writer of compact JSON: numbers through std::to_chars (never the C locale), not a
// number written as null.
class Json {
 public:
  std::string& Texto() { return s_; }

  // Sets primeiro_ after the bracket, so the first member inside gets no leading comma.
  Json& Abre(char c) {
    Separa();
    s_ += c;
    primeiro_ = true;
    return *this;
  }
  // Clearing primeiro_ makes the next sibling after the closed container start with a comma.
  Json& Fecha(char c) {
    s_ += c;
    primeiro_ = false;
    return *this;
  }
  Json& Chave(const char* nome) {
    Separa();
    Escapa(nome);
    s_ += ':';
    primeiro_ = true;  // the value follows without a comma
    return *this;
  }
  Json& Numero(double v, int casas) {
    Separa();
    if (!std::isfinite(v)) {
      s_ += "null";
      return *this;
    }
    char buf[64];
    // Fixed notation with `casas` decimals; to_chars uses no locale, so the decimal point is
    // always '.'.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, casas);
    std::string_view t(buf, static_cast<size_t>(r.ptr - buf));
    if (t.find('.') != std::string_view::npos) {  // 43.250 -> 43.25, 7.000 -> 7
      while (t.back() == '0') t.remove_suffix(1);
      if (t.back() == '.') t.remove_suffix(1);
    }
    // Negative values that round to zero, such as -0.0004 with three places, trim from "-0.000" to
    // "-0" and are written as 0.
    if (t == "-0") t = "0";
    s_ += t;
    return *this;
  }
  Json& Inteiro(long long v) {
    Separa();
    s_ += std::to_string(v);
    return *this;
  }
  Json& Nulo() {
    Separa();
    s_ += "null";
    return *this;
  }
  Json& Logico(bool v) {
    Separa();
    s_ += v ? "true" : "false";
    return *this;
  }
  Json& Cadeia(std::string_view t) {
    Separa();
    Escapa(t);
    return *this;
  }
  // A text, or null when empty.
  Json& CadeiaOuNulo(const std::string& t) { return t.empty() ? Nulo() : Cadeia(t); }
  Json& NumeroOuNulo(const std::optional<double>& v, int casas) {
    return v ? Numero(*v, casas) : Nulo();
  }

 private:
  void Escapa(std::string_view t) {
    s_ += '"';
    for (unsigned char c : t) {
      switch (c) {
        case '"':
          s_ += "\\\"";
          break;
        case '\\':
          s_ += "\\\\";
          break;
        case '\n':
          s_ += "\\n";
          break;
        case '\r':
          s_ += "\\r";
          break;
        case '\t':
          s_ += "\\t";
          break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            s_ += buf;
          } else {
            s_ += static_cast<char>(c);
          }
      }
    }
    s_ += '"';
  }
  void Separa() {
    // Every key and value calls this first: a comma unless it is the first item since the last
    // opening or key.
    if (!primeiro_) s_ += ',';
    primeiro_ = false;
  }
  std::string s_;
  bool primeiro_ = true;
};

std::string DataIso(const DateTime& d) {
  return FormatDateTime("yyyy-mm-dd", d);
}

// Whether column k of meridian row `linha` was measured: a ring found on that meridian with a
// radius, or the centre (column 0, radius 0 by definition) when ring 1 was found.
bool Medido(const MedidasExame& m, int linha, int k) {
  // A column past the exam's ring count or past the rings found on this meridian is unmeasured:
  // with aneis 5 and numAneis 32, columns 6 to 32 are null.
  if (k > m.numAneis || k > m.aneis[linha]) return false;
  // Column 0 is the centre, counted as measured when ring 1 exists with a positive radius.
  if (k == 0) return m.aneis[linha] >= 1 && m.pixels[linha][1] > 0;
  return m.pixels[linha][k] > 0;
}

// One 360-row table of the rings: f(row, column) for the measured columns, null elsewhere.
template <typename F>
void TabelaAneis(Json& j, const MedidasExame& m, int casas, F valor) {
  j.Abre('[');
  for (int linha = 0; linha < mapas::kMeridianos; ++linha) {
    j.Abre('[');
    // Each row has numAneis + 1 columns, centre included, measured or not, so all rows have the
    // same length.
    for (int k = 0; k <= m.numAneis; ++k) {
      if (Medido(m, linha, k))
        j.Numero(valor(linha, k), casas);
      else
        j.Nulo();
    }
    j.Fecha(']');
  }
  j.Fecha(']');
}

void Grade(Json& j, const mapas::GradePotencia& g, int casas) {
  j.Abre('[');
  for (int meridiano = 1; meridiano <= mapas::kMeridianos; ++meridiano) {
    j.Abre('[');
    // Non-finite grid values pass through Numero and come out as null.
    for (int r = 0; r <= mapas::kRaioMaximoPx; ++r) j.Numero(g.Valor(meridiano, r), casas);
    j.Fecha(']');
  }
  j.Fecha(']');
}

void Cabecalho(Json& j, const IdentificacaoExame& id) {
  j.Chave("paciente").Abre('{');
  j.Chave("codigo").Inteiro(id.codigoPaciente);
  j.Chave("nome").CadeiaOuNulo(id.nomePaciente);
  j.Chave("rg").CadeiaOuNulo(id.rg);
  j.Chave("sexo").CadeiaOuNulo(id.sexo);
  j.Chave("data_nascimento");
  // Birth date as yyyy-mm-dd, or null when unknown.
  if (id.nascimento)
    j.Cadeia(DataIso(*id.nascimento));
  else
    j.Nulo();
  j.Fecha('}');
  j.Chave("exame").Abre('{');
  j.Chave("codigo").Inteiro(id.codigoExame);
  j.Chave("olho").Cadeia(id.olho);
  j.Chave("ortoceratologia").Logico(id.tipoExame == "O");
  j.Chave("data").Cadeia(DataIso(id.data));
  j.Chave("hora").Cadeia(FormatDateTime("HH:nn:ss", id.hora));
  j.Chave("medico").CadeiaOuNulo(id.medico);
  // Two decimals, or null when the exam has no confidence index.
  j.Chave("indice_confianca_pct").NumeroOuNulo(id.indiceConfianca, 2);
  j.Chave("numero_aneis").Inteiro(id.numAneis);
  j.Chave("valores_orto");
  if (id.orto) {
    j.Abre('{');
    j.Chave("sag_mm").Numero(id.orto->sag, 4);
    j.Chave("div_mm").Numero(id.orto->div, 4);
    j.Chave("r0_mm").Numero(id.orto->r0, 4);
    j.Fecha('}');
  } else {
    j.Nulo();
  }
  j.Fecha('}');
}

void Ceratometria(Json& j, const MedidasExame& m) {
  const auto& k = m.ceratometria;
  j.Chave("ceratometria");
  if (!k.valida) {
    j.Nulo();
    return;
  }
  j.Abre('{');
  // The keratometric zone is a constant 3 mm, written as "3" after trimming.
  j.Chave("zona_mm").Numero(3, 1);
  j.Chave("k_curvo_d").Numero(k.kCurvo, 2);
  j.Chave("eixo_curvo_graus").Numero(k.eixoCurvo, 0);
  j.Chave("k_plano_d").Numero(k.kPlano, 2);
  j.Chave("eixo_plano_graus").Numero(k.eixoPlano, 0);
  j.Chave("cilindro_d").Numero(k.astigmatismo, 2);
  j.Fecha('}');
}

void Limiar(Json& j, const char* nome, mapas::Limiar l) {
  // Each threshold is written as the pair [suspeito, ceratocone], one decimal each.
  j.Chave(nome).Abre('[').Numero(l.suspeito, 1).Numero(l.ceratocone, 1).Fecha(']');
}

// Kmax and the keratoconus screening on the axial map; null where the exam did not measure
// what an index needs.
void Indices(Json& j, const MedidasExame& m) {
  const mapas::IndicesCeratocone& c = m.ceratocone;
  j.Chave("indices").Abre('{');
  j.Chave("kmax_d").NumeroOuNulo(m.Kmax(), 2);
  j.Chave("k_central_d").Numero(c.kCentral, 2);
  j.Chave("is_d").Numero(c.is, 2);
  j.Chave("srax_graus").Numero(c.srax, 0);
  j.Chave("kisa_pct").Numero(c.kisa, 1);
  j.Chave("sai_d").Numero(c.sai, 2);
  j.Chave("sri_d").Numero(c.sri, 2);
  j.Chave("irregularidade_aneis_pct").Numero(c.irregularidadeAneis, 3);
  j.Chave("rastreamento_ceratocone");
  // A verdict without data is written as null, not as its text.
  if (c.veredito == mapas::Veredito::SemDados)
    j.Nulo();
  else
    j.Cadeia(mapas::TextoVeredito(c.veredito));
  // The cut-offs of the verdict: below the first normal, above the second keratoconus.
  j.Chave("limiares_rastreamento").Abre('{');
  Limiar(j, "kisa_pct", mapas::kLimiarKisa);
  Limiar(j, "is_d", mapas::kLimiarIS);
  Limiar(j, "k_central_d", mapas::kLimiarKCentral);
  j.Fecha('}');
  j.Fecha('}');
}

void Zernike(Json& j, const MedidasExame& m) {
  const auto& z = m.zernike;
  j.Chave("zernike");
  if (!z.valida) {
    j.Nulo();
    return;
  }
  j.Abre('{');
  j.Chave("indexacao").Cadeia("OSA/ANSI");
  j.Chave("normalizacao").Cadeia("RMS");
  j.Chave("ordem_maxima").Inteiro(aberrometria::kOrdemMaxima);
  j.Chave("raio_pupila_mm").Numero(z.raioPupilaMm, 3);
  j.Chave("raio_esfera_mm").Numero(z.raioEsferaMm, 4);
  j.Chave("coeficientes_um").Abre('[');
  // The coefficients go in the order z.coeficientes holds them, four decimals each, in µm.
  for (double c : z.coeficientes) j.Numero(c, 4);
  j.Fecha(']');
  j.Chave("rms_alta_ordem_um").Numero(z.rmsAltaOrdem, 4);
  j.Chave("rms_total_um").Numero(z.rmsTotal, 4);
  j.Fecha('}');
}

}  // namespace

std::string NomeArquivoJson(const IdentificacaoExame& id) {
  // Patient 3, exam 12 gives "3-12.json", the same stem as the DICOM file.
  return std::to_string(id.codigoPaciente) + "-" + std::to_string(id.codigoExame) + ".json";
}

std::string MontaJson(const IdentificacaoExame& id, const MedidasExame& m) {
  Json j;
  j.Abre('{');
  j.Chave("formato").Cadeia("zarvik-exame-aberto");
  j.Chave("versao").Inteiro(kVersaoJson);
  // Cabecalho writes the keys "paciente" and "exame", so they sit inside this "cabecalho" object.
  j.Chave("cabecalho").Abre('{');
  Cabecalho(j, id);
  j.Fecha('}');

  j.Chave("unidades").Abre('{');
  j.Chave("raio_px").Cadeia("pixel da imagem capturada");
  j.Chave("raio_mm").Cadeia("mm");
  j.Chave("potencia").Cadeia("D (337.5 / raio de curvatura em mm)");
  j.Chave("elevacao").Cadeia("mm, profundidade atrás do plano do ápice");
  j.Chave("zernike").Cadeia("µm");
  j.Chave("angulo").Cadeia("graus");
  j.Fecha('}');

  j.Chave("aquisicao").Abre('{');
  j.Chave("mm_por_pixel").Numero(m.mmPorPixel, 6);
  j.Chave("centro_px").Abre('[').Numero(m.centroX, 2).Numero(m.centroY, 2).Fecha(']');
  j.Chave("pupila_px").Abre('[');
  // The pupil record is written as its integer values in order.
  for (int32_t v : m.pupila) j.Inteiro(v);
  j.Fecha(']');
  j.Fecha('}');

  // Row i of every table is meridian i + 1: the ray of the detector's clinical angle
  // `angulo_graus[i]`.
  j.Chave("aneis").Abre('{');
  j.Chave("angulo_graus").Abre('[');
  for (int meridiano = 1; meridiano <= mapas::kMeridianos; ++meridiano)
    j.Numero(mapas::AnguloClinico(meridiano), 2);
  j.Fecha(']');
  j.Chave("contagem").Abre('[');
  for (int32_t n : m.aneis) j.Inteiro(n);
  j.Fecha(']');
  j.Chave("raio_px");
  TabelaAneis(j, m, kCasasPixels, [&](int l, int k) { return m.pixels[l][k]; });
  j.Chave("raio_mm");
  // Radii in mm are the pixel radii times mmPorPixel with five decimals: 100 px at 0.02 mm per
  // pixel gives 2.
  TabelaAneis(j, m, kCasasMm, [&](int l, int k) { return m.pixels[l][k] * m.mmPorPixel; });
  j.Chave("potencia_d");
  TabelaAneis(j, m, kCasasPotencia, [&](int l, int k) { return m.dioptrias[l][k]; });
  j.Fecha('}');

  // Grids: row i is meridian i + 1, column r the image radius r pixels (r * mm_por_pixel mm).
  j.Chave("grades").Abre('{');
  j.Chave("raio_maximo_px").Inteiro(mapas::kRaioMaximoPx);
  j.Chave("axial_d");
  Grade(j, m.axial, kCasasPotencia);
  j.Chave("tangencial_d");
  Grade(j, m.tangencial, kCasasPotencia);
  j.Chave("elevacao_mm");
  Grade(j, m.sagitta, kCasasMm);
  j.Fecha('}');

  Ceratometria(j, m);
  Indices(j, m);
  Zernike(j, m);
  j.Fecha('}');
  // The document ends with a newline; moving the text out leaves the writer empty, which is fine
  // as it is discarded.
  j.Texto() += '\n';
  return std::move(j.Texto());
}

}  // namespace zv::exporta
