#include "font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "font_cache.h"

namespace orvanta::ui {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::string EscapeXml(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Takes every string of a fontconfig list, and the list with it.
template <typename Take>
void ForEachString(FcStrList* list, Take take) {
  if (!list) return;
  while (FcChar8* item = FcStrListNext(list)) take(std::string(reinterpret_cast<const char*>(item)));
  FcStrListDone(list);
}

// True when the configuration's font set holds one of the remembered files
// under the remembered family, so the game will not draw with a fallback,
// and nothing from outside the remembered folders.
bool HoldsFaceAlone(FcConfig* config, const RememberedFonts& fonts, const std::set<std::string>& folders) {
  const FcFontSet* set = FcConfigGetFonts(config, FcSetSystem);
  if (!set) return false;
  const auto* family = reinterpret_cast<const FcChar8*>(fonts.family.c_str());
  bool holdsFace = false;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) return false;
    const std::string path(reinterpret_cast<const char*>(file));
    if (!folders.contains(FolderOf(path))) return false;
    bool remembered = false;
    for (const FileStamp& face : fonts.faces) remembered = remembered || face.path == path;
    FcChar8* name = nullptr;
    for (int k = 0; remembered && FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
      holdsFace = holdsFace || FcStrCmpIgnoreCase(name, family) == 0;
    }
  }
  return holdsFace;
}

// Makes a configuration of the remembered face's folder, the cache folders
// and the rendering rules the current one; false (and nothing changed) when
// it cannot be built or does not hold the face.
bool UseQuickConfiguration(const RememberedFonts& fonts) {
  std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
  std::set<std::string> folders;
  for (const FileStamp& face : fonts.faces) folders.insert(FolderOf(face.path));
  for (const std::string& folder : folders) xml += "<dir>" + EscapeXml(folder) + "</dir>\n";
  for (const std::string& folder : fonts.cacheDirs) xml += "<cachedir>" + EscapeXml(folder) + "</cachedir>\n";
  for (const FileStamp& rule : fonts.rules) xml += "<include>" + EscapeXml(rule.path) + "</include>\n";
  xml += "</fontconfig>\n";

  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  const bool usable = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
                      FcConfigBuildFonts(config) && HoldsFaceAlone(config, fonts, folders) && FcConfigSetCurrent(config);
  // Once current, fontconfig holds a reference of its own.
  FcConfigDestroy(config);
  return usable;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A configuration file that adds fonts or folders, or chooses among
// families, matters only for the full font list; the others (hinting,
// antialiasing, synthetic bold...) decide how the face is drawn and are
// loaded with it.
bool ChoosesFonts(const std::string& text) {
  return Contains(text, "<dir") || Contains(text, "<include") || Contains(text, "<cachedir") ||
         Contains(text, "<selectfont") || Contains(text, "<alias") || Contains(text, "name=\"family\"");
}

bool IsSystemConfiguration(const std::string& path) {
  return path.starts_with("/etc/fonts/") || path.starts_with("/usr/share/fontconfig/");
}

// Looks the game's face up in the full configuration and notes what the
// lookup depended on; nothing when no face is installed or the player's own
// configuration mixes rendering rules with font choices, which could not be
// loaded apart.
std::optional<RememberedFonts> LookUpFace(FcConfig* config) {
  RememberedFonts fonts;
  fonts.fontconfigFile = Environment("FONTCONFIG_FILE");
  fonts.fontconfigPath = Environment("FONTCONFIG_PATH");
  for (const std::string& family : CandidateFamilies()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* found = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    for (int i = 0; found && i < found->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      if (auto stamp = StampOf(reinterpret_cast<const char*>(file))) fonts.faces.push_back(*stamp);
    }
    if (found) FcFontSetDestroy(found);
    if (!fonts.faces.empty()) {
      fonts.family = family;
      break;
    }
  }
  if (fonts.faces.empty()) return std::nullopt;

  bool separable = true;
  const auto noteFolder = [&fonts](const std::string& folder) {
    if (auto stamp = StampOf(folder)) {
      fonts.seen.push_back(*stamp);
    } else {
      fonts.absent.push_back(folder);
    }
  };
  // Every configuration file and folder read (a folder such as conf.d is
  // listed itself, so a file added to it changes a remembered time); files
  // that only set how fonts are drawn become the rules of the quick
  // configuration.
  ForEachString(FcConfigGetConfigFiles(config), [&](const std::string& file) {
    const std::optional<FileStamp> stamp = StampOf(file);
    if (!stamp) {
      separable = false;
      return;
    }
    if (std::filesystem::is_directory(file)) {
      fonts.seen.push_back(*stamp);
      return;
    }
    const std::optional<std::string> text = ReadSmallFile(file, true);
    if (!text) {
      separable = false;
    } else if (!ChoosesFonts(*text)) {
      fonts.rules.push_back(*stamp);
    } else {
      if (!IsSystemConfiguration(file) && Contains(*text, "<match")) separable = false;
      fonts.seen.push_back(*stamp);
    }
  });
  if (!separable) return std::nullopt;
  // Fonts added to or removed from any font folder change that folder; a
  // configured folder that does not exist yet must stay missing.
  ForEachString(FcConfigGetFontDirs(config), noteFolder);
  // The player's own configuration, where it does not exist yet.
  const std::string home = Environment("HOME");
  const std::string configHome =
      Environment("XDG_CONFIG_HOME").starts_with("/") ? Environment("XDG_CONFIG_HOME") : home + "/.config";
  if (home.starts_with("/")) {
    for (const std::string& path : {configHome + "/fontconfig", home + "/.fonts.conf", home + "/.fonts.conf.d"}) {
      noteFolder(path);
    }
  }
  ForEachString(FcConfigGetCacheDirs(config), [&](const std::string& folder) { fonts.cacheDirs.push_back(folder); });
  return fonts;
}

}  // namespace

FontStart PrepareFontConfiguration() {
  const std::string cachePath = FontCachePath(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  const std::string fontconfigFile = Environment("FONTCONFIG_FILE");
  const std::string fontconfigPath = Environment("FONTCONFIG_PATH");
  if (!cachePath.empty()) {
    if (const std::optional<std::string> text = ReadSmallFile(cachePath)) {
      const std::optional<RememberedFonts> fonts = ParseRememberedFonts(*text);
      if (fonts && StillCurrent(*fonts, fontconfigFile, fontconfigPath) && UseQuickConfiguration(*fonts)) {
        return FontStart::Quick;
      }
    }
  }
  // The full configuration with every installed font, as Qt would load it.
  if (!FcInit() || cachePath.empty()) return FontStart::Full;
  if (const std::optional<RememberedFonts> fonts = LookUpFace(FcConfigGetCurrent())) {
    // Only what reads back as valid is kept; anything else is left unwritten.
    const std::string text = FormatRememberedFonts(*fonts);
    if (ParseRememberedFonts(text)) WriteFileAtomically(cachePath, text);
  }
  return FontStart::Full;
}

}  // namespace orvanta::ui
