// The report editor on a real database, real exam files and the built map modules: the new
// report's sentences, the phrase tree, filling and colouring, the save question, the saved
// row and file as one (also when a crash cuts a save short), and opening it again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "LaudoFixture.h"
#include "ModuleLibrary.h"
#include "RastreamentoCeratocone.h"
#include "Streams.h"
#include "Text1252.h"
#include "TextFile.h"
#include "TextoLaudo.h"
#include "UBArquivosExame.h"
#include "UBMapOperation.h"
#include "UBMapaDLL.h"
#include "UDExames.h"
#include "UDLaudos.h"
#include "UnattendedDialogs.h"

namespace zv::test {
namespace {

class Laudo : public ::testing::Test, public LaudoFixture {
 protected:
  // What the module itself returns for an exam, called directly.
  std::array<double, 9> IndicesDoModulo(int exame, const char* modulo) {
    UnattendedDialogs d;
    TBMapOperation mapa(d);
    EXPECT_TRUE(mapa.LoadExam(
        dirs / ("Exames/" + std::to_string(navegador.paciente) + "/" + std::to_string(exame))));
    static TMatrizAngAnel pix, dio;
    TMatrizAng aneis;
    TPupila pupila{};
    mapa.GetPixelTable(pix);
    mapa.GetDioptreTable(dio);
    mapa.GetRingCounts(aneis);
    EXPECT_TRUE(UBMapaDLL::CarregaModulo(dirs / ("Mapas/" + std::string(modulo) + ".so")));
    MemoryStream figura;
    TIndicesMapa v{};
    UBMapaDLL::Visualizar(janela, figura.Handle(), nullptr, 0, 320, 240, &pix, &aneis, &dio,
                          &pupila, &v, 0, Ambiente().infos);
    UBMapaDLL::LiberaModulo();
    std::array<double, 9> out;
    std::copy(std::begin(v), std::end(v), out.begin());
    return out;
  }
  int ContaLaudos() {
    auto& q = m.dm->Operation("SELECT COUNT(*) FROM Laudos");
    q.Open();
    return static_cast<int>(q.FieldByName("COUNT").AsInteger());
  }
};

TEST_F(Laudo, NewReportQuotesEachEyesKeratometryFromItsOwnExam) {
  for (bool tangencial : {false, true}) {
    auto e = NovoEditor();
    ASSERT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, legendaOS, tangencial));
    const char* modulo = tangencial ? "Rusk" : "Pelmo";
    const auto od = IndicesDoModulo(exameOD, modulo);
    const auto os = IndicesDoModulo(exameOS, modulo);
    // The toric's meridians: 44.41 D and 42.19 D, at 30 degrees right and 150 left.
    EXPECT_NEAR(od[0], 44.41, 0.3) << modulo;
    EXPECT_NEAR(od[6], 30, 3) << modulo;
    EXPECT_NEAR(os[6], 150, 3) << modulo;
    EXPECT_EQ(e->view["reOD"].text,
              laudo::FraseOlho(*reinterpret_cast<const TIndicesMapa*>(od.data()), tangencial))
        << modulo;
    EXPECT_EQ(e->view["reOS"].text,
              laudo::FraseOlho(*reinterpret_cast<const TIndicesMapa*>(os.data()), tangencial))
        << modulo;
    EXPECT_EQ(e->view["reCE"].text,
              "Exames realizado em excelentes condições de centralização e focalização.\n"
              "Sem uso de lentes de contato #1# #2# #3#");
    EXPECT_EQ(laudo::Marcadores(e->view["reCO"].text).size(), 16u);
    EXPECT_EQ(e->modelo->ExameOD(), exameOD);
    EXPECT_EQ(e->modelo->ExameOS(), exameOS);
    // Every box is coloured once filled: seven blue placeholders in an eye box.
    ASSERT_EQ(e->tela.cores["reOD"].realces.size(), 7u);
    EXPECT_EQ(e->tela.cores["reOD"].realces[0].cor, TfrmLaudo::kMarcador);
  }
}

