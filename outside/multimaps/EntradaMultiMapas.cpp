/*
 * Connects the host's multi-map entry points to the selection and map windows. SelecionaExames
 * runs the selection dialog over a model and a view, joined through a form-view bridge and
 * handlers wrapped by Protegido. Only when the operator confirms does it rewrite the selected and
 * extra streams. MostraMapas checks the exam count and arrays against the module's limits and
 * builds each exam's grids at 32 rings. It then sends progression to MostraProgressao and the
 * other modules to TfrmMultiMapas. EscreveInfo appends the module's description lines to a stream.
 */
#include "EntradaMultiMapas.h"

#include <algorithm>

#include "ModuleApplication.h"
#include "QtDialogs.h"
#include "QtFormView.h"
#include "Streams.h"
#include "TfrmMultiMapas.h"
#include "TfrmProgressao.h"
#include "TfrmProgressaoView.h"
#include "TfrmSelecaoExamesView.h"

namespace multimapas {

namespace {

// A null stream yields no lines; the stream is rewound first because its position is unknown.
std::vector<std::string> LeLinhas(TZVStream* stream) {
  if (!stream) return {};
  zv::StreamRewind(stream);
  return zv::StreamReadLines(stream);
}

// A handler run from Qt's event loop, which must not see an exception.
template <typename F>
auto Protegido(QWidget* janela, F handler) {
  // The handler is copied into the closure. Only std::exception is caught and reported; the
  // handler's arguments are forwarded unchanged.
  return [janela, handler](auto... args) {
    try {
      handler(args...);
    } catch (const std::exception& e) {
      Falha(janela, std::string("Erro: ") + e.what());
    }
  };
}

// Rewinds the stream and makes the lines its whole content.
void Substitui(TZVStream* stream, const std::vector<std::string>& linhas) {
  if (!stream) return;
  zv::StreamRewind(stream);
  zv::StreamWriteLines(stream, linhas);
  // After writing, the current position is the end of the new content, so older, longer content is
  // cut there: 500 old bytes replaced by 300 leave a 300-byte stream.
  const int64_t fim = stream->Seek(stream->context, 0, ZV_SEEK_CURRENT);
  if (stream->Size(stream->context) > fim) stream->SetSize(stream->context, fim);
}

int AneisDoExame(const TMatrizAng& aneis) {
  int maior = 0;
  // Each angle's ring count is clamped to 0..32 and the largest is kept: counts {18, 40, -1} give
  // 32.
  for (int32_t n : aneis) maior = std::max(maior, std::clamp<int>(n, 0, 32));
  return maior;
}

// The exam of the header lines, for messages: "Olho Direito 10/01/2005 14:32:10".
std::string NomeExame(const ExameMapa& e, int k) {
  if (e.cabecalho.size() > 5) return e.cabecalho[3] + " " + e.cabecalho[4] + " " + e.cabecalho[5];
  return "nº " + std::to_string(k + 1);
}

// The progression window over the exams' axial maps, or the message of why they cannot be
// followed.
int32_t MostraProgressao(QWidget* pai, const TDadosPac& cabecalhos, const TMatrizesAngAnel& pixels,
                         const TMatrizesAng& aneis, const TMatrizesAngAnel& dioptrias,
                         int32_t numExames, double mmPorPixel) {
  std::vector<ExameEntrada> exames;
  for (int k = 0; k < numExames; ++k) {
    ExameEntrada e;
    if (cabecalhos.Items && k < cabecalhos.Count) e.cabecalho = LeLinhas(cabecalhos.Items[k]);
    // Progression needs only the axial grid of each exam, computed at 32 rings.
    e.axial = mapas::CalculaGrade(mapas::TipoMapa::Axial, pixels.Items[k], aneis.Items[k],
                                  dioptrias.Items[k], 32, mmPorPixel);
    exames.push_back(std::move(e));
  }
  SerieProgressao serie = MontaSerie(std::move(exames));
  if (!serie.Valida()) {
    Falha(pai, serie.erro);
    return 0;
  }
  // The handlers capture modelo by reference, so they are valid only while exec runs inside this
  // function.
  TfrmProgressaoView janela(pai);
  zv::QtFormView ponte(&janela);
  TfrmProgressao modelo(ponte, std::move(serie));
  janela.cbxPassoDiferencaChange = Protegido(&janela, [&] { modelo.cbxPassoDiferencaChange(); });
  janela.btnFecharClick = Protegido(&janela, [&] { modelo.btnFecharClick(); });
  modelo.FormShow();
  return janela.exec();
}

}  // namespace

void Falha(QWidget* pai, const std::string& texto) {
  zv::ReportModuleFailure(pai, "Mapas", texto);
}

// The comparative module needs 3 exams; every other module needs 2.
int MinimoExames(ModuloMultiMapa modulo) {
  return modulo == ModuloMultiMapa::Comparativo ? 3 : 2;
}

// Comparative takes up to 4 exams and progression up to 6; dual and differential fall through to
// 2.
int MaximoExames(ModuloMultiMapa modulo) {
  switch (modulo) {
    case ModuloMultiMapa::Comparativo:
      return 4;
    case ModuloMultiMapa::Progressao:
      return 6;
    case ModuloMultiMapa::Dual:
    case ModuloMultiMapa::Diferencial:
      break;
  }
  return 2;
}

int32_t SelecionaExames(ModuloMultiMapa modulo, QWidget* pai, TZVStream* lista,
                        TZVStream* selecionados, TZVStream* extra, bool ortoDisponivel) {
  const RegraSelecao regra = RegraDe(modulo);
  TfrmSelecaoExamesView janela(pai, regra);
  zv::QtFormView ponte(&janela);
  zv::QtDialogs dialogos(&janela);
  TfrmSelecaoExames modelo(ponte, dialogos, regra);
  janela.cmbExameChange = Protegido(&janela, [&](int i) { modelo.cmbExameChange(i); });
  janela.btnProcessarClick = Protegido(&janela, [&] { modelo.btnProcessarClick(); });
  janela.btnCancelarClick = Protegido(&janela, [&] { modelo.btnCancelarClick(); });
  modelo.Linhas = LeLinhas(lista);
  modelo.OrtoDisponivel = ortoDisponivel;
  // If FormShow refuses, for example because the list cannot be used, nothing is shown and the
  // streams stay untouched.
  if (!modelo.FormShow()) return 0;
  janela.exec();
  // Cancelling also leaves both output streams as they were.
  if (!modelo.Confirmado()) return 0;
  Substitui(selecionados, modelo.Selecionados());
  Substitui(extra, modelo.Extra());
  return 1;
}

int32_t MostraMapas(ModuloMultiMapa modulo, QWidget* pai, const TDadosPac& cabecalhos,
                    const TMatrizesAngAnel& pixels, const TMatrizesAng& aneis,
                    const TMatrizesAngAnel& dioptrias, int32_t numExames, TZVStream* saidaWizard,
                    const TInfosZV& infos) {
  // An array counts as present when its pointer is set and it holds at least numExames items.
  const auto tem = [numExames](auto itens, int32_t n) { return itens && n >= numExames; };
  if (numExames < MinimoExames(modulo) || !tem(pixels.Items, pixels.Count) ||
      !tem(aneis.Items, aneis.Count) || !tem(dioptrias.Items, dioptrias.Count)) {
    Falha(pai, kInsuficiente);
    return 0;
  }
  if (numExames > MaximoExames(modulo)) {
    Falha(pai, "Este mapa mostra no máximo " + std::to_string(MaximoExames(modulo)) +
                   " exames; selecione menos exames.");
    return 0;
  }
  const double mmPorPixel = mapas::MilimetrosPorPixel(infos.FatorCorrecao);
  if (modulo == ModuloMultiMapa::Progressao)
    return MostraProgressao(pai, cabecalhos, pixels, aneis, dioptrias, numExames, mmPorPixel);
  // The lines the selection chose, type prefix kept: they tell orthokeratology exams.
  const std::vector<std::string> escolhidas = LeLinhas(saidaWizard);
  DadosMultiMapas dados;
  dados.modulo = modulo;
  int vazios = 0;
  for (int k = 0; k < numExames; ++k) {
    ExameMapa e;
    if (cabecalhos.Items && k < cabecalhos.Count) e.cabecalho = LeLinhas(cabecalhos.Items[k]);
    // Each exam's ring counts say how far its rings reach, whatever the device's setting.
    e.axial = mapas::CalculaGrade(mapas::TipoMapa::Axial, pixels.Items[k], aneis.Items[k],
                                  dioptrias.Items[k], 32, mmPorPixel);
    e.tangencial = mapas::CalculaGrade(mapas::TipoMapa::Tangencial, pixels.Items[k], aneis.Items[k],
                                       dioptrias.Items[k], 32, mmPorPixel);
    e.ceratometria = mapas::CalculaCeratometria(e.axial);
    e.aneis = AneisDoExame(aneis.Items[k]);
    Candidato escolhido;
    // The wizard line k is matched with exam k by position. When the line is missing or cannot be
    // read, e.tipo keeps its default.
    if (k < static_cast<int>(escolhidas.size()) &&
        LeCandidato(escolhidas[k], RegraDe(modulo).comPrefixo, escolhido))
      e.tipo = escolhido.tipo;
    // Empty maps are allowed, except in the differential module, but are counted so that a
    // selection with no map at all is refused.
    if (e.axial.Vazia()) {
      ++vazios;
      // A difference needs both maps.
      if (modulo == ModuloMultiMapa::Diferencial) {
        Falha(pai, "O exame " + NomeExame(e, k) + " não possui anéis válidos: não há mapa.");
        return 0;
      }
    }
    dados.exames.push_back(std::move(e));
  }
  if (vazios == numExames) {
    Falha(pai, "Os exames selecionados não possuem anéis válidos: não há mapa para mostrar.");
    return 0;
  }
  // Here numExames is exactly 2, the differential module's minimum and maximum, so exams 0 and 1
  // are the whole pair.
  if (modulo == ModuloMultiMapa::Diferencial &&
      dados.exames[0].OlhoEsquerdo() != dados.exames[1].OlhoEsquerdo()) {
    Falha(pai, "Os exames de antes e de depois devem ser do mesmo olho.");
    return 0;
  }
  TfrmMultiMapas janela(pai, std::move(dados));
  return janela.exec();
}

void EscreveInfo(ModuloMultiMapa modulo, TZVStream* saida, const std::string& versao) {
  if (!saida) return;
  saida->Seek(saida->context, 0, ZV_SEEK_END);
  // The lines are the title, "2", the exam count and the version, appended at the end of the
  // stream. The bool adds 1 for the differential module, which writes 3 instead of 2.
  zv::StreamWriteLines(
      saida,
      {TituloDe(modulo), "2",
       std::to_string(MaximoExames(modulo) + (modulo == ModuloMultiMapa::Diferencial)), versao});
}

}  // namespace multimapas
