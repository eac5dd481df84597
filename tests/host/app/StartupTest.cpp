// The start-up of the workstation against real files, a real database and real module files:
// the steps and their progress, each failure and how the program ends, the family pictures,
// and the image buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <functional>

#include "Errors.h"
#include "FakeFormView.h"
#include "FakeModules.h"
#include "Installation.h"
#include "JanelaModulo.h"
#include "ModuleProbe.h"
#include "QtFormView.h"
#include "ScriptedDialogs.h"
#include "TextFile.h"
#include "UBImagens.h"
#include "UDMedicos.h"
#include "UfrmPrincipal.h"
#include "UfrmPrincipalView.h"

namespace zv {
namespace {

// The start-up window's controls, with every position its bar takes.
struct SplashView : test::FakeFormView {
  // Every value set on PBProgress is kept in order, so a test can compare the whole sequence of
  // the start-up bar.
  std::vector<int> progress;
  void SetValue(const std::string& c, int v) override {
    FakeFormView::SetValue(c, v);
    if (c == "PBProgress") progress.push_back(v);
  }
};

// Records what the main window asks of its windows instead of opening any. The counters and lists
// are read by the tests after an activation.
struct FakeJanelas : JanelasPrincipal {
  SplashView splashView;
  std::unique_ptr<TfrmIniciando> splash;
  int splashesShown = 0, backupReminders = 0, browsers = 0;
  std::vector<Janela> opened;
  std::vector<std::string> helpTopics, addresses;
  size_t modulesSeenByBrowser = 0;

  // The start-up window is created and counted only on the first request, so splashesShown tells
  // how many start-ups began. FechaIniciando resets the pointer to null, which ExpectEndedWith
  // checks.
  TfrmIniciando& Iniciando() override {
    if (!splash) {
      splash = std::make_unique<TfrmIniciando>(splashView);
      splash->FormCreate();
      ++splashesShown;
    }
    return *splash;
  }
  void FechaIniciando() override { splash.reset(); }
  // Only the number of module buttons handed to the browser is kept.
  void Navegador(const TBProcuraModulos& m) override {
    ++browsers;
    modulesSeenByBrowser = m.Botoes().size();
  }
  void Abre(Janela j, const TBProcuraModulos&) override { opened.push_back(j); }
  void Ajuda(const std::string& topic) override { helpTopics.push_back(topic); }
  void AbreEndereco(const std::string& url) override { addresses.push_back(url); }
  void LembreteBackup(const TInfosZV&) override { ++backupReminders; }
};

// Message boxes run a nested event loop, in which the application can be activated again.
struct ActivatingDialogs : test::ScriptedDialogs {
  // whileShown runs before the scripted answer is returned. This lets a test re-enter the form,
  // for example activate it again, while a message box is notionally open.
  std::function<void()> whileShown;
  MsgResult Message(const std::string& text, const std::string& caption, MsgIcon icon,
                    MsgButtons buttons) override {
    if (whileShown) whileShown();
    return ScriptedDialogs::Message(text, caption, icon, buttons);
  }
};

// A main window over fakes, on a real installation.
struct Workstation {
  test::Installation inst;
  ActivatingDialogs dialogs;
  // Member order matters: inst and dialogs are declared before dm and form, which are built from
  // them.
  data::TDMPrincipal dm{dialogs};
  FakeJanelas janelas;
  test::FakeFormView view;
  TZVRecords records;
  // The form receives the executable's path inside the installation, the installation root and its
  // location flag.
  TfrmPrincipal form{view,    dialogs, dm,
                     janelas, records, {inst / "zarvik", inst.Root(), inst.NoFixedLocation()}};

