// zarvik-export: stored exams as files for other systems, from the command line.
//   zarvik-export dicom|json DESTINO [--exame N | --paciente N | --todos] [--instalacao DIR]
// dicom: one Corneal Topography Map object per exam (<patient>-<exam>.dcm); json: the open
// research export (<patient>-<exam>.json, described by docs/exame-aberto.schema.json).  Without
// a selection every exam of the database is exported.  The settings are those the workstation
// reads (or DIR/Zarvik.ini with --instalacao); the embedded database is opened by one program
// at a time, so run it while the workstation is closed, or against a database server.  When the
// settings name a PACS ([DICOM] PACS=host:port, AEPACS, AELOCAL), each DICOM file is also sent
// there with a C-STORE, unless --sem-pacs.
// An exam whose files are missing or damaged is named on stderr and skipped; the exit status
// is 0 when every exam was exported, 1 when some were skipped, 2 on a usage or set-up error.
//   zarvik-export dicom-exame|json-exame ARQUIVO
// The exam browser's call: one exam described on standard input (host/modules/
// PedidoExportacao.h) written to ARQUIVO and sent to the PACS the request names; the status is
// 0 when written (and stored by the PACS), 1 when the exam's files could not be read, 3 when
// the file was written but the PACS did not store it, 2 on any other error (the reason on
// stderr).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "Errors.h"
#include "ExameDicom.h"
#include "Exportacao.h"
#include "LeituraBanco.h"
#include "MensagemErro.h"
#include "TextFile.h"
#include "UBIniSettings.h"
#include "UBRecords.h"
#include "UfrmDataModule.h"
#include "UnattendedDialogs.h"

namespace {

using namespace zv::exporta;

int Uso() {
  std::fprintf(stderr,
               "uso: zarvik-export dicom|json DESTINO [--exame N | --paciente N | --todos]\n"
               "                   [--instalacao DIRETORIO] [--sem-pacs]\n"
               "       zarvik-export dicom-exame|json-exame ARQUIVO < PEDIDO\n");
  return 2;
}

struct Falha {
  std::string texto;
};

struct Argumentos {
  Formato formato = Formato::Dicom;
  std::string destino, instalacao;
  Selecao selecao;
  bool enviaPacs = true;
};

int Codigo(const char* texto) {
  char* fim = nullptr;
  const long v = std::strtol(texto, &fim, 10);
  if (!*texto || *fim || v <= 0 || v > 2147483647L)
    throw Falha{std::string("código inválido: ") + texto};
  return static_cast<int>(v);
}

Argumentos LeArgumentos(int argc, char** argv) {
  if (argc < 3) throw Falha{};
  Argumentos a;
  const std::string formato = argv[1];
  if (formato == "json")
    a.formato = Formato::Json;
  else if (formato != "dicom")
    throw Falha{};
  a.destino = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string opcao = argv[i];
    const bool temValor = i + 1 < argc;
    if (opcao == "--todos") {
      a.selecao = {Selecao::Tipo::Todos, 0};
    } else if (opcao == "--exame" && temValor) {
      a.selecao = {Selecao::Tipo::Exame, Codigo(argv[++i])};
    } else if (opcao == "--paciente" && temValor) {
      a.selecao = {Selecao::Tipo::Paciente, Codigo(argv[++i])};
    } else if (opcao == "--sem-pacs") {
      a.enviaPacs = false;
    } else if (opcao == "--instalacao" && temValor) {
      a.instalacao = std::filesystem::absolute(argv[++i]).string();
    } else {
      throw Falha{};
    }
  }
  return a;
}

