/*
 * Model behind the new-exam window. It takes each eye through four steps: capture, ring detection,
 * map and save. Each step loads an external module, passes it the eye's streams and tables held in
 * olhos_, and then unloads it. ctx_.modoOrto chooses between the single-image form and the
 * four-image orthokeratology form of every step. The model reaches the window only through
 * FormView and Dialogs, plus aoMudar, which asks the view to redraw. FormShow must run before any
 * step, because it creates the orthokeratology streams that later steps use without checking.
 */
#include <QImage>
#include <algorithm>
#include <filesystem>

#include "CabecalhoExame.h"
#include "CadastroCampos.h"
#include "DateFormat.h"
#include "Errors.h"
#include "GravacaoExame.h"
#include "ModuleLibrary.h"
#include "NumberFormat.h"
#include "TamanhosColunas.h"
#include "UBArquivosExame.h"
#include "UBCapturaDLL.h"
#include "UBCapturaOrtoDLL.h"
#include "UBJpeg.h"
#include "UBMapaDLL.h"
#include "UBMapasDLL.h"
#include "UBProcDLL.h"
#include "UBProcOrtoDLL.h"
#include "UfrmNovoExame.h"

namespace zv::exam {
namespace {

const char* const kRotulos[4] = {"lblDigit", "lblDetect", "lblMapa", "lblGrava"};
constexpr const char* kTitulo = "Digitalizando Imagem do Olho";
constexpr const char* kMensagemFalha =
    "Não foi possivel salvar o exame, verifique se o disco rigido\restá cheio ou entre em "
    "contato com a nossa assistência técnica.";

std::unique_ptr<MemoryStream> NovoStream() {
  return std::make_unique<MemoryStream>();
}

// With no DirMapas the result is just the module's file name, a path relative to the working
// directory.
std::string ModuloEmMapas(const TPathsZV& paths, const char* nome) {
  return (std::filesystem::path(paths.DirMapas ? paths.DirMapas : "") / ModuleFileName(nome))
      .string();
}

// The lines `inicio` .. `inicio + 359` of a module's text table.
std::vector<std::string> Bloco(const std::vector<std::string>& linhas, int imagem) {
  const std::size_t inicio = static_cast<std::size_t>(imagem) * kMeridianos;
  if (linhas.size() < inicio + kMeridianos)
    throw IoError("A tabela do exame " + std::to_string(imagem + 1) + " está incompleta.");
  return {linhas.begin() + inicio, linhas.begin() + inicio + kMeridianos};
}

void LeTabela(const std::vector<std::string>& linhas, int imagem, TMatrizAngAnel& tabela) {
  const auto bloco = Bloco(linhas, imagem);
  for (int m = 0; m < kMeridianos; ++m) {
    // Each row is zeroed before it is parsed, so no value from an earlier run survives in entries
    // the line does not fill.
    std::fill(std::begin(tabela[m]), std::end(tabela[m]), 0.0);
    LeLinhaTabelaAneis(bloco[m], tabela[m]);
  }
}

}  // namespace

TfrmNovoExame::TfrmNovoExame(FormView& view, Dialogs& dialogs, data::TDMPrincipal& dm,
                             NavegadorExames& navegador, ContextoNovoExame contexto)
    : view_(view), dialogs_(dialogs), dm_(dm), navegador_(navegador), ctx_(std::move(contexto)) {
  // One matrix for the standard exam and four for orthokeratology, allocated for both eyes in
  // either mode so the modules always get valid pointers.
  for (auto& o : olhos_) {
    o.pixels = std::make_unique<TMatrizAngAnel[]>(1);
    o.dioptrias = std::make_unique<TMatrizAngAnel[]>(1);
    o.pixelsOrto = std::make_unique<TMatrizAngAnel[]>(4);
    o.dioptriasOrto = std::make_unique<TMatrizAngAnel[]>(4);
  }
}

void TfrmNovoExame::FormShow() {
  if (ctx_.modoOrto)
    view_.SetText("frmNovoExame", "Assistente para criação do exame - Ortoceratologia");
  DefinePassoS(1);
  DefinePassoD(1);
  view_.SetEnabled("sbtExecutarD", true);
  view_.SetEnabled("sbtExecutarS", true);
  // A black 640 x 480 placeholder until the first capture.
  QImage preto(640, 480, QImage::Format_ARGB32);
  preto.fill(Qt::black);
  view_.SetImage("Olho1", preto);
  view_.SetImage("Olho0", preto);
  DiminuiForm();
  const DateTime agora = DateTime::Now();
  view_.SetText("lblData", FormatDateTime("dd/mm/yy", agora));
  view_.SetText("lblHora", FormatDateTime("hh:nn:ss", agora));
  // CarregaMedicos: an empty first item, then every doctor by name.
  std::vector<std::string> medicos{""};
  auto& q = dm_.Operation("SELECT Nome FROM Medicos ORDER BY Nome ASC");
  for (q.Open(); !q.Eof(); q.Next()) medicos.push_back(q.FieldByName("Nome").AsString());
  q.Close();
  view_.SetItems("ComboMedicos", medicos);
  // The browser's doctor is preselected when it matches a name. Otherwise the empty first item
  // stays selected, and step 1 refuses to run until a doctor is chosen.
  int escolhido = 0;
  for (std::size_t i = 1; i < medicos.size(); ++i)
    if (medicos[i] == ctx_.medicoNavegador) escolhido = static_cast<int>(i);
  view_.SetItemIndex("ComboMedicos", escolhido);
  view_.SetEnabled("rbtAxial", true);
  view_.SetEnabled("rbtTangencial", true);
  // These three streams exist only in orthokeratology mode; DetectaAneis and GravaExameOrto use
  // them directly.
  if (ctx_.modoOrto) {
    for (auto& o : olhos_) {
      o.tabelaPixels = NovoStream();
      o.tabelaDioptrias = NovoStream();
      o.valoresOrto = NovoStream();
    }
    view_.SetChecked("rbtKandor", true);
    view_.SetVisible("rbtKandor", true);
    view_.SetVisible("rbtAxial", false);
    view_.SetVisible("rbtTangencial", false);
  } else {
    view_.SetVisible("rbtKandor", false);
    // An unset or different default map selects Tangencial.
    const bool axial = std::string(ctx_.infos.MapaPadraoNovoExame ? ctx_.infos.MapaPadraoNovoExame
                                                                  : "") == "Axial";
    view_.SetChecked("rbtAxial", axial);
    view_.SetChecked("rbtTangencial", !axial);
  }
  view_.SetText("sbtFechar", "&Fechar");
}

void TfrmNovoExame::DefinePasso(int olho, int passo) {
  // Step 5 means the eye is finished. Example at step 3: marks 1 and 2 show, marks 3 and 4 are
  // hidden, and the arrow shows. At step 5 all four marks show, the arrow hides and Executar is
  // disabled for good.
  passo = std::clamp(passo, 1, 5);
  olhos_[olho].passo = passo;
  const std::string s = Sufixo(olho);
  for (int linha = 1; linha <= 4; ++linha)
    view_.SetVisible("ImgStep" + std::to_string(linha) + s, passo == 5 || linha < passo);
  view_.SetVisible("ImgSeta" + s, passo < 5);
  if (passo == 5) view_.SetEnabled("sbtExecutar" + s, false);
  aoMudar();
}

bool TfrmNovoExame::Azul(int olho, int linha) const {
  const int passo = olhos_[olho].passo;
  // A row is clickable up to the current step while the eye is unfinished, so an earlier step can
  // be redone. At step 3, rows 1 to 3 are blue and row 4 is red.
  return passo < 5 && linha <= passo;
}

int TfrmNovoExame::LinhaSeta(int olho) const {
  return olhos_[olho].passo < 5 ? olhos_[olho].passo : 0;
}

void TfrmNovoExame::lblPassoClick(int olho, int tag) {
  // Clicking a blue row moves the eye back to that step and runs it at once; red rows are ignored.
  if (!Azul(olho, tag)) return;
  DefinePasso(olho, tag);
  ExecutaPasso(olho);
}

void TfrmNovoExame::ExecutaPasso(int olho) {
  const std::string executar = "sbtExecutar" + Sufixo(olho);
  // Disabled while the step runs so it cannot be started twice. It is enabled again at the end
  // unless the eye has reached step 5.
  view_.SetEnabled(executar, false);
  Olho& o = olhos_[olho];
  bool ok = false;
  switch (o.passo) {
    case 1:
      // Once the first capture succeeds the doctor box is locked, so every exam of the window
      // shares one doctor, and Fechar becomes Cancelar.
      if (view_.Text("ComboMedicos").empty()) {
        dialogs_.Message("Selecione um médico responsável pelo exame.", "Erro", MsgIcon::Error);
        break;
      }
      ok = Digitaliza(olho);
      if (ok) {
        view_.SetText("sbtFechar", "Cancelar");
        view_.SetEnabled("ComboMedicos", false);
      }
      break;
    case 2:
      ok = DetectaAneis(olho);
      break;
    case 3:
      ok = VisualizaMapa(olho);
      break;
    case 4:
      ok = ctx_.modoOrto ? GravaExameOrto(olho) : GravaExame(olho);
      break;
    default:
      break;
  }
  // A failed step keeps its number, so Executar retries the same step.
  if (ok) DefinePasso(olho, o.passo + 1);
  view_.SetEnabled(executar, o.passo < 5);
  AtualizaFechar();
}

void TfrmNovoExame::AtualizaFechar() {
  if (!EmCurso(kDireito) && !EmCurso(kEsquerdo)) view_.SetText("sbtFechar", "Fechar");
}

// Each capture replaces the eye's streams, which drops any earlier capture. If the module cannot
// load, the step fails before anything is captured.
bool TfrmNovoExame::Digitaliza(int olho) {
  Olho& o = olhos_[olho];
  MemoryStream* primeiro = nullptr;
  if (ctx_.modoOrto) {
    std::array<TZVStream*, 4> c{}, l{};
    for (int i = 0; i < 4; ++i) {
      o.centrais[i] = NovoStream();
      o.laterais[i] = NovoStream();
      c[i] = o.centrais[i]->Handle();
      l[i] = o.laterais[i]->Handle();
    }
    if (!UBCapturaOrtoDLL::CarregaModulo(
            ctx_.paths.ModDigitalizacaoOrto ? ctx_.paths.ModDigitalizacaoOrto : ""))
      return false;
    UBCapturaOrtoDLL::Digitalizar(ctx_.handle, c.data(), l.data(), olho, kTitulo);
    UBCapturaOrtoDLL::LiberaModulo();
    primeiro = o.centrais[0].get();
  } else {
    o.central = NovoStream();
    o.lateral = NovoStream();
    if (!UBCapturaDLL::CarregaModulo(ctx_.paths.ModDigitalizacao ? ctx_.paths.ModDigitalizacao
                                                                 : ""))
      return false;
    UBCapturaDLL::Digitalizar(ctx_.handle, o.central->Handle(), o.lateral->Handle(), olho, kTitulo);
    UBCapturaDLL::LiberaModulo();
    primeiro = o.central.get();
  }
  StreamRewind(primeiro->Handle());
  const std::string& bytes = primeiro->Bytes();
  // Only the first central image is previewed. A capture counts as done only with at least 10
  // bytes, even if no preview could be decoded.
  if (!bytes.empty()) {
    QImage imagem;
    if (imagem.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size())))
      view_.SetImage(olho == kDireito ? "Olho1" : "Olho0",
                     imagem.convertToFormat(QImage::Format_ARGB32));
  }
  return bytes.size() >= 10;
}

