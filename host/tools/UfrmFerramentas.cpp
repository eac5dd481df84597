/*
 * Runs the tools window. It fills the preference controls from the in-memory record and shows
 * database counts and the backup counters kept in BackUp.ini. It also lets the operator reset
 * every backup mark, change the clinic logo and open desktop configuration programs. On close the
 * preferences go to the settings first; the tools part of the settings is then reloaded and copied
 * into the record, so the record only takes what was written. FormCreate fills the controls before
 * FormShow adds the module grid and counts, and FormClose acts once per window.
 */
#include "UfrmFerramentas.h"

#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <filesystem>

#include "Errors.h"
#include "NumberFormat.h"
#include "TextFile.h"
#include "UBPrivateProfile.h"
#include "UDExames.h"
#include "UDLaudos.h"
#include "UDMedicos.h"
#include "UDPacientes.h"

namespace zv {
namespace {

// This BackUp.ini section holds every backup counter read and written here.
constexpr char kSecaoBackup[] = "BACKUP";
// This time is written as the last-disk and last-backup time when the counters are reset.
constexpr char kDataSemBackup[] = "01/01/2007 00:00:00";

const std::vector<std::string> kMapasPadrao = {"Axial", "Tangencial"};
const std::vector<std::string> kTiposCeratometria = {"Simulada", "Convencional"};
// A stored colour that is empty matches the last, empty item.
const std::vector<std::string> kCoresCeratometria = {"Amarela", "Azul",     "Branca",
                                                     "Preta",   "Vermelha", ""};

std::string Quatro(int n) {
  // Pads to four digits: 7 becomes "0007", which is the form FormShow compares against "0000".
  return FormatFloat("0000", n);
}

}  // namespace

bool IniciaProgramaDoSistema(const std::vector<std::string>& comando) {
  // Returns false when there is no command, no such program on the PATH, or the start fails. The
  // program runs detached and is not waited on.
  if (comando.empty()) return false;
  // Only the first word is looked up on the PATH; the others are passed unchanged as arguments.
  const QString programa = QStandardPaths::findExecutable(QString::fromStdString(comando[0]));
  if (programa.isEmpty()) return false;
  QStringList argumentos;
  for (size_t i = 1; i < comando.size(); ++i) argumentos << QString::fromStdString(comando[i]);
  return QProcess::startDetached(programa, argumentos);
}

const std::vector<AplicativoSistema>& TfrmFerramentas::Aplicativos() {
  // The configuration programs of the common desktops, the first one installed wins.
  static const std::vector<AplicativoSistema> lista = {
      {"Sistema",
       {{"gnome-control-center"}, {"systemsettings"}, {"xfce4-settings-manager"}, {"lxqt-config"}}},
      {"Gerenciador de Arquivos",
       {{"nautilus"}, {"dolphin"}, {"thunar"}, {"pcmanfm"}, {"caja"}, {"nemo"}}},
      {"Impressoras",
       {{"system-config-printer"},
        {"gnome-control-center", "printers"},
        {"kcmshell5", "kcm_printer_manager"}}},
      {"Data e Hora",
       {{"gnome-control-center", "datetime"}, {"kcmshell5", "clock"}, {"time-admin"}}},
      {"Configurações Regionais",
       {{"gnome-control-center", "region"},
        {"kcmshell5", "kcm_regionandlang"},
        {"kcmshell5", "formats"}}},
  };
  return lista;
}

TfrmFerramentas::TfrmFerramentas(FormView& view, Dialogs& dialogs, ContextoFerramentas contexto)
    : view_(view), dialogs_(dialogs), ctx_(std::move(contexto)) {}

std::string TfrmFerramentas::CaminhoLogo(const std::string& dirRaiz) {
  // The logo is a BMP in the root directory: FormCreate reads it and SalvaLogo writes it.
  return JoinPath(dirRaiz, "LogoClinica.bmp");
}

std::string TfrmFerramentas::ArquivoBackupIni(const std::string& dirRaiz) {
  return JoinPath(dirRaiz, "BackUp.ini");
}

void TfrmFerramentas::FormCreate() {
  view_.SetText("frmFerramentas", "Ferramentas");
  // A white square is the starting point, so a missing or unreadable file still shows a blank
  // logo.
  logo_ = QImage(kLadoLogo, kLadoLogo, QImage::Format_ARGB32);
  logo_.fill(Qt::white);
  const std::string caminho = CaminhoLogo(ctx_.records.Paths.DirRaiz);
  if (FileExists(caminho)) {
    QImage guardado(QString::fromStdString(caminho));
    if (!guardado.isNull()) logo_ = guardado;
  }
  view_.SetImage("LogoClinica", logo_);

  std::vector<std::string> nomes;
  // The list order is the index that tlvAplicativosDblClick uses into Aplicativos.
  for (const auto& a : Aplicativos()) nomes.push_back(a.caption);
  view_.SetItems("tlvAplicativos", nomes);

  MostraPreferencias();
  view_.SetText(
      "lblReiniciaBackup",
      ReadProfileString(ctx_.arquivoBackupIni, kSecaoBackup, "BackupZerado").value_or("0"));
  // The enabled states are set from the checks just filled; the increment field and the spot
  // keratometry follow the same rule.
  chkAutoPCapturaClick();
  // The fixed increment can be edited only while rbtDisable is checked, which MostraPreferencias
  // sets from AutoIncMap.
  const bool personalizado = view_.Checked("rbtDisable");
  view_.SetEnabled("lblValIncremento", personalizado);
  view_.SetEnabled("EdtIncMap", personalizado);
  chkExibeCeratPontualClick();
  MostraTamanhoBanco();
  view_.SetVisible("TabSheet4", false);
  view_.SetVisible("tshLinguagem", false);
}

void TfrmFerramentas::MostraPreferencias() {
  const TInfosZV& i = ctx_.records.Infos;
  // A null text field in the record shows as empty.
  auto texto = [](const char* s) { return std::string(s ? s : ""); };
  view_.SetText("edtNome", texto(i.ClinicaNome));
  view_.SetText("edtEndereco", texto(i.ClinicaEndereco));
  view_.SetText("edtCidadeEstado", texto(i.ClinicaCidadeEst));
  view_.SetText("edtFone", texto(i.ClinicaTelefone));
  view_.SetChecked("chkDadosClinica", i.MostrarDadosClinica);
  view_.SetChecked("chkNomeMedico", i.MostrarNomeMedico);
  view_.SetChecked("chkLogoClinica", i.MostrarLogoClinica);
  view_.SetText("EdtIncMap", FormatFloat("0.00", i.IncMap));
  view_.SetChecked("rbtDisable", i.AutoIncMap);
  view_.SetChecked("rbtEnable", !i.AutoIncMap);
  view_.SetChecked("chkAneisAuto", i.AutoAneis);
  // The index is stored as a real, and lround takes the nearest whole number, so 72.5 shows as 73.
  view_.SetValue("edtValIndConf", static_cast<int>(std::lround(i.IndiceConf)));
  view_.SetChecked("chkAutoExame", i.AutoExame);
  view_.SetChecked("chkSalvarCaptura", i.SalvarImagemCaptura);
  // Items are set before the selection so SelecionaTexto can find the stored text; a text not in
  // the list selects nothing.
  view_.SetItems("rgrMapaPadrao", kMapasPadrao);
  SelecionaTexto("rgrMapaPadrao", texto(i.MapaPadraoNovoExame));
  view_.SetChecked("chkImgCentral", i.SalvarImagemCentral);
  view_.SetChecked("chkImgLateral", i.SalvarImagemLateral);
  view_.SetItems("cbTipoCeratometria", kTiposCeratometria);
  SelecionaTexto("cbTipoCeratometria", texto(i.TipoCeratometria));
  view_.SetValue("SpinEditQualidadeImagem", i.QualidadeImagem);
  view_.SetItems("cbxIdioma", {});
  view_.SetText("edtTVlCentral", IntToStr(i.TvlCentral));
  view_.SetText("edtTIncremento", IntToStr(i.TIncremento));
  view_.SetChecked("chkAutoPCaptura", i.AutoPCaptura);
  view_.SetText("edtDelayAutoPCaptura", IntToStr(i.DelayAutoPCaptura));
  view_.SetChecked("chkExibeGrade", i.ExibeGrade);
  view_.SetChecked("chkExibeCeratPontual", i.ExibeCeratometriaPontual);
  view_.SetItems("cbCorCeratPontual", kCoresCeratometria);
  SelecionaTexto("cbCorCeratPontual", texto(i.CorCeratometriaPontual));
  view_.SetText("lblNotaTolerancia",
                "Cone com 16 anéis:\n         Valor central: 16\n\nCone com 32 anéis:\n"
                "         Valor central: 8");
}

void TfrmFerramentas::SelecionaTexto(const std::string& control, const std::string& text) {
  // Whole strings are compared exactly. With duplicates the last match wins, and no match gives
  // -1, which clears the selection.
  const auto items = view_.Items(control);
  int index = -1;
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k] == text) index = static_cast<int>(k);
  view_.SetItemIndex(control, index);
}