int Executa(const Argumentos& a) {
  zv::UnattendedDialogs dialogos;
  const std::string dirPrograma = a.instalacao.empty() ? zv::ProgramDirectory() : a.instalacao;
  zv::TBIniSettings settings = a.instalacao.empty()
                                   ? zv::TBIniSettings(dialogos, dirPrograma)
                                   : zv::TBIniSettings(dialogos, dirPrograma, dirPrograma);
  if (!settings.LoadAll(1)) throw Falha{"Zarvik.ini não encontrado: " + dialogos.Last()};
  zv::TZVRecords records;
  zv::CopySettingsToRecords(settings, records);

  Instalacao inst;
  inst.dirExames = records.Paths.DirExames ? records.Paths.DirExames : "";
  inst.fatorCorrecao = records.Infos.FatorCorrecao;
  int tipo = 1;
  try {
    tipo = settings.Tipo();
  } catch (const std::exception&) {
  }
  inst.modelo = zv::NomeDoModelo(tipo);
  const zv::ConfiguracaoDicom dicom = zv::LeConfiguracaoDicom(settings);
  inst.raizUid = dicom.raizUid;
  if (a.formato == Formato::Dicom && a.enviaPacs)
    inst.pacs = LeDestinoPacs(dicom.pacs, dicom.aeChamado, dicom.aeLocal);
  if (!RaizUidValida(inst.raizUid))
    throw Falha{"raiz de UID inválida nas configurações ([DICOM] RAIZUID): " + inst.raizUid};

  zv::data::TDMPrincipal dm(dialogos);
  const std::string banco =
      zv::JoinPath(records.Paths.DirBancoDados ? records.Paths.DirBancoDados : "", "DATABASE.GDB");
  if (!dm.PSetDataBaseName(banco)) throw Falha{banco + ": " + dialogos.Last()};
  const auto exames = LeExames(dm, a.selecao);
  dm.PDesconectionDataBase();
  if (exames.empty()) throw Falha{"Nenhum exame encontrado para exportar."};

  const auto inicio = std::chrono::steady_clock::now();
  const ResultadoExportacao r =
      ExportaExames(exames, inst, a.formato, a.destino,
                    [](const std::string& caminho) { std::printf("%s\n", caminho.c_str()); });
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  for (const auto& m : r.ignorados) std::fprintf(stderr, "%s\n", m.c_str());
  for (const auto& m : r.naoEnviados) std::fprintf(stderr, "%s\n", m.c_str());
  std::fprintf(stderr, "%d de %zu exames exportados em %.2f s.\n", r.exportados, exames.size(),
               segundos);
  if (inst.pacs)
    std::fprintf(stderr, "%d enviados ao PACS %s:%d.\n", r.enviados, inst.pacs->host.c_str(),
                 inst.pacs->porta);
  return r.ignorados.empty() && r.naoEnviados.empty() ? 0 : 1;
}

// One exam from the browser's request on standard input, into `arquivo`.
int ExportaPedido(Formato formato, const std::string& arquivo) {
  std::string texto;
  char bloco[4096];
  size_t n;
  while ((n = std::fread(bloco, 1, sizeof bloco, stdin)) > 0) texto.append(bloco, n);
  IdentificacaoExame id;
  Instalacao inst;
  const zv::PedidoExportacao pedido = zv::LePedido(texto);
  DoPedido(pedido, id, inst);
  try {
    zv::WriteFileAtomic(arquivo, ConteudoExportado(id, inst, formato));
  } catch (const ExameIlegivel& erro) {
    std::fprintf(stderr, "%s\n", erro.what());
    return 1;
  }
  if (formato != Formato::Dicom || pedido.pacs.empty()) return 0;
  std::string falha;
  try {
    falha = EnviaAoPacs(*LeDestinoPacs(pedido.pacs, pedido.aeChamado, pedido.aeLocal), arquivo);
  } catch (const zv::ConvertError& erro) {
    falha = erro.what();
  }
  if (falha.empty()) return 0;
  std::fprintf(stderr, "%s\n", falha.c_str());
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string comando = argc == 3 ? argv[1] : "";
    if (comando == "dicom-exame" || comando == "json-exame")
      return ExportaPedido(comando == "json-exame" ? Formato::Json : Formato::Dicom, argv[2]);
    return Executa(LeArgumentos(argc, argv));
  } catch (const Falha& f) {
    if (f.texto.empty()) return Uso();
    std::fprintf(stderr, "zarvik-export: %s\n", f.texto.c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarvik-export: %s\n", zv::TextoDoErro(e).c_str());
    return 2;
  }
}
