// Reading fontconfig's configuration files as fontconfig reads them: for
// each configuration of the table, the files, cache folders and font
// folders found are exactly those fontconfig itself lists for it; what the
// reading does not follow is refused; and a file of the player's that mixes
// <match> rules with font choices is told apart.

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "face_lookup.h"
#include "fontconfig_files.h"

using orvanta::ui::ConfigurationKind;
using orvanta::ui::ConfiguredFonts;

namespace {

// Every variable that fontconfig or the reader consults. Prepare clears all of them before a row
// sets its own, so only what that row sets is in effect.
constexpr const char* kVariables[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                                      "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_CACHE_HOME",     "XDG_DATA_DIRS"};

// Drains a fontconfig string list into a vector in list order, then frees the list, so the list
// must not be used after the call. The order is kept because files and cache folders are compared
// in order.
std::vector<std::string> Strings(FcStrList* list) {
  std::vector<std::string> strings;
  while (FcChar8* item = FcStrListNext(list)) strings.emplace_back(reinterpret_cast<const char*>(item));
  FcStrListDone(list);
  return strings;
}

// Creates the parent folders first, since the stream does not create them. A failed open leaves
// the file unwritten without any error here.
void Write(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).path());
  std::ofstream(path.toStdString()) << text.toStdString();
}

// Wraps a body in the XML declaration and the fontconfig root element. An empty body gives a
// configuration that is valid and declares nothing.
QString Xml(const QString& body) { return QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n%1\n</fontconfig>\n").arg(body); }

}  // namespace

class FontconfigFilesTest : public QObject {
  Q_OBJECT

 private:
  // One temporary folder for the whole run. Each row writes only under its own subfolder of it.
  QTemporaryDir dir_;
  // The current row's folder, set by Prepare and used by the test functions for further files.
  QString root_;

