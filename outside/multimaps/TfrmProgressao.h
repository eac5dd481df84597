// The window of the keratoconus progression module, as a model over its view: the table of the
// eye's exams over time (each index with its change from the first exam, marked where it goes
// beyond the repeatability limit), the limits in use, a plot of Kmax, K2 and K1 against the
// date, and the axial difference map of the first and last exam with a map.
#pragma once
#include <QImage>
#include <string>
#include <vector>

#include "FormView.h"
#include "PinturaMapa.h"
#include "Progressao.h"

namespace multimapas {

// Marks the view draws on a cell of the table: a change beyond the limit, up or down.
inline constexpr char kMarcaProgressao[] = "▲";
inline constexpr char kMarcaReducao[] = "▼";

// Size of the pictures, in points.
inline constexpr int kLadoDiferenca = 250;
inline constexpr int kLarguraTendencia = 430, kAlturaTendencia = 250;
inline constexpr int kLarguraEscalaDiferenca = 75;

// Column headers of grdSerie.
const std::vector<std::string>& ColunasSerie();

class TfrmProgressao {
 public:
  TfrmProgressao(zv::FormView& view, SerieProgressao serie);

  void FormShow();
  void cbxPassoDiferencaChange();
  void btnFecharClick() { view_.Close(1); }

  const SerieProgressao& Serie() const { return serie_; }

 private:
  void PreencheTabela();
  void MostraResultado();
  void DesenhaDiferenca();

  zv::FormView& view_;
  SerieProgressao serie_;
  mapas::GradePotencia diferenca_;
  mapas::Enquadramento enquadramento_;
};

// Text of a value and of its change: "46.70 (+1.50) ▲"; "—" for a value not measured.
std::string TextoCelula(Indice i, double valor, double variacao, Marca marca);

// The plot of Kmax, K2 and K1 against the exam dates, with the Kmax limit above the first Kmax.
QImage PintaTendencia(const SerieProgressao& serie, int largura, int altura);

}  // namespace multimapas
