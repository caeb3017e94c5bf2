#include "font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "cache_file.h"
#include "face_lookup.h"
#include "font_cache.h"
#include "fontconfig_files.h"

namespace orvanta::ui {
namespace {

bool Listed(const std::vector<std::string>& list, const std::string& item) {
  return std::ranges::find(list, item) != list.end();
}

// Says once on standard error why start-ups stay slow; the game goes on.
void Report(const std::string& message) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::string shown;
  for (const char c : message) {
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      shown += escaped;
    } else {
      shown += c;
    }
  }
  std::fprintf(stderr, "orvanta: %s\n", shown.c_str());
}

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

bool Unchanged(const FaceFile& face) {
  const std::optional<FileStamp> stamp = StampOf(face.stamp.path);
  return stamp && *stamp == face.stamp && DigestOfFace(face.stamp.path) == face.digest;
}

bool StillMissing(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// Whether `folder` is, or lies under, one of `folders`.
bool Under(const std::string& folder, const std::vector<std::string>& folders) {
  return std::any_of(folders.begin(), folders.end(), [&folder](const std::string& top) {
    return folder == top || (folder.starts_with(top) && folder.size() > top.size() && folder[top.size()] == '/');
  });
}

// Whether the remembered face still holds: the font files as they were,
// and the configuration, as read now, exactly the one remembered, with
// every file and folder unchanged and every missing path still missing.
bool StillCurrent(const RememberedFonts& fonts, const ConfiguredFonts& configured) {
  if (!configured.separable || fonts.configuration.size() != configured.files.size() ||
      fonts.cacheDirs != configured.cacheDirs) {
    return false;
  }
  for (std::size_t i = 0; i < configured.files.size(); ++i) {
    const ConfigurationEntry& entry = fonts.configuration[i];
    if (entry.kind != configured.files[i].kind || entry.stamp.path != configured.files[i].path ||
        StampOf(entry.stamp.path) != entry.stamp) {
      return false;
    }
  }
  std::vector<std::string> fontDirs;
  for (const FileStamp& folder : fonts.fontDirs) {
    if (StampOf(folder.path) != folder) return false;
    fontDirs.push_back(folder.path);
  }
  if (!std::all_of(fonts.absent.begin(), fonts.absent.end(), StillMissing)) return false;
  for (const std::string& path : configured.missing) {
    if (!Listed(fonts.absent, path)) return false;
  }
  for (const std::string& folder : configured.fontDirs) {
    if (!Listed(fontDirs, folder) && !Listed(fonts.absent, folder)) return false;
  }
  // Each face in a font folder that fontconfig reads and that the
  // configuration names, itself or a folder above it.
  const auto named = [&](const FaceFile& face) {
    const std::string folder = FolderOf(face.stamp.path);
    return Listed(fontDirs, folder) && Under(folder, configured.fontDirs);
  };
  return std::all_of(fonts.faces.begin(), fonts.faces.end(), named) &&
         std::all_of(fonts.fallbacks.begin(), fonts.fallbacks.end(), named);
}

bool HasFile(const FcFontSet* set, const std::string& path) {
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
        path == reinterpret_cast<const char*>(file)) {
      return true;
    }
  }
  return false;
}

// True when the configuration's font set holds the face, under the
// remembered family and able to draw the game's characters, and each
// fallback file, and nothing from outside the remembered folders.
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
    const bool remembered = std::any_of(fonts.faces.begin(), fonts.faces.end(),
                                        [&path](const FaceFile& face) { return face.stamp.path == path; });
    bool named = false;
    FcChar8* name = nullptr;
    for (int k = 0; remembered && FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
      named = named || FcStrCmpIgnoreCase(name, family) == 0;
    }
    holdsFace = holdsFace || (named && DrawsGameText(set->fonts[i]));
  }
  return holdsFace && std::all_of(fonts.fallbacks.begin(), fonts.fallbacks.end(),
                                  [set](const FaceFile& face) { return HasFile(set, face.stamp.path); });
}