std::string TfrmFerramentas::TextoSelecionado(const std::string& control,
                                              const std::string& guardado) const {
  const auto items = view_.Items(control);
  const int index = view_.ItemIndex(control);
  // With nothing selected the stored value stays, rather than being erased.
  if (index < 0 || index >= static_cast<int>(items.size())) return guardado;
  return items[index];
}

void TfrmFerramentas::MostraTamanhoBanco() {
  // A null database directory is taken as empty.
  const std::string dir = ctx_.records.Paths.DirBancoDados ? ctx_.records.Paths.DirBancoDados : "";
  const std::string caminho = JoinPath(dir, "DATABASE.GDB");
  std::error_code erro;
  // The error_code form turns a missing file into an error instead of an exception, and the label
  // then shows "0000 MBytes".
  const auto bytes = std::filesystem::file_size(caminho, erro);
  view_.SetText("lblTamanhoBD", erro ? std::string("0000 MBytes")
                                     : FormatFloat("0.000", bytes / 1024.0 / 1024.0) + " MBytes");
  view_.SetText("lblDiretorioBD", caminho);
}

void TfrmFerramentas::FormShow() {
  int row = 0;
  // ctx_.modulos is flat, four cells per row, and a last group of fewer than four is not shown: 10
  // entries fill 2 rows.
  for (size_t k = 0; k + 4 <= ctx_.modulos.size(); k += 4, ++row)
    for (int c = 0; c < 4; ++c) view_.SetCell("tlvMapas", c, row, ctx_.modulos[k + c]);
  // StatusBD must run first, because the check below reads the label it fills.
  StatusBD();
  // "0000" means no exam carries a backup mark, so there is nothing to reset.
  if (view_.Text("lblBDBackupExames") == "0000") view_.SetEnabled("btnZerarBackup", false);
  view_.SetVisible("tshModulos", true);
}