bool TfrmNovoExame::DetectaAneis(int olho) {
  Olho& o = olhos_[olho];
  if (ctx_.modoOrto) {
    if (!UBProcOrtoDLL::CarregaModulo(ctx_.paths.ModProcOrto ? ctx_.paths.ModProcOrto : ""))
      return false;
    std::array<TZVStream*, 4> imagens{};
    for (int i = 0; i < 4; ++i) {
      // An eye with no captured image gets empty streams, so the module receives four handles
      // rather than null.
      if (!o.centrais[i]) o.centrais[i] = NovoStream();
      StreamRewind(o.centrais[i]->Handle());
      imagens[i] = o.centrais[i]->Handle();
    }
    for (auto* s : {o.tabelaPixels.get(), o.tabelaDioptrias.get(), o.valoresOrto.get()}) {
      // Output streams are emptied and rewound, so a repeated detection does not append to the
      // previous tables.
      s->Handle()->SetSize(s->Handle()->context, 0);
      StreamRewind(s->Handle());
    }
    const int resultado = UBProcOrtoDLL::ProcessaImagem(
        ctx_.handle, imagens.data(), o.tabelaPixels->Handle(), o.tabelaDioptrias->Handle(),
        o.valoresOrto->Handle(), o.indices.data(), ctx_.infos, ctx_.paths);
    UBProcOrtoDLL::LiberaModulo();
    // The module returns 1 on success; any other value fails the step.
    if (resultado != 1) return false;
    try {
      for (auto* s : {o.tabelaPixels.get(), o.tabelaDioptrias.get(), o.valoresOrto.get()})
        StreamRewind(s->Handle());
      const auto pixels = StreamReadLines(o.tabelaPixels->Handle());
      const auto dioptrias = StreamReadLines(o.tabelaDioptrias->Handle());
      const auto valores = StreamReadLines(o.valoresOrto->Handle());
      if (valores.size() < 16) throw IoError("Valores de ortoceratologia incompletos.");
      for (int i = 0; i < 4; ++i) {
        LeTabela(pixels, i, o.pixelsOrto[i]);
        LeTabela(dioptrias, i, o.dioptriasOrto[i]);
        for (int k = 0; k < 4; ++k) o.valores[i][k] = ToFloat(valores[4 * i + k]);
      }
    } catch (const std::exception& e) {
      // A result the module called good but that cannot be read is no result.
      dialogs_.Message(e.what(), "Erro", MsgIcon::Error);
      return false;
    }
    return true;
  }
  if (!UBProcDLL::CarregaModulo(ctx_.paths.ModProcessamento ? ctx_.paths.ModProcessamento : ""))
    return false;
  if (!o.central) o.central = NovoStream();
  StreamRewind(o.central->Handle());
  // The pupil values are cleared before the module fills them, so an earlier run's pupil does not
  // carry over.
  o.pupila[0] = o.pupila[1] = o.pupila[2] = o.pupila[3] = 0;
  const int resultado = UBProcDLL::ProcessaImagem(
      ctx_.handle, o.central->Handle(), &o.centroX, &o.centroY, o.pixels.get(), &o.aneis,
      o.dioptrias.get(), &o.pupila, &o.indice, ctx_.infos, ctx_.paths);
  UBProcDLL::LiberaModulo();
  return resultado == 1;
}

