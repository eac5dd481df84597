/*
 * Drives the review of the rings of four images: a click (or, with automatic processing, the
 * picture centre 320, 240) starts a detection through RingProcessing, and rings, centre and pupil
 * outline are drawn onto displayed_, a fresh copy of the current picture rebuilt by
 * RestoreDisplayed before each overlay. imagemAtual_ (1..4) selects the picture, the table entries
 * and the per-image flags; armazenada_ marks images whose tables are stored and alterada_ images
 * changed since. Leaving an image with Próxima, Anterior, the data summary or OK first finishes it
 * through FinalizaImagem, and a refused finishing keeps the operator there. Measurement mode turns
 * three arrow lengths into a DIV value.
 */
#include "UfrmInicial.h"

#include <QPainter>
#include <cfenv>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "NumberFormat.h"

namespace zv {
namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kBlue = 0xFF0000FF;
// Multiplying a whole degree by this gives the radians that cos and sin expect.
constexpr double kDeg = std::numbers::pi / 180.0;
// The centre of a 640 by 480 picture: the start point of automatic processing and the origin of
// the measurement arrow.
constexpr int kCentreX = 320, kCentreY = 240;

const char* const kInfoClique = "Clique no centro da imagem para processar os aneis.";
const char* const kMirelle = "Mirelle";

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(double v) {
  // The caller's rounding mode is saved and put back, so only this conversion uses
  // round-to-nearest: 2.5 gives 2, 3.5 gives 4, -1.5 gives -2.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const int r = static_cast<int>(std::nearbyint(v));
  std::fesetround(saved);
  return r;
}

void SetPixel(QImage& image, int x, int y, QRgb colour) {
  // Points outside the picture are dropped, so rings up to 300 pixels around a centre near the
  // edge, or a pupil box pushed past the edge, never write out of range.
  if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) image.setPixel(x, y, colour);
}

QRgb RingColour(int ring) {
  // Neighbouring rings alternate: ring 1 red, ring 2 yellow, ring 3 red.
  return ring % 2 == 1 ? kRed : kYellow;
}

const char* const kArrows[4] = {"sbCimaPup", "sbBaixoPup", "sbEsquerdaPup", "sbDireitaPup"};

}  // namespace

// rings_ is 16 only when NumAneis is exactly 16; any other count, such as 20 or 0, gives 32.
TfrmInicial::TfrmInicial(FormView& view, Dialogs& dialogs, RingProcessing& processing,
                         WaitNotice& wait, const TInfosZV& infos, std::array<QImage, 4> images)
    : view_(view),
      dialogs_(dialogs),
      processing_(processing),
      wait_(wait),
      infos_(infos),
      images_(std::move(images)),
      rings_(infos.NumAneis == 16 ? 16 : 32) {
  // The pictures the overlays are drawn on, converted once; an absent image shows black.
  for (size_t i = 0; i < images_.size(); ++i) {
    // ARGB32 so the QRgb colours can be set per pixel; a null image converts to a null image,
    // which the next test replaces with black.
    pictures_[i] = images_[i].convertToFormat(QImage::Format_ARGB32);
    if (pictures_[i].isNull()) {
      pictures_[i] = QImage(640, 480, QImage::Format_ARGB32);
      pictures_[i].fill(Qt::black);
    }
  }
}

void TfrmInicial::FormShow() {
  // Captions and initial states of the form.
  const std::pair<const char*, const char*> captions[] = {
      {"btnSelecionar", "Selecionar"},
      {"btnRetocar", "Retocar"},
      {"btnInterpolar", "Interpolar"},
      {"sbAdicionar", "Adicionar"},
      {"sbRemover", "Remover"},
      {"btnAnterior", "Anterior"},
      {"btnProxima", "Próxima"},
      {"btnOK", "OK"},
      {"btnCancelar", "Cancelar"},
      {"spbDadosOrto", "Ver dados Orto"},
      {"sbDesenharPup", "Desenhar"},
      {"sbRemoverPup", "Remover"},
      {"cbAneis", "Aneis"},
      {"chkDesenhar", "Desenhar"},
      {"btnLimpar", "Limpar"},
      {"lblInfo", kInfoClique},
      {"lblIndConf", "0 %"},
      {"lblAutoProc", "Processamento automático dos aneis"}};
  for (const auto& [control, caption] : captions) view_.SetText(control, caption);
  view_.SetHint("sbMovimentarPup", "Movimentar");
  view_.SetHint("sbRedimensionarPup", "Redimensionar");
  ResetMeasurementLabels("#");
  for (const char* c : {"btnAnterior", "spbDadosOrto", "btnSelecionar", "btnRetocar",
                        "btnInterpolar", "sbAdicionar", "sbRemover", "chkDesenhar", "btnOK"})
    view_.SetEnabled(c, false);
  EnablePupilTools(false);
  // Position 2 is the centre of the scan tolerance bar; calling the change handler directly makes
  // inicioVarredura_ follow it before any processing.
  view_.SetValue("TrBarTolVarredura", 2);
  TrBarTolVarreduraChange();

  imagemAtual_ = 1;
  // The mode flags are cleared on every showing, so the form starts with no edit, selection, pupil
  // or measurement in progress.
  emEdicao_ = botaoPressionado_ = modoAdicionar_ = modoRemover_ = selecaoPendente_ = false;
  modoAnel_ = modoMover_ = modoRedimensionar_ = aneisProcessados_ = pupilaExiste_ = false;
  modoMedida_ = false;
  armazenada_ = {};
  alterada_ = {};
  anelSelecionado_ = -1;
  estadoOK_ = 0;
  numMedidas_ = 0;
  view_.SetText("lblImagens", "Processando Imagem 1");
  // Image 1 is shown plain; rings appear only after it is processed.
  ShowStoredImage();
}

