/*
 * Checks the layout of a window shown on the offscreen platform. TextosCortados walks every
 * visible descendant and, by widget type, compares the room a text needs (font metrics, or the
 * style's own sub-rectangles) with the room the widget has. ControlesForaDaJanela maps each
 * visible control into window coordinates and reports any that leave the window, except controls
 * inside a scroll area's viewport. Each finding becomes one readable line built with Nome and
 * Falta. DefeitosDeLayout shows the window and runs both checks on the current page, then again
 * after switching each tab widget to its later pages, adds a screen-size check and hides the
 * window.
 */
#include "TextosCortados.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "JanelaNaTela.h"

namespace zv::test {
namespace {

// The text as drawn: accelerator marks gone, "&&" kept as one "&".
QString SemAtalho(QString texto) {
  // "&&" is parked as \x01 while single marks are removed, then restored. For example, "&Salvar &&
  // Sair" becomes "Salvar & Sair".
  texto.replace("&&", "\x01");
  texto.remove('&');
  texto.replace('\x01', '&');
  return texto;
}

std::string Nome(const QWidget& w) {
  return (w.objectName().isEmpty() ? QString("(sem nome)") : w.objectName()).toStdString() + " (" +
         w.metaObject()->className() + ")";
}

void Falta(std::vector<std::string>& saida, const QWidget& w, const QString& texto, int precisa,
           int tem) {
  saida.push_back(Nome(w) + " \"" + texto.toStdString() + "\": precisa de " +
                  std::to_string(precisa) + " px, tem " + std::to_string(tem));
}

// A widget the operator sees when the window is shown (scrolled-away rows included).
bool Visivel(const QWidget& w, const QWidget& janela) {
  // Widgets of zero width or height show no text, so they are skipped.
  return w.isVisibleTo(&janela) && w.width() > 0 && w.height() > 0;
}

int LarguraTexto(const QWidget& w, const QString& texto) {
  return w.fontMetrics().horizontalAdvance(texto);
}

void ConfereRotulo(std::vector<std::string>& saida, const QLabel& l) {
  // A label showing a pixmap draws no text, so there is nothing to measure.
  if (l.text().isEmpty() || !l.pixmap().isNull()) return;
  if (l.wordWrap()) {
    // A wrapped label grows downward: the height needed at its current width is compared with the
    // height it has.
    const int precisa = l.heightForWidth(l.width());
    if (precisa > l.height()) Falta(saida, l, l.text(), precisa, l.height());
    return;
  }
  // An unwrapped label needs its minimum size hint's width in one line.
  const QSize precisa = l.minimumSizeHint();
  if (precisa.width() > l.width()) Falta(saida, l, l.text(), precisa.width(), l.width());
}

void ConfereBotao(std::vector<std::string>& saida, const QAbstractButton& b) {
  const QString texto = SemAtalho(b.text());
  if (texto.isEmpty()) return;
  int precisa = LarguraTexto(b, texto);
  int tem = b.width();
  QStyleOptionButton opcao;
  opcao.initFrom(&b);
  opcao.text = b.text();
  opcao.icon = b.icon();
  opcao.iconSize = b.iconSize();
  const bool comIcone = !b.icon().isNull();
  // For check boxes, radio buttons and push buttons, the style's contents rectangle excludes the
  // indicator or bevel and gives the room left for text. An icon beside the text adds its width
  // plus 4 px of spacing to the need.
  if (qobject_cast<const QCheckBox*>(&b)) {
    tem = b.style()->subElementRect(QStyle::SE_CheckBoxContents, &opcao, &b).width();
  } else if (qobject_cast<const QRadioButton*>(&b)) {
    tem = b.style()->subElementRect(QStyle::SE_RadioButtonContents, &opcao, &b).width();
  } else if (qobject_cast<const QPushButton*>(&b)) {
    tem = b.style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, &b).width();
    if (comIcone) precisa += b.iconSize().width() + 4;
  } else if (const auto* t = qobject_cast<const QToolButton*>(&b)) {
    // Tool buttons get no style rectangle; 2 px per side is taken off their width. Icon-only tool
    // buttons show no text and are skipped entirely.
    tem = b.width() - 4;
    if (comIcone && t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
      precisa += b.iconSize().width() + 4;
    if (t->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
  }
  if (precisa > tem) Falta(saida, b, texto, precisa, tem);
}

void ConfereGrupo(std::vector<std::string>& saida, const QGroupBox& g) {
  if (g.title().isEmpty()) return;
  // The style places the caption; whatever of it lies beyond the box is not drawn.
  QStyleOptionGroupBox opcao;
  opcao.initFrom(&g);
  opcao.text = g.title();
  opcao.lineWidth = 1;
  opcao.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  const QRect legenda =
      g.style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxLabel, &g);
  // legenda.right() is the last column inside the caption, so the caption needs right() + 1
  // pixels. With a width of 100, a caption ending at column 100 needs 101.
  if (legenda.right() >= g.width())
    Falta(saida, g, SemAtalho(g.title()), legenda.right() + 1, g.width());
}

// Header captions and cell texts, against the width of their columns.
void ConfereTabela(std::vector<std::string>& saida, const QTableWidget& t) {
  const QHeaderView* cabecalho = t.horizontalHeader();
  // A header caption needs its text plus the header margin on both sides. A cell needs its text
  // plus twice (focus-frame margin + 1).
  const int margem = t.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
  const int margemCelula =
      2 * (t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1);
  for (int c = 0; c < t.columnCount(); ++c) {
    // Hidden columns show nothing and are skipped.
    if (t.isColumnHidden(c)) continue;
    const int largura = t.columnWidth(c);
    if (const QTableWidgetItem* titulo = t.horizontalHeaderItem(c);
        titulo && cabecalho->isVisible()) {
      const int precisa = cabecalho->fontMetrics().horizontalAdvance(titulo->text()) + 2 * margem;
      if (precisa > largura) Falta(saida, t, titulo->text(), precisa, largura);
    }
    for (int r = 0; r < t.rowCount(); ++r) {
      const QTableWidgetItem* celula = t.item(r, c);
      if (!celula || celula->text().isEmpty()) continue;
      const int precisa = t.fontMetrics().horizontalAdvance(celula->text()) + margemCelula;
      if (precisa > largura) Falta(saida, t, celula->text(), precisa, largura);
    }
  }
}

// Icon lists lay their captions under the icons, cut to the item's room.
void ConfereListaDeIcones(std::vector<std::string>& saida, const QListWidget& l) {
  // Only icon mode without word wrap cuts captions to one line; 6 px is allowed beyond the text
  // width.
  if (l.viewMode() != QListView::IconMode || l.wordWrap()) return;
  for (int i = 0; i < l.count(); ++i) {
    const QListWidgetItem* item = l.item(i);
    const int tem = l.visualItemRect(item).width();
    const int precisa = l.fontMetrics().horizontalAdvance(item->text()) + 6;
    if (precisa > tem) Falta(saida, l, item->text(), precisa, tem);
  }
}

// A tool bar too narrow for its buttons hides the last ones behind its extension button.
void ConfereBarra(std::vector<std::string>& saida, const QToolBar& barra) {
  for (QAction* acao : barra.actions()) {
    const QWidget* botao = barra.widgetForAction(acao);
    // A visible action whose widget is hidden sits in the extension menu. Invisible actions and
    // actions without a widget are skipped.
    if (!acao->isVisible() || !botao || botao->isVisible()) continue;
    const auto* comTexto = qobject_cast<const QAbstractButton*>(botao);
    saida.push_back(Nome(*botao) + " \"" +
                    SemAtalho(comTexto ? comTexto->text() : acao->text()).toStdString() +
                    "\": escondido na extensão da barra " + Nome(barra));
  }
}

// Inside a scroll area's viewport a control may lie beyond the visible part.
bool DentroDeRolagem(const QWidget& w, const QWidget& janela) {
  // Climbs from the widget's parent up to the window. Any ancestor that is the viewport of a
  // scroll area means the widget scrolls, and may sit outside the window legitimately.
  for (const QWidget* p = w.parentWidget(); p && p != &janela; p = p->parentWidget())
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        area && area->viewport() == p)
      return true;
  return false;
}

// What the operator reads or works with: texts, buttons, boxes, lists.  Panels and pictures may
// reach past the window's edge (a decorative picture cut by its panel) without hiding anything.
bool Controle(const QWidget& w) {
  if (const auto* l = qobject_cast<const QLabel*>(&w)) return !l->text().isEmpty();
  return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
         qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
         qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QAbstractSlider*>(&w);
}

}  // namespace

