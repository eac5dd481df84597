// The four-map window's model over a fake view, and its Qt view's control names.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include "DesenhoMapa.h"
#include "EstadoTeste.h"
#include "FakeFormView.h"
#include "QtFormView.h"
#include "TextosCortados.h"
#include "TfrmMapa.h"
#include "TfrmMapaView.h"
#include "TfrmRelatOrto.h"
#include "TfrmWizardView.h"

namespace kandor {
namespace {

// mapa is declared last because its constructor takes the state, the view, the report and this
// fixture, which must already exist; its last argument counts preview requests in previas.
struct JanelaMapa : ::testing::Test {
  std::unique_ptr<EstadoMapas> estado = test::EstadoDeQuatroExames();
  zv::test::FakeFormView view;
  TfrmRelatOrto relatorio;
  int previas = 0;
  TfrmMapa mapa{view, *estado, relatorio, [this] { ++previas; }};
};

TEST_F(JanelaMapa, ShowFillsHeaderCaptionsAndConfidence) {
  // Pre-set so the test shows that a known model overwrites the label; note the trailing space in
  // the expected text.
  view["lblTipoZV"].text = "antes";
  mapa.FormShow();
  EXPECT_EQ(view["lblnome"].text, "Maria da Conceição");
  EXPECT_EQ(view["lblID"].text, "17");
  EXPECT_EQ(view["lblrg"].text, "12.345.678-9");
  EXPECT_EQ(view["lblOlho"].text, "Olho Direito");
  EXPECT_EQ(mapa.NomeMedico(), "Dr. Álvaro Reis");
  EXPECT_EQ(view["pnlTopo1"].text, "Imagem1 - 01/03/2026 10:21:00");
  EXPECT_EQ(view["pnltopo4"].text, "Imagem4 - 04/03/2026 10:24:00");
  EXPECT_EQ(view["lblIndConf3"].text, "93%");
  EXPECT_EQ(view["lblTipoZV"].text, "ZarvikSL ");
}

// Model 7 is unknown, so lblTipoZV keeps "antes"; a header with only a name leaves the eye label
// empty, and a cleared third header leaves only the fixed parts "Imagem3 -  " and "%".
TEST_F(JanelaMapa, UnknownModelAndShortHeadersLeaveTextsAsTheyWere) {
  estado->Infos.Modelo = 7;
  estado->Cabecalhos[0] = {"Só o nome"};
  estado->Cabecalhos[2].clear();
  view["lblTipoZV"].text = "antes";
  mapa.FormShow();
  EXPECT_EQ(view["lblTipoZV"].text, "antes");
  EXPECT_EQ(view["lblnome"].text, "Só o nome");
  EXPECT_EQ(view["lblOlho"].text, "");
  EXPECT_EQ(view["pnltopo3"].text, "Imagem3 -  ");
  EXPECT_EQ(view["lblIndConf3"].text, "%");
}

// Four decimals throughout; 1.2910 is sqrt(5/3), the deviation of 1, 2, 3, 4 with n − 1 in the
// denominator, where dividing by n would give 1.1180.
TEST_F(JanelaMapa, ValueBoxesShowMeanAndDeviation) {
  mapa.FormShow();
  const struct {
    const char* nome;
    const char* texto;
  } casos[] = {{"sag1", "1.0000"},      {"sag4", "4.0000"},      {"sagMedio", "2.5000"},
               {"sagDesvio", "1.2910"}, {"divMedio", "11.5000"}, {"divDesvio", "0.0000"},
               {"raio2", "7.9000"},     {"raiomedio", "7.9500"}, {"raioDesvio", "0.1291"}};
  for (const auto& c : casos) EXPECT_EQ(view[c.nome].text, c.texto) << c.nome;
}

// Each map is 290 x 218 with black outside the disc; pixel colours are compared with NivelCor of
// the power 337.5 / radius in mm.
TEST_F(JanelaMapa, FourMapImagesCentredWithTheirOwnColours) {
  mapa.FormShow();
  const EscalaCores escala = PreparaEscala();
  for (const char* nome : TfrmMapa::kImagensMapa) {
    const QImage img = view[nome].image;
    ASSERT_EQ(img.size(), QSize(290, 218)) << nome;
    EXPECT_EQ(img.pixel(0, 0), 0xFF000000u) << nome;  // outside the disc
  }
  const auto cor = [&](double p) { return NivelCor(escala, p).Argb(); };
  // Sphere of 7.8 mm: 43.27 D everywhere on the disc; the map centre sits at (145, 109).
  EXPECT_EQ(view["Img01"].image.pixel(146, 110), cor(337.5 / 7.8));
  EXPECT_EQ(view["Img01"].image.pixel(146 + 60, 110), cor(337.5 / 7.8));
  // Toric: meridian 360 flat (7.9 mm), meridian 270 steep (7.6 mm).
  EXPECT_EQ(view["IMg02"].image.pixel(146 + 40, 110), cor(337.5 / 7.9));
  EXPECT_EQ(view["IMg02"].image.pixel(146, 110 - 40), cor(337.5 / 7.6));
  // Orthokeratology: flat centre, steep ring near 110 captured pixels (47 picture pixels).
  EXPECT_EQ(view["Img03"].image.pixel(146, 110), cor(estado->Grades[2].Valor(360, 0)));
  // The orthokeratology map must reach a higher colour level out on the ring than at the flattened
  // centre.
  EXPECT_LT(NivelDe(estado->Grades[2].Valor(360, 0)), NivelDe(estado->Grades[2].Valor(360, 110)));
  EXPECT_EQ(view["Img03"].image.pixel(146 + 47, 110), cor(estado->Grades[2].Valor(360, 109)));
  // The legend is drawn on black.
  EXPECT_EQ(view["ImgEscala"].image.size(), QSize(85, 466));
}

// The print-preview button calls the callback once and fills the report from the patient data;
// Fechar closes the view with result 2.
TEST_F(JanelaMapa, PreviewFillsTheReportAndCloseReturnsTwo) {
  mapa.FormShow();
  mapa.SpeedButton1Click();
  EXPECT_EQ(previas, 1);
  EXPECT_EQ(relatorio.Texto("qrPaciente"), "Maria da Conceição");
  EXPECT_FALSE(view.closed);
  mapa.btnFecharClick();
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(view.closeResult, 2);
}

// Every handler runs first so that UsedNames covers all controls the model touches; the Qt view is
// then checked for each, together with its designed size and initial texts.
TEST_F(JanelaMapa, EveryControlTheModelUsesExistsInTheQtView) {
  mapa.FormShow();
  mapa.SpeedButton1Click();
  mapa.btnFecharClick();
  TfrmMapaView janela;
  zv::QtFormView ponte(&janela);
  for (const auto& nome : view.UsedNames()) EXPECT_TRUE(ponte.Has(nome)) << nome;
  EXPECT_EQ(janela.size(), QSize(811, 579));
  EXPECT_EQ(ponte.Text("btnFechar"), "Fe&char");
  EXPECT_EQ(ponte.Text("SpeedButton1"), "Visualizar impressão");
  EXPECT_EQ(ponte.Text("sag1"), "#");
  EXPECT_EQ(ponte.Text("pnlTopo1"), "Imagem 01");
  EXPECT_EQ(ponte.Text("lblIndConf4"), "100%");
}

// As rich text, "<b></b><i></i><u></u>" would render as nothing; a size hint at least as wide as
// the raw string shows it is drawn as plain text.
TEST(TfrmMapaView, HeaderAndValueTextsAreShownAsTheyCome) {
  // Header lines are typed by the operator: a name that looks like markup keeps its brackets.
  TfrmMapaView janela;
  zv::QtFormView ponte(&janela);
  const QString texto = "<b></b><i></i><u></u>";
  for (const char* nome :
       {"lblnome", "lblID", "lblrg", "lblOlho", "pnlTopo1", "lblIndConf1", "lblTipoZV", "sag1"}) {
    ponte.SetText(nome, texto.toStdString());
    auto* rotulo = janela.findChild<QLabel*>(nome);
    ASSERT_NE(rotulo, nullptr) << nome;
    // Polishing applies the style's font before the width is measured.
    rotulo->ensurePolished();
    EXPECT_GE(rotulo->sizeHint().width(), QFontMetrics(rotulo->font()).horizontalAdvance(texto))
        << nome;
  }
}

// The map window and the wizard with a clinic's texts on a 1024 x 768 screen: every label,
// caption and button whole.
TEST(TfrmMapaView, WindowAndWizardShowEveryTextWhole) {
  // Clinic-length texts in the widest labels; DefeitosDeLayout returns an empty list only when
  // every text fits whole.
  TfrmMapaView janela;
  zv::QtFormView ponte(&janela);
  for (const auto& [nome, texto] : std::vector<std::pair<const char*, const char*>>{
           {"lblnome", "Maria Aparecida Conceição"},
           {"lblrg", "34.567.890-1"},
           {"lblOlho", "Olho Esquerdo"},
           {"pnlTopo1", "Imagem1 - 01/03/2026 10:21:00"},
           {"sag1", "0.5312"},
           {"sagDesvio", "0.0123"},
           {"div1", "11.6200"},
           {"raio1", "7.8200"}})
    ponte.SetText(nome, texto);
  EXPECT_EQ(zv::test::DefeitosDeLayout(janela), std::vector<std::string>{});
  TfrmWizardView assistente;
  EXPECT_EQ(zv::test::DefeitosDeLayout(assistente), std::vector<std::string>{});
}

}  // namespace
}  // namespace kandor