  // Sets up the row's configuration and environment under a fresh folder.
  void Prepare(const QString& setup) {
    const QString name = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
                         QString::fromLatin1(QTest::currentDataTag() ? QTest::currentDataTag() : "");
    root_ = dir_.filePath(QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
    QDir().mkpath(root_ + "/home");
    for (const char* name : kVariables) qunsetenv(name);
    qputenv("HOME", (root_ + "/home").toUtf8());
    const QString user = root_ + "/home/.config/fontconfig";
    const QString own = root_ + "/fonts.conf";
    if (setup == "debian") {
      // The system's own configuration, as it is.
    } else if (setup == "user files, HOME with a trailing slash") {
      // HOME ends in a slash here, so each ~ path below is joined to it. The reader must give
      // exactly the strings fontconfig gives for that join.
      qputenv("HOME", (root_ + "/home/").toUtf8());
      // The user's main file and its conf.d rules file sit under the default user folder, beside
      // the older ~/.fonts.conf.
      Write(user + "/fonts.conf", Xml("<dir>~/myfonts/</dir><cachedir>~/fc-cache</cachedir>"));
      Write(user + "/conf.d/10-rules.conf", Xml("<match target=\"font\"><edit name=\"antialias\"><bool>false</bool></edit></match>"));
      Write(root_ + "/home/.fonts.conf", Xml("<alias><family>serif</family><prefer><family>IPAPGothic</family></prefer></alias>"));
    } else if (setup == "XDG_CONFIG_HOME") {
      qputenv("XDG_CONFIG_HOME", (root_ + "/xdg").toUtf8());
      Write(root_ + "/xdg/fontconfig/fonts.conf", Xml("<selectfont><rejectfont><glob>*/ipagp.ttf</glob></rejectfont></selectfont>"));
    } else if (setup == "XDG_CONFIG_HOME set but empty") {
      // An empty value, not an unset one. The row only checks that the reader picks the same
      // folder as fontconfig, whichever that is.
      qputenv("XDG_CONFIG_HOME", "");
      Write(user + "/fonts.conf", Xml(""));
    } else if (setup == "own main file") {
      qputenv("FONTCONFIG_FILE", own.toUtf8());
      qputenv("FONTCONFIG_PATH", (root_ + "/search").toUtf8());
      // One file exercising several paths. It has an include hidden in a comment, entity and
      // character references inside a path, xdg-prefixed folders, a relative include searched
      // along FONTCONFIG_PATH, and a missing include allowed by ignore_missing.
      Write(own, Xml(QStringLiteral("<!-- <include>/etc/never.conf</include> -->\n"
                                    "<dir>%1/fonts/a&amp;b&#x41;&#66;</dir>\n<dir prefix=\"xdg\">fonts</dir>\n"
                                    "<dir>~/.fonts</dir>\n"
                                    "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                                    "<include>searched.conf</include>\n<include ignore_missing=\"yes\">nowhere.conf</include>\n"
                                    "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n<cachedir>%1/cache/</cachedir>")
                         .arg(root_)));
      Write(root_ + "/search/searched.conf", Xml("<match><edit name=\"hinting\"><bool>true</bool></edit></match>"));
      // Set after writing but before reading. These two decide where the xdg-prefixed folder and
      // cache folder resolve.
      qputenv("XDG_DATA_HOME", (root_ + "/data").toUtf8());
      qputenv("XDG_CACHE_HOME", (root_ + "/xdg-cache").toUtf8());
    } else if (setup == "main file found along FONTCONFIG_PATH") {
      // A bare name, so it is looked for along FONTCONFIG_PATH. The first folder lacks it and the
      // second holds it.
      qputenv("FONTCONFIG_FILE", "mine.conf");
      qputenv("FONTCONFIG_PATH", (root_ + "/a:" + root_ + "/b").toUtf8());
      Write(root_ + "/b/mine.conf", Xml(QStringLiteral("<dir>%1/fonts</dir><include>conf</include>").arg(root_)));
      // The folder's files in byte order, only those of the form [0-9]*.conf,
      // and a file reached twice (through a link) read once.
      Write(root_ + "/b/conf/2-late.conf", Xml(""));
      // Byte order puts 10-early.conf before 2-late.conf, since '1' sorts below '2'. The include
      // inside it therefore reaches 2-late.conf before the folder listing would.
      Write(root_ + "/b/conf/10-early.conf", Xml(QStringLiteral("<include>%1/b/conf/2-late.conf</include>").arg(root_)));
      Write(root_ + "/b/conf/README", "not read");
      Write(root_ + "/b/conf/rules.conf", Xml(""));
      // 3-link.conf matches the pattern but leads to the same file as 2-late.conf.
      QFile::link(root_ + "/b/conf/2-late.conf", root_ + "/b/conf/3-link.conf");
    } else if (setup == "font folders reset") {
      qputenv("FONTCONFIG_FILE", own.toUtf8());
      // A folder named before reset-dirs checks that the reader drops earlier font folders the way
      // fontconfig does.
      Write(own, Xml(QStringLiteral("<dir>%1/before</dir><reset-dirs/><dir>%1/after</dir>").arg(root_)));
    } else {
      QFAIL("unknown set-up");
    }
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Runs after every row and every test function, so no variable set by one reaches the next.
  void cleanup() {
    for (const char* name : kVariables) qunsetenv(name);
  }

  void readsWhatFontconfigReads_data() {
    QTest::addColumn<QString>("setup");
    for (const char* setup : {"debian", "user files, HOME with a trailing slash", "XDG_CONFIG_HOME",
                              "XDG_CONFIG_HOME set but empty", "own main file", "main file found along FONTCONFIG_PATH",
                              "font folders reset"}) {
      QTest::newRow(setup) << QString::fromLatin1(setup);
    }
  }

  // Reads through the reader first, then has fontconfig parse the same environment into a fresh
  // configuration. Files and cache folders must match in order. Font folders are compared as sets.
  // Every row must stay separable.
  void readsWhatFontconfigReads() {
    QFETCH(QString, setup);
    Prepare(setup);
    const std::optional<ConfiguredFonts> read = orvanta::ui::ReadFontconfigFiles(orvanta::ui::CurrentFontEnvironment());
    FcConfig* config = FcConfigCreate();
    // A null name loads the main file that fontconfig picks from the environment. FcTrue makes
    // parse errors count as failure.
    QVERIFY(FcConfigParseAndLoad(config, nullptr, FcTrue));
    const std::vector<std::string> files = Strings(FcConfigGetConfigFiles(config));
    const std::vector<std::string> cacheDirs = Strings(FcConfigGetCacheDirs(config));
    std::vector<std::string> fontDirs = Strings(FcConfigGetFontDirs(config));
    // The lists were already turned into vectors, so destroying the configuration here loses
    // nothing compared below.
    FcConfigDestroy(config);
    QVERIFY(read);
    std::vector<std::string> readFiles;
    for (const auto& file : read->files) readFiles.push_back(file.path);
    QCOMPARE(readFiles, files);
    QCOMPARE(read->cacheDirs, cacheDirs);
    std::vector<std::string> readDirs = read->fontDirs;
    // Both sides are sorted, so only which folders appear matters, not their order.
    std::sort(readDirs.begin(), readDirs.end());
    std::sort(fontDirs.begin(), fontDirs.end());
    QCOMPARE(readDirs, fontDirs);
    QVERIFY(read->separable);
  }

  // What each file does: a folder, a file that only sets how fonts are
  // drawn (loaded with the face), or one that chooses among fonts.
  void tellsRulesFromChoices() {
    Prepare("user files, HOME with a trailing slash");
    const std::optional<ConfiguredFonts> read = orvanta::ui::ReadFontconfigFiles(orvanta::ui::CurrentFontEnvironment());
    QVERIFY(read);
    // Gives the kind of the first file whose path ends with the suffix. It falls back to Choices
    // when none does.
    const auto kindOf = [&read](const std::string& end) {
      for (const auto& file : read->files) {
        if (file.path.ends_with(end)) return file.kind;
      }
      return ConfigurationKind::Choices;
    };
    QVERIFY(kindOf("/etc/fonts/conf.d") == ConfigurationKind::Folder);
    QVERIFY(kindOf("/conf.d/10-hinting-slight.conf") == ConfigurationKind::Rules);
    QVERIFY(kindOf("/conf.d/10-rules.conf") == ConfigurationKind::Rules);
    QVERIFY(kindOf("/etc/fonts/fonts.conf") == ConfigurationKind::Choices);
    QVERIFY(kindOf("/conf.d/60-latin.conf") == ConfigurationKind::Choices);
    QVERIFY(kindOf("/home/.fonts.conf") == ConfigurationKind::Choices);
    // The paths an <include> names that are not there.
    QVERIFY(std::find(read->missing.begin(), read->missing.end(), "/etc/fonts/local.conf") != read->missing.end());
  }

  // The rules of a file of the player's that also chooses fonts could not
  // be loaded apart from its choices; the system's own files may mix them.
  void playersFileMixingMatchWithChoicesCannotBeSeparated_data() {
    // The body becomes the user's main file. separable is expected false whenever a match rule
    // shares the file with an alias, a family edit or a font folder.
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("separable");
    QTest::newRow("match with an alias") << "<match target=\"font\"><edit name=\"antialias\"><bool>false</bool></edit></match>"
                                            "<alias><family>sans-serif</family><prefer><family>IPAPGothic</family></prefer></alias>"
                                         << false;
    QTest::newRow("match on the family") << "<match><test name=\"family\"><string>Serif</string></test>"
                                            "<edit name=\"family\"><string>IPAPGothic</string></edit></match>"
                                         << false;
    QTest::newRow("match with a font folder") << "<dir>~/more</dir><match><edit name=\"hinting\"><bool>true</bool></edit></match>"
                                              << false;
    QTest::newRow("match alone") << "<match><edit name=\"hinting\"><bool>true</bool></edit></match>" << true;
    QTest::newRow("choices alone") << "<alias><family>serif</family><prefer><family>IPAPGothic</family></prefer></alias>"
                                   << true;
  }

  void playersFileMixingMatchWithChoicesCannotBeSeparated() {
    QFETCH(QString, body);
    QFETCH(bool, separable);
    Prepare("debian");
    // Written after Prepare, at the user's main file under the row's HOME, replacing nothing the
    // debian set-up wrote.
    Write(root_ + "/home/.config/fontconfig/fonts.conf", Xml(body));
    const std::optional<ConfiguredFonts> read = orvanta::ui::ReadFontconfigFiles(orvanta::ui::CurrentFontEnvironment());
    QVERIFY(read);
    QCOMPARE(read->separable, separable);
  }

  // What this reading does not follow is refused whole, never guessed.
  void refusesWhatItDoesNotFollow_data() {
    QTest::addColumn<QString>("body");
    // The variable column picks an extra step in refusesWhatItDoesNotFollow. An empty value means
    // the body alone is tested.
    QTest::addColumn<QString>("variable");
    QTest::newRow("CDATA") << "<dir><![CDATA[/usr/share/fonts]]></dir>" << "";
    QTest::newRow("entity declared") << "" << "doctype";
    QTest::newRow("unknown entity") << "<dir>/usr/share/&fonts;</dir>" << "";
    QTest::newRow("relative font folder") << "<dir>fonts</dir>" << "";
    QTest::newRow("working-folder prefix") << "<dir prefix=\"cwd\">fonts</dir>" << "";
    QTest::newRow("folder relative to its file") << "<dir prefix=\"relative\">fonts</dir>" << "";
    QTest::newRow("remapped folder") << "<remap-dir as-path=\"/fonts\">/usr/share/fonts</remap-dir>" << "";
    QTest::newRow("salted folder") << "<dir salt=\"x\">/usr/share/fonts</dir>" << "";
    QTest::newRow("relative cache folder") << "<cachedir>cache</cachedir>" << "";
    QTest::newRow("required include missing") << "<include>/nonexistent/orvanta.conf</include>" << "";
    QTest::newRow("unclosed comment") << "<!-- <dir>/usr/share/fonts</dir>" << "";
    QTest::newRow("system root") << "" << "FONTCONFIG_SYSROOT";
    QTest::newRow("main file missing") << "" << "missing";
  }

  // A face draws the game's text only if it covers Japanese and has every
  // one of the game's characters.
  void facesThatDrawTheGameText() {
    // Only face index 0 is queried. count receives how many faces the file holds.
    int count = 0;
    FcPattern* ipa = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"),
                                     0, nullptr, &count);
    FcPattern* dejavu = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                                        0, nullptr, &count);
    // A query returns null when the file cannot be read, so both patterns are checked before use.
    QVERIFY(ipa && dejavu);
    QVERIFY(orvanta::ui::DrawsGameText(ipa));
    QVERIFY(!orvanta::ui::DrawsGameText(dejavu));
    // IPA P Gothic less one character of a head's name (the 杉 of 上杉景勝),
    // still said to cover Japanese.
    FcCharSet* charset = nullptr;
    QCOMPARE(FcPatternGetCharSet(ipa, FC_CHARSET, 0, &charset), FcResultMatch);
    FcCharSet* fewer = FcCharSetCopy(charset);
    QVERIFY(FcCharSetDelChar(fewer, U'杉'));
    FcPattern* lacking = FcPatternDuplicate(ipa);
    // FC_CHARSET is deleted before the reduced set is added, so the reduced set is the pattern's
    // only character set.
    FcPatternDel(lacking, FC_CHARSET);
    FcPatternAddCharSet(lacking, FC_CHARSET, fewer);
    QVERIFY(!orvanta::ui::DrawsGameText(lacking));
    // All its characters, but not said to cover Japanese.
    FcPattern* unnamed = FcPatternDuplicate(ipa);
    // The character set stays whole and only the language list goes. This isolates the
    // Japanese-coverage condition.
    FcPatternDel(unnamed, FC_LANG);
    QVERIFY(!orvanta::ui::DrawsGameText(unnamed));
    for (FcPattern* pattern : {ipa, dejavu, lacking, unnamed}) FcPatternDestroy(pattern);
    FcCharSetDestroy(fewer);
  }

