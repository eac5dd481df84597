// operator-check PROGRAM_DIR: what an operator does with the backup and the tools window, run on
// an installed workstation as that operator, with the installation's own settings file,
// database, backup module and data directory: a backup of a new exam (and of one whose files
// are missing, which the backup logs), the reset of the backup ("Zerar Backup") and the choice
// of the clinic's logo.  Each step prints what it found; the program ends with 1 when any step
// failed.  Nothing is shown on screen (run it with QT_QPA_PLATFORM=offscreen); every question
// is answered as an operator would: OK or Yes.
//
// tools/check-deb.sh runs it as a user of the group "zarvik" who is not root, on a machine it
// installed the package on, so the records it adds go with that installation.  On a demo
// installation (`operator-check demo`, settings beside the program) it does the same there.
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "Dialogs.h"
#include "TextFile.h"
#include "UBIniSettings.h"
#include "UBPrivateProfile.h"
#include "UBRecords.h"
#include "UDExames.h"
#include "UDMedicos.h"
#include "UDPacientes.h"
#include "UfrmBackupView.h"
#include "UfrmFerramentas.h"
#include "UfrmFerramentasView.h"

namespace {

namespace fs = std::filesystem;

int falhas = 0;

void Verifica(bool ok, const std::string& o_que) {
  std::printf("%s %s\n", ok ? "ok:   " : "FALHA:", o_que.c_str());
  if (!ok) ++falhas;
}

// Answers as an operator who reads each message: Yes to the questions, OK to the rest; the
// file dialog picks the picture the check prepared.  Every error shown is remembered.
class Operador : public zv::Dialogs {
 public:
  zv::MsgResult Message(const std::string& text, const std::string& caption, zv::MsgIcon icon,
                        zv::MsgButtons buttons) override {
    std::printf("  mensagem (%s): %s\n", caption.c_str(), text.c_str());
    ultima = text;
    if (icon == zv::MsgIcon::Error) erros.push_back(text);
    switch (buttons) {
      case zv::MsgButtons::YesNo:
      case zv::MsgButtons::YesNoCancel:
        return zv::MsgResult::Yes;
      case zv::MsgButtons::RetryCancel:
        return zv::MsgResult::Cancel;
      default:
        return zv::MsgResult::Ok;
    }
  }
  std::optional<std::string> OpenFileName(const std::string&, const std::string&,
                                          const std::string&) override {
    return arquivo;
  }
  std::optional<std::string> SaveFileName(const std::string&, const std::string&,
                                          const std::string&) override {
    return std::nullopt;
  }

