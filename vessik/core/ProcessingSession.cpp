#include "ProcessingSession.h"

#include <algorithm>
#include <cmath>

#include "Dialogs.h"
#include "Errors.h"
#include "LimpezaAneis.h"
#include "NumberFormat.h"
#include "TextFile.h"

namespace vessik {

namespace {

// Pixels the centroid passes may move the centre away from the reflex they started on.
constexpr double kDesvioMaximoRefino = 1.5;

}  // namespace

ProcessingSession::ProcessingSession(int numAneis, double fatorCorrecao, std::string dirCalibracao,
                                     zv::Dialogs& dialogs)
    : numAneis_(std::clamp(numAneis, 1, kAneisMax)),
      fatorCorrecao_(fatorCorrecao),
      arquivoCoef_(zv::JoinPath(dirCalibracao, "Coef.txt")),
      dialogs_(dialogs),
      imagem_(std::make_unique<Matriz_real>()) {
  perfil.assign(static_cast<std::size_t>(kAngulos) * kPassosPerfil, CelulaPerfil{});
  DefineArquivoCoeficientes(arquivoCoef_);
}

void ProcessingSession::DefineArquivoCoeficientes(std::string arquivo) {
  arquivoCoef_ = std::move(arquivo);
  // A detector file that cannot be used stops the finishing, as a bad "Coef.txt" does; the
  // detection meanwhile keeps the whole-pixel edges.
  erroDetector_.clear();
  detector_ = zv::RingEdgeDetector::WholePixel;
  leisDoEspelho_.clear();
  try {
    detector_ = zv::ReadRingEdgeDetector(arquivoCoef_);
    leisDoEspelho_ = zv::ReadMirrorLaws(arquivoCoef_);
  } catch (const std::exception& e) {
    erroDetector_ = e.what();
  }
}

void ProcessingSession::DefineDetector(zv::RingEdgeDetector detector) {
  detector_ = detector;
  erroDetector_.clear();
}

int ProcessingSession::InicioVarredura(int tvlCentral, int tIncremento, int posicao) {
  const int central = tvlCentral & 0xFF, incremento = tIncremento & 0xFF;
  return ((central + (posicao - 2) * incremento) % 256 + 256) % 256;
}

void ProcessingSession::SelecionaImagem(int imagem) {
  imagemAtual_ = std::clamp(imagem, 1, kImagens);
}

void ProcessingSession::RefinaCentro(const FonteImagem& img, double x, double y) {
  xc = x, yc = y;
  for (int vez = 0; vez < 3; ++vez) vessik::RefinaCentro(img, xc, yc);
}

void ProcessingSession::Detecta(const FonteImagem& img, int inicio, Correlacao modo) {
  imagem_->Cria(img, xc, yc);
  vessik::Detecta(*imagem_, numAneis_, inicio, bruta, contagens, modo, detector_);
}

void ProcessingSession::LimpaAposDeteccao() {
  FiltrosAneis filtros(trabalho, bruta, contagens, numAneis_);
  filtros.LimpezaAposDeteccao();
  filtros.RetomaAneisCortados();
  interpolada_ = false;
}

void ProcessingSession::ContaAneis() {
  for (int k = 0; k < kAngulos; ++k) {
    int n = 0;
    for (int j = 1; j <= numAneis_; ++j)
      if (trabalho[k][j] > 0 && trabalho[k][j] <= 300) ++n;
    contagens[k] = n;
  }
}

void ProcessingSession::ProcessaAneis(const FonteImagem& img, double x, double y, int inicio,
                                      Correlacao modo) {
  const PontoCentro partida = LocalizaCentroDosAneis(img, x, y);
  RefinaCentro(img, partida.x, partida.y);
  // The centroid passes weigh every bright pixel of their 15 x 15 square: where a steep cone
  // brings the first ring within it they leave the reflex for the ring, and the reflex itself
  // is the better centre.
  centroNoReflexo_ = partida.reflexo;
  if (partida.reflexo && (AnelJuntoAoReflexo(img, partida.x, partida.y) ||
                          std::hypot(xc - partida.x, yc - partida.y) > kDesvioMaximoRefino))
    xc = partida.x, yc = partida.y;
  Detecta(img, inicio, modo);
  LimpaAposDeteccao();
  ContaAneis();
  AvaliaConfianca();
}

void ProcessingSession::AvaliaConfianca() {
  const int i = imagemAtual_ - 1;
  Verificacoes[i] = VerificaDeteccao(bruta, trabalho, numAneis_, centroNoReflexo_);
  ConfImagem[i] = std::min(IndiceConfianca(xc, yc, fatorCorrecao_), Verificacoes[i].indice);
}

std::vector<double> ProcessingSession::RaiosMedios() const {
  std::vector<double> media(static_cast<std::size_t>(numAneis_), 0.0);
  for (int j = 1; j <= numAneis_; ++j) {
    for (int k = 0; k < kAngulos; ++k) media[j - 1] += trabalho[k][j];
    media[j - 1] /= kAngulos;
  }
  return media;
}

void ProcessingSession::Retocar() {
  FiltrosAneis(trabalho, bruta, contagens, numAneis_).Retoque();
}

void ProcessingSession::Interpolar() {
  if (!interpolada_) {
    for (int k = 0; k < kAngulos; ++k) {
      int j = 0;
      while (j < numAneis_ && trabalho[k][j + 1] > 0 && trabalho[k][j + 1] <= 300) ++j;
      aneisMedidos_[k] = j;
    }
    interpolada_ = true;
  }
  FiltrosAneis(trabalho, bruta, contagens, numAneis_).Interpola();
}

void ProcessingSession::DescartaPotenciasNaoMedidas() {
  for (int k = 0; k < kAngulos; ++k)
    for (int j = aneisMedidos_[k] + 1; j <= numAneis_; ++j) potencias[k][j] = 0;
}

ResultadoFinalizacao ProcessingSession::FinalizaImagem(bool emEdicao) {
  // A finishing that stores nothing leaves the review window to restore the table as it was
  // before; the record of the measured rings must then be taken afresh from it.
  const bool interpoladaAntes = interpolada_;
  try {
    const ResultadoFinalizacao r = Finaliza(emEdicao);
    if (r != ResultadoFinalizacao::Armazenada) interpolada_ = interpoladaAntes;
    return r;
  } catch (...) {
    interpolada_ = interpoladaAntes;
    throw;
  }
}

ResultadoFinalizacao ProcessingSession::Finaliza(bool emEdicao) {
  Interpolar();
  if (emEdicao) {
    dialogs_.Message("Imagem ainda em edição, por favor, clique no botão \"Retocar\".", "Atenção!",
                     zv::MsgIcon::Information);
    return ResultadoFinalizacao::EmEdicao;
  }
  if (!erroDetector_.empty()) throw zv::ConvertError(erroDetector_);
  auto coef = LeCoeficientes(arquivoCoef_, numAneis_, dialogs_);
  if (!coef) return ResultadoFinalizacao::CoeficientesRecusados;
  if (!leisDoEspelho_.empty()) UsaLeisDoEspelho(leisDoEspelho_, *coef);

  // A calibration shorter than the exam leaves most of the table unconverted; storing it would
  // hand the host powers and an R0 that look measured but are not, so the image keeps its
  // previous results instead.
  if (!ConverteAneis(trabalho, contagens, *coef, numAneis_, potencias, dialogs_))
    return ResultadoFinalizacao::FalhaConversao;
  // The rings "Interpolar" drew beyond a row's last measured ring keep their radii, for the
  // review and the pixel table, but get no power: the maps show no data there rather than
  // powers made up from a straight line to the outermost ring.
  DescartaPotenciasNaoMedidas();
  SuavizaPotencias(trabalho, contagens, numAneis_, potencias);
  ArredondaDuasCasas(potencias, numAneis_);
  ArredondaDuasCasas(trabalho, numAneis_);
  MontaPerfil(trabalho, potencias, contagens, perfil);
  const auto sag = CalculaSAG(perfil, fatorCorrecao_);

  const int i = imagemAtual_ - 1;
  MatrizesPixels[i] = TabelaAneis{};
  MatrizesDioptrias[i] = TabelaAneis{};
  double somaAnel1 = 0;
  int medidos = 0;
  for (int k = 0; k < kAngulos; ++k) {
    for (int c = 0; c <= numAneis_; ++c) {
      MatrizesDioptrias[i][k][c] = DuasCasas(potencias[k][c]);
      MatrizesPixels[i][k][c] = DuasCasas(trabalho[k][c]);
    }
    if (potencias[k][1] > 0) somaAnel1 += potencias[k][1], ++medidos;
  }
  ValoresSAG[i] = sag.value_or(0.0);
  // R0 over the rows where ring 1 was measured.
  const double media = medidos > 0 ? somaAnel1 / medidos : 0.0;
  ValoresR0[i] =
      media != 0 ? zv::StrToFloat(zv::FormatFloat("0.00", kConstanteCeratometrica / media)) : 0.0;
  return ResultadoFinalizacao::Armazenada;
}

}  // namespace vessik
