/*
 * Keeps probe answers in one text file: a header line, then for each entry a key record of seven
 * numbers and the path, followed by a framed ProbeAnswer. The constructor loads the file once into
 * a map. Find reads that map, and Keep adds to it and marks it changed. Save rewrites the whole
 * file only after a change, leaving out entries whose module file no longer matches its key.
 */
#include "ProbeCache.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "TextFile.h"

namespace zv {
namespace {

constexpr std::string_view kHeader = "zarvik-sondas 1\n";
// A cache file beyond this is not ours to read.
constexpr uintmax_t kMaxFileBytes = 8 * 1024 * 1024;

int64_t Nanoseconds(const timespec& t) {
  // Seconds and nanoseconds combined into one count, so keys compare times to the nanosecond.
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// "kind device inode size modified changed pathLength\n" + path + "\n"
std::string KeyText(const ProbeKey& key) {
  // E.g. kind 2 and path "/m/a.so" give "2 <dev> <ino> <size> <mtime> <ctime> 7\n/m/a.so\n"; the
  // explicit length lets a path hold spaces or newlines.
  std::string out;
  for (const int64_t field :
       {int64_t{key.kind}, static_cast<int64_t>(key.device), static_cast<int64_t>(key.inode),
        static_cast<int64_t>(key.size), key.modifiedNs, key.changedNs,
        static_cast<int64_t>(key.path.size())}) {
    if (!out.empty()) out += ' ';
    out += std::to_string(field);
  }
  return out + "\n" + key.path + "\n";
}

// One number and the space or newline after it, from the front of `text`.
template <class T>
bool TakeNumber(std::string_view& text, T& value, char separator) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number with nothing after it, or followed by anything but its separator, is refused.
  if (error != std::errc() || end == text.data() || end == text.data() + text.size() ||
      *end != separator)
    return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
  return true;
}

std::optional<ProbeKey> TakeKey(std::string_view& text) {
  ProbeKey key;
  size_t pathLength = 0;
  if (!TakeNumber(text, key.kind, ' ') || !TakeNumber(text, key.device, ' ') ||
      !TakeNumber(text, key.inode, ' ') || !TakeNumber(text, key.size, ' ') ||
      !TakeNumber(text, key.modifiedNs, ' ') || !TakeNumber(text, key.changedNs, ' ') ||
      !TakeNumber(text, pathLength, '\n'))
    return std::nullopt;
  // The path is taken by its written length, and a newline must follow exactly there; a truncated
  // file fails the size test.
  if (text.size() <= pathLength || text[pathLength] != '\n') return std::nullopt;
  key.path = std::string(text.substr(0, pathLength));
  text.remove_prefix(pathLength + 1);
  return key;
}

}  // namespace

std::optional<ProbeKey> ProbeKey::Of(const std::string& path, int kind) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
  ProbeKey key;
  key.kind = kind;
  key.path = path;
  key.device = st.st_dev;
  key.inode = st.st_ino;
  key.size = static_cast<uint64_t>(st.st_size);
  key.modifiedNs = Nanoseconds(st.st_mtim);
  key.changedNs = Nanoseconds(st.st_ctim);
  return key;
}

std::string ProbeCache::DefaultFile() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string dir;
  if (xdg && xdg[0] == '/')
    dir = xdg;
  else if (home && home[0] == '/')
    dir = JoinPath(home, ".cache");
  else
    return {};
  return JoinPath(JoinPath(dir, "zarvik"), "sondas-modulos");
}

ProbeCache::ProbeCache(std::string file) : file_(std::move(file)) {
  Load();
}

void ProbeCache::Load() {
  if (file_.empty()) return;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file_, ec);
  // The size is checked before reading, so a missing or oversized file is never read into memory.
  if (ec || size > kMaxFileBytes) return;
  std::string bytes;
  try {
    bytes = ReadFileBytes(file_);
  } catch (const std::exception&) {
    return;
  }
  std::string_view text = bytes;
  if (!text.starts_with(kHeader)) return;
  text.remove_prefix(kHeader.size());
  std::map<ProbeKey, ProbeAnswer> entries;
  while (!text.empty()) {
    auto key = TakeKey(text);
    auto answer = key ? DecodeProbeAnswer(text) : std::nullopt;
    // Entries go into a local map that replaces entries_ only after the whole file parsed, so a
    // damaged file leaves the cache empty.
    if (!answer) return;  // a damaged file is dropped whole
    // A key repeated later in the file replaces the earlier answer.
    entries[std::move(*key)] = std::move(*answer);
  }
  entries_ = std::move(entries);
}

std::optional<ProbeAnswer> ProbeCache::Find(const ProbeKey& key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

void ProbeCache::Keep(const ProbeKey& key, const ProbeAnswer& answer) {
  if (answer.state != ProbeAnswer::State::Answered && answer.state != ProbeAnswer::State::NoEntry)
    return;
  entries_[key] = answer;
  changed_ = true;
}

void ProbeCache::Save() {
  if (file_.empty() || !changed_) return;
  std::string out(kHeader);
  for (const auto& [key, answer] : entries_) {
    // Each path is looked at again at save time; a key whose file now differs or cannot be looked
    // at is not written, but it stays in memory.
    if (ProbeKey::Of(key.path, key.kind) != key) continue;  // the file changed or went away
    out += KeyText(key);
    out += EncodeProbeAnswer(answer);
  }
  try {
    ForceDirectories(std::filesystem::path(file_).parent_path().string());
    WriteFileAtomic(file_, out);
    // changed_ stays true when the write throws, so a later Save tries again.
    changed_ = false;
  } catch (const std::exception&) {
    // Only the next start's speed depends on it.
  }
}

}  // namespace zv