bool TfrmNovoExame::VisualizaMapa(int olho) {
  Olho& o = olhos_[olho];
  // The busy notice shows while the map is prepared. It is cleared below whether or not the module
  // ran.
  ctx_.aguarde(true);
  NovoExame exame{.nomePaciente = ctx_.nomePaciente,
                  .codigoPaciente = ctx_.codPaciente,
                  .rg = ctx_.rg,
                  .olho = olho,
                  .quando = DateTime::Now(),
                  .medico = view_.Text("ComboMedicos"),
                  .dirBancoDados = ctx_.paths.DirBancoDados ? ctx_.paths.DirBancoDados : ""};
  bool ok = false;
  if (ctx_.modoOrto) {
    // One header per orthokeratology image, each rewound so the module reads it from the start.
    // The headers live only for this call.
    const auto listas = CabecalhosNovoExameOrto(exame, o.indices);
    std::array<MemoryStream, 4> cabecalhos;
    std::array<TZVStream*, 4> itens{};
    for (int i = 0; i < 4; ++i) {
      StreamWriteLines(cabecalhos[i].Handle(), listas[i]);
      StreamRewind(cabecalhos[i].Handle());
      itens[i] = cabecalhos[i].Handle();
    }
    if (UBMapasDLL::CarregaModulo(ModuloEmMapas(ctx_.paths, "Kandor")) &&
        UBMapasDLL::ProcessaMapasOrto) {
      UBMapasDLL::ProcessaMapasOrto(
          ctx_.handle, TDadosPac{itens.data(), 4}, TMatrizesAngAnel{o.pixelsOrto.get(), 4},
          TMatrizesAngAnel{o.dioptriasOrto.get(), 4}, o.valores.data(), ctx_.infos);
      ok = true;
    }
    UBMapasDLL::LiberaModulo();
  } else {
    MemoryStream cabecalho;
    StreamWriteLines(cabecalho.Handle(), CabecalhoNovoExame(exame, o.indice));
    StreamRewind(cabecalho.Handle());
    // Axial selects the Pelmo module and Tangencial the Rusk module, both taken from DirMapas.
    const char* modulo = view_.Checked("rbtAxial") ? "Pelmo" : "Rusk";
    if (UBMapaDLL::CarregaModulo(ModuloEmMapas(ctx_.paths, modulo)) && UBMapaDLL::ProcessaMapa) {
      if (!o.central) o.central = NovoStream();
      if (!o.lateral) o.lateral = NovoStream();
      StreamRewind(o.central->Handle());
      StreamRewind(o.lateral->Handle());
      UBMapaDLL::ProcessaMapa(ctx_.handle, o.central->Handle(), o.lateral->Handle(), o.centroX,
                              o.centroY, cabecalho.Handle(), o.pixels.get(), &o.aneis,
                              o.dioptrias.get(), &o.pupila, ctx_.infos);
      ok = true;
    }
    UBMapaDLL::LiberaModulo();
  }
  ctx_.aguarde(false);
  // The window grows to show the memos after any map attempt, successful or not.
  AumentaForm();
  return ok;
}

