// The toolkit's own archive for the tests of the DICOM export: storescp (package dcmtk) on
// 127.0.0.1 at a port that was free, storing what it receives in a directory.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QThread>
#include <string>

namespace zv::test {

class ArquivoPacs {
 public:
  // The port is chosen before storescp starts. The constructor then polls it up to 100 times, 50
  // ms apart, until a connection succeeds, so a test does not send before the archive listens.
  explicit ArquivoPacs(const std::string& dir) : porta_(PortaLivre()) {
    processo_.start("storescp",
                    {"-aet", "PACS", "-od", QString::fromStdString(dir), QString::number(porta_)});
    EXPECT_TRUE(processo_.waitForStarted(5000)) << "storescp (package dcmtk)";
    for (int i = 0; i < 100 && !Escutando(); ++i) QThread::msleep(50);
  }
  ~ArquivoPacs() {
    // Kills storescp, then waits up to 5 s for it to exit.
    processo_.kill();
    processo_.waitForFinished(5000);
  }
  int Porta() const { return porta_; }

 private:
  static sockaddr_in Endereco(int porta) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }
  // Binding port 0 makes the kernel pick a free loopback port; getsockname reads it back. The
  // socket is closed at once so storescp can bind that port.
  static int PortaLivre() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Endereco(0);
    socklen_t n = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
  }
  // A TCP connect to the port succeeds only once something is listening on it.
  bool Escutando() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = Endereco(porta_);
    const bool ok = connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
  }
  int porta_;
  QProcess processo_;
};

}  // namespace zv::test
