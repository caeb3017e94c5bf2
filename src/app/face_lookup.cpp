#include "face_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game_characters.h"
#include "game_font.h"

namespace orvanta::ui {
namespace {

// Every string of a fontconfig list, and the list freed.
std::vector<std::string> Strings(FcStrList* list) {
  std::vector<std::string> strings;
  if (!list) return strings;
  while (FcChar8* item = FcStrListNext(list)) strings.emplace_back(reinterpret_cast<const char*>(item));
  FcStrListDone(list);
  return strings;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

constexpr std::uint32_t Tag(const char (&name)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
         static_cast<unsigned char>(name[3]);
}

// Whether the OpenType face whose header is at `offset` has a table
// directory that fits in the file and the tables a face is drawn from.
bool SoundFace(int fd, std::uint64_t offset, std::uint64_t fileSize) {
  constexpr std::size_t kMaxTables = 64;
  std::array<unsigned char, 12 + kMaxTables * 16> directory{};
  if (!ReadAt(fd, directory.data(), 12, offset)) return false;
  const std::uint32_t version = BigEndian32(directory.data());
  if (version != 0x00010000 && version != Tag("OTTO") && version != Tag("true")) return false;
  const std::size_t tables = static_cast<std::size_t>(directory[4]) << 8 | directory[5];
  if (tables == 0 || tables > kMaxTables || !ReadAt(fd, directory.data() + 12, tables * 16, offset + 12)) return false;
  bool cmap = false, head = false, outlines = false;
  for (std::size_t i = 0; i < tables; ++i) {
    const unsigned char* record = directory.data() + 12 + i * 16;
    const std::uint32_t tag = BigEndian32(record);
    const std::uint64_t start = BigEndian32(record + 8), length = BigEndian32(record + 12);
    if (start + length > fileSize) return false;
    cmap = cmap || tag == Tag("cmap");
    head = head || tag == Tag("head");
    outlines = outlines || tag == Tag("glyf") || tag == Tag("CFF ") || tag == Tag("CFF2");
  }
  return cmap && head && outlines;
}

// A TrueType or OpenType file, or a collection of them, whose headers are
// sound: a file overwritten with anything else fails here.
bool LooksLikeFontFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  bool sound = false;
  std::array<unsigned char, 16> header{};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ReadAt(fd, header.data(), header.size(), 0)) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (BigEndian32(header.data()) == Tag("ttcf")) {
      sound = BigEndian32(header.data() + 8) > 0 && SoundFace(fd, BigEndian32(header.data() + 12), size);
    } else {
      sound = SoundFace(fd, 0, size);
    }
  }
  ::close(fd);
  return sound;
}

struct Family {
  std::vector<std::string> files;  // every installed file of the family
  bool draws = false;              // one of its faces draws the game's text
};

Family InstalledFamily(FcConfig* config, std::string_view name) {
  Family family;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(name).c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_CHARSET, FC_LANG, nullptr);
  FcFontSet* found = FcFontList(config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  for (int i = 0; found && i < found->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    const std::string path(reinterpret_cast<const char*>(file));
    if (std::find(family.files.begin(), family.files.end(), path) == family.files.end()) family.files.push_back(path);
    family.draws = family.draws || DrawsGameText(found->fonts[i]);
  }
  if (found) FcFontSetDestroy(found);
  std::sort(family.files.begin(), family.files.end());
  return family;
}

std::optional<std::vector<FaceFile>> FaceFiles(const std::vector<std::string>& paths) {
  std::vector<FaceFile> faces;
  for (const std::string& path : paths) {
    const std::optional<FileStamp> stamp = StampOf(path);
    const std::optional<std::uint64_t> digest = DigestOfFace(path);
    if (!stamp || !digest || stamp->path != PlainPath(path)) return std::nullopt;
    faces.push_back({*stamp, *digest});
  }
  return faces;
}

// Whether `configured` lists exactly the configuration files and cache
// folders fontconfig read, and no font folder it did not.
bool SameAsFontconfig(FcConfig* config, const ConfiguredFonts& configured) {
  const std::vector<std::string> files = Strings(FcConfigGetConfigFiles(config));
  if (files.size() != configured.files.size()) return false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i] != configured.files[i].path) return false;
  }
  if (Strings(FcConfigGetCacheDirs(config)) != configured.cacheDirs) return false;
  const std::vector<std::string> fontDirs = Strings(FcConfigGetFontDirs(config));
  return std::all_of(configured.fontDirs.begin(), configured.fontDirs.end(), [&fontDirs](const std::string& dir) {
    return std::find(fontDirs.begin(), fontDirs.end(), dir) != fontDirs.end();
  });
}

}  // namespace