std::vector<std::string> TextosCortados(const QWidget& janela) {
  std::vector<std::string> saida;
  for (const QWidget* w : janela.findChildren<QWidget*>()) {
    if (!Visivel(*w, janela)) continue;
    if (const auto* l = qobject_cast<const QLabel*>(w)) ConfereRotulo(saida, *l);
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) ConfereBotao(saida, *b);
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) ConfereGrupo(saida, *g);
    if (const auto* t = qobject_cast<const QTableWidget*>(w)) ConfereTabela(saida, *t);
    if (const auto* l = qobject_cast<const QListWidget*>(w)) ConfereListaDeIcones(saida, *l);
    if (const auto* b = qobject_cast<const QToolBar*>(w)) ConfereBarra(saida, *b);
  }
  return saida;
}

std::vector<std::string> ControlesForaDaJanela(const QWidget& janela) {
  std::vector<std::string> saida;
  for (const QWidget* w : janela.findChildren<QWidget*>()) {
    // Child windows, scrolled contents and non-controls are skipped; the rest must fit entirely.
    if (!Visivel(*w, janela) || w->isWindow() || DentroDeRolagem(*w, janela) || !Controle(*w))
      continue;
    // The widget's rectangle in window coordinates. contains() holds only when all of it is inside
    // the window.
    const QRect onde(w->mapTo(&janela, QPoint()), w->size());
    if (!janela.rect().contains(onde))
      saida.push_back(Nome(*w) + " em " + std::to_string(onde.x()) + "," +
                      std::to_string(onde.y()) + " " + std::to_string(onde.width()) + "x" +
                      std::to_string(onde.height()) + " fora de " + std::to_string(janela.width()) +
                      "x" + std::to_string(janela.height()));
  }
  return saida;
}

