/*
 * Attaches a character counter label to a line box or a memo and keeps it in the lower right
 * corner of the area the text is drawn in. Contador is a child of the box, so it lives as long as
 * the box, and it filters the events of both the box and that area: resizes and shows reposition
 * the label, and focus changes show or hide it when it is meant to show only with the focus. Each
 * LimitaTexto overload connects the box's textChanged signal to Atualiza and calls it once, so the
 * counter is right before the first edit.
 */
#include "LimiteTexto.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace zv {
namespace {

// Keeps the counter of one box in its corner and up to date.
class Contador : public QObject {
 public:
  Contador(QWidget* caixa, QWidget* area, int limite, bool soComFoco)
      : QObject(caixa), area_(area), limite_(limite), soComFoco_(soComFoco) {
    // The label is a child of `area`, so for a memo it sits inside the viewport and is placed
    // against the viewport's size.
    rotulo_ = new QLabel(area);
    rotulo_->setObjectName(caixa->objectName() + "Contador");
    // Clicks on the counter reach the text beneath it.
    rotulo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    rotulo_->setContentsMargins(3, 0, 3, 0);
    // The label paints its own background, so text running under it does not show through.
    rotulo_->setAutoFillBackground(true);
    rotulo_->setToolTip(QString("Máximo de %1 caracteres").arg(limite));
    caixa->setToolTip(rotulo_->toolTip());
    area->installEventFilter(this);
    caixa->installEventFilter(this);
    // A line box starts with the counter hidden until FocusIn; a memo shows it at all times.
    rotulo_->setVisible(!soComFoco_);
  }

  QLabel* Rotulo() const { return rotulo_; }

  void Atualiza(int caracteres) {
    rotulo_->setText(QString("%1/%2").arg(caracteres).arg(limite_));
    // With a limit of 50, 49 characters are shown plainly and 50 in red bold; a memo can go past,
    // as in "52/50".
    rotulo_->setStyleSheet(caracteres >= limite_ ? "color: #b00000; font-weight: bold" : "");
    // The size is recomputed before Posiciona, which places the label by its new width.
    rotulo_->adjustSize();
    Posiciona();
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    switch (evento->type()) {
      case QEvent::Resize:
      case QEvent::Show:
        Posiciona();
        break;
      case QEvent::FocusIn:
        if (soComFoco_) rotulo_->show();
        Posiciona();
        break;
      case QEvent::FocusOut:
        if (soComFoco_) rotulo_->hide();
        break;
      default:
        break;
    }
    // The filter only watches: every event still goes on to the box or the area.
    return QObject::eventFilter(objeto, evento);
  }

 private:
  void Posiciona() {
    rotulo_->move(area_->width() - rotulo_->width() - 2, area_->height() - rotulo_->height() - 1);
    rotulo_->raise();
  }

  QWidget* area_;
  QLabel* rotulo_;
  int limite_;
  bool soComFoco_;
};

}  // namespace

QLabel* LimitaTexto(QLineEdit* caixa, int limite) {
  // The box itself refuses typing and pasting past the limit, so its counter never goes beyond it.
  caixa->setMaxLength(limite);
  auto* c = new Contador(caixa, caixa, limite, true);
  QObject::connect(caixa, &QLineEdit::textChanged, c,
                   [c](const QString& texto) { c->Atualiza(static_cast<int>(texto.size())); });
  c->Atualiza(static_cast<int>(caixa->text().size()));
  // The typed text never runs under the counter.
  const QString maior = QString("%1/%1").arg(limite);
  // The right margin reserves the widest counter text the box can show, such as "40/40" for a
  // limit of 40, plus 10 pixels.
  caixa->setTextMargins(0, 0, c->Rotulo()->fontMetrics().horizontalAdvance(maior) + 10, 0);
  return c->Rotulo();
}

QLabel* LimitaTexto(QPlainTextEdit* caixa, int limite) {
  // No limit is set on a memo; its counter only reports the length.
  auto* c = new Contador(caixa, caixa->viewport(), limite, false);
  QObject::connect(caixa, &QPlainTextEdit::textChanged, c,
                   [c, caixa] { c->Atualiza(static_cast<int>(caixa->toPlainText().size())); });
  c->Atualiza(static_cast<int>(caixa->toPlainText().size()));
  return c->Rotulo();
}

}  // namespace zv
