#pragma once
// The small file in which the game remembers where its face was found, so
// that later start-ups can give fontconfig a configuration that lists only
// that face's folder instead of every installed font.
//
// The file is plain text, one fact a line, the path always last:
//
//   orvanta-font-cache 1
//   env-file <FONTCONFIG_FILE as it was, maybe empty>
//   env-path <FONTCONFIG_PATH as it was, maybe empty>
//   family <the face's family, one of the game's candidate faces>
//   face <size> <mtime-ns> <path>     the face's font file(s)
//   rule <size> <mtime-ns> <path>     rendering rules to load with it
//   cachedir <path>                   fontconfig's cache folders
//   seen <size> <mtime-ns> <path>     files and folders whose change
//                                     (a font or a configuration added or
//                                     removed) means the face is looked up anew
//   absent <path>                     paths that must still not exist
//
// It lives outside the program and anybody may have written it, so reading
// it checks every line and rejects the whole file at the first doubt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::ui {

// A file or folder as it was when remembered: a changed size or modification
// time means it changed.
struct FileStamp {
  std::string path;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
};

struct RememberedFonts {
  std::string fontconfigFile;  // the environment the lookup was made under
  std::string fontconfigPath;
  std::string family;
  std::vector<FileStamp> faces;
  std::vector<FileStamp> rules;
  std::vector<std::string> cacheDirs;
  std::vector<FileStamp> seen;
  std::vector<std::string> absent;
};

// The families the game may draw with, best first: its own face, then the
// Japanese proportional Gothics that stand in for it.
const std::vector<std::string>& CandidateFamilies();

// The text of the cache file for `fonts`.
std::string FormatRememberedFonts(const RememberedFonts& fonts);

// Parses and checks a cache file's text; nothing when any line is malformed,
// unknown, names a path that is not absolute and plain, or a family the game
// does not draw with.
std::optional<RememberedFonts> ParseRememberedFonts(std::string_view text);

// The stamp of `path` as it is now (following links), or nothing when it
// cannot be read.
std::optional<FileStamp> StampOf(const std::string& path);

// True when everything remembered is still as it was: the same environment,
// each face and rule a regular file of the same size and time, each seen
// path unchanged, each absent path still missing.
bool StillCurrent(const RememberedFonts& fonts, const std::string& fontconfigFile,
                  const std::string& fontconfigPath);

// Where the cache file lives: $XDG_CACHE_HOME/orvanta/fonts, else
// $HOME/.cache/orvanta/fonts; empty when neither names an absolute folder.
std::string FontCachePath(const char* xdgCacheHome, const char* home);

// Reads at most a small size of the file; nothing if it is missing, larger
// or unreadable, or (unless `followLink`) a symbolic link.
std::optional<std::string> ReadSmallFile(const std::string& path, bool followLink = false);

// Writes the file through a temporary one beside it, made private, so that
// a reader never sees half a file. Creates the folders it needs. Returns
// false on any failure (a read-only home just means no cache).
bool WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace orvanta::ui
