// The ring review window's model driven through the fake view, scripted dialogs and a fake ring
// processing that records what the window asked of it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "FakeFormView.h"
#include "QtFormView.h"
#include "ScriptedDialogs.h"
#include "TextosCortados.h"
#include "UfrmInicial.h"
#include "UfrmInicialView.h"

namespace zv {
namespace {

// Concentric rings of radius 10·j around (320, 240) after every detection.
class FakeRingProcessing : public RingProcessing {
 public:
  // Each detection appends the centre it was given, so the tests can tell a click's own position
  // from the fixed (320, 240) that automatic processing uses.
  std::vector<std::pair<int, int>> processed;  // (x, y) of each detection
  std::vector<int> finished;                   // image of each finishing
  // Each finishing as (image, detection whose rings were in the working table).
  std::vector<std::pair<int, int>> finishedFrom;
  // Index into `processed` of the latest detection, -1 before any. FinishImage copies it into
  // `finishedFrom`, which shows which detection's rings each finishing saw.
  int detection = -1;
  int retouches = 0, interpolations = 0;
  // When set, FinishImage throws before recording anything. This is how the window is made to meet
  // an unreadable "Coef.txt" and must stay on the image.
  bool coefficientFileMissing = false;
  double confidence = 100;
  std::string problem;
  // Rows 1..360 and rings 1..32 are indexed directly, which is why the size is 361 × 33.
  // ProcessImage never writes row 0 or column 0.
  double table[361][33] = {};
  // Handed back by Valores; the measurement test reads the window's mean diameter from `div[0]`.
  std::array<double, 5> sag{}, div{}, r0{};

  // The image index, the picture and the scan-start byte are ignored. Ring j of each row gets
  // radius 10·j, so ring 3 lies 30 pixels from the centre, e.g. at (350, 240).
  void ProcessImage(int, const QImage&, int x, int y, int rings, uint8_t) override {
    processed.emplace_back(x, y);
    detection = static_cast<int>(processed.size()) - 1;
    // Starting at 1 leaves row 0 untouched, matching the meridians 1..360 that the window edits.
    for (int k = 1; k <= 360; ++k)
      for (int j = 1; j <= rings; ++j) table[k][j] = 10.0 * j;
  }
  // The default 100 is shown as "100.00%". Setting it below `infos.IndiceConf` (50 in Open) makes
  // the window ask whether to continue.
  double ConfidenceIndex() const override { return confidence; }
  std::string DetectionProblem() const override { return problem; }
  double CentreX() const override { return 320; }
  double CentreY() const override { return 240; }
  double Radius(int row, int ring) const override { return table[row][ring]; }
  void SetRadius(int row, int ring, double radius) override { table[row][ring] = radius; }
  // Ring counts are not modelled, so a removal shows only as zeros in `table`.
  void SetRingCount(int, int) override {}
  void Retouch() override { ++retouches; }
  void Interpolate() override { ++interpolations; }
  // The editing flag is ignored: a finishing always succeeds unless `coefficientFileMissing` makes
  // it throw.
  bool FinishImage(int image, bool) override {
    if (coefficientFileMissing) throw std::runtime_error("Cannot open \"Coef.txt\"");
    finished.push_back(image);
    finishedFrom.emplace_back(image, detection);
    return true;
  }
  ValoresOrtoImagens Valores() override { return {sag, div, r0}; }
};

// Counts Show calls so a test can check that one notice appears per detection.
class NullWaitNotice : public WaitNotice {
 public:
  int shown = 0;
  void Show() override { ++shown; }
  void Hide() override {}
};

// Each test builds its window through Open, or directly, with references to these members, so they
// must outlive `window`.
class ReviewWindow : public ::testing::Test {
 protected:
  test::FakeFormView view;
  test::ScriptedDialogs dialogs;
  FakeRingProcessing processing;
  NullWaitNotice wait;
  TInfosZV infos{};
  std::unique_ptr<TfrmInicial> window;

