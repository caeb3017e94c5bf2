// The remembered face's file as hostile input: one table, a row for each
// way the file (or what it names, or the environment) can differ from what
// a start-up wrote. Each row starts from a good record written by a first
// start-up, does its damage, starts the game and states
//   - the start-up taken: "quick" (the record trusted) or "full";
//   - the face drawn: "game" (the game's face, pixel for pixel) or "other"
//     (another face: what Qt itself draws there, never the record's);
//     either way the drawing is the one Qt draws with every font;
//   - the file afterwards: "rewritten" (a good record, which the next
//     start-up trusts), "unchanged" or "none".
// The fonts are private copies, in a private fontconfig configuration with
// the system's rules, so that a row may damage them.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "font_cache.h"
#include "font_face_run.h"

using orvanta::test::DriverRun;
using orvanta::ui::ConfigurationKind;
using orvanta::ui::RememberedFonts;

namespace {

// The bytes of a regular file (never opening a FIFO or a device).
QByteArray ReadAll(const QString& path) {
  // isFile() is false for a FIFO, a device or a missing path, so those give an empty array and
  // open() is never reached; a FIFO therefore cannot block the read.
  if (!QFileInfo(path).isFile()) return {};
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens and every byte is written; an empty array truncates the file to
// zero bytes and still succeeds.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Overwrites a file in place, keeping its size, and puts its times back,
// as bit rot or a botched copy would leave it.
bool OverwriteInPlace(const QString& path, const QByteArray& bytes) {
  // The access and modification times are saved first so they can be restored once the bytes have
  // changed.
  struct stat before {};
  if (::stat(path.toLocal8Bit().constData(), &before) != 0) return false;
  {
    // Opening for both input and output neither creates nor truncates the file: a missing file
    // makes the stream fail, and bytes shorter than the file leave its tail as it was.
    std::fstream file(path.toStdString(), std::ios::in | std::ios::out | std::ios::binary);
    file.write(bytes.constData(), bytes.size());
    // The stream state covers both a failed open and a failed write.
    if (!file) return false;
  }
  // Only the access and modification times are restored; the change time moves anyway, so the file
  // looks untouched only to a check of size and mtime.
  const timespec times[2] = {before.st_atim, before.st_mtim};
  return ::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0) == 0;
}

bool SetModified(const QString& path, std::int64_t seconds) {
  // Both the access and modification times are set to the same whole second, with zero
  // nanoseconds; a negative count is before the epoch.
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  return ::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0) == 0;
}

}  // namespace

// Each row of hostileRecords starts from a fresh record made by FreshRecord, damages the record,
// the face or the environment, then compares three driver runs: game, plain and a second game.
class HostileFontCacheTest : public QObject {
  Q_OBJECT

 private:
  // Fonts, configuration, home, cache and every driver picture live under this one folder, so no
  // row touches the real user's files.
  QTemporaryDir dir_;
  QImage reference_;  // the game's face, named directly

  // Paths are built under dir_; a relative name such as "fonts/game" becomes a path inside the
  // temporary folder.
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // This is the record's location when XDG_CACHE_HOME points at Path("cache"); the HOME and
  // XDG_CACHE_HOME rows redirect it.
  QString CacheFile() const { return Path(QStringLiteral("cache/orvanta/fonts")); }
  // This is the game's face as a private copy, so rows may damage its bytes or dates and restore
  // them from pristine-ipagp.ttf.
  QString Face() const { return Path(QStringLiteral("fonts/game/ipagp.ttf")); }

