/*
 * Routes SIGTERM, SIGINT and SIGHUP to the Qt event loop through a pipe. The handler writes the
 * signal number as one byte. A QSocketNotifier on the reading end calls Le, which drains every
 * waiting byte and passes each one to the request callback. The writing end sits in a global
 * atomic so that the handler can reach it without the object.
 */
#include "UBSinaisEncerramento.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>

namespace zv {
namespace {

constexpr int kSinais[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, as the handler sees it.
std::atomic<int> escrita{-1};

// Async-signal-safe: one byte into a non-blocking pipe (a full pipe already holds a request).
void AoSinal(int sinal) {
  // errno is saved and restored, so the code the signal interrupted sees its own errno after the
  // write.
  const int salvo = errno;
  const unsigned char byte = static_cast<unsigned char>(sinal);
  const int fd = escrita.load();
  if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
    // A full pipe already holds requests enough.
  }
  errno = salvo;
}

}  // namespace

TBSinaisEncerramento::TBSinaisEncerramento(std::function<void(int)> pedido)
    : pedido_(std::move(pedido)) {
  int fds[2];
  // O_NONBLOCK means the handler never blocks and Le's loop stops when the pipe is empty;
  // O_CLOEXEC keeps both ends out of programs this process starts.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("Não foi possível preparar o tratamento dos sinais do sistema.");
  leitura_ = fds[0];
  escrita.store(fds[1]);
  notificador_ = new QSocketNotifier(leitura_, QSocketNotifier::Read);
  QObject::connect(notificador_, &QSocketNotifier::activated, [this] { Le(); });
  Instala();
}

TBSinaisEncerramento::~TBSinaisEncerramento() {
  for (int sinal : kSinais) std::signal(sinal, SIG_DFL);
  delete notificador_;
  ::close(escrita.exchange(-1));
  ::close(leitura_);
}

void TBSinaisEncerramento::Instala() {
  struct sigaction acao {};
  acao.sa_handler = AoSinal;
  sigemptyset(&acao.sa_mask);
  // With SA_RESTART, system calls the signal interrupts resume instead of failing with EINTR.
  acao.sa_flags = SA_RESTART;
  for (int sinal : kSinais) ::sigaction(sinal, &acao, nullptr);
}

void TBSinaisEncerramento::Le() {
  unsigned char byte = 0;
  while (::read(leitura_, &byte, 1) == 1) pedido_(byte);
}

std::string TBSinaisEncerramento::Nome(int sinal) {
  switch (sinal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return std::to_string(sinal);
  }
}

void EncerraAplicacao() {
  QCoreApplication::exit(0);
}

}  // namespace zv