void TfrmFerramentas::StatusBD() {
  // Each data object is built over the same data module.
  data::TDMedicos medicos(ctx_.dm);
  data::TDPacientes pacientes(ctx_.dm);
  data::TDExames exames(ctx_.dm);
  data::TDLaudos laudos(ctx_.dm);
  view_.SetText("lblBDMedicos", Quatro(medicos.ContaMedicos()));
  view_.SetText("lblBDIndiceMedicos", Quatro(medicos.IndiceMedicos()));
  view_.SetText("lblBDPacientes", Quatro(pacientes.ContaPacientes()));
  view_.SetText("lblBDIndicePaciente", Quatro(pacientes.IndicePacientes()));
  const int contaExames = exames.ContaExames(), contaLaudos = laudos.ContaLaudos();
  view_.SetText("lblBDExames", Quatro(contaExames));
  view_.SetText("lblBDIndiceExames", Quatro(exames.IndiceExames()));
  view_.SetText("lblBDLaudos", Quatro(contaLaudos));
  view_.SetText("lblBDIndiceLaudos", Quatro(laudos.IndiceLaudos()));
  // The backed-up count is the total minus those without backup: 120 exams with 20 not backed up
  // show "0100".
  view_.SetText("lblBDBackupExames", Quatro(contaExames - exames.ContaExamesSemBackup()));
  view_.SetText("lblBDBackupLaudos", Quatro(contaLaudos - laudos.ContaLaudosSemBackup()));
}

