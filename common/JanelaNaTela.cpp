/*
 * Places and sizes windows against the screen they will appear on, and keeps table columns wide
 * enough for their text. TelaDe picks the screen and Moldura the frame around the client area,
 * which TamanhoQueCabe takes off the available area and CentraSobre adds to the window's size
 * before clamping. Both use kMolduraEstimada until the window manager reports a real frame.
 * ColunasQueMostramTudo sizes the columns at once and again through a zero-interval single-shot
 * timer that each model change restarts, so a burst of changes in one pass of the event loop leads
 * to one recount.
 */
#include "JanelaNaTela.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace zv {
namespace {

// The screen a window appears on: its owner's, else its own, else the primary one.
const QScreen* TelaDe(const QWidget& janela, const QWidget* dono) {
  if (dono && dono->screen()) return dono->screen();
  if (janela.screen()) return janela.screen();
  return QGuiApplication::primaryScreen();
}

// Frame size beyond the client area: the real one once the window is up, else an estimate.
QSize Moldura(const QWidget& janela) {
  // A frameless window has no frame, so the empty size adds nothing to its area.
  if (janela.windowFlags() & Qt::FramelessWindowHint) return {};
  // Once shown, the frame is the frame geometry minus the client size; if either side of that
  // difference is zero or less, the frame is not drawn yet and the estimate is used.
  if (janela.isVisible()) {
    const QSize real = janela.frameGeometry().size() - janela.size();
    if (!real.isEmpty()) return real;
  }
  return kMolduraEstimada;
}

void AjustaColunas(QTableWidget& tabela, const std::vector<int>& minimas) {
  // The item delegate's margins on both sides of a cell's text, and the grid line.
  const int margem =
      2 * (tabela.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tabela) + 1) + 1;
  const QFontMetrics medida = tabela.fontMetrics();
  for (int c = 0; c < tabela.columnCount(); ++c) {
    // Starts from the caller's minimum for this column, else zero, then widens to the header's
    // hint and to each cell's text plus the margin: with a focus frame margin of 2 the margin is
    // 2*(2+1)+1 = 7, so text 90 pixels wide needs 97.
    int largura = c < static_cast<int>(minimas.size()) ? minimas[static_cast<size_t>(c)] : 0;
    largura = std::max(largura, tabela.horizontalHeader()->sectionSizeHint(c));
    for (int r = 0; r < tabela.rowCount(); ++r)
      if (const QTableWidgetItem* celula = tabela.item(r, c))
        largura = std::max(largura, medida.horizontalAdvance(celula->text()) + margem);
    tabela.setColumnWidth(c, largura);
  }
}

}  // namespace

void AplicaPaletaLegivel() {
  QPalette paleta = QApplication::palette();
  // Only these two roles are copied from the active group to the disabled one; every other role
  // keeps its disabled colour.
  for (const auto papel : {QPalette::Text, QPalette::WindowText})
    paleta.setColor(QPalette::Disabled, papel, paleta.color(QPalette::Active, papel));
  QApplication::setPalette(paleta);
}

QWidget* JanelaEmUso(QWidget* reserva) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return reserva;
}

QSize TamanhoQueCabe(const QWidget& janela, QSize desejado) {
  // The parent's screen comes first, so a dialog not yet shown is sized for the screen of the
  // window that opens it; with no screen at all the wanted size comes back unchanged.
  const QScreen* tela = TelaDe(janela, janela.parentWidget());
  if (!tela) return desejado;
  // Each side is bounded on its own: 1200 x 900 wanted on a 1024 x 738 available area with the
  // estimated 8 x 32 frame gives 1016 x 706.
  return desejado.boundedTo(tela->availableGeometry().size() - Moldura(janela));
}

void CentraSobre(QWidget& janela, const QWidget* dono) {
  const QWidget* base = dono ? dono->window() : nullptr;
  // A hidden owner counts as no owner, so the window centres on the screen's available area.
  if (base && !base->isVisible()) base = nullptr;
  const QScreen* tela = TelaDe(janela, base);
  if (!tela) return;
  const QRect area = tela->availableGeometry();
  // The target rectangle includes the frame, so the whole frame is what is kept inside the area.
  QRect alvo(QPoint(), janela.size() + Moldura(janela));
  alvo.moveCenter(base ? base->frameGeometry().center() : area.center());
  // QRect::right() is left + width - 1, hence the + 1; the max wins when the window is wider than
  // the area, putting it at the area's left. Example: area 0 to 1023, a 300-wide window centred at
  // x 1000 would start at 850 and is moved to 724.
  alvo.moveLeft(std::max(area.left(), std::min(alvo.left(), area.right() + 1 - alvo.width())));
  alvo.moveTop(std::max(area.top(), std::min(alvo.top(), area.bottom() + 1 - alvo.height())));
  janela.move(alvo.topLeft());
}

void ColunasQueMostramTudo(QTableWidget* tabela, std::vector<int> minimas) {
  AjustaColunas(*tabela, minimas);
  // Cells arrive one by one: the widths are worked out once the filling is over.
  auto* depois = new QTimer(tabela);
  depois->setSingleShot(true);
  depois->setInterval(0);
  QObject::connect(depois, &QTimer::timeout, tabela,
                   [tabela, minimas] { AjustaColunas(*tabela, minimas); });
  // Every model signal restarts the same timer rather than adding another, so the sizing runs once
  // after the changes of one pass.
  const auto agenda = [depois] { depois->start(); };
  QAbstractItemModel* modelo = tabela->model();
  QObject::connect(modelo, &QAbstractItemModel::dataChanged, depois, agenda);
  QObject::connect(modelo, &QAbstractItemModel::rowsInserted, depois, agenda);
  QObject::connect(modelo, &QAbstractItemModel::rowsRemoved, depois, agenda);
  QObject::connect(modelo, &QAbstractItemModel::modelReset, depois, agenda);
}

}  // namespace zv
