/*
 * Frames probe answers as a text header holding a state letter and a decimal byte count, followed
 * by the raw bytes, and reads such frames back. The decoder checks every header field and the
 * count before it builds an answer, and only then consumes the input.
 */
#include "ProbeAnswer.h"

#include <charconv>

namespace zv {
namespace {

constexpr std::string_view kMagic = "ZVSONDA 1 ";
// Seven digits hold any length up to kMaxProbeText (65536 has five), so a longer length field is
// refused before it is converted.
constexpr size_t kMaxLengthDigits = 7;

char StateLetter(ProbeAnswer::State state) {
  switch (state) {
    case ProbeAnswer::State::Answered:
      return 'R';
    case ProbeAnswer::State::NoEntry:
      return 'E';
    case ProbeAnswer::State::NotLoaded:
      return 'C';
    case ProbeAnswer::State::Failed:
      break;
  }
  // Failed, or any value outside the enum, is framed with '?', which StateOf refuses, so such a
  // frame never decodes.
  return '?';
}

std::optional<ProbeAnswer::State> StateOf(char letter) {
  switch (letter) {
    case 'R':
      return ProbeAnswer::State::Answered;
    case 'E':
      return ProbeAnswer::State::NoEntry;
    case 'C':
      return ProbeAnswer::State::NotLoaded;
    default:
      return std::nullopt;
  }
}

}  // namespace

const char* InfoEntryName(int kind) {
  switch (kind) {
    case 1:
      return "InfoMapa";
    case 2:
    case 3:
      return "Info";
    default:
      return nullptr;
  }
}

std::string EncodeProbeAnswer(const ProbeAnswer& answer) {
  // A text beyond kMaxProbeText is framed whole: its reader refuses it.
  const std::string_view text =
      answer.state == ProbeAnswer::State::NoEntry ? std::string_view() : answer.text;
  std::string out(kMagic);
  out += StateLetter(answer.state);
  out += ' ';
  out += std::to_string(text.size());
  out += '\n';
  out += text;
  return out;
}

std::optional<ProbeAnswer> DecodeProbeAnswer(std::string_view& bytes) {
  // Works on a copy so `bytes` changes only after the whole frame is read; e.g. "ZVSONDA 1 R
  // 3\nabcXYZ" gives text "abc" and leaves "XYZ".
  std::string_view rest = bytes;
  if (!rest.starts_with(kMagic)) return std::nullopt;
  rest.remove_prefix(kMagic.size());
  if (rest.size() < 2 || rest[1] != ' ') return std::nullopt;
  const auto state = StateOf(rest[0]);
  if (!state) return std::nullopt;
  rest.remove_prefix(2);

  const size_t newline = rest.find('\n');
  if (newline == std::string_view::npos || newline == 0 || newline > kMaxLengthDigits)
    return std::nullopt;
  size_t length = 0;
  const char* first = rest.data();
  const char* last = first + newline;
  const auto [end, error] = std::from_chars(first, last, length);
  if (error != std::errc() || end != last || length > kMaxProbeText) return std::nullopt;
  rest.remove_prefix(newline + 1);
  if (rest.size() < length) return std::nullopt;
  if (*state == ProbeAnswer::State::NoEntry && length != 0) return std::nullopt;

  ProbeAnswer answer{*state, std::string(rest.substr(0, length))};
  rest.remove_prefix(length);
  bytes = rest;
  return answer;
}

}  // namespace zv
