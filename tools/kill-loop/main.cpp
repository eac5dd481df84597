// kill-loop-driver: the saving side of tools/kill-loop/kill-loop.sh, on a demo installation
// (tools/make-demo.sh).  The saves go through the workstation's own code: the exam save of the
// new-exam window and the report editor's save.
//   kill-loop-driver grava DIR padrao|orto|laudo
//       saves without end for the demo's first patient; prints "pronto" once connected, then
//       "exame CODE" or "laudo CODE" for each code whose save has returned
//   kill-loop-driver limpa DIR SEGUNDOS
//       the start-up's clean-up of files without rows, with the given minimum age
//   kill-loop-driver confere DIR GRAVADOS
//       checks the installation against the codes listed in GRAVADOS (lines as printed above):
//       every listed code has its row, every row its files, every file of a patient folder its
//       row; prints the counts on a line "contagem ..." and exits 1 when anything is wrong
#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "ArquivosOrfaos.h"
#include "FakeFormView.h"
#include "GravacaoLaudo.h"
#include "GravacaoExame.h"
#include "ImagemStream.h"
#include "OlhoSimulado.h"
#include "Streams.h"
#include "TextFile.h"
#include "UBArquivosExame.h"
#include "UBIniSettings.h"
#include "UBJpeg.h"
#include "UBRecords.h"
#include "UfrmDataModule.h"
#include "UfrmLaudo.h"
#include "UnattendedDialogs.h"

namespace {

namespace fs = std::filesystem;
using zv::TZVRecords;
using zv::data::TDMPrincipal;

constexpr int kAneis = 32;

std::string Texto(const char* s) {
  return s ? s : "";
}

struct Falha {
  std::string texto;
};

// The installation in `dir`, its settings read as the workstation reads them at start-up, and
// its database attached.
struct Instalacao {
  zv::UnattendedDialogs dialogos;
  TZVRecords records;
  TDMPrincipal dm{dialogos};

  explicit Instalacao(const std::string& dir) {
    zv::TBIniSettings settings(dialogos, dir, dir);
    if (!settings.LoadAll(1)) throw Falha{dir + ": Zarvik.ini não encontrado"};
    zv::CopySettingsToRecords(settings, records);
    const std::string banco = zv::JoinPath(Texto(records.Paths.DirBancoDados), "DATABASE.GDB");
    if (!dm.PSetDataBaseName(banco)) throw Falha{banco + ": " + dialogos.Last()};
  }
  std::string DirExames() const { return Texto(records.Paths.DirExames); }
  std::string DirLaudos() const { return Texto(records.Paths.DirLaudos); }
};

std::string PrimeiroTexto(TDMPrincipal& dm, const std::string& sql, const char* campo) {
  auto& q = dm.Operation(sql);
  q.Open();
  if (q.Eof()) throw Falha{"a instalação não tem dados de demonstração: " + sql};
  const std::string valor = q.FieldByName(campo).AsString();
  q.Close();
  return valor;
}

void Anuncia(const char* tipo, int codigo) {
  std::printf("%s %d\n", tipo, codigo);
  std::fflush(stdout);
}

std::string Jpeg(const QImage& imagem, int qualidade) {
  zv::MemoryStream bitmap;
  if (!zv::GravaBitmap(bitmap.Handle(), imagem)) throw Falha{"imagem não codificada"};
  return zv::data::TBJpeg::ComprimeJpeg(bitmap.Handle(), qualidade);
}

// Exam saves as the new-exam window makes them: the standard one with its two JPEG pictures,
// the orthokeratology one with its four exams and the window's pause between them.
[[noreturn]] void GravaExames(Instalacao& inst, bool orto) {
  zv::exam::DadosGravacao dados;
  dados.codPaciente =
      std::stoi(PrimeiroTexto(inst.dm, "SELECT MIN(Codigo) AS Codigo FROM Pacientes", "Codigo"));
  dados.medico = PrimeiroTexto(inst.dm, "SELECT Nome FROM Medicos ORDER BY Codigo", "Nome");
  dados.olho = "OD";
  dados.diagnostico = "Ciclo de interrupções";
  dados.numAneis = kAneis;
  dados.tipoCone = Texto(inst.records.Infos.TipoCone);
  dados.dirExames = inst.DirExames();
  const std::string coef = Texto(inst.records.Paths.DirCalibracao) + "Coef.txt";
  const auto olho = zv::demo::OlhoNormal(7.8, -0.2);
  std::vector<zv::exam::ExameGravar> exames;
  zv::exam::ResultadoOrto resultadoOrto;
  std::unique_ptr<zv::demo::ExameSimulado> exame;
  std::function<void()> pausa;
  if (orto) {
    dados.tipoExame = "O";
    resultadoOrto = zv::demo::ExaminaSerieOrto(olho, kAneis, coef);
    exames = zv::exam::ExamesOrto(dados, resultadoOrto);
    pausa = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); };
  } else {
    exame = zv::demo::Examina(olho, kAneis, coef);
    zv::exam::ExameGravar gravar;
    gravar.indiceConfianca = exame->indice;
    gravar.gravaArquivos = [&](int codigo) {
      zv::GravaArquivosExame(zv::PrefixoArquivosExame(dados.dirExames, dados.codPaciente, codigo),
                             exame->dioptrias, exame->pixels, exame->aneis, exame->centroX,
                             exame->centroY, exame->pupila, kAneis);
    };
    const int qualidade = inst.records.Infos.QualidadeImagem;
    gravar.imagens = std::pair{Jpeg(exame->central, qualidade), Jpeg(exame->lateral, qualidade)};
    exames = {gravar};
  }
  Anuncia("pronto", dados.codPaciente);
  for (;;)
    for (int codigo : zv::exam::GravaExames(inst.dm, dados, exames, pausa).codigos)
      Anuncia("exame", codigo);
}