  // FormCreate runs at construction, but the start-up itself waits for ApplicationEvents1Activate.
  Workstation() { form.FormCreate(); }
  // A complete installation: database and modules.
  static std::unique_ptr<Workstation> Complete() {
    // The plain constructor leaves the installation without database or modules, which the
    // family-picture test relies on. Complete adds both.
    auto w = std::make_unique<Workstation>();
    w->inst.CreateDatabase();
    w->inst.InstallModules();
    return w;
  }
  // Asserts that a fatal start-up error ended the program. The last message must match, the view
  // must be closed, the form must be ending and never started, the start-up window must be gone,
  // and no backup reminder may have been offered.
  void ExpectEndedWith(const std::string& text, const std::string& caption, MsgIcon icon) {
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, text);
    EXPECT_EQ(dialogs.shown.back().caption, caption);
    EXPECT_EQ(dialogs.shown.back().icon, icon);
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(form.Encerrando());
    EXPECT_FALSE(form.Iniciado());
    EXPECT_EQ(janelas.splash, nullptr) << "the start-up window stays open";
    EXPECT_EQ(janelas.backupReminders, 0);
  }
};

TEST(Startup, CompleteInstallationRunsTheThreeStepsWithTheirProgress) {
  auto w = Workstation::Complete();
  // A single activation runs the whole start-up: database, modules and probes.
  w->form.ApplicationEvents1Activate();

  // The only message: the loader's text for the file in Mapas that is no library.
  ASSERT_EQ(w->dialogs.shown.size(), 1u);
  EXPECT_NE(w->dialogs.shown[0].text.find("Leiame.so"), std::string::npos);
  EXPECT_TRUE(w->form.Iniciado());
  EXPECT_FALSE(w->view.closed);
  EXPECT_TRUE(w->dm.Connected());
  // Database 0-50-100; three files with the module suffix in Mapas: +6 for each found and +6
  // for each handed to registration, then 100; the two probes 0-50-100.
  EXPECT_EQ(w->janelas.splashView.progress,
            (std::vector<int>{0, 0, 50, 100, 0, 6, 12, 18, 24, 30, 36, 100, 0, 50, 100}));
  // All four step marks of the start-up window are shown after a complete start.
  for (const char* mark : {"ImgStep1", "ImgStep2", "ImgStep3", "ImgStep4"})
    EXPECT_TRUE(w->janelas.splashView[mark].visible) << mark;
  EXPECT_EQ(w->janelas.splash, nullptr);
  // A successful start-up ends with exactly one backup reminder.
  EXPECT_EQ(w->janelas.backupReminders, 1);
  // Two map modules, four lines each; the file that is no library has no entry.
  const auto& lista = w->form.Modulos().ListaModulos();
  // Two map modules at four lines each give 8 entries, so entries 0 and 4 are the first line of
  // each module.
  ASSERT_EQ(lista.size(), 8u);
  EXPECT_EQ(lista[0], "Quillon Ortoceratologia");
  EXPECT_EQ(lista[4], "Mapa Axial");
  // The model was written, the records filled, ring count forced to 32.
  EXPECT_EQ(TBIniSettings(w->dialogs, w->inst.Root(), w->inst.NoFixedLocation())
                .ReadSetting(w->inst / "Zarvik.ini", "Str", "ZV", "TIPO"),
            "1");
  EXPECT_EQ(w->records.Infos.Modelo, 1);
  EXPECT_EQ(w->records.Infos.NumAneis, 32);
  EXPECT_EQ(std::string(w->records.Paths.DirMapas), w->inst / "Mapas");
  // The banner of model 1 with 32 rings.
  EXPECT_EQ(w->view["Image2"].image, LeImagemJpeg(w->inst / "imgs/zv0_sobre_ZarvSL.dat"));

  // Later activations change nothing.
  w->form.ApplicationEvents1Activate();
  // A later activation opens no second start-up window, because the start-up runs once per form.
  EXPECT_EQ(w->janelas.splashesShown, 1);
}

TEST(Startup, EachFailureThatEndsTheProgramShowsItsMessage) {
  const std::string kConexao =
      "Não foi possível conectar com o banco de dados, entre em contato com o nosso suporte "
      "técnico. \rSuporte técnico: 0800 555 0100.";
  // Each case damages a complete installation in one way and names the message, caption and icon
  // that must end the program.
  const struct {
    const char* name;
    std::function<void(test::Installation&)> spoil;
    std::string text, caption;
    MsgIcon icon;
    // True when the failure comes in the database step, after the start-up window opened. Settings
    // and picture failures end the program before it appears.
    bool splashShown;
    const char* toldFirst = nullptr;  // part of a message shown before the last one
  } cases[] = {
      {"no settings file", [](auto& i) { std::filesystem::remove(i / "Zarvik.ini"); },
       "Erro ao carregar o arquivo de configuração", "Informação", MsgIcon::Warning, false},
      {"button picture missing",
       [](auto& i) { std::filesystem::remove(i / "imgs/BListZarvikOver3.dat"); },
       "Não foi possivel inicializar o sistema - Erro IMG001", "ERRO", MsgIcon::Error, false},
      {"background not a JPEG",
       [](auto& i) { WriteFileAtomic(i / "imgs/zv0.dat", "BM não é JPEG"); },
       "Não foi possivel inicializar o sistema - Erro IMG001", "ERRO", MsgIcon::Error, false},
      {"database file missing",
       [](auto& i) { std::filesystem::remove(i / "BancoDados/DATABASE.GDB"); },
       "Caminho do diretório do Banco de dados incorreto, entre em contato com o nosso suporte "
       "técnico. \rSuporte técnico: 0800 555 0100.",
       "Informação", MsgIcon::Warning, true},
      {"database file not a database",
       [](auto& i) {
         std::filesystem::remove(i / "BancoDados/DATABASE.GDB");
         // The file exists, so the path check passes and the connection itself fails. That gives
         // the connection message instead of the missing-file one.
         WriteFileAtomic(i / "BancoDados/DATABASE.GDB", std::string(8192, 'x'));
       },
       kConexao, "Informação", MsgIcon::Warning, true},
      {"server password file readable by others",
       [](auto& i) {
         // A server address in BANCODADOS makes the password file matter. The file is readable by
         // others and the environment variable is removed, so nothing else can supply the
         // password. The program refuses the file, says why, then shows the connection message.
         i.SetSetting("BANCODADOS", "127.0.0.1/1:" + i / "BancoDados");
         WriteFileAtomic(i / data::kServerPasswordFileName, "segredo");
         std::filesystem::permissions(
             i / data::kServerPasswordFileName,
             std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
         unsetenv(data::kServerPasswordVariable);
       },
       kConexao, "Informação", MsgIcon::Warning, true, "pode ser lido por outros usuários"},
  };
  // Each case starts from a fresh complete installation, so one damage cannot leak into the next
  // case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = Workstation::Complete();
    c.spoil(w->inst);
    w->form.ApplicationEvents1Activate();
    w->ExpectEndedWith(c.text, c.caption, c.icon);
    EXPECT_EQ(w->janelas.splashesShown, c.splashShown ? 1 : 0);
    if (c.toldFirst) {
      ASSERT_GE(w->dialogs.shown.size(), 2u);
      // The message just before the last one must contain the earlier warning, here the one about
      // the password file's permissions.
      EXPECT_NE(w->dialogs.shown[w->dialogs.shown.size() - 2].text.find(c.toldFirst),
                std::string::npos);
    }
    // Nothing after the database step ran.
    if (c.splashShown) {
      // The database step reached 100 before failing, and steps 3 and 4 were never marked.
      EXPECT_EQ(w->janelas.splashView.progress.back(), 100);
      EXPECT_FALSE(w->janelas.splashView["ImgStep3"].visible);
      EXPECT_FALSE(w->janelas.splashView["ImgStep4"].visible);
    }
    // No modules were loaded and no connection was left open after the failure.
    EXPECT_TRUE(w->form.Modulos().ListaModulos().empty());
    EXPECT_FALSE(w->dm.Connected());
  }
}

TEST(Startup, DatabaseOpenedByAnotherProcessEndsTheProgram) {
  auto w = Workstation::Complete();
  // isql holds the file open; the embedded engine lets one process only open it.
  QProcess isql;
  // The test is skipped, not failed, when isql-fb cannot be started.
  isql.start("isql-fb", {"-user", "sysdba", "-password", "lanternox",
                         QString::fromStdString(w->inst / "BancoDados/DATABASE.GDB")});
  if (!isql.waitForStarted(5000)) GTEST_SKIP() << "isql-fb is not installed";
  isql.write("SELECT 'aberto' FROM RDB$DATABASE;\n");
  // Waits until the query's answer arrives, proving isql holds the database before the start-up
  // tries it. Each wait allows 10 s for more output before failing.
  while (!isql.readAllStandardOutput().contains("aberto"))
    ASSERT_TRUE(isql.waitForReadyRead(10000));

  w->form.ApplicationEvents1Activate();
  w->ExpectEndedWith(
      "Não foi possível conectar com o banco de dados, entre em contato com o nosso suporte "
      "técnico. \rSuporte técnico: 0800 555 0100.",
      "Informação", MsgIcon::Warning);
  // QUIT lets isql detach so the database file is released after the test.
  isql.write("QUIT;\n");
  isql.waitForFinished(10000);
}

TEST(Startup, MissingModulesAreReportedAndTheStartCompletes) {
  auto w = Workstation::Complete();
  // Map modules are gone, the processing module is missing and the capture module is plain text.
  // Each problem is reported, but none ends the program.
  std::filesystem::remove_all(w->inst / "Mapas");
  std::filesystem::remove(w->inst / "Processamento.so");
  WriteFileAtomic(w->inst / "Captura.so", "texto, não biblioteca");
  w->form.ApplicationEvents1Activate();

  EXPECT_TRUE(w->form.Iniciado());
  EXPECT_FALSE(w->view.closed);
  EXPECT_TRUE(w->form.Modulos().ListaModulos().empty());
  // With no map modules, step 3 stays unmarked while step 4 still is.
  EXPECT_FALSE(w->janelas.splashView["ImgStep3"].visible);
  EXPECT_TRUE(w->janelas.splashView["ImgStep4"].visible);
  // The loader's own text for each module file, in a plain message box.
  ASSERT_EQ(w->dialogs.shown.size(), 2u);
  EXPECT_NE(w->dialogs.shown[0].text.find("Processamento.so"), std::string::npos);
  EXPECT_NE(w->dialogs.shown[1].text.find("Captura.so"), std::string::npos);
  // The loader's text is shown with no icon.
  EXPECT_EQ(w->dialogs.shown[1].icon, MsgIcon::None);
  EXPECT_EQ(w->janelas.backupReminders, 1);
}

TEST(Startup, MapModulesThatCrashOrHangAreNamedAndTheStartCompletes) {
  auto w = Workstation::Complete();
  // The returned paths are the ones the messages must quote.
  const std::string crashes = test::InstallModule(9, w->inst / "Mapas/Queda.so");
  const std::string hangs = test::InstallModule(10, w->inst / "Mapas/Trava.so");
  const std::string captura = test::InstallModule(9, w->inst / "Captura.so");  // its Info too
  ModuleProbe& probe = ModuleProbe::Default();
  const auto limit = probe.Limit();
  // The probe limit drops to 2 s so the hanging module is given up quickly. The old limit is put
  // back after the activation so later tests keep it.
  probe.SetLimit(std::chrono::milliseconds(2000));
  w->form.ApplicationEvents1Activate();
  probe.SetLimit(limit);

  EXPECT_TRUE(w->form.Iniciado());
  EXPECT_FALSE(w->view.closed);
  EXPECT_EQ(w->janelas.splash, nullptr);
  EXPECT_EQ(w->janelas.splashView.progress.back(), 100);
  // The good map modules are there, as before.
  const auto& lista = w->form.Modulos().ListaModulos();
  ASSERT_EQ(lista.size(), 8u);
  EXPECT_EQ(lista[0], "Quillon Ortoceratologia");
  EXPECT_EQ(lista[4], "Mapa Axial");
  // Each faulty module is named: the hang, the crash, the file that is no library, then
  // the capture module's probe.
  const auto texts = w->dialogs.Texts();
  // Four messages in this order: the hang, the crash, the file that is no library, then the
  // capture module.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_NE(texts[0].find("\"" + hangs + "\" não será usado: ele não respondeu"), std::string::npos)
      << texts[0];
  EXPECT_NE(texts[1].find("\"" + crashes + "\" não será usado: ele terminou de forma anormal"),
            std::string::npos)
      << texts[1];
  EXPECT_NE(texts[2].find("Leiame.so"), std::string::npos);
  EXPECT_NE(texts[3].find("\"" + captura + "\" não será usado"), std::string::npos) << texts[3];
  // Probe failures are shown under the caption "Atenção".
  EXPECT_EQ(w->dialogs.shown[0].caption, "Atenção");
  EXPECT_EQ(w->janelas.backupReminders, 1);
}

TEST(Startup, ActivationWhileAStartUpMessageIsShownDoesNotStartItAgain) {
  auto w = Workstation::Complete();
  std::filesystem::remove(w->inst / "Processamento.so");
  int activations = 0;
  // The first message box activates the form again. The counter makes that happen only once, so
  // the nested activation cannot recurse.
  w->dialogs.whileShown = [&] {
    if (activations++ == 0) w->form.ApplicationEvents1Activate();
  };
  w->form.ApplicationEvents1Activate();
  EXPECT_TRUE(w->form.Iniciado());
  EXPECT_EQ(w->janelas.splashesShown, 1);
  EXPECT_EQ(w->janelas.backupReminders, 1);
  // Only two messages means the nested activation did not run the module steps a second time.
  EXPECT_EQ(w->dialogs.shown.size(), 2u);  // Leiame.so and Processamento.so, once each
}

// The camera's brightness, which no record carries, still stops the load when it is no whole
// number.
TEST(Startup, SettingThatDoesNotConvertFailsThisActivationAndTheNextOneStartsAgain) {
  auto w = Workstation::Complete();
  w->inst.SetSetting("BRILHO", "alto");
  // A brightness that does not convert escapes the activation as ConvertError instead of becoming
  // a message.
  EXPECT_THROW(w->form.ApplicationEvents1Activate(), ConvertError);
  EXPECT_FALSE(w->form.Iniciado());
  EXPECT_FALSE(w->view.closed);
  // The failure comes before the start-up window opens, and the program stays open, not started.
  EXPECT_EQ(w->janelas.splashesShown, 0);

  w->inst.SetSetting("BRILHO", "128");
  // With the value corrected, the next activation starts over and completes, so the failed one did
  // not mark the form as started.
  w->form.ApplicationEvents1Activate();
  EXPECT_TRUE(w->form.Iniciado());
}

// A number the modules receive that does not convert is told in Portuguese and replaced: the
// start-up completes.
TEST(Startup, AModuleNumberThatDoesNotConvertFallsBackAndTheStartUpCompletes) {
  auto w = Workstation::Complete();
  // This value does not convert. It is replaced by 0.024, which is told in the first message, and
  // the start-up goes on.
  w->inst.SetSetting("FatorCorrecao", "0,0x24");
  w->form.ApplicationEvents1Activate();
  EXPECT_TRUE(w->form.Iniciado());
  EXPECT_DOUBLE_EQ(w->records.Infos.FatorCorrecao, 0.024);
  ASSERT_FALSE(w->dialogs.shown.empty());
  EXPECT_EQ(w->dialogs.shown.front().text,
            "Erro ao carregar o fator de correção da câmera! O valor 0.024 será definido.");
}

TEST(Startup, FamilyPicturesFollowModelAndRingCount) {
  Workstation w;
  // No activation runs here, so the root directory is set in the records by hand for
  // CarregaImagens to find the pictures.
  w.records.SetText(w.records.Paths.DirRaiz, w.inst.Root());
  const struct {
    int model, rings;
    const char *background, *banner, *buttons, *hover;
  } cases[] = {
      {0, 16, "zv0", "zv0_sobre_Zarv", "BListZarvik", "BListZarvikOver"},
      {1, 32, "zv0", "zv0_sobre_ZarvSL", "BListZarvik", "BListZarvikOver"},
      {2, 32, "zv3", "zv3_sobre_SL", "BListOlendra", "BListOlendraOver"},
      {3, 16, "zv3", "zv3_sobre", "BListOlendra", "BListOlendraOver"},
  };
  const auto picture = [&](const std::string& name) {
    return LeImagemJpeg(w.inst / ("imgs/" + name + ".dat"));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.banner);
    // CarregaImagens must succeed for every model and ring-count pair.
    ASSERT_TRUE(w.form.CarregaImagens(c.model, c.rings));
    EXPECT_EQ(w.view["Image1"].image, picture(c.background));
    EXPECT_EQ(w.view["Image2"].image, picture(c.banner));
    // The button index doubles as the picture suffix. For example, model 1 checks button 6 against
    // BListZarvik6 and BListZarvikOver6.
    const std::string i = c.model == 1 ? "6" : "2";
    TBtnImage& button = w.form.Botao(std::stoi(i));
    EXPECT_EQ(w.view[button.Name()].image, picture(c.buttons + i));
    EXPECT_EQ(button.FocusImage, picture(c.hover + i));
    // Pressed and released states show the normal picture itself.
    EXPECT_EQ(button.DownImage, button.NormalImage);
    EXPECT_EQ(button.UpImage, button.NormalImage);
  }
  // No message at all: every picture was found.
  EXPECT_TRUE(w.dialogs.shown.empty());
}

