/*
 * Writes the remembered-fonts record as text and reads it back, and measures files as they are now
 * so a start-up can compare them with it. FormatRememberedFonts turns a RememberedFonts into one
 * escaped line per fact, in a fixed order, and closes the record with an FNV-1a checksum of
 * everything before the end line. ParseRememberedFonts first checks the size, the end line and
 * that checksum, then hands the body to ParseBody. ParseBody walks the lines through Lines in that
 * same order, using TakeLines, TakeFaces and ParsePath, and gives nothing at the first line that
 * does not fit. StampOf, DigestOfFace and ReadAt read the current state of files, and PlainPath
 * normalizes paths.
 */
#include "font_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "game_font.h"

namespace orvanta::ui {
namespace {

// The record's first line; ParseBody refuses a record whose first line is anything else.
constexpr std::string_view kHeader = "orvanta-font-cache 2";
// The length limit for a path after unescaping, checked by ParsePath and IsPlainAbsolutePath.
constexpr std::size_t kMaxPathBytes = 4096;
constexpr std::size_t kDigestPart = 4096;  // bytes hashed at each of three places

// FNV-1a, 64 bits: enough to tell a damaged or replaced file or a record
// changed by hand from the one written; not a defence against a forger,
// which the comparison with the files as they are is.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
// Each byte is XORed in and then multiplied by the prime, wrapping modulo 2^64. Passing an earlier
// result as `hash` continues that hash, which is how DigestOfFace chains the size and three parts
// into one value.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = kFnvOffset) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string Hex64(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills the text from its last character backwards, one nibble at a time, so the result is
  // always 16 lowercase digits padded with zeros; 255 gives "00000000000000ff".
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

std::optional<std::uint64_t> ParseHex64(std::string_view text) {
  // Only exactly 16 lowercase digits are taken, so each value has the one spelling Hex64 writes.
  if (text.size() != 16) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit && !(c >= 'a' && c <= 'f')) return std::nullopt;
    value = value << 4 | static_cast<std::uint64_t>(digit ? c - '0' : c - 'a' + 10);
  }
  return value;
}

// Control bytes, DEL and '%' itself are escaped, while bytes from 0x80 up pass through. Space is
// not escaped because a path is always the last field of its line and takes all the rest.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x7f || byte == '%'; }

// A newline (0x0A) becomes "%0A" and '%' becomes "%25", with uppercase digits, the only ones
// HexDigit accepts.
std::string Escape(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      escaped += '%';
      escaped += kDigits[byte >> 4];
      escaped += kDigits[byte & 15];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The inverse of Escape, accepting only what Escape writes (so each text
// has one spelling) and never a NUL.
std::optional<std::string> Unescape(std::string_view text) {
  // When no byte needs escaping there is no '%' either, so the text comes back as it is.
  if (std::all_of(text.begin(), text.end(), [](char c) { return !NeedsEscape(static_cast<unsigned char>(c)); })) {
    return std::string(text);
  }
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte != '%') {
      // A raw control byte is refused, since Escape never leaves one.
      if (NeedsEscape(byte)) return std::nullopt;
      plain += text[i];
      continue;
    }
    // Two characters must follow the '%'. In "ab%4" (size 4, i = 2) the check 4 >= 4 refuses it.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const auto decoded = static_cast<unsigned char>(high << 4 | low);
    // Refuses "%00" and escapes of bytes Escape writes plainly, such as "%41" for 'A', so no text
    // has two spellings.
    if (decoded == 0 || !NeedsEscape(decoded)) return std::nullopt;
    plain += static_cast<char>(decoded);
    i += 2;
  }
  return plain;
}

// An absolute path in the form PlainPath gives (no empty, "." or ".." part
// between its slashes, no slash at its end), no longer than any path the
// system accepts; checked part by part, without building the plain form.
bool IsPlainAbsolutePath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathBytes || path.front() != '/') return false;
  if (path.size() == 1) return true;
  std::size_t start = 1;
  // Running while start <= size makes a trailing slash produce an empty last part. "/a/" is
  // refused at start = 3, while "/a" ends after its one part "a".
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