void TfrmInicial::TrBarTolVarreduraChange() {
  const int position = view_.Value("TrBarTolVarredura");
  // Only the low byte of each setting is used. Position 2 gives TvlCentral itself and each step
  // away adds or subtracts TIncremento, wrapping modulo 256: central 100, step 10 gives 80 at
  // position 0 and 120 at position 4, while central 5, step 10 at position 0 gives -15, kept as
  // 241.
  const int central = infos_.TvlCentral & 0xFF, step = infos_.TIncremento & 0xFF;
  inicioVarredura_ = static_cast<uint8_t>((central + (position - 2) * step) & 0xFF);
  view_.SetHint("TrBarTolVarredura", std::to_string(inicioVarredura_));
}

// ---- Mouse over the image ----

void TfrmInicial::Image1MouseDown(MouseButton button, int x, int y) {
  // The branches are tried in a fixed order: measurement, pupil drawing, ring editing, pupil
  // moving, then processing at the click. In measurement each press counts one measurement and
  // freezes the angle of the arrow last drawn, which MouseMove compares to choose the cursor.
  if (modoMedida_) {
    ultimoAngulo_ = setaAngulo_;
    medindoBotao_ = true;
    view_.Repaint("Image1");
    ++numMedidas_;
    return;
  }
  // The rubber band starts on a clean picture with both corners at the press point, so MouseMove
  // can erase each previous outline by drawing it again.
  if (modoDesenharPupila_) {
    RestoreDisplayed();
    desenhandoPupila_ = true;
    dragStartX_ = dragEndX_ = x;
    dragStartY_ = dragEndY_ = y;
    return;
  }
  // Cleared first so that only a press in add or remove mode starts editing by dragging.
  botaoPressionado_ = false;
  if (modoAnel_) {
    // The first press after "Selecionar" picks the ring under the click, highlights it in blue and
    // offers retouching and point editing; AnelSob gives 0 when no ring is near, and
    // EntraModoPontos then refuses to edit.
    if (selecaoPendente_) {
      RestoreDisplayed();
      anelSelecionado_ = AnelSob(x, y);
      DrawRing(anelSelecionado_, kBlue);
      view_.SetCursor("Image1", Cursor::Default);
      selecaoPendente_ = false;
      view_.SetEnabled("btnSelecionar", false);
      view_.SetEnabled("btnInterpolar", false);
      for (const char* c : {"btnRetocar", "sbAdicionar", "sbRemover"}) view_.SetEnabled(c, true);
    }
    // The press starts continuous editing, carried out by MouseMove until MouseUp clears the flag.
    if (modoAdicionar_ || modoRemover_) botaoPressionado_ = true;
    // Set so that MouseUp checks "Aneis" again and the edited rings show.
    aneisProcessados_ = true;
  } else if (button != MouseButton::Left || modoMover_) {
    // A drag starts only inside the box (left, top, right, bottom), edges included; lastX_ and
    // lastY_ are the reference for the movement deltas.
    if (pupilaExiste_) {
      lastX_ = x;
      lastY_ = y;
      if (x >= pupilaRet_[0] && x <= pupilaRet_[2] && y >= pupilaRet_[1] && y <= pupilaRet_[3]) {
        arrastandoPupila_ = true;
      } else {
        dialogs_.Message("Clique dentro da região definida como pupila para poder movimentá-la");
      }
    } else {
      dialogs_.Message(
          "Antes de movimentar a pupila, é necessário clicar sobre o botão de movimentação!");
    }
  } else {
    // A plain left click is taken as the point from which the detection starts.
    ProcessaImagem(x, y, ProcessingKind::Click);
  }
  // The pupil outline is put back over whatever the branch above drew.
  if (pupilaExiste_) DrawPupil();
  Show();
}

