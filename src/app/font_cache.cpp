#include "font_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace orvanta::ui {
namespace {

constexpr std::string_view kHeader = "orvanta-font-cache 1";
constexpr std::size_t kMaxFileBytes = 256 * 1024;
constexpr std::size_t kMaxPathBytes = 4096;

// An absolute path with no control characters, no "." or ".." steps and no
// doubled or trailing slashes: exactly the form fontconfig reports.
bool IsPlainAbsolutePath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathBytes || path.front() != '/') return false;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  if (path.size() > 1 && path.back() == '/') return false;
  // Already in its normal form: no empty, "." or ".." part between slashes.
  // (Checked part by part: std::filesystem's lexically_normal cost several
  // thousand instructions a line, for a file of about 80 lines.)
  std::size_t start = 1;
  while (start < path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

bool IsFontFileName(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "ttf" || extension == "otf" || extension == "ttc" || extension == "otc";
}

bool ParseCount(std::string_view token, std::int64_t& value) {
  if (token.empty()) return false;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() && end == token.data() + token.size() && value >= 0;
}

// Splits off the first space-separated word of `rest`.
std::string_view TakeWord(std::string_view& rest) {
  const std::size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  return word;
}

// "<size> <mtime-ns> <path>"
std::optional<FileStamp> ParseStamp(std::string_view rest) {
  FileStamp stamp;
  if (!ParseCount(TakeWord(rest), stamp.size) || !ParseCount(TakeWord(rest), stamp.mtimeNs)) {
    return std::nullopt;
  }
  if (!IsPlainAbsolutePath(rest)) return std::nullopt;
  stamp.path = std::string(rest);
  return stamp;
}

std::string StampLine(std::string_view key, const FileStamp& stamp) {
  return std::string(key) + ' ' + std::to_string(stamp.size) + ' ' + std::to_string(stamp.mtimeNs) + ' ' +
         stamp.path + '\n';
}

bool SameStamp(const FileStamp& remembered, bool regularFile) {
  struct stat info {};
  if (::stat(remembered.path.c_str(), &info) != 0) return false;
  if (regularFile && !S_ISREG(info.st_mode)) return false;
  const std::int64_t mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return info.st_size == remembered.size && mtimeNs == remembered.mtimeNs;
}

bool MakeFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return !error;
}

}  // namespace

const std::vector<std::string>& CandidateFamilies() {
  static const std::vector<std::string> families = {"ＭＳ Ｐゴシック", "IPAPGothic", "IPAGothic",
                                                    "Noto Sans CJK JP"};
  return families;
}

std::string FormatRememberedFonts(const RememberedFonts& fonts) {
  std::string text(kHeader);
  text += '\n';
  text += "env-file " + fonts.fontconfigFile + '\n';
  text += "env-path " + fonts.fontconfigPath + '\n';
  text += "family " + fonts.family + '\n';
  for (const FileStamp& face : fonts.faces) text += StampLine("face", face);
  for (const FileStamp& rule : fonts.rules) text += StampLine("rule", rule);
  for (const std::string& dir : fonts.cacheDirs) text += "cachedir " + dir + '\n';
  for (const FileStamp& seen : fonts.seen) text += StampLine("seen", seen);
  for (const std::string& path : fonts.absent) text += "absent " + path + '\n';
  return text;
}

std::optional<RememberedFonts> ParseRememberedFonts(std::string_view text) {
  if (text.size() > kMaxFileBytes || text.empty() || text.back() != '\n') return std::nullopt;
  RememberedFonts fonts;
  bool header = false, envFile = false, envPath = false, family = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
      continue;
    }
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, space);
    const std::string_view rest = line.substr(space + 1);
    for (const char c : rest) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    }
    if (key == "env-file" && !envFile) {
      fonts.fontconfigFile = std::string(rest);
      envFile = true;
    } else if (key == "env-path" && !envPath) {
      fonts.fontconfigPath = std::string(rest);
      envPath = true;
    } else if (key == "family" && !family) {
      const auto& candidates = CandidateFamilies();
      if (std::find(candidates.begin(), candidates.end(), rest) == candidates.end()) return std::nullopt;
      fonts.family = std::string(rest);
      family = true;
    } else if (key == "face" || key == "rule" || key == "seen") {
      std::optional<FileStamp> stamp = ParseStamp(rest);
      if (!stamp) return std::nullopt;
      if (key == "face") {
        if (!IsFontFileName(stamp->path)) return std::nullopt;
        fonts.faces.push_back(std::move(*stamp));
      } else if (key == "rule") {
        if (!stamp->path.ends_with(".conf")) return std::nullopt;
        fonts.rules.push_back(std::move(*stamp));
      } else {
        fonts.seen.push_back(std::move(*stamp));
      }
    } else if (key == "cachedir" || key == "absent") {
      if (!IsPlainAbsolutePath(rest)) return std::nullopt;
      (key == "cachedir" ? fonts.cacheDirs : fonts.absent).emplace_back(rest);
    } else {
      return std::nullopt;
    }
  }
  if (!header || !envFile || !envPath || !family || fonts.faces.empty() || fonts.seen.empty()) {
    return std::nullopt;
  }
  return fonts;
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{path, static_cast<std::int64_t>(info.st_size),
                   static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool StillCurrent(const RememberedFonts& fonts, const std::string& fontconfigFile,
                  const std::string& fontconfigPath) {
  if (fonts.fontconfigFile != fontconfigFile || fonts.fontconfigPath != fontconfigPath) return false;
  for (const FileStamp& face : fonts.faces) {
    if (!SameStamp(face, true)) return false;
  }
  for (const FileStamp& rule : fonts.rules) {
    if (!SameStamp(rule, true)) return false;
  }
  for (const FileStamp& seen : fonts.seen) {
    if (!SameStamp(seen, false)) return false;
  }
  for (const std::string& path : fonts.absent) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT) return false;
  }
  return true;
}

std::string FontCachePath(const char* xdgCacheHome, const char* home) {
  // A relative XDG_CACHE_HOME is to be ignored, as if it were not set.
  if (xdgCacheHome && xdgCacheHome[0] == '/') return std::string(xdgCacheHome) + "/orvanta/fonts";
  if (home && home[0] == '/') return std::string(home) + "/.cache/orvanta/fonts";
  return {};
}

std::optional<std::string> ReadSmallFile(const std::string& path, bool followLink) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[16384];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kMaxFileBytes) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return text;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty() || !MakeFolders(folder)) return false;
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool closed = ::close(fd) == 0;
  if (written != text.size() || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace orvanta::ui
