// The module information probe: modules asked in probe processes with a time limit, hostile
// modules that cannot take the scan down, the answer's framing and the probe cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeModules.h"
#include "ModuleProbe.h"
#include "ProbeCache.h"
#include "ScriptedDialogs.h"
#include "TestPaths.h"
#include "TextFile.h"
#include "UBProcuraModulos.h"

namespace zv {
namespace {

using namespace std::chrono_literals;
using test::InstallModule;
using test::TempDir;

std::string ProbeProgram() {
  return JoinPath(ProgramDirectory(), ModuleProbe::kProgramName);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A map directory, a probe with a short limit and a cache of its own.
struct ProbeFixture : ::testing::Test {
  TempDir dir;
  std::string cacheFile = dir / "cache/zarvik/sondas-modulos";
  ModuleProbe probe{ProbeProgram(), cacheFile, 2000ms};
  test::ScriptedDialogs dialogs;
  std::string mapas = dir / "Mapas";

  void SetUp() override { ForceDirectories(mapas); }
  std::vector<std::string> Scan(ModuleProbe& with) {
    TBProcuraModulos scan(dialogs, {}, with);
    scan.ProcuraModulos(mapas);
    std::vector<std::string> captions;
    for (const auto& b : scan.Botoes()) captions.push_back(b.caption);
    return captions;
  }
};

TEST_F(ProbeFixture, AHostileMapModuleIsLeftOutNamedAndTheScanCompletes) {
  const struct {
    int variant;
    const char* why;
  } cases[] = {
      {9, "sinal 11"},                      // crashes in InfoMapa
      {10, "não respondeu em 2 segundos"},  // never returns
      {11, "resposta é grande demais"},     // floods its answer
      {12, "resposta não pôde ser lida"},   // ends its process without answering
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    TempDir here;
    mapas = here / "Mapas";
    ForceDirectories(mapas);
    InstallModule(1, mapas + "/Pelmo.so");
    const std::string hostile = InstallModule(c.variant, mapas + "/Hostil.so");
    InstallModule(2, mapas + "/Quillon.so");
    dialogs.shown.clear();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Scan(probe), (std::vector<std::string>{"Quillon", "Pelmo"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& told = dialogs.shown[0];
    EXPECT_EQ(told.text.rfind("O módulo \"" + hostile + "\" não será usado: ", 0), 0u) << told.text;
    EXPECT_TRUE(Contains(told.text, c.why)) << told.text;
    EXPECT_EQ(told.caption, "Atenção");
    EXPECT_EQ(told.icon, MsgIcon::Warning);
  }
}

TEST_F(ProbeFixture, AnswersOfUnchangedModulesComeFromTheCache) {
  InstallModule(1, mapas + "/Pelmo.so");
  const std::string quillon = InstallModule(2, mapas + "/Quillon.so");
  InstallModule(6, mapas + "/SemInfo.so");  // no InfoMapa: remembered as such
  ASSERT_EQ(Scan(probe), (std::vector<std::string>{"Quillon", "Pelmo"}));
  ASSERT_TRUE(FileExists(cacheFile));

  // With no probe program at all, only the cache can answer.
  ModuleProbe cacheOnly("/nenhum/zarvik-probe", cacheFile, 1000ms);
  EXPECT_EQ(Scan(cacheOnly), (std::vector<std::string>{"Quillon", "Pelmo"}));
  EXPECT_TRUE(dialogs.shown.empty());

  // A module file replaced by another is asked again.
  InstallModule(1, quillon);
  EXPECT_EQ(Scan(cacheOnly), (std::vector<std::string>{"Pelmo"}));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(Contains(dialogs.shown[0].text, quillon));
  EXPECT_TRUE(Contains(dialogs.shown[0].text, "verificador de módulos"));
}

TEST_F(ProbeFixture, FailedProbesAreAskedAgainAtEachScan) {
  const std::string hostile = InstallModule(9, mapas + "/Hostil.so");
  WriteFileAtomic(mapas + "/Texto.so", "não sou uma biblioteca");
  Scan(probe);
  Scan(probe);
  // Each scan tells both again: the crash, and the loader's own text.
  ASSERT_EQ(dialogs.shown.size(), 4u);
  for (size_t i : {0u, 2u}) {
    EXPECT_TRUE(Contains(dialogs.shown[i].text, mapas + "/Texto.so"));
    EXPECT_EQ(dialogs.shown[i].icon, MsgIcon::None);
    EXPECT_TRUE(Contains(dialogs.shown[i + 1].text, hostile));
  }
}

TEST_F(ProbeFixture, ACacheThatCannotBeReadOrWrittenOnlyCostsSpeed) {
  InstallModule(1, mapas + "/Pelmo.so");
  // Nonsense in the cache file: dropped, probed, written anew.
  ForceDirectories(dir / "cache/zarvik");
  WriteFileAtomic(cacheFile, "zarvik-sondas 1\n1 2 3 x\nlixo");
  EXPECT_EQ(Scan(probe), (std::vector<std::string>{"Pelmo"}));
  EXPECT_TRUE(Contains(ReadFileBytes(cacheFile), "Mapa Axial"));

  // Its directory is a file: nothing can be written, the scan is the same.
  WriteFileAtomic(dir / "arquivo", "x");
  ModuleProbe unwritable(ProbeProgram(), dir / "arquivo/zarvik/sondas-modulos", 1000ms);
  EXPECT_EQ(Scan(unwritable), (std::vector<std::string>{"Pelmo"}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ProbeAnswerFraming, OnlyOneWholeAnswerIsAccepted) {
  const ProbeAnswer answered{ProbeAnswer::State::Answered, "Mapa\r\n1\r\n\n"};
  std::string framed = EncodeProbeAnswer(answered);
  std::string_view bytes = framed;
  EXPECT_EQ(DecodeProbeAnswer(bytes), answered);
  EXPECT_TRUE(bytes.empty());

  const std::string bad[] = {
      "",
      "ZVSONDA 1 R 3\nab",                              // shorter than it says
      "ZVSONDA 2 R 1\na",                               // another framing
      "ZVSONDA 1 X 1\na",                               // unknown state
      "ZVSONDA 1 R -1\na",                              // negative length
      "ZVSONDA 1 R 99999999\na",                        // more digits than any answer
      "ZVSONDA 1 R 70000\n" + std::string(70000, 'a'),  // beyond the largest answer
      "ZVSONDA 1 E 1\na",                               // no entry point carries no text
      "ZVSONDA 1 R1\na",
      "Segmentation fault\n",
  };
  for (const std::string& b : bad) {
    SCOPED_TRACE(b.substr(0, 30));
    std::string_view view = b;
    EXPECT_FALSE(DecodeProbeAnswer(view));
    EXPECT_EQ(view.size(), b.size());
  }
}

TEST(ProbeProgram, UsesTheLoadersTextAndTellsAMissingEntryPoint) {
  TempDir dir;
  ModuleProbe probe(ProbeProgram(), "", 2000ms);
  const auto answers = probe.Probe({{test::FakeModule(6), 1},
                                    {test::FakeModule(6), 2},
                                    {dir / "ausente.so", 3},
                                    {test::FakeModule(1), 7}});
  EXPECT_EQ(answers[0].state, ProbeAnswer::State::NoEntry);
  EXPECT_EQ(answers[1],
            (ProbeAnswer{ProbeAnswer::State::Answered, "Processamento de Imagem Digital\r\n"}));
  EXPECT_EQ(answers[2].state, ProbeAnswer::State::NotLoaded);
  EXPECT_TRUE(Contains(answers[2].text, dir / "ausente.so"));
  EXPECT_EQ(answers[3].state, ProbeAnswer::State::Failed);  // no such kind: usage error
}

}  // namespace
}  // namespace zv