void TfrmInicial::Image1MouseMove(int x, int y) {
  if (arrastandoPupila_) {
    // The box follows the mouse by the movement since the last event; the rings are not redrawn,
    // since entering move mode unchecks "Aneis".
    const int dx = x - lastX_, dy = y - lastY_;
    pupilaRet_ = {pupilaRet_[0] + dx, pupilaRet_[1] + dy, pupilaRet_[2] + dx, pupilaRet_[3] + dy};
    lastX_ = x;
    lastY_ = y;
    RestoreDisplayed();
    DrawPupil();
    Show();
  }
  if (desenhandoPupila_ && modoDesenharPupila_) {
    // The rubber band is drawn inverting, so drawing it twice erases it.
    QPainter p(&displayed_);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    p.drawEllipse(
        QRect(QPoint(dragStartX_, dragStartY_), QPoint(dragEndX_, dragEndY_)).normalized());
    dragEndX_ = x;
    dragEndY_ = y;
    p.drawEllipse(
        QRect(QPoint(dragStartX_, dragStartY_), QPoint(dragEndX_, dragEndY_)).normalized());
    p.end();
    Show();
    return;
  }
  // While a selection is pending and no button is down, the ring under the cursor is shown in blue
  // over a fresh drawing; drawing the rings also rewrites the ring counts.
  if (selecaoPendente_ && !botaoPressionado_) {
    Redraw(view_.Checked("cbAneis") && !modoMedida_);
    DrawRing(AnelSob(x, y), kBlue);
    Show();
  }
  if (botaoPressionado_) {
    // Each move while pressed removes the points within 7 pixels of the cursor or adds one point
    // at the cursor.
    if (modoRemover_) RemovePoints(x, y);
    if (modoAdicionar_) AddPoint(x, y);
    Show();
  }
  if (modoMedida_) {
    // The arrow is redrawn only while the button is held; the cross cursor means the mouse points
    // at the angle frozen by the last press.
    if (medindoBotao_) {
      RestoreDisplayed();
      DrawMeasurementArrow(x, y);
    }
    view_.SetCursor("Image1", AnguloSeta(x, y) == ultimoAngulo_ ? Cursor::Cross : Cursor::Default);
    Show();
  }
  // With automatic processing, the first move over the picture processes it from the picture
  // centre; AvancaPara clears autoProcessado_, so this runs once per image reached. Exceptions
  // from the processing pass out of this handler.
  if (infos_.AutoAneis) {
    if (!autoProcessado_) {
      view_.SetText("lblAutoProc", "Processamento automático dos aneis (HABILITADO)");
      view_.SetText("lblInfo", "");
      view_.Repaint("Image1");
      ProcessaImagem(kCentreX, kCentreY, ProcessingKind::Automatic);
    }
  } else {
    view_.SetText("lblAutoProc", "Processamento automático dos aneis (DESABILITADO)");
    view_.SetText("lblInfo", kInfoClique);
  }
}

void TfrmInicial::Image1MouseUp(MouseButton, int x, int y) {
  if (arrastandoPupila_) {
    const int dx = x - lastX_, dy = y - lastY_;
    // The last delta is applied before the drag ends, so a release without a final move still
    // lands where the mouse is.
    pupilaRet_ = {pupilaRet_[0] + dx, pupilaRet_[1] + dy, pupilaRet_[2] + dx, pupilaRet_[3] + dy};
    arrastandoPupila_ = false;
    RestoreDisplayed();
    DrawPupil();
  } else if (modoDesenharPupila_) {
    // The box is kept with left <= right and top <= bottom whichever way the drag went, so that
    // a click inside the outline always finds it when the pupil is moved.
    const QRect box = QRect(QPoint(dragStartX_, dragStartY_), QPoint(x, y)).normalized();
    pupilaRet_ = {box.left(), box.top(), box.right(), box.bottom()};
    pupilaExiste_ = true;
    desenhandoPupila_ = false;
    // The final outline in white over a clean picture (no rubber-band leftovers), with the rings
    // back when "Aneis" is checked, so the overlay matches the check box.
    Redraw(view_.Checked("cbAneis") && !modoMedida_);
    view_.SetChecked("sbDesenharPup", false);
    modoDesenharPupila_ = false;
    return;
  }
  botaoPressionado_ = false;
  view_.SetCursor("Image1", Cursor::Default);
  // Checking "Aneis" runs cbAneisClick, which redraws with the rings; on image 4 the summary and
  // OK become available once rings exist.
  if (aneisProcessados_) {
    SetCheck("cbAneis", true);
    if (imagemAtual_ == 4) {
      view_.SetEnabled("spbDadosOrto", true);
      view_.SetEnabled("btnOK", true);
    }
  } else if (!modoMedida_) {
    Redraw(view_.Checked("cbAneis"));
  }
  // Releasing ends the arrow and records its length as the next measurement.
  if (view_.Checked("chkDesenhar")) {
    medindoBotao_ = false;
    RecordMeasurement();
  }
  Show();
}

// ---- Ring editing ----

void TfrmInicial::btnSelecionarClick() {
  // Ring mode with a selection pending: the next press on the picture picks the ring, and adding
  // and removing stop until then.
  emEdicao_ = modoAnel_ = selecaoPendente_ = true;
  modoAdicionar_ = modoRemover_ = false;
  view_.SetCursor("Image1", Cursor::Cross);
}

void TfrmInicial::sbAdicionarClick() {
  EntraModoPontos(true);
}

void TfrmInicial::sbRemoverClick() {
  EntraModoPontos(false);
}