void TfrmFerramentas::btnZerarBackupClick() {
  // A missing or non-numeric count is taken as 0, so the next reset is number 1.
  int zerado = 0;
  if (!TryStrToInt(
          ReadProfileString(ctx_.arquivoBackupIni, kSecaoBackup, "BackupZerado").value_or("0"),
          zerado))
    zerado = 0;
  // The counters are rewritten through a new file in the directory of BackUp.ini: when that
  // cannot be done, the marks stay too, so the database and the counters keep agreeing.
  const std::string dirIni = ParentDirectory(FollowLinks(ctx_.arquivoBackupIni));
  if (!CanCreateFilesIn(dirIni)) {
    dialogs_.Message("Erro - arquivo de backup não foi zerado.\nSem permissão de gravação em \"" +
                         dirIni + "\"; as marcas de backup foram mantidas.",
                     "ERRO", MsgIcon::Error);
    return;
  }
  data::TDExames exames(ctx_.dm);
  data::TDLaudos laudos(ctx_.dm);
  // The database marks are cleared before the file. When the exams fail, the reports are not
  // tried.
  if (!exames.ZeraBackupExames() || !laudos.ZeraBackupLaudos()) {
    dialogs_.Message("Erro - as marcas de backup do banco de dados não foram zeradas.", "ERRO",
                     MsgIcon::Error);
    return;
  }
  try {
    // Each key is written separately, and an IoError on any key stops the rest.
    auto escreve = [&](const char* key, const std::string& value) {
      WriteProfileString(ctx_.arquivoBackupIni, kSecaoBackup, key, value);
    };
    // The disk goes back to 1, every file and exam counter to 0, both times to kDataSemBackup, and
    // the reset count goes up by one.
    escreve("DiscoAtual", "1");
    for (const char* key : {"ArquivoAtual", "NumArquivos", "NumArquivosLau", "ArquivosGeral",
                            "NumExamDisco", "NumExamGeral", "NumLauDisco"})
      escreve(key, "0");
    escreve("UltDsk", kDataSemBackup);
    escreve("UltBkp", kDataSemBackup);
    escreve("BackupZerado", IntToStr(zerado + 1));
  } catch (const IoError&) {
    dialogs_.Message("Erro - arquivo de backup não foi zerado.", "ERRO", MsgIcon::Error);
    return;
  }
  // The labels show the new state without a reload, and the button is turned off since nothing
  // carries a mark any more.
  view_.SetText("lblBDBackupExames", "0000");
  view_.SetText("lblReiniciaBackup",
                "Reinicialização do backup " + IntToStr(zerado + 1) + " vez(es)");
  view_.SetEnabled("btnZerarBackup", false);
  dialogs_.Message("Arquivo de backup zerado com sucesso.", "Informação", MsgIcon::Information);
}

void TfrmFerramentas::tlvAplicativosDblClick() {
  const int index = view_.ItemIndex("tlvAplicativos");
  // The index is checked because no selection gives -1.
  if (index < 0 || index >= static_cast<int>(Aplicativos().size())) return;
  const AplicativoSistema& app = Aplicativos()[index];
  // Commands are tried in list order, and the first one that starts ends the search.
  for (const auto& comando : app.comandos)
    if (ctx_.inicia(comando)) return;
  dialogs_.Message(
      "O aplicativo \"" + app.caption + "\" não está disponível nesta estação de trabalho.",
      "Atenção", MsgIcon::Warning);
}

