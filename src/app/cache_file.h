#pragma once
// The file that holds the remembered face (font_cache.h): where it lives,
// how it is read (as input anybody may have written) and how it is written
// (as the XDG base directory rules ask).

#include <optional>
#include <string>

#include "font_cache.h"

namespace orvanta::ui {

// Where the file lives: $XDG_CACHE_HOME/orvanta/fonts, else
// $HOME/.cache/orvanta/fonts, in its plain form (a HOME of "/home/p/" gives
// /home/p/.cache/orvanta/fonts); empty when neither names an absolute
// folder. A relative XDG_CACHE_HOME is ignored, as the rules ask.
std::string FontCachePath(const FontEnvironment& environment);

enum class FileOwner { User, Anyone };

// The text of a regular file no larger than `maxBytes`, read without
// waiting (a FIFO or a device is never read); nothing otherwise, and
// unless it belongs to this user when `owner` says so. A link is followed.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, FileOwner owner);

// The cache file's text, or nothing unless it is a regular file (not a
// link, a FIFO or a device), owned by this user and no larger than the
// largest record.
std::optional<std::string> ReadCacheFile(const std::string& path);

// Writes the file through a temporary one beside it, private to the user,
// flushed to the disk before it takes the file's place, so that a reader
// never sees half a file, even after a crash. Creates the missing folders
// with mode 0700 and removes the temporary files that an earlier write,
// killed before it ended, left in the folder. False on any failure.
bool WriteCacheFile(const std::string& path, const std::string& text);

}  // namespace orvanta::ui