TEST_F(Laudo, BothEyesNoneCallsNoModuleAndDisablesTheEyeBoxes) {
  auto e = NovoEditor();
  ASSERT_TRUE(e->modelo->GerarNovoLaudo("Nenhum", "Nenhum", false));
  EXPECT_TRUE(navegador.selecionados.empty());
  for (const char* c : {"reOD", "reOS", "chkMesmoLau", "lblOlhoDireito", "lblOlhoEsquerdo"})
    EXPECT_FALSE(e->view[c].enabled) << c;
  EXPECT_EQ(e->view["reOD"].text, "");
  EXPECT_EQ(laudo::Marcadores(e->view["reCO"].text).size(), 16u);
  EXPECT_EQ(e->modelo->ExameOD(), -1);
  EXPECT_EQ(e->modelo->ExameOS(), -1);
}

TEST_F(Laudo, NewReportFailures) {
  {  // A label left empty: the editor is not shown.
    auto e = NovoEditor();
    EXPECT_FALSE(e->modelo->GerarNovoLaudo(legendaOD, "", false));
    EXPECT_EQ(m.dialogs.shown.back().text,
              "Por favor, verifique se umas das caixas está vazia. Se não desejar um dos olhos, "
              "escolha a opção \"Nenhum\".");
  }
  {  // The browser cannot select the exam: boxes stay empty, the editor still opens.
    auto e = NovoEditor();
    EXPECT_TRUE(e->modelo->GerarNovoLaudo("OD - 01/01/2000 00:00:00", "Nenhum", false));
    EXPECT_EQ(m.dialogs.shown.back().text, "Não foi possivel selecionar o exame.");
    EXPECT_EQ(m.dialogs.shown.back().caption, "Erro");
    EXPECT_EQ(e->view["reCO"].text, "");
  }
  {  // The exam's files are gone.
    std::filesystem::remove(dirs / ("Exames/" + std::to_string(navegador.paciente) + "/" +
                                    std::to_string(exameOS) + "d.txt"));
    auto e = NovoEditor();
    EXPECT_TRUE(e->modelo->GerarNovoLaudo("Nenhum", legendaOS, false));
    EXPECT_EQ(m.dialogs.shown.back().text,
              "Não foi possível processar o mapa selecionado. ERROMAP03");
    EXPECT_EQ(e->view["reOS"].text, "");
  }
  {  // Without the map module the eye quotes no numbers (none of an earlier exam either).
    auto antes = NovoEditor();
    ASSERT_TRUE(antes->modelo->GerarNovoLaudo(legendaOD, "Nenhum", false));
    std::filesystem::remove(dirs / "Mapas/Pelmo.so");
    auto e = NovoEditor();
    EXPECT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, "Nenhum", false));
    EXPECT_NE(m.dialogs.shown.back().text.find("Pelmo.so"), std::string::npos);
    EXPECT_EQ(e->view["reOD"].text, "");
    EXPECT_EQ(e->modelo->ExameOD(), -1);
    EXPECT_FALSE(e->view["reCO"].text.empty());
  }
}

TEST_F(Laudo, PhraseTreeFillsAndColoursTheCurrentBox) {
  auto e = NovoEditor();
  ASSERT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, legendaOS, false));
  e->modelo->reODMouseDown();
  EXPECT_EQ(e->modelo->CaixaAtual(), "reOD");
  EXPECT_EQ(e->view["lblCaixaSelec"].text, "Textos para o Olho Direito");
  EXPECT_EQ(e->tela.cores["reOD"].fundo, TfrmLaudo::kFundoAtual);
  EXPECT_EQ(e->tela.cores["reOS"].fundo, QColor(Qt::white));
  ASSERT_EQ(e->tela.arvore.size(), 7u);
  EXPECT_EQ(e->tela.arvore[3].legenda, "4");
  // The catalogue's phrases of the eye boxes, position 4, with the empty one shown as such.
  auto& q = m.dm->Operation("SELECT COUNT(*) FROM LaudosTexto WHERE Local = 'DS' AND PosCaixa = 4");
  q.Open();
  const auto& frases = e->tela.arvore[3].frases;
  EXPECT_EQ(static_cast<int64_t>(frases.size()), q.FieldByName("COUNT").AsInteger());
  int vazia = -1, cheia = -1;
  for (int i = 0; i < static_cast<int>(frases.size()); ++i)
    (frases[i].texto.empty() ? vazia : cheia) = i;
  ASSERT_GE(vazia, 0);
  ASSERT_GE(cheia, 0);
  EXPECT_EQ(frases[vazia].legenda, "\"Em Branco\"");

  // Selecting position 4 turns its placeholder red, the others stay blue.
  e->view["chkMesmoLau"].checked = true;
  e->modelo->trwLaudoChange(3, cheia);
  e->modelo->trwLaudoDblClick();
  const std::string frase = frases[cheia].texto;
  for (const char* caixa : {"reOD", "reOS"}) {  // the same report for both eyes
    EXPECT_NE(e->view[caixa].text.find("#4-" + frase + "#"), std::string::npos) << caixa;
    const auto& realces = e->tela.cores[caixa].realces;
    ASSERT_EQ(realces.size(), 7u);
    for (const Realce& r : realces)
      EXPECT_EQ(r.cor, &r == &realces[3] ? TfrmLaudo::kSelecionado : TfrmLaudo::kMarcador);
  }
  // The empty phrase restores the empty placeholder; the save question then lists 4.
  e->modelo->trwLaudoChange(3, vazia);
  e->modelo->trwLaudoDblClick();
  EXPECT_NE(e->view["reOD"].text.find("#4#"), std::string::npos);
  EXPECT_EQ(e->modelo->VerificarObrigatorios("reOD").second, "2 4 5 ");

  // A phrase with "#" would renumber the box: it is refused and the box is unchanged.
  const std::string antes = e->view["reOD"].text;
  e->modelo->PreencherMarcador(2, "a # b");
  EXPECT_EQ(e->view["reOD"].text, antes);
  EXPECT_EQ(m.dialogs.shown.back().caption, "Atenção");
}