bool DrawsGameText(const FcPattern* font) {
  FcLangSet* languages = nullptr;
  FcCharSet* characters = nullptr;
  auto* pattern = const_cast<FcPattern*>(font);  // fontconfig's getters take no const
  if (FcPatternGetLangSet(pattern, FC_LANG, 0, &languages) != FcResultMatch ||
      FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) != FcLangEqual ||
      FcPatternGetCharSet(pattern, FC_CHARSET, 0, &characters) != FcResultMatch) {
    return false;
  }
  const std::u32string& game = GameCharacters();
  return std::all_of(game.begin(), game.end(), [characters](char32_t c) { return FcCharSetHasChar(characters, c); });
}

std::optional<RememberedFonts> LookUpFace(FcConfig* config, const FontEnvironment& environment,
                                          const ConfiguredFonts& configured, std::string& problem) {
  if (!configured.separable) return std::nullopt;
  if (!SameAsFontconfig(config, configured)) {
    problem = kNotFollowed;
    return std::nullopt;
  }
  RememberedFonts fonts;
  fonts.environment = environment;
  std::size_t chosen = 0;
  Family face;
  for (; chosen < kGameFaceFamilies.size(); ++chosen) {
    face = InstalledFamily(config, kGameFaceFamilies[chosen]);
    if (!face.files.empty()) break;
  }
  if (face.files.empty()) return std::nullopt;
  fonts.family = std::string(kGameFaceFamilies[chosen]);
  for (const std::string& file : face.files) {
    if (!LooksLikeFontFile(file)) {
      problem = "the font file " + file + " is damaged or not a font; the game draws with the face fontconfig finds instead";
      return std::nullopt;
    }
  }
  if (!face.draws) {
    problem = "the face " + fonts.family + " cannot draw the game's Japanese text; the game draws with the faces fontconfig adds to it";
    return std::nullopt;
  }
  // Fonts added to or removed from any font folder change that folder; a
  // folder that does not exist yet must stay missing.
  for (const std::string& folder : Strings(FcConfigGetFontDirs(config))) {
    if (std::optional<FileStamp> stamp = StampOf(folder)) {
      fonts.fontDirs.push_back(std::move(*stamp));
    } else {
      fonts.absent.push_back(folder);
    }
  }
  // The quick configuration lists the folders of the files it needs, and
  // fontconfig reads a folder with all the folders in it: only files in a
  // font folder with no other font folder in it are taken (a link to the
  // face in a folder above others, such as Debian's
  // truetype/fonts-japanese-gothic.ttf, is left out).
  const std::vector<std::string> fontFolders = Strings(FcConfigGetFontDirs(config));
  const auto alone = [&fontFolders](const std::vector<std::string>& files) {
    std::vector<std::string> kept;
    for (const std::string& file : files) {
      const std::string folder = FolderOf(file);
      const bool listed = std::find(fontFolders.begin(), fontFolders.end(), folder) != fontFolders.end();
      const bool holdsFolders = std::any_of(fontFolders.begin(), fontFolders.end(), [&folder](const std::string& other) {
        return other.size() > folder.size() && other.starts_with(folder) && other[folder.size()] == '/';
      });
      if (listed && !holdsFolders) kept.push_back(file);
    }
    return kept;
  };
  std::optional<std::vector<FaceFile>> faces = FaceFiles(alone(face.files));
  if (!faces || faces->empty()) return std::nullopt;
  fonts.faces = std::move(*faces);
  // The next installed family the game could draw with, should the face
  // fail to load after all.
  for (std::size_t next = chosen + 1; next < kGameFaceFamilies.size() && fonts.fallbacks.empty(); ++next) {
    const Family fallback = InstalledFamily(config, kGameFaceFamilies[next]);
    const std::vector<std::string> files = alone(fallback.files);
    if (files.empty() || !fallback.draws || !std::all_of(files.begin(), files.end(), LooksLikeFontFile)) continue;
    if (std::optional<std::vector<FaceFile>> stamped = FaceFiles(files)) fonts.fallbacks = std::move(*stamped);
  }
  for (const ConfigurationFile& file : configured.files) {
    std::optional<FileStamp> stamp = StampOf(file.path);
    if (!stamp) return std::nullopt;
    fonts.configuration.push_back({file.kind, std::move(*stamp)});
  }
  fonts.cacheDirs = configured.cacheDirs;
  for (const std::string& path : configured.missing) {
    if (std::find(fonts.absent.begin(), fonts.absent.end(), path) == fonts.absent.end()) fonts.absent.push_back(path);
  }
  return fonts;
}

}  // namespace orvanta::ui
