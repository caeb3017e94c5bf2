#include "fontconfig_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>

#include "cache_file.h"
#include "texts.h"

namespace orvanta::ui {
namespace {

constexpr std::size_t kMaxConfigurationBytes = 1024 * 1024;
constexpr std::string_view kDefaultConfigurationFolder = "/etc/fonts";  // Debian's fontconfig is built with it
constexpr std::string_view kDefaultConfigurationFile = "fonts.conf";

void AddOnce(std::vector<std::string>& list, std::string item) {
  if (std::ranges::find(list, item) == list.end()) list.push_back(std::move(item));
}

// Joins a folder and a name as fontconfig does when it looks a file up: a
// slash between them unless one of them already has it.
std::string JoinLikeFontconfig(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if ((path.empty() || path.back() != '/') && !name.starts_with('/')) path += '/';
  path += name;
  return path;
}

// The text with XML's own entities decoded; nothing for any other (a file
// that declares entities of its own is not followed).
std::optional<std::string> DecodeEntities(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      decoded += text[i];
      continue;
    }
    const std::size_t semicolon = text.find(';', i);
    if (semicolon == std::string_view::npos) return std::nullopt;
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    if (name == "lt") {
      decoded += '<';
    } else if (name == "gt") {
      decoded += '>';
    } else if (name == "amp") {
      decoded += '&';
    } else if (name == "quot") {
      decoded += '"';
    } else if (name == "apos") {
      decoded += '\'';
    } else if (name.size() > 1 && name.front() == '#') {
      const bool hex = name[1] == 'x';
      const std::string digits(name.substr(hex ? 2 : 1));
      char* end = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      if (digits.empty() || *end != '\0' || code == 0 || code > 0x10FFFF) return std::nullopt;
      decoded += ToUtf8(std::u32string(1, static_cast<char32_t>(code)));
    } else {
      return std::nullopt;
    }
    i = semicolon;
  }
  return decoded;
}

// A start tag, its attributes as written and, for an element that holds
// nothing but text, that text as written.
struct Element {
  static constexpr std::size_t kMaxAttributes = 8;
  std::string_view name;
  std::array<std::pair<std::string_view, std::string_view>, kMaxAttributes> attributes{};
  std::size_t attributeCount = 0;
  std::optional<std::string_view> text;

  std::optional<std::string_view> RawAttribute(std::string_view key) const {
    for (std::size_t i = 0; i < attributeCount; ++i) {
      if (attributes[i].first == key) return attributes[i].second;
    }
    return std::nullopt;
  }

  bool Has(std::string_view key) const { return RawAttribute(key).has_value(); }

  // The attribute's value, decoded; nothing when it is missing or cannot
  // be decoded.
  std::optional<std::string> Attribute(std::string_view key) const {
    const std::optional<std::string_view> raw = RawAttribute(key);
    if (!raw) return std::nullopt;
    return DecodeEntities(*raw);
  }

  bool AttributeIs(std::string_view key, std::string_view value) const {
    const std::optional<std::string_view> raw = RawAttribute(key);
    if (!raw) return false;
    if (raw->find('&') == std::string_view::npos) return *raw == value;
    const std::optional<std::string> decoded = DecodeEntities(*raw);
    return decoded && *decoded == value;
  }

  std::optional<std::string> Text() const {
    if (!text) return std::nullopt;
    return DecodeEntities(*text);
  }
};

// The characters of XML names as configuration files use them.
bool IsNameCharacter(char c) {
  static constexpr auto kTable = [] {
    std::array<bool, 256> table{};
    for (unsigned char c = 'a'; c <= 'z'; ++c) table[c] = true;
    for (unsigned char c = 'A'; c <= 'Z'; ++c) table[c] = true;
    for (unsigned char c = '0'; c <= '9'; ++c) table[c] = true;
    for (const unsigned char c : {'-', '_', ':', '.'}) table[c] = true;
    return table;
  }();
  return kTable[static_cast<unsigned char>(c)];
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads the start tag at `at` (just after its '<') into `element`; returns
// the offset after its '>', or npos when it is not a tag this reading follows.
std::size_t ReadStartTag(std::string_view text, std::size_t at, Element& element) {
  std::size_t i = at;
  while (i < text.size() && IsNameCharacter(text[i])) ++i;
  element.name = text.substr(at, i - at);
  if (element.name.empty()) return std::string_view::npos;
  for (;;) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i >= text.size()) return std::string_view::npos;
    if (text[i] == '>') break;
    if (text.substr(i, 2) == "/>") {
      element.text = std::string_view();
      return i + 2;
    }
    const std::size_t keyStart = i;
    while (i < text.size() && IsNameCharacter(text[i])) ++i;
    const std::string_view key = text.substr(keyStart, i - keyStart);
    if (key.empty() || i + 1 >= text.size() || text[i] != '=' || (text[i + 1] != '"' && text[i + 1] != '\'')) {
      return std::string_view::npos;
    }
    const std::size_t valueEnd = text.find(text[i + 1], i + 2);
    if (valueEnd == std::string_view::npos || element.attributeCount == Element::kMaxAttributes) {
      return std::string_view::npos;
    }
    element.attributes[element.attributeCount++] = {key, text.substr(i + 2, valueEnd - i - 2)};
    i = valueEnd + 1;
  }
  const std::size_t contentStart = i + 1;
  const std::size_t next = text.find('<', contentStart);
  if (next != std::string_view::npos && text.substr(next, 2) == "</") {
    element.text = text.substr(contentStart, next - contentStart);
  }
  return contentStart;
}