// Where the conclusion describes each eye's cornea ("#6# em OD", "#12# em OS") its tree offers,
// after the catalogue's phrases, the keratoconus screening the module gave that eye's exam; a
// double click fills it like any phrase.  The eye boxes offer none, nor does the position of an
// eye without exam, nor an exam the module could not screen.
TEST_F(Laudo, ConclusionOffersEachEyesScreeningWhereItDescribesThatEyesCornea) {
  auto calculadas = [](const EditorDeTeste& e, int posicao) {
    std::vector<std::string> textos;
    for (const FraseArvore& f : e.tela.arvore[static_cast<size_t>(posicao)].frases)
      if (f.codigo == kFraseCalculada) textos.push_back(f.texto);
    return textos;
  };
  {  // The fixture's tables reach 1.7 mm: I-S, taken at 3 mm, is not measured, no verdict.
    auto e = NovoEditor();
    ASSERT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, legendaOS, false));
    ASSERT_FALSE(LeRastreamento(
        *reinterpret_cast<const TIndicesMapa*>(IndicesDoModulo(exameOD, "Pelmo").data())));
    e->modelo->reCOMouseDown();
    for (int posicao = 0; posicao < 16; ++posicao)
      EXPECT_TRUE(calculadas(*e, posicao).empty()) << posicao + 1;
  }
  WriteFileAtomic(dirs / ("Mapas/" + ModuleFileName("Pelmo")), ReadFileBytes(ZV_RECORDER_1));
  setenv("ZV_VISUALIZAR_INDICES", "47.1,44.2,1.62,74,2.9,2,80,170,49.3", 1);
  const std::string frase =
      "com índices de rastreamento de ceratocone suspeitos (I-S 1.62 D; KISA% 74)";
  auto e = NovoEditor();
  ASSERT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, legendaOS, false));
  e->modelo->reCOMouseDown();
  ASSERT_EQ(e->tela.arvore.size(), 16u);
  for (int posicao = 0; posicao < 16; ++posicao) {
    const bool olho = posicao == 5 || posicao == 11;
    EXPECT_EQ(calculadas(*e, posicao),
              olho ? std::vector<std::string>{frase} : std::vector<std::string>{})
        << posicao + 1;
  }
  const auto& frases = e->tela.arvore[5].frases;
  EXPECT_EQ(frases.back().legenda, frase);
  EXPECT_GT(frases.size(), 1u) << "after the catalogue's phrases";
  e->modelo->trwLaudoChange(5, static_cast<int>(frases.size()) - 1);
  e->modelo->trwLaudoDblClick();
  EXPECT_NE(e->view["reCO"].text.find(", #6-" + frase + "# em OD e "), std::string::npos)
      << e->view["reCO"].text;
  e->modelo->reODMouseDown();
  for (int posicao = 0; posicao < 7; ++posicao) EXPECT_TRUE(calculadas(*e, posicao).empty());

  for (const bool direito : {true, false}) {
    auto so = NovoEditor();
    ASSERT_TRUE(so->modelo->GerarNovoLaudo(direito ? legendaOD : "Nenhum",
                                           direito ? "Nenhum" : legendaOS, false));
    so->modelo->reCOMouseDown();
    EXPECT_EQ(calculadas(*so, 5).size(), direito ? 1u : 0u);
    EXPECT_EQ(calculadas(*so, 11).size(), direito ? 0u : 1u);
  }
  unsetenv("ZV_VISUALIZAR_INDICES");
}