// The report editor with its boxes filled, for the demo's first patient.
struct NavegadorFixo : zv::NavegadorExames {
  int paciente = 0;
  int CodigoPaciente() const override { return paciente; }
  std::string NomePaciente() const override { return "Paciente"; }
  std::string MedicoDoFiltro() const override { return ""; }
  std::vector<std::string> LegendasExames() const override { return {}; }
  int SelecionaLegenda(const std::string&) override { return -1; }
};
struct TelaMuda : zv::TelaLaudo {
  void MostraArvore(const std::vector<zv::PosicaoArvore>&) override {}
  void ColoreCaixa(const std::string&, const QColor&, const std::vector<zv::Realce>&) override {}
};

[[noreturn]] void GravaLaudos(Instalacao& inst) {
  NavegadorFixo navegador;
  navegador.paciente =
      std::stoi(PrimeiroTexto(inst.dm, "SELECT MIN(Codigo) AS Codigo FROM Pacientes", "Codigo"));
  zv::AmbienteLaudo ambiente;
  ambiente.dirExames = inst.DirExames();
  ambiente.dirLaudos = inst.DirLaudos();
  ambiente.dirMapas = Texto(inst.records.Paths.DirMapas);
  ambiente.dirRaiz = Texto(inst.records.Paths.DirRaiz);
  ambiente.infos = inst.records.Infos;
  TelaMuda tela;
  Anuncia("pronto", navegador.paciente);
  for (;;) {
    zv::test::FakeFormView view;
    view["reCE"].text = "Exame sem lentes de contato.";
    view["reOD"].text = "Córnea regular.";
    view["reOS"].text = "Córnea regular.";
    view["reCO"].text = "Sem alterações.";
    view["reCM"].text = "Ciclo de interrupções.";
    zv::TfrmLaudo editor(view, tela, inst.dialogos, inst.dm, navegador, ambiente, nullptr);
    editor.GravarLaudo();
    if (editor.CodigoLaudo() < 0) throw Falha{"o laudo não foi gravado: " + inst.dialogos.Last()};
    Anuncia("laudo", editor.CodigoLaudo());
  }
}

// What the workstation's start-up does after attaching the database: report saves cut short are
// completed or undone, then files no committed row names are set aside.
int Limpa(Instalacao& inst, int segundos) {
  zv::ConcluiTodosLaudosPendentes(inst.dm, inst.DirLaudos());
  const auto resultados =
      zv::exam::GuardaOrfaosNaPartida(inst.dm, inst.records.Paths, std::chrono::seconds(segundos));
  int falhas = 0;
  for (const auto& r : resultados) {
    for (const auto& caminho : r.guardados) std::printf("guardado: %s\n", caminho.c_str());
    if (!r.interrompido.empty()) std::printf("interrompido: %s\n", r.interrompido.c_str());
    falhas += r.falhas + (r.interrompido.empty() ? 0 : 1);
  }
  return falhas == 0 ? 0 : 1;
}

// Code -> patient of every row of a table.
std::map<int, int> Linhas(TDMPrincipal& dm, const std::string& tabela) {
  std::map<int, int> linhas;
  auto& q = dm.Operation("SELECT Codigo, CodPaciente FROM " + tabela);
  q.Open();
  for (; !q.Eof(); q.Next())
    linhas[static_cast<int>(q.FieldByName("Codigo").AsInteger())] =
        static_cast<int>(q.FieldByName("CodPaciente").AsInteger());
  q.Close();
  return linhas;
}