  // Slider position 2 leaves the scan start at TvlCentral, so these settings give a scan start of
  // 16.
  void Open(bool autoAneis = true) {
    infos.NumAneis = 16;
    infos.AutoAneis = autoAneis;
    infos.FatorCorrecao = 0.02;
    infos.IndiceConf = 50;
    infos.TvlCentral = 16;
    infos.TIncremento = 2;
    // Plain dark-grey frames let a pixel read tell the ring overlay apart from the picture.
    std::array<QImage, 4> images;
    for (auto& image : images) {
      image = QImage(640, 480, QImage::Format_RGB32);
      image.fill(Qt::darkGray);
    }
    // FormShow has to run after construction and before any handler, because it sets the captions
    // and enabled states checked below.
    window = std::make_unique<TfrmInicial>(view, dialogs, processing, wait, infos, images);
    window->FormShow();
  }
  // Reads the composite the window displays, i.e. the picture with its overlays drawn on top.
  QRgb Pixel(int x, int y) const { return window->Displayed().pixel(x, y); }
};

TEST_F(ReviewWindow, StartsWithTheFormsCaptionsAndStates) {
  Open();
  EXPECT_EQ(view["lblInfo"].text, "Clique no centro da imagem para processar os aneis.");
  EXPECT_EQ(view["lblIndConf"].text, "0 %");
  EXPECT_EQ(view["lblImagens"].text, "Processando Imagem 1");
  EXPECT_EQ(view["lbldist2"].text, "#");
  EXPECT_EQ(view["btnProxima"].text, "Próxima");
  for (const char* c : {"btnAnterior", "spbDadosOrto", "btnSelecionar", "sbAdicionar",
                        "sbRemoverPup", "sbCimaPup", "chkDesenhar", "btnOK"})
    EXPECT_FALSE(view[c].enabled) << c;
  EXPECT_TRUE(view["sbDesenharPup"].enabled);
  EXPECT_EQ(view["TrBarTolVarredura"].value, 2);
  // 16 + 2·(2 − 2) = 16 with the slider at its starting position 2.
  EXPECT_EQ(window->InicioVarredura(), 16);
}

// The slider moves the start by TIncremento per step away from 2 and keeps only the lowest eight
// bits.
TEST_F(ReviewWindow, ScanStartWrapsAroundAtEightBits) {
  infos.TvlCentral = 10;
  infos.TIncremento = 10;
  // Default (null) images are enough here, because nothing is processed.
  window = std::make_unique<TfrmInicial>(view, dialogs, processing, wait, infos,
                                         std::array<QImage, 4>{});
  window->FormShow();
  view["TrBarTolVarredura"].value = 0;
  window->TrBarTolVarreduraChange();
  // 10 + 10·(0 − 2) = −10, which wraps to 246 in eight bits; the slider's hint shows the same
  // number.
  EXPECT_EQ(window->InicioVarredura(), 246);
  EXPECT_EQ(view["TrBarTolVarredura"].hint, "246");
}

TEST_F(ReviewWindow, AutomaticProcessingOnFirstMoveAndAgainAfterProxima) {
  Open();
  // Only the first movement on an unprocessed image triggers a detection, and it uses the centre,
  // not the pointer.
  window->Image1MouseMove(100, 100);
  window->Image1MouseMove(101, 100);
  ASSERT_EQ(processing.processed.size(), 1u);
  EXPECT_EQ(processing.processed[0], std::make_pair(320, 240));
  EXPECT_EQ(view["lblImagens"].text, "Imagem  1 processada");
  EXPECT_EQ(view["lblIndConf"].text, "100.00%");
  EXPECT_TRUE(view["cbAneis"].checked);
  // Ring 1's radius of 10 puts it at x = 330.
  EXPECT_EQ(Pixel(330, 240), 0xFFFF0000u);  // ring 1 in red
  EXPECT_EQ(Pixel(340, 240), 0xFFFFFF00u);  // ring 2 in yellow
  // Próxima finishes image 1 and re-arms automatic processing, so the next movement on image 2
  // detects again. That gives the second wait notice.
  window->btnProximaClick();
  EXPECT_EQ(processing.finished, std::vector<int>{1});
  EXPECT_EQ(view["lblImagens"].text, "Processando Imagem 2");
  window->Image1MouseMove(5, 5);
  EXPECT_EQ(processing.processed.size(), 2u);
  EXPECT_EQ(wait.shown, 2);
}

TEST_F(ReviewWindow, WithoutAutomaticProcessingAMoveOnlyExplains) {
  Open(false);
  window->Image1MouseMove(100, 100);
  EXPECT_TRUE(processing.processed.empty());
  EXPECT_EQ(view["lblAutoProc"].text, "Processamento automático dos aneis (DESABILITADO)");
  // A click processes from the clicked point, even when it is off the centre.
  window->Image1MouseDown(MouseButton::Left, 322, 238);
  ASSERT_EQ(processing.processed.size(), 1u);
  EXPECT_EQ(processing.processed[0], std::make_pair(322, 238));
}

TEST_F(ReviewWindow, AClickInRingEditModeNeverStartsADetection) {
  Open();
  window->Image1MouseMove(0, 0);
  window->btnSelecionarClick();
  // 30 pixels right of the centre, where ring 3 (radius 30) was drawn.
  window->Image1MouseDown(MouseButton::Left, 350, 241);  // on ring 3
  window->Image1MouseUp(MouseButton::Left, 350, 241);
  EXPECT_EQ(processing.processed.size(), 1u);
  EXPECT_EQ(window->AnelSelecionado(), 3);
  // The selected ring is redrawn in blue.
  EXPECT_EQ(Pixel(350, 240), 0xFF0000FFu);
  EXPECT_FALSE(view["btnSelecionar"].enabled);
  EXPECT_TRUE(view["btnRetocar"].enabled);

  // In remove mode a drag zeroes the selected ring's points within 7 pixels of the pointer. Rows 1
  // and 360 both meet at the right-hand horizontal; row 90 points straight up, 30 pixels away.
  window->sbRemoverClick();
  window->Image1MouseDown(MouseButton::Left, 350, 240);
  window->Image1MouseMove(350, 240);
  window->Image1MouseUp(MouseButton::Left, 350, 240);
  EXPECT_EQ(processing.table[1][3], 0);  // within 7 pixels: removed
  EXPECT_EQ(processing.table[360][3], 0);
  EXPECT_EQ(processing.table[90][3], 30);  // far away: kept
  EXPECT_EQ(processing.processed.size(), 1u);

  window->sbAdicionarClick();
  window->Image1MouseDown(MouseButton::Left, 355, 240);
  // Adding takes the pointer's distance from the centre, 35, as the ring's radius in the meridian
  // under it.
  window->Image1MouseMove(355, 240);  // straight right of the centre: row 360
  EXPECT_DOUBLE_EQ(processing.table[360][3], 35);
  window->Image1MouseUp(MouseButton::Left, 355, 240);
  // Retocar closes the editing and only then enables Interpolar.
  window->btnRetocarClick();
  EXPECT_EQ(processing.retouches, 1);
  EXPECT_TRUE(view["btnInterpolar"].enabled);
}

TEST_F(ReviewWindow, AddingOrRemovingWithoutARingOnlyShowsTheMessage) {
  Open();
  window->sbAdicionarClick();
  window->btnSelecionarClick();
  // A click far from every ring selects ring 0, so the remove button gets the same message as the
  // add button.
  window->Image1MouseDown(MouseButton::Left, 600, 20);  // no ring there: ring 0
  window->sbRemoverClick();
  ASSERT_EQ(dialogs.shown.size(), 2u);
  for (const auto& m : dialogs.shown) {
    EXPECT_EQ(m.text, "Será necessário selecionar um anel antes de adicionar pontos");
    EXPECT_EQ(m.caption, "Mirelle");
  }
  window->Image1MouseMove(600, 20);
  // With ring 0 selected a drag edits nothing, so column 0 of the table stays 0.
  EXPECT_EQ(processing.table[1][0], 0);  // the centre column is never edited
}

TEST_F(ReviewWindow, ProximaOnAnUnprocessedImageFinishesItAndAnteriorDropsTheOverlay) {
  Open(false);
  window->Image1MouseDown(MouseButton::Left, 320, 240);
  window->btnProximaClick();
  // Image 2 was never processed, yet Próxima still finishes it from whatever the working table
  // holds.
  window->btnProximaClick();  // image 2 never processed: finished from the table left over
  EXPECT_EQ(processing.finished, (std::vector<int>{1, 2}));
  EXPECT_EQ(window->ImagemAtual(), 3);
  // Going back hides the overlay and unchecks "Aneis", so the raw grey shows at ring 1's position.
  window->btnAnteriorClick();
  EXPECT_EQ(window->ImagemAtual(), 2);
  EXPECT_FALSE(view["cbAneis"].checked);
  EXPECT_EQ(Pixel(330, 240), QColor(Qt::darkGray).rgb());
  EXPECT_TRUE(view["btnProxima"].enabled);
}

TEST_F(ReviewWindow, ARefusedConfidenceIndexClosesWithResultZero) {
  Open(false);
  processing.confidence = 37.5;
  processing.problem = "anéis fora de ordem em 30 % dos meridianos";
  // Answering No closes the window at once with result 0, and the window's accepted state is
  // cleared too.
  dialogs.answers = {MsgResult::No};
  window->Image1MouseDown(MouseButton::Left, 300, 200);
  // 37.5 is below IndiceConf (50), so the question is asked; the detection problem is also shown
  // in lblInfo.
  EXPECT_EQ(view["lblIndConf"].text, "37.50%");
  EXPECT_EQ(view["lblInfo"].text, "Detecção duvidosa: anéis fora de ordem em 30 % dos meridianos.");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "Indice de confiabilidade abaixo do definido no sistema. Deseja continuar?\nSim para "
            "continuar e Não para processar novamente.");
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(view.closeResult, 0);
  EXPECT_EQ(window->EstadoOK(), 0);
}

TEST_F(ReviewWindow, AMissingCoefficientFileKeepsTheWindowOpen) {
  Open();
  window->Image1MouseMove(0, 0);
  processing.coefficientFileMissing = true;
  // The thrown error is handled inside the window: the image stays current, and each refused
  // attempt (Próxima, then OK) shows one dialog.
  window->btnProximaClick();
  EXPECT_EQ(window->ImagemAtual(), 1);
  window->btnOKClick();
  EXPECT_FALSE(view.closed);
  EXPECT_FALSE(window->Finalizado());
  EXPECT_EQ(dialogs.shown.size(), 2u);
  processing.coefficientFileMissing = false;
  window->btnOKClick();
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(view.closeResult, 1);
  // Cancel after a successful OK still resets the accepted state to 0.
  window->btnCancelarClick();
  EXPECT_EQ(window->EstadoOK(), 0);
}

TEST_F(ReviewWindow, RingsChangedAfterTheSummaryAreFinishedAgainOnOK) {
  Open(false);
  // Three Próxima clicks without processing finish images 1 to 3 from the table left over.
  for (int i = 0; i < 3; ++i) window->btnProximaClick();
  window->Image1MouseDown(MouseButton::Left, 320, 240);
  // The summary finishes image 4, the one on screen, with the detection just made.
  window->spbDadosOrtoClick();
  EXPECT_EQ(processing.finished, (std::vector<int>{1, 2, 3, 4}));
  window->btnOKClick();  // nothing changed since the summary: not finished twice
  EXPECT_EQ(processing.finished.size(), 4u);

  // The first OK closed the fake view; clearing the flag lets the second close be seen.
  view.closed = false;
  window->spbDadosOrtoClick();
  window->Image1MouseDown(MouseButton::Left, 321, 241);  // image 4 processed again
  window->btnOKClick();
  EXPECT_EQ(processing.finished, (std::vector<int>{1, 2, 3, 4, 4}));
  EXPECT_TRUE(view.closed);
}

// Which rings each image is stored with when the operator goes back: an image left with
// "Anterior" after a change is finished before its rings leave the working table, one revisited
// without processing keeps its tables, and "OK" finishes the image it is pressed on.
TEST_F(ReviewWindow, EveryImageIsStoredFromItsOwnRingsWhenTheOperatorGoesBack) {
  using Finishing = std::vector<std::pair<int, int>>;
  // Detections are numbered 0..3 for images 1..4 because `processed` starts empty.
  Open(false);
  for (int i = 1; i <= 4; ++i) {
    window->Image1MouseDown(MouseButton::Left, 320, 240);  // detection i - 1
    if (i < 4) window->btnProximaClick();
  }
  // Leaving image 4 after its detection finishes it from detection 3 before image 3's rings are
  // loaded.
  window->btnAnteriorClick();
  window->Image1MouseDown(MouseButton::Left, 320, 240);  // image 3 again: detection 4
  window->btnOKClick();
  EXPECT_EQ(processing.finishedFrom, (Finishing{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {3, 4}}));
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(view.closeResult, 1);

  // After the summary of image 4: image 3 changed, image 2 only revisited.
  processing.finishedFrom.clear();
  // A fresh window reuses the same processing object, so the detection numbering carries on from
  // 5.
  Open(false);
  for (int i = 1; i <= 4; ++i) {
    window->Image1MouseDown(MouseButton::Left, 320, 240);  // detections 5 .. 8
    if (i < 4) window->btnProximaClick();
  }
  window->spbDadosOrtoClick();
  window->btnAnteriorClick();
  window->Image1MouseDown(MouseButton::Left, 320, 240);  // image 3 again: detection 9
  // Image 3 changed, so leaving it finishes it from detection 9. Image 2 is only passed through,
  // and neither it nor the unchanged image 3 is finished again by Próxima or OK.
  window->btnAnteriorClick();
  window->btnProximaClick();
  window->btnOKClick();
  EXPECT_EQ(processing.finishedFrom, (Finishing{{1, 5}, {2, 6}, {3, 7}, {4, 8}, {3, 9}}));
}

// "OK" before the last image: with automatic processing the images not yet seen are processed
// and finished; without it "OK" is refused and names the first of them.
TEST_F(ReviewWindow, OKBeforeTheLastImageLeavesNoImageUnprocessed) {
  // One movement detects image 1. OK then processes images 2 to 4 and finishes all four, moving
  // the window to the last image.
  Open(true);
  window->Image1MouseMove(0, 0);
  window->btnOKClick();
  EXPECT_EQ(processing.finishedFrom,
            (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {4, 3}}));
  EXPECT_EQ(window->ImagemAtual(), 4);
  EXPECT_EQ(view.closeResult, 1);

