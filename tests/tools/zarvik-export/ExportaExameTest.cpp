// The exports of a stored exam: the open JSON file valid against docs/exame-aberto.schema.json
// with its grids read back within 0.01 D, the DICOM Corneal Topography Map object read back
// with DCMTK, and exams whose files are missing or damaged skipped without a file.
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <filesystem>

#include "ArquivoPacs.h"
#include "Errors.h"
#include "ExameDicom.h"
#include "ExameJson.h"
#include "ExameProcessado.h"
#include "Exportacao.h"
#include "ModeloAxial.h"
#include "Streams.h"
#include "TestPaths.h"
#include "TextFile.h"
#include "UBArquivosExame.h"
#include "UBMapaDLL.h"

namespace {

using namespace zv::exporta;
using zv::test::TempDir;

constexpr int kPaciente = 7;
constexpr int kExame = 42;
constexpr double kFator = 0.024;

// Steep 7.6 mm at 30 degrees, flat 8.0 mm.
placido::Cornea Torica() {
  return zv::test::Toro(7.6, 8.0, 30);
}

IdentificacaoExame Identificacao(int exame) {
  IdentificacaoExame id;
  id.codigoPaciente = kPaciente;
  id.nomePaciente = "Marília Araújo";
  id.rg = "12.345.678-9";
  id.sexo = "F";
  id.nascimento = zv::DateTime{1980, 3, 9};
  id.codigoExame = exame;
  id.olho = "OS";
  id.tipoExame = "T";
  id.data = zv::DateTime{2026, 11, 2};
  id.hora = zv::DateTime{1899, 12, 30, 14, 5, 9};
  id.medico = "Dra. Helena Prado";
  id.indiceConfianca = 97.5;
  return id;
}

class Exportacao : public zv::test::SuiteDeExames {
 protected:
  void SetUp() override {
    SuiteDeExames::SetUp();
    inst.dirExames = exames.path();
    inst.fatorCorrecao = kFator;
    inst.modelo = "ZarvikSL";
  }
  // The three files of `exame` as the new-exam save writes them.
  void Grava(int codigo, const zv::test::Exame& exame) {
    zv::ForceDirectories(exames / std::to_string(kPaciente));
    zv::GravaTabelaD(exames.path(), kPaciente, codigo, exame.dioptrias, 32);
    zv::GravaTabelaM(exames.path(), kPaciente, codigo, exame.pixels, 32);
    zv::GravaCabecalho(exames.path(), kPaciente, codigo, exame.aneis, 320, 240, TPupila{});
  }
  const zv::test::Exame& Toro() {
    if (!toro_) toro_ = zv::test::Processa(Torica(), Coef());
    return *toro_;
  }

  TempDir exames, destino;
  Instalacao inst;

