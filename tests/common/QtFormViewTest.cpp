// The window bridge proven on the wait notice: the model writes through FormView, the Qt view
// finds the widgets by name, and the fake records the same names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "FakeFormView.h"
#include "JanelaNaTela.h"
#include "QtFormView.h"
#include "TfrmAguarde.h"

namespace zv {
namespace {

TEST(TfrmAguarde, ModelAndQtViewAgreeOnNamesAndText) {
  test::FakeFormView fake;
  TfrmAguarde model(fake);
  model.FormShow();
  EXPECT_EQ(fake["pnlAguarde"].text, "Aguarde...");

  TfrmAguardeView view;
  QtFormView bridge(&view);
  for (const auto& name : fake.UsedNames()) EXPECT_TRUE(bridge.Has(name)) << name;
  EXPECT_EQ(bridge.Text("pnlAguarde"), "Aguarde...");
  EXPECT_EQ(view.size(), QSize(191, 62));
  EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
  auto* picture = view.findChild<QLabel*>("imgAguarde");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->geometry(), QRect(16, 16, 30, 30));
}

// The notice shows over the window that waits, wherever that window is when it shows; with no
// such window, in the middle of the screen (to a pixel: the notice is 191 wide).
TEST(TfrmAguarde, ShowsCentredOverTheWindowThatWaits) {
  QWidget dono;
  dono.setGeometry(60, 40, 600, 500);
  dono.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dono));
  TfrmAguardeView aviso(&dono);
  for (const QPoint onde : {QPoint(60, 40), QPoint(300, 200)}) {
    dono.move(onde);
    QTest::qWait(20);
    aviso.ShowNotice();
    EXPECT_LE((aviso.frameGeometry().center() - dono.frameGeometry().center()).manhattanLength(),
              2);
    aviso.hide();
  }
  TfrmAguardeView sozinho;
  sozinho.ShowNotice();
  EXPECT_LE((sozinho.frameGeometry().center() - sozinho.screen()->availableGeometry().center())
                .manhattanLength(),
            2);
}

// Text the operator only reads (a disabled box or label) keeps the normal text colour; a disabled
// box keeps a background of its own, and disabled buttons stay grey.
TEST(AplicaPaletaLegivel, DisabledTextKeepsTheNormalColour) {
  const QPalette antes = QApplication::palette();
  AplicaPaletaLegivel();
  const QPalette p = QApplication::palette();
  for (const auto papel : {QPalette::Text, QPalette::WindowText})
    EXPECT_EQ(p.color(QPalette::Disabled, papel), p.color(QPalette::Active, papel)) << papel;
  EXPECT_NE(p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Active, QPalette::Base));
  EXPECT_NE(p.color(QPalette::Disabled, QPalette::ButtonText),
            p.color(QPalette::Active, QPalette::ButtonText));
  QApplication::setPalette(antes);
}

TEST(QtFormView, ReachesEachKindOfControlAndRefusesUnknownNames) {
  QDialog root;
  root.setObjectName("frmTeste");
  auto* check = new QCheckBox(&root);
  check->setObjectName("chkAneis");
  auto* combo = new QComboBox(&root);
  combo->setObjectName("cbxMedico");
  auto* timer = new QTimer(&root);
  timer->setObjectName("Timer1");
  QtFormView v(&root);
  v.SetText("frmTeste", "Título");
  EXPECT_EQ(root.windowTitle(), "Título");
  v.SetChecked("chkAneis", true);
  EXPECT_TRUE(v.Checked("chkAneis"));
  v.SetItems("cbxMedico", {"Ana", "Bia"});
  v.SetItemIndex("cbxMedico", 1);
  EXPECT_EQ(v.Text("cbxMedico"), "Bia");
  v.SetTimer("Timer1", true, 150);
  EXPECT_TRUE(v.TimerEnabled("Timer1"));
  EXPECT_EQ(timer->interval(), 150);
  v.SetVisible("chkAneis", false);
  EXPECT_FALSE(v.Visible("chkAneis"));
  auto* label = new QLabel(&root);
  label->setObjectName("lblNome");
  v.SetText("lblNome", "<b>Ana</b>");
  EXPECT_EQ(label->textFormat(), Qt::PlainText);  // a typed name is never markup
  EXPECT_EQ(v.Text("lblNome"), "<b>Ana</b>");
  EXPECT_THROW(v.SetText("btnInexistente", "x"), std::logic_error);
  EXPECT_THROW(v.SetValue("chkAneis", 3), std::logic_error);
}

}  // namespace
}  // namespace zv