// The phrase of each verdict, as the conclusion reads once prepared; a module that screened
// nothing gets no phrase.  A stand-in module gives the verdicts.
TEST_F(Laudo, ScreeningPhraseOfEachVerdictReadsInsideTheConclusion) {
  WriteFileAtomic(dirs / ("Mapas/" + ModuleFileName("Pelmo")), ReadFileBytes(ZV_RECORDER_1));
  const std::pair<const char*, const char*> casos[] = {
      {"44.1,43.2,0.31,12.2,0.9,1,80,170,45.3",
       "com índices de rastreamento de ceratocone normais (I-S 0.31 D; KISA% 12)"},
      {"47.1,44.2,1.62,74,2.9,2,80,170,49.3",
       "com índices de rastreamento de ceratocone suspeitos (I-S 1.62 D; KISA% 74)"},
      {"52.1,48.2,3.5,nan,3.9,3,80,170,58.3",
       "com índices de rastreamento compatíveis com ceratocone (I-S 3.50 D)"},
      {"44.1,43.2,0,0,0.9,0,80,170,45.3", nullptr},
  };
  for (const auto& [indices, frase] : casos) {
    SCOPED_TRACE(indices);
    setenv("ZV_VISUALIZAR_INDICES", indices, 1);
    auto e = NovoEditor();
    ASSERT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, "Nenhum", false));
    e->modelo->reCOMouseDown();
    const auto& frases = e->tela.arvore[5].frases;
    const bool oferecida = !frases.empty() && frases.back().codigo == kFraseCalculada;
    EXPECT_EQ(oferecida, frase != nullptr);
    if (!oferecida || !frase) continue;
    e->modelo->trwLaudoChange(5, static_cast<int>(frases.size()) - 1);
    e->modelo->trwLaudoDblClick();
    EXPECT_NE(PreparaTextoLaudo(e->view["reCO"].text)
                  .find(std::string(", ") + frase + " em OD e compatível com astigmatismo"),
              std::string::npos)
        << e->view["reCO"].text;
  }
  unsetenv("ZV_VISUALIZAR_INDICES");
}

TEST_F(Laudo, SaveQuestionListsOnlyTheBoxesWithUnfilledPositions) {
  auto e = NovoEditor();
  ASSERT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, legendaOS, false));
  auto preenche = [&](const char* caixa, std::initializer_list<int> ks) {
    std::string& t = e->view[caixa].text;
    for (int k : ks) t = laudo::PreencheMarcador(t, k, "frase");
  };
  preenche("reOD", {2, 4, 5});
  preenche("reOS", {2});
  preenche("reCO", {2, 4, 5, 8, 10, 11});
  m.dialogs.answers = {MsgResult::Yes};
  e->modelo->sbtSalvarClick();
  EXPECT_EQ(m.dialogs.shown.back().text,
            "Algumas caixas obrigatórias estão sem preencher. Deseja alterá-las?\n\r"
            "Caixa Olho Esquerdo: 4 5 ");
  EXPECT_EQ(m.dialogs.shown.back().buttons, MsgButtons::YesNo);
  EXPECT_EQ(ContaLaudos(), 0);  // Yes: back to editing, nothing saved

  // With the same report for both eyes the left-eye check reads the right-eye box.
  e->view["chkMesmoLau"].checked = true;
  const size_t mostradas = m.dialogs.shown.size();
  e->modelo->sbtSalvarClick();
  EXPECT_EQ(m.dialogs.shown[mostradas].text, "Laudo gravado com sucesso.");
  EXPECT_EQ(ContaLaudos(), 1);
}

