// The record that remembers the game's face and the file that holds it: what
// is read back from it (it is outside input, so anything doubtful is
// rejected whole), how the file is read and written, and where it lives.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QtTest>
#include <fstream>
#include <string>

#include "cache_file.h"
#include "font_cache.h"

using orvanta::ui::ConfigurationEntry;
using orvanta::ui::ConfigurationKind;
using orvanta::ui::FaceFile;
using orvanta::ui::FileStamp;
using orvanta::ui::RememberedFonts;

namespace {

// Writes value into each slot whose name in kFontEnvironmentNames equals name, so the slot follows
// the list's order; a name that is not listed leaves the environment unchanged, with no error.
void Set(orvanta::ui::FontEnvironment& environment, std::string_view name, std::string value) {
  for (std::size_t i = 0; i < orvanta::ui::kFontEnvironmentNames.size(); ++i) {
    if (orvanta::ui::kFontEnvironmentNames[i] == name) environment[i] = std::move(value);
  }
}

// The modified time is seconds plus 123456789 nanoseconds and the changed time is five seconds
// later with 0 nanoseconds. In the record a face from Stamp(..., 6235712, 1302598068) shows as
// "6235712 1302598068 123456789 1302598073 0", which is the text the refusal rows search for.
FileStamp Stamp(std::string path, std::int64_t size, std::int64_t seconds) {
  return {std::move(path), size, {seconds, 123456789}, {seconds + 5, 0}};
}

// The good record every test starts from. The refusal rows find their "from" text in its formatted
// form, so changing a path, size or time here can leave a row without a match and fail it with
// "the row must change the record".
RememberedFonts Sample() {
  RememberedFonts fonts;
  Set(fonts.environment, "HOME", "/home/player");
  Set(fonts.environment, "LANG", "ja_JP.UTF-8");
  fonts.family = "IPAPGothic";
  // Written in the record as the sixteen lowercase hex digits "0123456789abcdef", which the digest
  // rows replace.
  fonts.faces = {{Stamp("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", 6235712, 1302598068), 0x0123456789abcdefULL}};
  fonts.fallbacks = {{Stamp("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 6235344, 1302598466), 42}};
  // The "no configuration" row removes these three lines as one block, so it relies on them being
  // written together and in this order.
  fonts.configuration = {{ConfigurationKind::Choices, Stamp("/etc/fonts/fonts.conf", 2940, 1675203848)},
                         {ConfigurationKind::Folder, Stamp("/etc/fonts/conf.d", 4096, 1702000000)},
                         {ConfigurationKind::Rules, Stamp("/etc/fonts/conf.d/10-hinting-slight.conf", 620, 1675203848)}};
  fonts.cacheDirs = {"/var/cache/fontconfig", "/home/player/.cache/fontconfig"};
  fonts.fontDirs = {Stamp("/usr/share/fonts", 4096, 1702000000), Stamp("/usr/share/fonts/opentype/ipafont-gothic", 4096, 1302598068)};
  fonts.absent = {"/home/player/.fonts", "/etc/fonts/local.conf"};
  return fonts;
}

// The checksum a forger would write: the record's checksum is no defence,
// the comparison with the files is; these rows test what is left.
std::string WithChecksum(std::string body) {
  // A 64-bit hash over the body's bytes: each byte is xored in, then the value is multiplied, and
  // unsigned overflow wraps. A changed record can thus carry a matching end line.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : body) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  // Room for "end ", sixteen hex digits, the newline and the terminating NUL (22 bytes).
  char line[32];
  std::snprintf(line, sizeof line, "end %016llx\n", static_cast<unsigned long long>(hash));
  return body + line;
}

// Cuts at the last "end ", keeping the newline before it. If the text has no "end ", rfind gives
// npos and the whole string is kept.
std::string Body(const std::string& record) { return record.substr(0, record.rfind("end ")); }

// Binary mode writes the bytes unchanged. The temporary stream is closed at the end of the
// statement, so a read right after sees the text; a failed write is not reported.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name, which fetches them by column name and type.
class FontCacheTest : public QObject {
  Q_OBJECT

 private slots:
  // Whatever the values hold (a newline in HOME, a '%', spaces in a path,
  // times before 1970 and after 2262), they read back the same.
  void recordsReadBackTheSame() {
    RememberedFonts fonts = Sample();
    // A newline and a '%' in a value must be escaped when written; the check below requires that
    // the raw newline never appears in the text.
    Set(fonts.environment, "HOME", "/home/odd\nname %41/");
    Set(fonts.environment, "FONTCONFIG_FILE", "");  // set, but empty
    fonts.faces.push_back({Stamp("/home/odd\nname/.fonts/My Fonts/msgothic.TTC", 1, -315619200), 7});
    fonts.faces.back().stamp.modified.seconds = -315619200;       // 1960
    // Far enough past 1970 that the time in nanoseconds, about 1.04e19, would not fit a signed
    // 64-bit count (at most about 9.22e18). The record must therefore keep seconds and nanoseconds
    // apart.
    fonts.faces.back().stamp.changed.seconds = 10413792000;        // 2300
    fonts.absent.push_back("/tmp/a%b\tc");
    // Configuration paths as fontconfig builds them from such a HOME.
    fonts.absent.push_back("/home/odd\nname %41//.fonts.conf");
    fonts.configuration.push_back({ConfigurationKind::Rules, Stamp("/home/odd\nname %41//.config/fontconfig/fonts.conf", 1, 2)});
    const std::string text = orvanta::ui::FormatRememberedFonts(fonts);
    const auto read = orvanta::ui::ParseRememberedFonts(text);
    QVERIFY(read);
    // Compares the whole record, so every field, including the order of lists and set-but-empty
    // values, must read back exactly.
    QVERIFY(*read == fonts);
    QVERIFY2(text.find("odd\n") == std::string::npos, "a newline in a value stays on its line");
    QVERIFY(!orvanta::ui::EnvironmentValue(read->environment, "FONTCONFIG_PATH"));  // unset stays unset
    const auto& file = orvanta::ui::EnvironmentValue(read->environment, "FONTCONFIG_FILE");
    QVERIFY(file && file->empty());  // and differs from set but empty
  }

  // Each row changes a good record; every change must be refused. With
  // "checksum" the changed text gets a right checksum, as a forger's would.
  void doubtfulRecordsAreRefused_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("checksum");
    // The header must match the current format version; this record is otherwise well formed and
    // carries a right checksum.
    QTest::newRow("other version") << "orvanta-font-cache 2" << "orvanta-font-cache 1" << true;
    QTest::newRow("unknown line") << "cachedir /var/cache/fontconfig\n" << "load /var/cache/fontconfig\n" << true;
    QTest::newRow("family not the game's") << "family IPAPGothic" << "family DejaVu Sans" << true;
    QTest::newRow("second family") << "family IPAPGothic\n" << "family IPAPGothic\nfamily IPAGothic\n" << true;
    // Removes the only face line, leaving a record with no face.
    QTest::newRow("no face") << "face 6235712 1302598068 123456789 1302598073 0 0123456789abcdef /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf\n" << "" << true;
    QTest::newRow("relative face") << " /usr/share/fonts/opentype/ipafont-gothic/ipagp" << " usr/share/fonts/opentype/ipafont-gothic/ipagp" << true;
    QTest::newRow("dot-dot in face") << "ipafont-gothic/ipagp.ttf" << "ipafont-gothic/../../../../etc/ipagp.ttf" << true;
    QTest::newRow("doubled slash in a font folder") << "fontdir 4096 1702000000 123456789 1702000005 0 /usr/share/fonts\n" << "fontdir 4096 1702000000 123456789 1702000005 0 /usr//share/fonts\n" << true;
    QTest::newRow("face not a font file") << "ipagp.ttf" << "ipagp.so" << true;
    QTest::newRow("negative size") << "face 6235712" << "face -6235712" << true;
    QTest::newRow("size not a number") << "face 6235712" << "face 62x5712" << true;
    QTest::newRow("size too large") << "face 6235712" << "face 99999999999999999999999" << true;
    // 1234567890 is past 999999999, the largest valid nanosecond count.
    QTest::newRow("nanoseconds out of range") << "face 6235712 1302598068 123456789" << "face 6235712 1302598068 1234567890" << true;
    QTest::newRow("no time") << "face 6235712 1302598068 123456789 1302598073 0 " << "face 6235712 " << true;
    QTest::newRow("digest not hexadecimal") << "0123456789abcdef" << "0123456789abcdeg" << true;
    QTest::newRow("digest in capitals") << "0123456789abcdef" << "0123456789ABCDEF" << true;
    // Unset names appear as bare "env NAME" lines in a fixed order, so a reordered environment is
    // refused even though it holds the same names.
    QTest::newRow("environment reordered") << "env FONTCONFIG_FILE\nenv FONTCONFIG_PATH\n" << "env FONTCONFIG_PATH\nenv FONTCONFIG_FILE\n" << true;
    QTest::newRow("environment line missing") << "env FC_DEBUG\n" << "" << true;
    QTest::newRow("raw control character") << "HOME=/home/player" << "HOME=/home/pl\tayer" << true;
    QTest::newRow("escape of a plain character") << "HOME=/home/player" << "HOME=/home/%70layer" << true;
    QTest::newRow("escaped NUL") << "HOME=/home/player" << "HOME=/home/%00player" << true;
    QTest::newRow("cut escape") << "LANG=ja_JP.UTF-8" << "LANG=ja_JP.UTF-8%2" << true;
    QTest::newRow("sections reordered") << "cachedir /var/cache/fontconfig\n" << "absent /var/cache/fontconfig\n" << true;
    QTest::newRow("no configuration")
        << "config 2940 1675203848 123456789 1675203853 0 /etc/fonts/fonts.conf\n"
           "folder 4096 1702000000 123456789 1702000005 0 /etc/fonts/conf.d\n"
           "rules 620 1675203848 123456789 1675203853 0 /etc/fonts/conf.d/10-hinting-slight.conf\n"
        << "" << true;
    QTest::newRow("no font folder")
        << "fontdir 4096 1702000000 123456789 1702000005 0 /usr/share/fonts\n"
           "fontdir 4096 1302598068 123456789 1302598073 0 /usr/share/fonts/opentype/ipafont-gothic\n"
        << "" << true;
    // Paths must already be plain: compare the doubled-slash row, and plainPaths below for what
    // plain means.
    QTest::newRow("trailing slash") << "/var/cache/fontconfig\n" << "/var/cache/fontconfig/\n" << true;
    QTest::newRow("relative configuration file") << " /etc/fonts/fonts.conf" << " etc/fonts/fonts.conf" << true;
    QTest::newRow("relative missing path") << "absent /etc/fonts/local.conf" << "absent local.conf" << true;
    // The checksum itself, and the file around the record.
    QTest::newRow("one byte changed") << "ipagp.ttf" << "ipagq.ttf" << false;
    QTest::newRow("two lines swapped") << "cachedir /var/cache/fontconfig\ncachedir /home/player/.cache/fontconfig\n" << "cachedir /home/player/.cache/fontconfig\ncachedir /var/cache/fontconfig\n" << false;
    QTest::newRow("end line changed") << "\nend " << "\nEnd " << false;
  }

  // Traced for a checksum row: Body drops the end line, the first occurrence of "from" is
  // replaced, and WithChecksum appends a matching end line. Only the record's content rules are
  // left to refuse it.
  void doubtfulRecordsAreRefused() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, checksum);
    const std::string good = orvanta::ui::FormatRememberedFonts(Sample());
    QVERIFY(orvanta::ui::ParseRememberedFonts(good));
    std::string text = checksum ? Body(good) : good;
    // find gives the first occurrence only, so each row changes one place; the row's text must be
    // unique where that matters.
    const std::size_t at = text.find(from.toStdString());
    QVERIFY2(at != std::string::npos, "the row must change the record");
    text.replace(at, from.toStdString().size(), to.toStdString());
    if (checksum) text = WithChecksum(text);
    QVERIFY(!orvanta::ui::ParseRememberedFonts(text));
  }

  // A record cut anywhere, padded, doubled or too large is refused.
  void incompleteOrPaddedRecordsAreRefused() {
    const std::string text = orvanta::ui::FormatRememberedFonts(Sample());
    // Every prefix is tried, from the empty string up to all but the last byte; none may parse.
    for (std::size_t length = 0; length < text.size(); ++length) {
      QVERIFY2(!orvanta::ui::ParseRememberedFonts(text.substr(0, length)), qPrintable(QString::number(length)));
    }
    QVERIFY(!orvanta::ui::ParseRememberedFonts(text + "\n"));
    QVERIFY(!orvanta::ui::ParseRememberedFonts(text + "   "));
    QVERIFY(!orvanta::ui::ParseRememberedFonts(text + text));
    // Copies text because it is const; the NUL at byte 30 must not end the parse early and leave a
    // record that passes.
    QVERIFY(!orvanta::ui::ParseRememberedFonts(std::string(text).insert(30, 1, '\0')));
    // Padding lines are added until the body passes 262144 bytes (256 KiB), then a matching
    // checksum is appended, so only the size limit can refuse it.
    std::string huge = Body(text);
    while (huge.size() <= 256 * 1024) huge += "absent /tmp/orvanta-padding\n";
    QVERIFY(!orvanta::ui::ParseRememberedFonts(WithChecksum(huge)));
  }

  void cacheLivesUnderTheUsersCacheFolder_data() {
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("path");
    // Going by these rows, XDG_CACHE_HOME is used only when absolute, doubled and trailing slashes
    // are dropped, and HOME with ".cache" is the fallback; with neither absolute the path is
    // empty.
    QTest::newRow("XDG_CACHE_HOME") << "/c" << "/home/p" << "/c/orvanta/fonts";
    QTest::newRow("HOME alone") << "" << "/home/p" << "/home/p/.cache/orvanta/fonts";
    QTest::newRow("HOME with a trailing slash") << "" << "/home/p/" << "/home/p/.cache/orvanta/fonts";
    QTest::newRow("XDG_CACHE_HOME with slashes") << "//c//" << "/home/p" << "/c/orvanta/fonts";
    QTest::newRow("HOME with a newline") << "" << "/home/p\nq" << "/home/p\nq/.cache/orvanta/fonts";
    QTest::newRow("relative XDG ignored") << "cache" << "/home/p" << "/home/p/.cache/orvanta/fonts";
    QTest::newRow("no usable folder") << "cache" << "home" << "";
  }

  void cacheLivesUnderTheUsersCacheFolder() {
    QFETCH(QString, xdg);
    QFETCH(QString, home);
    QFETCH(QString, path);
    orvanta::ui::FontEnvironment environment;
    // An empty row value leaves XDG_CACHE_HOME unset rather than set and empty.
    if (!xdg.isEmpty()) Set(environment, "XDG_CACHE_HOME", xdg.toStdString());
    Set(environment, "HOME", home.toStdString());
    QCOMPARE(QString::fromStdString(orvanta::ui::FontCachePath(environment)), path);
  }

  // The file is read only when it is a regular file of the user's, not a
  // link, and small; a FIFO or a device never makes the start-up wait.
  void onlyAPlainFileOfTheUsersIsRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("read");
    QTest::newRow("regular file") << "regular" << true;
    QTest::newRow("largest record") << "largest" << true;
    QTest::newRow("too large") << "too-large" << false;
    QTest::newRow("link to a regular file") << "link" << false;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("FIFO through a linked folder") << "fifo-in-linked-folder" << false;
    QTest::newRow("device") << "device" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("another user's file") << "other-owner" << false;
    QTest::newRow("missing") << "missing" << false;
  }