void TfrmFerramentas::LogoClinicaDblClick() {
  const auto arquivo = dialogs_.OpenFileName(
      "Abrir Logotipo da Clínica", "Imagens (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf)",
      ctx_.records.Paths.DirRaiz ? ctx_.records.Paths.DirRaiz : "");
  // A cancelled file dialog gives nothing, and the logo stays.
  if (!arquivo) return;
  QImage imagem(QString::fromStdString(*arquivo));
  if (imagem.isNull()) {
    dialogs_.Message("O arquivo \"" + *arquivo + "\" não é uma imagem que possa ser lida.",
                     "Atenção", MsgIcon::Warning);
    return;
  }
  // An image larger than kLadoLogo on either side is scaled to a kLadoLogo square, ignoring its
  // proportions, so 200 x 50 is stretched. Declining keeps the current logo.
  if (imagem.width() > kLadoLogo || imagem.height() > kLadoLogo) {
    const std::string pergunta =
        "A imagem tem " + IntToStr(imagem.width()) + " x " + IntToStr(imagem.height()) +
        " pixels, maior que o logotipo (100 x 100).\nDeseja reduzi-la para 100 x 100 pixels?";
    if (dialogs_.Message(pergunta, "Informação", MsgIcon::Question, MsgButtons::YesNo) !=
        MsgResult::Yes)
      return;
    imagem = imagem.scaled(kLadoLogo, kLadoLogo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  // The shown logo changes only after the file is saved.
  if (!SalvaLogo(imagem)) return;
  logo_ = imagem;
  view_.SetImage("LogoClinica", logo_);
  view_.Repaint("LogoClinica");
}

bool TfrmFerramentas::SalvaLogo(const QImage& logo) {
  const std::string caminho = CaminhoLogo(ctx_.records.Paths.DirRaiz);
  // QSaveFile writes to a temporary file and replaces the logo only on commit, so a failed write
  // leaves the old file in place.
  QSaveFile arquivo(QString::fromStdString(caminho));
  if (arquivo.open(QIODevice::WriteOnly)) {
    QImageWriter writer(&arquivo, "BMP");
    // The image is converted to RGB32, which drops any alpha, before BMP encoding; both the write
    // and the commit must succeed.
    if (writer.write(logo.convertToFormat(QImage::Format_RGB32)) && arquivo.commit()) return true;
  }
  dialogs_.Message("Não foi possível gravar o logotipo em \"" + caminho + "\".", "ERRO",
                   MsgIcon::Error);
  return false;
}

void TfrmFerramentas::rbtEnableClick() {
  view_.SetEnabled("lblValIncremento", false);
  view_.SetEnabled("EdtIncMap", false);
}

void TfrmFerramentas::rbtDisableClick() {
  view_.SetEnabled("lblValIncremento", true);
  view_.SetEnabled("EdtIncMap", true);
}

void TfrmFerramentas::chkAutoPCapturaClick() {
  const bool on = view_.Checked("chkAutoPCaptura");
  view_.SetEnabled("lblDelayAutoPCaptura", on);
  view_.SetEnabled("edtDelayAutoPCaptura", on);
}

void TfrmFerramentas::chkExibeCeratPontualClick() {
  const bool on = view_.Checked("chkExibeCeratPontual");
  view_.SetEnabled("lblCor", on);
  view_.SetEnabled("cbCorCeratPontual", on);
}

void TfrmFerramentas::cbxIdiomaClick() {
  // The language goes into the record as soon as it is chosen, not at close.
  ctx_.records.SetText(ctx_.records.Infos.Idioma, view_.Text("cbxIdioma"));
}

void TfrmFerramentas::btnFecharClick() {
  view_.Close(1);
}

void TfrmFerramentas::EscrevePreferencias() {
  TBIniSettings& s = ctx_.settings;
  const TInfosZV& i = ctx_.records.Infos;
  auto str = [&](const char* section, const char* key, const std::string& text) {
    // str stores a text value. flag stores a control's check state as a boolean with an empty
    // text.
    s.WriteSetting("Str", section, key, text, false);
  };
  auto flag = [&](const char* section, const char* key, const std::string& control) {
    s.WriteSetting("Bool", section, key, {}, view_.Checked(control));
  };
  str("CLINICA", "Nome", view_.Text("edtNome"));
  str("CLINICA", "Endereco", view_.Text("edtEndereco"));
  str("CLINICA", "CidadeEst", view_.Text("edtCidadeEstado"));
  str("CLINICA", "TELEFONE", view_.Text("edtFone"));
  flag("CLINICA", "Opt1", "chkDadosClinica");
  flag("CLINICA", "Opt2", "chkNomeMedico");
  flag("CLINICA", "Opt3", "chkLogoClinica");
  // An empty field is filled with "0.50" in the window, so that is the value stored.
  if (view_.Text("EdtIncMap").empty()) view_.SetText("EdtIncMap", "0.50");
  const std::string incMap = view_.Text("EdtIncMap");
  double valor = 0;
  // A fixed increment that is not a number would leave the settings unreadable at the next
  // start: the stored one is kept and the operator told.
  if (TryStrToFloat(incMap, valor))
    str("OPCOES", "INCMAP", incMap);
  else
    dialogs_.Message("O incremento fixo \"" + incMap +
                         "\" não é um número (use o ponto como separador decimal). O valor "
                         "anterior foi mantido.",
                     "Atenção", MsgIcon::Warning);
  // AUTOINCMAP follows rbtDisable, the same button that enables the increment field.
  flag("OPCOES", "AUTOINCMAP", "rbtDisable");
  flag("OPCOES", "AUTOANEIS", "chkAneisAuto");
  str("OPCOES", "INDICECONF", IntToStr(view_.Value("edtValIndConf")));
  flag("OPCOES", "AUTOEXAME", "chkAutoExame");
  flag("OPCOES", "SalvarImagemCaptura", "chkSalvarCaptura");
  // A list with nothing selected writes back the value already in the record.
  str("OPCOES", "MapaPadraoNovoExame",
      TextoSelecionado("rgrMapaPadrao", i.MapaPadraoNovoExame ? i.MapaPadraoNovoExame : ""));
  flag("OPCOES", "sImagemCentral", "chkImgCentral");
  flag("OPCOES", "sImagemLateral", "chkImgLateral");
  str("OPCOES", "TIPOCERATOMETRIA",
      TextoSelecionado("cbTipoCeratometria", i.TipoCeratometria ? i.TipoCeratometria : ""));
  str("OPCOES", "QualidadeImagem", IntToStr(view_.Value("SpinEditQualidadeImagem")));
  str("OPCOES", "IDIOMA", view_.Text("cbxIdioma"));
  str("OPCOES", "TVLCENTRAL", view_.Text("edtTVlCentral"));
  str("OPCOES", "TINCREMENTO", view_.Text("edtTIncremento"));
  flag("OPCOES", "AUTOPCAPTURA", "chkAutoPCaptura");
  str("OPCOES", "DELAYAUTOPCAPTURA", view_.Text("edtDelayAutoPCaptura"));
  flag("MAPA", "EXIBEGRADE", "chkExibeGrade");
  flag("MAPA", "EXIBECERATOMETRIAPONTUAL", "chkExibeCeratPontual");
  str("MAPA", "CORCERATOMETRIAPONTUAL",
      TextoSelecionado("cbCorCeratPontual",
                       i.CorCeratometriaPontual ? i.CorCeratometriaPontual : ""));
}

void TfrmFerramentas::AtualizaRegistro() {
  const TBIniSettings& s = ctx_.settings;
  TZVRecords& r = ctx_.records;
  TInfosZV& i = r.Infos;
  // Convert everything first, so a value that does not convert leaves the record whole.
  const int indiceConf = s.IndiceConf(), qualidade = s.QualidadeImagem();
  const double incMap = s.IncMap();
  i.IndiceConf = indiceConf;
  i.IncMap = incMap;
  i.QualidadeImagem = qualidade;
  i.AutoAneis = s.AutoAneis();
  i.AutoIncMap = s.AutoIncMap();
  i.AutoExame = s.AutoExame();
  r.SetText(i.ClinicaNome, s.ClinicaNome());
  r.SetText(i.ClinicaEndereco, s.ClinicaEndereco());
  r.SetText(i.ClinicaCidadeEst, s.ClinicaCidadeEst());
  r.SetText(i.ClinicaTelefone, s.ClinicaTelefone());
  i.SalvarImagemCaptura = s.SalvarImagemCaptura();
  r.SetText(i.MapaPadraoNovoExame, s.MapaPadraoNovoExame());
  i.SalvarImagemCentral = s.SalvarImagemCentral();
  i.SalvarImagemLateral = s.SalvarImagemLateral();
  r.SetText(i.TipoCeratometria, s.TipoCeratometria());
  r.SetText(i.Idioma, s.Idioma());
  i.ExibeGrade = s.ExibeGrade();
  i.ExibeCeratometriaPontual = s.ExibeCeratometriaPontual();
  r.SetText(i.CorCeratometriaPontual, s.CorCeratometriaPontual());
  i.TvlCentral = s.TvlCentral();
  i.TIncremento = s.TIncremento();
  i.AutoPCaptura = s.AutoPCaptura();
  i.DelayAutoPCaptura = s.DelayAutoPCaptura();
}

void TfrmFerramentas::FormClose() {
  // A second close call writes nothing.
  if (fechado_) return;
  fechado_ = true;
  try {
    EscrevePreferencias();
  } catch (const IoError& e) {
    dialogs_.Message(std::string("As preferências não puderam ser gravadas.\n") + e.what(), "ERRO",
                     MsgIcon::Error);
    // A write failure skips the reload, so the record keeps its values.
    return;
  }
  // When the tools part cannot be loaded, the record stays as it was and the modules tab is not
  // shown again.
  if (!ctx_.settings.LoadToolsSubset(ctx_.records.Infos.Modelo)) return;
  try {
    AtualizaRegistro();
  } catch (const ConvertError& e) {
    dialogs_.Message(std::string("Uma preferência gravada não pôde ser lida.\n") + e.what(), "ERRO",
                     MsgIcon::Error);
  }
  view_.SetVisible("tshModulos", true);
}

}  // namespace zv