// Font files and folders and cache folders are in their plain form, as
// fontconfig reports them; configuration paths and paths that must stay
// missing are kept as fontconfig builds them (a HOME of "/home/p/" gives
// "/home/p//.config/fontconfig"), absolute all the same.
enum class PathForm { Plain, AsBuilt };

std::optional<std::string> ParsePath(std::string_view text, PathForm form = PathForm::Plain) {
  std::optional<std::string> path = Unescape(text);
  if (!path || path->empty() || path->size() > kMaxPathBytes || path->front() != '/') return std::nullopt;
  // An AsBuilt path need only be absolute and within the limit, so doubled slashes and "." or ".."
  // parts stay as they were written.
  if (form == PathForm::Plain && !IsPlainAbsolutePath(*path)) return std::nullopt;
  return path;
}

bool ParseNumber(std::string_view token, std::int64_t& value) {
  if (token.empty()) return false;
  // from_chars accepts a leading '-' but no '+' or spaces. A value out of range of int64 gives an
  // error, and a token not consumed whole, such as "12x", is refused.
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() && end == token.data() + token.size();
}

// Splits off the first space-separated word of `rest`.
std::string_view TakeWord(std::string_view& rest) {
  // Without a space the whole rest is the word and rest becomes empty. Two spaces in a row give an
  // empty word, which ParseNumber refuses.
  const std::size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  return word;
}

bool ParseTime(std::string_view& rest, FileTime& time) {
  return ParseNumber(TakeWord(rest), time.seconds) && ParseNumber(TakeWord(rest), time.nanoseconds) &&
         time.nanoseconds >= 0 && time.nanoseconds <= 999999999;
}

// "<size> <mtime s> <mtime ns> <ctime s> <ctime ns> " and what follows it.
bool ParseStampNumbers(std::string_view& rest, FileStamp& stamp) {
  // Reads the five numbers in the order StampNumbers writes them and leaves `rest` at the path
  // that follows.
  return ParseNumber(TakeWord(rest), stamp.size) && stamp.size >= 0 && ParseTime(rest, stamp.modified) &&
         ParseTime(rest, stamp.changed);
}

std::optional<FileStamp> ParseStamp(std::string_view rest, PathForm form = PathForm::Plain) {
  FileStamp stamp;
  if (!ParseStampNumbers(rest, stamp)) return std::nullopt;
  std::optional<std::string> path = ParsePath(rest, form);
  if (!path) return std::nullopt;
  stamp.path = std::move(*path);
  return stamp;
}

std::optional<FaceFile> ParseFace(std::string_view rest) {
  FaceFile face;
  if (!ParseStampNumbers(rest, face.stamp)) return std::nullopt;
  // The digest is the one word between the stamp numbers and the path. Both are parsed before
  // either is checked.
  const std::optional<std::uint64_t> digest = ParseHex64(TakeWord(rest));
  std::optional<std::string> path = ParsePath(rest);
  if (!digest || !path) return std::nullopt;
  face.digest = *digest;
  face.stamp.path = std::move(*path);
  return face;
}

std::string StampNumbers(const FileStamp& stamp) {
  return std::to_string(stamp.size) + ' ' + std::to_string(stamp.modified.seconds) + ' ' +
         std::to_string(stamp.modified.nanoseconds) + ' ' + std::to_string(stamp.changed.seconds) + ' ' +
         std::to_string(stamp.changed.nanoseconds);
}

std::string StampLine(std::string_view key, const FileStamp& stamp) {
  return std::string(key) + ' ' + StampNumbers(stamp) + ' ' + Escape(stamp.path) + '\n';
}

std::string FaceLine(std::string_view key, const FaceFile& face) {
  return std::string(key) + ' ' + StampNumbers(face.stamp) + ' ' + Hex64(face.digest) + ' ' +
         Escape(face.stamp.path) + '\n';
}

std::string_view KindKey(ConfigurationKind kind) {
  switch (kind) {
    case ConfigurationKind::Choices: return "config";
    case ConfigurationKind::Rules: return "rules";
    case ConfigurationKind::Folder: return "folder";
  }
  // Reached only for a value outside the three listed.
  return "config";
}

