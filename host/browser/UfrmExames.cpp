/*
 * Drives the exam browser: patients are listed under a doctor filter, the chosen patient's exams
 * are listed, and the highlighted exam can be shown, edited, mapped, exported or deleted. The data
 * flows one way. ListaPacientes picks a row, DBGridPacientesSelect sets codPaciente_, ListaExames
 * refills the exam list, and AtualizaPainel redraws the info panel from exame_. SelecionaExame is
 * where exame_ and its orthokeratology values orto_ are set. Map modules are loaded per call and
 * freed when the call ends, and InfosDaChamada lends them ring and cone values meanwhile. When
 * exemplos_ is set, the same list holds bundled examples read from DirExemplos instead of exams.
 */
#include "UfrmExames.h"

#include <QDate>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "CabecalhoExame.h"
#include "Errors.h"
#include "ExportaDicom.h"
#include "ExportaExame.h"
#include "GanchosNavegador.h"
#include "LancamentoMapas.h"
#include "ModuleLibrary.h"
#include "NumberFormat.h"
#include "RastreamentoCeratocone.h"
#include "Streams.h"
#include "TamanhosColunas.h"
#include "TextFile.h"
#include "UBArquivosExame.h"
#include "UBJpeg.h"
#include "UBMapaDLL.h"
#include "UBMapasDLL.h"
#include "UBPrivateProfile.h"
#include "UDArquivos.h"
#include "UDExames.h"

namespace zv::browser {

namespace {

// Prefix of every map failure message; the caller appends a code or reason after it, such as "1"
// plus the conversion error text.
const std::string kErroMapa = "Não foi possível processar o mapa selecionado. ";

// TInfosZV.NumAneis and TipoCone set for one module call and given back afterwards.
class InfosDaChamada {
 public:
  // The previous values are saved before being overwritten. TipoCone is pointed at the member copy
  // texto_, so the pointer stays valid only while this object lives. numAneis is narrowed to
  // uint8_t, so a value above 255 wraps.
  InfosDaChamada(TZVRecords& r, int numAneis, const std::string& cone)
      : r_(r), aneis_(r.Infos.NumAneis), cone_(r.Infos.TipoCone), texto_(cone) {
    r.Infos.NumAneis = static_cast<uint8_t>(numAneis);
    r.Infos.TipoCone = texto_.c_str();
  }
  // Restores on scope exit, exceptions included. A stack instance must be declared before the
  // module call and must outlive it.
  ~InfosDaChamada() {
    r_.Infos.NumAneis = aneis_;
    r_.Infos.TipoCone = cone_;
  }