 private:
  std::unique_ptr<zv::test::Exame> toro_;
};

// The verdict of python3-jsonschema (the Debian package) on a document: 0 when valid (it stops at
// the first error).
int Valida(const std::string& documento) {
  const std::string comando =
      "/usr/bin/python3 -c \"import json,sys,jsonschema; "
      "v = jsonschema.Draft202012Validator(json.load(open(sys.argv[2]))); "
      "sys.exit(1 if next(v.iter_errors(json.load(open(sys.argv[1]))), None) else 0)\" '" +
      documento + "' '" + zv::test::SourceDir() + "/docs/exame-aberto.schema.json' 2>/dev/null";
  return std::system(comando.c_str());
}

// A grid of the file against the computed one: the same cells measured, within 0.01 D.
void ComparaGrade(const QJsonArray& linhas, const mapas::GradePotencia& g, double tolerancia,
                  const char* nome) {
  ASSERT_EQ(linhas.size(), 360) << nome;
  int medidos = 0;
  for (int m = 1; m <= 360; ++m) {
    const QJsonArray linha = linhas[m - 1].toArray();
    ASSERT_EQ(linha.size(), 301) << nome;
    for (int r = 0; r <= 300; ++r) {
      const double esperado = g.Valor(m, r);
      if (!std::isfinite(esperado)) {
        ASSERT_TRUE(linha[r].isNull()) << nome << " m " << m << " r " << r;
        continue;
      }
      ++medidos;
      ASSERT_NEAR(linha[r].toDouble(), esperado, tolerancia) << nome << " m " << m << " r " << r;
    }
  }
  EXPECT_GT(medidos, 360 * 100) << nome;
}

TEST_F(Exportacao, JsonOfAToricIsValidAndItsGridsReadBackWithinAHundredthOfADioptre) {
  Grava(kExame, Toro());
  const std::string caminho =
      ExportaExame(Identificacao(kExame), inst, Formato::Json, destino.path());
  EXPECT_EQ(caminho, destino / "7-42.json");
  EXPECT_EQ(Valida(caminho), 0);

  const auto medidas = CarregaMedidas(zv::PrefixoArquivosExame(exames.path(), kPaciente, kExame),
                                      32, kFator, "exame");
  const QJsonObject doc =
      QJsonDocument::fromJson(QByteArray::fromStdString(zv::ReadFileBytes(caminho))).object();
  const QJsonObject grades = doc["grades"].toObject();
  ComparaGrade(grades["axial_d"].toArray(), medidas->axial, 0.01, "axial");
  ComparaGrade(grades["tangencial_d"].toArray(), medidas->tangencial, 0.01, "tangencial");
  ComparaGrade(grades["elevacao_mm"].toArray(), medidas->sagitta, 1e-5, "elevação");

  // The ring table: pixels and dioptres as stored (two decimals), the ring count per meridian.
  const QJsonObject aneis = doc["aneis"].toObject();
  for (int linha : {0, 89, 359}) {
    EXPECT_EQ(aneis["contagem"][linha].toInt(), Toro().aneis[linha]);
    for (int k : {0, 1, 16, 32}) {
      if (k > Toro().aneis[linha]) continue;
      EXPECT_NEAR(aneis["raio_px"][linha][k].toDouble(), Toro().pixels[linha][k], 0.006);
      EXPECT_NEAR(aneis["potencia_d"][linha][k].toDouble(), Toro().dioptrias[linha][k], 0.006);
      EXPECT_NEAR(aneis["raio_mm"][linha][k].toDouble(), Toro().pixels[linha][k] * kFator, 2e-4);
    }
  }
  // 337.5 / 7.6 = 44.41 D at 30 degrees, 337.5 / 8.0 = 42.19 D at 120 degrees.
  const QJsonObject k = doc["ceratometria"].toObject();
  EXPECT_NEAR(k["k_curvo_d"].toDouble(), 44.41, 0.25);
  EXPECT_NEAR(k["k_plano_d"].toDouble(), 42.19, 0.25);
  EXPECT_NEAR(k["eixo_curvo_graus"].toDouble(), 30, 3);
  // Kmax (the map's largest power) and K steep (a fit over a zone), each to two decimals, are
  // the same to the hundredth on a regular toric.
  EXPECT_GE(doc["indices"]["kmax_d"].toDouble(), k["k_curvo_d"].toDouble() - 0.015);
  EXPECT_EQ(doc["zernike"]["coeficientes_um"].toArray().size(), 28);
  const QJsonObject paciente = doc["cabecalho"]["paciente"].toObject();
  EXPECT_EQ(paciente["nome"].toString(), QString("Marília Araújo"));
  EXPECT_EQ(paciente["data_nascimento"].toString(), QString("1980-03-09"));
  EXPECT_EQ(doc["cabecalho"]["exame"]["hora"].toString(), QString("14:05:09"));

  // The validator does look: the same document with an unknown eye is refused.
  std::string texto = zv::ReadFileBytes(caminho);
  texto.replace(texto.find("\"olho\":\"OS\""), 11, "\"olho\":\"XX\"");
  zv::WriteFileAtomic(destino / "errado.json", texto);
  EXPECT_NE(Valida(destino / "errado.json"), 0);
}

// An exam without a single ring measured: every measured quantity null, still a valid file.
TEST_F(Exportacao, JsonOfAnExamWithoutRingsSaysNullEverywhere) {
  Grava(kExame, zv::test::Exame{});
  const std::string caminho =
      ExportaExame(Identificacao(kExame), inst, Formato::Json, destino.path());
  EXPECT_EQ(Valida(caminho), 0);
  const QJsonObject doc =
      QJsonDocument::fromJson(QByteArray::fromStdString(zv::ReadFileBytes(caminho))).object();
  EXPECT_TRUE(doc["ceratometria"].isNull());
  for (const char* chave : {"kmax_d", "k_central_d", "is_d", "srax_graus", "kisa_pct", "sai_d",
                            "sri_d", "irregularidade_aneis_pct", "rastreamento_ceratocone"})
    EXPECT_TRUE(doc["indices"][chave].isNull()) << chave;
  EXPECT_TRUE(doc["zernike"].isNull());
  EXPECT_TRUE(doc["aneis"]["raio_px"][0][0].isNull());
  EXPECT_TRUE(doc["grades"]["axial_d"][0][0].isNull());
}

// Exams whose files are missing or damaged are named and skipped; the good one is written,
// and nothing else lands in the destination.
TEST_F(Exportacao, MissingOrDamagedExamsAreNamedAndSkipped) {
  Grava(kExame, Toro());
  Grava(43, Toro());
  std::filesystem::remove(zv::CaminhoArquivoExame(exames.path(), kPaciente, 43, 'm'));
  Grava(44, Toro());
  zv::WriteFileAtomic(zv::CaminhoArquivoExame(exames.path(), kPaciente, 44, 'd'), "43.1 x\r\n");
  for (Formato formato : {Formato::Json, Formato::Dicom}) {
    TempDir saida;
    const auto r = ExportaExames({Identificacao(43), Identificacao(kExame), Identificacao(44)},
                                 inst, formato, saida.path());
    EXPECT_EQ(r.exportados, 1);
    ASSERT_EQ(r.ignorados.size(), 2u);
    EXPECT_NE(r.ignorados[0].find("Exame 43 do paciente 7"), std::string::npos) << r.ignorados[0];
    EXPECT_NE(r.ignorados[0].find("m.txt"), std::string::npos) << r.ignorados[0];
    EXPECT_NE(r.ignorados[1].find("Exame 44 do paciente 7"), std::string::npos) << r.ignorados[1];
    int arquivos = 0;
    for (const auto& f : std::filesystem::directory_iterator(saida.path())) {
      ++arquivos;
      EXPECT_NE(f.path().filename().string().find("7-42."), std::string::npos) << f.path();
    }
    EXPECT_EQ(arquivos, 1);
  }
}

std::string Texto(DcmItem& d, const DcmTagKey& tag) {
  OFString v;
  d.findAndGetOFStringArray(tag, v);
  return v.c_str();
}

double Real(DcmItem& d, const DcmTagKey& sequencia, const DcmTagKey& tag) {
  DcmItem* item = nullptr;
  EXPECT_TRUE(d.findAndGetSequenceItem(sequencia, item, 0).good());
  Float64 v = -1;
  if (item) item->findAndGetFloat64(tag, v);
  return v;
}

TEST_F(Exportacao, DicomReadsBackWithTheAxialModulesKeratometry) {
  Grava(kExame, Toro());
  const std::string caminho =
      ExportaExame(Identificacao(kExame), inst, Formato::Dicom, destino.path());
  DcmFileFormat arquivo;
  ASSERT_TRUE(arquivo.loadFile(caminho.c_str()).good());
  DcmDataset& d = *arquivo.getDataset();
  EXPECT_EQ(Texto(d, DCM_SOPClassUID), UID_CornealTopographyMapStorage);
  EXPECT_EQ(Texto(*arquivo.getMetaInfo(), DCM_MediaStorageSOPClassUID),
            UID_CornealTopographyMapStorage);
  EXPECT_EQ(Texto(d, DCM_SOPInstanceUID), std::string(kRaizUidPadrao) + ".3.42");
  EXPECT_EQ(Texto(d, DCM_StudyInstanceUID), std::string(kRaizUidPadrao) + ".1.42");
  EXPECT_EQ(Texto(d, DCM_Modality), "OPM");
  EXPECT_EQ(Texto(d, DCM_SpecificCharacterSet), "ISO_IR 192");
  EXPECT_EQ(Texto(d, DCM_PatientName), "Marília Araújo");
  EXPECT_EQ(Texto(d, DCM_PatientID), "7");
  EXPECT_EQ(Texto(d, DCM_PatientSex), "F");
  EXPECT_EQ(Texto(d, DCM_PatientBirthDate), "19800309");
  EXPECT_EQ(Texto(d, DCM_StudyDate), "20261102");
  EXPECT_EQ(Texto(d, DCM_StudyTime), "140509");
  EXPECT_EQ(Texto(d, DCM_ImageLaterality), "L");

  // The map: 440 x 440 palette indices, the palette the axial map's absolute scale.
  Uint16 linhas = 0, colunas = 0;
  d.findAndGetUint16(DCM_Rows, linhas);
  d.findAndGetUint16(DCM_Columns, colunas);
  EXPECT_EQ(linhas, kLadoImagemDicom);
  EXPECT_EQ(colunas, kLadoImagemDicom);
  EXPECT_EQ(Texto(d, DCM_PhotometricInterpretation), "PALETTE COLOR");
  const mapas::Escala escala = mapas::EscalaAbsoluta(1.5);
  const Uint16* vermelho = nullptr;
  unsigned long n = 0;
  ASSERT_TRUE(d.findAndGetUint16Array(DCM_RedPaletteColorLookupTableData, vermelho, &n).good());
  ASSERT_EQ(n, static_cast<unsigned long>(escala.Niveis() + 1));
  Uint16 entradas = 0;
  d.findAndGetUint16(DCM_RedPaletteColorLookupTableDescriptor, entradas, 0);
  EXPECT_EQ(entradas, n);
  for (int i = 0; i < escala.Niveis(); ++i)
    EXPECT_EQ(vermelho[i] >> 8, escala.cores[static_cast<size_t>(i)].r) << i;
  const Uint8* pixels = nullptr;
  unsigned long total = 0;
  ASSERT_TRUE(d.findAndGetUint8Array(DCM_PixelData, pixels, &total).good());
  ASSERT_EQ(total, 440ul * 440ul);
  // The centre is measured; the corner lies outside the map.
  EXPECT_LT(pixels[220 * 440 + 220], escala.Niveis());
  EXPECT_EQ(pixels[0], escala.Niveis());

  // Keratometry against the axial map module's own reading of the same tables.
  ASSERT_TRUE(zv::UBMapaDLL::CarregaModulo(zv::test::BinDir() + "/Pelmo.so"));
  zv::MemoryStream figura;
  TIndicesMapa indices{};
  const TPupila pupila{};
  zv::UBMapaDLL::Visualizar(&hospedeiro, figura.Handle(), nullptr, 0, 320, 240, &Toro().pixels,
                            &Toro().aneis, &Toro().dioptrias, &pupila, &indices, 0, infos);
  zv::UBMapaDLL::LiberaModulo();
  EXPECT_NEAR(Real(d, DCM_SteepKeratometricAxisSequence, DCM_KeratometricPower), indices[0], 0.01);
  EXPECT_NEAR(Real(d, DCM_FlatKeratometricAxisSequence, DCM_KeratometricPower), indices[1], 0.01);
  EXPECT_NEAR(Real(d, DCM_SteepKeratometricAxisSequence, DCM_KeratometricAxis), indices[6], 0.5);
  EXPECT_NEAR(Real(d, DCM_FlatKeratometricAxisSequence, DCM_KeratometricAxis), indices[7], 0.5);
  EXPECT_NEAR(Real(d, DCM_SteepKeratometricAxisSequence, DCM_RadiusOfCurvature), 337.5 / indices[0],
              0.001);
  EXPECT_NEAR(Real(d, DCM_SimulatedKeratometricCylinderSequence, DCM_KeratometricPower), indices[4],
              0.01);
  DcmItem* maximo = nullptr;
  ASSERT_TRUE(d.findAndGetSequenceItem(DCM_MaximumCornealCurvatureSequence, maximo, 0).good());
  Float32 kmax = 0;
  maximo->findAndGetFloat32(DCM_MaximumCornealCurvature, kmax);
  EXPECT_NEAR(kmax, indices[8], 0.01);

  // One point per measured ring, with its axial power as stored.
  DcmSequenceOfItems* pontos = nullptr;
  ASSERT_TRUE(d.findAndGetSequence(DCM_SourceImageCornealProcessedDataSequence, pontos).good());
  long esperados = 0;
  for (int linha = 0; linha < 360; ++linha) esperados += Toro().aneis[linha];
  EXPECT_EQ(static_cast<long>(pontos->card()), esperados);

  // Exported again, the same instance: the same bytes.
  const std::string antes = zv::ReadFileBytes(caminho);
  ExportaExame(Identificacao(kExame), inst, Formato::Dicom, destino.path());
  EXPECT_EQ(zv::ReadFileBytes(caminho), antes);

  // dcmdump, the toolkit's own reader, takes it too.
  if (std::system("command -v dcmdump >/dev/null") == 0) {
    EXPECT_EQ(std::system(("dcmdump -q '" + caminho + "' >/dev/null").c_str()), 0);
  }
}

// The browser's request read back by the program: texts on one line each, the numbers exact,
// the orthokeratology values only when given; a request without its codes is refused.
// With a PACS in the settings every DICOM file is also sent with a C-STORE: storescp keeps the
// same object.  An archive that does not answer leaves the file written and names the exam.
TEST_F(Exportacao, DicomFilesAreSentToThePacsOfTheSettings) {
  Grava(kExame, Toro());
  TempDir recebidos;
  {
    zv::test::ArquivoPacs pacs(recebidos.path());
    inst.pacs = LeDestinoPacs("127.0.0.1:" + std::to_string(pacs.Porta()), "PACS", "");
    const auto r = ExportaExames({Identificacao(kExame)}, inst, Formato::Dicom, destino.path());
    EXPECT_EQ(r.exportados, 1);
    EXPECT_EQ(r.enviados, 1);
    EXPECT_TRUE(r.naoEnviados.empty()) << r.naoEnviados.front();
  }
  std::vector<std::filesystem::path> arquivos;
  for (const auto& f : std::filesystem::directory_iterator(recebidos.path()))
    arquivos.push_back(f.path());
  ASSERT_EQ(arquivos.size(), 1u);
  DcmFileFormat recebido;
  ASSERT_TRUE(recebido.loadFile(arquivos[0].c_str()).good());
  EXPECT_EQ(Texto(*recebido.getDataset(), DCM_SOPInstanceUID),
            std::string(kRaizUidPadrao) + ".3.42");
  EXPECT_EQ(Texto(*recebido.getDataset(), DCM_PatientName), "Marília Araújo");

  // Nobody listens at that port any more.
  TempDir outro;
  const auto r = ExportaExames({Identificacao(kExame)}, inst, Formato::Dicom, outro.path());
  EXPECT_EQ(r.exportados, 1);
  EXPECT_EQ(r.enviados, 0);
  ASSERT_EQ(r.naoEnviados.size(), 1u);
  EXPECT_NE(r.naoEnviados[0].find("Exame 42 do paciente 7: o PACS PACS@127.0.0.1:"),
            std::string::npos)
      << r.naoEnviados[0];
  EXPECT_TRUE(std::filesystem::exists(outro / "7-42.dcm"));
}

TEST(DestinoPacs, AddressPortAndTitles) {
  EXPECT_FALSE(LeDestinoPacs("", "", ""));
  const auto d = LeDestinoPacs("pacs.clinica", "", "");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->porta, 104);
  EXPECT_EQ(d->aeChamado, "ANY-SCP");
  EXPECT_EQ(d->aeLocal, "ZARVIK");
  EXPECT_EQ(LeDestinoPacs("10.0.0.5:11112", "ARQ", "TOPO")->porta, 11112);
  for (const char* ruim : {"h:0", "h:70000", "h:x", ":104"})
    EXPECT_THROW(LeDestinoPacs(ruim, "", ""), zv::ConvertError) << ruim;
  EXPECT_THROW(LeDestinoPacs("h", "UM-TITULO-LONGO-DEMAIS", ""), zv::ConvertError);
}