// Texts of the eye's memos (disabled from now on) and the eye's text "OD" / "OS".
static DadosGravacao Dados(FormView& view, const ContextoNovoExame& ctx, int olho) {
  const bool direito = olho == TfrmNovoExame::kDireito;
  const std::string diag = direito ? "Memo3" : "Memo1", obs = direito ? "Memo4" : "Memo2";
  DadosGravacao d;
  d.codPaciente = ctx.codPaciente;
  d.medico = view.Text("ComboMedicos");
  d.olho = direito ? "OD" : "OS";
  d.diagnostico = view.Text(diag);
  d.observacoes = view.Text(obs);
  // The eye's memos are disabled as soon as the save data is built, so the stored texts can no
  // longer change.
  view.SetEnabled(diag, false);
  view.SetEnabled(obs, false);
  d.numAneis = ctx.infos.NumAneis;
  d.tipoCone = ctx.infos.TipoCone ? ctx.infos.TipoCone : "";
  d.dirExames = ctx.paths.DirExames ? ctx.paths.DirExames : "";
  return d;
}

// The eye's diagnosis and remarks must fit their columns: a longer text is told and stays in
// its box for the operator to shorten, and nothing is stored.
bool TfrmNovoExame::TextosCabem(int olho) {
  // Runs before the busy notice and before the memos are disabled, so an over-long text leaves the
  // window untouched.
  const bool direito = olho == kDireito;
  const struct {
    const char* controle;
    const char* campo;
    const char* coluna;
  } memos[] = {{direito ? "Memo3" : "Memo1", "O diagnóstico", "DIAG"},
               {direito ? "Memo4" : "Memo2", "A observação", "OBSERVACAO"}};
  for (const auto& m : memos) {
    const std::string recusa = data::TextoLongoDemais(
        std::string(m.campo) + (direito ? " do olho direito" : " do olho esquerdo"),
        view_.Text(m.controle), data::TamanhoColuna("EXAMES", m.coluna));
    if (!recusa.empty()) {
      dialogs_.Message(recusa, "Atenção", MsgIcon::Warning);
      return false;
    }
  }
  return true;
}

