/*
 * Drives the calibration window through the FormView and Dialogs interfaces, keeping the current
 * sphere, the previous one, the calibrator type and which of the four spheres are measured. Each
 * "Processar Esfera" loads the capture and processing modules, digitizes one sphere and writes its
 * measurement as "<n>.txt" in the calibration directory. The fifth step fits all four files. Only
 * if the processing accepts the lines does it replace Coef.txt and the detector file together and
 * record the time. On calibrator 2 each move plays a one-shot turret animation, and the "Timer"
 * keeps the arrows off until it fires. FormCreate must run before FormShow, since it loads the
 * type and the stored last-calibration text they use.
 */
#include "UfrmCalib.h"

#include <cstdio>

#include "Errors.h"
#include "NumberFormat.h"
#include "Streams.h"
#include "TextFile.h"

namespace zv {
namespace {

// SalvaCalibracao stores the time in this pattern, and MostraUltimaCalib shows it again through
// LeDataHora and this same pattern.
constexpr const char* kFormatoUltimaCalib = "dd/MM/yyyy HH:mm:ss";
constexpr const char* kCaptionInfo = "Informação";

// "dd/MM/yyyy HH:mm:ss" (the time may be missing) back into a date-time.
bool LeDataHora(const std::string& texto, DateTime& quando) {
  // The text is split at the first space: the part before is the date, and the part after must be
  // exactly three numbers of at most two digits each. A time part of 14:07:09 gives 14, 7 and 9.
  const size_t espaco = texto.find(' ');
  if (!ParseDate(texto.substr(0, espaco), quando)) return false;
  if (espaco == std::string::npos) return true;
  int h = 0, m = 0, s = 0;
  char resto = 0;
  // The trailing %c turns any character after the seconds into a fourth conversion, so "14:07:09x"
  // returns 4 and is refused. "14:07" returns 2 and is refused too.
  if (std::sscanf(texto.c_str() + espaco + 1, "%2d:%2d:%2d%c", &h, &m, &s, &resto) != 3)
    return false;
  // The scan only limits the digits, so the ranges are checked here: 24:00:00 or 12:60:00 is
  // refused.
  if (h > 23 || m > 59 || s > 59 || h < 0 || m < 0 || s < 0) return false;
  quando.hour = h;
  quando.minute = m;
  quando.second = s;
  return true;
}

// Releases a module binding when the scope that loaded it ends, whatever way it ends.
class Liberacao {
 public:
  explicit Liberacao(std::function<void()> libera) : libera_(std::move(libera)) {}
  ~Liberacao() {
    // An empty function is accepted and nothing is released.
    if (libera_) libera_();
  }
  // Copies are deleted so that each release runs exactly once.
  Liberacao(const Liberacao&) = delete;
  Liberacao& operator=(const Liberacao&) = delete;