  processing.finished.clear();
  view.closed = false;
  Open(false);
  window->Image1MouseDown(MouseButton::Left, 320, 240);
  window->btnProximaClick();
  window->Image1MouseDown(MouseButton::Left, 320, 240);
  // Without automatic processing, OK finishes the processed images 1 and 2 and then refuses,
  // naming image 3.
  window->btnOKClick();
  EXPECT_EQ(processing.finished, (std::vector<int>{1, 2}));
  EXPECT_EQ(dialogs.Texts().back(), "A imagem 3 ainda não foi processada.");
  EXPECT_FALSE(view.closed);
}

TEST_F(ReviewWindow, MeasurementsGiveDivAndTheFourthOnlyShowsItsMessage) {
  Open();
  window->Image1MouseMove(0, 0);
  view["chkDesenhar"].checked = true;
  window->chkDesenharClick();
  EXPECT_FALSE(view["cbAneis"].checked);  // "Desenhar" unchecks "Aneis" ...
  view["cbAneis"].checked = true;
  window->cbAneisClick();  // ... and blocks re-checking it until the image is processed again
  EXPECT_FALSE(view["cbAneis"].checked);
  EXPECT_EQ(dialogs.Texts().back(), "Será necessário processar a imagem antes de continuar.");
  dialogs.shown.clear();
  // Arrows from the centre of 100, 150 and 200 pixels, at FatorCorrecao 0.02 mm per pixel, measure
  // 2, 3 and 4.
  for (int x : {420, 470, 520}) {  // arrows of 100, 150 and 200 pixels
    window->Image1MouseDown(MouseButton::Left, x, 240);
    window->Image1MouseMove(x, 240);
    window->Image1MouseUp(MouseButton::Left, x, 240);
  }
  EXPECT_EQ(view["lbldist1"].text, "2.00");
  EXPECT_EQ(view["lbldist3"].text, "4.00");
  EXPECT_EQ(view["lblDivMedia"].text, "6.00");  // twice the mean radius: (2 + 3 + 4) / 3 × 2
  EXPECT_DOUBLE_EQ(processing.div[0], 6.0);
  // After three arrows Desenhar unchecks itself. A fourth arrow only shows its message and leaves
  // the mean unchanged.
  EXPECT_FALSE(view["chkDesenhar"].checked);
  view["chkDesenhar"].checked = true;
  window->chkDesenharClick();
  window->Image1MouseDown(MouseButton::Left, 400, 240);
  window->Image1MouseMove(400, 240);
  window->Image1MouseUp(MouseButton::Left, 400, 240);
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"as medidas necessárias já foram feitas"});
  EXPECT_EQ(view["lblDivMedia"].text, "6.00");
}

