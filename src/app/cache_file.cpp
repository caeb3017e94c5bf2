#include "cache_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace orvanta::ui {
namespace {

constexpr std::string_view kTemporarySuffix = ".XXXXXX";

// Creates `folder` and each missing folder above it with mode 0700; folders
// that exist are left as they are.
bool MakePrivateFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  if (errno != ENOENT || folder.size() <= 1) return false;
  if (!MakePrivateFolders(FolderOf(folder))) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// A name mkostemp could have made from "<base>.XXXXXX".
bool IsTemporaryName(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + kTemporarySuffix.size() || !name.starts_with(base) || name[base.size()] != '.') {
    return false;
  }
  for (const char c : name.substr(base.size() + 1)) {
    const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alphanumeric) return false;
  }
  return true;
}

// Removes the user's own temporary files of the cache file in its folder,
// left by a write that was killed between creating and renaming them. A
// game writing at this very moment loses its write; the file is then this
// one's.
void RemoveLeftovers(const std::string& folder, std::string_view base) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, base)) continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid()) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder itself, so that the rename survives a crash too.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string FontCachePath(const FontEnvironment& environment) {
  const std::optional<std::string>& xdgCacheHome = EnvironmentValue(environment, "XDG_CACHE_HOME");
  const std::optional<std::string>& home = EnvironmentValue(environment, "HOME");
  if (xdgCacheHome && xdgCacheHome->starts_with('/')) return PlainPath(*xdgCacheHome + "/orvanta/fonts");
  if (home && home->starts_with('/')) return PlainPath(*home + "/.cache/orvanta/fonts");
  return {};
}

namespace {

std::optional<std::string> ReadOpenFile(int fd, std::size_t maxBytes, FileOwner owner) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (owner == FileOwner::User && info.st_uid != ::geteuid()) ||
      info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxBytes) {
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read is refused too.
    if (text.size() > maxBytes) return std::nullopt;
  }
}

std::optional<std::string> ReadFile(const std::string& path, int flags, std::size_t maxBytes, FileOwner owner) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text = ReadOpenFile(fd, maxBytes, owner);
  ::close(fd);
  return text;
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, FileOwner owner) {
  return ReadFile(path, 0, maxBytes, owner);
}

std::optional<std::string> ReadCacheFile(const std::string& path) {
  return ReadFile(path, O_NOFOLLOW, kMaxRecordBytes, FileOwner::User);
}

bool WriteCacheFile(const std::string& path, const std::string& text) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  const std::string folder = path.substr(0, slash);
  if (!MakePrivateFolders(folder)) return false;
  RemoveLeftovers(folder, std::string_view(path).substr(slash + 1));
  std::string temporary = path + std::string(kTemporarySuffix);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace orvanta::ui
