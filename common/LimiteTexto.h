// Text boxes that end in a database column show how much that column holds: a counter
// "caracteres/limite" in the box's lower right corner (a line box shows it while it has the
// focus), red once the text is at or beyond the limit.  A line box stops at the limit; a memo
// keeps whatever is typed or pasted, so nothing is ever cut behind the operator's back, and
// the window refuses to store a text that does not fit.
#pragma once

class QLineEdit;
class QPlainTextEdit;
class QLabel;

namespace zv {

// Sets the limit and installs the counter; returns the counter (a child of the box).
QLabel* LimitaTexto(QLineEdit* caixa, int limite);
QLabel* LimitaTexto(QPlainTextEdit* caixa, int limite);

}  // namespace zv