  void refusesWhatItDoesNotFollow() {
    QFETCH(QString, body);
    QFETCH(QString, variable);
    Prepare("debian");
    const QString own = root_ + "/fonts.conf";
    qputenv("FONTCONFIG_FILE", own.toUtf8());
    Write(own, Xml(body));
    // The DOCTYPE must come before the root element, which Xml already emits. So this row replaces
    // the whole file instead of using a body.
    if (variable == "doctype") {
      Write(own, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig [ <!ENTITY fonts \"/usr/share/fonts\"> ]>\n"
                 "<fontconfig><dir>&fonts;</dir></fontconfig>\n");
    } else if (variable == "FONTCONFIG_SYSROOT") {
      // Points the system root at the row folder. Any system root at all must make the reader
      // refuse.
      qputenv("FONTCONFIG_SYSROOT", root_.toUtf8());
    } else if (variable == "missing") {
      // FONTCONFIG_FILE now names a path that does not exist.
      QFile::remove(own);
    }
    // Every row must yield no result at all, rather than a partial reading.
    QVERIFY(!orvanta::ui::ReadFontconfigFiles(orvanta::ui::CurrentFontEnvironment()));
  }
};

QTEST_GUILESS_MAIN(FontconfigFilesTest)
#include "test_fontconfig_files.moc"
