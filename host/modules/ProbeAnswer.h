// The answer of a module's information entry point as the probe process (zarvik-probe) sends
// it back to the workstation, and its framing on the pipe and in the probe cache:
//   "ZVSONDA 1 <R|E|C> <length>\n" followed by exactly <length> bytes.
// R: the entry answered, the bytes are what it wrote into its stream; E: the library loaded
// but has no entry point of that kind; C: the library could not be loaded, the bytes are the
// loader's text.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct ProbeAnswer {
  enum class State {
    Answered,   // `text`: the bytes the entry point wrote
    NoEntry,    // loaded, but the entry point of the kind is not exported
    NotLoaded,  // `text`: the loader's own message
    Failed,     // the probe process crashed, hung or answered nonsense; `text` says which
  };
  State state = State::Failed;
  std::string text;

  bool operator==(const ProbeAnswer&) const = default;
};

// The most an answer may carry: an information text is a few short lines.
inline constexpr size_t kMaxProbeText = 64 * 1024;

// Exported name of the information entry point of a kind (1 InfoMapa; 2 and 3 Info); null for
// any other kind.
const char* InfoEntryName(int kind);

// The framing of an answer; a Failed answer is never framed (it is the host's own verdict).
std::string EncodeProbeAnswer(const ProbeAnswer& answer);
// Reads one framed answer from the front of `bytes` and removes it from there; nullopt, with
// `bytes` unchanged, when the front is not exactly one well-formed answer.
std::optional<ProbeAnswer> DecodeProbeAnswer(std::string_view& bytes);

}  // namespace zv