// Directions are measured around (320, 240), counter-clockwise on screen since y grows downwards;
// due right gives 1, not 0.
TEST_F(ReviewWindow, ArrowDirections) {
  EXPECT_EQ(TfrmInicial::AnguloSeta(400, 240), 1);
  EXPECT_EQ(TfrmInicial::AnguloSeta(320, 100), 90);
  EXPECT_EQ(TfrmInicial::AnguloSeta(200, 240), 180);
  EXPECT_EQ(TfrmInicial::AnguloSeta(320, 400), 270);
}

TEST_F(ReviewWindow, PupilIsDrawnMovedAndResized) {
  Open();
  view["sbDesenharPup"].checked = true;
  window->sbDesenharPupClick();
  EXPECT_TRUE(view["sbMovimentarPup"].enabled);
  // The box spans the press and release points; the movement in between does not set its corners.
  window->Image1MouseDown(MouseButton::Left, 300, 220);
  window->Image1MouseMove(330, 250);
  window->Image1MouseUp(MouseButton::Left, 340, 260);
  EXPECT_TRUE(window->PupilaExiste());
  EXPECT_EQ(window->PupilaRet(), (std::array<int, 4>{300, 220, 340, 260}));
  EXPECT_FALSE(view["sbDesenharPup"].checked);
  view["sbMovimentarPup"].checked = true;
  window->sbMovimentarPupClick();
  // Holding an arrow starts Timer1 at 150 ms. Each tick moves the box one pixel, so two ticks
  // shift x by 2, and AnulaMovs stops the timer.
  window->SetaMouseDown(TfrmInicial::Direcao::Direita);
  EXPECT_TRUE(view["Timer1"].timerEnabled);
  EXPECT_EQ(view["Timer1"].timerInterval, 150);
  window->Timer1Timer();
  window->Timer1Timer();
  window->AnulaMovs();
  EXPECT_FALSE(view["Timer1"].timerEnabled);
  EXPECT_EQ(window->PupilaRet(), (std::array<int, 4>{302, 220, 342, 260}));
  // Dragging with the mouse inside the box moves it; outside only explains.
  window->Image1MouseDown(MouseButton::Left, 320, 240);
  window->Image1MouseMove(325, 245);
  window->Image1MouseUp(MouseButton::Left, 325, 245);
  EXPECT_EQ(window->PupilaRet(), (std::array<int, 4>{307, 225, 347, 265}));
  window->Image1MouseDown(MouseButton::Left, 10, 10);
  EXPECT_EQ(dialogs.Texts().back(),
            "Clique dentro da região definida como pupila para poder movimentá-la");
  view["sbRedimensionarPup"].checked = true;
  window->sbRedimensionarPupClick();
  // In resize mode one tick with Cima moves the top up by 3 and the bottom down by 3: 225..265
  // becomes 222..268.
  window->SetaMouseDown(TfrmInicial::Direcao::Cima);
  window->Timer1Timer();
  window->AnulaMovs();
  EXPECT_EQ(window->PupilaRet(), (std::array<int, 4>{307, 222, 347, 268}));
  // Removing the pupil also disables the buttons that act on it.
  window->sbRemoverPupClick();
  EXPECT_FALSE(window->PupilaExiste());
  EXPECT_FALSE(view["sbMovimentarPup"].enabled);
}