 private:
  TZVRecords& r_;
  uint8_t aneis_;
  const char* cone_;
  // Owns the characters that TipoCone points at for the duration of the call.
  std::string texto_;
};

// Null C strings from the records, such as path fields, become empty so they can be concatenated.
std::string Texto(const char* s) {
  return s ? s : "";
}

// The tables of the exams of one multi-map call, one entry per chosen exam; orthokeratology
// values default to zeros, at least four entries as the module reads four.
struct TabelasMultiMapa {
  // Every slot is value-initialised. For example, n = 2 gives two pixel tables but four value
  // entries, and the two spare value entries stay zero.
  explicit TabelasMultiMapa(size_t n)
      : pixels(n), dioptrias(n), aneis(n), pupilas(n), valores(std::max<size_t>(n, 4)) {}
  std::vector<TMatrizAngAnel> pixels, dioptrias;
  std::vector<TMatrizAng> aneis;
  std::vector<TPupila> pupilas;
  std::vector<TValoresOrto> valores;
  // Copies whatever exam the map operation last loaded into slot k, so LoadExam for that exam must
  // come first.
  void CopiaDe(size_t k, const TBMapOperation& op) {
    op.GetDioptreTable(dioptrias[k]);
    op.GetPixelTable(pixels[k]);
    op.GetRingCounts(aneis[k]);
    op.GetPupil(pupilas[k]);
  }
};

// Runs the loaded multi-map module's wizard on the candidate lines: Horvat's Wizard takes the
// argument list with the orthokeratology flag (its lines carry the type prefix), every other
// module the standard one.
int32_t ChamaWizard(bool horvat, void* janela, const std::vector<std::string>& candidatos,
                    MemoryStream& selecionados, MemoryStream& extra, TInfosZV infos) {
  // Candidates go into a stream one per line and are rewound so the module reads them from the
  // start.
  MemoryStream lista;
  StreamWriteLines(lista.Handle(), candidatos);
  StreamRewind(lista.Handle());
  // When the orthokeratology entry is not exported by the module, the standard Wizard is used even
  // for the Horvat kind.
  if (horvat && UBMapasDLL::WizardOrto)
    return UBMapasDLL::WizardOrto(janela, lista.Handle(), selecionados.Handle(), extra.Handle(), 1,
                                  infos);
  return UBMapasDLL::Wizard(janela, lista.Handle(), selecionados.Handle(), extra.Handle(), infos);
}

// Calls the loaded multi-map module: Kandor's ProcessaMapas takes the orthokeratology argument
// list, every other module the standard one.  Calling Kandor with the standard list would hand
// it tables where it reads values.
void ChamaProcessaMapas(bool kandor, void* janela, std::vector<TZVStream*>& cabecalhos,
                        TabelasMultiMapa& t, TZVStream* extra, TInfosZV infos) {
  // The exam count is passed as int32 alongside each table pointer, so every table must hold at
  // least count entries.
  const int32_t count = static_cast<int32_t>(cabecalhos.size());
  const TDadosPac dados{cabecalhos.data(), count};
  // When kandor is set but ProcessaMapasOrto is absent, neither branch runs and no map is
  // produced.
  if (kandor && UBMapasDLL::ProcessaMapasOrto) {
    UBMapasDLL::ProcessaMapasOrto(janela, dados, {t.pixels.data(), count},
                                  {t.dioptrias.data(), count}, t.valores.data(), infos);
  } else if (!kandor) {
    // The wizard wrote into extra, so it is rewound for the module to read from its beginning.
    StreamRewind(extra);
    UBMapasDLL::ProcessaMapas(janela, dados, {t.pixels.data(), count}, {t.aneis.data(), count},
                              {t.dioptrias.data(), count}, {t.pupilas.data(), count}, count, extra,
                              infos);
  }
}

}  // namespace

// Captions of the example groups; the index of each caption is the grupo that ItensExemplo and
// GridExemplosSelectCell take, with index 5 being orthokeratology.
const std::vector<std::string> kGruposExemplos = {"Ceratocone - Central",
                                                  "Ceratocone - Periférico",
                                                  "Astigmatismo - Regular",
                                                  "Astigmatismo - Iregular",
                                                  "Normal",
                                                  "Ortoceratologia"};

// Group 1, for example, yields "OD - Periférico01" to "OD - Periférico04" and then "OS -
// Periférico05" and "OS - Periférico06". Group 5 yields "Orto01" to "Orto04", and any index
// outside 0..5 yields an empty list.
std::vector<std::string> ItensExemplo(int grupo) {
  static const char* const nomes[] = {"Central0", "Periférico0", "Regular0", "Irregular0",
                                      "Normal0"};
  std::vector<std::string> itens;
  if (grupo == 5) {
    for (int i = 1; i <= 4; ++i) itens.push_back("Orto0" + std::to_string(i));
    return itens;
  }
  if (grupo < 0 || grupo > 4) return itens;
  // Items 1 to 4 carry the right-eye prefix and items 5 and 6 the left-eye prefix.
  for (int i = 1; i <= 6; ++i)
    itens.push_back((i <= 4 ? "OD - " : "OS - ") + std::string(nomes[grupo]) + std::to_string(i));
  return itens;
}

// A prefix test: rfind anchored at position 0 matches only at the start of the item.
bool ExemploOrto(const std::string& item) {
  return item.rfind("Orto", 0) == 0;
}

// Drops the five-character eye prefix, so "OS - Normal05" becomes "Normal05", the directory name
// under DirExemplos. Orthokeratology items carry no prefix and are kept whole.
std::string NomeExemplo(const std::string& item) {
  return ExemploOrto(item) || item.size() < 5 ? item : item.substr(5);
}

// A 1024x768 screen gives a ratio of 1.33, which falls in the second band {0.63, 0.75}. 1280x1024
// gives 1.25, the first band. 1920x1080 gives 1.78, the last. A zero height gives ratio 0 and so
// the first band.
ProporcaoGrade ProporcaoPorTela(double largura, double altura) {
  const double razao = altura > 0 ? largura / altura : 0;
  if (razao < 1.3) return {0.79, 0.855};
  if (razao < 1.4) return {0.63, 0.75};
  return {0.70, 0.80};
}

TfrmExames::TfrmExames(FormView& view, AmbienteNavegador ambiente)
    : view_(view), amb_(std::move(ambiente)), db_(amb_.dm) {}

// ------------------------------------------------------------------ patients and doctors

// The settings object keeps what it read at start; the browser's own close writes these keys
// since, so each opening reads them from the file.
std::string TfrmExames::LidoDoArquivo(const char* chave) const {
  // A missing key comes back as an empty string, and so does any exception. Callers then treat an
  // unreadable file as having no active doctor or patient.
  try {
    return ReadProfileString(amb_.settings.IniFileName(), "CLINICA", chave).value_or("");
  } catch (const std::exception&) {
    return {};
  }
}

bool TfrmExames::MiniMapaAutomatico() const {
  // Read from the file for the same reason as LidoDoArquivo. Only when that read throws is the
  // value held by the settings object used.
  try {
    return amb_.settings.ReadSetting(amb_.settings.IniFileName(), "Bool", "OPCOES",
                                     "AUTOMINIMAPA") == "True";
  } catch (const std::exception&) {
    return amb_.settings.AutoMiniMapa();
  }
}

// The order matters. The doctors are filled before ListaPacientes because the listing reads the
// filter. codPaciente_ is zeroed first so the listing finds the patient saved at the last close by
// name.
void TfrmExames::FormShow() {
  view_.SetVisible("tbExameOrto1", true);
  view_.SetVisible("tbExameOrto2", true);
  view_.SetChecked("cBoxMiniMapa", MiniMapaAutomatico());
  codPaciente_ = 0;
  LimpaExame();
  exemplos_ = false;
  PreencheMedicos();
  ListaPacientes(true);
  view_.SetItemIndex("pcExames", 0);
  view_.SetVisible("pnlFindPac", false);
}

void TfrmExames::PreencheMedicos() {
  // The list holds the doctor names, then the "without exams" entry when the database reports such
  // patients, then the "all" entry whenever the list is non-empty.
  medicos_ = db_.NomesMedicos();
  std::vector<std::string> itens = medicos_;
  if (db_.HaPacientesSemExames()) itens.push_back(kFiltroSemExames);
  if (!itens.empty()) itens.push_back(kFiltroTodos);
  view_.SetItems("CBMedicos", itens);
  const std::string ativo = LidoDoArquivo("MEDICOATIVO");
  // The default is the last entry, which is "all" whenever anything is listed, or -1 for an empty
  // combo. A saved active doctor found among the entries replaces it.
  int indice = static_cast<int>(itens.size()) - 1;
  for (size_t i = 0; i < itens.size(); ++i)
    if (!ativo.empty() && itens[i] == ativo) indice = static_cast<int>(i);
  view_.SetItemIndex("CBMedicos", indice);
}

void TfrmExames::RecarregaMedicos() {
  // Keeps the chosen filter across the refill. If that text is no longer offered, the default
  // chosen by PreencheMedicos stays.
  const std::string filtro = TextoFiltro();
  PreencheMedicos();
  SelecionaFiltro(filtro);
}

// Selects the doctor filter entry `texto`; false when it is not offered.
bool TfrmExames::SelecionaFiltro(const std::string& texto) {
  const auto itens = view_.Items("CBMedicos");
  const auto it = std::find(itens.begin(), itens.end(), texto);
  if (it == itens.end()) return false;
  view_.SetItemIndex("CBMedicos", static_cast<int>(it - itens.begin()));
  return true;
}

void TfrmExames::SelecionaPaciente(int codPaciente, const std::string& filtroMedico) {
  // Falling back to "all" guarantees the patient's row can be listed whatever filter was asked
  // for.
  if (!SelecionaFiltro(filtroMedico)) SelecionaFiltro(kFiltroTodos);
  // Set before listing so ListaPacientes selects this patient's row by code.
  codPaciente_ = codPaciente;
  ListaPacientes(porNome_);
}

std::string TfrmExames::TextoFiltro() const {
  // Empty when nothing is selected or the index is stale; FiltroAtual treats that like "all".
  const auto itens = view_.Items("CBMedicos");
  const int i = view_.ItemIndex("CBMedicos");
  return i >= 0 && i < static_cast<int>(itens.size()) ? itens[static_cast<size_t>(i)] : "";
}

FiltroPacientes TfrmExames::FiltroAtual() {
  // Empty text and "all" give a default-constructed filter. A doctor's name is turned into the
  // doctor's code through the database.
  const std::string f = TextoFiltro();
  if (f.empty() || f == kFiltroTodos) return {};
  if (f == kFiltroSemExames) return {FiltroPacientes::Tipo::SemExames, 0};
  return {FiltroPacientes::Tipo::Medico, db_.CodigoMedico(f)};
}

void TfrmExames::ListaPacientes(bool porNome) {
  // The sort order is kept in porNome_ so that later refreshes (button handlers, deletions,
  // searches) keep the order the operator chose.
  porNome_ = porNome;
  pacientes_ = db_.Pacientes(FiltroAtual(), porNome);
  std::vector<std::string> nomes;
  nomes.reserve(pacientes_.size());
  for (const auto& p : pacientes_) nomes.push_back(p.nome);
  view_.SetItems("DBGridPacientes", nomes);
  // The current patient stays selected; with the filter of the active doctor the active
  // patient is found again.
  int linha = pacientes_.empty() ? -1 : 0;
  // The saved patient name is only looked for when the current filter is the one saved with it,
  // which keeps a name from another doctor's list from being picked.
  const bool filtroAtivo = TextoFiltro() == LidoDoArquivo("MEDICOATIVO");
  const std::string ativo = LidoDoArquivo("PACIENTEATIVO");
  for (size_t i = 0; i < pacientes_.size(); ++i) {
    // With a patient code set, the match is by code. Only with code 0, as after FormShow, is the
    // match by the saved name. With no match, row 0 is selected, or -1 for an empty list.
    if (codPaciente_ ? pacientes_[i].codigo == codPaciente_
                     : filtroAtivo && pacientes_[i].nome == ativo) {
      linha = static_cast<int>(i);
      break;
    }
  }
  // Selecting the row sets codPaciente_ and cascades through DBEditControleChange to the labels
  // and the exam list.
  DBGridPacientesSelect(linha);
}

void TfrmExames::CBMedicosChange() {
  ListaPacientes(porNome_);
}
void TfrmExames::tbOrdemAlfaClick() {
  ListaPacientes(true);
}
void TfrmExames::tbOrdemCriacaoClick() {
  ListaPacientes(false);
}

void TfrmExames::DBGridPacientesSelect(int linha) {
  view_.SetItemIndex("DBGridPacientes", linha);
  // An out-of-range row, -1 included, sets codPaciente_ to 0, which ListaExames and the patient
  // buttons treat as no patient.
  codPaciente_ = linha >= 0 && linha < static_cast<int>(pacientes_.size())
                     ? pacientes_[static_cast<size_t>(linha)].codigo
                     : 0;
  DBEditControleChange();
}

void TfrmExames::MostraPaciente() {
  // A linear search in which the last match wins. With no match, all four labels are blanked. The
  // code is zero-padded by FormatFloat, so 7 shows as "0007".
  const PacienteLinha* p = nullptr;
  for (const auto& q : pacientes_)
    if (q.codigo == codPaciente_) p = &q;
  view_.SetText("lblPacienteID", p ? FormatFloat("0000", p->codigo) : "");
  view_.SetText("lblConvenio", p ? p->convenio : "");
  view_.SetText("lblUltExame", p ? p->ultimoExame : "");
  view_.SetText("lblTotalExames", p ? std::to_string(p->totalExames) : "");
}

void TfrmExames::DBEditControleChange() {
  MostraPaciente();
  ListaExames();
}

void TfrmExames::CBoxExamesClick() {
  ListaExames();
}

void TfrmExames::edtFindGridChange() {
  // Moves the grid to the first listed patient whose name begins with the typed text.
  const std::string texto = MaiusculaAcentos(view_.Text("edtFindGrid"));
  if (texto.empty()) return;
  for (size_t i = 0; i < pacientes_.size(); ++i) {
    if (MaiusculaAcentos(pacientes_[i].nome).rfind(texto, 0) == 0) {
      DBGridPacientesSelect(static_cast<int>(i));
      return;
    }
  }
}

// ------------------------------------------------------------------------------ exams

void TfrmExames::LimpaExame() {
  // Clears the exam and its orthokeratology values and disables the buttons that need an exam. The
  // panel is left to the caller, which usually runs AtualizaPainel next.
  exame_.reset();
  orto_ = {};
  view_.SetEnabled("tbtExcluirExame", false);
  view_.SetEnabled("tbLaudo", false);
}

void TfrmExames::ListaExames() {
  // Clears the exam first, so after any refresh no exam is selected until a row is chosen again.
  LimpaExame();
  exames_.clear();
  figuras_.clear();
  if (codPaciente_) {
    const FiltroPacientes f = FiltroAtual();
    // Only a doctor filter with CBoxExames unchecked restricts the list to that doctor's exams.
    // Every other case passes 0 to the query.
    const bool todos = f.tipo != FiltroPacientes::Tipo::Medico || view_.Checked("CBoxExames");
    exames_ = db_.Exames(codPaciente_, todos ? 0 : f.codigoMedico);
  }
  std::vector<std::string> legendas;
  for (const auto& e : exames_) {
    legendas.push_back(LegendaExame(e));
    // figuras_ runs in parallel with the legends: 3 for an orthokeratology exam, 1 otherwise.
    figuras_.push_back(e.Orto() ? 3 : 1);
  }
  view_.SetItems("lswPrincipal", legendas);
  int total = 0;
  for (const auto& p : pacientes_)
    if (p.codigo == codPaciente_) total = p.totalExames;
  // The checkbox shows only when the filter hides some exams, or while it is checked so it can be
  // unchecked. For example, 3 exams listed of 5 in total makes it visible.
  view_.SetVisible("CBoxExames",
                   static_cast<int>(exames_.size()) < total || view_.Checked("CBoxExames"));
  AtualizaPainel();
}

std::string TfrmExames::NomePaciente() const {
  for (const PacienteLinha& p : pacientes_)
    if (p.codigo == codPaciente_) return p.nome;
  return {};
}

std::string TfrmExames::MedicoDoFiltro() const {
  // Reads the same combo the same way as TextoFiltro.
  const auto itens = view_.Items("CBMedicos");
  const int i = view_.ItemIndex("CBMedicos");
  return i >= 0 && i < static_cast<int>(itens.size()) ? itens[static_cast<size_t>(i)] : "";
}

std::optional<ExameLinha> TfrmExames::ExameDaLegenda(const std::string& legenda) {
  // The legend text is the lookup key, together with the current patient's code.
  return db_.SelecionaExame(codPaciente_, legenda);
}

int TfrmExames::SelecionaLegenda(const std::string& legenda) {
  const auto e = ExameDaLegenda(legenda);
  // Gives -1 when no exam carries this legend.
  return e ? e->codigo : -1;
}

// The one place the exam the browser acts on changes: always the highlighted row's exam.
bool TfrmExames::SelecionaExame(const std::string& legenda) {
  auto e = ExameDaLegenda(legenda);
  if (!e) return false;
  exame_ = e;
  // Orthokeratology values are read only for orthokeratology exams. Any other exam gets a
  // default-constructed set, so orto_ never holds a previous exam's values.
  orto_ = e->Orto() ? db_.ValoresOrto(e->codigo) : ValoresOrtoExame{};
  return true;
}

bool TfrmExames::DescartaEdicaoPendente(int indice) {
  // Returns true when the highlight may move. That is the case with no exam, when the target row
  // is the current exam's own row, or when neither edit box differs from the cached text.
  if (!exame_) return true;
  const auto itens = view_.Items("lswPrincipal");
  const std::string atual = LegendaExame(*exame_);
  if (indice >= 0 && indice < static_cast<int>(itens.size()) &&
      itens[static_cast<size_t>(indice)] == atual)
    return true;
  // Only enabled boxes count: the SpeedButtons enable them for editing and saving disables them
  // again, so a disabled box holds no pending edit.
  const bool diag = view_.Enabled("dbDiag") && view_.Text("dbDiag") != exame_->diag;
  const bool obs = view_.Enabled("dbObs") && view_.Text("dbObs") != exame_->observacao;
  if (!diag && !obs) return true;
  if (amb_.dialogs->Message("Deseja descartar as alterações do diagnóstico (ou das observações) "
                            "deste exame, que ainda não foram gravadas?",
                            "Confirmação", MsgIcon::Question,
                            MsgButtons::YesNo) == MsgResult::Yes) {
    view_.SetEnabled("dbDiag", false);
    view_.SetEnabled("dbObs", false);
    return true;
  }
  // When the operator keeps the edit, the highlight goes back to the current exam's row and the
  // caller must not continue.
  const auto onde = std::find(itens.begin(), itens.end(), atual);
  if (onde != itens.end())
    view_.SetItemIndex("lswPrincipal", static_cast<int>(onde - itens.begin()));
  return false;
}

void TfrmExames::lswPrincipalSelectItem(int indice) {
  // An index of -1 never matches a row, so the pending-edit question is asked whenever edits
  // exist.
  if (!DescartaEdicaoPendente(indice)) return;
  view_.SetItemIndex("lswPrincipal", indice);
  const auto itens = view_.Items("lswPrincipal");
  // On the examples page only the highlight moves; no exam is loaded, since the items name
  // examples, not database rows.
  if (exemplos_ || indice < 0 || indice >= static_cast<int>(itens.size())) return;
  if (!SelecionaExame(itens[static_cast<size_t>(indice)])) {
    LimpaExame();
    amb_.dialogs->Message("Erro ao selecionar o exame.", "Erro", MsgIcon::Error);
    return;
  }
  view_.SetEnabled("tbtExcluirExame", true);
  const FiltroPacientes f = FiltroAtual();
  // The report button needs a doctor filter and an exam whose responsible doctor is that doctor.
  view_.SetEnabled("tbLaudo",
                   f.tipo == FiltroPacientes::Tipo::Medico && exame_->codResp == f.codigoMedico);
  // A hidden panel is not redrawn here; toggling it visible runs AtualizaPainel.
  if (view_.Visible("pnlInfoExame")) AtualizaPainel();
}

void TfrmExames::lswPrincipalDblClick() {
  // Toggling runs AtualizaPainel, which draws or clears the mini map according to the new
  // visibility.
  view_.SetVisible("pnlInfoExame", !view_.Visible("pnlInfoExame"));
  AtualizaPainel();
}

void TfrmExames::AtualizaPainel() {
  // Without an exam, every field is blanked, the cone choice is cleared and the mini map is
  // cleared.
  if (!exame_) {
    for (const char* c : {"lblData", "lblHora", "lblOlho", "lblResponsavel", "lblExameID",
                          "lblIndiceConf", "dbDiag", "dbObs"})
      view_.SetText(c, "");
    view_.SetItemIndex("rgTipoCone", -1);
    view_.SetVisible("pnlOrto", false);
    LimpaMiniMapa();
    return;
  }
  const ExameLinha& e = *exame_;
  view_.SetText("lblData", FormatDateTime("dd/mm/yyyy", e.data));
  view_.SetText("lblHora", FormatDateTime("HH:nn:ss", e.hora));
  view_.SetText("lblOlho", TextoOlho(e.olho == "OD"));
  view_.SetText("lblResponsavel", db_.NomeMedico(e.codResp));
  const FiltroPacientes f = FiltroAtual();
  const bool doFiltro = f.tipo == FiltroPacientes::Tipo::Medico && e.codResp == f.codigoMedico;
  // Navy when the exam belongs to the filtered doctor, red otherwise, including under "all".
  corResponsavel_ = doFiltro ? "navy" : "red";
  view_.SetText("lblExameID", FormatFloat("0000", e.codigo));
  view_.SetText("lblIndiceConf", FormatFloat("0.00", e.indConf) + "%");
  view_.SetText("dbDiag", e.diag);
  view_.SetText("dbObs", e.observacao);
  // Both boxes start read-only, so DescartaEdicaoPendente sees no pending edit on a freshly shown
  // exam.
  view_.SetEnabled("dbDiag", false);
  view_.SetEnabled("dbObs", false);
  // Text "1" to "4" maps to radio index 0 to 3, so "3" selects index 2. Empty or non-numeric text
  // (atoi gives 0) and out-of-range values select none.
  const int cone = e.tipoCone.empty() ? 0 : std::atoi(e.tipoCone.c_str());
  view_.SetItemIndex("rgTipoCone", cone >= 1 && cone <= 4 ? cone - 1 : -1);
  view_.SetVisible("pnlOrto", e.Orto());
  if (e.Orto()) {
    view_.SetText("lblDIV", FormatFloat("0.00", orto_.div));
    view_.SetText("lblR0", FormatFloat("0.00", orto_.r0));
    view_.SetText("lblSAG", FormatFloat("0.00", orto_.sag));
  }
  // The picture is drawn only with the checkbox checked and the panel shown. Otherwise it is
  // cleared, and the screening line alone is computed while the panel is shown.
  if (view_.Checked("cBoxMiniMapa") && view_.Visible("pnlInfoExame")) {
    DesenhaMiniMapa();
  } else {
    LimpaMiniMapa();
    if (view_.Visible("pnlInfoExame")) MostraRastreamento();
  }
}

// The screening line without the picture: the same module call, about 25 ms with the exam's
// files, so the line is there whether or not the mini map is drawn.  Without the module or the
// files the line stays empty; the mini map, when asked for, says why.
void TfrmExames::MostraRastreamento() {
  // Requires exame_ to be set, since VisualizaExame dereferences it; both callers check this
  // first.
  const VisualizacaoExame v = VisualizaExame();
  view_.SetText("lblRastreamento", v.feita ? LinhaRastreamento(LeRastreamento(v.indices)) : "");
}

std::string TfrmExames::DirPaciente() const {
  // For patient 12 this gives "<DirExames>/12"; each exam's files sit one level below, in a
  // directory named by the exam code.
  return Texto(amb_.records.Paths.DirExames) + "/" + std::to_string(codPaciente_);
}

// The picture and the screening line belong to the exam drawn last; both go together.
void TfrmExames::LimpaMiniMapa() {
  view_.SetImage("imgVisualizar", QImage());
  view_.SetText("lblRastreamento", "");
  // Zero matches no exam code, so the next DesenhaMiniMapa draws again.
  miniMapaDe_ = 0;
}

TfrmExames::VisualizacaoExame TfrmExames::VisualizaExame() {
  // Requires exame_. The exam directory is loaded into the shared map operation and its tables
  // copied before the module runs. Every return after the module load frees it through
  // LiberaAoSair. Module success is judged only by whether the Visualizar entry is present.
  VisualizacaoExame v;
  try {
    if (!amb_.mapOperation.LoadExam(DirPaciente() + "/" + std::to_string(exame_->codigo))) {
      v.erro = kErroMapa + "1";
      return v;
    }
  } catch (const ConvertError& erro) {
    v.erro = kErroMapa + "1\n" + erro.what();
    return v;
  }
  auto tabelas = std::make_unique<TabelasExame>();
  tabelas->CopiaDe(amb_.mapOperation);
  const std::string modulo = Texto(amb_.records.Paths.DirMapas) + "/" + ModuleFileName("Pelmo");
  UBMapaDLL::CarregaModulo(modulo);
  LiberaAoSair libera(&UBMapaDLL::LiberaModulo);
  if (!UBMapaDLL::Visualizar) {
    v.erro = kErroMapa + "ERROMAP02";
    return v;
  }
  MemoryStream bitmap;
  // Ring count and cone type of this exam are lent to the module for this call only and restored
  // when infos leaves scope.
  InfosDaChamada infos(amb_.records, exame_->numAnel, exame_->tipoCone);
  UBMapaDLL::Visualizar(amb_.handle, bitmap.Handle(), nullptr, 0, tabelas->cx, tabelas->cy,
                        &tabelas->pixels, &tabelas->aneis, &tabelas->dioptrias, &tabelas->pupila,
                        &v.indices, 0, amb_.records.Infos);
  const std::string& bytes = bitmap.Bytes();
  // The module writes a BMP into the stream. If decoding fails, the image is null while feita is
  // still set, so the indices are used anyway.
  v.figura = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                              static_cast<int>(bytes.size()), "BMP");
  v.feita = true;
  return v;
}