TEST(PedidoExportacao, ReadsBackWhatTheBrowserWrote) {
  zv::PedidoExportacao p;
  p.codigoPaciente = 7;
  p.codigoExame = 42;
  p.nomePaciente = "Zeca\r\nMoura=Jr";
  p.nascimento = "09/03/1980";
  p.data = "02/11/2026";
  p.hora = "14:05:09";
  p.indiceConfianca = 97.25;
  p.orto = true;
  p.sag = 0.1;
  p.r0 = 7.75;
  p.dirExames = "/var/lib/zarvik/Exames";
  p.fatorCorrecao = 0.0241;
  p.raizUid = "1.2.3";
  const zv::PedidoExportacao lido = zv::LePedido(zv::EscrevePedido(p));
  EXPECT_EQ(lido.nomePaciente, "Zeca  Moura=Jr");
  EXPECT_EQ(lido.codigoExame, 42);
  EXPECT_EQ(lido.indiceConfianca, 97.25);
  EXPECT_TRUE(lido.orto);
  EXPECT_EQ(lido.r0, 7.75);
  EXPECT_EQ(lido.fatorCorrecao, 0.0241);
  EXPECT_EQ(lido.dirExames, p.dirExames);
  IdentificacaoExame id;
  Instalacao inst;
  DoPedido(lido, id, inst);
  EXPECT_EQ(zv::FormatDateTime("yyyy-mm-dd HH:nn:ss", id.data), "2026-11-02 00:00:00");
  EXPECT_EQ(id.hora.hour * 3600 + id.hora.minute * 60 + id.hora.second, 14 * 3600 + 5 * 60 + 9);
  ASSERT_TRUE(id.nascimento);
  EXPECT_EQ(id.nascimento->year, 1980);
  EXPECT_FALSE(zv::LePedido("paciente=7\nexame=1\n").orto);
  EXPECT_THROW(zv::LePedido("paciente=7\n"), zv::ConvertError);
  EXPECT_THROW(zv::LePedido("paciente=7\nexame=4x\n"), zv::ConvertError);
}