  QProcessEnvironment Environment() const {
    QProcessEnvironment environment =
        orvanta::test::DriverEnvironment(Path(QStringLiteral("home")), Path(QStringLiteral("cache")));
    // FONTCONFIG_FILE makes every driver run read the private fonts.conf written in initTestCase
    // instead of the system one.
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), Path(QStringLiteral("fonts.conf")));
    return environment;
  }

  DriverRun Run(const QString& mode, const QProcessEnvironment& environment) {
    // The picture file is named after the mode, so a later run in the same mode overwrites the
    // earlier one.
    return orvanta::test::RunDriver(mode, environment, Path(mode + QStringLiteral(".png")));
  }

  // The record as a first start-up writes it.
  QByteArray FreshRecord() {
    // Without the record, the next game run has to take the full start-up and write a new one.
    QFile::remove(CacheFile());
    const DriverRun run = Run(QStringLiteral("game"), Environment());
    // An empty array means the run did not start full, so what is on disk was not freshly written
    // by this call.
    return run.start == QStringLiteral("full") ? ReadAll(CacheFile()) : QByteArray();
  }

  // The record changed as a forger would, with a right checksum.
  static QByteArray Forged(const QByteArray& good, const std::function<void(RememberedFonts&)>& change) {
    // A record that does not parse gives an empty array, which the forge lambda in hostileRecords
    // rejects.
    std::optional<RememberedFonts> fonts = orvanta::ui::ParseRememberedFonts(good.toStdString());
    if (!fonts) return {};
    change(*fonts);
    return QByteArray::fromStdString(orvanta::ui::FormatRememberedFonts(*fonts));
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // The game's face and the second Japanese face in folders of their own.
    for (const char* folder : {"fonts/game", "fonts/other", "home"}) QVERIFY(QDir().mkpath(Path(folder)));
    const QString ipa = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/");
    QVERIFY(QFile::copy(ipa + "ipagp.ttf", Face()));
    // The second face sits in its own folder, which quickStartHoldsAFallbackFace expects as the
    // single fallback.
    QVERIFY(QFile::copy(ipa + "ipag.ttf", Path(QStringLiteral("fonts/other/ipag.ttf"))));
    // This untouched copy is the source for restoring the face's bytes and modification time after
    // a row damages them.
    QVERIFY(QFile::copy(Face(), Path(QStringLiteral("pristine-ipagp.ttf"))));
    // Private fonts.conf: it names the parent of the game and other folders, the DejaVu folder and
    // ~/.fonts, and includes the system rules; "font folder appeared" makes ~/.fonts exist.
    QVERIFY(WriteAll(Path(QStringLiteral("fonts.conf")),
                     QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>%1/fonts</dir>\n"
                                    "<dir>/usr/share/fonts/truetype/dejavu</dir>\n<dir>~/.fonts</dir>\n"
                                    "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                                    "<cachedir>%1/fontconfig-cache</cachedir>\n"
                                    "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n</fontconfig>\n")
                         .arg(dir_.path())
                         .toUtf8()));
    // An XML file of rules that fontconfig would load: antialiasing off.
    QVERIFY(WriteAll(Path(QStringLiteral("foreign.conf")),
                     "<?xml version=\"1.0\"?>\n<fontconfig><match target=\"font\"><edit name=\"antialias\" "
                     "mode=\"assign\"><bool>false</bool></edit></match></fontconfig>\n"));
    // The reference run gives the pixels the game's face must match in every row that expects
    // "game".
    const DriverRun reference = Run(QStringLiteral("reference"), Environment());
    QCOMPARE(reference.exitCode, 0);
    reference_ = reference.image;
    QVERIFY(orvanta::test::HasInk(reference_));
    QVERIFY2(!FreshRecord().isEmpty(), "a first start-up remembers the face");
    // A second game run right after FreshRecord must trust the record, so every row starts from a
    // record that works.
    QCOMPARE(Run(QStringLiteral("game"), Environment()).start, QStringLiteral("quick"));
  }

  void hostileRecords_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("after");
    // The row name doubles as the damage value, so hostileRecords picks its branch by the same
    // string that names the row.
    const auto row = [](const char* name, const char* start, const char* face, const char* after) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(start) << QString::fromLatin1(face)
                          << QString::fromLatin1(after);
    };
    row("untouched", "quick", "game", "unchanged");
    // The file itself.
    row("no record", "full", "game", "rewritten");
    row("empty", "full", "game", "rewritten");
    row("garbage", "full", "game", "rewritten");
    row("cut at a line", "full", "game", "rewritten");
    row("cut mid-line", "full", "game", "rewritten");
    row("padded", "full", "game", "rewritten");
    row("repeated", "full", "game", "rewritten");
    row("two lines swapped", "full", "game", "rewritten");
    row("one byte changed", "full", "game", "rewritten");
    row("too large", "full", "game", "rewritten");
    row("FIFO", "full", "game", "rewritten");
    row("FIFO through a linked folder", "full", "game", "rewritten");
    row("device", "full", "game", "rewritten");
    row("link to a good record", "full", "game", "rewritten");
    row("another user's file", "full", "game", "rewritten");
    row("leftover temporary file", "full", "game", "rewritten");
    // Well-formed records, with a right checksum, that do not hold.
    row("foreign cachedir", "full", "game", "rewritten");
    row("cachedir left out", "full", "game", "rewritten");
    row("foreign rule", "full", "game", "rewritten");
    row("rule naming a file that is no XML", "full", "game", "rewritten");
    row("rule left out", "full", "game", "rewritten");
    row("face file missing", "full", "game", "rewritten");
    row("face file of another size", "full", "game", "rewritten");
    row("face digest differs", "full", "game", "rewritten");
    row("face is another font file", "full", "game", "rewritten");
    row("family not in the face file", "full", "game", "rewritten");
    row("face in a folder the configuration does not name", "full", "game", "rewritten");
    row("font folder appeared", "full", "game", "rewritten");
    row("font folder changed", "full", "game", "rewritten");
    row("player's configuration appeared", "full", "game", "rewritten");
    // What the record names, changed.
    row("face damaged in place", "full", "other", "unchanged");
    row("face dated 1960", "full", "game", "rewritten");
    row("face dated 2300", "full", "game", "rewritten");
    // The environment.
    row("XDG_CONFIG_HOME rejecting the face", "full", "other", "rewritten");
    row("XDG_DATA_HOME", "full", "game", "rewritten");
    row("FONTCONFIG_PATH", "full", "game", "rewritten");
    row("LANG", "full", "game", "rewritten");
    row("HOME with a trailing slash", "full", "game", "rewritten");
    row("HOME with a newline", "full", "game", "rewritten");
    // A relative HOME leaves nowhere to keep the record, so no file is expected.
    row("HOME relative", "full", "game", "none");
    row("XDG_CACHE_HOME relative", "full", "game", "none");
    // The player's file changes drawing options and family preferences together, so the game falls
    // back to full, but the record is left as it was.
    row("player's file mixing match and choices", "full", "other", "unchanged");
  }

  void hostileRecords() {
    QFETCH(QString, damage);
    QFETCH(QString, start);
    QFETCH(QString, face);
    QFETCH(QString, after);
    // Each row gets a new record, so damage from an earlier row cannot carry over through the
    // cache file.
    const QByteArray good = FreshRecord();
    QVERIFY(!good.isEmpty());
    QProcessEnvironment environment = Environment();
    // The HOME and XDG_CACHE_HOME rows change this, and every later read and check uses the new
    // path, or an empty one.
    QString cacheFile = CacheFile();
    // Every forged row must yield a record that parses and differs from good, so a change that did
    // nothing fails the row.
    const auto forge = [&](const std::function<void(RememberedFonts&)>& change) {
      const QByteArray forged = Forged(good, change);
      QVERIFY(!forged.isEmpty() && forged != good);
      QVERIFY(WriteAll(cacheFile, forged));
    };
    const QString evil = Path(QStringLiteral("evil"));

    if (damage == "untouched") {
    } else if (damage == "no record") {
      QVERIFY(QFile::remove(cacheFile));
    } else if (damage == "empty") {
      QVERIFY(WriteAll(cacheFile, {}));
    } else if (damage == "garbage") {
      // The explicit length of 24 keeps the embedded nul bytes, which the plain const char*
      // constructor would stop at.
      QVERIFY(WriteAll(cacheFile, QByteArray("\x89PNG\r\n\x1a\n\0\0 not a record\n", 24)));
    } else if (damage == "cut at a line") {
      // This keeps everything up to and including the newline before the first "config " line;
      // without such a line indexOf gives -1 and an empty record is written.
      QVERIFY(WriteAll(cacheFile, good.left(good.indexOf("\nconfig ") + 1)));
    } else if (damage == "cut mid-line") {
      // Dropping the last five bytes ends the record partway through its final line.
      QVERIFY(WriteAll(cacheFile, good.left(good.size() - 5)));
    } else if (damage == "padded") {
      QVERIFY(WriteAll(cacheFile, good + '\n'));
    } else if (damage == "repeated") {
      QVERIFY(WriteAll(cacheFile, good + good));
    } else if (damage == "two lines swapped") {
      QList<QByteArray> lines = good.split('\n');
      qsizetype first = 0;
      while (first < lines.size() && !lines[first].startsWith("fontdir ")) ++first;
      // The record must hold two consecutive fontdir lines, or the swap would not test order.
      QVERIFY(first + 1 < lines.size() && lines[first + 1].startsWith("fontdir "));
      lines.swapItemsAt(first, first + 1);
      QVERIFY(WriteAll(cacheFile, lines.join('\n')));
    } else if (damage == "one byte changed") {
      QByteArray bad = good;
      // The first byte of the family value is replaced; this relies on a "family " line, since -1
      // + 7 would hit byte 6 instead.
      bad[bad.indexOf("family ") + 7] = 'X';
      QVERIFY(WriteAll(cacheFile, bad));
    } else if (damage == "too large") {
      // 300 * 1024 = 307200 filler bytes follow an otherwise good record.
      QVERIFY(WriteAll(cacheFile, good + QByteArray(300 * 1024, '#')));
    } else if (damage == "FIFO") {
      QVERIFY(QFile::remove(cacheFile));
      QCOMPARE(::mkfifo(cacheFile.toLocal8Bit().constData(), 0600), 0);
    } else if (damage == "FIFO through a linked folder") {
      QVERIFY(QDir().mkpath(Path("elsewhere")));
      QCOMPARE(::mkfifo(Path("elsewhere/fonts").toLocal8Bit().constData(), 0600), 0);
      // The orvanta cache folder is replaced by a link to elsewhere, so the record's path ends at
      // the FIFO through the link.
      QVERIFY(QDir(Path("cache/orvanta")).removeRecursively());
      QVERIFY(QFile::link(Path("elsewhere"), Path("cache/orvanta")));
    } else if (damage == "device") {
      if (::geteuid() != 0) QSKIP("making a device node needs root");
      QVERIFY(QFile::remove(cacheFile));
      // The device sits where the record was, so an unchecked read would never end.
      QCOMPARE(::mknod(cacheFile.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 5)), 0);  // like /dev/zero
    } else if (damage == "link to a good record") {
      QVERIFY(WriteAll(Path("linked-record"), good));
      QVERIFY(QFile::remove(cacheFile));
      QVERIFY(QFile::link(Path("linked-record"), cacheFile));
    } else if (damage == "another user's file") {
      if (::geteuid() != 0) QSKIP("giving a file to another user needs root");
      // The record is given to ids other than root's, which only root may do.
      QCOMPARE(::chown(cacheFile.toLocal8Bit().constData(), 65534, 65534), 0);
    } else if (damage == "leftover temporary file") {
      QVERIFY(QFile::remove(cacheFile));
      QVERIFY(WriteAll(cacheFile + ".Ab12Cd", good.left(100)));
    } else if (damage == "foreign cachedir") {
      forge([&evil](RememberedFonts& fonts) { fonts.cacheDirs.push_back((evil + "/a/b").toStdString()); });
    } else if (damage == "cachedir left out") {
      forge([](RememberedFonts& fonts) { fonts.cacheDirs.pop_back(); });
    } else if (damage == "foreign rule" || damage == "rule naming a file that is no XML") {
      // Both files exist, so StampOf can stamp them; /etc/ld.so.conf is a readable file that is
      // not fontconfig XML.
      const std::string rule = damage == "foreign rule" ? Path("foreign.conf").toStdString() : "/etc/ld.so.conf";
      const std::optional<orvanta::ui::FileStamp> stamp = orvanta::ui::StampOf(rule);
      QVERIFY(stamp);
      forge([&stamp](RememberedFonts& fonts) { fonts.configuration.push_back({ConfigurationKind::Rules, *stamp}); });
    } else if (damage == "rule left out") {
      forge([](RememberedFonts& fonts) {
        const auto rule = std::find_if(fonts.configuration.begin(), fonts.configuration.end(),
                                       [](const auto& entry) { return entry.kind == ConfigurationKind::Rules; });
        // Only the first Rules entry is removed; a record without one would make forge fail,
        // because nothing changed.
        if (rule != fonts.configuration.end()) fonts.configuration.erase(rule);
      });
    } else if (damage == "face file missing") {
      // Only the path changes, so the size and digest still describe the real face.
      forge([this](RememberedFonts& fonts) { fonts.faces[0].stamp.path = Path("fonts/game/gone.ttf").toStdString(); });
    } else if (damage == "face file of another size") {
      forge([](RememberedFonts& fonts) { fonts.faces[0].stamp.size += 1; });
    } else if (damage == "face digest differs") {
      // The lowest bit of the digest is flipped; every other field stays true.
      forge([](RememberedFonts& fonts) { fonts.faces[0].digest ^= 1; });
    } else if (damage == "face is another font file") {
      // A real font file, its stamp and digest true, in a folder the
      // configuration names: but not the face.
      const std::string other = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
      forge([&other](RememberedFonts& fonts) {
        // The dereferences rely on StampOf and DigestOfFace succeeding for the DejaVu file.
        fonts.faces[0] = {*orvanta::ui::StampOf(other), *orvanta::ui::DigestOfFace(other)};
      });
    } else if (damage == "face in a folder the configuration does not name") {
      // The face itself, copied where no <dir> leads, its stamp and digest
      // true and its folder listed as a font folder.
      QVERIFY(QDir().mkpath(Path("unlisted")));
      // QFile::copy does not overwrite, so a copy left by an earlier run must go first.
      QFile::remove(Path("unlisted/ipagp.ttf"));
      QVERIFY(QFile::copy(Face(), Path("unlisted/ipagp.ttf")));
      const std::string copy = Path("unlisted/ipagp.ttf").toStdString();
      forge([&copy, this](RememberedFonts& fonts) {
        fonts.faces[0] = {*orvanta::ui::StampOf(copy), *orvanta::ui::DigestOfFace(copy)};
        fonts.fontDirs.push_back(*orvanta::ui::StampOf(Path("unlisted").toStdString()));
      });
    } else if (damage == "family not in the face file") {
      // The rest of the record is left untouched; only the family is changed to one the copied
      // face file does not hold.
      forge([](RememberedFonts& fonts) { fonts.family = "Noto Sans CJK JP"; });
    } else if (damage == "font folder appeared") {
      // fonts.conf names ~/.fonts, so creating the folder adds a font folder that the record did
      // not list.
      QVERIFY(QDir().mkpath(Path("home/.fonts")));
    } else if (damage == "player's configuration appeared") {
      QVERIFY(QDir().mkpath(Path("home/.config/fontconfig")));
      QVERIFY(WriteAll(Path("home/.config/fontconfig/fonts.conf"), "<?xml version=\"1.0\"?>\n<fontconfig/>\n"));
    } else if (damage == "font folder changed") {
      // A new entry changes the listed fonts folder itself without touching any face.
      QVERIFY(WriteAll(Path("fonts/new.txt"), "a file added to a font folder\n"));
    } else if (damage == "face damaged in place") {
      // The noise is exactly as long as the face, so the stamp still matches and only the contents
      // differ.
      QByteArray noise(static_cast<qsizetype>(QFileInfo(Face()).size()), '\0');
      for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) >> 3);
      QVERIFY(OverwriteInPlace(Face(), noise));
    } else if (damage == "face dated 1960") {
      // This time is negative, before the epoch.
      QVERIFY(SetModified(Face(), -315619200));
    } else if (damage == "face dated 2300") {
      // This count is beyond what a 32-bit signed time can hold.
      QVERIFY(SetModified(Face(), 10413792000));
    } else if (damage == "XDG_CONFIG_HOME rejecting the face") {
      QVERIFY(QDir().mkpath(Path("xdg-config/fontconfig")));
      // The rule rejects any file ending in /ipagp.ttf, so even a full start-up cannot draw with
      // the game's face.
      QVERIFY(WriteAll(Path("xdg-config/fontconfig/fonts.conf"),
                       "<?xml version=\"1.0\"?>\n<fontconfig><selectfont><rejectfont><glob>*/ipagp.ttf</glob>"
                       "</rejectfont></selectfont></fontconfig>\n"));
      environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("xdg-config"));
    } else if (damage == "XDG_DATA_HOME") {
      environment.insert(QStringLiteral("XDG_DATA_HOME"), Path("data"));
    } else if (damage == "FONTCONFIG_PATH") {
      environment.insert(QStringLiteral("FONTCONFIG_PATH"), Path("nowhere"));
    } else if (damage == "LANG") {
      // LANG is always switched to a value other than its current one, whatever that was.
      environment.insert(QStringLiteral("LANG"), environment.value("LANG") == "C" ? "C.UTF-8" : "C");
    } else if (damage.startsWith("HOME")) {
      const QString home = damage == "HOME with a trailing slash" ? Path("home2") + '/'
                           : damage == "HOME with a newline"      ? Path("home\nline")
                                                                  : QStringLiteral("relative/home");
      if (home.startsWith('/')) QVERIFY(QDir().mkpath(home));
      environment.insert(QStringLiteral("HOME"), home);
      // Without XDG_CACHE_HOME the record goes under HOME/.cache.
      environment.remove(QStringLiteral("XDG_CACHE_HOME"));
      // cleanPath folds the double slash of the trailing-slash row: ".../home2/" +
      // "/.cache/orvanta/fonts" becomes ".../home2/.cache/orvanta/fonts". A relative HOME leaves
      // the path empty, and ReadAll then gives an empty array.
      cacheFile = home.startsWith('/') ? QDir::cleanPath(home + "/.cache/orvanta/fonts") : QString();
    } else if (damage == "XDG_CACHE_HOME relative") {
      // The game keeps its record under HOME then, but fontconfig would take
      // the relative folder as one of its cache folders.
      environment.insert(QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("relative/cache"));
      // The record stays under HOME here, so only fontconfig's cache location is relative.
      cacheFile = Path("home/.cache/orvanta/fonts");
    } else if (damage == "player's file mixing match and choices") {
      QVERIFY(QDir().mkpath(Path("mixing/fontconfig")));
      QVERIFY(WriteAll(Path("mixing/fontconfig/fonts.conf"),
                       "<?xml version=\"1.0\"?>\n<fontconfig><match target=\"font\"><edit name=\"antialias\" "
                       "mode=\"assign\"><bool>false</bool></edit></match><alias><family>serif</family><prefer>"
                       "<family>IPAPGothic</family></prefer></alias></fontconfig>\n"));
      // XDG_CONFIG_HOME points fontconfig at the player's file written just above.
      environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("mixing"));
    } else {
      QFAIL("unknown damage");
    }
    // The snapshot is taken after the damage, so "unchanged" means the game itself did not touch
    // the file.
    const QByteArray before = ReadAll(cacheFile);

    const DriverRun run = Run(QStringLiteral("game"), environment);
    // The plain run shows what Qt draws with every font in the same environment, which is the
    // pixel standard for the game run.
    const DriverRun plain = Run(QStringLiteral("plain"), environment);
    // This is read after both runs, so it holds what the game run left.
    const QByteArray afterwards = ReadAll(cacheFile);
    // A link or special file does not count as rewritten, even when the bytes it leads to parse.
    const bool rewrittenFile = !cacheFile.isEmpty() && QFileInfo(cacheFile).isFile() && !QFileInfo(cacheFile).isSymLink() &&
                               orvanta::ui::ParseRememberedFonts(afterwards.toStdString()).has_value();
    // The next run shows whether what the first run left is trusted.
    const DriverRun next = Run(QStringLiteral("game"), environment);

    // Put back what the row changed.
    if (damage == "face damaged in place") QVERIFY(OverwriteInPlace(Face(), ReadAll(Path("pristine-ipagp.ttf"))));
    // The modification time comes back from the pristine copy, made from the face before any row
    // ran.
    if (damage.startsWith("face dated")) QVERIFY(SetModified(Face(), QFileInfo(Path("pristine-ipagp.ttf")).lastModified().toSecsSinceEpoch()));
    if (damage == "FIFO through a linked folder") {
      QVERIFY(QFile::remove(Path("cache/orvanta")));
      QVERIFY(QDir(Path("elsewhere")).removeRecursively());
    }
    // These clean-ups run for every row; removing a folder or file that does not exist has no
    // effect.
    QDir(Path("home/.fonts")).removeRecursively();
    QDir(Path("home/.config")).removeRecursively();
    QFile::remove(Path("fonts/new.txt"));

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(run.start, start);
    // Whatever face is drawn, it has to be Qt's own choice with every font.
    QVERIFY2(run.image == plain.image, "the drawing differs from the one with every font");
    QVERIFY(orvanta::test::HasInk(run.image));
    // The picture matches the game's face exactly when the row expects "game"; for "other" it must
    // differ.
    QCOMPARE(run.image == reference_, face == QStringLiteral("game"));
    QVERIFY2(!QDir(evil).exists(), "nothing is written where the record says");
    if (after == QStringLiteral("rewritten")) {
      QVERIFY2(rewrittenFile, "a good record is written again");
      QCOMPARE(next.start, QStringLiteral("quick"));
      QVERIFY(next.image == run.image);
      // A leftover temporary fonts.* file in the record's folder would fail this check.
      QVERIFY2(QDir(QFileInfo(cacheFile).path()).entryList({"fonts.*"}, QDir::Files).isEmpty(),
               "no temporary file is left");
    } else if (after == QStringLiteral("unchanged")) {
      // An "unchanged" row must have had a record before the run, or the comparison would prove
      // nothing.
      QVERIFY(!before.isEmpty());
      QCOMPARE(afterwards, before);
      QCOMPARE(next.start, start);
    } else {
      // With a relative HOME the path is empty, so only the relative XDG cache row checks that no
      // file exists.
      QVERIFY2(cacheFile.isEmpty() || !QFileInfo::exists(cacheFile), "no record is written");
      QCOMPARE(next.start, start);
    }
    // The file behind the link keeps the good bytes, so the record was not written through the
    // link.
    if (damage == "link to a good record") QCOMPARE(ReadAll(Path("linked-record")), good);
    if (damage == "HOME relative" || damage == "XDG_CACHE_HOME relative") {
      // Exactly one message beginning "orvanta: " is expected, not none and not one per lookup.
      QCOMPARE(run.errors.count(QStringLiteral("orvanta: ")), 1);  // said once, not silently slow
    }
    // The error output is printed on failure to show what the run reported instead.
    if (damage == "face damaged in place") QVERIFY2(run.errors.contains(QStringLiteral("damaged")), qPrintable(run.errors));
  }

  // The quick configuration holds a second Japanese face, from its own
  // folder, should the game's face fail to load.
  void quickStartHoldsAFallbackFace() {
    // A full start-up writes the record that is then parsed and checked here.
    const QByteArray good = FreshRecord();
    const std::optional<RememberedFonts> fonts = orvanta::ui::ParseRememberedFonts(good.toStdString());
    QVERIFY(fonts);
    // Exactly one fallback is expected, and it is the copy of ipag.ttf from its own folder.
    QCOMPARE(fonts->fallbacks.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(fonts->fallbacks[0].stamp.path), Path("fonts/other/ipag.ttf"));
    // This run follows FreshRecord, so it reads the same record that was just checked.
    const DriverRun quick = Run(QStringLiteral("game"), Environment());
    QCOMPARE(quick.start, QStringLiteral("quick"));
    // The families Qt gets, separated by '|', must include the fallback's family.
    QVERIFY2(quick.families.split('|').contains(QStringLiteral("IPAGothic")), qPrintable(quick.families));
    // DejaVu's folder is in fonts.conf, yet the quick configuration must leave it out.
    QVERIFY(!quick.families.split('|').contains(QStringLiteral("DejaVu Sans")));
  }
};

QTEST_GUILESS_MAIN(HostileFontCacheTest)
#include "test_hostile_font_cache.moc"