TEST(MainWindow, ImageButtonsShowTheirPicturesAndOpenTheirWindows) {
  auto w = Workstation::Complete();
  w->form.ApplicationEvents1Activate();
  ASSERT_TRUE(w->form.Iniciado());
  TBtnImage& help = w->form.Botao(5);
  // Hover shows FocusImage, pressing shows DownImage, and leaving restores NormalImage.
  help.MouseEnter();
  EXPECT_EQ(w->view["BtnImage5"].image, help.FocusImage);
  help.MouseDown();
  EXPECT_EQ(w->view["BtnImage5"].image, help.DownImage);
  help.MouseLeave();
  EXPECT_EQ(w->view["BtnImage5"].image, help.NormalImage);
  // The hover picture must differ from the normal one, or the hover check above would pass
  // trivially.
  EXPECT_NE(help.FocusImage, help.NormalImage);

  // No doctor yet: the browser stays closed.
  w->form.BtnImage0Click();
  EXPECT_EQ(w->dialogs.shown.back().text,
            "Será necessário cadastrar um médico antes de utilizar o navegador.");
  EXPECT_EQ(w->dialogs.shown.back().icon, MsgIcon::Information);
  EXPECT_EQ(w->janelas.browsers, 0);
  // One doctor record in the database is enough for the browser to open, and it receives the two
  // map modules' buttons.
  data::TDMedicos(w->dm).InsereMedico({.nome = "Dra. Ana Prado"});
  w->form.BtnImage0Click();
  EXPECT_EQ(w->janelas.browsers, 1);
  EXPECT_EQ(w->janelas.modulesSeenByBrowser, 2u);

  w->form.BtnImage1Click();
  w->form.BtnImage4Click();
  w->form.Image2Click();
  EXPECT_EQ(w->janelas.opened,
            (std::vector<JanelasPrincipal::Janela>{JanelasPrincipal::Janela::CadastroMedicos,
                                                   JanelasPrincipal::Janela::Backup,
                                                   JanelasPrincipal::Janela::Sobre}));
  w->form.BtnImage5Click();
  // The help button asks for help with an empty topic.
  EXPECT_EQ(w->janelas.helpTopics, std::vector<std::string>{""});

  // Without a SITE in the settings, the first click opens kEnderecoPadrao. After the section is
  // appended, the next click opens the new address, so the settings file is read on each click.
  w->form.Image3Click();
  w->inst.AppendLines({"[FABRICANTE]", "SITE=https://suporte.example/"});
  w->form.Image3Click();
  EXPECT_EQ(w->janelas.addresses,
            (std::vector<std::string>{TfrmPrincipal::kEnderecoPadrao, "https://suporte.example/"}));

  // BtnImage6 closes the main window.
  w->form.BtnImage6Click();
  EXPECT_TRUE(w->view.closed);
}