// The text with its comments taken out (what is around a comment is joined,
// as an XML parser joins character data); nothing when one is not closed.
std::optional<std::string> WithoutComments(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find("<!--", at);
    kept.append(text.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
    if (open == std::string_view::npos) return kept;
    const std::size_t close = text.find("-->", open + 4);
    if (close == std::string_view::npos) return std::nullopt;
    at = close + 3;
  }
}

// Whether an attribute `key` of value `value` is written anywhere in the
// text, as key="value" or key='value'. (Found by its '=', which only
// attributes have, so that the search passes over the text quickly.)
bool HasAttribute(std::string_view text, std::string_view key, std::string_view value) {
  for (std::size_t at = text.find('='); at != std::string_view::npos; at = text.find('=', at + 1)) {
    if (at < key.size() || text.substr(at - key.size(), key.size()) != key) continue;
    const std::string_view rest = text.substr(at + 1);
    if (rest.size() > value.size() + 1 && (rest[0] == '"' || rest[0] == '\'') && rest.substr(1, value.size()) == value &&
        rest[value.size() + 1] == rest[0]) {
      return true;
    }
  }
  return false;
}

// The elements this reading acts on; every other is skipped by its name.
enum class Tag {
  Other,
  Include,       // followed, in order
  FontFolder,    // <dir>
  CacheFolder,   // <cachedir>
  ResetFolders,  // <reset-dirs/>
  RemapFolder,   // <remap-dir>: not followed
  Match,         // a rule
  Choice,        // <alias>, <selectfont>, <acceptfont>, <rejectfont>
};

Tag TagOf(std::string_view name) {
  switch (name.size()) {
    case 3: return name == "dir" ? Tag::FontFolder : Tag::Other;
    case 5: return name == "match" ? Tag::Match : name == "alias" ? Tag::Choice : Tag::Other;
    case 7: return name == "include" ? Tag::Include : Tag::Other;
    case 8: return name == "cachedir" ? Tag::CacheFolder : Tag::Other;
    case 9: return name == "remap-dir" ? Tag::RemapFolder : Tag::Other;
    case 10:
      if (name == "reset-dirs") return Tag::ResetFolders;
      return name == "selectfont" || name == "acceptfont" || name == "rejectfont" ? Tag::Choice : Tag::Other;
    default: return Tag::Other;
  }
}

// Calls `visit(tag, element)` with each start tag of an XML text without
// comments that this reading acts on, in document order; the attributes and
// text are read only for the folders and includes. False when the text is
// not XML this reading follows, or `visit` says so.
template <typename Visit>
bool ScanElements(std::string_view text, Visit visit) {
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    if (at + 1 >= text.size()) return false;
    std::size_t end = std::string_view::npos;
    switch (text[at + 1]) {
      case '/':  // a closing tag
        end = at + 2;
        break;
      case '?':
        end = text.find("?>", at + 2);
        if (end != std::string_view::npos) end += 2;
        break;
      case '!':
        // A document type without an internal subset (which could declare
        // entities); not CDATA, nor a comment left in.
        end = text.find('>', at);
        if (text.substr(at, 3) == "<![" || text.substr(at, 4) == "<!--" ||
            (end != std::string_view::npos && text.substr(at, end - at).find('[') != std::string_view::npos)) {
          return false;
        }
        if (end != std::string_view::npos) ++end;
        break;
      default: {
        std::size_t nameEnd = at + 1;
        while (nameEnd < text.size() && IsNameCharacter(text[nameEnd])) ++nameEnd;
        const std::string_view name = text.substr(at + 1, nameEnd - at - 1);
        if (name.empty()) return false;
        const Tag tag = TagOf(name);
        end = nameEnd;
        if (tag == Tag::Other) break;
        Element element;
        element.name = name;
        if (tag == Tag::Include || tag == Tag::FontFolder || tag == Tag::CacheFolder || tag == Tag::RemapFolder) {
          end = ReadStartTag(text, at + 1, element);
        }
        if (end != std::string_view::npos && !visit(tag, element)) return false;
      }
    }
    if (end == std::string_view::npos) return false;
    at = end;
  }
  return true;
}

