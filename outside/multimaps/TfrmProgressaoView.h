// Qt view of the keratoconus progression window: the patient, the table of exams over time
// (cells whose change goes beyond the limit on a coloured ground), the limits, the result, the
// trend plot, the axial difference map with its scale and step, "Ajuda" (also F1) and
// "Fechar".  Fits a 1024 x 768 screen.
#pragma once
#include <QDialog>
#include <functional>

namespace multimapas {

class TfrmProgressaoView : public QDialog {
 public:
  explicit TfrmProgressaoView(QWidget* parent);
  // Handlers of the model.
  std::function<void()> cbxPassoDiferencaChange, btnFecharClick;
};

}  // namespace multimapas