TEST(MainWindow, ViewHasEveryControlTheModelUses) {
  auto w = Workstation::Complete();
  w->form.ApplicationEvents1Activate();
  // Hovering a button before the names are collected also adds the controls that hover touches to
  // the list checked against the Qt view.
  w->form.Botao(0).MouseEnter();
  data::TDMPrincipal dm(w->dialogs);
  TZVRecords records;
  // A second, real view is built on its own data module and records with a FakeJanelas. Only its
  // controls, size, flags and geometry are checked, and it is never started.
  TfrmPrincipalView view(dm, records, {"", w->inst.Root(), w->inst.NoFixedLocation()},
                         std::make_unique<FakeJanelas>());
  QtFormView bridge(&view);
  for (const auto& name : w->view.UsedNames()) EXPECT_TRUE(bridge.Has(name)) << name;
  EXPECT_EQ(view.size(), QSize(800, 600));
  EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(view.windowTitle(), "ZarvikSL");
  EXPECT_EQ(view.findChild<QWidget*>("Image3")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(view.findChild<QWidget*>("BtnImage2")->geometry(), QRect(328, 340, 123, 38));
}

// The calibration and the about box open from the main window's buttons on the settings and
// records of the start-up.
TEST(MainWindow, CalibrationAndAboutBoxOpenOnTheStartUpsSettings) {
  auto w = Workstation::Complete();
  w->form.ApplicationEvents1Activate();
  ASSERT_TRUE(w->form.Iniciado());
  // The module paths are set by hand so the calibration and about windows find the capture and
  // processing modules.
  w->records.SetText(w->records.Paths.ModDigitalizacaoOrto, w->inst / "Captura.so");
  w->records.SetText(w->records.Paths.ModProcOrto, w->inst / "Processamento.so");
  QWidget host;
  JanelasQt janelas(&host);
  janelas.Principal(w->form);

  std::string titulo, raio;
  // The callback runs when a window with this object name appears. It reads the labels and closes
  // the window so the modal Abre returns.
  test::QuandoAparecer("frmCalib", [&](QWidget* janela) {
    titulo = janela->windowTitle().toStdString();
    raio = janela->findChild<QLabel*>("lblRaio")->text().toStdString();
    janela->close();
  });
  janelas.Abre(JanelasPrincipal::Janela::Calibracao, w->form.Modulos());
  EXPECT_EQ(titulo, "Calibração");
  EXPECT_EQ(raio, "7.73");

  std::string captura, cone;
  test::QuandoAparecer("frmSobre", [&](QWidget* janela) {
    captura = janela->findChild<QLabel*>("lblDigitNome1")->text().toStdString();
    cone = janela->findChild<QLabel*>("lblConeVersao1")->text().toStdString();
    janela->close();
  });
  janelas.Abre(JanelasPrincipal::Janela::Sobre, w->form.Modulos());
  EXPECT_EQ(captura, "Processamento de Imagem Digital");
  // The cone label shows the type read from the start-up's settings.
  EXPECT_EQ(cone, w->form.Settings()->TipoCone());
}

TEST(MainWindow, RealWindowStartsWhenFirstShownAndEndsOnSair) {
  test::Installation inst;
  inst.CreateDatabase();
  inst.InstallModules();
  // With real QtDialogs, a message box would wait for a click and block the start-up.
  std::filesystem::remove(inst / "Mapas/Leiame.so");  // no message box to answer
  QtDialogs dialogs;
  data::TDMPrincipal dm(dialogs);
  TZVRecords records;
  TfrmPrincipalView view(dm, records, {"", inst.Root(), inst.NoFixedLocation()});
  view.show();
  // Polls up to 200 times 10 ms, about 2 s, for the start-up that showing the window begins.
  for (int i = 0; i < 200 && !view.Model().Iniciado(); ++i) QTest::qWait(10);
  ASSERT_TRUE(view.Model().Iniciado());
  EXPECT_TRUE(dm.Connected());
  // The start-up window is closed once the start-up completes.
  EXPECT_EQ(static_cast<JanelasQt&>(view.Janelas()).IniciandoView(), nullptr);
  EXPECT_FALSE(view.findChild<ImageView*>("Image1")->image().isNull());

  // Clicking BtnImage6 hides the real window.
  QTest::mouseClick(view.findChild<QWidget*>("BtnImage6"), Qt::LeftButton);
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(view.Model().Settings(), nullptr) << "closing frees the settings";
}

// The tools window gets the module list of the start-up, the backup window the database's
// counts, and a backup due by count is offered at the end of the start-up.
TEST(MainWindow, ToolsBackupAndTheDueBackupOpenOnTheStartUpsData) {
  auto w = Workstation::Complete();
  w->form.ApplicationEvents1Activate();
  ASSERT_TRUE(w->form.Iniciado());
  QWidget host;
  JanelasQt janelas(&host);
  janelas.Principal(w->form);

  int linhas = -1;
  test::QuandoAparecer("frmFerramentas", [&](QWidget* janela) {
    linhas = janela->findChild<QTableWidget*>("tlvMapas")->rowCount();
    janela->close();
  });
  janelas.Abre(JanelasPrincipal::Janela::Ferramentas, w->form.Modulos());
  EXPECT_GT(linhas, 0);
  // Each module takes four lines of the list, so the table has one row per module.
  EXPECT_EQ(static_cast<size_t>(linhas), w->form.Modulos().ListaModulos().size() / 4);

  std::string semBackup;
  test::QuandoAparecer("frmBackup", [&](QWidget* janela) {
    QTest::qWait(50);  // the window fills itself once shown
    semBackup = janela->findChild<QLabel*>("Label2")->text().toStdString();
    janela->close();
  });
  janelas.Abre(JanelasPrincipal::Janela::Backup, w->form.Modulos());
  // The backup window shows "0" for the count it reports.
  EXPECT_EQ(semBackup, "0");

  TInfosZV infos = w->records.Infos;
  // With these counts a backup is due, so LembreteBackup asks the operator.
  infos.BackupAuto = 2;
  infos.BackupExames = 0;
  std::string pergunta;
  test::QuandoAparecer("QMessageBox", [&](QWidget* caixa) {
    pergunta = static_cast<QMessageBox*>(caixa)->text().toStdString();
    // Answering No closes the question, so the test does not wait on it.
    static_cast<QMessageBox*>(caixa)->button(QMessageBox::No)->click();
  });
  janelas.LembreteBackup(infos);
  EXPECT_EQ(pergunta, "Backup automático inicializado... deseja continuar?");
}

}  // namespace
}  // namespace zv