void TfrmExames::DesenhaMiniMapa() {
  if (!exame_) {
    amb_.dialogs->Message("Selecione um exame.", "Erro", MsgIcon::Error);
    return;
  }
  // The mini map is cached per exam code: redrawing the same exam is skipped unless miniMapaDe_
  // has been reset.
  if (exame_->codigo == miniMapaDe_) return;
  const VisualizacaoExame v = VisualizaExame();
  // On failure the reason goes to a dialog, and the picture and miniMapaDe_ stay as they were.
  if (!v.feita) {
    amb_.dialogs->Message(v.erro, "Erro", MsgIcon::Error);
    return;
  }
  view_.SetImage("imgVisualizar", v.figura);
  view_.SetText("lblRastreamento", LinhaRastreamento(LeRastreamento(v.indices)));
  miniMapaDe_ = exame_->codigo;
}

void TfrmExames::imgVisualizarClick() {
  if (!exame_) {
    amb_.dialogs->Message("Selecione um exame.", "Erro", MsgIcon::Error);
    return;
  }
  // Resetting the cache forces a fresh module call even for the exam already shown.
  miniMapaDe_ = 0;
  DesenhaMiniMapa();
}

void TfrmExames::cBoxMiniMapaClick() {
  const bool marcado = view_.Checked("cBoxMiniMapa");
  // The setting is written only when it differs from the file's value, so the file changes only on
  // a real toggle.
  if (marcado != MiniMapaAutomatico())
    amb_.settings.WriteSetting("Bool", "OPCOES", "AUTOMINIMAPA", "", marcado);
  if (marcado && exame_) DesenhaMiniMapa();
  // Unchecking clears the picture together with its line, then recomputes the line alone when the
  // panel is open.
  if (!marcado) {
    LimpaMiniMapa();
    if (exame_ && view_.Visible("pnlInfoExame")) MostraRastreamento();
  }
}

