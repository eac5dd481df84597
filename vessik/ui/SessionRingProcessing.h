// The review window's view of the ring processing, served by the module's per-call processing
// session.
#pragma once
#include "ProcessingSession.h"
#include "RingProcessing.h"

namespace zv {

class SessionRingProcessing : public RingProcessing {
 public:
  // The session is held by reference and not owned, so it must outlive this object; every call
  // below reads or writes that session's current image.
  explicit SessionRingProcessing(vessik::ProcessingSession& session) : session_(session) {}

  // The ring count argument is not passed on: the session is only given the image, the start point
  // and the scan start.
  void ProcessImage(int index, const QImage& image, int x, int y, int rings,
                    uint8_t scanStart) override;
  double ConfidenceIndex() const override;
  std::string DetectionProblem() const override;
  double CentreX() const override { return session_.xc; }
  double CentreY() const override { return session_.yc; }
  // Rows 1..360 are stored at row - 1, while the ring number is the column itself; std::array
  // indexing checks neither range.
  double Radius(int row, int ring) const override { return session_.trabalho[row - 1][ring]; }
  void SetRadius(int row, int ring, double radius) override {
    session_.trabalho[row - 1][ring] = radius;
  }
  // Same row - 1 mapping, into the session's per-row ring counts.
  void SetRingCount(int row, int count) override { session_.contagens[row - 1] = count; }
  void Retouch() override { session_.Retocar(); }
  void Interpolate() override { session_.Interpolar(); }
  bool FinishImage(int image, bool inEditing) override;
  // Built from the session's SAG, DIV and R0 values in that order.
  ValoresOrtoImagens Valores() override {
    return {session_.ValoresSAG, session_.ValoresDIV, session_.ValoresR0};
  }

 private:
  vessik::ProcessingSession& session_;
};

}  // namespace zv