bool TfrmNovoExame::GravaExame(int olho) {
  if (!TextosCabem(olho)) return false;
  Olho& o = olhos_[olho];
  ctx_.aguarde(true);
  bool gravado = false;
  try {
    DadosGravacao dados = Dados(view_, ctx_, olho);
    ExameGravar exame;
    exame.indiceConfianca = o.indice;
    // Captures dados and the eye by reference. GravaExames calls it during the save with the new
    // exam code, so the files are named by patient and code.
    exame.gravaArquivos = [&](int codigo) {
      GravaArquivosExame(PrefixoArquivosExame(dados.dirExames, dados.codPaciente, codigo),
                         o.dioptrias[0], o.pixels[0], o.aneis, o.centroX, o.centroY, o.pupila,
                         dados.numAneis);
    };
    // An image is stored as an empty string when its setting is off or the eye has no stream for
    // it.
    const auto jpeg = [&](bool salvar, MemoryStream* s) {
      return salvar && s ? data::TBJpeg::ComprimeJpeg(s->Handle(), ctx_.infos.QualidadeImagem)
                         : std::string();
    };
    exame.imagens = std::pair{jpeg(ctx_.infos.SalvarImagemCentral, o.central.get()),
                              jpeg(ctx_.infos.SalvarImagemLateral, o.lateral.get())};
    const ResultadoGravacao r = GravaExames(dm_, dados, {exame});
    // Set as soon as the rows are stored, so errors from the messages or the browser refresh never
    // report a failed save.
    gravado = true;
    if (!r.imagensGravadas)
      dialogs_.Message("Não Foi possivel salvar as imagens", "Informação", MsgIcon::Warning);
    AvisaGravado(dados.medico, r.avisoConexao);
  } catch (const std::exception&) {
    // Only a failure before the commit shows the disk message; later errors are dropped here.
    if (!gravado) dialogs_.Message(kMensagemFalha, "Informação", MsgIcon::Warning);
  }
  ctx_.aguarde(false);
  DepoisDeGravar();
  return gravado;
}