std::vector<std::string> DefeitosDeLayout(QWidget& janela) {
  janela.show();
  std::vector<std::string> defeitos;
  if (!QTest::qWaitForWindowExposed(&janela)) defeitos.push_back("a janela não apareceu");
  const auto confere = [&] {
    // Gives layout and painting time to settle after showing the window or switching a tab.
    QTest::qWait(20);
    for (const auto& lista : {TextosCortados(janela), ControlesForaDaJanela(janela)})
      defeitos.insert(defeitos.end(), lista.begin(), lista.end());
  };
  confere();
  // The current page was checked above; pages from index 1 on are each selected and checked in
  // turn.
  for (auto* abas : janela.findChildren<QTabWidget*>())
    for (int i = 1; i < abas->count(); ++i) {
      abas->setCurrentIndex(i);
      confere();
    }
  const QRect tela = janela.screen()->availableGeometry();
  // width() and height() exclude the frame, so the estimated frame is added before comparing with
  // the screen's available area.
  if (janela.width() + kMolduraEstimada.width() > tela.width() ||
      janela.height() + kMolduraEstimada.height() > tela.height())
    defeitos.push_back("a janela (" + std::to_string(janela.width()) + "x" +
                       std::to_string(janela.height()) + ") não cabe na tela");
  janela.hide();
  return defeitos;
}

}  // namespace zv::test
