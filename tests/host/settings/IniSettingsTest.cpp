/*
 * Tests how TBIniSettings finds Zarvik.ini, reads typed values, falls back with an "ERRO" message
 * through the scripted dialogs, and copies the values into TZVRecords. It also tests the
 * private-profile functions that read and write single keys. Each fixture test writes an INI into
 * a temporary program directory, often from the demo template with a few keys changed. It then
 * calls LoadAll or LoadToolsSubset and checks the getters, the records and the dialog texts, in
 * that order. The permission tests run their write through AsUnprivilegedUser, which forks and
 * drops to uid 65534 when the process is root.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "Errors.h"
#include "ScriptedDialogs.h"
#include "TestPaths.h"
#include "TextFile.h"
#include "UBIniSettings.h"
#include "UBPrivateProfile.h"
#include "UBRecords.h"

namespace zv {
namespace {

// The user the permission tests run as when the test process is root (as in CI), since root
// reads and writes any file.
constexpr uid_t kUnprivileged = 65534;

// Runs `body` without privileges (in a child process when this one is root): whether it returned
// true without an exception, or nothing when a root process cannot drop its privileges here.
std::optional<bool> AsUnprivilegedUser(const std::function<bool()>& body) {
  // An exception from body counts as false, so the direct path and the child path report the same
  // way.
  const auto run = [&] {
    try {
      return body();
    } catch (const std::exception&) {
      return false;
    }
  };
  // A non-root process has no privileges to drop, so body runs in this process and may not affect
  // it.
  if (::geteuid() != 0) return run();
  // Exit code 0 means true and 1 means false, so a third code is needed to tell the parent that
  // the drop failed and the test should be skipped.
  constexpr int kCannotDrop = 77;
  const pid_t child = ::fork();
  // Supplementary groups are cleared and the gid is set before setuid, because after setuid the
  // child can no longer change its groups; _exit keeps the forked copy from running the test
  // framework's exit handlers.
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) != 0 ||
        ::setuid(kUnprivileged) != 0)
      ::_exit(kCannotDrop);
    ::_exit(run() ? 0 : 1);
  }
  int status = 0;
  // A failed fork, a failed wait or a child ended by a signal reads as false, not as a skip.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
  if (WEXITSTATUS(status) == kCannotDrop) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

// Gives a file or directory to the user AsUnprivilegedUser runs as, with these permissions.
void GiveToUnprivilegedUser(const std::string& path, mode_t mode) {
  // Only root can chown; a non-root run already owns the path, and AsUnprivilegedUser then runs
  // the body as that same user.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kUnprivileged, kUnprivileged), 0);
  }
  // As with the ASSERT above, a failure here returns only from this helper, not from the calling
  // test.
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// A program directory with a Zarvik.ini built from the demo template plus overrides.
class SettingsFixture : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir and dialogs exist before settings uses them in
  // its initializer.
  test::TempDir dir;
  test::ScriptedDialogs dialogs;
  // The second path is the fixed location; LocatesTheFixedLocationFirstThenBesideTheProgram shows
  // a copy found there wins over the one in dir.
  TBIniSettings settings{dialogs, dir.path(), dir / "fixed"};

  std::string IniPath() const { return dir / "Zarvik.ini"; }

  void WriteTemplate() {
    // Every @ROOT@ in the template becomes the temporary directory, so paths loaded into the
    // records point inside it; 6 is the length of "@ROOT@".
    std::string text = ReadFileBytes(test::SourceDir() + "/assets/Zarvik.ini");
    for (size_t at; (at = text.find("@ROOT@")) != std::string::npos;)
      text.replace(at, 6, dir.path());
    WriteFileAtomic(IniPath(), text);
  }
  void Set(const std::string& section, const std::string& key, const std::string& value) {
    // Goes through the same writer the tests below check, so the rest of the file stays as the
    // template had it.
    WriteProfileString(IniPath(), section, key, value);
  }
  // Removes a key by rewriting its line as a comment without "=".
  void Remove(const std::string& key) {
    std::string text = ReadFileBytes(IniPath());
    // The leading newline makes only a key at the start of a line match, so "\nTINCREMENTO=" does
    // not match a longer key ending in those letters.
    const size_t at = text.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    // For key "TipoCone", the line "TipoCone=3" becomes "TipoCone removed3"; a line without "=" is
    // skipped on read, as BrokenFilesLoadWhatIsLoadable shows.
    text.replace(at + 1 + key.size(), 1, " removed");
    WriteFileAtomic(IniPath(), text);
  }
};

TEST_F(SettingsFixture, TheDemoTemplateLoadsWithoutASingleMessage) {
  WriteTemplate();
  ASSERT_TRUE(settings.LoadAll(1));
  // The streamed message is evaluated only when the expectation fails, so front() is called only
  // on a non-empty list.
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
  TZVRecords records;
  CopySettingsToRecords(settings, records);
  // The directory name comes from the template with its accents, and the path ends with a slash.
  EXPECT_EQ(std::string(records.Paths.DirCalibracao), dir.path() + "/Calibração/");
  EXPECT_EQ(std::string(records.Paths.ModProcOrto), dir.path() + "/Vessik.so");
  EXPECT_EQ(std::string(records.Infos.ClinicaNome), "Clínica de Demonstração");
  EXPECT_DOUBLE_EQ(records.Infos.FatorCorrecao, 0.024);
  EXPECT_EQ(records.Infos.TvlCentral, 8);
  EXPECT_EQ(records.Infos.IndiceConf, 80);
  EXPECT_EQ(records.Infos.AutoAneis, 1);
}

TEST_F(SettingsFixture, LocatesTheFixedLocationFirstThenBesideTheProgram) {
  // With no file anywhere, the load fails and no file name is recorded.
  EXPECT_FALSE(settings.LoadAll(1));
  EXPECT_TRUE(settings.IniFileName().empty());
  WriteTemplate();
  // Index 1 selects Zarvik.ini, while index 2 looks for Olendra.ini (see below).
  ASSERT_TRUE(settings.LocateIniFile(1));
  EXPECT_EQ(settings.IniFileName(), IniPath());
  ForceDirectories(dir / "fixed/ZARVIKSL");
  WriteTextLines(dir / "fixed/ZARVIKSL/Zarvik.ini", {"[ZV]"});
  ASSERT_TRUE(settings.LocateIniFile(1));
  EXPECT_EQ(settings.IniFileName(), dir / "fixed/ZARVIKSL/Zarvik.ini");
  // A failed lookup keeps the previously located name.
  EXPECT_FALSE(settings.LocateIniFile(2));  // no Olendra.ini anywhere
  EXPECT_EQ(settings.IniFileName(), dir / "fixed/ZARVIKSL/Zarvik.ini");
  // An index outside the range still returns true.
  EXPECT_TRUE(settings.LocateIniFile(7));  // outside 0..3 changes nothing
}

TEST_F(SettingsFixture, ReadKindsAndTheirOddities) {
  // Each case reads one key through ReadSetting. Int parses "0x10" as 16, and it gives "1" both
  // for text that does not parse and for a missing key. Bool is "False" only for "0", so the text
  // "False" reads "True", and a missing key reads "True". Str trims the surrounding spaces. A
  // missing Str returns the marker text. An unknown kind returns "".
  WriteTextLines(IniPath(), {"[S]", "i=0x10", "x=x", "t=True", "f=False", "z=0", "s= texto "});
  struct Case {
    const char* kind;
    const char* key;
    const char* expected;
  };
  // The marker has two spaces before the key name.
  const std::string marker = TBIniSettings::MarkerText("S", "missing");
  EXPECT_EQ(marker, "Erro no parâmetro: S ->  missing");
  for (const Case& c :
       {Case{"Int", "i", "16"}, Case{"Int", "x", "1"}, Case{"Int", "missing", "1"},
        Case{"Bool", "t", "True"}, Case{"Bool", "f", "True"}, Case{"Bool", "z", "False"},
        Case{"Bool", "missing", "True"}, Case{"Str", "s", "texto"},
        Case{"Str", "missing", marker.c_str()}, Case{"Other", "s", ""}})
    EXPECT_EQ(settings.ReadSetting(IniPath(), c.kind, "S", c.key), c.expected)
        << c.kind << " " << c.key;
}

TEST_F(SettingsFixture, GuardedKeysShowTheirMessageAndFallBack) {
  WriteTemplate();
  Set("OPCOES", "TINCREMENTO", "abc");
  Set("OPCOES", "QualidadeImagem", "alta");
  Set("OPCOES", "DELAYAUTOPCAPTURA", "");
  Set("OPCOES", "TIPOCALIBRADOR", "um");
  Set("MAPA", "EXIBEGRADE", "sim");
  Set("MAPA", "EXIBECERATOMETRIAPONTUAL", "?");
  Remove("CORCERATOMETRIAPONTUAL");  // the marker text is longer than 8: "Preta", no message
  ASSERT_TRUE(settings.LoadAll(1));
  // The messages follow the order of the load, not of the Set calls: QualidadeImagem is reported
  // before TINCREMENTO.
  const std::vector<std::string> expected = {
      "Erro ao carregar padrão de qualidade da imagem! O valor 50% será definido.",
      "Erro ao carregar valor do incremento da tolerância de varredura! O valor 2 será definido.",
      "Erro ao carregar delay de captura! O valor 500 ms será definido.",
      "Erro ao carregar tipo de calibrador! O valor 1 será definido.",
      "Erro ao carregar exibição da grade! O valor'True'será definido.",
      "Erro ao carregar exibição da ceratometria pontual! O valor'False'será definido."};
  EXPECT_EQ(dialogs.Texts(), expected);
  for (const auto& m : dialogs.shown) EXPECT_EQ(m.caption, "ERRO");
  // Each getter holds the fallback value its message announced.
  EXPECT_EQ(settings.TIncremento(), 2);
  EXPECT_EQ(settings.QualidadeImagem(), 50);
  EXPECT_EQ(settings.DelayAutoPCaptura(), 500);
  EXPECT_EQ(settings.TipoCalibrador(), 1);
  EXPECT_TRUE(settings.ExibeGrade());
  EXPECT_FALSE(settings.ExibeCeratometriaPontual());
  EXPECT_EQ(settings.CorCeratometriaPontual(), "Preta");
}

// Every exam stores the cone type in five characters: anything but "1".."4" (a missing key
// would give the long marker text) falls back to "4" with its message.
TEST_F(SettingsFixture, AConeTypeOtherThanOneToFourFallsBackToFour) {
  const std::string message =
      "Erro ao carregar o tipo do cone! O tipo 4 será definido.\n\rFavor entrar em contato com "
      "nosso suporte técnico - 0800 555 0100.";
  struct Case {
    const char* stored;  // nullptr: key missing
    const char* expected;
    bool warned;
  };
  // "12" is rejected as well as "0" and "5": only the single characters 1 to 4 are kept.
  for (const Case& c : {Case{"1", "1", false}, Case{"3", "3", false}, Case{"4", "4", false},
                        Case{"0", "4", true}, Case{"5", "4", true}, Case{"12", "4", true},
                        Case{"", "4", true}, Case{"dois", "4", true}, Case{nullptr, "4", true}}) {
    // Rewriting the template for each case keeps one case's Set or Remove out of the next;
    // clearing the dialogs limits the comparison to this load's messages.
    WriteTemplate();
    if (c.stored) {
      Set("ZV", "TipoCone", c.stored);
    } else {
      Remove("TipoCone");
    }
    dialogs.shown.clear();
    ASSERT_TRUE(settings.LoadAll(1));
    const std::string stored = c.stored ? c.stored : "(missing)";
    EXPECT_EQ(settings.TipoCone(), c.expected) << stored;
    EXPECT_EQ(dialogs.Texts(),
              c.warned ? std::vector<std::string>{message} : std::vector<std::string>{})
        << stored;
  }
}

TEST_F(SettingsFixture, TheSpecialReadingsOfSingleKeys) {
  WriteTemplate();
  Remove("TINCREMENTO");
  Remove("TVLCENTRAL");
  Remove("AUTOINCMAP");
  Remove("AUTOANEIS");
  Set("OPCOES", "DICAS", "False");
  Set("MAPA", "CORCERATOMETRIAPONTUAL", "Vermelha");
  // "2" for EXIBEGRADE reads as false with no message, since only the TINCREMENTO message is
  // expected.
  Set("MAPA", "EXIBEGRADE", "2");
  Set("BACKUP", "AUTO_OP2", "500");
  ASSERT_TRUE(settings.LoadAll(1));
  // A missing TINCREMENTO reads the marker text, which is no number: the message shows.
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Erro ao carregar valor do incremento da "
                                                      "tolerância de varredura! O valor 2 será "
                                                      "definido."});
  // A missing TVLCENTRAL gives 1 without a message, unlike an out-of-range value, which gives the
  // cone-based value with its message.
  EXPECT_EQ(settings.TvlCentral(), 1);
  EXPECT_FALSE(settings.AutoIncMap());
  EXPECT_TRUE(settings.AutoAneis());
  // DICAS "False" reads true, since a Bool is false only for "0".
  EXPECT_TRUE(settings.Dicas());
  EXPECT_EQ(settings.CorCeratometriaPontual(), "Vermelha");
  EXPECT_FALSE(settings.ExibeGrade());
  TZVRecords records;
  CopySettingsToRecords(settings, records);
  EXPECT_EQ(records.Infos.BackupExames, 500);

  // Second pass: an unparsable TVLCENTRAL also gives 1, "0" turns DICAS off, and a color outside
  // the accepted names falls back to "Preta".
  Set("OPCOES", "TVLCENTRAL", "x");
  Set("OPCOES", "DICAS", "0");
  Set("MAPA", "CORCERATOMETRIAPONTUAL", "Vermelhas");
  dialogs.shown.clear();
  ASSERT_TRUE(settings.LoadAll(1));
  EXPECT_EQ(settings.TvlCentral(), 1);
  EXPECT_FALSE(settings.Dicas());
  EXPECT_EQ(settings.CorCeratometriaPontual(), "Preta");
}

TEST_F(SettingsFixture, ABadBrightnessStopsTheLoadAfterTheSerialPort) {
  WriteTemplate();
  Set("OPCOES", "TINCREMENTO", "4");
  ASSERT_TRUE(settings.LoadAll(1));
  Set("OPCOES", "TINCREMENTO", "6");
  Set("SERIAL", "COM", "COM9");
  // CONTRASTE is read after SERIAL COM and before TINCREMENTO, so the ConvertError leaves COM
  // updated and TINCREMENTO at the value of the previous load.
  Set("CAMERA", "CONTRASTE", "12.5");
  EXPECT_THROW(settings.LoadAll(1), ConvertError);
  EXPECT_EQ(settings.Opaque("SERIAL", "COM"), "COM9");  // read before the stop
  EXPECT_EQ(settings.TIncremento(), 4);                 // after the stop: previous value
}

// Every number the records carry to the modules and the numeric cores is checked at load: one
// that does not convert, or lies outside what a device or a clinic uses, is replaced by its
// fallback with the key's message; the start-up copy then never raises.
TEST_F(SettingsFixture, WildNumbersForTheModulesFallBackWithTheirMessage) {
  using Field = double (*)(const TInfosZV&);
  // Captureless lambdas convert to the function pointer, and integer fields are widened to double
  // so one table covers every field.
  const Field fator = [](const TInfosZV& i) { return i.FatorCorrecao; };
  const Field z0 = [](const TInfosZV& i) { return i.Z0; };
  const Field incMap = [](const TInfosZV& i) { return i.IncMap; };
  const Field indice = [](const TInfosZV& i) { return i.IndiceConf; };
  const Field qualidade = [](const TInfosZV& i) { return double(i.QualidadeImagem); };
  const Field tvl = [](const TInfosZV& i) { return double(i.TvlCentral); };
  const Field incremento = [](const TInfosZV& i) { return double(i.TIncremento); };
  const Field atraso = [](const TInfosZV& i) { return double(i.DelayAutoPCaptura); };
  const Field calibrador = [](const TInfosZV& i) { return double(i.TipoCalibrador); };
  const Field backup = [](const TInfosZV& i) { return double(i.BackupAuto); };
  const Field periodo = [](const TInfosZV& i) { return double(i.BackupPeriodo); };
  const Field unidade = [](const TInfosZV& i) { return double(i.BackupUnidade); };
  const Field exames = [](const TInfosZV& i) { return double(i.BackupExames); };
  const Field central = [](const TInfosZV& i) { return double(i.CameraCentral); };
  const Field lateral = [](const TInfosZV& i) { return double(i.CameraLateral); };
  const std::string msgFator =
      "Erro ao carregar o fator de correção da câmera! O valor 0.024 será definido.";
  const std::string msgIncMap =
      "Erro ao carregar o incremento do mapa! O valor 0.50 será definido.";
  const std::string msgIndice =
      "Erro ao carregar o índice de confiabilidade! O valor 80% será definido.";
  const std::string msgQualidade =
      "Erro ao carregar padrão de qualidade da imagem! O valor 50% será definido.";
  const std::string msgTvl =
      "Erro ao carregar valor central de tolerância de varredura!\n\rO valor será definido de "
      "acordo com o tipo de cone utilizado pelo aparelho.";
  const std::string msgBackup =
      "Erro ao carregar o modo do backup automático! O backup automático será desativado.";
  // Each row sets one key and expects a field value and at most one message. The table shows a
  // decimal comma accepted: "0,031" gives 0.031. Non-integer text is rejected where a whole number
  // is expected: INDICECONF "72.5" gives 80. Hex is accepted: TVLCENTRAL "0x10" gives 16. Zero is
  // valid for INDICECONF and TIPOCALIBRADOR, but not for INCMAP, QualidadeImagem or TVLCENTRAL.
  const struct {
    const char *section, *key, *stored;
    Field field;
    double expected;
    std::string message;  // empty: loads silently
  } cases[] = {
      {"ZV", "FatorCorrecao", "-1e308", fator, 0.024, msgFator},
      {"ZV", "FatorCorrecao", "nan", fator, 0.024, msgFator},
      {"ZV", "FatorCorrecao", "inf", fator, 0.024, msgFator},
      {"ZV", "FatorCorrecao", "0", fator, 0.024, msgFator},
      {"ZV", "FatorCorrecao", "abc", fator, 0.024, msgFator},
      {"ZV", "FatorCorrecao", "0,031", fator, 0.031, ""},
      {"ZV", "Z0", "1e300", z0, 0, "Erro ao carregar a distância Z0! O valor 0 será definido."},
      {"ZV", "Z0", "-2.5", z0, -2.5, ""},
      {"OPCOES", "INCMAP", "0", incMap, 0.5, msgIncMap},
      {"OPCOES", "INCMAP", "-0.25", incMap, 0.5, msgIncMap},
      {"OPCOES", "INCMAP", "1e-300", incMap, 0.5, msgIncMap},
      {"OPCOES", "INCMAP", "0.25", incMap, 0.25, ""},
      {"OPCOES", "INDICECONF", "101", indice, 80, msgIndice},
      {"OPCOES", "INDICECONF", "-1", indice, 80, msgIndice},
      {"OPCOES", "INDICECONF", "72.5", indice, 80, msgIndice},
      {"OPCOES", "INDICECONF", "0", indice, 0, ""},
      {"OPCOES", "QualidadeImagem", "100000", qualidade, 50, msgQualidade},
      {"OPCOES", "QualidadeImagem", "0", qualidade, 50, msgQualidade},
      {"OPCOES", "QualidadeImagem", "100", qualidade, 100, ""},
      // The template's cone type 3 gives the central value 8.
      {"OPCOES", "TVLCENTRAL", "300", tvl, 8, msgTvl},
      {"OPCOES", "TVLCENTRAL", "0", tvl, 8, msgTvl},
      {"OPCOES", "TVLCENTRAL", "0x10", tvl, 16, ""},
      {"OPCOES", "TINCREMENTO", "-3", incremento, 2,
       "Erro ao carregar valor do incremento da tolerância de varredura! O valor 2 será "
       "definido."},
      {"OPCOES", "DELAYAUTOPCAPTURA", "86400000", atraso, 500,
       "Erro ao carregar delay de captura! O valor 500 ms será definido."},
      {"OPCOES", "TIPOCALIBRADOR", "7", calibrador, 1,
       "Erro ao carregar tipo de calibrador! O valor 1 será definido."},
      {"OPCOES", "TIPOCALIBRADOR", "0", calibrador, 0, ""},
      {"BACKUP", "AUTO", "3", backup, 0, msgBackup},
      {"BACKUP", "AUTO", "sim", backup, 0, msgBackup},
      {"BACKUP", "AUTO", "2", backup, 2, ""},
      {"BACKUP", "AUTO_OP1_1", "0", periodo, 30,
       "Erro ao carregar o período do backup automático! O valor 30 será definido."},
      {"BACKUP", "AUTO_OP1_2", "2", unidade, 0,
       "Erro ao carregar a unidade do período do backup automático! O período será contado em "
       "dias."},
      {"BACKUP", "AUTO_OP2", "-100", exames, 100,
       "Erro ao carregar o número de exames do backup automático! O valor 100 será definido."},
      {"CAMERA", "CAMERACENTRAL", "99", central, 0,
       "Erro ao carregar o número da câmera central! O valor 0 será definido."},
      {"CAMERA", "CAMERALATERAL", "x", lateral, 1,
       "Erro ao carregar o número da câmera lateral! O valor 1 será definido."},
  };
  for (const auto& c : cases) {
    // Failures inside the loop are labelled with the key and stored text.
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    WriteTemplate();
    Set(c.section, c.key, c.stored);
    dialogs.shown.clear();
    // ASSERT_NO_THROW around the copy below checks that the fallback leaves nothing that makes
    // CopySettingsToRecords raise.
    ASSERT_TRUE(settings.LoadAll(1));
    TZVRecords records;
    ASSERT_NO_THROW(CopySettingsToRecords(settings, records));
    EXPECT_DOUBLE_EQ(c.field(records.Infos), c.expected);
    EXPECT_EQ(dialogs.Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    for (const auto& m : dialogs.shown) EXPECT_EQ(m.caption, "ERRO");
  }

  // The tools window's reload checks the same way.
  WriteTemplate();
  ASSERT_TRUE(settings.LoadAll(1));
  Set("OPCOES", "INCMAP", "0");
  dialogs.shown.clear();
  // A reload after a full load reads the changed INCMAP and applies the same fallback and message.
  ASSERT_TRUE(settings.LoadToolsSubset(1));
  EXPECT_DOUBLE_EQ(settings.IncMap(), 0.5);
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{msgIncMap});
}

TEST_F(SettingsFixture, WritesGoToTheFileAtOnceAndReadBackWhateverTheCase) {
  WriteTemplate();
  ASSERT_TRUE(settings.LoadAll(1));
  settings.WriteSetting("Str", "CLINICA", "Nome", "Clínica Nova", false);
  // An empty Bool value writes false, as the check of Dicas below shows.
  settings.WriteSetting("Bool", "OPCOES", "DICAS", "", false);
  settings.WriteSetting("Int", "OPCOES", "DICAS", "1", true);  // other kinds write nothing
  EXPECT_FALSE(settings.Dicas());                              // re-read after each write
  ASSERT_TRUE(settings.LoadToolsSubset(1));
  EXPECT_EQ(settings.ClinicaNome(), "Clínica Nova");
  const std::string bytes = ReadFileBytes(IniPath());
  // The value is stored as a single byte per accented character, with a CRLF line end.
  EXPECT_NE(bytes.find("NOME=Cl\xEDnica Nova\r\n"), std::string::npos);
}

TEST(PrivateProfile, WritesOnlyItsOwnLineAndCreatesWhatIsMissing) {
  test::TempDir dir;
  const std::string ini = dir / "x.ini";
  // A missing file is created with its section header and CRLF lines.
  WriteProfileString(ini, "A", "k", "1");  // creates the file
  EXPECT_EQ(ReadFileBytes(ini), "[A]\r\nk=1\r\n");
  WriteFileAtomic(ini, "; comment\r\n[A]\r\nk=1\r\n\r\n[B]\r\nm=2\r\n");
  // Section and key are matched ignoring case, and the line keeps its existing spelling "k".
  WriteProfileString(ini, "a", "K", "9");
  // A new key goes after the section's last key, ahead of the blank line that separates sections.
  WriteProfileString(ini, "A", "n", "3");
  // A missing section is appended at the end of the file.
  WriteProfileString(ini, "C", "p", "4");
  EXPECT_EQ(ReadFileBytes(ini),
            "; comment\r\n[A]\r\nk=9\r\nn=3\r\n\r\n[B]\r\nm=2\r\n[C]\r\np=4\r\n");
}

TEST(PrivateProfile, ALineBreakInAValueNeverStartsALineOfItsOwn) {
  test::TempDir dir;
  const std::string ini = dir / "x.ini";
  WriteFileAtomic(ini, "[CLINICA]\r\nNOME=A\r\n[CAMERA]\r\nBRILHO=10\r\n");
  // Each CR and LF in the value becomes a space, so "\r\n" gives two spaces and the embedded
  // "[CAMERA]" stays inside ENDERECO rather than opening a section.
  WriteProfileString(ini, "CLINICA", "ENDERECO", "Rua A, 10\r\n[CAMERA]\nBRILHO=x\rfim");
  EXPECT_EQ(ReadProfileString(ini, "CAMERA", "BRILHO"), "10");
  EXPECT_EQ(ReadProfileString(ini, "CLINICA", "ENDERECO"), "Rua A, 10  [CAMERA] BRILHO=x fim");
  EXPECT_EQ(ReadFileBytes(ini),
            "[CLINICA]\r\nNOME=A\r\nENDERECO=Rua A, 10  [CAMERA] BRILHO=x fim\r\n[CAMERA]\r\n"
            "BRILHO=10\r\n");
}

// A file that is there but cannot be read is never replaced by the one key written.
TEST(PrivateProfile, AFileThatCannotBeReadIsLeftAsItWas) {
  test::TempDir dir;
  // The write raises IoError and leaves the directory in place.
  ForceDirectories(dir / "pasta.ini");  // a directory where the file should be
  EXPECT_THROW(WriteProfileString(dir / "pasta.ini", "A", "k", "2"), IoError);
  EXPECT_TRUE(DirectoryExists(dir / "pasta.ini"));

  const std::string ini = dir / "Zarvik.ini";
  const std::string content = "[A]\r\nk=1\r\n[B]\r\nimportant=keep\r\n";
  WriteFileAtomic(ini, content);
  // The open directory would let the unprivileged user create a new file, so a refusal can only
  // come from the file being unreadable.
  GiveToUnprivilegedUser(dir.path(), 0777);
  GiveToUnprivilegedUser(ini, 0200);  // writable, not readable
  const auto written = AsUnprivilegedUser([&] {
    WriteProfileString(ini, "A", "k", "2");
    return true;
  });
  // nullopt means this root process could not drop its privileges.
  if (!written) GTEST_SKIP() << "this root process cannot switch to an unprivileged user";
  EXPECT_FALSE(*written);
  // Read permission is restored so the content check works for a non-root runner too.
  ASSERT_EQ(::chmod(ini.c_str(), 0600), 0);
  EXPECT_EQ(ReadFileBytes(ini), content);
}

// An installation directory closed to the user, with a settings file the user may write: the
// file is rewritten in place, every other key and its permissions kept.
TEST(PrivateProfile, AWritableFileInAClosedDirectoryIsRewrittenInPlace) {
  test::TempDir dir;
  const std::string ini = dir / "Zarvik.ini";
  WriteFileAtomic(ini, "[A]\r\nk=1\r\n[B]\r\nimportant=keep\r\n");
  GiveToUnprivilegedUser(ini, 0640);
  // A read-only directory leaves no room to create a replacement file beside the INI, so success
  // means the file was rewritten where it is.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const auto written = AsUnprivilegedUser([&] {
    WriteProfileString(ini, "A", "k", "2");
    return true;
  });
  // Write access is restored before any skip or assertion, so the temporary directory can still be
  // removed.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  if (!written) GTEST_SKIP() << "this root process cannot switch to an unprivileged user";
  EXPECT_TRUE(*written);
  EXPECT_EQ(ReadFileBytes(ini), "[A]\r\nk=2\r\n[B]\r\nimportant=keep\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(ini.c_str(), &st), 0);
  // The mask keeps the permission and special bits and drops the file-type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(PrivateProfile, WritingThroughASymbolicLinkRewritesItsTarget) {
  test::TempDir dir;
  ForceDirectories(dir / "opt");
  WriteFileAtomic(dir / "opt/Zarvik.ini", "[A]\r\nk=1\r\n");
  ASSERT_EQ(::symlink((dir / "opt/Zarvik.ini").c_str(), (dir / "Zarvik.ini").c_str()), 0);
  WriteProfileString(dir / "Zarvik.ini", "A", "k", "2");
  // The link stays a link, and only its target's content changes.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "Zarvik.ini"));
  EXPECT_EQ(ReadFileBytes(dir / "opt/Zarvik.ini"), "[A]\r\nk=2\r\n");
}

TEST(PrivateProfile, BrokenFilesLoadWhatIsLoadable) {
  test::TempDir dir;
  const std::string ini = dir / "broken.ini";
  WriteFileAtomic(ini,
                  "lixo=antes\nsem igual\n[S]\nnoequals\n\xFF\xFE=\x81\n k = \"v\" \n[T\nx=1\n");
  // Section and key match ignoring case, and spaces and surrounding quotes around " k = \"v\" "
  // are stripped, giving "v".
  EXPECT_EQ(ReadProfileString(ini, "s", "K"), "v");
  // A key that appears before any section header belongs to no section.
  EXPECT_EQ(ReadProfileString(ini, "S", "lixo"), std::nullopt);
  // A line whose bytes are not plain text still loads as a key, under the spelling queried here.
  EXPECT_TRUE(ReadProfileString(ini, "S", "\xC3\xBF\xC3\xBE").has_value());
  EXPECT_EQ(ReadProfileString(ini, "S", "x"), "1");  // "[T" is no section header
  // A missing file reads as absent rather than raising.
  EXPECT_EQ(ReadProfileString(dir / "none.ini", "S", "k"), std::nullopt);
}

}  // namespace
}  // namespace zv
