// report-save-loop: the report save of the editor, without its window, for crash tests.
//   report-save-loop create DATABASE.GDB         a new database with one patient
//   report-save-loop save DATABASE.GDB DIR       saves reports of that patient under DIR until
//                                                killed; prints each code once it is saved
//   report-save-loop check DATABASE.GDB DIR [SAVED]
//                                                what a start-up finds and leaves: prints
//                                                "before:" and "after:" counts of rows, rows
//                                                without file, files without row and pending
//                                                files, around the start-up's settling, and how
//                                                many codes listed in SAVED (one a line, as
//                                                "save" prints them) have no row or no file
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

#include "DatabaseFile.h"
#include "GravacaoLaudo.h"
#include "NumberFormat.h"
#include "TextFile.h"
#include "UBArquivosExame.h"
#include "UDPacientes.h"
#include "UfrmDataModule.h"
#include "UnattendedDialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace zv;

int Usage() {
  std::fprintf(stderr, "uso: report-save-loop create BANCO | save BANCO DIR | check BANCO DIR\n");
  return 2;
}

struct Contagem {
  int registros = 0, semArquivo = 0, semRegistro = 0, pendentes = 0;
};

Contagem Conta(data::TDMPrincipal& dm, const std::string& dir) {
  Contagem c;
  std::set<std::string> nomeados;
  auto& q = dm.Operation("SELECT Codigo, CodPaciente FROM Laudos");
  for (q.Open(); !q.Eof(); q.Next()) {
    const std::string arquivo = CaminhoArquivoLaudo(dir, q.FieldByName("CodPaciente").AsString(),
                                                    q.FieldByName("Codigo").AsString());
    ++c.registros;
    nomeados.insert(arquivo);
    if (!fs::is_regular_file(arquivo)) ++c.semArquivo;
  }
  q.Close();
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    const std::string nome = e.path().filename().string();
    if (nome.find("l.txt.pendente-") != std::string::npos)
      ++c.pendentes;
    else if (!nomeados.count(e.path().string()))
      ++c.semRegistro;
  }
  return c;
}

void Mostra(const char* quando, const Contagem& c) {
  std::printf("%s rows=%d rows_without_file=%d files_without_row=%d pending=%d\n", quando,
              c.registros, c.semArquivo, c.semRegistro, c.pendentes);
}

// Codes the save loop reported as saved that have no row or no file.
int Perdidos(data::TDMPrincipal& dm, const std::string& dir, int paciente,
             const std::string& lista) {
  int perdidos = 0;
  for (const std::string& linha : ReadTextLines(lista)) {
    if (linha.empty()) continue;
    auto& q = dm.Operation("SELECT COUNT(*) AS N FROM Laudos WHERE Codigo = :Codigo");
    q.SetParam("Codigo", StrToInt(linha));
    q.Open();
    const bool registro = q.FieldByName("N").AsInteger() > 0;
    q.Close();
    if (!registro || !fs::is_regular_file(CaminhoArquivoLaudo(dir, IntToStr(paciente), linha)))
      ++perdidos;
  }
  return perdidos;
}

int Principal(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string comando = argv[1], banco = argv[2];
  if (comando == "create") {
    data::CreateDatabase(banco);
    UnattendedDialogs dialogs;
    data::TDMPrincipal dm(dialogs);
    if (!dm.PSetDataBaseName(banco)) return 1;
    data::TDPacientes(dm).InserePaciente({.nome = "Paciente de Teste"}, DateTime{2024, 3, 14}, 0);
    return 0;
  }
  if (argc < 4) return Usage();
  const std::string dir = argv[3];
  UnattendedDialogs dialogs;
  data::TDMPrincipal dm(dialogs);
  if (!dm.PSetDataBaseName(banco)) {
    std::fprintf(stderr, "%s\n", dialogs.Last().c_str());
    return 1;
  }
  const int paciente = data::TDPacientes(dm).CodigoDoPaciente("Paciente de Teste");
  if (comando == "save") {
    for (long n = 0;; ++n) {
      const std::string texto = "Laudo número " + IntToStr(n) + "\r\n@\r\nfim";
      NovoLaudo novo{paciente, -1, -1, DateTime::Now(),
                     ConteudoArquivoLaudo({texto, texto, "", "", "*"})};
      std::printf("%d\n", GravaLaudoComArquivo(dm, dir, novo).codigo);
      std::fflush(stdout);
    }
  }
  if (comando == "check") {
    Mostra("before:", Conta(dm, dir));
    ConcluiTodosLaudosPendentes(dm, dir);
    Mostra("after:", Conta(dm, dir));
    if (argc > 4) std::printf("saved_but_missing=%d\n", Perdidos(dm, dir, paciente, argv[4]));
    return 0;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Principal(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "report-save-loop: %s\n", e.what());
    return 1;
  }
}