  std::string ultima;
  std::vector<std::string> erros;
  std::optional<std::string> arquivo;
};

std::string Texto(const char* s) {
  return s ? s : "";
}

std::string Marca(zv::data::TDMPrincipal& dm, int exame) {
  auto& q =
      dm.Operation("SELECT Backup AS MARCA FROM Exames WHERE Codigo = " + std::to_string(exame));
  q.Open();
  const std::string marca = q.Eof() ? "" : q.FieldByName("MARCA").AsString();
  q.Close();
  return marca;
}

int UltimoExame(zv::data::TDMPrincipal& dm) {
  auto& q = dm.Operation("SELECT MAX(Codigo) AS ULTIMO FROM Exames");
  q.Open();
  const int codigo = static_cast<int>(q.FieldByName("ULTIMO").AsInteger());
  q.Close();
  return codigo;
}

std::string Chave(const std::string& ini, const char* key) {
  return zv::ReadProfileString(ini, "BACKUP", key).value_or("");
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "uso: operator-check DIRETORIO_DO_PROGRAMA\n");
    return 2;
  }
  const std::string programa = argv[1];
  std::printf("usuário %d, diretório do programa %s\n", static_cast<int>(::getuid()),
              programa.c_str());

  // A message box of the backup module is a failure it reports.
  std::vector<std::string> mensagensDoModulo;
  QTimer responde;
  QObject::connect(&responde, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      std::printf("  mensagem do módulo: %s\n", qPrintable(box->text()));
      mensagensDoModulo.push_back(box->text().toStdString());
      box->accept();
    }
  });
  responde.start(100);

  // The settings as the workstation loads them at start.
  Operador operador;
  zv::TBIniSettings settings(operador, programa);
  zv::TZVRecords records;
  records.Infos.Modelo = 1;
  if (!settings.LoadAll(1)) {
    Verifica(false, "o arquivo de configuração foi carregado");
    return 1;
  }
  records.Infos.NumAneis = 32;
  zv::CopySettingsToRecords(settings, records);
  const std::string raiz = Texto(records.Paths.DirRaiz);
  std::printf("configuração %s, diretório raiz %s\n", settings.IniFileName().c_str(), raiz.c_str());
  const std::string backupIni = zv::TfrmFerramentas::ArquivoBackupIni(raiz);

  zv::data::TDMPrincipal dm(operador);
  if (!dm.PSetDataBaseName(zv::JoinPath(Texto(records.Paths.DirBancoDados), "DATABASE.GDB"))) {
    Verifica(false, "o banco de dados foi aberto");
    return 1;
  }

  // A doctor, a patient, an exam with its three files and one whose files are missing.
  zv::data::TDMedicos(dm).InsereMedico({.nome = "Dra. Verificação da Instalação"});
  zv::data::TDPacientes(dm).InserePaciente({.nome = "Paciente da Verificação"}, zv::DateTime::Now(),
                                           0);
  const int medico = zv::data::TDMedicos(dm).CodigoDoMedico("Dra. Verificação da Instalação");
  const int paciente = zv::data::TDPacientes(dm).CodigoDoPaciente("Paciente da Verificação");
  zv::data::TDExames exames(dm);
  auto novoExame = [&] {
    exames.InsereExame(paciente, medico, zv::DateTime::Now(), zv::DateTime::Now(), "OD", 95, "T",
                       "", "", "", 32, "2");
    return UltimoExame(dm);
  };
  const int comArquivos = novoExame();
  const std::string dirPaciente =
      zv::JoinPath(Texto(records.Paths.DirExames), std::to_string(paciente));
  zv::ForceDirectories(dirPaciente);
  for (const char* s : {"a.txt", "d.txt", "m.txt"})
    zv::WriteTextLines(zv::JoinPath(dirPaciente, std::to_string(comArquivos) + s),
                       {"exame da verificação"});
  novoExame();

  // The backup, from the backup window as the operator starts it.
  const std::string ultBkpAntes = Chave(backupIni, "UltBkp");
  {
    zv::ContextoBackup contexto{settings, records, dm, backupIni, {dm.User(), dm.Password()}};
    zv::TfrmBackupView janela(operador, contexto, {});
    janela.Model().Atualiza();
    janela.Model().btnIniciarBkpClick();
    const std::string copia =
        zv::JoinPath(zv::JoinPath(janela.Model().DirMidia(), zv::TfrmBackup::kDirBanco),
                     zv::TfrmBackup::kArquivoBanco);
    Verifica(zv::FileExists(copia), "a cópia do banco de dados está no meio: " + copia);
  }
  Verifica(!Marca(dm, comArquivos).empty(), "o exame com arquivos recebeu a marca do backup");
  Verifica(mensagensDoModulo.empty(), "o módulo de backup não relatou falha");
  Verifica(Chave(backupIni, "UltBkp") != ultBkpAntes,
           "o módulo registrou o backup em " + backupIni);
  std::error_code ec;
  Verifica(fs::equivalent(zv::JoinPath(programa, "BackUp.ini"), backupIni, ec),
           "o BackUp.ini do módulo e o do programa são o mesmo arquivo");
  Verifica(zv::FileExists(zv::JoinPath(raiz, "LogBackupExame.txt")),
           "o registro do backup está em " + raiz);

  // The reset of the backup in the tools window, and the clinic's logo.
  QTemporaryDir temporario;
  const std::string figura = temporario.filePath("logotipo.png").toStdString();
  QImage imagem(160, 120, QImage::Format_RGB32);
  imagem.fill(Qt::blue);
  imagem.save(QString::fromStdString(figura));
  operador.arquivo = figura;
  const int zeradoAntes = std::atoi(Chave(backupIni, "BackupZerado").c_str());
  {
    zv::TfrmFerramentasView janela(operador, {settings, records, dm, backupIni, {}});
    janela.Model().btnZerarBackupClick();
    Verifica(operador.ultima == "Arquivo de backup zerado com sucesso.", "o backup foi zerado");
    Verifica(std::atoi(Chave(backupIni, "BackupZerado").c_str()) == zeradoAntes + 1 &&
                 Chave(backupIni, "DiscoAtual") == "1",
             "os contadores de " + backupIni + " foram zerados");
    Verifica(Marca(dm, comArquivos).empty(), "a marca do exame foi apagada");
    janela.Model().LogoClinicaDblClick();
  }
  const QImage gravado(QString::fromStdString(zv::TfrmFerramentas::CaminhoLogo(raiz)));
  Verifica(gravado.size() == QSize(100, 100) && gravado.pixelColor(50, 50) == QColor(Qt::blue),
           "o logotipo foi gravado em " + zv::TfrmFerramentas::CaminhoLogo(raiz));
  // The orthokeratology report looks for the logo beside the program.
  const QImage aoLado(QString::fromStdString(zv::JoinPath(programa, "LogoClinica.bmp")));
  Verifica(aoLado == gravado, "o logotipo é encontrado ao lado do programa");
  Verifica(operador.erros.empty(), "nenhuma mensagem de erro");

  dm.PDesconectionDataBase();
  std::printf(falhas ? "%d verificação(ões) falharam\n" : "tudo certo\n", falhas);
  return falhas ? 1 : 0;
}