TEST_F(Laudo, SavedReportIsReadOnlyAndReopensWithTheSameTexts) {
  auto e = NovoEditor();
  ASSERT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, "Nenhum", false));
  e->modelo->reCEMouseDown();
  e->modelo->PreencherMarcador(1, "nem de óculos");
  e->view["reCM"].text = "Retorno em\nseis meses";
  m.dialogs.answers = {MsgResult::No};  // unfilled positions: save all the same
  e->modelo->sbtSalvarClick();
  const int codigo = e->modelo->CodigoLaudo();
  ASSERT_GT(codigo, 0);
  EXPECT_TRUE(e->modelo->SomenteLeitura());
  for (const char* c : {"trwLaudo", "sbtSalvar", "reCE", "reOD", "reCM", "chkMesmoLau"})
    EXPECT_FALSE(e->view[c].enabled) << c;
  EXPECT_TRUE(e->tela.arvore.empty());
  auto& q = m.dm->Operation("SELECT * FROM Laudos WHERE Codigo = " + std::to_string(codigo));
  q.Open();
  EXPECT_EQ(q.FieldByName("MedidaOD").AsInteger(), exameOD);
  EXPECT_EQ(q.FieldByName("MedidaOS").AsInteger(), -1);
  EXPECT_EQ(q.FieldByName("CodPaciente").AsInteger(), navegador.paciente);
  q.Close();

  const std::string bytes = ReadFileBytes(ArquivoLaudo(codigo));
  auto aberto = NovoEditor();
  ASSERT_TRUE(
      aberto->modelo->AbrirLaudo(laudo::ItemLaudo(codigo, {2025, 1, 1}, {1899, 12, 30}), false));
  const std::string ce = aberto->view["reCE"].text;
  EXPECT_EQ(ce,
            " Exames realizado em excelentes condições de centralização e focalização. Sem uso "
            "de lentes de contato nem de óculos  ");
  EXPECT_EQ(aberto->view["reOD"].text, " " + PreparaTextoLaudo(e->view["reOD"].text));
  EXPECT_EQ(aberto->view["reOS"].text, " ");
  EXPECT_EQ(aberto->view["reCM"].text, " Retorno em seis meses");
  EXPECT_FALSE(aberto->view["reCO"].enabled);
  EXPECT_EQ(ReadFileBytes(ArquivoLaudo(codigo)), bytes);  // opening never writes
  // The printed page names the exam's doctor and the saved date.
  const DadosRelatorio d = aberto->modelo->PreparaRelat();
  EXPECT_EQ(d.medico, "Dra. Helena Prado");
  EXPECT_EQ(d.exames, legendaOD + "  ");
}

TEST_F(Laudo, FailedFileWriteLeavesNoRowAndTheEditorOpen) {
  auto e = NovoEditor();
  ASSERT_TRUE(e->modelo->GerarNovoLaudo("Nenhum", legendaOS, false));
  // The patient's report directory cannot be made: a file stands in its place.
  WriteFileAtomic(dirs / ("Laudos/" + std::to_string(navegador.paciente)), "x");
  m.dialogs.answers = {MsgResult::No};
  e->modelo->sbtSalvarClick();
  EXPECT_EQ(m.dialogs.shown.back().text, "Não foi possível gravar o arquivo de laudo.");
  EXPECT_EQ(ContaLaudos(), 0);
  EXPECT_FALSE(e->modelo->SomenteLeitura());
  EXPECT_TRUE(e->view["sbtSalvar"].enabled);
}

TEST_F(Laudo, OpeningReportsWithMissingPieces) {
  data::TDLaudos laudos(*m.dm);
  const int semArquivo =
      laudos.InsereLaudo(navegador.paciente, exameOD, -1, "", {2025, 1, 2}, {1899, 12, 30, 9});
  auto e = NovoEditor();
  EXPECT_FALSE(e->modelo->AbrirLaudo(laudo::ItemLaudo(semArquivo, {}, {}), false));
  EXPECT_EQ(m.dialogs.shown.back().text, "Arquivo de laudo não encontrado.");
  EXPECT_EQ(m.dialogs.shown.back().icon, MsgIcon::Error);

  // A report whose right-eye exam was deleted, with a truncated file.
  const int codigo =
      laudos.InsereLaudo(navegador.paciente, exameOD, exameOS, "", {2025, 1, 3}, {1899, 12, 30, 9});
  ForceDirectories(dirs / ("Laudos/" + std::to_string(navegador.paciente)));
  WriteFileAtomic(ArquivoLaudo(codigo), Utf8ToCp1252("condições\r\n@\r\nolho direito"));
  data::TDExames(*m.dm).ExcluiExame(exameOD);
  const size_t antes = m.dialogs.shown.size();
  auto aberto = NovoEditor();
  ASSERT_TRUE(aberto->modelo->AbrirLaudo(laudo::ItemLaudo(codigo, {}, {}), false));
  const auto textos = m.dialogs.Texts();
  ASSERT_EQ(textos.size(), antes + 2);
  EXPECT_EQ(textos[antes], "Este laudo possui dados de exames já excluídos!");
  EXPECT_NE(textos[antes + 1].find("incompleto"), std::string::npos);
  EXPECT_EQ(aberto->view["reCE"].text, " condições");
  EXPECT_EQ(aberto->view["reOD"].text, " olho direito");
  // The left eye's doctor signs when the right eye's exam is gone.
  const DadosRelatorio d = aberto->modelo->PreparaRelat();
  EXPECT_EQ(d.exames, "  " + legendaOS);
  EXPECT_EQ(d.medico, "Dra. Helena Prado");
}