bool TfrmNovoExame::GravaExameOrto(int olho) {
  if (!TextosCabem(olho)) return false;
  Olho& o = olhos_[olho];
  ctx_.aguarde(true);
  bool gravado = false;
  try {
    DadosGravacao dados = Dados(view_, ctx_, olho);
    // "O" marks the rows as orthokeratology exams.
    dados.tipoExame = "O";
    for (auto* s : {o.tabelaPixels.get(), o.tabelaDioptrias.get(), o.valoresOrto.get()})
      StreamRewind(s->Handle());
    // resultado stays alive until GravaExames returns, as ExamesOrto requires; the tables are read
    // again from the streams' start.
    const ResultadoOrto resultado{StreamReadLines(o.tabelaPixels->Handle()),
                                  StreamReadLines(o.tabelaDioptrias->Handle()),
                                  StreamReadLines(o.valoresOrto->Handle()), o.indices};
    const std::vector<ExameGravar> exames = ExamesOrto(dados, resultado);
    // pausaOrto runs between each two of the four exams.
    const ResultadoGravacao r = GravaExames(dm_, dados, exames, ctx_.pausaOrto);
    gravado = true;
    AvisaGravado(dados.medico, r.avisoConexao);
  } catch (const std::exception& e) {
    // The four exams are stored together or not at all: say so with the error's own text.
    if (!gravado)
      dialogs_.Message(std::string(e.what()) + "\nNenhum dos quatro exames foi gravado.", "Erro",
                       MsgIcon::Error);
  }
  ctx_.aguarde(false);
  DepoisDeGravar();
  return gravado;
}

