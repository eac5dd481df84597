#include "ModuleProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <functional>

#include "ProbeCache.h"
#include "Streams.h"
#include "TextFile.h"
#include "UBInfoDLL.h"

extern char** environ;

namespace zv {
namespace {

using Clock = std::chrono::steady_clock;
// The most a probe process may write: one framed answer of the largest text.
constexpr size_t kMaxAnswerBytes = kMaxProbeText + 64;

ProbeAnswer Failure(std::string why) {
  return {ProbeAnswer::State::Failed, std::move(why)};
}

// One probe process: its pipe, what it wrote so far and its deadline.
struct Running {
  size_t index = 0;
  pid_t pid = -1;
  int fd = -1;
  Clock::time_point deadline;
  std::string output;
  bool closed = false;  // its end of the pipe is closed: only its exit status is awaited
};

// Starts the probe program on one module, in a process group of its own (so that a module
// that starts processes of its own loses them too), its standard output a pipe to us.
std::optional<Running> Start(const std::string& program, const ProbeRequest& request,
                             std::string& error) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = "sem recursos para criar o processo de verificação";
    return std::nullopt;
  }
  // Only our end waits for nothing; the probe writes its answer whole.
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // Nothing else of ours (database, sockets) is handed to module code.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);

  const std::string kind = std::to_string(request.kind);
  const std::string path = ModuleFilePath(request.path);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(kind.c_str()),
                  const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (result != 0) {
    close(pipeFds[0]);
    error = "não foi possível iniciar o verificador de módulos " + program;
    return std::nullopt;
  }
  Running running;
  running.pid = pid;
  running.fd = pipeFds[0];
  return running;
}

// Ends a probe process that overran (with anything it started) and collects it.
void Kill(Running& running) {
  kill(-running.pid, SIGKILL);
  kill(running.pid, SIGKILL);
  while (waitpid(running.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (running.fd >= 0) close(running.fd);
  running.fd = -1;
}

// The verdict on a probe process that has ended with `status`.
ProbeAnswer Verdict(const Running& running, int status) {
  if (WIFSIGNALED(status))
    return Failure("ele terminou de forma anormal (sinal " + std::to_string(WTERMSIG(status)) +
                   ")");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return Failure("ele terminou de forma anormal (código " + std::to_string(WEXITSTATUS(status)) +
                   ")");
  std::string_view bytes = running.output;
  auto answer = DecodeProbeAnswer(bytes);
  if (!answer || !bytes.empty()) return Failure("sua resposta não pôde ser lida");
  return *answer;
}

std::string LimitText(std::chrono::milliseconds limit) {
  const auto seconds = (limit.count() + 999) / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " segundo" : " segundos");
}

// Runs the probe processes of `requests`, at most kParallel at once, until each has answered,
// ended or run out of time.
std::vector<ProbeAnswer> RunProbes(const std::string& program,
                                   const std::vector<ProbeRequest>& requests,
                                   const std::vector<size_t>& toRun,
                                   std::chrono::milliseconds limit) {
  std::vector<ProbeAnswer> answers(requests.size());
  std::deque<size_t> waiting(toRun.begin(), toRun.end());
  std::vector<Running> running;
  while (!waiting.empty() || !running.empty()) {
    while (!waiting.empty() && running.size() < ModuleProbe::kParallel) {
      const size_t index = waiting.front();
      waiting.pop_front();
      std::string error;
      auto started = Start(program, requests[index], error);
      if (!started) {
        answers[index] = Failure(error);
        continue;
      }
      started->index = index;
      started->deadline = Clock::now() + limit;
      running.push_back(std::move(*started));
    }
    if (running.empty()) break;

    // Wait for output, or for the nearest deadline; a process whose pipe is closed is looked
    // at again shortly, as its exit follows.
    std::vector<pollfd> fds;
    auto wake = running.front().deadline;
    bool awaitingExit = false;
    for (const Running& r : running) {
      wake = std::min(wake, r.deadline);
      if (r.closed)
        awaitingExit = true;
      else
        fds.push_back({r.fd, POLLIN, 0});
    }
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now());
    if (awaitingExit) wait = std::min(wait, std::chrono::milliseconds(1));
    poll(fds.data(), fds.size(), static_cast<int>(std::max<int64_t>(0, wait.count())));

    for (auto it = running.begin(); it != running.end();) {
      Running& r = *it;
      bool done = false;
      if (!r.closed) {
        char buffer[16384];
        const ssize_t n = read(r.fd, buffer, sizeof buffer);
        if (n > 0) {
          r.output.append(buffer, static_cast<size_t>(n));
          if (r.output.size() > kMaxAnswerBytes) {
            Kill(r);
            answers[r.index] = Failure("sua resposta é grande demais");
            done = true;
          }
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          close(r.fd);
          r.fd = -1;
          r.closed = true;
        }
      }
      if (!done && r.closed) {
        int status = 0;
        const pid_t ended = waitpid(r.pid, &status, WNOHANG);
        if (ended == r.pid) {
          answers[r.index] = Verdict(r, status);
          done = true;
        } else if (ended < 0 && errno == ECHILD) {
          // Collected by someone else: only the answer can tell.
          answers[r.index] = Verdict(r, 0);
          done = true;
        }
      }
      if (!done && Clock::now() >= r.deadline) {
        Kill(r);
        answers[r.index] = Failure("ele não respondeu em " + LimitText(limit));
        done = true;
      }
      it = done ? running.erase(it) : it + 1;
    }
  }
  return answers;
}

}  // namespace