std::optional<ConfigurationKind> KindOfKey(std::string_view key) {
  for (const ConfigurationKind kind : {ConfigurationKind::Choices, ConfigurationKind::Rules, ConfigurationKind::Folder}) {
    // KindOfKey is the inverse of KindKey; an unknown key gives nothing, which ParseBody takes as
    // the end of the configuration lines.
    if (KindKey(kind) == key) return kind;
  }
  return std::nullopt;
}

// The record's lines one after another, each split into its key and the
// rest; a line without a space has an empty rest.
class Lines {
 public:
  // Splits at construction so the first line is ready before any Next.
  explicit Lines(std::string_view text) : text_(text) { Split(); }
  bool AtEnd() const { return atEnd_; }
  std::string_view Key() const { return key_; }
  std::string_view Rest() const { return rest_; }
  std::string_view Line() const { return line_; }
  void Next() {
    // Drops the line and its newline; min keeps a last line without a newline from removing past
    // the end.
    text_.remove_prefix(std::min(text_.size(), line_.size() + 1));
    Split();
  }

 private:
  void Split() {
    // The end is reached only when no text is left, so a body ending in '\n' ends right after its
    // last line, while an empty line in the middle gives an empty key.
    atEnd_ = text_.empty();
    line_ = text_.substr(0, text_.find('\n'));
    const std::size_t space = line_.find(' ');
    key_ = line_.substr(0, space);
    rest_ = space == std::string_view::npos ? std::string_view() : line_.substr(space + 1);
  }

  std::string_view text_, line_, key_, rest_;
  bool atEnd_ = false;
};

bool ParseEnvironment(Lines& lines, FontEnvironment& environment) {
  // Exactly one env line per name, in kFontEnvironmentNames order. "env NAME" means unset, while
  // "env NAME=" means set to an empty string; the two stay distinct.
  for (std::size_t i = 0; i < kFontEnvironmentNames.size(); ++i, lines.Next()) {
    if (lines.AtEnd() || lines.Key() != "env") return false;
    const std::string_view name = kFontEnvironmentNames[i];
    const std::string_view rest = lines.Rest();
    if (rest == name) continue;  // not set
    // The character right after the name must be '=', so "FC_LANGX=1" read for FC_LANG is refused.
    if (rest.size() <= name.size() || !rest.starts_with(name) || rest[name.size()] != '=') return false;
    std::optional<std::string> value = Unescape(rest.substr(name.size() + 1));
    if (!value) return false;
    environment[i] = std::move(*value);
  }
  return true;
}

bool IsGameFamily(std::string_view family) {
  return std::find(kGameFaceFamilies.begin(), kGameFaceFamilies.end(), family) != kGameFaceFamilies.end();
}

bool IsFontFileName(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  // The extension is compared in lowercase, so "/f/A.TTC" is accepted. A dot only in a folder
  // name, as in "/a.ttf/b", gives "ttf/b" and is refused.
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "ttf" || extension == "otf" || extension == "ttc" || extension == "otc";
}

// Takes every line with `key` at the current place into `take`, which
// returns false for a line it refuses; false when one was refused or fewer
// than `least` were there.
template <typename Take>
bool TakeLines(Lines& lines, std::string_view key, std::size_t least, Take take) {
  std::size_t count = 0;
  // Stops at the first line with another key and leaves it current for the next step.
  for (; !lines.AtEnd() && lines.Key() == key; lines.Next(), ++count) {
    if (!take(lines.Rest())) return false;
  }
  return count >= least;
}

std::optional<std::vector<FaceFile>> TakeFaces(Lines& lines, std::string_view key, std::size_t least) {
  std::vector<FaceFile> faces;
  const bool ok = TakeLines(lines, key, least, [&faces](std::string_view rest) {
    std::optional<FaceFile> face = ParseFace(rest);
    // A face line is refused unless its path is plain and names a .ttf, .otf, .ttc or .otc file.
    if (!face || !IsFontFileName(face->stamp.path)) return false;
    faces.push_back(std::move(*face));
    return true;
  });
  if (!ok) return std::nullopt;
  return faces;
}

