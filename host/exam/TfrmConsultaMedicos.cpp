/*
 * Searches the doctors table and lets the operator pick one. The "Consultar por" radio buttons
 * choose which column is searched, and the typed text is matched anywhere in that column. Matching
 * rows fill a two-column list with code and name. codigos_ keeps each row's code in list order, so
 * a double-click can hand the chosen code to localiza_ and close the window as accepted.
 */
#include "CadastroCampos.h"
#include "TamanhosColunas.h"
#include "UBArquivosExame.h"
#include "UfrmConsultaMedicos.h"

namespace zv::exam {
namespace {

// The radio buttons of "Consultar por" and the column each searches.
struct Criterio {
  const char* controle;
  const char* coluna;
};
// If more than one radio button is checked, the last match in this table wins; with none checked
// the search falls back to "nome".
const Criterio kCriterios[] = {
    {"rbtNome", "nome"}, {"rbtRG", "rg"}, {"rbtCPF", "cpf"}, {"rbtCRM", "crm"}};

}  // namespace

// The list starts empty and Consultar is disabled until there is text to search for.
void TfrmConsultaMedicos::FormShow() {
  view_.SetChecked("rbtNome", true);
  view_.SetValue("lswResultado", 0);
  edtPesquisaChange();
}

void TfrmConsultaMedicos::edtPesquisaChange() {
  view_.SetEnabled("btnConsultar", !view_.Text("edtPesquisa").empty());
}

void TfrmConsultaMedicos::btnConsultarClick() {
  // A new search clears both the list and the codes, so the codes always line up with the list
  // rows.
  codigos_.clear();
  view_.SetValue("lswResultado", 0);
  std::string coluna = "nome";
  for (const auto& c : kCriterios)
    if (view_.Checked(c.controle)) coluna = c.coluna;
  // The typed text is a bound parameter, matched literally anywhere in the column; a text
  // longer than the column finds nothing.
  const std::string texto = view_.Text("edtPesquisa");
  const int limite = data::TamanhoColuna("MEDICOS", coluna);
  if (data::Caracteres(texto) > static_cast<size_t>(limite)) {
    view_.SetValue("lswResultado", 0);
    return;
  }
  // coluna is always one of the four names in kCriterios, so only those names are ever joined into
  // the statement.
  auto& q =
      dm_.Operation("SELECT Codigo,Nome FROM Medicos WHERE Upper(" + coluna + ") like " +
                    data::ParametroPadrao("Padrao", limite) + " ESCAPE '\\' ORDER BY Nome ASC");
  q.SetParam("Padrao", "%" + PadraoLike(MaiusculaAcentos(texto)) + "%");
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const int linha = static_cast<int>(codigos_.size());
    codigos_.push_back(static_cast<int>(q.FieldByName("Codigo").AsInteger()));
    view_.SetCell("lswResultado", 0, linha, std::to_string(codigos_.back()));
    view_.SetCell("lswResultado", 1, linha, q.FieldByName("Nome").AsString());
  }
  q.Close();
  // Sets the list's row count to the number of codes read, which is 0 when nothing matched.
  view_.SetValue("lswResultado", static_cast<int>(codigos_.size()));
}

void TfrmConsultaMedicos::lswResultadoDblClick(int linha) {
  // Ignores rows outside the list, such as -1 when the double-click hit no row.
  if (linha < 0 || linha >= static_cast<int>(codigos_.size())) return;
  localiza_(codigos_[linha]);
  view_.Close(QDialog::Accepted);
}

void TfrmConsultaMedicos::btnFecharClick() {
  view_.Close(QDialog::Rejected);
}

}  // namespace zv::exam