TEST(RaizUid, OnlyDigitsAndSingleDotsWithoutLeadingZeros) {
  for (const char* boa : {"", "2.25.1", "1.2.0.3", kRaizUidPadrao})
    EXPECT_TRUE(RaizUidValida(boa)) << boa;
  for (const char* ruim : {"2..25", ".2.25", "2.25.", "2.a.3", "2.025.1",
                           "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17.18.19.20.21"})
    EXPECT_FALSE(RaizUidValida(ruim)) << ruim;
}

// The keratoconus screening in both exports of an inferior cone: the JSON file carries every
// index with the verdict and its cut-offs, the DICOM object the three its analysis module has
// attributes for (I-S, SRI, SAI).  I-S and KISA% are those the axial map module gives the host.
TEST_F(Exportacao, BothExportsCarryTheKeratoconusScreeningOfAnInferiorCone) {
  placido::Cornea cone;
  cone.kind = placido::SurfaceKind::Keratoconus;
  cone.apicalRadiusMm = 7.5;
  cone.coneCentreXmm = 0, cone.coneCentreYmm = -1.0, cone.coneRadiusMm = 1.5;
  cone.coneSteepeningMm = 0.06;
  const auto exame = zv::test::Processa(cone, Coef());
  Grava(kExame, *exame);
  const std::string json = ExportaExame(Identificacao(kExame), inst, Formato::Json, destino.path());
  EXPECT_EQ(Valida(json), 0);
  const QJsonObject indices =
      QJsonDocument::fromJson(QByteArray::fromStdString(zv::ReadFileBytes(json)))
          .object()["indices"]
          .toObject();

  ASSERT_TRUE(zv::UBMapaDLL::CarregaModulo(zv::test::BinDir() + "/Pelmo.so"));
  zv::MemoryStream figura;
  TIndicesMapa v{};
  const TPupila pupila{};
  zv::UBMapaDLL::Visualizar(&hospedeiro, figura.Handle(), nullptr, 0, 320, 240, &exame->pixels,
                            &exame->aneis, &exame->dioptrias, &pupila, &v, 0, infos);
  zv::UBMapaDLL::LiberaModulo();
  ASSERT_EQ(v[ZV_INDICE_VEREDITO], double{ZV_VEREDITO_CERATOCONE});
  EXPECT_EQ(indices["rastreamento_ceratocone"].toString(), QString("Ceratocone"));
  EXPECT_NEAR(indices["is_d"].toDouble(), v[ZV_INDICE_IS], 0.006);
  EXPECT_NEAR(indices["kisa_pct"].toDouble(), v[ZV_INDICE_KISA], 0.06);
  for (const char* chave :
       {"k_central_d", "srax_graus", "sai_d", "sri_d", "irregularidade_aneis_pct"})
    EXPECT_TRUE(indices[chave].isDouble()) << chave;
  const QJsonObject limiares = indices["limiares_rastreamento"].toObject();
  EXPECT_EQ(limiares["kisa_pct"].toArray(), QJsonArray({60, 100}));
  EXPECT_EQ(limiares["is_d"].toArray(), QJsonArray({1.4, 1.9}));
  EXPECT_EQ(limiares["k_central_d"].toArray(), QJsonArray({47.2, 48.7}));

  // The validator does look at the verdict.
  std::string texto = zv::ReadFileBytes(json);
  const std::string veredito = "\"rastreamento_ceratocone\":\"Ceratocone\"";
  ASSERT_NE(texto.find(veredito), std::string::npos);
  texto.replace(texto.find(veredito), veredito.size(), "\"rastreamento_ceratocone\":\"Talvez\"");
  zv::WriteFileAtomic(destino / "errado.json", texto);
  EXPECT_NE(Valida(destino / "errado.json"), 0);

  const std::string dicom =
      ExportaExame(Identificacao(kExame), inst, Formato::Dicom, destino.path());
  DcmFileFormat arquivo;
  ASSERT_TRUE(arquivo.loadFile(dicom.c_str()).good());
  DcmDataset& d = *arquivo.getDataset();
  const std::pair<DcmTagKey, const char*> atributos[] = {{DCM_CornealISValue, "is_d"},
                                                         {DCM_SurfaceRegularityIndex, "sri_d"},
                                                         {DCM_SurfaceAsymmetryIndex, "sai_d"}};
  for (const auto& [tag, chave] : atributos) {
    Float32 valor = -1;
    EXPECT_TRUE(d.findAndGetFloat32(tag, valor).good()) << chave;
    EXPECT_NEAR(valor, indices[chave].toDouble(), 0.006) << chave;
  }
}

}  // namespace