// fontconfig's reading of a yes/no attribute.
bool IsTrue(const std::optional<std::string>& value) {
  if (!value || value->empty()) return false;
  if (value->front() == 'o' || value->front() == 'O') return value->size() > 1 && (value->at(1) == 'n' || value->at(1) == 'N');
  return std::string_view("tTyY1").find(value->front()) != std::string_view::npos;
}

bool IsSystemConfiguration(const std::string& path) {
  return path.starts_with("/etc/fonts/") || path.starts_with("/usr/share/fontconfig/");
}

class Reading {
 public:
  explicit Reading(const FontEnvironment& environment) : environment_(environment) {}

  std::optional<ConfiguredFonts> Run() {
    if (Value("FONTCONFIG_SYSROOT") && !Value("FONTCONFIG_SYSROOT")->empty()) return std::nullopt;
    const std::optional<std::string>& file = Value("FONTCONFIG_FILE");
    if (file && file->empty()) return std::nullopt;
    if (!Include(file ? *file : std::string(kDefaultConfigurationFile), true)) return std::nullopt;
    return std::move(fonts_);
  }

 private:
  const std::optional<std::string>& Value(std::string_view name) const { return EnvironmentValue(environment_, name); }

  std::optional<std::string> Home() const { return Value("HOME"); }

  // The folders fontconfig puts before a relative name: FONTCONFIG_PATH's,
  // then its own.
  std::vector<std::string> SearchFolders() const {
    std::vector<std::string> folders;
    if (const std::optional<std::string>& path = Value("FONTCONFIG_PATH")) {
      std::size_t start = 0;
      while (start < path->size()) {
        const std::size_t colon = std::min(path->find(':', start), path->size());
        folders.push_back(path->substr(start, colon - start));
        start = colon + 1;
      }
    }
    folders.emplace_back(kDefaultConfigurationFolder);
    return folders;
  }

  // The path fontconfig reads for `name`, or nothing; the paths it tried
  // go to `tried`.
  std::optional<std::string> FindFile(const std::string& name, std::vector<std::string>& tried) const {
    std::vector<std::string> candidates;
    if (name.starts_with('/')) {
      candidates.push_back(name);
    } else if (name.starts_with('~')) {
      if (const std::optional<std::string> home = Home()) candidates.push_back(JoinLikeFontconfig(*home, name.substr(1)));
    } else {
      for (const std::string& folder : SearchFolders()) candidates.push_back(JoinLikeFontconfig(folder, name));
    }
    for (const std::string& candidate : candidates) {
      if (::access(candidate.c_str(), R_OK) == 0) return candidate;
      tried.push_back(candidate);
    }
    return std::nullopt;
  }

  // The file a link points to (one step, as fontconfig resolves it), else
  // the path itself; the same file is read only once.
  static std::string RealName(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return path;
    const std::string link(target, static_cast<std::size_t>(length));
    if (link.starts_with('/')) return link;
    return PlainPath(path.substr(0, path.rfind('/')) + '/' + link);
  }

