// The texts the operator reads around the windows: Qt's own buttons in Portuguese, the limits
// of the boxes that end in a database column, and the errors that end an operation.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <new>

#include "Errors.h"
#include "LimiteTexto.h"
#include "MensagemErro.h"
#include "TestPaths.h"
#include "TextFile.h"
#include "TraducaoQt.h"

namespace zv {
namespace {

// The test needs Qt's Portuguese translation files on the machine. The first check stops the test
// when installing them fails, since every text below would otherwise be compared against Qt's
// English defaults.
TEST(TraducaoQt, StandardButtonsAndDialogsSpeakPortuguese) {
  ASSERT_TRUE(InstalaTraducaoQt()) << "qt6-translations-l10n installed?";
  // A second call must still report success, so a caller may install the translation on every
  // start without tracking whether it already ran.
  EXPECT_TRUE(InstalaTraducaoQt()) << "a second call changes nothing";
  QMessageBox caixa(QMessageBox::Question, "t", "x",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
  // Button texts carry '&' mnemonic markers, which are stripped first so the comparison does not
  // depend on which letter Qt underlines.
  const auto texto = [&](QMessageBox::StandardButton b) {
    return caixa.button(b)->text().remove('&').toStdString();
  };
  EXPECT_EQ(texto(QMessageBox::Yes), "Sim");
  EXPECT_EQ(texto(QMessageBox::No), "Não");
  EXPECT_EQ(texto(QMessageBox::Ok), "OK");
  EXPECT_EQ(texto(QMessageBox::Cancel), "Cancelar");
  // QDialogButtonBox builds its own standard buttons, so Save and Open are checked there apart
  // from the QMessageBox ones.
  QDialogButtonBox botoes(QDialogButtonBox::Save | QDialogButtonBox::Open);
  EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text().remove('&').toStdString(), "Salvar");
  EXPECT_EQ(botoes.button(QDialogButtonBox::Open)->text().remove('&').toStdString(), "Abrir");
}

TEST(LimiteTexto, BoxesShowTheirColumnsLengthAndMemosKeepEverything) {
  QLineEdit linha;
  linha.setObjectName("dbeNome");
  // LimitaTexto caps the line edit at the given length and returns a counter label named after the
  // box plus "Contador". For example, "abc" in a box of 5 shows "3/5".
  QLabel* contadorLinha = LimitaTexto(&linha, 5);
  EXPECT_EQ(linha.maxLength(), 5);
  EXPECT_EQ(contadorLinha->objectName().toStdString(), "dbeNomeContador");
  linha.setText("abc");
  EXPECT_EQ(contadorLinha->text().toStdString(), "3/5");
  EXPECT_EQ(linha.toolTip().toStdString(), "Máximo de 5 caracteres");

  QPlainTextEdit memo;
  memo.setObjectName("dbDiag");
  // A plain-text memo gets a counter but no cap, and the counter shows "0/4" before any text is
  // typed.
  QLabel* contador = LimitaTexto(&memo, 4);
  EXPECT_EQ(contador->text().toStdString(), "0/4");
  memo.setPlainText("abcdéf");
  EXPECT_EQ(memo.toPlainText().toStdString(), "abcdéf") << "nothing is cut";
  // Six characters, é among them, count as 6: the counter counts characters, not UTF-8 bytes, and
  // may pass the limit.
  EXPECT_EQ(contador->text().toStdString(), "6/4");
  // Past the limit the counter gets a style sheet with a color. Back within the limit, the check
  // below shows the style sheet is emptied again.
  EXPECT_NE(contador->styleSheet().indexOf("color"), -1) << "beyond the limit it shows red";
  memo.setPlainText("ab");
  EXPECT_EQ(contador->text().toStdString(), "2/4");
  EXPECT_EQ(contador->styleSheet().toStdString(), "");
}

TEST(TextoDoErro, EveryErrorSaysInPortugueseWhatFailed) {
  // A fresh temporary directory makes sure "nada.txt" does not exist, so reading it raises IoError
  // with ENOENT.
  const test::TempDir dir;
  const std::string ausente = dir / "nada.txt";
  try {
    ReadFileBytes(ausente);
    FAIL() << "no error";
  } catch (const IoError& e) {
    // The expected text quotes the path and ends with strerror(ENOENT), so it matches the C
    // library's own wording on the machine running the test.
    EXPECT_EQ(TextoDoErro(e), "Não foi possível abrir \"" + ausente + "\": " + std::strerror(ENOENT));
  }
  EXPECT_EQ(TextoDoErro(std::bad_alloc()), "Não há memória suficiente para concluir a operação.");
  // An exception type with no text of its own gets a generic prefix followed by its what() text.
  EXPECT_EQ(TextoDoErro(std::out_of_range("vector::at")),
            "Erro inesperado do programa: vector::at");
  const std::filesystem::filesystem_error sistema(
      "cannot create directories", std::make_error_code(std::errc::permission_denied));
  // Only the start is compared for filesystem_error, because the rest comes from the library's
  // what() text. Here rfind with position 0 returning 0 is a starts-with test.
  EXPECT_EQ(TextoDoErro(sistema).rfind("O sistema recusou uma operação de arquivo ou de recurso: ",
                                       0),
            0u);
  // ConvertError already carries a Portuguese message, which is passed through unchanged.
  EXPECT_EQ(TextoDoErro(ConvertError("'x' não é um número válido")), "'x' não é um número válido");
}

}  // namespace
}  // namespace zv
