/*
 * Reads the host's candidate lines into an eye and an exam type, builds each module's rule of
 * lists, and drives the selection window through controls named by list number. FormShow keeps the
 * usable candidates and checks that the rule can be met before anything is shown. Each list's
 * offers depend on the choices of the lists before it, so a change in list i refills every later
 * list. btnProcessarClick gathers the chosen candidates, in list order, into Selecionados and
 * Extra and closes the window.
 */
#include "SelecaoExames.h"

#include <algorithm>

namespace multimapas {

namespace {

constexpr char kDireito[] = "Olho Direito - ";
constexpr char kEsquerdo[] = "Olho Esquerdo - ";

// True only when texto starts with inicio; a texto shorter than inicio compares unequal, so it
// gives false.
bool ComecaCom(const std::string& texto, const std::string& inicio) {
  return texto.compare(0, inicio.size(), inicio) == 0;
}

// What a list shows of a candidate: the line the host knows, and the kind of an
// orthokeratology exam.
std::string Exibicao(const Candidato& c) {
  return c.tipo == 'O' ? c.semPrefixo + "  [Orto]" : c.semPrefixo;
}

}  // namespace

bool LeCandidato(const std::string& linha, bool comPrefixo, Candidato& candidato) {
  // Cleared first so that a rejected line leaves no fields from an earlier call.
  candidato = {};
  candidato.linha = linha;
  std::string resto = linha;
  // Example: "TOlho Direito - dd/mm/yyyy ..." gives tipo 'T' and semPrefixo "Olho Direito - ...".
  // With comPrefixo, an empty line or any other first letter is rejected.
  if (comPrefixo) {
    if (resto.empty() || (resto[0] != 'O' && resto[0] != 'T')) return false;
    candidato.tipo = resto[0];
    resto.erase(0, 1);
  }
  if (ComecaCom(resto, kDireito)) {
    candidato.olho = Olho::Direito;
  } else if (ComecaCom(resto, kEsquerdo)) {
    candidato.olho = Olho::Esquerdo;
  } else {
    return false;
  }
  // semPrefixo still holds the eye prefix; only the type letter is removed.
  candidato.semPrefixo = resto;
  return true;
}

// The fields, in order, are the title, the instruction, the lists (label, filter, optional), the
// minimum number of exams per eye, and whether lines carry the type letter. Only the differential
// rule reads the letter.
RegraSelecao RegraDe(ModuloMultiMapa modulo) {
  switch (modulo) {
    case ModuloMultiMapa::Dual:
      return {
          "Assistente do Mapa Dual",
          "Escolha um exame de cada olho.",
          {{"Olho Direito:", Filtro::Direito, false}, {"Olho Esquerdo:", Filtro::Esquerdo, false}},
          1,
          false};
    case ModuloMultiMapa::Diferencial:
      return {"Assistente do Mapa Diferencial",
              "Escolha o exame de antes e o de depois, do mesmo olho.",
              {{"Antes:", Filtro::OlhoComExamesSuficientes, false},
               {"Depois:", Filtro::MesmoOlhoDoPrimeiro, false}},
              2,
              true};
    case ModuloMultiMapa::Progressao:
      // Any order: the module puts the exams in the order they were taken.
      return {"Assistente de Progressão do Ceratocone",
              "Escolha de dois a seis exames do mesmo olho, em qualquer ordem.",
              {{"Exame 1:", Filtro::OlhoComExamesSuficientes, false},
               {"Exame 2:", Filtro::MesmoOlhoDoPrimeiro, false},
               {"Exame 3:", Filtro::MesmoOlhoDoPrimeiro, true},
               {"Exame 4:", Filtro::MesmoOlhoDoPrimeiro, true},
               {"Exame 5:", Filtro::MesmoOlhoDoPrimeiro, true},
               {"Exame 6:", Filtro::MesmoOlhoDoPrimeiro, true}},
              2,
              false};
    // Comparativo, like any value the switch does not list, takes the rule that follows the
    // switch.
    case ModuloMultiMapa::Comparativo:
      break;
  }
  return {"Assistente dos Mapas Comparativos",
          "Escolha três ou quatro exames do mesmo olho.",
          {{"Exame 1:", Filtro::OlhoComExamesSuficientes, false},
           {"Exame 2:", Filtro::MesmoOlhoDoPrimeiro, false},
           {"Exame 3:", Filtro::MesmoOlhoDoPrimeiro, false},
           {"Exame 4:", Filtro::MesmoOlhoDoPrimeiro, true}},
          3,
          false};
}

std::string NomeLista(int i) {
  return "cmbExame" + std::to_string(i);
}

std::string NomeRotulo(int i) {
  return "lblExame" + std::to_string(i);
}

// Counts the kept candidates, after FormShow's orthokeratology filter, so hidden exams do not help
// reach the minimum.
bool TfrmSelecaoExames::OlhoSuficiente(Olho olho) const {
  const auto n = std::count_if(candidatos_.begin(), candidatos_.end(),
                               [olho](const Candidato& c) { return c.olho == olho; });
  return n >= regra_.minimoPorOlho;
}

bool TfrmSelecaoExames::FormShow() {
  confirmado_ = false;
  selecionados_.clear();
  extra_.clear();
  candidatos_.clear();
  // Lines that are not in the candidate form are dropped. 'O' lines are dropped too when
  // OrtoDisponivel is false.
  for (const auto& linha : Linhas) {
    Candidato c;
    if (LeCandidato(linha, regra_.comPrefixo, c) && (OrtoDisponivel || c.tipo != 'O'))
      candidatos_.push_back(c);
  }
  // The dual map is the only rule whose first list is Direito. It needs both eyes; the other rules
  // need one eye with minimoPorOlho exams. Example: a comparative rule with two right and three
  // left exams passes through the left eye only.
  const bool dual = regra_.vagas.front().filtro == Filtro::Direito;
  const bool suficiente = dual ? OlhoSuficiente(Olho::Direito) && OlhoSuficiente(Olho::Esquerdo)
                               : OlhoSuficiente(Olho::Direito) || OlhoSuficiente(Olho::Esquerdo);
  if (!suficiente) {
    dialogs_.Message(kInsuficiente, "Informação", zv::MsgIcon::Information, zv::MsgButtons::Ok);
    return false;
  }
  view_.SetText("lblInstrucao", regra_.instrucao);
  // Has one entry more than there are lists, so ofertas_ is indexed 1-based like the controls. The
  // fresh empty entries make Escolhido return -1 during the first fill.
  ofertas_.assign(regra_.vagas.size() + 1, {});
  // Lists are filled in order because each reads the choices before it. At show time nothing is
  // chosen yet, so the lists filtered by the first list's eye start empty and disabled.
  for (int i = 1; i <= static_cast<int>(regra_.vagas.size()); ++i) {
    view_.SetText(NomeRotulo(i), regra_.vagas[i - 1].rotulo);
    view_.SetItems(NomeLista(i), {});
    Preenche(i);
  }
  return true;
}

std::vector<int> TfrmSelecaoExames::Ofertas(int i) const {
  const Vaga& vaga = regra_.vagas[i - 1];
  const int primeiro = i > 1 ? Escolhido(1) : -1;
  // A list that follows the first list's eye offers nothing until list 1 has a choice.
  if (vaga.filtro == Filtro::MesmoOlhoDoPrimeiro && primeiro < 0) return {};
  std::vector<int> ofertas;
  for (int c = 0; c < static_cast<int>(candidatos_.size()); ++c) {
    const Olho olho = candidatos_[c].olho;
    bool serve = false;
    switch (vaga.filtro) {
      case Filtro::OlhoComExamesSuficientes:
        serve = OlhoSuficiente(olho);
        break;
      case Filtro::Direito:
        serve = olho == Olho::Direito;
        break;
      case Filtro::Esquerdo:
        serve = olho == Olho::Esquerdo;
        break;
      case Filtro::MesmoOlhoDoPrimeiro:
        serve = olho == candidatos_[primeiro].olho;
        break;
    }
    // Candidates already chosen in an earlier list are left out, so one exam never fills two
    // lists.
    for (int j = 1; j < i && serve; ++j) serve = Escolhido(j) != c;
    if (serve) ofertas.push_back(c);
  }
  return ofertas;
}

int TfrmSelecaoExames::Escolhido(int i) const {
  const auto& ofertas = ofertas_[i];
  // Optional lists carry kNenhum as item 0, so their item index is shifted by one. "(nenhum)", no
  // selection, or an item past the offers all give -1.
  const int item = view_.ItemIndex(NomeLista(i)) - (regra_.vagas[i - 1].opcional ? 1 : 0);
  return item >= 0 && item < static_cast<int>(ofertas.size()) ? ofertas[item] : -1;
}

// Refills list i from what the lists before it leave, keeping its choice when still offered.
void TfrmSelecaoExames::Preenche(int i) {
  const bool opcional = regra_.vagas[i - 1].opcional;
  // Read before ofertas_[i] is replaced, since Escolhido maps the view's item through the old
  // offers.
  const int anterior = Escolhido(i);
  ofertas_[i] = Ofertas(i);
  std::vector<std::string> itens;
  if (opcional) itens.push_back(kNenhum);
  for (int c : ofertas_[i]) itens.push_back(Exibicao(candidatos_[c]));
  const auto pos = std::find(ofertas_[i].begin(), ofertas_[i].end(), anterior);
  const int indice = pos != ofertas_[i].end() ? static_cast<int>(pos - ofertas_[i].begin()) : -1;
  view_.SetItems(NomeLista(i), itens);
  // The earlier choice is reselected at its new position. Otherwise an optional list shows kNenhum
  // and a required list shows no selection.
  view_.SetItemIndex(NomeLista(i), indice >= 0 ? indice + (opcional ? 1 : 0) : (opcional ? 0 : -1));
  const bool habilitada = !ofertas_[i].empty();
  view_.SetEnabled(NomeLista(i), habilitada);
  view_.SetEnabled(NomeRotulo(i), habilitada);
}

void TfrmSelecaoExames::cmbExameChange(int i) {
  // Only later lists depend on list i, so earlier lists are left as they are.
  for (int j = i + 1; j <= static_cast<int>(regra_.vagas.size()); ++j) Preenche(j);
}

void TfrmSelecaoExames::btnProcessarClick() {
  std::vector<int> escolhidos;
  for (int i = 1; i <= static_cast<int>(regra_.vagas.size()); ++i) {
    const int c = Escolhido(i);
    // Optional lists left at none are skipped, so the outputs are compacted: exams in lists 1, 2
    // and 4 of the progression rule give three lines.
    if (c >= 0) {
      escolhidos.push_back(c);
    } else if (!regra_.vagas[i - 1].opcional) {
      dialogs_.Message("Selecione um exame em cada lista.", "Informação", zv::MsgIcon::Information,
                       zv::MsgButtons::Ok);
      return;
    }
  }
  selecionados_.clear();
  extra_.clear();
  for (int c : escolhidos) {
    selecionados_.push_back(candidatos_[c].semPrefixo);
    extra_.push_back(candidatos_[c].linha);
  }
  confirmado_ = true;
  // Result 1 confirms the choice; btnCancelarClick closes with 2 and clears confirmado_.
  view_.Close(1);
}

void TfrmSelecaoExames::btnCancelarClick() {
  confirmado_ = false;
  view_.Close(2);
}

}  // namespace multimapas
