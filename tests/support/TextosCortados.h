// Layout checks on a real window shown on the offscreen platform: every text a control shows
// fits in the room the control has, and every control lies inside its window.
#pragma once
#include <string>
#include <vector>

class QWidget;

namespace zv::test {

// One line per text that does not fit: the control's name and class, the text, the room it
// needs and the room it has.  Labels, buttons, check boxes, radio buttons, group box titles,
// table headers and cells, the captions of icon lists and the buttons a tool bar hides behind its
// extension button are checked.
std::vector<std::string> TextosCortados(const QWidget& janela);

// One line per visible control (a text, button, box, list or slider) that reaches outside its
// window; scrolled contents excepted.
std::vector<std::string> ControlesForaDaJanela(const QWidget& janela);

// Shows the window, then each page of its tab widgets in turn, and lists what both checks
// above find, and whether the window with its frame is larger than the screen.  The window
// is hidden again at the end.
std::vector<std::string> DefeitosDeLayout(QWidget& janela);

}  // namespace zv::test
