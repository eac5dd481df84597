// zarvik-probe KIND MODULE: loads a module file, calls its information entry point (kind 1
// InfoMapa; 2 and 3 Info) with a new memory stream, releases the module and writes the
// framed answer (ProbeAnswer.h) to its standard output.  The workstation runs it at start-up
// for every module, so that a module that crashes or hangs there takes only this process
// down.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ModuleLibrary.h"
#include "ProbeAnswer.h"
#include "Streams.h"

namespace {

// Load, one call, release: what the workstation did in its own process before.
zv::ProbeAnswer Probe(const std::string& path, const char* entryName) {
  zv::ModuleLibrary library;
  if (!library.Load(path)) return {zv::ProbeAnswer::State::NotLoaded, library.LastError()};
  TInfoMapa entry = nullptr;  // InfoMapa and Info share one signature
  library.Bind(entry, entryName);
  if (!entry) {
    library.Release();
    return {zv::ProbeAnswer::State::NoEntry, {}};
  }
  zv::MemoryStream output;
  entry(output.Handle());
  library.Release();
  return {zv::ProbeAnswer::State::Answered, output.Bytes()};
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int kind = argc == 3 ? std::atoi(argv[1]) : 0;
  const char* entryName = zv::InfoEntryName(kind);
  if (!entryName) {
    std::fprintf(stderr, "uso: zarvik-probe TIPO MODULO  (TIPO 1 InfoMapa, 2 ou 3 Info)\n");
    return 2;
  }
  // The answer goes to the standard output we were given; whatever the module prints goes to
  // the standard error, so it cannot mix with the answer.
  const int answerFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (answerFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 3;
  const std::string answer = zv::EncodeProbeAnswer(Probe(argv[2], entryName));
  // Leave without running anything else of the module's at exit.
  _exit(WriteAll(answerFd, answer) ? 0 : 4);
}