std::optional<RememberedFonts> ParseBody(std::string_view body) {
  RememberedFonts fonts;
  Lines lines(body);
  // Steps follow FormatRememberedFonts' order exactly. At least one face, configuration entry and
  // fontdir line are required; fallbacks, cache folders and absent paths may be none.
  if (lines.AtEnd() || lines.Line() != kHeader) return std::nullopt;
  lines.Next();
  if (!ParseEnvironment(lines, fonts.environment)) return std::nullopt;
  if (lines.AtEnd() || lines.Key() != "family" || !IsGameFamily(lines.Rest())) return std::nullopt;
  fonts.family = std::string(lines.Rest());
  lines.Next();
  std::optional<std::vector<FaceFile>> faces = TakeFaces(lines, "face", 1);
  if (!faces) return std::nullopt;
  fonts.faces = std::move(*faces);
  std::optional<std::vector<FaceFile>> fallbacks = TakeFaces(lines, "fallback", 0);
  if (!fallbacks) return std::nullopt;
  fonts.fallbacks = std::move(*fallbacks);
  std::size_t entries = 0;
  for (; !lines.AtEnd(); lines.Next(), ++entries) {
    const std::optional<ConfigurationKind> kind = KindOfKey(lines.Key());
    // The first key that is no configuration kind ends these lines, and the cachedir step takes
    // over there.
    if (!kind) break;
    std::optional<FileStamp> stamp = ParseStamp(lines.Rest(), PathForm::AsBuilt);
    if (!stamp) return std::nullopt;
    fonts.configuration.push_back({*kind, std::move(*stamp)});
  }
  // A record that lists no configuration file or folder is refused.
  if (entries == 0) return std::nullopt;
  // Builds a taker that appends each parsed path to `into`, held by reference to fonts' vectors,
  // and refuses a line whose path does not parse.
  const auto takePath = [](std::vector<std::string>& into, PathForm form) {
    return [&into, form](std::string_view rest) {
      std::optional<std::string> path = ParsePath(rest, form);
      if (path) into.push_back(std::move(*path));
      return path.has_value();
    };
  };
  if (!TakeLines(lines, "cachedir", 0, takePath(fonts.cacheDirs, PathForm::Plain))) return std::nullopt;
  const bool fontDirs = TakeLines(lines, "fontdir", 1, [&fonts](std::string_view rest) {
    std::optional<FileStamp> stamp = ParseStamp(rest);
    if (stamp) fonts.fontDirs.push_back(std::move(*stamp));
    return stamp.has_value();
  });
  if (!fontDirs || !TakeLines(lines, "absent", 0, takePath(fonts.absent, PathForm::AsBuilt))) return std::nullopt;
  // Any line left after the absent lines is out of its place or unknown.
  if (!lines.AtEnd()) return std::nullopt;  // a line out of its place, or unknown
  return fonts;
}

FileTime TimeOf(const timespec& time) { return {static_cast<std::int64_t>(time.tv_sec), time.tv_nsec}; }

FileStamp StampOfStatus(const std::string& path, const struct stat& info) {
  return {path, static_cast<std::int64_t>(info.st_size), TimeOf(info.st_mtim), TimeOf(info.st_ctim)};
}

}  // namespace

FontEnvironment CurrentFontEnvironment() {
  FontEnvironment environment;
  for (std::size_t i = 0; i < kFontEnvironmentNames.size(); ++i) {
    // getenv gives null for an unset variable, which stays nothing; a variable set to "" is kept
    // as an empty string.
    if (const char* value = std::getenv(std::string(kFontEnvironmentNames[i]).c_str())) environment[i] = value;
  }
  return environment;
}

const std::optional<std::string>& EnvironmentValue(const FontEnvironment& environment, std::string_view name) {
  // A name not in the list returns this static empty value, so the returned reference stays valid.
  static const std::optional<std::string> kNotRead;
  for (std::size_t i = 0; i < kFontEnvironmentNames.size(); ++i) {
    if (kFontEnvironmentNames[i] == name) return environment[i];
  }
  return kNotRead;
}