// Makes a configuration of the face's and the fallback's folders, the cache
// folders and the rendering rules the current one; false (and nothing
// changed) when it cannot be built or does not hold the face.
bool UseQuickConfiguration(const RememberedFonts& fonts, const ConfiguredFonts& configured) {
  std::set<std::string> folders;
  for (const FaceFile& face : fonts.faces) folders.insert(FolderOf(face.stamp.path));
  for (const FaceFile& face : fonts.fallbacks) folders.insert(FolderOf(face.stamp.path));
  std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
  for (const std::string& folder : folders) xml += "<dir>" + EscapeXml(folder) + "</dir>\n";
  for (const std::string& folder : configured.cacheDirs) xml += "<cachedir>" + EscapeXml(folder) + "</cachedir>\n";
  for (const ConfigurationFile& file : configured.files) {
    if (file.kind == ConfigurationKind::Rules) xml += "<include>" + EscapeXml(file.path) + "</include>\n";
  }
  xml += "</fontconfig>\n";

  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  const bool usable = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
                      FcConfigBuildFonts(config) && HoldsFaceAlone(config, fonts, folders) && FcConfigSetCurrent(config);
  // Once current, fontconfig holds a reference of its own.
  FcConfigDestroy(config);
  return usable;
}

std::optional<RememberedFonts> Remembered(const std::string& cachePath, const FontEnvironment& environment) {
  if (cachePath.empty()) return std::nullopt;
  const std::optional<std::string> text = ReadCacheFile(cachePath);
  if (!text) return std::nullopt;
  std::optional<RememberedFonts> fonts = ParseRememberedFonts(*text);
  if (!fonts || fonts->environment != environment || !std::all_of(fonts->faces.begin(), fonts->faces.end(), Unchanged) ||
      !std::all_of(fonts->fallbacks.begin(), fonts->fallbacks.end(), Unchanged)) {
    return std::nullopt;
  }
  return fonts;
}

}  // namespace

FontStart PrepareFontConfiguration() {
  const FontEnvironment environment = CurrentFontEnvironment();
  const std::string cachePath = FontCachePath(environment);
  if (const std::optional<RememberedFonts> fonts = Remembered(cachePath, environment)) {
    const std::optional<ConfiguredFonts> configured = ReadFontconfigFiles(environment);
    if (configured && StillCurrent(*fonts, *configured) && UseQuickConfiguration(*fonts, *configured)) {
      return FontStart::Quick;
    }
  }
  if (cachePath.empty()) {
    Report("the game's face cannot be remembered: neither XDG_CACHE_HOME nor HOME names an absolute folder");
  }
  // The full configuration with every installed font, as Qt would load it.
  if (!FcInit()) return FontStart::Full;
  const std::optional<ConfiguredFonts> configured = ReadFontconfigFiles(environment);
  std::string problem = configured ? std::string() : std::string(kNotFollowed);
  const std::optional<RememberedFonts> fonts =
      configured ? LookUpFace(FcConfigGetCurrent(), environment, *configured, problem) : std::nullopt;
  if (!fonts) {
    if (!problem.empty()) Report(problem);
    return FontStart::Full;
  }
  // Only what reads back the same is kept.
  const std::string text = FormatRememberedFonts(*fonts);
  if (cachePath.empty()) {
    // Reported above.
  } else if (ParseRememberedFonts(text) != fonts) {
    Report("the game's face cannot be remembered: its record would not read back");
  } else if (!WriteCacheFile(cachePath, text)) {
    Report("the game's face cannot be remembered in " + cachePath + ": " + std::strerror(errno));
  }
  // Qt lists the fonts of the current configuration the first time it needs
  // one: it gets the face's folders alone, as on a later start-up.
  UseQuickConfiguration(*fonts, *configured);
  return FontStart::Full;
}

}  // namespace orvanta::ui
