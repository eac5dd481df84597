// The probe cache: the answers of modules whose probe ran to its end, in a file of the user's
// cache directory, keyed by the module file's path, size and times (and inode), so that a
// start with unchanged modules runs no probe process.  The file is a convenience: one that
// cannot be read counts as empty, one that cannot be written only costs speed.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "ProbeAnswer.h"

namespace zv {

// What identifies one probe: the module file as it is now, and the entry point's kind.
struct ProbeKey {
  int kind = 0;
  std::string path;
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0, changedNs = 0;

  // The key of the file at `path` now; nullopt when it cannot be looked at.
  static std::optional<ProbeKey> Of(const std::string& path, int kind);
  auto Tie() const { return std::tie(kind, path, device, inode, size, modifiedNs, changedNs); }
  bool operator<(const ProbeKey& other) const { return Tie() < other.Tie(); }
  bool operator==(const ProbeKey& other) const { return Tie() == other.Tie(); }
};

class ProbeCache {
 public:
  // "$XDG_CACHE_HOME/zarvik/sondas-modulos" or "~/.cache/zarvik/sondas-modulos"; empty when
  // neither is known (then nothing is cached).
  static std::string DefaultFile();

  // Reads `file` (empty: a cache that keeps nothing).
  explicit ProbeCache(std::string file);

  std::optional<ProbeAnswer> Find(const ProbeKey& key) const;
  // Keeps an answer that came from the module itself; a failed or not-loaded probe is asked
  // again at the next start (its cause may be gone by then).
  void Keep(const ProbeKey& key, const ProbeAnswer& answer);
  // Writes the file when something was kept, leaving out entries whose module file changed
  // or went away.  Failures are silent.
  void Save();

 private:
  void Load();

  std::string file_;
  std::map<ProbeKey, ProbeAnswer> entries_;
  bool changed_ = false;
};

}  // namespace zv