 private:
  std::function<void()> libera_;
};

}  // namespace

// The calibration directory is fixed here from the root path. A null DirRaiz is taken as an empty
// root rather than read.
TfrmCalib::TfrmCalib(FormView& view, Dialogs& dialogs, TBIniSettings& settings, TZVRecords& records,
                     ModulosCalibracao& modulos, void* handle,
                     std::function<void(const std::string&)> ajuda, char separador)
    : view_(view),
      dialogs_(dialogs),
      settings_(settings),
      records_(records),
      modulos_(modulos),
      handle_(handle),
      ajuda_(std::move(ajuda)),
      separador_(separador),
      dirCalibracao_(JoinPath(records.Paths.DirRaiz ? records.Paths.DirRaiz : "", "Calibração")) {}

void TfrmCalib::FormCreate() {
  view_.SetText("frmCalib", "Calibração");
  ultimaCalib_ = settings_.UltimaCalib();
  // A stored type of 0 selects calibrator 1, and any other value selects calibrator 2.
  tipo_ = records_.Infos.TipoCalibrador == 0 ? kCalibrador1 : kCalibrador2;
  view_.SetChecked(tipo_ == kCalibrador1 ? "rbtCalibrador1" : "rbtCalibrador2", true);
  // The quality panel stays hidden until a calibration is saved in this window.
  view_.SetVisible("pnlQualidade", false);
  MostraCalibrador();
}

void TfrmCalib::FormShow() {
  // On calibrator 2, SelecionaEsfera(1) with anterior_ still 0 counts as a forward move and starts
  // "cbr_mov1.dat". ParaAnimacao right after stops it on its first frame.
  SelecionaEsfera(1);
  ParaAnimacao();
  MostraUltimaCalib();
}

// The spheres were measured with the sub-pixel detector (the processing module measures every
// calibration sphere with it), and the coefficients are only right with that detector: both
// files change together or neither does.  The detector file also carries the mirror laws that
// convert the ring radii of the exams.
void TfrmCalib::GravaCoeficientes(const std::vector<std::string>& linhas,
                                  const std::vector<MirrorLaw>& leis) {
  // The old contents are read before anything is written, so they can be put back if the detector
  // file cannot be written.
  const std::string coef = JoinPath(dirCalibracao_, "Coef.txt");
  const bool havia = FileExists(coef);
  const std::string antigo = havia ? ReadFileBytes(coef) : std::string();
  // Written whole beside the old file and renamed over it: a failure leaves the old one.
  WriteTextLines(coef, linhas);
  try {
    WriteRingEdgeDetector(dirCalibracao_, kNewestRingEdgeDetector, leis);
  } catch (const IoError&) {
    // Coefficients of this detector must not be read by the other one.
    if (havia)
      WriteFileAtomic(coef, antigo);
    else
      std::remove(coef.c_str());
    // Rethrown so the caller sees the failure, with Coef.txt already as it was before.
    throw;
  }
}

void TfrmCalib::MostraDetector() {
  std::string aviso;
  try {
    const std::string coef = JoinPath(dirCalibracao_, "Coef.txt");
    // No Coef.txt means no warning. A file whose detector is not the newest gets the first text,
    // and a read that throws gets the second.
    if (FileExists(coef) && ReadRingEdgeDetector(coef) != kNewestRingEdgeDetector)
      aviso = "Calibração feita com o detector antigo: uma nova calibração melhora a precisão.";
  } catch (const std::exception&) {
    aviso = std::string("Detector da calibração desconhecido: faça uma nova calibração.");
  }
  // An empty text clears the label when the detector is current.
  view_.SetText("lblDetector", aviso);
}

void TfrmCalib::MostraUltimaCalib() {
  // A time that was never written (a fresh installation keeps a word there) shows as none.
  DateTime quando;
  view_.SetText("lblUltCalib", LeDataHora(ultimaCalib_, quando)
                                   ? FormatDateTime(kFormatoUltimaCalib, quando)
                                   : std::string("Nenhuma"));
  MostraDetector();
}

void TfrmCalib::SelecionaEsfera(int k) {
  // k is clamped to 1..5: 1 to 4 are the spheres and 5 is the save step, so stepping back from 1
  // or forward from 5 stays in range.
  if (k <= 0) k = 1;
  if (k >= 6) k = 5;
  esfera_ = k;
  view_.SetText("sbtProcEsf", k == 5 ? "Salvar Calibração" : "Processar Esfera");
  view_.SetEnabled("sbtProcEsf", true);
  // The radius is shown only for a sphere and is blank on the save step.
  view_.SetText("lblRaio", k <= 4 ? TextoRaio(k, separador_) : std::string());
  if (tipo_ == kCalibrador2) {
    // A forward move indexes kAvante by the new sphere: going from 2 to 3 plays kAvante[2],
    // "cbr_mov2.dat". Reaching 5 plays the empty name, which only stops the animation.
    if (k > anterior_) {
      static const char* const kAvante[5] = {"cbr_mov1.dat", "cbr_mov1.dat", "cbr_mov2.dat",
                                             "cbr_mov3.dat", ""};
      TocaAnimacao(kAvante[k - 1]);
    } else {
      // A backward move from 3 to 2 plays kVolta[1], "cbr_mov2_ant.dat", and clears sphere 2's
      // done mark.
      static const char* const kVolta[5] = {"cbr_mov1_ant.dat", "cbr_mov2_ant.dat",
                                            "cbr_mov3_ant.dat", "", ""};
      TocaAnimacao(kVolta[k - 1]);
      // The turret turned back past this sphere: it has to be measured again.
      if (k <= 4) feitas_[k - 1] = false;
    }
    // While the turret moves both arrows are off, except "Próxima" on sphere 1. TimerTimer sets
    // them again after kIntervaloTimer.
    view_.SetEnabled("sbtPrev", false);
    view_.SetEnabled("sbtNext", k == 1);
  } else {
    // Calibrator 1 has no movement to wait for, so the arrows follow the sphere at once.
    view_.SetEnabled("sbtPrev", k != 1);
    // Past sphere 4 there is no next sphere either.
    view_.SetEnabled("sbtNext", k < 4);
  }
  AtualizaDesenho();
}

void TfrmCalib::sbtPrevClick() {
  MostraEsferas(false);
  // anterior_ is set before the move so SelecionaEsfera can tell a backward move from a forward
  // one.
  anterior_ = esfera_;
  SelecionaEsfera(esfera_ - 1);
  // The spheres hidden above come back when this timer fires.
  view_.SetTimer("Timer", true, kIntervaloTimer);
}

void TfrmCalib::sbtNextClick() {
  MostraEsferas(false);
  anterior_ = esfera_;
  SelecionaEsfera(esfera_ + 1);
  // Once past sphere 1 on calibrator 2, the type cannot be changed until TimerTimer finds sphere 1
  // again.
  if (tipo_ == kCalibrador2 && esfera_ > 1) view_.SetEnabled("rgpTpCalib", false);
  view_.SetTimer("Timer", true, kIntervaloTimer);
}

// TimerTimer runs once per start. It enables the arrows and the type choice from the sphere
// number, stops its timer and shows the spheres again. On sphere 3, both arrows are on and the
// type choice is off.
void TfrmCalib::TimerTimer() {
  view_.SetEnabled("sbtPrev", esfera_ > 1);
  view_.SetEnabled("sbtNext", esfera_ < 4);
  view_.SetEnabled("rgpTpCalib", esfera_ == 1);
  view_.SetTimer("Timer", false, kIntervaloTimer);
  MostraEsferas(true);
}

void TfrmCalib::rgpTpCalibClick(int index) {
  tipo_ = index == 0 ? kCalibrador1 : kCalibrador2;
  // The record takes the new type even when the settings write below fails, so the choice holds
  // for this session.
  records_.Infos.TipoCalibrador = static_cast<uint8_t>(tipo_);
  try {
    settings_.WriteSetting("Str", "OPCOES", "TIPOCALIBRADOR", IntToStr(tipo_), false);
  } catch (const IoError& e) {
    dialogs_.Message(std::string("Não foi possível gravar o tipo de calibrador.\r\n") + e.what(),
                     "Erro", MsgIcon::Error, MsgButtons::Ok);
  }
  // A change of type restarts at sphere 1.
  SelecionaEsfera(1);
  ParaAnimacao();
  MostraCalibrador();
}

void TfrmCalib::sbtFecharClick() {
  view_.Close(0);
}

void TfrmCalib::SpeedButton3Click() {
  // Without a help callback the button does nothing.
  if (ajuda_) ajuda_(kTopicoAjuda);
}

void TfrmCalib::FormClose() {
  // Both timers are stopped so no tick reaches the model after closing.
  ParaAnimacao();
  view_.SetTimer("Timer", false, kIntervaloTimer);
}

void TfrmCalib::sbtProcEsfClick() {
  // Position 5 is reached only by processing sphere 4, since the arrows never go past 4; there the
  // button saves.
  if (esfera_ == 5) {
    SalvaCalibracao();
  } else {
    ProcessaEsferaAtual();
  }
}

void TfrmCalib::ErroFatal(int codigo) {
  // The code in the text tells a capture module that did not load (300) from a processing module
  // that did not load (301).
  dialogs_.Message(
      "Ocorreu um erro fatal no sistema.\r\nEntre em contato com o nosso suporte técnico.\r\r\n"
      "Código do Erro: " +
          IntToStr(codigo),
      kCaptionInfo, MsgIcon::Error, MsgButtons::Ok);
}

void TfrmCalib::ProcessaEsferaAtual() {
  const int k = esfera_;
  // The radius text, with the decimal separator in force, names the sphere in the capture caption
  // and goes to the processing.
  const std::string raio = TextoRaio(k, separador_);
  const TPathsZV& paths = records_.Paths;
  bool feita = false;
  {
    // Both modules are released however the capture ends: processing first, then capture.
    Liberacao captura([this] { modulos_.LiberaCaptura(); });
    // On a load failure the method returns at once, and the Liberacao objects already built still
    // release whatever was loaded.
    if (!modulos_.CarregaCaptura(paths.ModDigitalizacao ? paths.ModDigitalizacao : "")) {
      ErroFatal(300);
      return;
    }
    Liberacao processamento([this] { modulos_.LiberaProcessamento(); });
    if (!modulos_.CarregaProcessamento(paths.ModProcessamento ? paths.ModProcessamento : "")) {
      ErroFatal(301);
      return;
    }
    MemoryStream imagem, lateral, resultado;
    modulos_.Digitalizar(handle_, imagem.Handle(), lateral.Handle(), 2,
                         "Digitalizando Esfera (" + raio + ")");
    // Fewer than 10 bytes counts as no capture: nothing is processed, no message is shown and the
    // sphere stays undone.
    if (imagem.Bytes().size() < 10) return;
    // The stream is rewound so the processing reads the image from its first byte.
    StreamRewind(imagem.Handle());
    const int r =
        modulos_.ProcessaEsfera(handle_, imagem.Handle(), raio, resultado.Handle(), records_.Infos);
    // Only a result of 1 with bytes in it counts. The file is named "1.txt" to "4.txt" after the
    // sphere.
    if (r == 1 && !resultado.Bytes().empty()) {
      const std::string arquivo = JoinPath(dirCalibracao_, IntToStr(k) + ".txt");
      try {
        // ForceDirectories creates the calibration directory when it does not exist yet.
        ForceDirectories(dirCalibracao_);
        WriteFileAtomic(arquivo, resultado.Bytes());
        feita = true;
      } catch (const IoError& e) {
        dialogs_.Message(std::string("Não foi possível gravar o arquivo da esfera.\r\n") + e.what(),
                         "Erro", MsgIcon::Error, MsgButtons::Ok);
      }
    }
  }
  // This runs after the closing brace has released both modules, so the next step starts with no
  // module loaded.
  if (!feita) return;
  feitas_[k - 1] = true;
  anterior_ = k;
  // On calibrator 2 the model advances by itself while the turret must be turned: the arrows go
  // off, the spheres are hidden, and the timer brings them back. After sphere 4 the next position
  // is the save step, which needs no turret move, so TimerTimer runs at once.
  if (tipo_ == kCalibrador2) {
    MostraEsferas(false);
    SelecionaEsfera(k + 1);
    view_.SetEnabled("sbtPrev", false);
    view_.SetEnabled("sbtNext", false);
    if (k + 1 > 4) {
      TimerTimer();
    } else {
      view_.SetTimer("Timer", true, kIntervaloTimer);
    }
  } else {
    SelecionaEsfera(k + 1);
  }
}

std::vector<std::string> TfrmCalib::LinhasCoef(const std::vector<RingCoefficients>& fit,
                                               int aneis) const {
  // Every '.' becomes the separator, so with ',' a value "8.05" is written as "8,05".
  std::vector<std::string> linhas = CoefLines(fit, aneis);
  for (std::string& l : linhas)
    for (char& c : l)
      if (c == '.') c = separador_;
  return linhas;
}

void TfrmCalib::SalvaCalibracao() {
  const int aneis = records_.Infos.NumAneis;
  const DateTime quando = Agora();
  Calibracao calibracao;
  std::string recusa;  // why the processing would refuse the new coefficients
  bool gravada = false;
  try {
    // CalibraEsferas reads the four sphere files, and a missing or unreadable one throws into the
    // catch below.
    calibracao = CalibraEsferas(dirCalibracao_, aneis);
    const std::vector<std::string> linhas = LinhasCoef(calibracao.coeficientes, aneis);
    // Coefficients the processing would refuse would stop every later exam: the old file stays.
    recusa = RecusaDoProcessamento(linhas);
    if (recusa.empty()) {
      GravaCoeficientes(linhas, calibracao.leisDoEspelho);
      // The time and the settings are written only after the coefficients are on disk.
      ultimaCalib_ = FormatDateTime(kFormatoUltimaCalib, quando);
      settings_.WriteSetting("Str", "MODULOS", "ULTIMACALIB", ultimaCalib_, false);
      // The calibration part of the settings is reloaded for the current model. The record then
      // takes the model and the calibrator type from it.
      settings_.LoadCalibrationSubset(records_.Infos.Modelo);
      records_.Infos.Modelo = static_cast<uint8_t>(settings_.Tipo());
      records_.Infos.TipoCalibrador = settings_.TipoCalibrador();
      MostraUltimaCalib();
      gravada = true;
    }
  } catch (const std::exception&) {
    // Missing or unreadable sphere files, a ring without a line, a file not written.
  }
  // Any failure, whether a refusal or an exception, gives one message, with the refusal text when
  // there is one, and then closes the window.
  if (!gravada) {
    std::string texto = "A Calibração não foi realizada com sucesso.";
    if (!recusa.empty()) texto += "\r\n" + recusa;
    dialogs_.Message(texto, kCaptionInfo, MsgIcon::Information, MsgButtons::Ok);
    view_.Close(0);
    return;
  }
  // One message: saved, and how good; the window stays open on the ring-by-ring quality and
  // "Fechar" ends it.
  MostraQualidade(calibracao.qualidade, quando);
  // The icon is a warning when the quality raises an alert; the calibration is saved either way.
  dialogs_.Message(MensagemCalibracaoGravada(calibracao.qualidade), kCaptionInfo,
                   calibracao.qualidade.Alerta() ? MsgIcon::Warning : MsgIcon::Information,
                   MsgButtons::Ok);
  // The save step cannot run a second time in this window.
  view_.SetEnabled("sbtProcEsf", false);
}

void TfrmCalib::MostraQualidade(const QualidadeCalibracao& q, const DateTime& quando) {
  // Each ring gets one grid row. Sphere s (counted from 0) fills column 1+2s in millimetres and
  // column 2+2s in dioptres, so the fourth sphere uses columns 7 and 8 of the nine.
  for (size_t i = 0; i < q.aneis.size(); ++i) {
    const int linha = static_cast<int>(i);
    view_.SetCell("grdQualidade", 0, linha, IntToStr(q.aneis[i].anel));
    for (int s = 0; s < 4; ++s) {
      const ResiduoEsfera& r = q.aneis[i].esferas[s];
      view_.SetCell("grdQualidade", 1 + 2 * s, linha, FormatFloat("0.0000", r.residuoMm));
      view_.SetCell("grdQualidade", 2 + 2 * s, linha, FormatFloat("0.000", r.residuoD));
    }
  }
  // A report that cannot be written only changes the summary text; the calibration stays saved.
  std::string resumo = ResumoQualidade(q);
  const std::string relatorio = JoinPath(dirCalibracao_, kArquivoQualidade);
  try {
    WriteTextLines(relatorio, RelatorioQualidade(q, quando));
    resumo += "\nRelatório: " + relatorio;
  } catch (const IoError&) {
    resumo += "\nO relatório de qualidade não pôde ser gravado em " + relatorio + ".";
  }
  view_.SetText("lblQualidade", resumo);
  view_.SetVisible("pnlQualidade", true);
}

void TfrmCalib::MostraEsferas(bool visiveis) {
  // The flag is kept in the model so every later redraw uses it, not only this one.
  esferasVisiveis_ = visiveis;
  AtualizaDesenho();
}

void TfrmCalib::AtualizaDesenho() {
  // The drawing is rebuilt whole from the model's state each time.
  EstadoDesenho estado;
  estado.tipo = tipo_;
  estado.atual = esfera_;
  estado.feitas = feitas_;
  estado.esferasVisiveis = esferasVisiveis_;
  view_.SetImage("imgCalibrador", DesenhaCalibrador(estado));
}

void TfrmCalib::MostraCalibrador() {
  // The animation and its hint are shown only for the turret calibrator.
  view_.SetVisible("aniCalibrador", tipo_ == kCalibrador2);
  view_.SetVisible("lblAnimacao", tipo_ == kCalibrador2);
  AtualizaDesenho();
}

void TfrmCalib::TocaAnimacao(const std::string& nome) {
  // Any running animation is stopped first, so two never alternate on the same view.
  ParaAnimacao();
  animacaoArquivo_ = nome;
  quadros_.clear();
  quadro_ = 0;
  // An empty name, a step with no turret move, leaves nothing playing, and AnimacaoTocada then
  // reports empty.
  if (nome.empty()) return;
  const std::string dirRaiz = records_.Paths.DirRaiz ? records_.Paths.DirRaiz : "";
  // A missing or damaged animation file only costs the animation.
  const std::optional<Animacao> animacao = LeAnimacao(JoinPath(JoinPath(dirRaiz, "imgs"), nome));
  if (!animacao || animacao->quadros.empty()) return;
  quadros_ = animacao->quadros;
  view_.SetImage("aniCalibrador", quadros_[0]);
  // Frame 0 shows now, and the timer starts only when there is a second frame, so a one-frame file
  // ends at once.
  quadro_ = 1;
  if (quadro_ < quadros_.size()) view_.SetTimer("tmrAnimacao", true, animacao->intervaloMs);
}

void TfrmCalib::tmrAnimacaoTimer() {
  // quadro_ is the next frame to show; once it reaches the frame count, playback is over.
  if (quadro_ < quadros_.size()) view_.SetImage("aniCalibrador", quadros_[quadro_++]);
  // Played once: the last frame stays.
  if (quadro_ >= quadros_.size()) view_.SetTimer("tmrAnimacao", false, 0);
}

void TfrmCalib::ParaAnimacao() {
  // Setting quadro_ to the frame count ends playback and makes AnimacaoTocando false, while the
  // frame on screen stays.
  quadro_ = quadros_.size();
  view_.SetTimer("tmrAnimacao", false, 0);
}

}  // namespace zv
