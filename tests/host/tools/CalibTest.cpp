// The calibration window's model over a fake view, fake modules and a real settings file: the
// sphere selection and its button rules for both calibrators, processing a sphere, saving the
// calibration and every failure that must leave the earlier "Coef.txt" whole; then the real
// Qt view.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "CalibFixture.h"
#include "QtFormView.h"
#include "TextosCortados.h"
#include "UfrmCalib.h"
#include "UfrmCalibView.h"

namespace zv {
namespace {

using test::FakeModulos;
using test::Instalacao;

DateTime Momento() {
  DateTime d;
  d.year = 2026, d.month = 12, d.day = 10, d.hour = 15, d.minute = 30, d.second = 5;
  return d;
}

class Calib : public ::testing::Test {
 protected:
  // Members are built in declaration order, so inst, view, dialogs, modulos, handle and topicos
  // all exist before model takes references to them; model must stay the last field. The help
  // callback records each topic the model asks for, and the separator decides how radii and
  // coefficients are written.
  explicit Calib(int aneis = 32, const std::string& tipo = "1", char separador = '.')
      : inst(aneis, tipo),
        model(
            view, dialogs, inst.settings, inst.records, modulos, &handle,
            [this](const std::string& t) { topicos.push_back(t); }, separador) {
    // Set before FormCreate, so every sphere the fake modules measure afterwards has the
    // installation's ring count.
    modulos.aneis = aneis;
    // The model reads the clock through Agora, so the time written on save is the same string on
    // every run; it is replaced before the form is created.
    model.Agora = &Momento;
    model.FormCreate();
    model.FormShow();
  }
  // One processing step. If the click started the timer, one tick is run by hand, as the real
  // timer would after its delay, so the buttons are usable again before the next call.
  void Processa() {
    model.sbtProcEsfClick();
    if (view["Timer"].timerEnabled) model.TimerTimer();
  }
  // Starting at sphere 1, this leaves the model at position 5 with the button reading "Salvar
  // Calibração", so one more sbtProcEsfClick saves.
  void ProcessaAs4() {
    for (int s = 1; s <= 4; ++s) Processa();
  }
  // Raw bytes, so a comparison also catches changed line endings or separators, not only changed
  // numbers.
  std::string Coef() const { return ReadFileBytes(inst.Calib("Coef.txt")); }
  // Sphere s of 1..4 has its done mark on the calibrator picture.
  bool Marcada(int s) {
    const QImage img = view["imgCalibrador"].image;
    // Above the tick, inside the mark's disc.
    return img.pixel(CentroMarca(model.Tipo(), s) + QPoint(0, -6)) == CorMarca();
  }