std::string FormatRememberedFonts(const RememberedFonts& fonts) {
  std::string text(kHeader);
  text += '\n';
  for (std::size_t i = 0; i < kFontEnvironmentNames.size(); ++i) {
    text += "env " + std::string(kFontEnvironmentNames[i]);
    if (fonts.environment[i]) text += '=' + Escape(*fonts.environment[i]);
    text += '\n';
  }
  text += "family " + fonts.family + '\n';
  for (const FaceFile& face : fonts.faces) text += FaceLine("face", face);
  for (const FaceFile& face : fonts.fallbacks) text += FaceLine("fallback", face);
  for (const ConfigurationEntry& entry : fonts.configuration) text += StampLine(KindKey(entry.kind), entry.stamp);
  for (const std::string& folder : fonts.cacheDirs) text += "cachedir " + Escape(folder) + '\n';
  for (const FileStamp& folder : fonts.fontDirs) text += StampLine("fontdir", folder);
  for (const std::string& path : fonts.absent) text += "absent " + Escape(path) + '\n';
  // The checksum covers every byte written so far, including the last newline, which is the same
  // span ParseRememberedFonts hashes as the body.
  text += "end " + Hex64(Fnv1a(text)) + '\n';
  return text;
}

std::optional<RememberedFonts> ParseRememberedFonts(std::string_view text) {
  // The smallest text worth splitting has one character and its final newline.
  if (text.size() > kMaxRecordBytes || text.size() < 2 || text.back() != '\n') return std::nullopt;
  // The last line is the end line, with the checksum of all before it.
  const std::size_t endLine = text.rfind('\n', text.size() - 2) + 1;  // 0 when there is one line
  const std::string_view body = text.substr(0, endLine);
  // The end line without its final newline; for "...\nend <16 digits>\n" the hex part starts four
  // characters in.
  const std::string_view end = text.substr(endLine, text.size() - 1 - endLine);
  if (!end.starts_with("end ")) return std::nullopt;
  const std::optional<std::uint64_t> checksum = ParseHex64(end.substr(4));
  // The checksum is compared before any line is parsed, so a changed byte rejects the record
  // whole.
  if (!checksum || *checksum != Fnv1a(body)) return std::nullopt;
  return ParseBody(body);
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return StampOfStatus(path, info);
}

std::optional<std::uint64_t> DigestOfFace(const std::string& path) {
  // O_NONBLOCK keeps an open of a FIFO from waiting for a writer; anything not a regular file is
  // then turned away by fstat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::uint64_t> digest;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // The start (the table directory), the middle and the end, or as much
    // of them as the file has.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t part = std::min<std::uint64_t>(kDigestPart, size);
    // For a 10000-byte file: part 4096, offsets 0, 5000 - 2048 = 2952 and 5904. For a 1000-byte
    // file every offset is 0 and the whole file is hashed three times. For an empty file part is 0
    // and only the size is hashed.
    const std::uint64_t offsets[3] = {0, size / 2 - std::min(size / 2, part / 2), size - part};
    char buffer[kDigestPart];
    // The hash starts from the size written in decimal, so files that differ only in length give
    // different digests.
    std::uint64_t hash = Fnv1a(std::to_string(size));
    bool ok = true;
    for (const std::uint64_t offset : offsets) {
      // Once a read fails the later ones are skipped and no digest is given.
      ok = ok && ReadAt(fd, buffer, part, offset);
      if (ok) hash = Fnv1a(std::string_view(buffer, part), hash);
    }
    if (ok) digest = hash;
  }
  ::close(fd);
  return digest;
}

bool ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::pread(fd, bytes, size, static_cast<off_t>(offset));
    // An interrupted read is retried. A read of 0 bytes means the file ended before `size` bytes,
    // which is a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

// "/a/b.ttf" gives "/a", a file directly under the root gives "", and a path without a slash comes
// back whole.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string PlainPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::string(path);
  std::string plain;
  std::size_t start = 0;
  // "/home/p//.config/./fontconfig/../x/" gives "/home/p/.config/x": empty and "." parts are
  // skipped and ".." erases back to the last slash.
  while (start < path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(start, slash - start);
    if (part == "..") {
      // ".." at the root erases nothing, so "/.." gives "/".
      plain.erase(plain.empty() ? 0 : plain.rfind('/'));
    } else if (!part.empty() && part != ".") {
      plain += '/';
      plain += part;
    }
    start = slash + 1;
  }
  return plain.empty() ? std::string("/") : plain;
}

}  // namespace orvanta::ui