  void onlyAPlainFileOfTheUsersIsRead() {
    QFETCH(QString, kind);
    QFETCH(bool, read);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = dir.path().toStdString();
    std::string path = root + "/fonts";
    const std::string text = "orvanta-font-cache 2\n";
    // The header line alone is enough: ReadCacheFile returns the raw text and does not parse it.
    if (kind == "regular" || kind == "other-owner") {
      WriteText(path, text);
      if (kind == "other-owner") {
        if (::geteuid() != 0) QSKIP("giving a file to another user needs root");
        // Gives the file to a uid and gid other than the test's, which needs root, hence the skip.
        QCOMPARE(::chown(path.c_str(), 65534, 65534), 0);
      }
    } else if (kind == "largest" || kind == "too-large") {
      // 262144 bytes are read and 262145 are refused, so the size limit is inclusive.
      WriteText(path, std::string(256 * 1024 + (kind == "too-large" ? 1 : 0), 'x'));
    } else if (kind == "link") {
      WriteText(root + "/target", text);
      // The link is the cache path itself, and its target is a readable regular file.
      QCOMPARE(::symlink((root + "/target").c_str(), path.c_str()), 0);
    } else if (kind == "fifo") {
      QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "fifo-in-linked-folder") {
      QCOMPARE(::mkdir((root + "/elsewhere").c_str(), 0700), 0);
      QCOMPARE(::mkfifo((root + "/elsewhere/fonts").c_str(), 0600), 0);
      // Only the folder is a link, and the last component is a FIFO, so checks on the final file
      // alone would not be enough.
      QCOMPARE(::symlink((root + "/elsewhere").c_str(), (root + "/orvanta").c_str()), 0);
      path = root + "/orvanta/fonts";
    } else if (kind == "device") {
      if (::geteuid() != 0) QSKIP("making a device node needs root");
      QCOMPARE(::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)), 0);  // like /dev/zero
    } else if (kind == "folder") {
      QCOMPARE(::mkdir(path.c_str(), 0700), 0);
    }
    // For every refused kind the result must be empty rather than an error or a wait.
    const std::optional<std::string> got = orvanta::ui::ReadCacheFile(path);
    QCOMPARE(got.has_value(), read);
    // Only the regular row dereferences got; the largest row is read but its contents are not
    // compared.
    if (kind == "regular") QCOMPARE(*got, text);
  }

  // Written whole, private, through folders made private, and the
  // temporary files a killed write left behind are gone afterwards.
  void writtenAsTheXdgRulesAsk() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = dir.path().toStdString();
    // QTemporaryDir creates the folder with mode 0700, so it is set to 0755 here to let the later
    // check tell that an existing folder is left untouched.
    QCOMPARE(::chmod(root.c_str(), 0755), 0);
    const std::string path = root + "/cache/orvanta/fonts";
    // Neither cache nor cache/orvanta exists yet; the write must create both.
    QVERIFY(orvanta::ui::WriteCacheFile(path, "text\n"));
    QCOMPARE(orvanta::ui::ReadCacheFile(path).value_or(""), std::string("text\n"));
    struct stat info {};
    for (const std::string& folder : {root + "/cache", root + "/cache/orvanta"}) {
      QCOMPARE(::stat(folder.c_str(), &info), 0);
      QCOMPARE(info.st_mode & 0777, 0700u);
    }
    QCOMPARE(::stat(root.c_str(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0755u);  // a folder that was there is left as it was
    QCOMPARE(::stat(path.c_str(), &info), 0);
    // Only the group and other bits are checked: the file must grant them nothing.
    QCOMPARE(info.st_mode & 0077, 0u);

    const std::string folder = root + "/cache/orvanta/";
    // Going by the checks below, only names made of the cache file's name, a dot and exactly six
    // letters or digits are removed. Four or seven characters, or another prefix, are kept.
    for (const char* name : {"fonts.Ab12Cd", "fonts.zzzzzz", "fonts.keep", "fonts.ABCDEFG", "other.Ab12Cd"}) {
      WriteText(folder + name, "left over\n");
    }
    QVERIFY(orvanta::ui::WriteCacheFile(path, "again\n"));
    QCOMPARE(orvanta::ui::ReadCacheFile(path).value_or(""), std::string("again\n"));
    QVERIFY(!QFile::exists(QString::fromStdString(folder + "fonts.Ab12Cd")));
    QVERIFY(!QFile::exists(QString::fromStdString(folder + "fonts.zzzzzz")));
    // Not the name of one of its temporary files: kept.
    QVERIFY(QFile::exists(QString::fromStdString(folder + "fonts.keep")));
    QVERIFY(QFile::exists(QString::fromStdString(folder + "fonts.ABCDEFG")));
    QVERIFY(QFile::exists(QString::fromStdString(folder + "other.Ab12Cd")));
    // The four files are fonts, fonts.keep, fonts.ABCDEFG and other.Ab12Cd.
    QCOMPARE(QDir(QString::fromStdString(folder)).entryList(QDir::Files).size(), 4);

    // /proc does not allow the folders to be created, so the write must report failure.
    QVERIFY(!orvanta::ui::WriteCacheFile("/proc/orvanta/fonts", "text\n"));
  }

  // Stamps and digests: a file's times outside 1970..2262 are kept as they
  // are (no nanosecond count that overflows), and the digest sees a change
  // at the start, in the middle or at the end of a face file.
  void stampsAndDigestsOfFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.path().toStdString() + "/face.ttf";
    std::string bytes(100000, 'a');
    WriteText(path, bytes);
    for (const std::int64_t seconds : {std::int64_t{-315619200}, std::int64_t{10413792000}}) {
      // Sets access and modification times, both with 5 nanoseconds; flag 0 follows links.
      const timespec times[2] = {{static_cast<time_t>(seconds), 5}, {static_cast<time_t>(seconds), 5}};
      QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
      const std::optional<FileStamp> stamp = orvanta::ui::StampOf(path);
      QVERIFY(stamp);
      QCOMPARE(stamp->modified.seconds, seconds);
      QCOMPARE(stamp->modified.nanoseconds, std::int64_t{5});
    }
    const std::optional<std::uint64_t> digest = orvanta::ui::DigestOfFace(path);
    QVERIFY(digest);
    // Changes the first byte, byte 50000 and byte 99999 of the 100000, one at a time.
    for (const std::size_t at : {std::size_t{0}, bytes.size() / 2, bytes.size() - 1}) {
      std::string changed = bytes;
      changed[at] = 'b';
      WriteText(path, changed);
      QVERIFY2(orvanta::ui::DigestOfFace(path) != digest, qPrintable(QString::number(at)));
    }
    // Rewriting the original bytes updates the file's times, yet the digest must come back equal,
    // so it depends on content alone.
    WriteText(path, bytes);
    QCOMPARE(orvanta::ui::DigestOfFace(path), digest);
    // A folder is not a face file, so it gives no digest.
    QVERIFY(!orvanta::ui::DigestOfFace(dir.path().toStdString()));
  }

  void plainPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("plain");
    QTest::newRow("plain") << "/usr/share/fonts" << "/usr/share/fonts";
    QTest::newRow("doubled and trailing slashes") << "//usr//share/fonts/" << "/usr/share/fonts";
    QTest::newRow("dot") << "/usr/./share/." << "/usr/share";
    // Plainness is lexical: ".." drops the component before it, "." and extra slashes go, and ".."
    // at the root stays at the root.
    QTest::newRow("dot-dot") << "/usr/share/../../etc/fonts" << "/etc/fonts";
    QTest::newRow("above the root") << "/../etc" << "/etc";
    QTest::newRow("root") << "/" << "/";
    // Relative paths are returned unchanged, ".." included.
    QTest::newRow("relative stays") << "fonts/../x" << "fonts/../x";
  }

  void plainPaths() {
    QFETCH(QString, path);
    QFETCH(QString, plain);
    QCOMPARE(QString::fromStdString(orvanta::ui::PlainPath(path.toStdString())), plain);
  }
};

// All tests work on strings and files, so the runner creates a QCoreApplication and needs no
// display.
QTEST_GUILESS_MAIN(FontCacheTest)
#include "test_font_cache.moc"
