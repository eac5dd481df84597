/*
 * Backs the patient picker of the new-exam flow: each keystroke reruns a name-prefix search that
 * fills the grid and a parallel list of codes and names. Grid row N matches entry N of that list,
 * so the click handlers can read it. A double click picks a listed patient, and the button picks a
 * patient by the typed name or opens registration. Both close the dialog as accepted and record
 * whether a new exam should follow. Escape closes it as rejected.
 */
#include "CadastroCampos.h"
#include "TamanhosColunas.h"
#include "UBArquivosExame.h"
#include "UDPacientes.h"
#include "UfrmNovoPaciente.h"

namespace zv::exam {

TfrmNovoPaciente::TfrmNovoPaciente(FormView& view, Dialogs& dialogs, data::TDMPrincipal& dm,
                                   NavegadorExames& navegador, bool autoExame,
                                   std::function<std::string(const std::string&)> abreCadastro)
    : view_(view),
      dialogs_(dialogs),
      dm_(dm),
      navegador_(navegador),
      autoExame_(autoExame),
      abreCadastro_(std::move(abreCadastro)) {}

void TfrmNovoPaciente::FormShow() {
  Busca("");
}

void TfrmNovoPaciente::edtNomePacKeyUp() {
  Busca(view_.Text("edtNomePac"));
}

// Names that begin with the typed text, compared in upper case; the text is a bound
// parameter taken literally, so quotes and wildcards in a name are simply letters.
void TfrmNovoPaciente::Busca(const std::string& texto) {
  auto& q = dm_.IBQueryBuscaPac;
  q.Close();
  // Cleared before the length check, so a search that returns early leaves no stale rows for the
  // click handlers.
  linhas_.clear();
  view_.SetValue("DBGrid1", 0);
  // A name longer than the column belongs to no patient.
  const int limite = data::TamanhoColuna("PACIENTES", "NOME");
  // The limit is counted in characters, not bytes, so accented names are measured the way the
  // column stores them.
  if (data::Caracteres(texto) > static_cast<size_t>(limite)) return;
  if (texto.empty()) {
    q.SetSQL("SELECT Codigo,Nome,Rg,TotalExames FROM Pacientes ORDER BY Nome ASC");
  } else {
    q.SetSQL("SELECT Codigo,Nome,Rg,TotalExames FROM Pacientes WHERE Upper(nome) like " +
             data::ParametroPadrao("Padrao", limite) + " ESCAPE '\\' ORDER BY Nome ASC");
    // The typed text is escaped first and only then is "%" appended, so the trailing percent sign
    // is the single wildcard.
    q.SetParam("Padrao", PadraoLike(MaiusculaAcentos(texto)) + "%");
  }
  q.Open();
  for (; !q.Eof(); q.Next()) {
    // The row index is the entry's position in linhas_, which keeps grid rows and linhas_ entries
    // in step.
    const int linha = static_cast<int>(linhas_.size());
    linhas_.push_back(
        {static_cast<int>(q.FieldByName("Codigo").AsInteger()), q.FieldByName("Nome").AsString()});
    view_.SetCell("DBGrid1", 0, linha, std::to_string(linhas_.back().codigo));
    view_.SetCell("DBGrid1", 1, linha, linhas_.back().nome);
    view_.SetCell("DBGrid1", 2, linha, q.FieldByName("Rg").AsString());
    view_.SetCell("DBGrid1", 3, linha, q.FieldByName("TotalExames").AsString());
  }
  view_.SetValue("DBGrid1", static_cast<int>(linhas_.size()));
}

void TfrmNovoPaciente::DBGrid1CellClick(int linha) {
  if (linha >= 0 && linha < static_cast<int>(linhas_.size()))
    view_.SetText("edtNomePac", linhas_[linha].nome);
}

void TfrmNovoPaciente::DBGrid1DblClick(int linha) {
  if (linha < 0 || linha >= static_cast<int>(linhas_.size())) return;
  navegador_.SelecionaPaciente(linhas_[linha].codigo, kTodos);
  escolhido_ = linhas_[linha].nome;
  // Choosing an existing patient from the grid asks for a new exam whenever the dialog was opened
  // in auto-exam mode.
  abreNovoExame_ = autoExame_;
  view_.Close(QDialog::Accepted);
}

void TfrmNovoPaciente::Button1Click() {
  const std::string nome = view_.Text("edtNomePac");
  if (nome.empty()) {
    dialogs_.Message("Digite o nome do Paciente!!!", "Informação", MsgIcon::Information);
    return;
  }
  data::TDPacientes pacientes(dm_);
  bool adicionado = false;
  // A code of 0 means no stored patient has exactly this name.
  if (pacientes.CodigoDoPaciente(nome) != 0) {
    // With zero or one doctor, the browser keeps the current doctor; with two or more, it shows
    // every doctor's exams.
    navegador_.SelecionaPaciente(pacientes.CodigoDoPaciente(nome),
                                 navegador_.QuantidadeMedicos() < 2 ? navegador_.MedicoAtual()
                                                                    : kTodos);
  } else {
    // Whether the registration stored a patient is judged only by the patient count growing. If
    // there is no registration callback, the name comes back empty and nothing is selected.
    const int antes = pacientes.ContaPacientes();
    const std::string gravado = abreCadastro_ ? abreCadastro_(nome) : std::string();
    if (pacientes.ContaPacientes() > antes) {
      adicionado = true;
      escolhido_ = gravado;
      navegador_.RecarregaMedicos();
      // The patient just stored is the newest of that name.
      navegador_.SelecionaPaciente(pacientes.UltimoCodigoDoPaciente(gravado), kSemExames);
    }
  }
  // Typing the name of an existing patient never asks for a new exam; only a freshly registered
  // one does.
  abreNovoExame_ = autoExame_ && adicionado;
  view_.Close(QDialog::Accepted);
}

void TfrmNovoPaciente::KeyPress(int key) {
  // Key 27 is Escape.
  if (key == 27) view_.Close(QDialog::Rejected);
}

}  // namespace zv::exam