void TfrmExames::SpeedButton2Click() {
  // Enabling the box is what marks it editable; DescartaEdicaoPendente and SpeedButton1Click rely
  // on this state.
  view_.SetEnabled("dbDiag", true);
}
void TfrmExames::SpeedButton3Click() {
  view_.SetEnabled("dbObs", true);
}

// A memo longer than its column is told and kept in its box for the operator to shorten.
bool TfrmExames::TextoCabe(const char* memo, const char* campo, const char* coluna) {
  // The column size comes from the EXAMES table. An empty refusal text means the memo fits.
  const std::string recusa =
      data::TextoLongoDemais(campo, view_.Text(memo), data::TamanhoColuna("EXAMES", coluna));
  if (!recusa.empty()) amb_.dialogs->Message(recusa, "Atenção", MsgIcon::Warning);
  return recusa.empty();
}

void TfrmExames::SpeedButton1Click() {
  // After saving, the cached exam takes the new text so later pending-edit checks compare against
  // what is stored, and the box returns to read-only.
  if (!exame_ || !TextoCabe("dbDiag", "O diagnóstico", "DIAG")) return;
  data::TDExames(amb_.dm).AtualizaDiagnostico(exame_->codigo, view_.Text("dbDiag"));
  exame_->diag = view_.Text("dbDiag");
  view_.SetEnabled("dbDiag", false);
}

void TfrmExames::SpeedButton4Click() {
  // Same sequence as the diagnosis, for the observation column.
  if (!exame_ || !TextoCabe("dbObs", "A observação", "OBSERVACAO")) return;
  data::TDExames(amb_.dm).AtualizaObservacao(exame_->codigo, view_.Text("dbObs"));
  exame_->observacao = view_.Text("dbObs");
  view_.SetEnabled("dbObs", false);
}

void TfrmExames::rgTipoConeClick() {
  // Radio index 0 to 3 is stored as cone type 1 to 4 (index 2 becomes "3"), the inverse of the
  // mapping in AtualizaPainel; a cleared choice (-1) stores nothing.
  const int indice = view_.ItemIndex("rgTipoCone");
  if (!exame_ || indice < 0) return;
  data::TDExames(amb_.dm).AtualizaTipoCone(exame_->codigo, indice + 1);
  exame_->tipoCone = std::to_string(indice + 1);
}

// ------------------------------------------------------------------------- single map

void TfrmExames::MostraAviso() {
  // The notice is hidden by Timer1Timer after one second. Error paths call Timer1Timer directly to
  // hide it sooner.
  if (amb_.aviso) amb_.aviso->Mostra();
  view_.SetTimer("Timer1", true, 1000);
}

void TfrmExames::Timer1Timer() {
  if (amb_.aviso) amb_.aviso->Esconde();
  view_.SetTimer("Timer1", false, 1000);
}

void TfrmExames::MapaClick(const std::string& caption) {
  // The button caption is turned into the module's file name. On the examples page the highlighted
  // item names the example; otherwise the exam in exame_ is used.
  const std::string arquivo = ModuleFileName(caption);
  const auto itens = view_.Items("lswPrincipal");
  const int indice = view_.ItemIndex("lswPrincipal");
  if (indice < 0 || indice >= static_cast<int>(itens.size())) {
    amb_.dialogs->Message("Por favor, selecione um exame para que o mapa possa ser exibido.",
                          "Atenção", MsgIcon::Warning);
    return;
  }
  if (exemplos_)
    MapaExemplo(arquivo, NomeExemplo(itens[static_cast<size_t>(indice)]));
  else
    MapaExame(arquivo);
}

