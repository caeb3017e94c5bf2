// The file that remembers the game's face: what is read back from it (it is
// outside input, so anything doubtful is rejected whole), when it still holds,
// and where it lives.

#include <QtTest>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "font_cache.h"

using orvanta::ui::FileStamp;
using orvanta::ui::RememberedFonts;

namespace {

RememberedFonts Sample() {
  RememberedFonts fonts;
  fonts.fontconfigFile = "";
  fonts.fontconfigPath = "";
  fonts.family = "IPAPGothic";
  fonts.faces = {{"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", 6235712, 1302598068000000000}};
  fonts.rules = {{"/etc/fonts/conf.d/10-hinting-slight.conf", 620, 1675203848000000000}};
  fonts.cacheDirs = {"/var/cache/fontconfig"};
  fonts.seen = {{"/usr/share/fonts", 4096, 1702000000123456789}};
  fonts.absent = {"/home/player/.fonts"};
  return fonts;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

class FontCacheTest : public QObject {
  Q_OBJECT

 private slots:
  void formattedFontsReadBackTheSame() {
    RememberedFonts fonts = Sample();
    fonts.fontconfigFile = "/opt/fonts/fonts.conf";
    fonts.faces.push_back({"/home/player/.local/share/fonts/My Fonts/msgothic.TTC", 1, 2});
    const auto read = orvanta::ui::ParseRememberedFonts(orvanta::ui::FormatRememberedFonts(fonts));
    QVERIFY(read);
    QCOMPARE(read->fontconfigFile, fonts.fontconfigFile);
    QCOMPARE(read->family, fonts.family);
    QCOMPARE(read->faces.size(), std::size_t{2});
    QCOMPARE(read->faces[1].path, fonts.faces[1].path);  // spaces in a path
    QCOMPARE(read->seen[0].mtimeNs, fonts.seen[0].mtimeNs);
    QCOMPARE(read->rules[0].size, fonts.rules[0].size);
    QCOMPARE(read->cacheDirs, fonts.cacheDirs);
    QCOMPARE(read->absent, fonts.absent);
  }

  // Each row changes one line of a good file; every change must be refused.
  void doubtfulFilesAreRefused_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("other version") << "orvanta-font-cache 1" << "orvanta-font-cache 2";
    QTest::newRow("unknown line") << "cachedir /var" << "load /var";
    QTest::newRow("family not the game's") << "family IPAPGothic" << "family DejaVu Sans";
    QTest::newRow("relative face") << " /usr/share/fonts/opentype" << " usr/share/fonts/opentype";
    QTest::newRow("dot-dot in face") << "ipafont-gothic/ipagp.ttf" << "ipafont-gothic/../../../etc/ipagp.ttf";
    QTest::newRow("face not a font file") << "ipagp.ttf" << "ipagp.so";
    QTest::newRow("negative size") << "face 6235712" << "face -6235712";
    QTest::newRow("size not a number") << "face 6235712" << "face 62x5712";
    QTest::newRow("size too large") << "face 6235712" << "face 99999999999999999999999";
    QTest::newRow("no time") << "face 6235712 1302598068000000000 /" << "face 6235712 /";
    QTest::newRow("rule not a conf") << "10-hinting-slight.conf" << "10-hinting-slight.xml";
    QTest::newRow("control character") << "/var/cache/fontconfig" << "/var/cache/font\tconfig";
    QTest::newRow("trailing slash") << "/var/cache/fontconfig" << "/var/cache/fontconfig/";
    QTest::newRow("no face") << "face 6235712 1302598068000000000 /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf\n"
                             << "";
    QTest::newRow("family twice") << "family IPAPGothic\n" << "family IPAPGothic\nfamily IPAGothic\n";
    QTest::newRow("no family") << "family IPAPGothic\n" << "";
    QTest::newRow("no environment") << "env-path \n" << "";
  }

  void doubtfulFilesAreRefused() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    std::string text = orvanta::ui::FormatRememberedFonts(Sample());
    const std::size_t at = text.find(from.toStdString());
    QVERIFY2(at != std::string::npos, "the row must change the file");
    text.replace(at, from.toStdString().size(), to.toStdString());
    QVERIFY(orvanta::ui::ParseRememberedFonts(orvanta::ui::FormatRememberedFonts(Sample())));
    QVERIFY(!orvanta::ui::ParseRememberedFonts(text));
  }

