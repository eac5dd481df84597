// The report's Qt windows on the offscreen platform: every control the models address exists
// in the views, and the real wizard opens the real editor, whose tree fills a placeholder and
// colours it.  With ZV_SCREENSHOTS set to a directory the windows and the printed page are
// saved there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "JanelaModulo.h"
#include "LaudoFixture.h"
#include "TextosCortados.h"
#include "UfrmAjuda.h"
#include "UfrmLauRelat.h"
#include "UfrmLaudoView.h"

namespace zv::test {
namespace {

class LaudoView : public ::testing::Test, public LaudoFixture {
 protected:
  static std::string Pasta() {
    const char* p = std::getenv("ZV_SCREENSHOTS");
    return p ? p : "";
  }
  static void Foto(QWidget* w, const char* nome) {
    if (!Pasta().empty()) w->grab().save(QString::fromStdString(Pasta() + "/" + nome));
  }
};

TEST_F(LaudoView, EveryControlTheModelsUseExistsInTheViews) {
  auto e = NovoEditor();
  e->modelo->GerarNovoLaudo("Nenhum", legendaOS, false);
  e->modelo->reODMouseDown();
  e->modelo->reCMMouseDown();
  m.dialogs.answers = {MsgResult::No};
  e->modelo->sbtSalvarClick();
  e->modelo->AbrirLaudo("Laudo 1 - x", false);
  UfrmLaudoView editor(nullptr, *m.dm, navegador, Ambiente(), {});
  for (const std::string& nome : e->view.UsedNames()) EXPECT_TRUE(editor.View().Has(nome)) << nome;

  FakeFormView wv;
  TfrmWizLaudo wiz(wv, m.dialogs, *m.dm, navegador, Ambiente(), [] { return nullptr; });
  wiz.FormShow();
  wiz.rbLauExistClick();
  wiz.rbExcLaudoClick();
  wv["rbExcLaudo"].checked = true;
  wiz.btnOKClick();
  UfrmWizardLaudoView assistente(nullptr, *m.dm, navegador, Ambiente(), {});
  for (const std::string& nome : wv.UsedNames()) EXPECT_TRUE(assistente.View().Has(nome)) << nome;
}

TEST_F(LaudoView, WizardOpensTheEditorWhoseTreeFillsAPlaceholder) {
  UfrmWizardLaudoView assistente(nullptr, *m.dm, navegador, Ambiente(), {});
  assistente.Modelo().FormShow();
  assistente.View().SetItemIndex("cmbOD", 0);
  assistente.View().SetItemIndex("cmbOS", 0);
  assistente.show();
  Foto(&assistente, "report-wizard.png");

  std::string preenchido, cor;
  QuandoAparecer("frmLaudo", [&](QWidget* w) {
    auto* editor = static_cast<UfrmLaudoView*>(w);
    editor->Modelo().reODMouseDown();
    auto* arvore = w->findChild<QTreeWidget*>("trwLaudo");
    QTreeWidgetItem* frase = arvore->topLevelItem(1)->child(1);
    arvore->setCurrentItem(frase);
    editor->Modelo().trwLaudoDblClick();
    arvore->expandItem(arvore->topLevelItem(1));
    auto* od = w->findChild<QTextEdit*>("reOD");
    preenchido = od->toPlainText().toStdString();
    // The selected position 2 is red where it starts.
    QTextCursor c(od->document());
    c.setPosition(static_cast<int>(QString::fromStdString(preenchido).indexOf("#2-")) + 1);
    cor = c.charFormat().foreground().color().name().toStdString();
    Foto(w, "report-editor.png");
    if (!Pasta().empty()) {
      const std::string pdf = Pasta() + "/report-page.pdf";
      PreparaRelat(editor->Modelo(), m.dialogs).ImprimePdf(pdf);
      QProcess::execute("pdftoppm", {"-png", "-r", "80", "-singlefile", QString::fromStdString(pdf),
                                     QString::fromStdString(Pasta() + "/report-page")});
    }
    // The filled report is not saved: closing asks, and Yes discards it.
    QuandoAparecer("QMessageBox", [](QWidget* m) {
      static_cast<QMessageBox*>(m)->button(QMessageBox::Yes)->click();
    });
    w->close();
  });
  assistente.findChild<QWidget*>("btnOK")->setFocus();
  QMetaObject::invokeMethod(
      &assistente, [&] { assistente.Modelo().btnOKClick(); }, Qt::QueuedConnection);
  assistente.exec();
  EXPECT_NE(preenchido.find("#2-"), std::string::npos) << preenchido;
  EXPECT_EQ(cor, "#ff0000");
}

// The operator clicks in the text of a box, not on its frame: the box becomes the current one
// and the tree shows its phrases.
TEST_F(LaudoView, AClickInsideABoxsTextLoadsItsTree) {
  UfrmLaudoView editor(nullptr, *m.dm, navegador, Ambiente(), {});
  ASSERT_TRUE(editor.Modelo().GerarNovoLaudo(legendaOD, legendaOS, false));
  editor.show();
  auto* arvore = editor.findChild<QTreeWidget*>("trwLaudo");
  const struct {
    const char* caixa;
    int posicoes;
  } casos[] = {{"reOD", 7}, {"reCE", 3}, {"reCO", 16}, {"reOS", 7}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caixa);
    auto* caixa = editor.findChild<QTextEdit*>(c.caixa);
    QTest::mouseClick(caixa->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(editor.Modelo().CaixaAtual(), c.caixa);
    EXPECT_EQ(arvore->topLevelItemCount(), c.posicoes);
  }
}

// The wizard and an editor with a new report on a 1024 x 768 screen: whole, every text whole.
TEST_F(LaudoView, WizardAndEditorShowEveryTextWhole) {
  UfrmWizardLaudoView assistente(nullptr, *m.dm, navegador, Ambiente(), {});
  assistente.Modelo().FormShow();
  EXPECT_EQ(DefeitosDeLayout(assistente), std::vector<std::string>{});
  UfrmLaudoView editor(nullptr, *m.dm, navegador, Ambiente(), {});
  ASSERT_TRUE(editor.Modelo().GerarNovoLaudo(legendaOD, legendaOS, false));
  EXPECT_EQ(DefeitosDeLayout(editor), std::vector<std::string>{});
}

// F1 and the help button of the editor, and F1 in the wizard, open the report's topic.
TEST_F(LaudoView, HelpOpensTheReportTopic) {
  UfrmLaudoView editor(nullptr, *m.dm, navegador, Ambiente(), AbreAjuda);
  EXPECT_EQ(TopicoDaAjuda(&editor, [&] { QTest::keyClick(&editor, Qt::Key_F1); }), "laudo");
  EXPECT_EQ(
      TopicoDaAjuda(&editor, [&] { editor.findChild<QAbstractButton*>("SpeedButton1")->click(); }),
      "laudo");
  editor.hide();
  UfrmWizardLaudoView assistente(nullptr, *m.dm, navegador, Ambiente(), AbreAjuda);
  EXPECT_EQ(TopicoDaAjuda(&assistente, [&] { QTest::keyClick(&assistente, Qt::Key_F1); }), "laudo");
}

// Esc on a report changed and not saved asks first; No keeps the report on the screen.
TEST_F(LaudoView, EscAsksBeforeDiscardingAnUnsavedReport) {
  UfrmLaudoView editor(nullptr, *m.dm, navegador, Ambiente(), {});
  ASSERT_TRUE(editor.Modelo().GerarNovoLaudo(legendaOD, legendaOS, false));
  editor.show();
  editor.Modelo().reODMouseDown();
  editor.Modelo().PreencherMarcador(2, "regular");

  std::string pergunta;
  const auto responde = [&](QMessageBox::StandardButton botao) {
    QuandoAparecer("QMessageBox", [&, botao](QWidget* w) {
      auto* caixa = static_cast<QMessageBox*>(w);
      pergunta = caixa->text().toStdString();
      caixa->button(botao)->click();
    });
  };
  responde(QMessageBox::No);
  QTest::keyClick(&editor, Qt::Key_Escape);
  Assenta(5);
  EXPECT_EQ(pergunta.rfind("Deseja descartar", 0), 0u) << pergunta;
  EXPECT_TRUE(editor.isVisible());

  responde(QMessageBox::Yes);
  editor.findChild<QAbstractButton*>("sbtFechar")->click();
  Assenta(5);
  EXPECT_FALSE(editor.isVisible());

  // Nothing changed since it was composed: closed at once.
  UfrmLaudoView outro(nullptr, *m.dm, navegador, Ambiente(), {});
  ASSERT_TRUE(outro.Modelo().GerarNovoLaudo(legendaOD, legendaOS, false));
  outro.show();
  pergunta.clear();
  QTest::keyClick(&outro, Qt::Key_Escape);
  EXPECT_FALSE(outro.isVisible());
  EXPECT_EQ(pergunta, "");
}

// The wizard's lists start with nothing chosen, so OK untouched asks the operator to choose.
TEST_F(LaudoView, WizardListsStartWithNothingChosen) {
  UfrmWizardLaudoView assistente(nullptr, *m.dm, navegador, Ambiente(), {});
  assistente.Modelo().FormShow();
  for (const char* lista : {"cmbOD", "cmbOS", "cmbEscLaudo", "cmbExcLaudo"})
    EXPECT_EQ(assistente.View().ItemIndex(lista), -1) << lista;
  assistente.show();
  std::string texto;
  QuandoMensagem(texto);
  assistente.Modelo().btnOKClick();
  Assenta(5);
  EXPECT_NE(texto.find("verifique se umas das caixas está vazia"), std::string::npos) << texto;
}

}  // namespace
}  // namespace zv::test