// The report boxes as the operator leaves them before saving; "Nenhum" for the left eye, so
// only the right eye's module runs.
struct Textos {
  std::string ce, od, co, cm;
};

class LaudoGravacao : public Laudo {
 protected:
  // Saves a new report with these texts (unfilled positions saved all the same).
  std::unique_ptr<EditorDeTeste> Salva(const Textos& t,
                                       std::function<void(EtapaLaudo)> etapa = {}) {
    auto e = NovoEditor();
    EXPECT_TRUE(e->modelo->GerarNovoLaudo(legendaOD, "Nenhum", false));
    e->view["reCE"].text = t.ce;
    e->view["reOD"].text = t.od;
    e->view["reCO"].text = t.co;
    e->view["reCM"].text = t.cm;
    e->modelo->AposEtapaGravacao = std::move(etapa);
    m.dialogs.answers = {MsgResult::No};
    e->modelo->sbtSalvarClick();
    return e;
  }
  std::string DirPaciente() const {
    return dirs / ("Laudos/" + std::to_string(navegador.paciente));
  }
  // The names in the patient's report directory, sorted.
  std::vector<std::string> Arquivos() const {
    std::vector<std::string> nomes;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(DirPaciente(), ec))
      nomes.push_back(f.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }
  std::vector<int> Codigos() {
    std::vector<int> codigos;
    auto& q = m.dm->Operation("SELECT Codigo FROM Laudos ORDER BY Codigo");
    for (q.Open(); !q.Eof(); q.Next())
      codigos.push_back(static_cast<int>(q.FieldByName("Codigo").AsInteger()));
    q.Close();
    return codigos;
  }
  // Row and file agree: one "<code>l.txt" per row and nothing else.
  void ConfereUmArquivoPorRegistro(const std::string& quando) {
    std::vector<std::string> esperados;
    for (int c : Codigos()) esperados.push_back(std::to_string(c) + "l.txt");
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Arquivos(), esperados) << quando;
  }
};

TEST_F(LaudoGravacao, SeparatorLinesComeBackInTheirOwnBoxes) {
  const Textos t = {"@\nconduções", "linha\n@\n@\nfim\n@", "*\nconclusão\n\\@", "@\nvolta\n*"};
  auto e = Salva(t);
  ASSERT_EQ(m.dialogs.shown.back().text, "Laudo gravado com sucesso.");
  auto aberto = NovoEditor();
  ASSERT_TRUE(
      aberto->modelo->AbrirLaudo(laudo::ItemLaudo(e->modelo->CodigoLaudo(), {}, {}), false));
  EXPECT_EQ(m.dialogs.shown.back().text, "Laudo gravado com sucesso.");  // nothing incomplete
  EXPECT_EQ(aberto->view["reCE"].text, " @ conduções");
  EXPECT_EQ(aberto->view["reOD"].text, " linha @ @ fim @");
  EXPECT_EQ(aberto->view["reOS"].text, " ");
  EXPECT_EQ(aberto->view["reCO"].text, " * conclusão \\@");
  EXPECT_EQ(aberto->view["reCM"].text, " @ volta *");
}