void TfrmExames::MapaExemplo(const std::string& arquivo, const std::string& nome) {
  // Examples are loaded from DirExemplos under the name NomeExemplo derived from the item.
  if (!amb_.mapOperation.LoadExam(Texto(amb_.records.Paths.DirExemplos) + "/" + nome)) {
    amb_.dialogs->Message(kErroMapa + "ERROMAP02", "Erro", MsgIcon::Error);
    return;
  }
  auto t = std::make_unique<TabelasExame>();
  t->CopiaDe(amb_.mapOperation);
  MemoryStream cabecalho;
  StreamWriteLines(cabecalho.Handle(), CabecalhoExemplo(nome));
  StreamRewind(cabecalho.Handle());
  // Examples are always mapped with 16 rings and cone type "2".
  InfosDaChamada infos(amb_.records, 16, "2");
  // Orthokeratology examples carry no SAG, DIV or R0 of their own: zeros, and no images.
  const double valores[3] = {0, 0, 0};
  LancaMapa(arquivo, *t, cabecalho.Handle(), nullptr, nullptr,
            ExemploOrto(nome) ? valores : nullptr);
}

void TfrmExames::MapaExame(const std::string& arquivo) {
  // Reached only from MapaClick when not on the examples page, but exame_ can still be empty if no
  // row was successfully selected.
  if (!exame_) {
    amb_.dialogs->Message("Por favor, selecione um exame para que o mapa possa ser exibido.",
                          "Atenção", MsgIcon::Warning);
    return;
  }
  // A copy, so the header and the module call use the exam as it was when the click began.
  const ExameLinha e = *exame_;
  const std::string dir = DirPaciente() + "/" + std::to_string(e.codigo);
  // The notice is shown before the slow loading; each failure below hides it again before its
  // dialog.
  MostraAviso();
  auto t = std::make_unique<TabelasExame>();
  MemoryStream central, lateral, cabecalho;
  bool comCentral = false, comLateral = false;
  try {
    if (!amb_.mapOperation.LoadExam(dir)) {
      Timer1Timer();
      amb_.dialogs->Message(kErroMapa + "ERROMAP03\n\nDiretorio: " + DirPaciente(), "Erro",
                            MsgIcon::Error);
      return;
    }
    t->CopiaDe(amb_.mapOperation);
    // Central and lateral images are read from the database into their streams and decompressed in
    // place; each flag records whether decoding succeeded.
    data::TDArquivos(amb_.dm).LeImagens(e.codigo, central.Handle(), lateral.Handle());
    // An image that does not decode is handed over as none.
    comCentral = data::TBJpeg::DescomprimeJpeg(central.Handle());
    comLateral = data::TBJpeg::DescomprimeJpeg(lateral.Handle());
    const auto paciente = db_.Paciente(codPaciente_);
    ExameArmazenado armazenado{paciente ? paciente->nome : "",
                               codPaciente_,
                               paciente ? paciente->rg : "",
                               e.olho,
                               FormatDateTime("dd/mm/yyyy", e.data),
                               FormatDateTime("HH:nn:ss", e.hora),
                               db_.NomeMedico(e.codResp),
                               e.codigo,
                               e.indConf};
    StreamWriteLines(cabecalho.Handle(), CabecalhoMapaSimples(armazenado));
    StreamRewind(cabecalho.Handle());
  } catch (const std::exception&) {
    Timer1Timer();
    amb_.dialogs->Message("Não foi possivel abrir o exame selecionado.", "Erro", MsgIcon::Error);
    return;
  }
  // The rings and cone are lent only after the try block, so a failed load never changes the
  // records.
  InfosDaChamada infos(amb_.records, e.numAnel, e.tipoCone);
  // The three orthokeratology values are passed only for an orthokeratology exam and for the two
  // module files tested here; every other module gets null.
  const bool orto = e.Orto() && (IsModuleFile(arquivo, "Pelmo") || IsModuleFile(arquivo, "Rusk"));
  // The order is sag, div, r0, the same order MapasClick stores in its value tables.
  const double valores[3] = {orto_.sag, orto_.div, orto_.r0};
  LancaMapa(arquivo, *t, cabecalho.Handle(), comCentral ? central.Handle() : nullptr,
            comLateral ? lateral.Handle() : nullptr, orto ? valores : nullptr);
}

void TfrmExames::LancaMapa(const std::string& arquivo, const TabelasExame& t, TZVStream* cabecalho,
                           TZVStream* central, TZVStream* lateral, const double* valoresOrto) {
  // AbreMapaUnico returns an empty string on success, otherwise the reason, which is appended to
  // the common prefix.
  const std::string erro =
      AbreMapaUnico(Texto(amb_.records.Paths.DirMapas) + "/" + arquivo,
                    {t, cabecalho, central, lateral, valoresOrto}, amb_.records, amb_.handle);
  if (erro.empty()) return;
  Timer1Timer();
  amb_.dialogs->Message(kErroMapa + erro, "Erro", MsgIcon::Error);
}

// -------------------------------------------------------------------------- multi map

void TfrmExames::MapasClick(const std::string& caption) {
  // ClassificaModulo picks the module kind from the file name. That kind decides the candidate
  // lines, the minimum counts and which module entry points are called.
  const std::string arquivo = ModuleFileName(caption);
  const ModuloMultiplo modulo = ClassificaModulo(arquivo);
  const auto itens = view_.Items("lswPrincipal");
  // At least two listed items are needed before anything else is checked, on the examples page as
  // well.
  if (itens.size() < 2) {
    amb_.dialogs->Message("Não há número suficiente de exames para gerar o mapa desejado.",
                          "Atenção", MsgIcon::Warning);
    return;
  }
  if (exemplos_) return MapasExemplos(arquivo);

  // The candidates are read into their own list: the exam the operator highlighted stays the
  // browser's exam whatever the wizard or the module does.
  std::vector<std::string> candidatos;
  int direitos = 0, esquerdos = 0;
  for (const auto& legenda : itens) {
    const auto exame = ExameDaLegenda(legenda);
    if (!exame) {
      amb_.dialogs->Message("Erro ao processar exames para a visualização do mapa!", "Erro",
                            MsgIcon::Error);
      return;
    }
    // The legend is passed without its first two characters. A wrong exam type aborts the whole
    // call. A row with no line is left out without an error.
    const Candidato c = LinhaCandidata(modulo, exame->tipoExame, exame->olho, legenda.substr(2));
    if (c.tipoIncorreto) {
      amb_.dialogs->Message("Tipo de exame incorreto!\rEntre em contato com a assistência técnica",
                            "Erro", MsgIcon::Error);
      return;
    }
    if (!c.linha) continue;
    candidatos.push_back(*c.linha);
    (exame->olho == "OD" ? direitos : esquerdos)++;
  }
  // MinimoAtendido checks the right- and left-eye counts of the candidates only, not of the whole
  // list.
  if (!MinimoAtendido(modulo, direitos, esquerdos)) {
    amb_.dialogs->Message("Número insuficiente de exames para gerar o mapa desejado", "Atenção",
                          MsgIcon::Warning);
    return;
  }

  const std::string caminho = Texto(amb_.records.Paths.DirMapas) + "/" + arquivo;
  // Even a failed load is followed by LiberaModulo; after a successful load LiberaAoSair frees the
  // module on every return.
  if (!UBMapasDLL::CarregaModulo(caminho)) {
    UBMapasDLL::LiberaModulo();
    amb_.dialogs->Message(kErroMapa + "ERROMAP02", "Erro", MsgIcon::Error);
    return;
  }
  LiberaAoSair libera(&UBMapasDLL::LiberaModulo);
  MemoryStream selecionados, extra;
  // Any wizard result other than 1 ends the call without processing and without the notice.
  if (ChamaWizard(modulo == ModuloMultiplo::Horvat, amb_.handle, candidatos, selecionados, extra,
                  amb_.records.Infos) != 1)
    return;
  MostraAviso();

  StreamRewind(selecionados.Handle());
  // The wizard's output lines are the exams chosen; their number n can differ from the number of
  // candidates and sizes every table.
  const auto linhas = StreamReadLines(selecionados.Handle());
  const size_t n = linhas.size();
  TabelasMultiMapa tabelas(n);
  // Each header stream lives in a unique_ptr inside cabecalhos, so the handles stay valid until
  // ChamaProcessaMapas returns even as the vector grows.
  std::vector<std::unique_ptr<MemoryStream>> cabecalhos;
  std::vector<TZVStream*> handles;
  const auto paciente = db_.Paciente(codPaciente_);
  for (size_t k = 0; k < n; ++k) {
    cabecalhos.push_back(std::make_unique<MemoryStream>());
    handles.push_back(cabecalhos.back()->Handle());
    const auto escolhido = ExameDaLegenda(LegendaDaLinha(linhas[k]));
    // A line that matches no exam reports an error and continues, leaving slot k with an empty
    // header and default tables.
    if (!escolhido) {
      amb_.dialogs->Message("Erro ao selecionar o exame!", "Erro", MsgIcon::Error);
      continue;
    }
    const ExameLinha& e = *escolhido;
    // Slot k holds sag, div and r0 at indices 0, 1 and 2; slots of other exams keep their zeros.
    if (e.Orto()) {
      const ValoresOrtoExame v = db_.ValoresOrto(e.codigo);
      tabelas.valores[k][0] = v.sag;
      tabelas.valores[k][1] = v.div;
      tabelas.valores[k][2] = v.r0;
    }
    // A missing exam directory aborts the whole call and hides the notice.
    if (!amb_.mapOperation.LoadExam(DirPaciente() + "/" + std::to_string(e.codigo))) {
      Timer1Timer();
      amb_.dialogs->Message("Não foi encontrado um dos exames. Não é possível continuar.",
                            "Atenção", MsgIcon::Warning);
      return;
    }
    tabelas.CopiaDe(k, amb_.mapOperation);
    ExameArmazenado armazenado{paciente ? paciente->nome : "",
                               codPaciente_,
                               paciente ? paciente->rg : "",
                               e.olho,
                               FormatDateTime("dd/mm/yyyy", e.data),
                               FormatDateTime("HH:nn:ss", e.hora),
                               db_.NomeMedico(e.codResp),
                               e.codigo,
                               e.indConf};
    StreamWriteLines(handles.back(), CabecalhoMultiMapa(armazenado));
    StreamRewind(handles.back());
  }
  ChamaProcessaMapas(modulo == ModuloMultiplo::Kandor, amb_.handle, handles, tabelas,
                     extra.Handle(), amb_.records.Infos);
}