  void truncatedOversizedAndEmptyFilesAreRefused() {
    const std::string text = orvanta::ui::FormatRememberedFonts(Sample());
    QVERIFY(!orvanta::ui::ParseRememberedFonts(""));
    QVERIFY(!orvanta::ui::ParseRememberedFonts(text.substr(0, text.size() - 1)));  // last line cut
    std::string huge = text;
    while (huge.size() <= 256 * 1024) huge += "absent /tmp/orvanta-padding\n";
    QVERIFY(!orvanta::ui::ParseRememberedFonts(huge));
    QVERIFY(!orvanta::ui::ParseRememberedFonts(std::string(text).insert(20, 1, '\0')));
  }

  // The remembered state holds only while every file is as it was.
  void stillCurrentOnlyWhileNothingChanged() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = dir.path().toStdString();
    const std::string face = root + "/face.ttf";
    const std::string rule = root + "/10-rule.conf";
    WriteText(face, "not really a font");
    WriteText(rule, "<fontconfig/>");
    RememberedFonts fonts = Sample();
    fonts.faces = {*orvanta::ui::StampOf(face)};
    fonts.rules = {*orvanta::ui::StampOf(rule)};
    fonts.seen = {*orvanta::ui::StampOf(root)};
    fonts.absent = {root + "/later"};
    QVERIFY(orvanta::ui::StillCurrent(fonts, "", ""));
    QVERIFY(!orvanta::ui::StillCurrent(fonts, "/etc/other-fonts.conf", ""));
    QVERIFY(!orvanta::ui::StillCurrent(fonts, "", "/etc/other-fonts"));

    RememberedFonts changed = fonts;
    changed.faces[0].mtimeNs += 1;
    QVERIFY(!orvanta::ui::StillCurrent(changed, "", ""));
    changed = fonts;
    changed.rules[0].size += 1;
    QVERIFY(!orvanta::ui::StillCurrent(changed, "", ""));
    changed = fonts;
    changed.faces[0] = *orvanta::ui::StampOf(root);  // a folder is no face file
    QVERIFY(!orvanta::ui::StillCurrent(changed, "", ""));

    WriteText(root + "/later", "");  // the folder changes and the path appears
    QVERIFY(!orvanta::ui::StillCurrent(fonts, "", ""));
    fonts.seen = {*orvanta::ui::StampOf(root)};
    QVERIFY(!orvanta::ui::StillCurrent(fonts, "", ""));
    fonts.absent.clear();
    QVERIFY(orvanta::ui::StillCurrent(fonts, "", ""));
  }

  void cacheLivesUnderTheUsersCacheFolder_data() {
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("path");
    QTest::newRow("XDG_CACHE_HOME") << "/c" << "/home/p" << "/c/orvanta/fonts";
    QTest::newRow("HOME alone") << "" << "/home/p" << "/home/p/.cache/orvanta/fonts";
    QTest::newRow("relative XDG ignored") << "cache" << "/home/p" << "/home/p/.cache/orvanta/fonts";
    QTest::newRow("no usable folder") << "cache" << "home" << "";
  }

  void cacheLivesUnderTheUsersCacheFolder() {
    QFETCH(QString, xdg);
    QFETCH(QString, home);
    QFETCH(QString, path);
    const std::string xdgText = xdg.toStdString(), homeText = home.toStdString();
    QCOMPARE(QString::fromStdString(orvanta::ui::FontCachePath(xdg.isEmpty() ? nullptr : xdgText.c_str(),
                                                               homeText.c_str())),
             path);
  }

  void writtenWholeAndReadBackOnlyFromAPlainFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.path().toStdString() + "/a/b/fonts";
    QVERIFY(orvanta::ui::WriteFileAtomically(path, "text\n"));
    QCOMPARE(orvanta::ui::ReadSmallFile(path).value_or(""), std::string("text\n"));
    struct stat info {};
    QCOMPARE(::stat(path.c_str(), &info), 0);
    QCOMPARE(info.st_mode & 0077, 0u);  // private to the player
    const std::string link = dir.path().toStdString() + "/link";
    QCOMPARE(::symlink(path.c_str(), link.c_str()), 0);
    QVERIFY(!orvanta::ui::ReadSmallFile(link));
    QVERIFY(orvanta::ui::ReadSmallFile(link, true));
    QVERIFY(!orvanta::ui::ReadSmallFile(dir.path().toStdString() + "/missing"));
    QVERIFY(!orvanta::ui::WriteFileAtomically("/proc/orvanta/fonts", "text\n"));
  }
};

QTEST_GUILESS_MAIN(FontCacheTest)
#include "test_font_cache.moc"
