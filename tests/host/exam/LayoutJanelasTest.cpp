// The new exam and the registration windows at the default font on a 1024 x 768 screen: every
// text whole, every control inside its window, the window itself whole on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <functional>

#include "JanelaNaTela.h"
#include "NavegadorExames.h"
#include "TestDatabase.h"
#include "TextosCortados.h"
#include "UDMedicos.h"
#include "UDPacientes.h"
#include "UfrmCadastroMedicos.h"
#include "UfrmCadastroPacientes.h"
#include "UfrmConsultaMedicos.h"
#include "UfrmNovoExame.h"
#include "UfrmNovoPaciente.h"

namespace zv::exam {
namespace {

// A navigator that does nothing: the windows under test only need one to hold, its reload and
// selection calls are dropped, and it reports an empty current doctor and a count of one.
struct SemNavegador : NavegadorExames {
  void RecarregaMedicos() override {}
  void SelecionaPaciente(int, const std::string&) override {}
  std::string MedicoAtual() const override { return ""; }
  int QuantidadeMedicos() const override { return 1; }
};

TEST(LayoutJanelas, NewExamAndRegistrationShowEveryTextWhole) {
  test::ConnectedModule db;
  // A long accented doctor name with identity and registration values gives the doctor windows
  // wide texts to lay out.
  data::TDMedicos(*db.dm).InsereMedico(
      {.nome = "Dra. Marília Conceição Araújo", .rg = "23.456.789-0", .crm = "CRM-SP 104233"});
  // Names, identity numbers and exam counts as wide as the clinic's.
  data::TDPacientes(*db.dm).InserePaciente(
      {.nome = "Maria Aparecida Conceição Albuquerque de Andrade", .rg = "34.567.890-1"},
      DateTime::Now(), 1234);
  data::TDPacientes(*db.dm).InserePaciente({.nome = "José D'Ávila Júnior", .rg = "MG-12.345.678"},
                                           DateTime::Now(), 8);
  // The second patient, looked up by name, is the record the patient registration window loads for
  // editing.
  const int paciente = data::TDPacientes(*db.dm).CodigoDoPaciente("José D'Ávila Júnior");
  SemNavegador navegador;

  // Each entry pairs a trace label with a factory, so every window is built inside its own
  // iteration and destroyed at its end.
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> janelas{
      {"novo exame",
       [&] {
         ContextoNovoExame c;
         c.nomePaciente = "Maria Aparecida Conceição Albuquerque de Andrade";
         return std::make_unique<TfrmNovoExameView>(*db.dm, navegador, c);
       }},
      {"novo exame aumentado",
       [&] {
         // Grown through its model before the check, so the layout is also verified at the
         // enlarged size.
         auto j = std::make_unique<TfrmNovoExameView>(*db.dm, navegador, ContextoNovoExame{});
         j->Model().AumentaForm();
         return j;
       }},
      {"novo exame orto",
       [&] {
         ContextoNovoExame c;
         c.modoOrto = true;
         return std::make_unique<TfrmNovoExameView>(*db.dm, navegador, c);
       }},
      {"paciente novo",
       [&] { return std::make_unique<TfrmNovoPacienteView>(*db.dm, navegador, false); }},
      {"cadastro de paciente",
       [&] {
         auto j = std::make_unique<TfrmCadastroPacientesView>(*db.dm, "Atualiza");
         j->Model().PreparaEdicao(paciente);
         return j;
       }},
      {"cadastro de médicos",
       [&] { return std::make_unique<TfrmCadastroMedicosView>(*db.dm, ""); }},
      {"consulta de médicos",
       [&] { return std::make_unique<TfrmConsultaMedicosView>(*db.dm, [](int) {}); }}};
  for (const auto& [nome, cria] : janelas) {
    // Any failure inside this iteration is labelled with the window's name.
    SCOPED_TRACE(nome);
    const auto janela = cria();
    // The layout check returns one text per defect; an empty list means every text is whole and
    // every control fits.
    EXPECT_EQ(test::DefeitosDeLayout(*janela), std::vector<std::string>{});
  }
}

// The new exam and the patient dialog open over the browser that opened them, wherever it
// lies, and the new exam stays centred over it when it grows for the notes.
TEST(LayoutJanelas, NewExamAndPatientDialogOpenCentredOverTheBrowser) {
  test::ConnectedModule db;
  SemNavegador navegador;
  QWidget navegadorNaTela;
  // The browser's window sits away from the screen's centre, so a dialog centred on the screen
  // instead of over it would fail the offset check.
  navegadorNaTela.setGeometry(40, 30, 700, 560);
  navegadorNaTela.show();
  // Frame geometry is compared only after the window system has exposed each window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&navegadorNaTela));
  const auto confere = [&](QDialog& janela) {
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    const QPoint desvio =
        janela.frameGeometry().center() - navegadorNaTela.frameGeometry().center();
    // The offset's Manhattan length tolerates a few pixels of rounding: an offset of 3,1 passes,
    // 3,2 fails.
    EXPECT_LE(desvio.manhattanLength(), 4) << desvio.x() << "," << desvio.y();
  };
  // Passing the browser's window as parent is what the dialog centres over.
  TfrmNovoPacienteView paciente(*db.dm, navegador, false, &navegadorNaTela);
  confere(paciente);
  paciente.hide();
  TfrmNovoExameView exame(*db.dm, navegador, ContextoNovoExame{}, &navegadorNaTela);
  confere(exame);
  exame.Model().AumentaForm();
  const QRect tela = exame.screen()->availableGeometry();
  EXPECT_TRUE(tela.contains(exame.frameGeometry())) << "grown, still whole on the screen";
  // After growing, only the horizontal centre must match exactly; the vertical placement is
  // covered by the screen containment above.
  EXPECT_EQ(exame.frameGeometry().center().x(), navegadorNaTela.frameGeometry().center().x());
}

}  // namespace
}  // namespace zv::exam