void TfrmExames::MapasExemplos(const std::string& arquivo) {
  const ModuloMultiplo modulo = ClassificaModulo(arquivo);
  const auto itens = view_.Items("lswPrincipal");
  std::vector<std::string> candidatos;
  // Synthetic dates start on day 10, month 1, 2001 and advance two days per item, giving the first
  // three items 10/01/01, 12/01/01 and 14/01/01, so every example has a distinct candidate line.
  DateTime data{2001, 1, 10};
  for (const auto& item : itens) {
    // Any item not starting with "OS" counts as right eye, orthokeratology items included.
    const bool direito = item.rfind("OS", 0) != 0;
    const bool orto = ExemploOrto(item);
    std::string prefixo;
    // Only the Horvat and Kandor kinds get the one-letter type prefix: "O" for orthokeratology
    // items, "T" otherwise.
    if (modulo == ModuloMultiplo::Horvat || modulo == ModuloMultiplo::Kandor)
      prefixo = orto ? "O" : "T";
    candidatos.push_back(prefixo + (direito ? "Olho Direito - " : "Olho Esquerdo - ") +
                         FormatDateTime("dd/mm/yy", data) + " 00:00:00");
    // Two days later for the next item.
    QDate d(data.year, data.month, data.day);
    d = d.addDays(2);
    data = DateTime{d.year(), d.month(), d.day()};
  }
  const std::string caminho = Texto(amb_.records.Paths.DirMapas) + "/" + arquivo;
  if (!UBMapasDLL::CarregaModulo(caminho)) {
    UBMapasDLL::LiberaModulo();
    amb_.dialogs->Message(kErroMapa + "ERROMAP02", "Erro", MsgIcon::Error);
    return;
  }
  LiberaAoSair libera(&UBMapasDLL::LiberaModulo);
  // Examples use 16 rings; the cone text is copied from the current records, so the cone is left
  // unchanged.
  InfosDaChamada infos(amb_.records, 16, Texto(amb_.records.Infos.TipoCone));
  MemoryStream selecionados, extra;
  if (ChamaWizard(modulo == ModuloMultiplo::Horvat, amb_.handle, candidatos, selecionados, extra,
                  amb_.records.Infos) != 1)
    return;
  MostraAviso();
  StreamRewind(selecionados.Handle());
  const auto linhas = StreamReadLines(selecionados.Handle());
  const size_t n = linhas.size();
  TabelasMultiMapa tabelas(n);
  std::vector<std::unique_ptr<MemoryStream>> cabecalhos;
  std::vector<TZVStream*> handles;
  for (size_t k = 0; k < n; ++k) {
    cabecalhos.push_back(std::make_unique<MemoryStream>());
    handles.push_back(cabecalhos.back()->Handle());
    // A wizard may hand the lines back without their type prefix: match by legend.
    const std::string legenda = LegendaDaLinha(linhas[k]);
    // Candidates are built one per item in order, so the matching candidate's index is also the
    // item's index. With no match, pos equals the size and the error branch runs.
    const size_t pos = static_cast<size_t>(
        std::find_if(candidatos.begin(), candidatos.end(),
                     [&](const std::string& c) { return LegendaDaLinha(c) == legenda; }) -
        candidatos.begin());
    if (pos >= itens.size() || !amb_.mapOperation.LoadExam(Texto(amb_.records.Paths.DirExemplos) +
                                                           "/" + NomeExemplo(itens[pos]))) {
      Timer1Timer();
      amb_.dialogs->Message("Não foi encontrado um dos exames. Não é possível continuar.",
                            "Atenção", MsgIcon::Warning);
      return;
    }
    tabelas.CopiaDe(k, amb_.mapOperation);
    // The header fields are cut from fixed positions of the legend. A legend shorter than 13
    // characters gives an empty date field.
    StreamWriteLines(handles.back(), {"Exemplo", "00", "00", legenda.substr(0, 2),
                                      legenda.size() >= 13 ? legenda.substr(5, 8) : "", "00:00:00",
                                      "Dr. Brondell"});
    StreamRewind(handles.back());
  }
  // The examples carry no orthokeratology values of their own: Kandor gets zeros.
  ChamaProcessaMapas(modulo == ModuloMultiplo::Kandor, amb_.handle, handles, tabelas,
                     extra.Handle(), amb_.records.Infos);
}

// ---------------------------------------------------------------------------- deletion