// Files of the patient folders under `raiz` that are not "<code><letter>.txt" of a row of
// `linhas` (any other name counts too, temporary files included); the codes they carry.
int ArquivosSemLinha(const std::string& raiz, const std::string& letras,
                     const std::map<int, int>& linhas, std::set<std::string>& codigos) {
  int total = 0;
  for (const auto& pasta : fs::directory_iterator(raiz)) {
    const std::string paciente = pasta.path().filename().string();
    if (!pasta.is_directory() || paciente.find_first_not_of("0123456789") != std::string::npos)
      continue;
    for (const auto& arquivo : fs::directory_iterator(pasta.path())) {
      const std::string nome = arquivo.path().filename().string();
      const size_t fim = nome.find_first_not_of("0123456789");
      bool comLinha = false;
      if (fim > 0 && fim < 10 && nome.substr(fim + 1) == ".txt" &&
          letras.find(nome[fim]) != std::string::npos) {
        const auto linha = linhas.find(std::stoi(nome.substr(0, fim)));
        comLinha = linha != linhas.end() && std::to_string(linha->second) == paciente;
      }
      if (comLinha) continue;
      ++total;
      codigos.insert(paciente + "/" + nome.substr(0, fim == std::string::npos ? 0 : fim));
      std::printf("arquivo sem registro: %s\n", arquivo.path().c_str());
    }
  }
  return total;
}

int Confere(Instalacao& inst, const std::string& gravados) {
  const auto exames = Linhas(inst.dm, "Exames"), laudos = Linhas(inst.dm, "Laudos");
  int confirmados = 0, ausentes = 0;
  std::ifstream lista(gravados);
  std::string tipo;
  int codigo = 0;
  while (lista >> tipo >> codigo) {
    const auto& linhas = tipo == "laudo" ? laudos : exames;
    if (tipo != "exame" && tipo != "laudo") continue;
    ++confirmados;
    if (!linhas.count(codigo)) {
      ++ausentes;
      std::printf("gravação confirmada sem registro: %s %d\n", tipo.c_str(), codigo);
    }
  }
  int examesSemArquivos = 0, laudosSemArquivo = 0;
  for (const auto& [exame, paciente] : exames)
    for (char letra : {'d', 'm', 'a'})
      if (!zv::FileExists(zv::CaminhoArquivoExame(inst.DirExames(), paciente, exame, letra))) {
        ++examesSemArquivos;
        std::printf("exame sem arquivos: %d (paciente %d)\n", exame, paciente);
        break;
      }
  for (const auto& [laudo, paciente] : laudos)
    if (!zv::FileExists(zv::CaminhoArquivoLaudo(inst.DirLaudos(), std::to_string(paciente),
                                                std::to_string(laudo)))) {
      ++laudosSemArquivo;
      std::printf("laudo sem arquivo: %d (paciente %d)\n", laudo, paciente);
    }
  std::set<std::string> codigosExames, codigosLaudos;
  const int arquivosExames = ArquivosSemLinha(inst.DirExames(), "dma", exames, codigosExames);
  const int arquivosLaudos = ArquivosSemLinha(inst.DirLaudos(), "l", laudos, codigosLaudos);
  std::printf(
      "contagem exames=%zu laudos=%zu confirmados=%d ausentes=%d exames_sem_arquivos=%d "
      "laudos_sem_arquivo=%d arquivos_orfaos_exames=%d codigos_orfaos_exames=%zu "
      "arquivos_orfaos_laudos=%d codigos_orfaos_laudos=%zu\n",
      exames.size(), laudos.size(), confirmados, ausentes, examesSemArquivos, laudosSemArquivo,
      arquivosExames, codigosExames.size(), arquivosLaudos, codigosLaudos.size());
  return ausentes + examesSemArquivos + laudosSemArquivo + arquivosExames + arquivosLaudos == 0 ? 0
                                                                                                : 1;
}

int Uso() {
  std::fprintf(stderr,
               "uso: kill-loop-driver grava DIR padrao|orto|laudo\n"
               "     kill-loop-driver limpa DIR SEGUNDOS\n"
               "     kill-loop-driver confere DIR GRAVADOS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Uso();
  const std::string modo = argv[1], argumento = argv[3];
  try {
    Instalacao inst(fs::absolute(argv[2]).string());
    if (modo == "grava" && argumento == "laudo") GravaLaudos(inst);
    if (modo == "grava" && (argumento == "padrao" || argumento == "orto"))
      GravaExames(inst, argumento == "orto");
    if (modo == "limpa") return Limpa(inst, std::stoi(argumento));
    if (modo == "confere") return Confere(inst, argumento);
    return Uso();
  } catch (const Falha& f) {
    std::fprintf(stderr, "kill-loop-driver: %s\n", f.texto.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kill-loop-driver: %s\n", e.what());
  }
  return 1;
}