void TfrmInicial::EntraModoPontos(bool adicionar) {
  emEdicao_ = true;
  // Ring 0 is the centre column, never a ring the operator may edit.
  if (anelSelecionado_ < 1) {
    dialogs_.Message("Será necessário selecionar um anel antes de adicionar pontos", kMirelle,
                     MsgIcon::Error);
    return;
  }
  // Adding and removing are exclusive; removing aims with the cross cursor.
  modoAdicionar_ = adicionar;
  modoRemover_ = !adicionar;
  selecaoPendente_ = false;
  view_.SetCursor("Image1", adicionar ? Cursor::Default : Cursor::Cross);
}

void TfrmInicial::btnRetocarClick() {
  // Marked changed before the retouch, so the image is finished again before it is left.
  AneisAlterados();
  emEdicao_ = false;
  // The picture is cleared first so that, with "Aneis" unchecked, the retouched rings stay hidden.
  RestoreDisplayed();
  processing_.Retouch();
  if (view_.Checked("cbAneis")) DrawRings();
  // Leaves ring mode: a ring must be selected again before more point editing.
  modoAnel_ = false;
  for (const char* c : {"btnRetocar", "sbAdicionar", "sbRemover"}) view_.SetEnabled(c, false);
  view_.SetEnabled("btnSelecionar", true);
  view_.SetEnabled("btnInterpolar", true);
  view_.SetText("lblInfo", "");
  Show();
}