// After a save: the browser shows the patient and doctor again, the window the new moment.  The
// save is told first: a connection that fails while the browser reloads must not hide it.
void TfrmNovoExame::AvisaGravado(const std::string& medico, const std::string& avisoConexao) {
  const DateTime agora = DateTime::Now();
  view_.SetText("lblData", FormatDateTime("dd/mm/yy", agora));
  view_.SetText("lblHora", FormatDateTime("hh:nn:ss", agora));
  if (avisoConexao.empty())
    dialogs_.Message("Exame gravado com sucesso", "Informação", MsgIcon::Information);
  else
    dialogs_.Message("Exame gravado com sucesso.\n" + avisoConexao, "Informação",
                     MsgIcon::Warning);
  // The browser refresh runs after the success message. Its own errors are reported separately and
  // do not undo the save.
  try {
    navegador_.RecarregaMedicos();
    navegador_.SelecionaPaciente(ctx_.codPaciente, medico);
  } catch (const std::exception& e) {
    dialogs_.Message(std::string("O navegador não pôde ser atualizado: ") + e.what(), "Atenção",
                     MsgIcon::Warning);
  }
}

void TfrmNovoExame::DepoisDeGravar() {
  // Runs before ExecutaPasso advances the step, so the eye being saved is still at step 4. The
  // window shrinks unless both eyes are between steps 2 and 4. Example: right eye saving and left
  // eye at step 1 gives a shrink.
  const auto emCurso = [&](int olho) { return olhos_[olho].passo >= 2 && olhos_[olho].passo <= 4; };
  if (!emCurso(kDireito) || !emCurso(kEsquerdo)) DiminuiForm();
}

void TfrmNovoExame::sbtFecharClick() {
  // Confirmation is asked only while the button reads "Cancelar", that is after a capture; a plain
  // Fechar closes at once.
  if (view_.Text("sbtFechar") == "Cancelar" &&
      dialogs_.Message("Tem ceteza que deseja cancelar o exame?", "Informação", MsgIcon::Question,
                       MsgButtons::YesNo) != MsgResult::Yes)
    return;
  view_.Close(QDialog::Rejected);
}

bool TfrmNovoExame::FormCloseQuery() {
  // With no exam in progress on either eye, the window closes without asking.
  if (!EmCurso(kDireito) && !EmCurso(kEsquerdo)) return true;
  return dialogs_.Message("Deseja descartar o exame em andamento, que ainda não foi gravado?",
                          "Confirmação", MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

void TfrmNovoExame::KeyPress(int key) {
  // 27 is the Escape key code sent by the view's event filter.
  if (key == 27) view_.Close(QDialog::Rejected);
}

void TfrmNovoExame::AumentaForm() {
  // Shows the memo panels; aoMudar lets the view redraw at the larger height.
  grande_ = true;
  view_.SetVisible("pnlDireito", true);
  view_.SetVisible("pnlEsquerdo", true);
  aoMudar();
}

void TfrmNovoExame::DiminuiForm() {
  // Hides the memo panels; aoMudar lets the view redraw at the smaller height.
  grande_ = false;
  view_.SetVisible("pnlDireito", false);
  view_.SetVisible("pnlEsquerdo", false);
  aoMudar();
}

}  // namespace zv::exam