  // The temporary installation: settings file, records and the calibration directory that
  // inst.Calib() names.
  Instalacao inst;
  test::FakeFormView view;
  test::ScriptedDialogs dialogs;
  FakeModulos modulos;
  // Passed by address to the model; the tests never read it.
  int handle = 0;
  // Each help topic the model opened, in order (see the F1 test).
  std::vector<std::string> topicos;
  TfrmCalib model;
};

// Type "0" is the side-by-side calibrator: rbtCalibrador1 checked, no animation. The base
// fixture's default "1" is the turret.
class Calib1 : public Calib {
 protected:
  Calib1() : Calib(32, "0") {}
};
// Sixteen rings, so the saved "Coef.txt" has 2 × 16 = 32 lines.
class Calib16 : public Calib {
 protected:
  Calib16() : Calib(16, "0") {}
};
// Comma as the decimal separator, for radii, module arguments and written coefficients.
class CalibVirgula : public Calib {
 protected:
  CalibVirgula() : Calib(32, "0", ',') {}
};

// The expected state after one step: current sphere, whether Prev and Next are enabled, and the
// caption of the process button.
struct Botoes {
  int esfera;
  bool prev, next;
  const char* legenda;
};

// Besides the fields in b, the process button must be enabled after every step checked here.
void Confere(test::FakeFormView& view, const TfrmCalib& model, const Botoes& b,
             const std::string& passo) {
  EXPECT_EQ(model.Esfera(), b.esfera) << passo;
  EXPECT_EQ(view["sbtPrev"].enabled, b.prev) << passo;
  EXPECT_EQ(view["sbtNext"].enabled, b.next) << passo;
  EXPECT_EQ(view["sbtProcEsf"].text, b.legenda) << passo;
  EXPECT_TRUE(view["sbtProcEsf"].enabled) << passo;
}

TEST_F(Calib1, SpheresSideBySideAreChosenFreelyWithinOneToFour) {
  EXPECT_EQ(view["frmCalib"].text, "Calibração");
  EXPECT_TRUE(view["rbtCalibrador1"].checked);
  EXPECT_FALSE(view["aniCalibrador"].visible);
  // Sphere 1's radius. The radii used throughout are 7.73, 8.05, 8.34 and 8.91, spheres 1 to 4.
  EXPECT_EQ(view["lblRaio"].text, "7.73");
  Confere(view, model, {1, false, true, "Processar Esfera"}, "shown");
  // Each step is an action and the state expected after it. Processing sphere 4 moves to position
  // 5 and the save caption even though spheres 1 to 3 were only passed by, not processed.
  const std::vector<std::pair<std::function<void()>, Botoes>> passos = {
      {[&] { model.sbtNextClick(); }, {2, true, true, "Processar Esfera"}},
      {[&] { model.sbtNextClick(); }, {3, true, true, "Processar Esfera"}},
      {[&] { model.sbtNextClick(); }, {4, true, false, "Processar Esfera"}},
      {[&] { model.sbtPrevClick(); }, {3, true, true, "Processar Esfera"}},
      {[&] { model.sbtNextClick(); }, {4, true, false, "Processar Esfera"}},
      {[&] { model.sbtProcEsfClick(); }, {5, true, false, "Salvar Calibração"}},
  };
  for (size_t i = 0; i < passos.size(); ++i) {
    passos[i].first();
    // Moving hides the spheres for the timer's 1200 ms; the timer step shows them again.
    if (view["Timer"].timerEnabled) {
      EXPECT_EQ(view["Timer"].timerInterval, 1200);
      model.TimerTimer();
      EXPECT_FALSE(view["Timer"].timerEnabled);
    }
    Confere(view, model, passos[i].second, "step " + std::to_string(i));
  }
  // Only the processed sphere is done and marked on the picture; merely visiting spheres leaves
  // them unmarked.
  EXPECT_TRUE(model.Feita(4));
  EXPECT_FALSE(model.Feita(1));
  EXPECT_TRUE(Marcada(4));
  EXPECT_FALSE(Marcada(3));
  // The side-by-side calibrator never plays a turret animation.
  EXPECT_EQ(model.AnimacaoTocada(), "");
}

TEST_F(Calib, TurretWaitsForItsAnimationAndGoingBackClearsTheSphereItReturnsTo) {
  // Writes the turret's animation files where the model looks for them, so its moves have frames
  // to play.
  GravaAnimacoesTorre(inst.dir / "imgs");
  EXPECT_TRUE(view["rbtCalibrador2"].checked);
  EXPECT_TRUE(view["aniCalibrador"].visible);
  Confere(view, model, {1, false, true, "Processar Esfera"}, "shown");
  EXPECT_FALSE(model.AnimacaoTocando());

  // On the turret, processing sphere 1 also turns to sphere 2.
  model.sbtProcEsfClick();
  // Sphere 1 done: the turret turns to sphere 2, both buttons wait for the timer.
  EXPECT_TRUE(model.Feita(1));
  EXPECT_EQ(model.AnimacaoTocada(), "cbr_mov1.dat");
  EXPECT_TRUE(model.AnimacaoTocando());
  EXPECT_TRUE(view["Timer"].timerEnabled);
  Confere(view, model, {2, false, false, "Processar Esfera"}, "after sphere 1");
  model.TimerTimer();
  Confere(view, model, {2, true, true, "Processar Esfera"}, "timer after sphere 1");
  // The calibrator choice is locked while any sphere is done; it is enabled again once back at
  // sphere 1 with none done.
  EXPECT_FALSE(view["rgpTpCalib"].enabled);
  EXPECT_TRUE(Marcada(1));

  model.sbtProcEsfClick();
  EXPECT_EQ(model.AnimacaoTocada(), "cbr_mov2.dat");
  model.TimerTimer();
  EXPECT_TRUE(model.Feita(2));
  EXPECT_TRUE(Marcada(2));

  // From position 3 back to 2: the reverse animation plays and sphere 2 loses its done mark, while
  // sphere 1 keeps it.
  model.sbtPrevClick();
  EXPECT_EQ(model.Esfera(), 2);
  EXPECT_EQ(model.AnimacaoTocada(), "cbr_mov2_ant.dat");
  EXPECT_FALSE(model.Feita(2));
  EXPECT_TRUE(model.Feita(1));
  Confere(view, model, {2, false, false, "Processar Esfera"}, "back to 2");
  model.TimerTimer();
  EXPECT_FALSE(Marcada(2));
  EXPECT_TRUE(Marcada(1));

  model.sbtPrevClick();
  EXPECT_EQ(model.AnimacaoTocada(), "cbr_mov1_ant.dat");
  model.TimerTimer();
  Confere(view, model, {1, false, true, "Processar Esfera"}, "back to 1");
  EXPECT_TRUE(view["rgpTpCalib"].enabled);

  // All four from sphere 1 again.
  ProcessaAs4();
  Confere(view, model, {5, true, false, "Salvar Calibração"}, "all four");
  // No turn follows the last sphere.
  EXPECT_EQ(model.AnimacaoTocada(), "");
  // Going back from the save position to sphere 4 plays no animation but still clears sphere 4.
  model.sbtPrevClick();
  EXPECT_EQ(model.Esfera(), 4);
  EXPECT_EQ(model.AnimacaoTocada(), "");
  EXPECT_FALSE(model.Feita(4));
}

TEST_F(Calib, AnAnimationPlaysOnceAndStopsOnItsLastFrame) {
  GravaAnimacoesTorre(inst.dir / "imgs");
  // Moving forward from sphere 1 plays the same turn as processing it.
  model.sbtNextClick();
  const auto animacao = LeAnimacao(inst.dir / "imgs/cbr_mov1.dat");
  ASSERT_TRUE(animacao);
  EXPECT_EQ(view["aniCalibrador"].image, animacao->quadros.front());
  EXPECT_EQ(view["tmrAnimacao"].timerInterval, animacao->intervaloMs);
  // Three times as many ticks as frames: a looping animation would end somewhere other than its
  // last frame and keep its timer on.
  for (size_t i = 0; i < 3 * animacao->quadros.size(); ++i) model.tmrAnimacaoTimer();
  EXPECT_FALSE(view["tmrAnimacao"].timerEnabled);
  EXPECT_FALSE(model.AnimacaoTocando());
  EXPECT_EQ(view["aniCalibrador"].image, animacao->quadros.back());
}

TEST_F(Calib, ProcessingCapturesInModeTwoAndSavesTheModulesFileUnchanged) {
  // The module's text, comma included, is what the model must store unchanged.
  modulos.mede = [](const std::string&) { return std::string("7.73\r\n123,5\r\n"); };
  model.sbtProcEsfClick();
  // Both modules are loaded, the capture runs in mode 2 with the radius in its caption, the sphere
  // is processed, and the modules are released in reverse order of loading.
  const std::vector<std::string> esperado = {
      "CarregaCaptura",      "CarregaProcessamento", "Digitalizar 2 Digitalizando Esfera (7.73)",
      "ProcessaEsfera 7.73", "LiberaProcessamento",  "LiberaCaptura"};
  EXPECT_EQ(modulos.chamadas, esperado);
  EXPECT_EQ(ReadFileBytes(inst.Calib("1.txt")), "7.73\r\n123,5\r\n");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Calib, ModuleErrorsCancelledCaptureAndRefusedSpheresLeaveTheSphereNotDone) {
  const std::string antigo = "7.73\r\n100\r\n";
  // A failure to set up on the fake modules, and the one error message it must show, or none when
  // empty.
  struct Caso {
    const char* nome;
    std::function<void(FakeModulos&)> prepara;
    std::string mensagem;
  };
  const std::string fatal =
      "Ocorreu um erro fatal no sistema.\r\nEntre em contato com o nosso suporte técnico.\r\r\n"
      "Código do Erro: ";
  // A capture module that does not load shows error code 300 and a processing module that does not
  // load shows 301. A short image, a zero result and an empty measurement end silently.
  const std::vector<Caso> casos = {
      {"capture module", [](FakeModulos& m) { m.capturaCarrega = false; }, fatal + "300"},
      {"processing module", [](FakeModulos& m) { m.processamentoCarrega = false; }, fatal + "301"},
      {"cancelled", [](FakeModulos& m) { m.imagem = "BM-short"; }, ""},
      {"refused", [](FakeModulos& m) { m.resultado = 0; }, ""},
      {"empty result", [](FakeModulos& m) { m.mede = [](auto&) { return std::string(); }; }, ""},
  };
  for (const Caso& caso : casos) {
    // The earlier sphere file is rewritten before each case, so the check below proves the failed
    // run did not overwrite it.
    WriteFileAtomic(inst.Calib("1.txt"), antigo);
    // Fresh modules, view and dialogs for each case, so calls and messages never carry over
    // between cases.
    FakeModulos m;
    caso.prepara(m);
    test::FakeFormView v;
    test::ScriptedDialogs d;
    // No help callback; these cases never ask for help.
    TfrmCalib calib(v, d, inst.settings, inst.records, m, &handle, nullptr);
    calib.FormCreate();
    calib.FormShow();
    calib.sbtProcEsfClick();
    EXPECT_FALSE(calib.Feita(1)) << caso.nome;
    EXPECT_EQ(calib.Esfera(), 1) << caso.nome;
    EXPECT_EQ(ReadFileBytes(inst.Calib("1.txt")), antigo) << caso.nome;
    if (caso.mensagem.empty()) {
      EXPECT_TRUE(d.shown.empty()) << caso.nome;
    } else {
      ASSERT_EQ(d.shown.size(), 1u) << caso.nome;
      EXPECT_EQ(d.shown[0].text, caso.mensagem);
      EXPECT_EQ(d.shown[0].caption, "Informação");
      EXPECT_EQ(d.shown[0].icon, MsgIcon::Error);
    }
    // Whatever happened, nothing stays loaded.
    EXPECT_EQ(m.chamadas.back(), "LiberaCaptura") << caso.nome;
  }
}

TEST_F(Calib16, SavingFitsTheRingsWrites32LinesAndRecordsTheTime) {
  ProcessaAs4();
  // At position 5 the click saves instead of measuring.
  model.sbtProcEsfClick();
  // One message says the calibration was saved and how good it is.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text.rfind("A calibração foi gravada. Pior anel: ", 0), 0u)
      << dialogs.shown[0].text;
  EXPECT_NE(dialogs.shown[0].text.find("dentro do limite de 0.05 D. A calibração pode ser usada."),
            std::string::npos)
      << dialogs.shown[0].text;
  EXPECT_EQ(dialogs.shown[0].text.find("refaça"), std::string::npos) << dialogs.shown[0].text;
  EXPECT_EQ(dialogs.shown[0].caption, "Informação");
  EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
  const auto linhas = ReadTextLines(inst.Calib("Coef.txt"));
  ASSERT_EQ(linhas.size(), 32u);
  for (int j = 1; j <= 16; ++j) {
    EXPECT_NEAR(StrToFloat(linhas[2 * j - 2]), test::LinhaA(j), 1e-6) << j;
    EXPECT_NEAR(StrToFloat(linhas[2 * j - 1]), test::LinhaB(j), 1e-9) << j;
  }
  EXPECT_EQ(inst.settings.ReadSetting(inst.settings.IniFileName(), "Str", "MODULOS", "ULTIMACALIB"),
            "10/12/2026 15:30:05");
  EXPECT_EQ(inst.settings.UltimaCalib(), "10/12/2026 15:30:05");
  EXPECT_EQ(view["lblUltCalib"].text, "10/12/2026 15:30:05");
  // The window stays on the quality of the new calibration.
  EXPECT_FALSE(view.closed);
  EXPECT_TRUE(view["pnlQualidade"].visible);
  EXPECT_FALSE(view["sbtProcEsf"].enabled);
  // Row 15 of the quality grid is ring 16; column 0 holds the ring number.
  EXPECT_EQ(view.Cell("grdQualidade", 0, 15), "16");
  // Sphere 4 on ring 16 through its mirror law (these spheres lie on straight lines, which no
  // mirror quite follows: a hundredth of a dioptre).
  EXPECT_LT(std::fabs(StrToFloat(view.Cell("grdQualidade", 8, 15))), 0.05);
  EXPECT_NE(view["lblQualidade"].text.find("Todos os anéis dentro de 0.05 D."), std::string::npos);
  const auto relatorio = ReadTextLines(inst.Calib("Qualidade.txt"));
  EXPECT_EQ(relatorio.front(), "Qualidade da calibração - 10/12/2026 15:30:05");
  // 5 + 16 × 4 + 2 = 71 lines: one for each ring of each of the four spheres, plus fixed lines
  // around them.
  EXPECT_EQ(relatorio.size(), 5u + 16 * 4 + 2);
}

TEST_F(Calib1, ARingOffItsLineIsReportedAsTheWorstWithAWarning) {
  modulos.mede = [](const std::string& raio) {
    // Ring radii in pixels lying on each ring's straight line for this sphere; index 6 is ring 7.
    auto rho = test::AneisSobreALinha(StrToFloat(raio), 32);
    // Sphere 3's ring 7 measured 2 px too far out: about 0.04 mm, 0.2 D.
    if (raio == "8.34") rho[6] += 2;
    return test::TextoEsfera(raio, rho);
  };
  ProcessaAs4();
  model.sbtProcEsfClick();
  // The one message tells the calibration was saved but that its worst ring is off.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const std::string mensagem = dialogs.shown[0].text;
  EXPECT_EQ(mensagem.rfind("A calibração foi gravada. Pior anel: 7 (esfera 3), erro de 0.", 0), 0u)
      << mensagem;
  EXPECT_NE(mensagem.find("fora do limite de 0.05 D (anéis fora do limite: 7)"), std::string::npos)
      << mensagem;
  EXPECT_EQ(mensagem.find("sucesso"), std::string::npos) << mensagem;
  EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Warning);
  const std::string resumo = view["lblQualidade"].text;
  EXPECT_NE(resumo.find("Pior anel: 7 (esfera 3"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("Atenção"), std::string::npos) << resumo;
  EXPECT_NE(ReadTextLines(inst.Calib("Qualidade.txt")).back().find("Atenção"), std::string::npos);
}

TEST_F(Calib1, AFitTheProcessingWouldRefuseKeepsTheOldCalibration) {
  // Ring 3 measured at nearly the same radius on all four spheres: its line is almost
  // vertical, with an intercept of thousands of millimetres.
  modulos.mede = [](const std::string& raio) {
    auto rho = test::AneisSobreALinha(StrToFloat(raio), 32);
    // Index 0 to 3 from the sphere's radius, so ring 3 grows by only 0.01 px per sphere, from 150
    // to 150.03.
    const int esfera = raio == "7.73" ? 0 : raio == "8.05" ? 1 : raio == "8.34" ? 2 : 3;
    rho[2] = 150 + 0.01 * esfera;
    return test::TextoEsfera(raio, rho);
  };
  ProcessaAs4();
  const std::string antigo = "1.5\r\n0.025\r\n";
  WriteFileAtomic(inst.Calib("Coef.txt"), antigo);
  model.sbtProcEsfClick();
  EXPECT_EQ(Coef(), antigo);
  const auto textos = dialogs.Texts();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_EQ(textos[0].rfind("A Calibração não foi realizada com sucesso.\r\n", 0), 0u) << textos[0];
  EXPECT_NE(textos[0].find("anel 3"), std::string::npos) << textos[0];
  EXPECT_NE(textos[0].find("Coef.txt, linha 5"), std::string::npos) << textos[0];
  EXPECT_NE(textos[0].find("calibração anterior foi mantida"), std::string::npos) << textos[0];
  // A refused fit closes the window, and neither the time nor the quality report is written.
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(inst.settings.UltimaCalib(), "Nenhuma");
  EXPECT_FALSE(FileExists(inst.Calib("Qualidade.txt")));
}

TEST_F(CalibVirgula, TheRadiusTextAndTheFilesFollowTheDecimalSeparator) {
  EXPECT_EQ(view["lblRaio"].text, "7,73");
  ProcessaAs4();
  // Entries 2 and 3 are the first sphere's capture and processing calls, after the two module
  // loads.
  EXPECT_EQ(modulos.chamadas[2], "Digitalizar 2 Digitalizando Esfera (7,73)");
  EXPECT_EQ(modulos.chamadas[3], "ProcessaEsfera 7,73");
  EXPECT_EQ(ReadTextLines(inst.Calib("4.txt")).front(), "8,91");
  model.sbtProcEsfClick();
  ASSERT_EQ(dialogs.Texts().size(), 1u);
  EXPECT_EQ(dialogs.Texts()[0].rfind("A calibração foi gravada.", 0), 0u) << dialogs.Texts()[0];
  const auto linhas = ReadTextLines(inst.Calib("Coef.txt"));
  EXPECT_NE(linhas[1].find(','), std::string::npos) << linhas[1];
  EXPECT_NEAR(StrToFloat(linhas[1]), test::LinhaB(1), 1e-9);
}

// Makes a directory unwritable, also for root (immutable flag); false when this machine
// cannot.
bool SomenteLeitura(const std::string& dir, bool ligado) {
  // Undoing: clear the immutable flag first, because chmod fails on an immutable directory.
  if (!ligado) {
    std::system(("chattr -i '" + dir + "' 2>/dev/null").c_str());
    ::chmod(dir.c_str(), 0755);
    return true;
  }
  ::chmod(dir.c_str(), 0555);
  const std::string sonda = dir + "/.sonda";
  if (FILE* f = std::fopen(sonda.c_str(), "w")) {
    std::fclose(f);
    std::remove(sonda.c_str());
    // Still writable: try the immutable flag and probe again.
    std::system(("chattr +i '" + dir + "' 2>/dev/null").c_str());
    if (FILE* g = std::fopen(sonda.c_str(), "w")) {
      std::fclose(g);
      std::remove(sonda.c_str());
      // Neither way blocks writes, so the caller skips.
      return false;
    }
  }
  return true;
}

TEST_F(Calib1, EveryFailedSaveKeepsTheEarlierCoefficientsAndTheTime) {
  ProcessaAs4();
  const std::string coef = "1.5\r\n0.025\r\n";
  struct Caso {
    const char* nome;
    std::function<void()> estraga;
  };
  const std::vector<Caso> casos = {
      {"missing sphere file", [&] { std::remove(inst.Calib("2.txt").c_str()); }},
      {"truncated sphere file", [&] { WriteFileAtomic(inst.Calib("3.txt"), "8.34\r\n101.2"); }},
      {"text in a sphere file", [&] { WriteFileAtomic(inst.Calib("1.txt"), "7.73\r\nabc\r\n"); }},
      {"another ring count",
       [&] {
         WriteFileAtomic(inst.Calib("4.txt"),
                         test::TextoEsfera("8.91", test::AneisSobreALinha(8.91, 16)));
       }},
      {"four identical spheres",
       [&] {
         for (int s = 1; s <= 4; ++s)
           WriteFileAtomic(inst.Calib(IntToStr(s) + ".txt"),
                           test::TextoEsfera("7.73", test::AneisSobreALinha(7.73, 32)));
       }},
  };
  // The good sphere files from ProcessaAs4, kept once so each case starts from them.
  const std::string bons[4] = {
      ReadFileBytes(inst.Calib("1.txt")), ReadFileBytes(inst.Calib("2.txt")),
      ReadFileBytes(inst.Calib("3.txt")), ReadFileBytes(inst.Calib("4.txt"))};
  for (const Caso& caso : casos) {
    // Every case starts from the four good sphere files and the known "Coef.txt", then spoils one
    // thing.
    for (int s = 1; s <= 4; ++s) WriteFileAtomic(inst.Calib(IntToStr(s) + ".txt"), bons[s - 1]);
    WriteFileAtomic(inst.Calib("Coef.txt"), coef);
    caso.estraga();
    test::FakeFormView v;
    test::ScriptedDialogs d;
    TfrmCalib calib(v, d, inst.settings, inst.records, modulos, &handle, nullptr);
    calib.FormCreate();
    calib.FormShow();
    // Three Next clicks reach sphere 4 without processing 1 to 3, which the side-by-side
    // calibrator allows.
    for (int s = 1; s <= 3; ++s) calib.sbtNextClick();
    // Reaching "Salvar Calibração" takes a processed sphere 4; keep its file as the case has it.
    const std::string quarto = ReadFileBytes(inst.Calib("4.txt"));
    calib.sbtProcEsfClick();
    // Processing sphere 4 rewrote its file through the fake module; the case's version is put back
    // before saving.
    WriteFileAtomic(inst.Calib("4.txt"), quarto);
    calib.sbtProcEsfClick();
    // The failure message is exactly this text, with no detail added.
    EXPECT_EQ(d.Texts().back(), "A Calibração não foi realizada com sucesso.") << caso.nome;
    EXPECT_TRUE(v.closed) << caso.nome;
    EXPECT_EQ(Coef(), coef) << caso.nome;
    EXPECT_EQ(inst.settings.UltimaCalib(), "Nenhuma") << caso.nome;
    EXPECT_FALSE(FileExists(inst.Calib("Qualidade.txt"))) << caso.nome;
  }
}

// The spheres of a new calibration are measured with sub-pixel edges: the save names that
// detector beside "Coef.txt", and the window points out a calibration in use that an older
// detector made (no detector file, whole-pixel, or an earlier sub-pixel one) or that names no
// known one.
TEST_F(Calib1, TheSaveNamesItsDetectorAndTheWindowPointsOutAnOldCalibration) {
  const std::string antigo =
      "Calibração feita com o detector antigo: uma nova calibração "
      "melhora a precisão.";
  // Files are never removed between cases, so each case's "Coef.txt" and detector file stay for
  // the next one unless rewritten.
  const struct {
    const char* coef;      // nullptr = no "Coef.txt"
    const char* detector;  // nullptr = no detector file
    std::string aviso;
  } casos[] = {
      {nullptr, nullptr, ""},
      {"1.5\r\n0.025\r\n", nullptr, antigo},
      {"1.5\r\n0.025\r\n", "pixel\r\n", antigo},
      {"1.5\r\n0.025\r\n", "subpixel\r\n", antigo},
      {"1.5\r\n0.025\r\n", "subpixel-ends\r\n", antigo},
      {"1.5\r\n0.025\r\n", "subpixel-both-ends\r\n", antigo},
      {"1.5\r\n0.025\r\n", "subpixel-first-centroid\r\n", ""},
      {"1.5\r\n0.025\r\n", "?\r\n",
       "Detector da calibração desconhecido: faça uma nova calibração."},
  };
  for (const auto& c : casos) {
    if (c.coef) WriteFileAtomic(inst.Calib("Coef.txt"), c.coef);
    if (c.detector) WriteFileAtomic(inst.Calib(kDetectorFileName), c.detector);
    // Showing the form again rereads both files and updates the warning.
    model.FormShow();
    EXPECT_EQ(view["lblDetector"].text, c.aviso)
        << (c.coef ? "" : "no Coef.txt ") << (c.detector ? c.detector : "no detector file");
  }
  ProcessaAs4();
  model.sbtProcEsfClick();
  // The word, then the mirror law of every ring the fit calibrated.
  EXPECT_EQ(ReadTextLines(inst.Calib(kDetectorFileName)).front(), "subpixel-first-centroid");
  EXPECT_EQ(ReadRingEdgeDetector(inst.Calib("Coef.txt")),
            RingEdgeDetector::SubPixelFirstByCentroid);
  // One mirror law for each of the installation's 32 rings.
  EXPECT_EQ(ReadMirrorLaws(inst.Calib("Coef.txt")).size(),
            static_cast<size_t>(inst.records.Infos.NumAneis));
  EXPECT_EQ(view["lblDetector"].text, "");
}

// Coefficients fitted to sub-pixel radii are wrong for the whole-pixel detector: when the
// detector file cannot be written, the earlier "Coef.txt" is put back.
TEST_F(Calib1, ADetectorFileThatCannotBeWrittenKeepsTheOldCalibration) {
  ProcessaAs4();
  WriteFileAtomic(inst.Calib("Coef.txt"), "1.5\r\n0.025\r\n");
  // A directory at the detector file's path makes writing that file fail while "Coef.txt" can
  // still be written.
  ForceDirectories(inst.Calib(kDetectorFileName));  // a directory where the file goes
  model.sbtProcEsfClick();
  EXPECT_EQ(dialogs.Texts().back(), "A Calibração não foi realizada com sucesso.");
  EXPECT_EQ(Coef(), "1.5\r\n0.025\r\n");
  EXPECT_EQ(inst.settings.UltimaCalib(), "Nenhuma");
}

TEST_F(Calib1, AReadOnlyCalibrationDirectoryFailsTheSaveAndKeepsTheOldFile) {
  ProcessaAs4();
  WriteFileAtomic(inst.Calib("Coef.txt"), "1.5\r\n0.025\r\n");
  // Where the directory cannot be made read-only, the attempt is undone and the test skipped.
  if (!SomenteLeitura(inst.Calib(), true)) {
    SomenteLeitura(inst.Calib(), false);
    GTEST_SKIP() << "this machine cannot make a directory read-only";
  }
  model.sbtProcEsfClick();
  // Restored before the checks, so a failed expectation does not leave the temporary directory
  // locked for cleanup.
  SomenteLeitura(inst.Calib(), false);
  EXPECT_EQ(dialogs.Texts().back(), "A Calibração não foi realizada com sucesso.");
  EXPECT_EQ(Coef(), "1.5\r\n0.025\r\n");
  EXPECT_EQ(inst.settings.UltimaCalib(), "Nenhuma");
}

TEST_F(Calib, ChoosingTheCalibratorIsSavedAndStartsAgainAtSphereOne) {
  EXPECT_EQ(view["lblUltCalib"].text, "Nenhuma");
  // Index 0 is calibrator 1, stored as "0" under OPCOES/TIPOCALIBRADOR and in the records.
  model.rgpTpCalibClick(0);
  EXPECT_EQ(
      inst.settings.ReadSetting(inst.settings.IniFileName(), "Str", "OPCOES", "TIPOCALIBRADOR"),
      "0");
  EXPECT_EQ(inst.records.Infos.TipoCalibrador, 0);
  EXPECT_EQ(model.Tipo(), kCalibrador1);
  EXPECT_FALSE(view["aniCalibrador"].visible);
  EXPECT_FALSE(view["tmrAnimacao"].timerEnabled);
  Confere(view, model, {1, false, true, "Processar Esfera"}, "calibrator 1");
  model.rgpTpCalibClick(1);
  EXPECT_EQ(inst.records.Infos.TipoCalibrador, 1);
  EXPECT_TRUE(view["aniCalibrador"].visible);
}

TEST_F(Calib, HelpButtonAndF1OpenTheCalibrationTopic) {
  // Both the help button and F1 open the same topic.
  model.SpeedButton3Click();
  model.FormKeyF1();
  EXPECT_EQ(topicos, (std::vector<std::string>{"calibracao", "calibracao"}));
}

// The calibration window of either calibrator at the default font on a 1024 x 768 screen.
TEST(CalibView, ShowsEveryTextWhole) {
  // Both calibrator types, since the turret shows the animation control and the other does not.
  for (const char* calibrador : {"0", "1"}) {
    SCOPED_TRACE(calibrador);
    Instalacao inst(32, calibrador);
    FakeModulos fakeModulos;
    TfrmCalibView view(inst.settings, inst.records, fakeModulos, nullptr);
    EXPECT_EQ(test::DefeitosDeLayout(view), std::vector<std::string>{});
  }
}

TEST(CalibView, HasEveryControlTheModelUsesAndRunsOnTheRealWidgets) {
  Instalacao inst(32, "0");
  FakeModulos fakeModulos;
  // Every control name the model touches on a full run, from the fake view.
  {
    test::FakeFormView fake;
    test::ScriptedDialogs d;
    int h = 0;
    // A full run on the fake view collects every control name the model touches.
    TfrmCalib m(fake, d, inst.settings, inst.records, fakeModulos, &h, nullptr);
    m.FormCreate();
    m.FormShow();
    m.sbtNextClick();
    m.TimerTimer();
    m.tmrAnimacaoTimer();
    for (int s = 1; s <= 4; ++s) m.sbtProcEsfClick();
    m.sbtProcEsfClick();
    m.rgpTpCalibClick(1);
    m.FormClose();
    TfrmCalibView view(inst.settings, inst.records, fakeModulos, nullptr);
    QtFormView bridge(&view);
    // Every one of those names must exist on the real Qt window.
    for (const auto& name : fake.UsedNames()) EXPECT_TRUE(bridge.Has(name)) << name;
  }
  TfrmCalibView view(inst.settings, inst.records, fakeModulos, nullptr);
  // Runs once exec's event loop has started; clicking Fechar then ends exec.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(view.windowTitle(), "Calibração");
    EXPECT_EQ(view.findChild<QPushButton*>("sbtProcEsf")->text(), "Processar Esfera");
    view.findChild<QPushButton*>("sbtNext")->click();
    EXPECT_TRUE(view.findChild<QTimer*>("Timer")->isActive());
    view.findChild<QPushButton*>("sbtFechar")->click();
  });
  view.exec();
  // The single Next click inside the loop moved the real window's model to sphere 2.
  EXPECT_EQ(view.Model().Esfera(), 2);
}

}  // namespace
}  // namespace zv