void TfrmExames::tbtExcluirExameClick() {
  // Nothing happens unless a row is highlighted; the confirmation names that row's legend.
  const auto itens = view_.Items("lswPrincipal");
  const int indice = view_.ItemIndex("lswPrincipal");
  if (indice < 0 || indice >= static_cast<int>(itens.size())) return;
  const std::string legenda = itens[static_cast<size_t>(indice)];
  if (amb_.dialogs->Message("Confirma a exclusão do exame '" + legenda + "' ?", "Atenção",
                            MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
    return;
  // The exam to delete is made the current exam first, so the rows and files removed below are the
  // confirmed one's.
  if (!SelecionaExame(legenda)) {
    amb_.dialogs->Message("Erro ao selecionar o registro!!!", "Erro", MsgIcon::Error);
    return;
  }
  const ExameLinha e = *exame_;
  const std::vector<int> laudos = db_.LaudosDoExame(e);
  // Linked reports are deleted along with the exam only when the operator agrees; declining
  // cancels the exam's deletion too.
  if (!laudos.empty() &&
      amb_.dialogs->Message("Existe(m)  " + std::to_string(laudos.size()) +
                                "  Laudo(s) vinculado(s).\rConfirma a exclusão do(s) Laudos(s)?",
                            "Atenção", MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) {
    amb_.dialogs->Message("Exclusão cancelada!!!", "Informação", MsgIcon::Information);
    return;
  }
  // The rows go first, in one transaction: until it commits the exam is whole, and after it
  // no row points at a missing file.  Files left by a failed removal below are only clutter.
  db_.ExcluiExame(e, laudos);
  namespace fs = std::filesystem;
  // Every filesystem call takes ec, so a failed removal or check is ignored instead of throwing.
  std::error_code ec;
  const std::string dirLaudos =
      Texto(amb_.records.Paths.DirLaudos) + "/" + std::to_string(e.codPaciente);
  // Report files are named "<report code>l.txt" in the patient's report directory, which is
  // removed only once empty.
  for (int laudo : laudos) fs::remove(dirLaudos + "/" + std::to_string(laudo) + "l.txt", ec);
  if (fs::is_directory(dirLaudos, ec) && fs::is_empty(dirLaudos, ec)) fs::remove(dirLaudos, ec);
  const std::string dirExames = Texto(amb_.records.Paths.DirExames);
  // Each exam has three files, selected by the letters a, d and m through CaminhoArquivoExame.
  for (char letra : {'a', 'd', 'm'})
    fs::remove(CaminhoArquivoExame(dirExames, e.codPaciente, e.codigo, letra), ec);
  const std::string dirPac = dirExames + "/" + std::to_string(e.codPaciente);
  if (fs::is_directory(dirPac, ec) && fs::is_empty(dirPac, ec)) fs::remove(dirPac, ec);

  LimpaExame();
  // A patient left without exams is found under the "without exams" entry, so the doctors are
  // refilled to offer it and it is selected.
  if (!db_.PacienteTemExames(e.codPaciente)) {
    PreencheMedicos();
    SelecionaFiltro(kFiltroSemExames);
  }
  // codPaciente_ is unchanged, so the same patient's row is selected again with the updated exam
  // list.
  ListaPacientes(porNome_);
}

void TfrmExames::tbtExcluirPacienteClick() {
  // Deletion is refused while the patient has exams; those must be deleted one by one first.
  if (!codPaciente_) return;
  std::string nome;
  for (const auto& p : pacientes_)
    if (p.codigo == codPaciente_) nome = p.nome;
  if (db_.PacienteTemExames(codPaciente_)) {
    amb_.dialogs->Message("Não é possivel excluir o paciente " + nome +
                              "! \n\nPara excluir este paciente é preciso excluir todos os exames.",
                          "Atenção", MsgIcon::Warning);
    return;
  }
  if (amb_.dialogs->Message("Confirma a exclusão do paciente '" + nome + "'?", "Atenção",
                            MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
    return;
  db_.ExcluiPaciente(codPaciente_);
  // With the code cleared, the listing falls back to the saved patient or to the first row.
  codPaciente_ = 0;
  ListaPacientes(porNome_);
}

// ------------------------------------------------------------------------------ export

void TfrmExames::tbExportadorClick() {
  // Closed export: the exam's data in the .exp format.
  Exporta(false);
}
void TfrmExames::tbExportadorAbertoClick() {
  // Open export: a CSV file that can also carry the computed indices.
  Exporta(true);
}

void TfrmExames::Exporta(bool aberto) {
  if (!exame_) {
    amb_.dialogs->Message("Por favor, selecione o exame que deseja exportar.", "Exportação",
                          MsgIcon::Information);
    return;
  }
  const ExameLinha& e = *exame_;
  const auto paciente = db_.Paciente(codPaciente_);
  // The export data come from the patient row, the exam row and the three exam files, plus the
  // calibration directory under DirRaiz.
  DadosExportacao d;
  d.nomePaciente = paciente ? paciente->nome : "";
  d.codigoPaciente = std::to_string(codPaciente_);
  d.rg = paciente ? paciente->rg : "";
  d.olho = TextoOlho(e.olho == "OD");
  d.data = FormatDateTime("dd/mm/yyyy", e.data);
  d.hora = FormatDateTime("HH:nn:ss", e.hora);
  d.medico = db_.NomeMedico(e.codResp);
  const std::string dirExames = Texto(amb_.records.Paths.DirExames);
  d.arquivoD = CaminhoArquivoExame(dirExames, codPaciente_, e.codigo, 'd');
  d.arquivoM = CaminhoArquivoExame(dirExames, codPaciente_, e.codigo, 'm');
  d.arquivoA = CaminhoArquivoExame(dirExames, codPaciente_, e.codigo, 'a');
  d.dirCalibracao = Texto(amb_.records.Paths.DirRaiz) + "/Calibração";
  std::vector<std::string> lista, esferasAusentes;
  try {
    // The list is built before the save dialog, so a read failure is reported before the operator
    // picks a name; missing calibration spheres are collected, not fatal.
    lista = MontaListaExportacao(d, &esferasAusentes);
  } catch (const IoError& erro) {
    amb_.dialogs->Message(std::string("Erro ao exportar o exame.\n") + erro.what(), "Exportação",
                          MsgIcon::Error);
    return;
  }
  const auto nome = amb_.dialogs->SaveFileName(
      "Exportação de Exame", aberto ? "CSV (*.csv)" : "Exame exportado (*.exp)", "");
  if (!nome) return;
  // The open export carries the indices the axial map module computes for the exam; the
  // exam's own files go out without them when the module cannot run.
  std::optional<VisualizacaoExame> mapa;
  // mapa is set only for the open export, so it is dereferenced only on that branch; a failed
  // visualisation writes the CSV without indices.
  if (aberto) mapa = VisualizaExame();
  try {
    if (aberto)
      WriteFileAtomic(NomeComExtensao(*nome, ".csv"),
                      MontaCsv(lista, mapa->feita ? &mapa->indices : nullptr));
    else
      GravaExp(NomeComExtensao(*nome, ".exp"), lista);
  } catch (const std::exception& erro) {
    amb_.dialogs->Message(std::string("Erro ao exportar o exame.\n") + erro.what(), "Exportação",
                          MsgIcon::Error);
    return;
  }
  std::string mensagem = "Arquivo exportado com sucesso.";
  // Missing spheres and missing indices do not fail the export; each adds a sentence to the
  // success message.
  if (!esferasAusentes.empty())
    mensagem +=
        "\nAs medidas das esferas da calibração não foram encontradas; o arquivo leva os "
        "coeficientes da calibração (Coef.txt) sem elas.";
  if (mapa && !mapa->feita)
    mensagem += "\nOs índices ceratométricos não foram incluídos (" + mapa->erro + ").";
  amb_.dialogs->Message(mensagem, "Exportação", MsgIcon::Information);
}

// The selected exam as a DICOM Corneal Topography Map file, written by the exporter program.
void TfrmExames::tbExportadorDicomClick() {
  // Needs a selected exam; the file name is asked before the request is built.
  if (!exame_) {
    amb_.dialogs->Message("Por favor, selecione o exame que deseja exportar.", "Exportação",
                          MsgIcon::Information);
    return;
  }
  const ExameLinha& e = *exame_;
  const auto nome = amb_.dialogs->SaveFileName("Exportação DICOM", "DICOM (*.dcm)", "");
  if (!nome) return;
  PedidoExportacao pedido;
  pedido.codigoPaciente = codPaciente_;
  pedido.codigoExame = e.codigo;
  pedido.numAneis = e.numAnel;
  const auto paciente = db_.Paciente(codPaciente_);
  pedido.nomePaciente = paciente ? paciente->nome : "";
  pedido.rg = paciente ? paciente->rg : "";
  // CompletaPaciente fills the request's remaining patient fields from the database.
  CompletaPaciente(amb_.dm, codPaciente_, pedido);
  pedido.olho = e.olho;
  pedido.tipoExame = e.tipoExame;
  pedido.data = FormatDateTime("dd/mm/yyyy", e.data);
  pedido.hora = FormatDateTime("HH:nn:ss", e.hora);
  pedido.medico = db_.NomeMedico(e.codResp);
  pedido.indiceConfianca = e.indConf;
  if (e.Orto()) {
    const ValoresOrtoExame v = db_.ValoresOrto(e.codigo);
    pedido.orto = true;
    // Only orthokeratology exams carry the flag and their sag, div and r0 values.
    pedido.sag = v.sag, pedido.div = v.div, pedido.r0 = v.r0;
  }
  pedido.dirExames = Texto(amb_.records.Paths.DirExames);
  pedido.fatorCorrecao = amb_.records.Infos.FatorCorrecao;
  pedido.modelo = NomeDoModelo(amb_.records.Infos.Modelo);
  // Root UID, PACS and both AE titles come from the DICOM settings; an empty PACS means no sending
  // is expected.
  const ConfiguracaoDicom dicom = LeConfiguracaoDicom(amb_.settings);
  pedido.raizUid = dicom.raizUid;
  pedido.pacs = dicom.pacs;
  pedido.aeChamado = dicom.aeChamado;
  pedido.aeLocal = dicom.aeLocal;

  if (amb_.aviso) amb_.aviso->Mostra();
  // The exporter runs as a separate program from the program's own directory. The notice is shown
  // and hidden around it directly, not through the timer.
  const ResultadoExportador r = ExecutaExportador(JoinPath(ProgramDirectory(), kProgramaExportador),
                                                  NomeComExtensao(*nome, ".dcm"), pedido);
  if (amb_.aviso) amb_.aviso->Esconde();
  // Four outcomes: written and sent; written while a PACS is configured but not sent; written with
  // no PACS; not written.
  if (r.gravado && r.enviado)
    amb_.dialogs->Message("Arquivo DICOM exportado com sucesso e enviado ao PACS.", "Exportação",
                          MsgIcon::Information);
  else if (r.gravado && !pedido.pacs.empty())
    amb_.dialogs->Message("Arquivo DICOM exportado, mas não foi enviado ao PACS.\n" + r.mensagem,
                          "Exportação", MsgIcon::Warning);
  else if (r.gravado)
    amb_.dialogs->Message("Arquivo DICOM exportado com sucesso.", "Exportação",
                          MsgIcon::Information);
  else
    amb_.dialogs->Message("Erro ao exportar o exame em DICOM.\n" + r.mensagem, "Exportação",
                          MsgIcon::Error);
}

// --------------------------------------------------------- other windows and searching

void TfrmExames::tbNovoExameClick() {
  // Standard new exam for the selected patient.
  AbreNovoExame(false);
}

void TfrmExames::tbExameOrtoClick() {
  // Orthokeratology new exam for the selected patient.
  AbreNovoExame(true);
}

// The new-exam window of the standard or the orthokeratology kind for the selected patient.
void TfrmExames::AbreNovoExame(bool orto) {
  // The hook needs a patient; an installation without the hook reports it instead of failing.
  if (!codPaciente_) {
    amb_.dialogs->Message("Selecione um Paciente para efetuar o exame!", "Informação",
                          MsgIcon::Error);
    return;
  }
  if (!Ganchos().novoExame) {
    amb_.dialogs->Message("A janela de novo exame não está disponível nesta instalação.",
                          "Informação", MsgIcon::Information);
    return;
  }
  Ganchos().novoExame(*this, codPaciente_, orto);
  // Relisting updates the exam counts and list, while codPaciente_ keeps the same patient
  // selected.
  ListaPacientes(porNome_);
}

void TfrmExames::tbLaudoClick() {
  // Checks only that the list has rows, not that an exam is selected.
  if (view_.Items("lswPrincipal").empty()) {
    amb_.dialogs->Message("Não há exames para gerar laudo!", "Informação", MsgIcon::Information);
    return;
  }
  if (!Ganchos().laudo) {
    amb_.dialogs->Message("O assistente de laudo não está disponível nesta instalação.",
                          "Informação", MsgIcon::Information);
    return;
  }
  Ganchos().laudo(*this);
}

void TfrmExames::tbtCadPacienteClick() {
  // The hook receives the form itself, so it can select a patient through its public methods
  // before the relisting below.
  if (!Ganchos().cadastraPaciente) {
    amb_.dialogs->Message("O cadastro de pacientes não está disponível nesta instalação.",
                          "Informação", MsgIcon::Information);
    return;
  }
  // The registration reloads the doctor filter and selects the patient it added or picked.
  Ganchos().cadastraPaciente(*this);
  ListaPacientes(porNome_);
}

void TfrmExames::tbtAlterarPacienteClick() {
  // Needs a patient; the hook gets only the code, and the relisting shows any changed name or
  // data.
  if (!codPaciente_) return;
  if (!Ganchos().alteraPaciente) {
    amb_.dialogs->Message("O cadastro de pacientes não está disponível nesta instalação.",
                          "Informação", MsgIcon::Information);
    return;
  }
  Ganchos().alteraPaciente(codPaciente_);
  ListaPacientes(porNome_);
}

void TfrmExames::tbLocPacExamClick() {
  // Opens the same search panel as the search button.
  bbtnBuscaAvClick();
}

void TfrmExames::bbtnBuscaAvClick() {
  view_.SetVisible("pnlFindPac", true);
  view_.SetText("edtFind", "");
  // Search type 1 is the default when none is chosen. The tip runs at most once per form, and only
  // with tips enabled and a hook present.
  if (view_.ItemIndex("rgConsultarPor") < 0) view_.SetItemIndex("rgConsultarPor", 1);
  if (!dicaMostrada_ && amb_.settings.Dicas() && Ganchos().dicaBusca) {
    dicaMostrada_ = true;
    Ganchos().dicaBusca();
  }
}

void TfrmExames::btnFecharBuscaClick() {
  view_.SetVisible("pnlFindPac", false);
}

void TfrmExames::btnLocPacClick() {
  const int tipo = view_.ItemIndex("rgConsultarPor");
  // A search type outside 0 to 6 falls back to 1.
  const auto achados =
      db_.Busca(static_cast<TipoBusca>(tipo < 0 || tipo > 6 ? 1 : tipo), view_.Text("edtFind"));
  for (const auto& p : achados) {
    const auto resposta =
        amb_.dialogs->Message("O sistema localizou: " + p.nome + "\nDeseja continuar procurando?",
                              "Informação", MsgIcon::Question, MsgButtons::YesNo);
    // Each match is offered in turn. Yes moves to the next; if every match is passed over, nothing
    // changes and no message appears.
    if (resposta == MsgResult::Yes) continue;
    // Shows the patient found under every patient, wherever the filter was.
    SelecionaFiltro(kFiltroTodos);
    codPaciente_ = p.codigo;
    ListaPacientes(porNome_);
    view_.SetVisible("pnlFindPac", false);
    return;
  }
  // The answer to the not-found question is not used; the panel stays open either way.
  if (achados.empty())
    amb_.dialogs->Message("Paciente não encontrado! \n Deseja realizar outra busca?", "Informação",
                          MsgIcon::Question, MsgButtons::YesNo);
}

// ---------------------------------------------------------------------------- examples

void TfrmExames::pcExamesChange() {
  // Setting the page back to 0 below fires this handler again; the flag makes that nested call
  // return at once.
  if (voltandoAosPacientes_) return;
  // Leaving the exam with a diagnosis typed and not saved asks first, as choosing another exam
  // does; kept, the patients' page comes back as it was.
  if (view_.ItemIndex("pcExames") == 1 && !DescartaEdicaoPendente(-1)) {
    voltandoAosPacientes_ = true;
    view_.SetItemIndex("pcExames", 0);
    voltandoAosPacientes_ = false;
    return;
  }
  exemplos_ = view_.ItemIndex("pcExames") == 1;
  // Every button that needs a real exam or patient order is disabled on the examples page and
  // enabled again on return.
  for (const char* c : {"tbNovoExame1", "tbNovoExame2", "tbExameOrto1", "tbExameOrto2", "tbLaudo",
                        "tbExportador", "tbExportadorAberto", "tbExportadorDicom",
                        "tbtExcluirExame", "tbOrdemCriacao", "tbOrdemAlfa"})
    view_.SetEnabled(c, !exemplos_);
  LimpaExame();
  AtualizaPainel();  // empty: the last exam's data must not stand beside another page's list
  if (exemplos_) {
    // The examples page opens on group 0.
    GridExemplosSelectCell(0);
  } else {
    view_.SetEnabled("tbLaudo", false);
    view_.SetEnabled("tbtExcluirExame", false);
    // Back on the patients' page, the exams are relisted, with no exam selected.
    ListaExames();
  }
}

void TfrmExames::GridExemplosSelectCell(int grupo) {
  // The group index selects the items; figuras_ gets 3 for each item of the orthokeratology group
  // and 1 otherwise.
  grupoExemplo_ = grupo;
  view_.SetItemIndex("GridExemplos", grupo);
  const auto itens = ItensExemplo(grupo);
  view_.SetItems("lswPrincipal", itens);
  figuras_.assign(itens.size(), grupo == 5 ? 3 : 1);
}

// ------------------------------------------------------------------------------- close

void TfrmExames::btnFecharClick() {
  // Clearing the examples flag and the exam first leaves a clean state for the next FormShow.
  exemplos_ = false;
  LimpaExame();
  view_.Close(0);  // the window's close runs FormClose
}

void TfrmExames::FormClose() {
  // The active doctor is stored as the filter text and the patient by name; LidoDoArquivo reads
  // both back at the next opening, where a name shared by two patients matches the first listed.
  const std::string medico = TextoFiltro();
  std::string paciente;
  for (const auto& p : pacientes_)
    if (p.codigo == codPaciente_) paciente = p.nome;
  amb_.settings.WriteSetting("Str", "CLINICA", "MEDICOATIVO", medico, false);
  amb_.settings.WriteSetting("Str", "CLINICA", "PACIENTEATIVO", paciente, false);
  amb_.settings.WriteSetting("Bool", "OPCOES", "AUTOMINIMAPA", "", view_.Checked("cBoxMiniMapa"));
  // The notice is hidden in case its timer has not fired yet.
  if (amb_.aviso) amb_.aviso->Esconde();
}

}  // namespace zv::browser