void TfrmInicial::btnInterpolarClick() {
  AneisAlterados();
  // The question is asked once per processing of the image, since ProcessaImagem clears
  // interpolacaoConfirmada_. The image is marked changed even when the answer is no.
  if (!interpolacaoConfirmada_) {
    if (dialogs_.Message("Esta opção irá reajustar todos os anéis.\rDeseja interpolar os anéis?",
                         "Informação", MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
      return;
    interpolacaoConfirmada_ = true;
  }
  processing_.Interpolate();
  // Drawn whatever the check box state, since interpolation moves every ring.
  DrawRings();
  if (pupilaExiste_) DrawPupil();
  Show();
}

void TfrmInicial::cbAneisClick() {
  const bool checked = view_.Checked("cbAneis");
  // Checking before any processing is refused: SetCheck unchecks the box and, as the state
  // changed, calls this handler again, which then redraws without rings.
  if (checked && !aneisProcessados_) {
    dialogs_.Message("Será necessário processar a imagem antes de continuar.", kMirelle,
                     MsgIcon::Error);
    SetCheck("cbAneis", false);
    return;
  }
  // Rings stay hidden in measurement mode.
  Redraw(checked && !modoMedida_);
}

// ---- Measurement ----

void TfrmInicial::chkDesenharClick() {
  if (view_.Checked("chkDesenhar")) {
    // Measurement hides the rings and clears aneisProcessados_, so MouseUp does not check "Aneis"
    // again and checking it by hand is refused until the rings are processed or edited again.
    modoMedida_ = true;
    SetCheck("cbAneis", false);
    aneisProcessados_ = false;
  } else {
    modoMedida_ = false;
  }
}

void TfrmInicial::btnLimparClick() {
  // SetCheck runs chkDesenharClick only when the box changes, so an already checked box leaves
  // measurement mode as it is.
  ResetMeasurementLabels(" ");
  somaMedidas_ = 0;
  numMedidas_ = 0;
  SetCheck("chkDesenhar", true);
}

int TfrmInicial::AnguloSeta(int x, int y) {
  // The y difference is taken upwards, so the angle runs counterclockwise on the screen from the
  // right. 0..2π is scaled onto 359 steps plus 1, giving 1..359: straight right gives 1, straight
  // up 90 (89.75 floored, plus 1), straight left 180.
  double theta = std::atan2(static_cast<double>(kCentreY - y), static_cast<double>(x - kCentreX));
  if (theta < 0) theta += 2 * std::numbers::pi;
  return static_cast<int>(std::floor(theta * 359 / (2 * std::numbers::pi))) + 1;
}

void TfrmInicial::DrawMeasurementArrow(int x, int y) {
  const double dx = x - kCentreX, dy = y - kCentreY;
  // The length is the floored pixel distance from the picture centre; the tip uses the quantised
  // angle with sine taken upwards, so it lies along the mouse direction to within about one
  // degree.
  setaComprimento_ = static_cast<int>(std::floor(std::sqrt(dx * dx + dy * dy)));
  setaAngulo_ = AnguloSeta(x, y);
  const QPointF centre(kCentreX, kCentreY);
  const QPointF tip(kCentreX + setaComprimento_ * std::cos(setaAngulo_ * kDeg),
                    kCentreY - setaComprimento_ * std::sin(setaAngulo_ * kDeg));
  QPainter p(&displayed_);
  p.setPen(QColor(kYellow));
  p.drawLine(centre, tip);
  // In picture coordinates the shaft points along -setaAngulo_, so these two 10-pixel barbs lie at
  // 150 and 210 degrees from it, 30 degrees either side of the reversed shaft.
  for (int barb : {150 - setaAngulo_, 210 - setaAngulo_})
    p.drawLine(tip, tip + QPointF(10 * std::cos(barb * kDeg), 10 * std::sin(barb * kDeg)));
  p.setBrush(QColor(kYellow));
  p.drawEllipse(centre, 2, 2);
}

void TfrmInicial::RecordMeasurement() {
  // numMedidas_ is counted at each press, so the first three releases fill lbldist1..lbldist3 in
  // order; later presses only show the message.
  if (numMedidas_ < 1) return;
  if (numMedidas_ > 3) {
    dialogs_.Message("as medidas necessárias já foram feitas");
    return;
  }
  // Pixel length times the calibration factor FatorCorrecao.
  const double d = setaComprimento_ * infos_.FatorCorrecao;
  view_.SetText("lbldist" + std::to_string(numMedidas_), FormatFloat("0.00", d));
  somaMedidas_ += d;
  if (numMedidas_ == 3) {
    // Twice the mean of the three: 10, 11 and 12 give 33 / 3 * 2 = 22.00.
    const double div = somaMedidas_ / 3 * 2;
    view_.SetText("lblDivMedia", FormatFloat("0.00", div));
    processing_.Valores().DIV[imagemAtual_ - 1] = div;
    // Unchecking runs chkDesenharClick and leaves measurement mode.
    SetCheck("chkDesenhar", false);
  }
}

// ---- Pupil ----

void TfrmInicial::sbDesenharPupClick() {
  // Unchecking the button leaves pupil drawing without touching an existing outline.
  if (!view_.Checked("sbDesenharPup")) {
    modoDesenharPupila_ = false;
    view_.SetText("lblInfo", "Clique no ponto central da imagem para processar os aneis.");
    return;
  }
  modoDesenharPupila_ = true;
  view_.SetText("lblInfo", "Clique e arraste o mouse para desenhar a pupila.");
  view_.SetText("lblInfo",
                "Selecione movimentar e use as setas ou clique sobre a pupila e arraste para "
                "movimentação.");
  EnablePupilTools(true);
}

void TfrmInicial::sbMovimentarPupClick() {
  // Moving and resizing are exclusive; entering move mode hides the rings, and leaving it shows
  // them again when the image has rings.
  modoRedimensionar_ = false;
  view_.SetChecked("sbRedimensionarPup", false);
  if (view_.Checked("sbMovimentarPup")) {
    modoMover_ = true;
    SetCheck("cbAneis", false);
  } else {
    arrastandoPupila_ = modoMover_ = false;
    if (aneisProcessados_) {
      SetCheck("cbAneis", true);
      Redraw(true);
    }
  }
  view_.Repaint("Image1");
}

void TfrmInicial::sbRedimensionarPupClick() {
  modoMover_ = false;
  view_.SetChecked("sbMovimentarPup", false);
  modoRedimensionar_ = view_.Checked("sbRedimensionarPup");
}

void TfrmInicial::sbRemoverPupClick() {
  pupilaExiste_ = false;
  pupilaRet_ = {0, 0, 0, 0};
  Redraw(view_.Checked("cbAneis") && !modoMedida_);
  EnablePupilTools(false);
}

void TfrmInicial::SetaMouseDown(Direcao direcao) {
  // The repeat timer fires every 150 ms while an arrow is held; only the last pressed direction is
  // kept, and only in move or resize mode.
  view_.SetTimer("Timer1", true, 150);
  if (modoMover_ || modoRedimensionar_) {
    for (bool& d : direcao_) d = false;
    direcao_[static_cast<int>(direcao)] = true;
  }
}

void TfrmInicial::AnulaMovs() {
  // Releasing an arrow clears every direction and stops the timer.
  for (bool& d : direcao_) d = false;
  view_.SetTimer("Timer1", false, 150);
}

namespace {

// Moves the box (left, top, right, bottom) by `step` pixels in a direction.
void Move(std::array<int, 4>& box, TfrmInicial::Direcao d, int step) {
  // The box keeps its size: left and right move together, and so do top and bottom.
  const int dx = d == TfrmInicial::Direcao::Esquerda  ? -step
                 : d == TfrmInicial::Direcao::Direita ? step
                                                      : 0;
  const int dy = d == TfrmInicial::Direcao::Cima    ? -step
                 : d == TfrmInicial::Direcao::Baixo ? step
                                                    : 0;
  box = {box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy};
}

// Resizes the box by `step` pixels on each side: up taller, down shorter, left narrower, right
// wider.
void Resize(std::array<int, 4>& box, TfrmInicial::Direcao d, int step) {
  // Opposite sides move in opposite directions: with step 1, box (10, 10, 50, 50) becomes (10, 9,
  // 50, 51) for Cima and (11, 10, 49, 50) for Esquerda.
  switch (d) {
    case TfrmInicial::Direcao::Cima:
      box = {box[0], box[1] - step, box[2], box[3] + step};
      break;
    case TfrmInicial::Direcao::Baixo:
      box = {box[0], box[1] + step, box[2], box[3] - step};
      break;
    case TfrmInicial::Direcao::Esquerda:
      box = {box[0] + step, box[1], box[2] - step, box[3]};
      break;
    case TfrmInicial::Direcao::Direita:
      box = {box[0] - step, box[1], box[2] + step, box[3]};
      break;
  }
}

}  // namespace

void TfrmInicial::SetaClick(Direcao direcao) {
  // A single arrow click moves or resizes by one pixel; outside move mode the click resizes.
  if (modoMover_) {
    Move(pupilaRet_, direcao, 1);
  } else {
    Resize(pupilaRet_, direcao, 1);
  }
  Redraw(view_.Checked("cbAneis") && !modoMedida_);
}

void TfrmInicial::Timer1Timer() {
  for (int i = 0; i < 4; ++i) {
    if (!direcao_[i]) continue;
    // Each tick moves by 1 pixel or resizes by 3 on each side, so holding an arrow for about six
    // ticks resizes by about 18 pixels per side.
    if (modoMover_) Move(pupilaRet_, static_cast<Direcao>(i), 1);
    if (modoRedimensionar_) Resize(pupilaRet_, static_cast<Direcao>(i), 3);
  }
  Redraw(view_.Checked("cbAneis") && !modoMedida_);
}

// ---- Moving between images and closing ----

bool TfrmInicial::FinalizaImagem() {
  // A refused finishing has already shown its own message and left the working table as it was; an
  // exception is shown here. Either way the image keeps its flags and the caller stays on it.
  try {
    if (!processing_.FinishImage(imagemAtual_, emEdicao_)) return false;
  } catch (const std::exception& e) {
    dialogs_.Message(e.what(), "Erro", MsgIcon::Error);
    return false;
  }
  // Stored and unchanged since, so leaving it later does not finish it again.
  armazenada_[imagemAtual_ - 1] = true;
  alterada_[imagemAtual_ - 1] = false;
  estadoOK_ = 1;
  return true;
}

bool TfrmInicial::FinalizaSeAlterada() {
  // FinalizaImagem runs only when Finalizada gives false for the current image.
  return Finalizada(imagemAtual_) || FinalizaImagem();
}

// An image left with "Anterior" and not processed again still has its stored tables, while the
// working table holds the rings of the image processed last: finishing it again would store
// another image's rings under its number.  An image never stored is finished from the table
// as it stands.
void TfrmInicial::btnProximaClick() {
  if (!FinalizaSeAlterada()) return;
  AvancaPara(imagemAtual_ + 1);
}

void TfrmInicial::AvancaPara(int imagem) {
  view_.SetEnabled("chkDesenhar", false);
  // Unchecked while imagemAtual_ still names the old image, so the old rings are cleared before
  // the new picture is shown.
  SetCheck("cbAneis", false);
  imagemAtual_ = imagem;
  ShowStoredImage();
  view_.SetEnabled("btnAnterior", true);
  // Measurements belong to one image and start over.
  numMedidas_ = 0;
  somaMedidas_ = 0;
  ResetMeasurementLabels("#");
  if (imagemAtual_ == 4) view_.SetEnabled("btnProxima", false);
  // Cleared so that automatic processing runs on the new image at the next mouse move.
  autoProcessado_ = false;
  view_.SetText("lblImagens", "Processando Imagem " + std::to_string(imagemAtual_));
  view_.SetText("lblIndConf", "0 %");
}

void TfrmInicial::btnAnteriorClick() {
  // Processing the previous image again replaces the working table, so rings processed or
  // edited here are finished before they are left behind.
  if (alterada_[imagemAtual_ - 1] && !FinalizaImagem()) return;
  --imagemAtual_;
  SetCheck("cbAneis", false);
  view_.SetText("lblImagens", "Processando Imagem " + std::to_string(imagemAtual_));
  ShowStoredImage();
  if (imagemAtual_ == 1) view_.SetEnabled("btnAnterior", false);
  if (imagemAtual_ != 4) view_.SetEnabled("btnProxima", true);
  view_.SetText("lblIndConf", "0 %");
}

void TfrmInicial::spbDadosOrtoClick() {
  if (!FinalizaSeAlterada()) return;
  // The means are worked on this local result before the summary; the summary runs only when a
  // handler is set.
  ValoresOrtoImagens v = processing_.Valores();
  CalculaMedia(v.SAG);
  CalculaMedia(v.DIV);
  CalculaMedia(v.R0);
  if (ShowSummary) ShowSummary();
}

// Every image is returned with tables computed from its own rings: never as zeros, and never
// with tables from before a change the operator made.
void TfrmInicial::btnOKClick() {
  // The current image is finished first, then every image not yet stored; any refusal keeps the
  // form open.
  if (!FinalizaSeAlterada() || !FinalizaRestantes()) return;
  estadoOK_ = 1;
  view_.Close(1);
}

bool TfrmInicial::FinalizaRestantes() {
  for (int imagem = 1; imagem <= 4; ++imagem) {
    // With automatic processing each unstored image is shown, processed from the picture centre
    // and finished; without it the first unstored image is named and OK stops. A "Não" in
    // ProcessaImagem has already closed the form with 0.
    if (armazenada_[imagem - 1]) continue;
    if (!infos_.AutoAneis) {
      dialogs_.Message("A imagem " + std::to_string(imagem) + " ainda não foi processada.",
                       "Atenção!", MsgIcon::Information);
      return false;
    }
    AvancaPara(imagem);
    if (!ProcessaImagem(kCentreX, kCentreY, ProcessingKind::Automatic) || !FinalizaImagem())
      return false;
  }
  return true;
}

void TfrmInicial::btnCancelarClick() {
  estadoOK_ = 0;
  view_.Close(0);
}

// ---- Processing ----

bool TfrmInicial::ProcessaImagem(int x, int y, ProcessingKind kind) {
  wait_.Show();
  double confidence = 0;
  try {
    // The wait notice is hidden before any exception passes on, so it is never left showing.
    processing_.ProcessImage(imagemAtual_, images_[imagemAtual_ - 1], x, y, rings_,
                             inicioVarredura_);
    // DrawRings also writes the ring count of every row back to the working table.
    DrawRings();
    confidence = processing_.ConfidenceIndex();
  } catch (...) {
    wait_.Hide();
    throw;
  }
  // Kept per image and shown with two decimals.
  confImagem_[imagemAtual_ - 1] = confidence;
  view_.SetText("lblIndConf", FormatFloat("0.00", confidence) + "%");
  // The operator sees why a detection is doubted before answering the question below.
  const std::string problema = processing_.DetectionProblem();
  if (!problema.empty()) view_.SetText("lblInfo", "Detecção duvidosa: " + problema + ".");
  wait_.Hide();

  aneisProcessados_ = true;
  AneisAlterados();
  SetCheck("cbAneis", true);
  view_.SetEnabled("btnInterpolar", true);
  view_.SetEnabled("btnSelecionar", true);
  // A new detection asks again before the next interpolation.
  interpolacaoConfirmada_ = false;
  if (imagemAtual_ == 4) {
    view_.SetEnabled("btnOK", true);
    view_.SetEnabled("spbDadosOrto", true);
  }
  // Automatic processing enables OK on every image, not only image 4.
  if (kind == ProcessingKind::Automatic) {
    view_.SetEnabled("chkDesenhar", true);
    view_.SetEnabled("btnOK", true);
    view_.SetText("lblImagens", "Imagem  " + std::to_string(imagemAtual_) + " processada");
    autoProcessado_ = true;
  } else {
    view_.SetEnabled("chkDesenhar", true);
  }
  Show();
  // A confidence under IndiceConf asks the operator: with IndiceConf 70 and confidence 65.5, "Não"
  // closes the form with result 0 and returns false; "Sim", or any confidence at or above the
  // limit, returns true.
  if (confidence < infos_.IndiceConf &&
      dialogs_.Message("Indice de confiabilidade abaixo do definido no sistema. Deseja "
                       "continuar?\nSim para continuar e Não para processar novamente.",
                       "Informação", MsgIcon::Question, MsgButtons::YesNo) == MsgResult::No) {
    estadoOK_ = 0;
    view_.Close(0);
    return false;
  }
  return true;
}

// ---- Drawing ----

void TfrmInicial::ShowStoredImage() {
  RestoreDisplayed();
  Show();
}

void TfrmInicial::RestoreDisplayed() {
  // Every overlay starts from here, so drawing after this erases earlier rings, arrows and
  // outlines.
  displayed_ = pictures_[imagemAtual_ - 1];  // shared until the first overlay is drawn
}

void TfrmInicial::DrawRings() {
  RestoreDisplayed();
  const double xc = processing_.CentreX(), yc = processing_.CentreY();
  // Row k is plotted at k degrees with y growing downwards, so clockwise on the picture: row 90
  // with radius 100 around (320, 240) lands at (320, 340).
  for (int k = 1; k <= 360; ++k) {
    int count = 0;
    for (int j = 1; j <= rings_; ++j) {
      const double r = processing_.Radius(k, j);
      // Radii of 0 or less mean no point, and radii over 300 are neither drawn nor counted.
      if (r <= 0 || r > 300) continue;
      ++count;
      SetPixel(displayed_, RoundHalfEven(xc + r * std::cos(k * kDeg)),
               RoundHalfEven(yc + r * std::sin(k * kDeg)), RingColour(j));
    }
    // Every full drawing rewrites the row's ring count from the points it drew.
    processing_.SetRingCount(k, count);
  }
  const int cx = RoundHalfEven(xc), cy = RoundHalfEven(yc);
  // A 3 by 3 red square marks the rounded centre.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) SetPixel(displayed_, cx + dx, cy + dy, kRed);
}

void TfrmInicial::DrawRing(int ring, QRgb colour) {
  // Ring 0 from AnelSob, or any number past rings_, draws nothing; unlike DrawRings there is no
  // 300-pixel limit.
  if (ring < 1 || ring > rings_) return;
  const double xc = processing_.CentreX(), yc = processing_.CentreY();
  for (int k = 1; k <= 360; ++k) {
    const double r = processing_.Radius(k, ring);
    if (r <= 0) continue;
    SetPixel(displayed_, RoundHalfEven(xc + r * std::cos(k * kDeg)),
             RoundHalfEven(yc + r * std::sin(k * kDeg)), colour);
  }
}

int TfrmInicial::AnelSob(int x, int y) const {
  const double xc = processing_.CentreX(), yc = processing_.CentreY();
  // Rings are searched from the outermost, so where two rings pass within 3 pixels of the click
  // the higher number wins; points are floored, not rounded, before the test.
  for (int j = rings_; j >= 1; --j) {
    for (int k = 1; k <= 360; ++k) {
      const double r = processing_.Radius(k, j);
      if (r <= 0) continue;
      const int px = static_cast<int>(std::floor(xc + r * std::cos(k * kDeg)));
      const int py = static_cast<int>(std::floor(yc + r * std::sin(k * kDeg)));
      if (std::abs(px - x) <= 3 && std::abs(py - y) <= 3) return j;
    }
  }
  return 0;
}

void TfrmInicial::RemovePoints(int x, int y) {
  if (anelSelecionado_ < 1) return;
  const double xc = processing_.CentreX(), yc = processing_.CentreY();
  // Every row of the selected ring whose point falls within 7 pixels of the cursor is set to 0 and
  // marked red, so one press can clear several rows.
  for (int k = 1; k <= 360; ++k) {
    const double r = processing_.Radius(k, anelSelecionado_);
    const int px = static_cast<int>(std::floor(xc + r * std::cos(k * kDeg)));
    const int py = static_cast<int>(std::floor(yc + r * std::sin(k * kDeg)));
    if (std::abs(px - x) <= 7 && std::abs(py - y) <= 7) {
      SetPixel(displayed_, px, py, kRed);
      processing_.SetRadius(k, anelSelecionado_, 0);
      AneisAlterados();
    }
  }
}

void TfrmInicial::AddPoint(int x, int y) {
  if (anelSelecionado_ < 1) return;
  const double xc = processing_.CentreX(), yc = processing_.CentreY();
  const double dx = x - xc, dy = y - yc;
  double square = dx * dx + dy * dy;
  // A click exactly on the centre gets a tiny distance instead of zero, so the division below
  // stays defined.
  if (square == 0) square = 0.00001;
  const double rho = std::sqrt(square);
  // Clamped so acos stays defined; o is then 0..179.
  const double cosine = std::clamp(dx / rho, -0.9999, 0.9999);
  int o = static_cast<int>(std::floor(std::acos(cosine) / kDeg));
  // Clicks above the centre are mirrored to 180..360, matching the downward y of DrawRings:
  // straight below gives 90, straight above 270, straight right 360.
  if ((dy <= 0 && dx > 0) || (dy < 0 && dx <= 0)) o = 360 - o;
  // A click just below the right axis floors to 0, which is no row, so it goes to row 360.
  if (o <= 0) o = 360;
  // Only this one row of the ring gets the new radius, replacing any earlier one.
  processing_.SetRadius(o, anelSelecionado_, rho);
  AneisAlterados();
  SetPixel(displayed_, RoundHalfEven(xc + rho * std::cos(o * kDeg)),
           RoundHalfEven(yc + rho * std::sin(o * kDeg)), RingColour(anelSelecionado_));
}

void TfrmInicial::DrawPupil() {
  QPainter p(&displayed_);
  p.setPen(Qt::white);
  // The outline is the ellipse inscribed in the box.
  p.drawEllipse(QRect(QPoint(pupilaRet_[0], pupilaRet_[1]), QPoint(pupilaRet_[2], pupilaRet_[3])));
}

void TfrmInicial::Redraw(bool withRings) {
  // Clean picture first, then rings, then the pupil on top, then the view.
  RestoreDisplayed();
  if (withRings) DrawRings();
  if (pupilaExiste_) DrawPupil();
  Show();
}

void TfrmInicial::Show() {
  view_.SetImage("Image1", displayed_);
  view_.Repaint("Image1");
}

void TfrmInicial::SetCheck(const std::string& box, bool checked) {
  // The matching click handler is run here after a change, and not at all when the box already has
  // that state.
  if (view_.Checked(box) == checked) return;
  view_.SetChecked(box, checked);
  if (box == "cbAneis") cbAneisClick();
  if (box == "chkDesenhar") chkDesenharClick();
}

void TfrmInicial::AneisAlterados() {
  // Marks the current image so that leaving it finishes it again.
  alterada_[imagemAtual_ - 1] = true;
}

void TfrmInicial::ResetMeasurementLabels(const std::string& text) {
  for (const char* c : {"lbldist1", "lbldist2", "lbldist3", "lblDivMedia"}) view_.SetText(c, text);
}

void TfrmInicial::EnablePupilTools(bool enabled) {
  for (const char* c : {"sbMovimentarPup", "sbRedimensionarPup", "sbRemoverPup"})
    view_.SetEnabled(c, enabled);
  // The four arrow buttons are enabled and disabled with the other pupil tools.
  for (const char* c : kArrows) view_.SetEnabled(c, enabled);
}

}  // namespace zv
