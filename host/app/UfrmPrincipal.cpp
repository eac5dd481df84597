/*
 * Drives the main window's start-up and its buttons. FormCreate forces the number and date
 * formats. The first activation of the application runs IniciaSistema, which loads the settings
 * and the window's pictures, connects to the database, settles interrupted report saves, sets
 * orphan files aside, then scans the map modules and probes the processing and capture modules,
 * showing each step on the splash window. A failure on the way calls Encerra, which marks the
 * shutdown so no later activation starts again, then closes the splash and the window. Each button
 * opens one window through JanelasPrincipal with the current module list; FormClose restores the
 * formats and drops the settings and the module list.
 */
#include "UfrmPrincipal.h"

#include <filesystem>

#include "ArquivosOrfaos.h"
#include "DatabaseFile.h"
#include "GravacaoLaudo.h"
#include "ModuleProbe.h"
#include "TextFile.h"
#include "UBImagens.h"
#include "UDMedicos.h"

namespace zv {
namespace {

const char* const kSuporte = "\rSuporte técnico: 0800 555 0100.";

// A null pointer becomes an empty string, because building a std::string from a null char pointer
// is undefined.
std::string Texto(const char* text) {
  return text ? text : "";
}

}  // namespace

// botoes_ binds the seven widgets BtnImage0 to BtnImage6 to the view. modulos_ gets a list here,
// before any scan, so the buttons that pass *modulos_ always have one.
TfrmPrincipal::TfrmPrincipal(FormView& view, Dialogs& dialogs, data::TDMPrincipal& dm,
                             JanelasPrincipal& janelas, TZVRecords& records,
                             ProgramaZarvik programa)
    : view_(view),
      dialogs_(dialogs),
      dm_(dm),
      janelas_(janelas),
      records_(records),
      programa_(std::move(programa)),
      modulos_(std::make_unique<TBProcuraModulos>(dialogs)),
      botoes_{TBtnImage(view, "BtnImage0"), TBtnImage(view, "BtnImage1"),
              TBtnImage(view, "BtnImage2"), TBtnImage(view, "BtnImage3"),
              TBtnImage(view, "BtnImage4"), TBtnImage(view, "BtnImage5"),
              TBtnImage(view, "BtnImage6")} {}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::FormCreate() {
  iniciado_ = false;
  // Our own number and date texts never depend on the locale; what can, the C numeric
  // locale, is forced to the point for the run and given back at close.
  if (!regConfig_.ReadCurrent()) dialogs_.Message("Problemas ao ler registro", "ERRO");
  regConfig_.SetForced(".", "dd/MM/yyyy", ",", "HH:mm:ss", "", "");
  regConfig_.ApplyForced();
  mapOperation_ = std::make_unique<TBMapOperation>(dialogs_);
  screen_ = std::make_unique<TBScreenResolution>();
  view_.SetCursor("Image3", Cursor::Hand);
}

void TfrmPrincipal::ApplicationEvents1Activate() {
  // A message box of the start-up activates the application again: the running start-up is
  // not begun a second time.
  if (iniciado_ || iniciando_ || encerrando_) return;
  // The flag is cleared on both the normal and the exceptional way out, so a throw does not block
  // every later activation.
  iniciando_ = true;
  try {
    IniciaSistema();
  } catch (...) {
    iniciando_ = false;
    throw;
  }
  iniciando_ = false;
}

void TfrmPrincipal::IniciaSistema() {
  // The version information is read only on the first attempt; the settings are made anew on each
  // one.
  if (!versionInfo_) {
    versionInfo_ = std::make_unique<TBVersionInfo>();
    versionInfo_->LoadFrom(programa_.file);
  }
  settings_ = std::make_unique<TBIniSettings>(dialogs_, programa_.dir, programa_.fixedSettingsRoot);
  // The model is fixed at 1, loaded as such, and stored as "1" under Str/ZV/TIPO. The ring count
  // of 32 is set before the settings are copied into the records.
  records_.Infos.Modelo = 1;
  if (!settings_->LoadAll(1)) {
    dialogs_.Message("Erro ao carregar o arquivo de configuração", "Informação", MsgIcon::Warning);
    Encerra();
    return;
  }
  settings_->WriteSetting("Str", "ZV", "TIPO", std::to_string(records_.Infos.Modelo), false);
  records_.Infos.NumAneis = 32;
  CopySettingsToRecords(*settings_, records_);

  // CarregaImagens has already called Encerra on failure, so this only returns.
  if (!CarregaImagens(records_.Infos.Modelo, records_.Infos.NumAneis)) return;
  view_.Repaint("frmPrincipal");

  // AoFimDaPartida closes the splash on every outcome, a throw included.
  janelas_.Iniciando();
  try {
    if (IniciaBancoDados()) {
      // Report saves cut short by a crash are finished or undone before anything is shown;
      // then files no committed row names are set aside.
      ConcluiTodosLaudosPendentes(dm_, Texto(records_.Paths.DirLaudos));
      exam::GuardaOrfaosNaPartida(dm_, records_.Paths);
      LocalizaModulos();
      IniciaModulos();
      iniciado_ = true;
    } else {
      Encerra();
    }
  } catch (...) {
    AoFimDaPartida();
    throw;
  }
  AoFimDaPartida();
}

void TfrmPrincipal::AoFimDaPartida() {
  janelas_.FechaIniciando();
  // The backup reminder appears only when start-up did not end in a shutdown.
  if (!encerrando_) janelas_.LembreteBackup(records_.Infos);
}

// All 16 files are read (the background, the strip, and a normal and a highlighted picture for
// each of the 7 buttons) before any is set, so one missing file leaves the window untouched. The
// normal picture also serves as the third and fourth picture of each button.
bool TfrmPrincipal::CarregaImagens(int modelo, int aneis) {
  const std::string raiz = Texto(records_.Paths.DirRaiz);
  try {
    const QImage fundo = LeImagemJpeg(JoinPath(raiz, ArquivoFundo(modelo)));
    const QImage faixa = LeImagemJpeg(JoinPath(raiz, ArquivoFaixa(modelo, aneis)));
    std::array<QImage, 7> normais, realces;
    for (int i = 0; i < kBotoes; ++i) {
      normais[i] = LeImagemJpeg(JoinPath(raiz, ArquivoBotao(NomeLista(modelo, false), i)));
      realces[i] = LeImagemJpeg(JoinPath(raiz, ArquivoBotao(NomeLista(modelo, true), i)));
    }
    view_.SetImage("Image1", fundo);
    view_.SetImage("Image2", faixa);
    for (int i = 0; i < kBotoes; ++i)
      botoes_[i].SetPictures(normais[i], realces[i], normais[i], normais[i]);
    return true;
  } catch (const std::exception&) {
    dialogs_.Message("Não foi possivel inicializar o sistema - Erro IMG001", "ERRO",
                     MsgIcon::Error);
    Encerra();
    return false;
  }
}

bool TfrmPrincipal::IniciaBancoDados() {
  TfrmIniciando& splash = janelas_.Iniciando();
  splash.MostraEtapa(1);
  splash.Progresso(0);
  const std::string arquivo = JoinPath(Texto(records_.Paths.DirBancoDados), "DATABASE.GDB");
  // Through a server ("host:path") there is no local file to look for; the login's password
  // is kept beside the settings file.
  const bool noServidor = !data::IsLocalDatabaseName(arquivo);
  // The password file is kServerPasswordFileName in the directory of the settings file.
  if (noServidor)
    dm_.SetServerPasswordFile(
        JoinPath(std::filesystem::path(settings_->IniFileName()).parent_path().string(),
                 data::kServerPasswordFileName));
  bool conectado = false;
  // A local database must have DATABASE.GDB present before a connection is tried. The progress
  // goes 0, then 50 after the attempt, then 100. A failed connection is reported and returns
  // false, which makes the caller shut down.
  if (noServidor || FileExists(arquivo)) {
    conectado = dm_.PSetDataBaseName(arquivo);
    if (!conectado)
      dialogs_.Message(
          std::string("Não foi possível conectar com o banco de dados, entre em contato com o "
                      "nosso suporte técnico. ") +
              kSuporte,
          "Informação", MsgIcon::Warning);
    splash.Progresso(50);
  } else {
    dialogs_.Message(
        std::string("Caminho do diretório do Banco de dados incorreto, entre em contato com o "
                    "nosso suporte técnico. ") +
            kSuporte,
        "Informação", MsgIcon::Warning);
  }
  splash.MostraEtapa(2);
  splash.Progresso(100);
  return conectado;
}

void TfrmPrincipal::LocalizaModulos() {
  TfrmIniciando& splash = janelas_.Iniciando();
  const std::string dirMapas = Texto(records_.Paths.DirMapas);
  // Each scan gives a new module list; the previous one goes.
  modulos_ = std::make_unique<TBProcuraModulos>(dialogs_);
  // Without a map directory there is no scan: the list stays empty and the progress jumps to 100.
  if (DirectoryExists(dirMapas)) {
    splash.MostraEtapa(3);
    splash.Progresso(0);
    modulos_->ProcuraModulos(dirMapas, [&splash](int amount) { splash.AvancaProgresso(amount); });
  }
  splash.Progresso(100);
}

void TfrmPrincipal::IniciaModulos() {
  TfrmIniciando& splash = janelas_.Iniciando();
  splash.Progresso(0);
  splash.MostraEtapa(4);
  ProbeProcessingAndCapture(Texto(records_.Paths.ModProcessamento),
                            Texto(records_.Paths.ModDigitalizacao), dialogs_,
                            [&splash](int position) { splash.Progresso(position); });
}

void TfrmPrincipal::BtnImage0Click() {
  // With no doctor registered, the browser is not opened.
  if (data::TDMedicos(dm_).ContaMedicos() == 0) {
    dialogs_.Message("Será necessário cadastrar um médico antes de utilizar o navegador.",
                     "Informação", MsgIcon::Information);
    return;
  }
  // The browser is created anew for each opening, and with it the module scan (no progress).
  modulos_ = std::make_unique<TBProcuraModulos>(dialogs_);
  modulos_->ProcuraModulos(Texto(records_.Paths.DirMapas));
  janelas_.Navegador(*modulos_);
}

void TfrmPrincipal::BtnImage1Click() {
  janelas_.Abre(JanelasPrincipal::Janela::CadastroMedicos, *modulos_);
}
void TfrmPrincipal::BtnImage2Click() {
  janelas_.Abre(JanelasPrincipal::Janela::Calibracao, *modulos_);
}
void TfrmPrincipal::BtnImage3Click() {
  janelas_.Abre(JanelasPrincipal::Janela::Ferramentas, *modulos_);
}
void TfrmPrincipal::BtnImage4Click() {
  janelas_.Abre(JanelasPrincipal::Janela::Backup, *modulos_);
}
void TfrmPrincipal::BtnImage5Click() {
  janelas_.Ajuda({});
}
void TfrmPrincipal::BtnImage6Click() {
  view_.Close(0);
}
void TfrmPrincipal::Image2Click() {
  janelas_.Abre(JanelasPrincipal::Janela::Sobre, *modulos_);
}
void TfrmPrincipal::Image3Click() {
  janelas_.AbreEndereco(EnderecoFabricante());
}

std::string TfrmPrincipal::EnderecoFabricante() const {
  // The default address is used when there are no settings, no file name, or a site value that is
  // empty or equals the marker text for FABRICANTE/SITE.
  if (!settings_ || settings_->IniFileName().empty()) return kEnderecoPadrao;
  const std::string site =
      settings_->ReadSetting(settings_->IniFileName(), "Str", "FABRICANTE", "SITE");
  if (site.empty() || site == TBIniSettings::MarkerText("FABRICANTE", "SITE"))
    return kEnderecoPadrao;
  return site;
}

void TfrmPrincipal::Encerra() {
  // The flag is set before the windows close, so an activation caused by the closing does not
  // start the system up.
  encerrando_ = true;
  janelas_.FechaIniciando();
  view_.Close(0);
}

void TfrmPrincipal::FormClose() {
  // This gives back the formats that ReadCurrent captured in FormCreate.
  regConfig_.RestoreCurrent();
  // The list is replaced with a new one rather than reset, so *modulos_ still refers to a list.
  modulos_ = std::make_unique<TBProcuraModulos>(dialogs_);
  settings_.reset();
  versionInfo_.reset();
}

}  // namespace zv
