#pragma once
// What fontconfig's configuration names, read from its files the way
// fontconfig reads them (its main file, then every file and folder that an
// <include> names, in order) but without building anything: the files and
// folders read, the font folders and the cache folders they name.
//
// The quick start-up takes what it hands fontconfig (cache folders, rules)
// from this reading, made at that start-up, never from the remembered
// record; and the full start-up checks that this reading lists exactly what
// fontconfig itself read, so a configuration this reading does not follow
// is never remembered.

#include <optional>
#include <string>
#include <vector>

#include "font_cache.h"

namespace orvanta::ui {

struct ConfigurationFile {
  ConfigurationKind kind = ConfigurationKind::Choices;
  std::string path;  // as fontconfig lists it (FcConfigGetConfigFiles)
  bool operator==(const ConfigurationFile&) const = default;
};

struct ConfiguredFonts {
  std::vector<ConfigurationFile> files;  // every file and folder read, in order
  std::vector<std::string> fontDirs;     // the font folders <dir> names
  std::vector<std::string> cacheDirs;    // the cache folders, in order
  std::vector<std::string> missing;      // what <include> names and does not exist
  // False when a file outside the system's configuration folders mixes
  // <match> rules with font choices: its rules could not be loaded apart.
  bool separable = true;
};

// Reads the configuration that fontconfig would read in `environment`;
// nothing when a file cannot be read or the configuration uses what this
// reading does not follow (a system root, a font folder relative to the
// working folder or to its file, a folder remapped, an XML construct such as
// CDATA or a declared entity).
std::optional<ConfiguredFonts> ReadFontconfigFiles(const FontEnvironment& environment);

}  // namespace orvanta::ui
