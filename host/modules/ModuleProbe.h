// ModuleProbe: asks module files for their information text (InfoMapa, Info) in probe
// processes, the program zarvik-probe beside the workstation, each with a time limit, so that
// a module that crashes, hangs or floods its answer takes only its probe process down.
// Answers that came from the modules themselves are kept in the probe cache, so that a start
// with unchanged modules runs no probe process at all.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "ProbeAnswer.h"

namespace zv {

struct ProbeRequest {
  std::string path;  // a bare file name is the module beside the program
  int kind = 0;      // 1 InfoMapa, 2 Info of the processing module, 3 Info of the capture module
};

class ModuleProbe {
 public:
  static constexpr const char* kProgramName = "zarvik-probe";
  static constexpr std::chrono::milliseconds kDefaultLimit{5000};
  // Probe processes running at once.
  static constexpr size_t kParallel = 8;

  ModuleProbe(std::string program, std::string cacheFile,
              std::chrono::milliseconds limit = kDefaultLimit);
  // The running program's: zarvik-probe beside it, the cache in the user's cache directory.
  static ModuleProbe& Default();

  // One answer per request, in the requests' order; the probes run side by side.
  std::vector<ProbeAnswer> Probe(const std::vector<ProbeRequest>& requests);
  ProbeAnswer Probe(const ProbeRequest& request) { return Probe(std::vector{request})[0]; }

  std::chrono::milliseconds Limit() const { return limit_; }
  void SetLimit(std::chrono::milliseconds limit) { limit_ = limit; }

 private:
  std::string program_, cacheFile_;
  std::chrono::milliseconds limit_;
};

// The path a module file is loaded from: a bare name is the file beside the program.
std::string ModuleFilePath(const std::string& path);

// The information lines of a probed module, or nullopt when it cannot be used.  The operator
// is told why: the loader's own text for a file that is no loadable module (as in-process
// loading always did), a warning naming the file for a probe that failed; a module without
// the entry point is passed over in silence.
std::optional<std::vector<std::string>> InfoLinesOf(const ProbeAnswer& answer,
                                                    const std::string& path, Dialogs& dialogs);

// The start-up's probes of the processing and capture modules, in that order, through the
// default probe; `position` gets 50 after the first and 100 after the second.
void ProbeProcessingAndCapture(const std::string& processing, const std::string& capture,
                               Dialogs& dialogs, const std::function<void(int)>& position);

}  // namespace zv