TEST_F(LaudoGravacao, CharactersOutsideWindows1252AreRefusedBeforeAnythingIsStored) {
  auto e = Salva({"", "ΔK ≥ 1,5 D; ângulo κ", "", ""});
  const std::string texto = m.dialogs.shown.back().text;
  EXPECT_NE(texto.find("Olho Direito: Δ ≥ κ"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("sucesso"), std::string::npos) << texto;
  EXPECT_EQ(ContaLaudos(), 0);
  EXPECT_TRUE(Arquivos().empty());
  EXPECT_FALSE(e->modelo->SomenteLeitura());
  EXPECT_TRUE(e->view["sbtSalvar"].enabled);

  e->view["reOD"].text = "DeltaK >= 1,5 D; ângulo kappa";
  e->modelo->sbtSalvarClick();
  EXPECT_EQ(m.dialogs.shown.back().text, "Laudo gravado com sucesso.");
  EXPECT_NE(ReadFileBytes(ArquivoLaudo(e->modelo->CodigoLaudo())).find("\xE2ngulo kappa"),
            std::string::npos);
}

// A crash stops a save after one of its steps: the process is gone, its transaction with it.
struct Queda {};

TEST_F(LaudoGravacao, ACrashBeforeTheCommitLeavesOnlyAPendingFileTheNextSaveRemoves) {
  EXPECT_THROW(Salva({"primeiro", "", "", ""},
                     [](EtapaLaudo e) {
                       if (e == EtapaLaudo::ArquivoPendente) throw Queda{};
                     }),
               Queda);
  EXPECT_EQ(ContaLaudos(), 0);
  ASSERT_EQ(Arquivos().size(), 1u);
  EXPECT_NE(Arquivos()[0].find("l.txt.pendente-"), std::string::npos) << Arquivos()[0];

  Salva({"segundo", "", "", ""});
  EXPECT_EQ(m.dialogs.shown.back().text, "Laudo gravado com sucesso.");
  EXPECT_EQ(ContaLaudos(), 1);
  ConfereUmArquivoPorRegistro("after the next save");
}

TEST_F(LaudoGravacao, ACrashAfterTheCommitIsCompletedAtStartUpOrWhenOpened) {
  const auto caiAposCommit = [](EtapaLaudo e) {
    if (e == EtapaLaudo::RegistroConfirmado) throw Queda{};
  };
  for (const bool abrindo : {false, true}) {
    EXPECT_THROW(Salva({"conteúdo", "", "", ""}, caiAposCommit), Queda);
    const int codigo = Codigos().back();
    EXPECT_FALSE(FileExists(ArquivoLaudo(codigo)));
    if (abrindo) {
      auto aberto = NovoEditor();
      ASSERT_TRUE(aberto->modelo->AbrirLaudo(laudo::ItemLaudo(codigo, {}, {}), false));
      EXPECT_EQ(aberto->view["reCE"].text, " conteúdo");
    } else {
      EXPECT_EQ(ConcluiTodosLaudosPendentes(*m.dm, dirs / "Laudos"), 1);
    }
    EXPECT_EQ(ReadTextLines(ArquivoLaudo(codigo)).front(), "conteúdo");
    ConfereUmArquivoPorRegistro(abrindo ? "opened" : "started");
  }
}

TEST_F(LaudoGravacao, SettlingPendingFilesTouchesNoOtherFile) {
  Salva({"guardado", "", "", ""});
  const int guardado = Codigos().back();
  // Files a settling must leave: another machine's pending file, one of a process that is
  // still running, a file of the atomic writer, unrelated files and a report file without row.
  const std::string dir = DirPaciente() + "/";
  std::string vivo = NomePendenteLaudo(dirs / "Laudos", navegador.paciente, 9002);
  vivo = vivo.substr(0, vivo.rfind('-') + 1) + std::to_string(::getppid());
  const std::vector<std::string> nomes = {"9001l.txt.pendente-outra_maquina-1",
                                          vivo.substr(dir.size()), "9003l.txt.tmp~1.2.3",
                                          "notas.txt", "9004l.txt"};
  for (const std::string& n : nomes) WriteFileAtomic(dir + n, "x");
  // A pending file without row whose process of this machine has ended goes.
  const pid_t filho = ::fork();
  if (filho == 0) ::_exit(0);
  ::waitpid(filho, nullptr, 0);
  const std::string morto = vivo.substr(0, vivo.rfind('-') + 1) + std::to_string(filho);
  WriteFileAtomic(morto, "x");
  EXPECT_EQ(ConcluiTodosLaudosPendentes(*m.dm, dirs / "Laudos"), 1);
  EXPECT_FALSE(FileExists(morto));
  Salva({"outro", "", "", ""});
  std::vector<std::string> esperados = nomes;
  esperados.push_back(std::to_string(guardado) + "l.txt");
  esperados.push_back(std::to_string(Codigos().back()) + "l.txt");
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(Arquivos(), esperados);
}

}  // namespace
}  // namespace zv::test
