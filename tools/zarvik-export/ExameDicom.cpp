// The one file of the system that speaks DCMTK.
#include "ExameDicom.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QPointF>
#include <cmath>
#include <numbers>
#include <vector>

#include "PinturaMapa.h"

#ifndef ZV_VERSAO_TEXTO
// Used when the build defines no version text: SoftwareVersions then reads "0".
#define ZV_VERSAO_TEXTO "0"
#endif

namespace zv::exporta {

namespace {

// The axial map opens on the absolute scale of 1.5 D steps, as the axial map module does.
constexpr double kPassoEscala = 1.5;

// Derives from ExameIlegivel, so callers of MontaDicom catch toolkit failures with the same
// handler as an exam without rings.
class Falha : public ExameIlegivel {
 public:
  using ExameIlegivel::ExameIlegivel;
};

// Turns any failed toolkit condition into a thrown exception whose text names the step, such as
// "DICOM: sequência: <condition text>", so no put below fails silently.
void Confere(const OFCondition& c, const char* oque) {
  if (c.bad()) throw Falha(std::string("DICOM: ") + oque + ": " + c.text());
}

// Text for a DICOM value: the characters DICOM reserves as separators dropped.
std::string Limpo(const std::string& t) {
  // In DICOM a backslash separates values, a caret name components and "=" name groups, so
  // "Silva^Ana" becomes "SilvaAna" and stays one component.
  std::string s;
  for (char c : t)
    if (c != '\\' && c != '^' && c != '=') s += c;
  return s;
}

void Texto(DcmItem& item, const DcmTagKey& tag, const std::string& valor) {
  Confere(item.putAndInsertString(tag, valor.c_str()), "texto");
}

void Real(DcmItem& item, const DcmTagKey& tag, double v) {
  Confere(item.putAndInsertFloat64(tag, v), "número");
}

// The values are narrowed from double to Float32 for the FL attributes; the count written is the
// number of values given.
void Reais32(DcmItem& item, const DcmTagKey& tag, std::initializer_list<double> valores) {
  std::vector<Float32> v(valores.begin(), valores.end());
  Confere(item.putAndInsertFloat32Array(tag, v.data(), static_cast<unsigned long>(v.size())),
          "números");
}

void Codigo(DcmItem& item, const DcmTagKey& sequencia, const char* valor, const char* esquema,
            const char* significado) {
  DcmItem* c = nullptr;
  // Item number -2 makes DCMTK append a new item, so each call adds one more code item instead of
  // overwriting an earlier one.
  Confere(item.findOrCreateSequenceItem(sequencia, c, -2), "sequência");
  Texto(*c, DCM_CodeValue, valor);
  Texto(*c, DCM_CodingSchemeDesignator, esquema);
  Texto(*c, DCM_CodeMeaning, significado);
}

// DICOM DA and TM forms: a date as eight digits (yyyymmdd) and a time as six (HHnnss), with no
// separators.
std::string DataDicom(const DateTime& d) {
  return FormatDateTime("yyyymmdd", d);
}
std::string HoraDicom(const DateTime& h) {
  return FormatDateTime("HHnnss", h);
}

// The clinical angle's position in millimetres (x to the right, y up) of a radius on a meridian.
std::pair<double, double> Posicao(int meridiano, double raioMm) {
  // Degrees to radians, then polar to Cartesian: an angle of 90 with raioMm 2 gives about (0, 2),
  // x to the right and y up.
  const double a = mapas::AnguloClinico(meridiano) * std::numbers::pi / 180.0;
  return {raioMm * std::cos(a), raioMm * std::sin(a)};
}

void Paciente(DcmItem& d, const IdentificacaoExame& id) {
  Texto(d, DCM_PatientName, Limpo(id.nomePaciente));
  // The numeric patient code is the PatientID; a non-empty RG is added below as an other-patient
  // ID of type TEXT.
  Texto(d, DCM_PatientID, std::to_string(id.codigoPaciente));
  // Birth date and sex are written empty when unknown, and any sex other than "M" or "F" is
  // written empty too, as type 2 attributes allow.
  Texto(d, DCM_PatientBirthDate, id.nascimento ? DataDicom(*id.nascimento) : "");
  Texto(d, DCM_PatientSex, id.sexo == "M" || id.sexo == "F" ? id.sexo : "");
  if (!id.rg.empty()) {
    DcmItem* outro = nullptr;
    Confere(d.findOrCreateSequenceItem(DCM_OtherPatientIDsSequence, outro, -2), "sequência");
    Texto(*outro, DCM_PatientID, Limpo(id.rg));
    Texto(*outro, DCM_TypeOfPatientID, "TEXT");
  }
}

void EstudoSerieEquipamento(DcmItem& d, const IdentificacaoExame& id, const UidsExame& uids,
                            const EquipamentoDicom& eq) {
  Texto(d, DCM_StudyInstanceUID, uids.estudo);
  Texto(d, DCM_StudyDate, DataDicom(id.data));
  Texto(d, DCM_StudyTime, HoraDicom(id.hora));
  // Referring physician and accession number are present but empty, since IdentificacaoExame
  // carries no value for them.
  Texto(d, DCM_ReferringPhysicianName, "");
  Texto(d, DCM_StudyID, std::to_string(id.codigoExame));
  Texto(d, DCM_AccessionNumber, "");
  Texto(d, DCM_StudyDescription, "Topografia corneana");
  if (!id.medico.empty()) Texto(d, DCM_PerformingPhysicianName, Limpo(id.medico));

  Texto(d, DCM_Modality, "OPM");
  Texto(d, DCM_SeriesInstanceUID, uids.serie);
  Texto(d, DCM_SeriesNumber, "1");
  Texto(d, DCM_SeriesDescription, "Mapa axial");
  // Only "OS" maps to left; any other eye text, empty included, is written as right.
  Texto(d, DCM_Laterality, id.olho == "OS" ? "L" : "R");
  Confere(d.insertEmptyElement(DCM_ReferencedPerformedProcedureStepSequence), "sequência");

  Texto(d, DCM_Manufacturer, kFabricante);
  // An empty device model falls back to the manufacturer name.
  Texto(d, DCM_ManufacturerModelName, Limpo(eq.modelo.empty() ? kFabricante : eq.modelo));
  Texto(d, DCM_DeviceSerialNumber, "0");
  Texto(d, DCM_SoftwareVersions, ZV_VERSAO_TEXTO);
}

// The axial map at the picture's pixels: the index of the colour level, or the background
// entry past the last level where nothing was measured.
std::vector<Uint8> PixelsDoMapa(const mapas::GradePotencia& grade, const mapas::Escala& escala) {
  // Every pixel starts at index Niveis(), the background entry one past the last colour level, so
  // pixels off the grid or without a finite power stay background.
  const mapas::Enquadramento e{kLadoImagemDicom, kRaioImagemDicomMm};
  std::vector<Uint8> pixels(static_cast<size_t>(e.lado) * e.lado,
                            static_cast<Uint8>(escala.Niveis()));
  for (int y = 0; y < e.lado; ++y)
    for (int x = 0; x < e.lado; ++x) {
      int m;
      double r;
      // Sampled at the pixel centre (x + 0.5, y + 0.5); pixels whose centre PontoDaGrade does not
      // place on the grid are skipped.
      if (!mapas::PontoDaGrade(grade, e, QPointF(x + 0.5, y + 0.5), m, r)) continue;
      const double v = grade.Em(m, r);
      // Rows are stored top to bottom at index y * lado + x, the row-major order of DICOM pixel
      // data.
      if (std::isfinite(v))
        pixels[static_cast<size_t>(y) * e.lado + x] = static_cast<Uint8>(escala.Nivel(v));
    }
  return pixels;
}

void Paleta(DcmItem& d, const mapas::Escala& escala) {
  const int n = escala.Niveis() + 1;  // the levels and black for the background
  std::vector<Uint16> canais[3];
  for (int i = 0; i < n; ++i) {
    const mapas::Cor c =
        i < escala.Niveis() ? escala.cores[static_cast<size_t>(i)] : mapas::Cor{0, 0, 0};
    // Multiplying by 257 stretches an 8-bit channel to 16 bits: 255 * 257 = 65535 and 128 * 257 =
    // 32896.
    canais[0].push_back(static_cast<Uint16>(c.r * 257));
    canais[1].push_back(static_cast<Uint16>(c.g * 257));
    canais[2].push_back(static_cast<Uint16>(c.b * 257));
  }
  const DcmTagKey descritores[3] = {DCM_RedPaletteColorLookupTableDescriptor,
                                    DCM_GreenPaletteColorLookupTableDescriptor,
                                    DCM_BluePaletteColorLookupTableDescriptor};
  const DcmTagKey dados[3] = {DCM_RedPaletteColorLookupTableData,
                              DCM_GreenPaletteColorLookupTableData,
                              DCM_BluePaletteColorLookupTableData};
  for (int k = 0; k < 3; ++k) {
    // Each descriptor reads: n entries, the first for pixel value 0, 16 bits per entry; with n =
    // Niveis() + 1 the background index gets black.
    const Uint16 descritor[3] = {static_cast<Uint16>(n), 0, 16};
    Confere(d.putAndInsertUint16Array(descritores[k], descritor, 3), "paleta");
    Confere(d.putAndInsertUint16Array(dados[k], canais[k].data(), static_cast<unsigned long>(n)),
            "paleta");
  }
}

void Imagem(DcmItem& d, const IdentificacaoExame& id, const MedidasExame& m) {
  // The palette, the pixel indices and the real-world mapping below all come from this one scale,
  // so they agree level by level.
  const mapas::Escala escala = mapas::EscalaAbsoluta(kPassoEscala);
  Texto(d, DCM_ImageType, "DERIVED\\PRIMARY");
  Texto(d, DCM_InstanceNumber, "1");
  Texto(d, DCM_ContentDate, DataDicom(id.data));
  Texto(d, DCM_ContentTime, HoraDicom(id.hora));
  Texto(d, DCM_AcquisitionDateTime, DataDicom(id.data) + HoraDicom(id.hora));
  Texto(d, DCM_ImageLaterality, id.olho == "OS" ? "L" : "R");
  Texto(d, DCM_PatientOrientation, "");
  Texto(d, DCM_BurnedInAnnotation, "NO");
  Texto(d, DCM_LossyImageCompression, "00");
  Codigo(d, DCM_AcquisitionDeviceTypeCodeSequence, "111946", "DCM",
         "Reflection-based corneal topographer");
  Codigo(d, DCM_CornealTopographyMapTypeCodeSequence, "111940", "DCM", "Corneal axial power map");

  Confere(d.putAndInsertUint16(DCM_SamplesPerPixel, 1), "imagem");
  Texto(d, DCM_PhotometricInterpretation, "PALETTE COLOR");
  Confere(d.putAndInsertUint16(DCM_Rows, kLadoImagemDicom), "imagem");
  Confere(d.putAndInsertUint16(DCM_Columns, kLadoImagemDicom), "imagem");
  Confere(d.putAndInsertUint16(DCM_BitsAllocated, 8), "imagem");
  Confere(d.putAndInsertUint16(DCM_BitsStored, 8), "imagem");
  Confere(d.putAndInsertUint16(DCM_HighBit, 7), "imagem");
  Confere(d.putAndInsertUint16(DCM_PixelRepresentation, 0), "imagem");
  // The picture shows kRaioImagemDicomMm on each side of the centre, so 5.0 / (440 / 2) = 0.022727
  // mm per pixel, written twice for row and column spacing.
  const double espacamento = kRaioImagemDicomMm / (kLadoImagemDicom / 2.0);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.6f\\%.6f", espacamento, espacamento);
  Texto(d, DCM_PixelSpacing, texto);
  Paleta(d, escala);

  // Level i stands for the powers from inicio + i passo: its middle value in dioptres.
  DcmItem* mapa = nullptr;
  Confere(d.findOrCreateSequenceItem(DCM_RealWorldValueMappingSequence, mapa, -2), "sequência");
  // The mapping covers pixel values 0 to Niveis() - 1 only, so the background index has no dioptre
  // value.
  Confere(mapa->putAndInsertUint16(DCM_RealWorldValueFirstValueMapped, 0), "valores");
  Confere(mapa->putAndInsertUint16(DCM_RealWorldValueLastValueMapped,
                                   static_cast<Uint16>(escala.Niveis() - 1)),
          "valores");
  Real(*mapa, DCM_RealWorldValueSlope, escala.passo);
  // Value i maps to passo * i + inicio + passo / 2, the middle of level i: with passo 1.5, index 2
  // gives inicio + 3.75 D.
  Real(*mapa, DCM_RealWorldValueIntercept, escala.inicio + escala.passo / 2);
  Texto(*mapa, DCM_LUTLabel, "AXIAL_D");
  Texto(*mapa, DCM_LUTExplanation, "Potencia axial (D)");
  Codigo(*mapa, DCM_MeasurementUnitsCodeSequence, "[diop]", "UCUM", "diopter");

  // One byte per pixel, 440 * 440 = 193600 bytes, matching Rows, Columns and BitsAllocated 8
  // above.
  const std::vector<Uint8> pixels = PixelsDoMapa(m.axial, escala);
  Confere(d.putAndInsertUint8Array(DCM_PixelData, pixels.data(),
                                   static_cast<unsigned long>(pixels.size())),
          "imagem");
}

// An item of power and axis; a keratometric meridian also has its radius of curvature, the
// cylinder (a difference of powers) has none.
void Eixo(DcmItem& d, const DcmTagKey& sequencia, double potencia, double eixo, bool raio) {
  DcmItem* item = nullptr;
  Confere(d.findOrCreateSequenceItem(sequencia, item, -2), "sequência");
  // The radius of curvature is derived from the power through the keratometric constant, inverting
  // power = constant / radius.
  if (raio) Real(*item, DCM_RadiusOfCurvature, mapas::kConstanteCeratometrica / potencia);
  Real(*item, DCM_KeratometricPower, potencia);
  Real(*item, DCM_KeratometricAxis, eixo);
}

// The meridian and radius (pixels) of the largest axial power: where Kmax lies.
std::pair<int, int> LugarDoMaximo(const mapas::GradePotencia& g) {
  // Starts at meridian 1, radius 0 with a sentinel of -1, so a grid with no finite value above -1
  // reports that place; the strict > keeps the first of equal maxima in scan order.
  std::pair<int, int> lugar{1, 0};
  double maior = -1;
  for (int meridiano = 1; meridiano <= mapas::kMeridianos; ++meridiano)
    for (int r = 0; r <= mapas::kRaioMaximoPx; ++r) {
      const double v = g.Valor(meridiano, r);
      if (std::isfinite(v) && v > maior) {
        maior = v;
        lugar = {meridiano, r};
      }
    }
  return lugar;
}

void Analise(DcmItem& d, const MedidasExame& m) {
  Texto(d, DCM_CornealTopographySurface, "A");
  // The vertex is the picture's centre pixel, (220, 220) for a 440-pixel side, around which the
  // map is drawn.
  Reais32(d, DCM_CornealVertexLocation, {kLadoImagemDicom / 2.0, kLadoImagemDicom / 2.0});
  // The pupil centroid and radius are present as empty elements, without a value.
  Confere(d.insertEmptyElement(DCM_PupilCentroidXCoordinate), "pupila");
  Confere(d.insertEmptyElement(DCM_PupilCentroidYCoordinate), "pupila");
  Confere(d.insertEmptyElement(DCM_EquivalentPupilRadius), "pupila");
  const auto& k = m.ceratometria;
  if (k.valida) {
    Eixo(d, DCM_SteepKeratometricAxisSequence, k.kCurvo, k.eixoCurvo, true);
    Eixo(d, DCM_FlatKeratometricAxisSequence, k.kPlano, k.eixoPlano, true);
    // The cylinder item takes the steep axis and, having no single radius, passes false so no
    // radius of curvature is written.
    Eixo(d, DCM_SimulatedKeratometricCylinderSequence, k.astigmatismo, k.eixoCurvo, false);
    // The mean of the two keratometric powers: 44 and 42 D give 43 D.
    Reais32(d, DCM_AverageCornealPower, {(k.kCurvo + k.kPlano) / 2});
    if (const auto kmax = m.Kmax()) {
      DcmItem* item = nullptr;
      Confere(d.findOrCreateSequenceItem(DCM_MaximumCornealCurvatureSequence, item, -2),
              "sequência");
      Reais32(*item, DCM_MaximumCornealCurvature, {*kmax});
      const auto [meridiano, raio] = LugarDoMaximo(m.axial);
      // The grid place found above becomes millimetres from the ring centre through mmPorPixel,
      // then x, y on the clinical angle.
      const auto [x, y] = Posicao(meridiano, raio * m.mmPorPixel);
      Reais32(*item, DCM_MaximumCornealCurvatureLocation, {x, y});
    }
  }
  // The screening indices the analysis module has attributes for (the others, SRAX, KISA%,
  // central K, the ring irregularity and the verdict, have none and go only to the JSON file).
  const mapas::IndicesCeratocone& c = m.ceratocone;
  const std::pair<DcmTagKey, double> indices[] = {{DCM_CornealISValue, c.is},
                                                  {DCM_SurfaceRegularityIndex, c.sri},
                                                  {DCM_SurfaceAsymmetryIndex, c.sai}};
  // Indices the screening could not compute are non-finite and are left out rather than written.
  for (const auto& [tag, valor] : indices)
    if (std::isfinite(valor)) Reais32(d, tag, {valor});
  // Every measured ring point: its place (x, y in mm around the ring centre, z the depth
  // behind the apex plane in mm), the axial power of the ring and the tangential power there.
  for (int linha = 0; linha < mapas::kMeridianos; ++linha) {
    const int meridiano = linha + 1;
    // Only rings this meridian found and the exam's ring count allows: aneis 20 with numAneis 16
    // gives rings 1 to 16.
    const int n = std::min<int>(m.aneis[linha], m.numAneis);
    for (int anel = 1; anel <= n; ++anel) {
      const double raioPx = m.pixels[linha][anel];
      // The negated test also rejects NaN radii; radii beyond kRaioMaximoPx lie past the grids
      // that supply z and t.
      if (!(raioPx > 0) || raioPx > mapas::kRaioMaximoPx) continue;
      DcmItem* ponto = nullptr;
      // Appends one item per kept point, so the sequence lists points meridian by meridian, ring
      // by ring.
      Confere(d.findOrCreateSequenceItem(DCM_SourceImageCornealProcessedDataSequence, ponto, -2),
              "pontos");
      const auto [x, y] = Posicao(meridiano, raioPx * m.mmPorPixel);
      const double z = m.sagitta.Em(meridiano, raioPx);
      // Where the reconstructed height is missing, z is written as 0 and the point flagged as
      // estimated, so each point keeps three coordinates.
      Reais32(*ponto, DCM_CornealPointLocation, {x, y, std::isfinite(z) ? z : 0.0});
      Texto(*ponto, DCM_CornealPointEstimated, std::isfinite(z) ? "NO" : "YES");
      Reais32(*ponto, DCM_AxialPower, {m.dioptrias[linha][anel]});
      const double t = m.tangencial.Em(meridiano, raioPx);
      if (std::isfinite(t)) Reais32(*ponto, DCM_TangentialPower, {t});
    }
  }
}

std::string Serializa(DcmFileFormat& arquivo) {
  std::string bytes;
  // A 64 KiB buffer reused per chunk: write returns EC_StreamNotifyClient when the buffer is full,
  // the loop flushes that chunk into `bytes` and calls write again until another condition ends
  // it.
  std::vector<char> buffer(1 << 16);
  DcmOutputBufferStream saida(buffer.data(), buffer.size());
  arquivo.transferInit();
  OFCondition c = EC_StreamNotifyClient;
  while (c == EC_StreamNotifyClient) {
    c = arquivo.write(saida, EXS_LittleEndianExplicit, EET_ExplicitLength, nullptr);
    void* dados = nullptr;
    offile_off_t tamanho = 0;
    saida.flushBuffer(dados, tamanho);
    bytes.append(static_cast<const char*>(dados), static_cast<size_t>(tamanho));
  }
  // The final condition is checked after transferEnd, so a failed write still closes the transfer
  // begun by transferInit.
  arquivo.transferEnd();
  Confere(c, "gravação");
  return bytes;
}

}  // namespace

bool RaizUidValida(const std::string& raiz) {
  // 64 characters at most in a UID; ".3." and a 10-digit code follow the root.
  if (raiz.empty()) return true;
  // 64 - 13 = 51: a root of at most 51 characters plus ".3." and a ten-digit exam code stays
  // within 64 characters; a root may not start or end with a dot.
  if (raiz.size() > 64 - 13 || raiz.front() == '.' || raiz.back() == '.') return false;
  // Starting from '.' lets the loop reject a dot that follows another, as in "1..2"; any character
  // other than a digit or dot rejects the root.
  char anterior = '.';
  for (char c : raiz) {
    if (c == '.') {
      if (anterior == '.') return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
    anterior = c;
  }
  // "0" alone is a component; "01" is not.
  for (size_t i = 0; i + 1 < raiz.size(); ++i)
    if ((i == 0 || raiz[i - 1] == '.') && raiz[i] == '0' && raiz[i + 1] != '.') return false;
  // Reached by roots like "1.0.3"; "1.02" or "01.2" fail the leading-zero scan just above.
  return true;
}

UidsExame UidsDoExame(const std::string& raiz, int codigoExame) {
  // An empty root falls back to kRaizUidPadrao, so one exam code always yields the same three
  // UIDs: root "1.2.3" and exam 45 give "1.2.3.1.45", "1.2.3.2.45" and "1.2.3.3.45".
  const std::string r = raiz.empty() ? kRaizUidPadrao : raiz;
  const std::string codigo = std::to_string(codigoExame);
  return {r + ".1." + codigo, r + ".2." + codigo, r + ".3." + codigo};
}

std::string NomeArquivoDicom(const IdentificacaoExame& id) {
  // Patient 3, exam 12 gives "3-12.dcm".
  return std::to_string(id.codigoPaciente) + "-" + std::to_string(id.codigoExame) + ".dcm";
}

std::string MontaDicom(const IdentificacaoExame& id, const MedidasExame& m,
                       const EquipamentoDicom& equipamento) {
  // Both checks run before any DICOM work, so an exam without measured rings or a bad configured
  // root throws with nothing built.
  if (m.axial.Vazia()) throw ExameIlegivel(NomeDoExame(id) + ": o exame não tem anéis medidos");
  if (!RaizUidValida(equipamento.raizUid))
    throw ExameIlegivel("raiz de UID inválida nas configurações ([DICOM] RAIZUID): " +
                        equipamento.raizUid);
  const UidsExame uids = UidsDoExame(equipamento.raizUid, id.codigoExame);
  DcmFileFormat arquivo;
  DcmDataset& d = *arquivo.getDataset();
  // ISO_IR 192 declares UTF-8, the encoding IdentificacaoExame keeps its text in, so names are
  // written unconverted.
  Texto(d, DCM_SpecificCharacterSet, "ISO_IR 192");
  Texto(d, DCM_SOPClassUID, UID_CornealTopographyMapStorage);
  Texto(d, DCM_SOPInstanceUID, uids.instancia);
  Paciente(d, id);
  EstudoSerieEquipamento(d, id, uids, equipamento);
  // Each step adds attributes to the same dataset and throws on the first failed put.
  Imagem(d, id, m);
  Analise(d, m);
  return Serializa(arquivo);
}

}  // namespace zv::exporta
