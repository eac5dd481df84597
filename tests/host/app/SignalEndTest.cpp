// The real program, started as a child process on a small installation, ends cleanly on the
// signals of a desktop logout or a service stop (SIGTERM), Ctrl+C (SIGINT) and a closed terminal
// (SIGHUP): after it has opened its database, whose client library takes SIGINT and SIGTERM at
// the attachment, and also while a message box of the start-up waits for the operator.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "Installation.h"
#include "ScriptedDialogs.h"
#include "TextFile.h"
#include "UfrmDataModule.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Whether process `pid` has `file` open.
bool HoldsOpen(qint64 pid, const std::string& file) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code same;
    if (fs::equivalent(fd.path(), file, same)) return true;
  }
  return false;
}

// Waits for `done`, running this process's events, for at most `ms` milliseconds.
bool WaitFor(int ms, const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(Signals, EndTheRunningProgramWithinFiveSecondsAndLetTheDatabaseGo) {
  const struct {
    int signal;
    const char* name;
    bool messageOpen;  // a start-up message box (a file of the map directory that is no module)
  } cases[] = {
      {SIGTERM, "SIGTERM", false}, {SIGINT, "SIGINT", false}, {SIGHUP, "SIGHUP", false},
      {SIGTERM, "SIGTERM", true},  {SIGINT, "SIGINT", true},  {SIGHUP, "SIGHUP", true},
  };
  test::Installation inst;
  inst.CreateDatabase();
  inst.InstallModules();
  fs::copy_file(test::BinDir() + "/zarvik", inst / "zarvik");
  const std::string database = inst / "BancoDados/DATABASE.GDB";
  const std::string notAModule = ReadFileBytes(inst / "Mapas/Leiame.so");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.messageOpen ? " com mensagem aberta" : ""));
    if (c.messageOpen)
      WriteFileAtomic(inst / "Mapas/Leiame.so", notAModule);
    else
      fs::remove(inst / "Mapas/Leiame.so");

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZARVIK_INSTANCE_KEY", QString("zarvik-sinal-%1-%2")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(c.signal * 2 + c.messageOpen));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QString::fromStdString(inst / "zarvik"));
    ASSERT_TRUE(program.waitForStarted(5000));
    const qint64 pid = program.processId();
    const bool attached = WaitFor(15000, [&] { return HoldsOpen(pid, database); });
    if (attached) std::this_thread::sleep_for(std::chrono::milliseconds(500));  // start-up goes on
    EXPECT_TRUE(attached) << "the program never opened its database";

    ::kill(static_cast<pid_t>(pid), c.signal);
    const bool ended = WaitFor(5000, [&] { return program.state() == QProcess::NotRunning; });
    if (!ended) {
      program.kill();
      program.waitForFinished(5000);
    }
    const std::string said = program.readAllStandardError().toStdString();
    EXPECT_TRUE(ended) << "still running 5 s after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_NE(said.find(std::string("zarvik: ") + c.name + " recebido"), std::string::npos) << said;
    EXPECT_NE(said.find("banco de dados desconectado"), std::string::npos) << said;

    // The database was let go and takes a new attachment (the embedded engine admits one
    // process at a time).
    test::ScriptedDialogs dialogs;
    data::TDMPrincipal dm(dialogs);
    EXPECT_TRUE(dm.PSetDataBaseName(database));
  }
}

}  // namespace
}  // namespace zv
