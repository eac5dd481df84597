// Files that a crashed save left without rows: set aside at start-up and before a save, and
// nothing else touched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "ArquivosOrfaos.h"
#include "GravacaoExame.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "UBArquivosExame.h"
#include "UDLaudos.h"
#include "UDMedicos.h"
#include "UDPacientes.h"

namespace zv::exam {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test gets its own database with one doctor and two patients, plus separate empty roots for
// exam files and report files.
struct Orfaos : ::testing::Test {
  test::ConnectedModule db;
  test::TempDir exames, laudos;
  int paciente = 0, outro = 0;

  void SetUp() override {
    data::TDMedicos(*db.dm).InsereMedico({.nome = "Dra. Inês"});
    data::TDPacientes pacientes(*db.dm);
    pacientes.InserePaciente({.nome = "José"}, DateTime::Now(), 0);
    pacientes.InserePaciente({.nome = "Maria"}, DateTime::Now(), 0);
    paciente = pacientes.CodigoDoPaciente("José");
    outro = pacientes.CodigoDoPaciente("Maria");
  }
  // The exam files of a save go under this fixture's exam root.
  DadosGravacao Dados(int codPaciente) {
    return {.codPaciente = codPaciente,
            .medico = "Dra. Inês",
            .olho = "OD",
            .diagnostico = "",
            .observacoes = "",
            .numAneis = 16,
            .tipoCone = "4",
            .dirExames = exames.path()};
  }
  // A committed exam of the patient with its three files.
  int ExameGravado(int codPaciente) {
    // The save's file step writes the d, m and a files for the code it is given, so they are brand
    // new. The single exam asked for makes codes.at(0) the only code returned.
    ExameGravar e;
    e.gravaArquivos = [&](int codigo) {
      for (char letra : {'d', 'm', 'a'}) Arquivo(exames, codPaciente, codigo, letra, 0min);
    };
    return GravaExames(*db.dm, Dados(codPaciente), {e}).codigos.at(0);
  }
  // <root>/<patient>/<name>, last changed `idade` ago.
  static std::string Cria(const test::TempDir& raiz, int codPaciente, const std::string& nome,
                          std::chrono::minutes idade) {
    // The file's text is its own name, so a file that was set aside can later be told apart from
    // one put there earlier. Its write time is moved back by idade, and that age is what makes it
    // old or recent.
    const fs::path caminho = fs::path(raiz.path()) / std::to_string(codPaciente) / nome;
    fs::create_directories(caminho.parent_path());
    WriteFileAtomic(caminho.string(), nome);
    fs::last_write_time(caminho, fs::file_time_type::clock::now() - idade);
    return caminho.string();
  }
  static std::string Arquivo(const test::TempDir& raiz, int codPaciente, int codigo, char letra,
                             std::chrono::minutes idade) {
    // For example, code 5 with letter 'd' gives "<root>/<patient>/5d.txt".
    return Cria(raiz, codPaciente, std::to_string(codigo) + letra + ".txt", idade);
  }
  // Every file under the root, relative to it.
  static std::set<std::string> Arvore(const test::TempDir& raiz) {
    std::set<std::string> nomes;
    // Only regular files are listed, so folders created by the sweep show up only through the
    // files inside them.
    for (const auto& e : fs::recursive_directory_iterator(raiz.path()))
      if (e.is_regular_file()) nomes.insert(fs::relative(e.path(), raiz.path()).string());
    return nomes;
  }
};

TEST_F(Orfaos, StartUpSetsAsideOnlyOldFilesOfTheSystemThatNoRowNames) {
  const int comLinha = ExameGravado(paciente);
  const int laudo = data::TDLaudos(*db.dm).InsereLaudo(paciente, comLinha, -1, "", DateTime::Now(),
                                                       DateTime::Now());
  // This report has a row, so its file stays even at 60 minutes old.
  Arquivo(laudos, paciente, laudo, 'l', 60min);
  // The committed exam's files are rewritten as old ones; rows still name them, so they stay.
  for (char letra : {'d', 'm', 'a'}) Arquivo(exames, paciente, comLinha, letra, 60min);
  // No rows exist for these two codes. semLinha's files are 11 minutes old and recente's are 9, so
  // the age limit falls between the two.
  const int semLinha = comLinha + 100, recente = comLinha + 101;
  const std::string p = std::to_string(paciente), o = std::to_string(outro);
  // What a kill between the files and the commit leaves, and a temporary file of a killed write.
  for (char letra : {'d', 'm', 'a'}) {
    Arquivo(exames, paciente, semLinha, letra, 11min);
    // Every patient folder is swept at start-up, not only one patient's.
    Arquivo(exames, outro, semLinha + 1, letra, 60min);
  }
  // A temporary file left by a killed write is set aside even though its exam code has a row.
  Cria(exames, paciente, std::to_string(comLinha) + "d.txt.tmp~123.0.456", 60min);
  // A code handed out again after a crash: the row is another patient's.
  Arquivo(exames, outro, comLinha, 'a', 60min);
  Arquivo(laudos, paciente, laudo + 7, 'l', 60min);
  // A file set aside before under the same name is kept.
  Cria(exames, paciente, "../Órfãos/" + p + "/" + std::to_string(semLinha) + "a.txt", 60min);
  // These are the eight exam files expected to move. Each keeps its "<patient>/<name>" path under
  // kPastaOrfaos.
  const std::set<std::string> movidos = {p + "/" + std::to_string(semLinha) + "d.txt",
                                         p + "/" + std::to_string(semLinha) + "m.txt",
                                         p + "/" + std::to_string(semLinha) + "a.txt",
                                         o + "/" + std::to_string(semLinha + 1) + "d.txt",
                                         o + "/" + std::to_string(semLinha + 1) + "m.txt",
                                         o + "/" + std::to_string(semLinha + 1) + "a.txt",
                                         p + "/" + std::to_string(comLinha) + "d.txt.tmp~123.0.456",
                                         o + "/" + std::to_string(comLinha) + "a.txt"};

  // Left alone: a save in progress elsewhere (too recent), names the system does not write,
  // folders that are no patient's, and a report or exam whose row exists.
  for (char letra : {'d', 'm', 'a'}) Arquivo(exames, paciente, recente, letra, 9min);
  // A temporary file from a write only one minute ago is left alone.
  Cria(exames, paciente, std::to_string(recente) + "d.txt.tmp~9.9.9", 1min);
  // The adjacent literals "0" "7d.txt" join into "07d.txt", a name with a leading zero, which is
  // not touched. The other names here have the wrong letter, a wrong suffix, a report letter, or
  // no code.
  for (const char* nome : {"notas.txt",
                           "0"
                           "7d.txt",
                           "7x.txt", "7d.txt.bak", "7l.txt", "d.txt"})
    Cria(exames, paciente, nome, 60min);
  // Patient 0 with "../" puts this file in a Backup folder beside the patient folders, which
  // belongs to no patient.
  Cria(exames, 0, "../Backup/7d.txt", 60min);
  // A 'd' file in the reports root does not match the report letter, so it stays.
  Cria(laudos, paciente, "7d.txt", 60min);
  const std::set<std::string> antesExames = Arvore(exames), antesLaudos = Arvore(laudos);

  // The struct is zero-initialised, and only the two roots the sweep reads are filled in.
  TPathsZV paths{};
  paths.DirExames = exames.path().c_str();
  paths.DirLaudos = laudos.path().c_str();
  // One result comes back per root, exams at index 0 and reports at index 1, as the checks below
  // read them.
  const auto resultado = GuardaOrfaosNaPartida(*db.dm, paths);

  ASSERT_EQ(resultado.size(), 2u);
  EXPECT_EQ(resultado[0].interrompido, "");
  EXPECT_EQ(resultado[0].falhas, 0);
  EXPECT_EQ(resultado[0].guardados.size(), movidos.size());
  std::set<std::string> esperado;
  for (const auto& nome : antesExames)
    if (!movidos.count(nome)) esperado.insert(nome);
  for (const auto& nome : movidos) esperado.insert(std::string(kPastaOrfaos) + "/" + nome);
  // The earlier one keeps its name; this one takes the next free one.
  const std::string repetido =
      std::string(kPastaOrfaos) + "/" + p + "/" + std::to_string(semLinha) + "a.txt";
  // The file already in the orphan folder keeps its name, so the new one with the same name is
  // stored with ".2" added.
  esperado.insert(repetido + ".2");
  // Both roots also get a log file inside their orphan folder.
  esperado.insert(std::string(kPastaOrfaos) + "/" + kLogOrfaos);
  EXPECT_EQ(Arvore(exames), esperado);
  // Its text is still the name it was created with, which proves the earlier file was not
  // overwritten.
  EXPECT_EQ(ReadFileBytes(exames / repetido),
            "../Órfãos/" + p + "/" + std::to_string(semLinha) + "a.txt");
  // The log has exactly one line per file moved.
  EXPECT_EQ(ReadTextLines(exames / (std::string(kPastaOrfaos) + "/" + kLogOrfaos)).size(),
            movidos.size());

  std::set<std::string> esperadoLaudos = antesLaudos;
  const std::string laudoOrfao = p + "/" + std::to_string(laudo + 7) + "l.txt";
  esperadoLaudos.erase(laudoOrfao);
  esperadoLaudos.insert(std::string(kPastaOrfaos) + "/" + laudoOrfao);
  esperadoLaudos.insert(std::string(kPastaOrfaos) + "/" + kLogOrfaos);
  // guardados holds each file's original full path under its root.
  EXPECT_EQ(resultado[1].guardados, std::vector<std::string>{laudos / laudoOrfao});
  EXPECT_EQ(Arvore(laudos), esperadoLaudos);
}

TEST_F(Orfaos, ASaveSetsAsideTheOldOrphansOfItsOwnPatientOnly) {
  const int primeiro = ExameGravado(paciente);
  // 11 minutes is old enough to move, 1 minute is too recent, and the 60-minute file belongs to
  // the other patient.
  const std::string orfao = Arquivo(exames, paciente, primeiro + 50, 'd', 11min);
  const std::string recente = Arquivo(exames, paciente, primeiro + 51, 'd', 1min);
  const std::string deOutro = Arquivo(exames, outro, primeiro + 52, 'd', 60min);
  // This second save runs the sweep, limited to the patient being saved.
  const int segundo = ExameGravado(paciente);
  EXPECT_FALSE(fs::exists(orfao));
  EXPECT_TRUE(fs::exists(fs::path(exames.path()) / kPastaOrfaos / std::to_string(paciente) /
                         fs::path(orfao).filename()));
  EXPECT_TRUE(fs::exists(recente));
  EXPECT_TRUE(fs::exists(deOutro));
  // Both exams' own files survive the sweep, because rows name them.
  for (int codigo : {primeiro, segundo})
    for (char letra : {'d', 'm', 'a'})
      EXPECT_TRUE(FileExists(CaminhoArquivoExame(exames.path(), paciente, codigo, letra)));
}

// A missing root, an empty root, or a closed database must each stop the sweep with a reason in
// interrompido, and nothing may move.
TEST_F(Orfaos, NothingMovesWhenTheRootOrTheDatabaseCannotBeTrusted) {
  const std::string orfao = Arquivo(exames, paciente, 999, 'd', 60min);
  const auto semRaiz = GuardaArquivosOrfaos(*db.dm, exames / "não-montado", ArquivosDe::Exames);
  EXPECT_NE(semRaiz.interrompido, "");
  const auto raizVazia = GuardaArquivosOrfaos(*db.dm, "", ArquivosDe::Exames);
  EXPECT_NE(raizVazia.interrompido, "");
  db.dm->PDesconectionDataBase();
  const auto semBanco = GuardaArquivosOrfaos(*db.dm, exames.path(), ArquivosDe::Exames);
  EXPECT_NE(semBanco.interrompido, "");
  EXPECT_TRUE(semBanco.guardados.empty());
  EXPECT_TRUE(fs::exists(orfao));
  // Not even the orphan folder is created when the sweep is stopped.
  EXPECT_FALSE(fs::exists(fs::path(exames.path()) / kPastaOrfaos));
}

}  // namespace
}  // namespace zv::exam
