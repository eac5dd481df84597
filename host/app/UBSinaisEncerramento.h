// TBSinaisEncerramento: the program owns SIGTERM, SIGINT and SIGHUP (a desktop logout, a service
// stop, Ctrl+C, a closed terminal).  The handler only writes the signal's number into a pipe; a
// QSocketNotifier reads it on the event loop and hands it on, so the program ends as a quit of
// its own, between two handlers, never in the middle of one.
//
// The database client library installs handlers of its own for SIGINT and SIGTERM at its first
// attachment (database or service); they shut every attachment down and return, which leaves
// the program running over a dead connection.  Instala() is therefore called again right after
// that first attachment, and ours replace the library's.
#pragma once
#include <functional>
#include <string>

class QSocketNotifier;

namespace zv {

class TBSinaisEncerramento {
 public:
  // `pedido` runs on the event loop with the number of each signal received.  One instance per
  // process.
  explicit TBSinaisEncerramento(std::function<void(int)> pedido);
  ~TBSinaisEncerramento();
  TBSinaisEncerramento(const TBSinaisEncerramento&) = delete;
  TBSinaisEncerramento& operator=(const TBSinaisEncerramento&) = delete;

  // Installs (again) the program's handler for the three signals.
  void Instala();

  // "SIGTERM", "SIGINT", "SIGHUP"; the number otherwise.
  static std::string Nome(int sinal);

 private:
  void Le();

  std::function<void(int)> pedido_;
  int leitura_ = -1;
  QSocketNotifier* notificador_ = nullptr;
};

// Ends the program from the event loop: every running event loop, a modal window's exec()
// included, is told to return, and one started from now on returns at once; the handlers on the
// stack (a save, say) go on to their end, undisturbed.  The caller then closes the main window
// and detaches the database after QApplication::exec() has returned.
void EncerraAplicacao();

}  // namespace zv
