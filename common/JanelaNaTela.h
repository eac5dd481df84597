// Where windows appear and how legible they are: a window opens centred over the window that
// opened it and whole on the screen (the clinics' oldest screens are 1024 x 768), and text the
// operator only reads (a disabled box showing a stored value) keeps the normal text colour.
#pragma once
#include <QSize>
#include <vector>

class QTableWidget;
class QWidget;

namespace zv {

// Room a window's title bar and borders take around its client area when the window manager
// has not told yet.
inline constexpr QSize kMolduraEstimada{8, 32};

// The application's palette with disabled text boxes, labels and choices drawn in the normal
// text colour (a disabled box keeps its own background, so it still looks read-only); disabled
// buttons stay grey, since they are the ones the operator cannot use.
void AplicaPaletaLegivel();

// The window in front: the modal window the operator is working in, else `reserva`.
QWidget* JanelaEmUso(QWidget* reserva);

// `desejado` reduced, where needed, so the window with its frame fits the available area of the
// screen it will appear on.
QSize TamanhoQueCabe(const QWidget& janela, QSize desejado);

// Moves a top-level window so it is centred over the window of `dono` (the screen's centre when
// there is no visible owner), kept whole inside the screen's available area.
void CentraSobre(QWidget& janela, const QWidget* dono);

// Keeps every column of the table at least `minimas[c]` wide and wide enough for its caption
// and its widest cell, again whenever the rows change.
void ColunasQueMostramTudo(QTableWidget* tabela, std::vector<int> minimas);

}  // namespace zv