TEST_F(ReviewWindow, TheQtViewHasEveryControlTheModelUsesAndRunsModally) {
  // Drive the model through most handlers to collect the names it uses.
  Open();
  window->Image1MouseMove(0, 0);
  window->btnSelecionarClick();
  window->sbAdicionarClick();
  window->btnRetocarClick();
  window->btnLimparClick();
  view["sbDesenharPup"].checked = true;
  window->sbDesenharPupClick();
  window->SetaMouseDown(TfrmInicial::Direcao::Cima);
  window->btnProximaClick();

  // A separate processing object keeps the real dialog's counts apart from the fake-view run
  // above.
  FakeRingProcessing realProcessing;
  TInfosZV realInfos = infos;
  TfrmInicialView dialog(realProcessing, realInfos, {});
  QtFormView bridge(&dialog);
  // Each name the model touched through the fake view must exist as a control in the Qt dialog.
  for (const auto& name : view.UsedNames()) EXPECT_TRUE(bridge.Has(name)) << name;

  // The real window: the first pointer movement processes image 1, then "OK" processes the
  // other three and closes with 1.
  QTimer::singleShot(0, [&] {
    auto* image = dialog.findChild<QWidget*>("Image1");
    QTest::mouseMove(image, QPoint(100, 100));
    dialog.findChild<QPushButton*>("btnOK")->click();
  });
  EXPECT_EQ(dialog.exec(), 1);
  EXPECT_EQ(realProcessing.processed.size(), 4u);
  EXPECT_EQ(realProcessing.finished, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(bridge.Text("lblImagens"), "Imagem  4 processada");
}

// The review window on a 1024 x 768 screen: whole on the screen with its frame, every text of
// its buttons and labels whole, before and after the first image is processed.
TEST_F(ReviewWindow, FitsTheScreenWithEveryTextWhole) {
  FakeRingProcessing realProcessing;
  TInfosZV realInfos{};
  realInfos.NumAneis = 16;
  TfrmInicialView dialog(realProcessing, realInfos, {});
  // DefeitosDeLayout lists every clipped text or off-screen part it finds, so an empty list means
  // the layout fits.
  EXPECT_EQ(zv::test::DefeitosDeLayout(dialog), std::vector<std::string>{});
  dialog.show();
  QTest::mouseMove(dialog.findChild<QWidget*>("Image1"), QPoint(100, 100));
  EXPECT_EQ(zv::test::DefeitosDeLayout(dialog), std::vector<std::string>{});
}

// Escape or the title bar's close box, after an image was finished with "Próxima", must not hand
// the host an accepted result.
TEST_F(ReviewWindow, ClosingTheWindowWithoutOKReturnsZero) {
  // Shared by both iterations; only the close method differs between them.
  FakeRingProcessing realProcessing;
  TInfosZV realInfos{};
  realInfos.NumAneis = 16;
  realInfos.AutoAneis = 1;
  for (bool escape : {true, false}) {
    TfrmInicialView dialog(realProcessing, realInfos, {});
    QTimer::singleShot(0, [&] {
      QTest::mouseMove(dialog.findChild<QWidget*>("Image1"), QPoint(100, 100));
      dialog.findChild<QPushButton*>("btnProxima")->click();
      // After Próxima the model already reports an accepted state of 1, which the close must undo.
      ASSERT_EQ(dialog.Model().EstadoOK(), 1);
      if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else
        dialog.close();
    });
    // Both Escape and the close box must end exec with 0 and reset the model's state to 0.
    EXPECT_EQ(dialog.exec(), 0) << escape;
    EXPECT_EQ(dialog.Model().EstadoOK(), 0) << escape;
  }
}

}  // namespace
}  // namespace zv