  // Reads what `name` names, as an <include> or the main file; `complain`
  // when it must exist (a missing one then makes fontconfig fall back to a
  // built-in configuration, which this reading does not follow).
  bool Include(const std::string& name, bool complain) {
    std::vector<std::string> tried;
    const std::optional<std::string> path = FindFile(name, tried);
    if (!path) {
      for (std::string& candidate : tried) AddOnce(fonts_.missing, std::move(candidate));
      return !complain;
    }
    const std::string real = RealName(*path);
    if (!read_.insert(real).second) return true;
    if (++depth_ > 64) return false;
    const std::size_t index = fonts_.files.size();
    fonts_.files.push_back({ConfigurationKind::Choices, *path});
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0) return false;
    const bool ok = S_ISDIR(info.st_mode) ? IncludeFolder(index, real, complain) : ReadFile(index, *path, real);
    --depth_;
    return ok;
  }

  // Every file of the form [0-9]*.conf in the folder, in byte order.
  bool IncludeFolder(std::size_t index, const std::string& folder, bool complain) {
    fonts_.files[index].kind = ConfigurationKind::Folder;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return !complain;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name.size() > 5 && name.front() >= '0' && name.front() <= '9' && name.ends_with(".conf")) {
        names.emplace_back(name);
      }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (!Include(folder + '/' + name, complain)) return false;
    }
    return true;
  }

  bool ReadFile(std::size_t index, const std::string& path, const std::string& real) {
    const std::optional<std::string> read = ReadRegularFile(real, kMaxConfigurationBytes, FileOwner::Anyone);
    const std::optional<std::string> text = read ? WithoutComments(*read) : std::nullopt;
    if (!text) return false;
    // A test or edit of the family, or a rule applied while fonts are
    // scanned, chooses among fonts as much as an alias does.
    bool choosesFonts = HasAttribute(*text, "name", "family") || HasAttribute(*text, "target", "scan");
    bool matches = false;
    const bool followed = ScanElements(*text, [&](Tag tag, const Element& element) {
      matches = matches || tag == Tag::Match;
      choosesFonts = choosesFonts || tag != Tag::Match;
      switch (tag) {
        case Tag::Include: return FollowInclude(element);
        case Tag::FontFolder: return AddFontFolder(element);
        case Tag::CacheFolder: return AddCacheFolder(element);
        case Tag::ResetFolders: fonts_.fontDirs.clear(); return true;
        case Tag::RemapFolder: return false;
        default: return true;
      }
    });
    if (!followed) return false;
    fonts_.files[index].kind = choosesFonts ? ConfigurationKind::Choices : ConfigurationKind::Rules;
    if (choosesFonts && matches && !IsSystemConfiguration(path)) fonts_.separable = false;
    return true;
  }

  bool FollowInclude(const Element& element) {
    std::optional<std::string> name = element.Text();
    if (!name || name->empty()) return false;
    if (element.AttributeIs("prefix", "xdg")) {
      const std::optional<std::string>& configHome = Value("XDG_CONFIG_HOME");
      *name = (configHome ? *configHome : Home().value_or("") + "/.config") + '/' + *name;
    }
    return Include(*name, !IsTrue(element.Attribute("ignore_missing")));
  }

  // The path fontconfig makes of a folder's name: "~" is the home folder
  // (an element naming it is left out when there is no home); a relative
  // name, relative to the working folder, is not followed. The outer
  // nothing means "not followed", the inner one "left out".
  std::optional<std::optional<std::string>> FolderPath(const std::string& name) const {
    if (name.empty()) return std::optional<std::string>();
    std::string path = name;
    if (name == "~" || name.starts_with("~/")) {
      if (!Home()) return std::optional<std::string>();
      path = *Home() + name.substr(1);
    }
    if (!path.starts_with('/')) return std::nullopt;
    return std::optional<std::string>(PlainPath(path));
  }

  bool AddFolders(const std::vector<std::string>& names, std::vector<std::string>& into) const {
    for (const std::string& name : names) {
      const std::optional<std::optional<std::string>> folder = FolderPath(name);
      if (!folder) return false;
      if (*folder) AddOnce(into, **folder);
    }
    return true;
  }

  bool AddFontFolder(const Element& element) {
    const std::optional<std::string> text = element.Text();
    if (!text || element.Has("salt")) return false;
    std::vector<std::string> names;
    if (element.AttributeIs("prefix", "xdg")) {
      // The user's data folder, then each of the system's.
      const std::optional<std::string>& dataHome = Value("XDG_DATA_HOME");
      names.push_back((dataHome ? *dataHome : Home().value_or("") + "/.local/share") + '/' + *text);
      const std::optional<std::string>& dataDirs = Value("XDG_DATA_DIRS");
      const std::string folders = dataDirs && !dataDirs->empty() ? *dataDirs : "/usr/local/share:/usr/share";
      std::size_t start = 0;
      while (start < folders.size()) {
        const std::size_t colon = std::min(folders.find(':', start), folders.size());
        if (colon > start) names.push_back(folders.substr(start, colon - start) + '/' + *text);
        start = colon + 1;
      }
    } else if (element.Has("prefix") && !element.AttributeIs("prefix", "default") &&
               !element.AttributeIs("prefix", "cwd")) {
      return false;  // a folder relative to the file's own: not followed
    } else {
      names.push_back(*text);
    }
    return AddFolders(names, fonts_.fontDirs);
  }

  bool AddCacheFolder(const Element& element) {
    std::optional<std::string> name = element.Text();
    if (!name) return false;
    if (element.AttributeIs("prefix", "xdg")) {
      const std::optional<std::string>& cacheHome = Value("XDG_CACHE_HOME");
      *name = (cacheHome && !cacheHome->empty() ? *cacheHome : Home().value_or("") + "/.cache") + '/' + *name;
    }
    return AddFolders({*name}, fonts_.cacheDirs);
  }

  const FontEnvironment& environment_;
  ConfiguredFonts fonts_;
  std::set<std::string> read_;
  int depth_ = 0;
};

}  // namespace

std::optional<ConfiguredFonts> ReadFontconfigFiles(const FontEnvironment& environment) {
  return Reading(environment).Run();
}

}  // namespace orvanta::ui