std::string ModuleFilePath(const std::string& path) {
  return path.empty() || path.find('/') != std::string::npos ? path
                                                             : JoinPath(ProgramDirectory(), path);
}

ModuleProbe::ModuleProbe(std::string program, std::string cacheFile,
                         std::chrono::milliseconds limit)
    : program_(std::move(program)), cacheFile_(std::move(cacheFile)), limit_(limit) {}

ModuleProbe& ModuleProbe::Default() {
  static ModuleProbe probe(JoinPath(ProgramDirectory(), kProgramName), ProbeCache::DefaultFile());
  return probe;
}

std::vector<ProbeAnswer> ModuleProbe::Probe(const std::vector<ProbeRequest>& requests) {
  ProbeCache cache(cacheFile_);
  std::vector<ProbeAnswer> answers(requests.size());
  std::vector<std::optional<ProbeKey>> keys(requests.size());
  std::vector<size_t> toRun;
  for (size_t i = 0; i < requests.size(); ++i) {
    keys[i] = ProbeKey::Of(ModuleFilePath(requests[i].path), requests[i].kind);
    const auto cached = keys[i] ? cache.Find(*keys[i]) : std::nullopt;
    if (cached)
      answers[i] = *cached;
    else
      toRun.push_back(i);
  }
  if (toRun.empty()) return answers;

  const std::vector<ProbeAnswer> probed = RunProbes(program_, requests, toRun, limit_);
  for (const size_t i : toRun) {
    answers[i] = probed[i];
    if (keys[i]) cache.Keep(*keys[i], answers[i]);
  }
  cache.Save();
  return answers;
}

std::optional<std::vector<std::string>> InfoLinesOf(const ProbeAnswer& answer,
                                                    const std::string& path, Dialogs& dialogs) {
  switch (answer.state) {
    case ProbeAnswer::State::Answered: {
      MemoryStream stream(answer.text);
      return StreamReadLines(stream.Handle());
    }
    case ProbeAnswer::State::NoEntry:
      return std::nullopt;
    case ProbeAnswer::State::NotLoaded:
      dialogs.Message(answer.text);
      return std::nullopt;
    case ProbeAnswer::State::Failed:
      break;
  }
  dialogs.Message("O módulo \"" + ModuleFilePath(path) + "\" não será usado: " + answer.text + ".",
                  "Atenção", MsgIcon::Warning);
  return std::nullopt;
}

void ProbeProcessingAndCapture(const std::string& processing, const std::string& capture,
                               Dialogs& dialogs, const std::function<void(int)>& position) {
  const std::vector<ProbeRequest> requests = {{processing, UBInfoDLL::kInfoProcessamento},
                                              {capture, UBInfoDLL::kInfoDigitalizacao}};
  const std::vector<ProbeAnswer> answers = ModuleProbe::Default().Probe(requests);
  // The description lines are only read, to see that the module answers.
  InfoLinesOf(answers[0], processing, dialogs);
  position(50);
  InfoLinesOf(answers[1], capture, dialogs);
  position(100);
}

}  // namespace zv
