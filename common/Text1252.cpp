/*
 * Converts between UTF-8 and Windows-1252 one character at a time. Bytes 0x80–0x9F go through the
 * kHigh table, and other bytes equal their code points. NextCodePoint decodes UTF-8 for
 * Utf8ToCp1252 and CharactersOutsideCp1252, and FromCodePoint maps each decoded character back to
 * a byte or to '?'.
 */
#include "Text1252.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace zv {
namespace {

// Code points of bytes 0x80..0x9F; the unassigned ones map to themselves.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Every code point passed here is at most 0xFFFF, because each comes from a byte or from the
// char16_t table, so three bytes always suffice.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char FromCodePoint(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // Table entries that map to themselves are found here too, so those C1 code points return to
  // their own bytes.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

// Decodes the UTF-8 sequence at `i` and moves `i` past it; a byte that starts no valid
// sequence gives nothing and `i` moves one byte on.
std::optional<uint32_t> NextCodePoint(std::string_view in, size_t& i) {
  // For example, "é" arrives as C3 A9: 0xC3&0x1F gives 3, and (3<<6)|(0xA9&0x3F) gives 0xE9.
  const auto c = static_cast<unsigned char>(in[i]);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return std::nullopt;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= in.size() || (static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so a following byte that begins a valid sequence is still
      // decoded on the next call.
      ++i;
      return std::nullopt;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view in) {
  std::string out;
  // Each byte from 0x80 upward grows to two or three bytes in UTF-8, so extra room is reserved
  // beyond the input size.
  out.reserve(in.size() + in.size() / 8);
  for (unsigned char c : in) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0xA0) {
      AppendUtf8(out, kHigh[c - 0x80]);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    const std::optional<uint32_t> cp = NextCodePoint(in, i);
    out += cp ? FromCodePoint(*cp) : '?';
  }
  return out;
}

std::vector<std::string> CharactersOutsideCp1252(std::string_view utf8) {
  std::vector<std::string> found;
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const std::optional<uint32_t> cp = NextCodePoint(utf8, i);
    // FromCodePoint signals failure with '?', so a literal '?' in the text must be treated as held
    // rather than reported.
    if (cp && (*cp == '?' || FromCodePoint(*cp) != '?')) continue;  // held by Windows-1252
    const std::string character = cp ? std::string(utf8.substr(start, i - start)) : "\uFFFD";
    // A linear search keeps each character once and in the order it first appears.
    if (std::find(found.begin(), found.end(), character) == found.end()) found.push_back(character);
  }
  return found;
}

}  // namespace zv
