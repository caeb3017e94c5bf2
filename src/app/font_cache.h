#pragma once
// The record in which the game remembers where its face was found, so that
// later start-ups can give fontconfig a configuration that lists only that
// face's folder instead of every installed font (font_configuration.h).
//
// It is plain text, one fact a line, always in this order:
//
//   orvanta-font-cache 2
//   env NAME | env NAME=VALUE   each variable fontconfig reads, unset or set
//   family NAME                 the family the game draws with
//   face STAMP DIGEST PATH      its font files (one or more)
//   fallback STAMP DIGEST PATH  the files of a second Japanese face, drawn
//                               if the first one fails (none or more)
//   config STAMP PATH           every configuration file and folder
//   rules STAMP PATH            fontconfig read, in its order; "rules" files
//   folder STAMP PATH           only set how fonts are drawn
//   cachedir PATH               fontconfig's cache folders
//   fontdir STAMP PATH          every font folder fontconfig read
//   absent PATH                 configuration and font paths that did not
//                               exist and must still not
//   end CHECKSUM                a checksum of every byte above this line
//
// STAMP is "size mtime-seconds mtime-nanoseconds ctime-seconds
// ctime-nanoseconds", DIGEST a hash of three small parts of a font file.
// Values and paths are written with %XX for control characters and '%', so
// any path fits on its line.
//
// The record lives outside the program and anybody may have written it, so
// reading it checks every line and rejects the whole record at the first
// doubt. A well-formed record proves nothing by itself: the start-up then
// compares it with the configuration and the files as they are.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::ui {

// The largest record read; far above any real one.
inline constexpr std::size_t kMaxRecordBytes = 256 * 1024;

// Every environment variable fontconfig reads, in the record's order.
inline constexpr std::array<std::string_view, 16> kFontEnvironmentNames = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FONTCONFIG_USE_MMAP",
    "FC_DEBUG",        "FC_DBG_MATCH_FILTER", "FC_LANG",        "LC_ALL",
    "LC_CTYPE",        "LANG",            "HOME",               "XDG_CACHE_HOME",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_DATA_DIRS",      "SOURCE_DATE_EPOCH"};

// Their values, in that order; nothing for a variable that is not set.
using FontEnvironment = std::array<std::optional<std::string>, kFontEnvironmentNames.size()>;

// The environment of this process.
FontEnvironment CurrentFontEnvironment();

// The value of `name` (one of kFontEnvironmentNames) in `environment`.
const std::optional<std::string>& EnvironmentValue(const FontEnvironment& environment, std::string_view name);

// A moment as the file system keeps it: seconds since 1970 (negative
// before) and nanoseconds, 0 to 999,999,999.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  bool operator==(const FileTime&) const = default;
};

// A file or folder as it was when remembered: any write to it changes its
// status-change time, and the other two as well unless they were put back.
struct FileStamp {
  std::string path;
  std::int64_t size = 0;
  FileTime modified;
  FileTime changed;
  bool operator==(const FileStamp&) const = default;
};

// A font file with a hash of three small parts of it (start, middle, end).
struct FaceFile {
  FileStamp stamp;
  std::uint64_t digest = 0;
  bool operator==(const FaceFile&) const = default;
};

enum class ConfigurationKind {
  Choices,  // adds fonts or folders, or chooses among families
  Rules,    // only sets how fonts are drawn (hinting, antialiasing...)
  Folder,   // a folder of configuration files
};

struct ConfigurationEntry {
  ConfigurationKind kind = ConfigurationKind::Choices;
  FileStamp stamp;
  bool operator==(const ConfigurationEntry&) const = default;
};

struct RememberedFonts {
  FontEnvironment environment;  // as the lookup was made under it
  std::string family;
  std::vector<FaceFile> faces;
  std::vector<FaceFile> fallbacks;
  std::vector<ConfigurationEntry> configuration;
  std::vector<std::string> cacheDirs;
  std::vector<FileStamp> fontDirs;
  std::vector<std::string> absent;
  bool operator==(const RememberedFonts&) const = default;
};

// The text of the record for `fonts`.
std::string FormatRememberedFonts(const RememberedFonts& fonts);

// Parses and checks a record's text; nothing unless it is exactly what
// FormatRememberedFonts writes: every line in its place, each path absolute
// (font files and folders and cache folders in their plain form), the
// family one of the game's, and the checksum right.
std::optional<RememberedFonts> ParseRememberedFonts(std::string_view text);

// The stamp of `path` as it is now (following links), or nothing when it
// cannot be read.
std::optional<FileStamp> StampOf(const std::string& path);

// The digest of the font file at `path`, read without blocking and only if
// it is a regular file; nothing otherwise.
std::optional<std::uint64_t> DigestOfFace(const std::string& path);

// Reads exactly `size` bytes at `offset` of an open file; false otherwise.
bool ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset);

// The folder that holds `path` (everything before its last slash).
std::string FolderOf(const std::string& path);

// The path in its plain form, as fontconfig reports paths: doubled slashes,
// "." and a trailing slash removed and ".." taken back a step. Paths that
// are not absolute come back unchanged.
std::string PlainPath(std::string_view path);

}  // namespace orvanta::ui
