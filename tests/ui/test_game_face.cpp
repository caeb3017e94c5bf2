// The face the game draws with, on the first start-up (the face looked up
// in the full configuration) and on later ones (the remembered face alone):
// the face chosen is the one Qt itself chooses among every font, a few
// glyphs are pixel for pixel those of that face named directly, and the
// first frame, the tooltip and a message box are pixel for pixel those of a
// start-up with every installed font, on the first start-up and the next.
// Each drawing is made by orvanta-font-face-driver in a process of its own,
// with a private home and cache folder.

#include <QTemporaryDir>
#include <QtTest>

#include "font_face_run.h"

using orvanta::test::DriverRun;

class GameFaceTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QImage reference_;

  QString CacheHome() const { return dir_.filePath(QStringLiteral("cache")); }
  QString CacheFile() const { return CacheHome() + QStringLiteral("/orvanta/fonts"); }

  QProcessEnvironment Environment(const QString& scale = QStringLiteral("1")) const {
    return orvanta::test::DriverEnvironment(dir_.filePath(QStringLiteral("home")), CacheHome(), scale);
  }

  DriverRun Run(const QString& mode, const QProcessEnvironment& environment) {
    return orvanta::test::RunDriver(mode, environment, dir_.filePath(mode + QStringLiteral(".png")));
  }
  DriverRun Run(const QString& mode) { return Run(mode, Environment()); }

  // A private configuration with the system's rules and cache folders whose
  // font folders hold links to the named installed font files, each list
  // in a folder of its own.
  QProcessEnvironment WithFonts(const QString& name, const QList<QStringList>& folders) {
    const QString root = dir_.filePath(name);
    QString dirs;
    for (int i = 0; i < folders.size(); ++i) {
      const QString folder = QStringLiteral("%1/fonts/%2").arg(root).arg(i);
      QDir().mkpath(folder);
      for (const QString& file : folders[i]) QFile::link(file, folder + '/' + QFileInfo(file).fileName());
      dirs += QStringLiteral("<dir>%1</dir>\n").arg(folder);
    }
    QFile conf(root + QStringLiteral("/fonts.conf"));
    if (!conf.open(QIODevice::WriteOnly)) return {};
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n%1"
                              "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                              "<cachedir>%2/fontconfig</cachedir>\n</fontconfig>\n")
                   .arg(dirs, root)
                   .toUtf8());
    QProcessEnvironment environment = orvanta::test::DriverEnvironment(root + QStringLiteral("/home"), root + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    return environment;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const DriverRun reference = Run(QStringLiteral("reference"));
    QCOMPARE(reference.exitCode, 0);
    QVERIFY(!reference.image.isNull());
    reference_ = reference.image;
    QVERIFY2(orvanta::test::HasInk(reference_), "the glyphs are really drawn");
  }

  // The comparison tells faces apart: the same text in another face differs.
  void anotherFaceDrawsOtherPixels() {
    const DriverRun other = Run(QStringLiteral("other"));
    QCOMPARE(other.exitCode, 0);
    QCOMPARE(other.image.size(), reference_.size());
    QVERIFY(other.image != reference_);
  }

  // The first start-up looks the face up among all fonts and remembers it;
  // the next one uses the remembered folder alone. Both draw the expected
  // face's own pixels, and Qt is given the same few fonts on both.
  void quickStartDrawsTheExpectedFace() {
    QFile::remove(CacheFile());
    const DriverRun first = Run(QStringLiteral("game"));
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.start, QStringLiteral("full"));
    QVERIFY2(QFile::exists(CacheFile()), "the first start-up remembers the face");
    QVERIFY(first.image == reference_);

    const DriverRun second = Run(QStringLiteral("game"));
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.start, QStringLiteral("quick"));
    QCOMPARE(second.family, first.family);
    QCOMPARE(second.families, first.families);
    QVERIFY2(second.image == reference_, "the quick start-up draws with another face");
  }

  // The first start-up asks fontconfig for the game's families in order;
  // the face it finds is the one Qt's own choice among every installed font
  // gives (the "plain" drawing), and Qt is then given its folders alone.
  void firstStartChoosesTheFaceQtChooses_data() {
    const QString ipa = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/");
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    QTest::addColumn<QList<QStringList>>("folders");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("the installed fonts") << QList<QStringList>{} << true;
    QTest::newRow("IPA Gothic alone") << QList<QStringList>{{ipa + "ipag.ttf"}, {dejavu}} << true;
    QTest::newRow("IPA P Gothic and IPA Gothic apart")
        << QList<QStringList>{{ipa + "ipag.ttf"}, {ipa + "ipagp.ttf"}, {dejavu}} << true;
    QTest::newRow("none of the game's faces") << QList<QStringList>{{dejavu}} << false;
  }

  void firstStartChoosesTheFaceQtChooses() {
    QFETCH(QList<QStringList>, folders);
    QFETCH(bool, remembered);
    QFile::remove(CacheFile());
    const QProcessEnvironment environment =
        folders.isEmpty() ? Environment() : WithFonts(QString::fromLatin1(QTest::currentDataTag()), folders);
    const DriverRun first = Run(QStringLiteral("game"), environment);
    const DriverRun plain = Run(QStringLiteral("plain"), environment);
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(first.start, QStringLiteral("full"));
    QCOMPARE(first.family, plain.family);
    QVERIFY2(first.image == plain.image, "the first start-up draws another face than Qt's own choice");
    const DriverRun second = Run(QStringLiteral("game"), environment);
    QCOMPARE(second.start, remembered ? QStringLiteral("quick") : QStringLiteral("full"));
    QVERIFY(second.image == plain.image);
    if (remembered) {
      // Qt was given the face's folders, not every font, on both start-ups.
      QCOMPARE(first.families, second.families);
      QVERIFY2(first.families.split('|').size() < plain.families.split('|').size(), qPrintable(first.families));
    }
  }

  // The main window's first frame from the first start-up and from a quick
  // one is the same, pixel for pixel, as with every installed font, at
  // scale 1 and 2.
  void firstFrameIsTheSameAsWithEveryFont_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("start");
    for (const char* scale : {"1", "2"}) {
      for (const char* start : {"full", "quick"}) {
        QTest::addRow("scale %s, %s start-up", scale, start) << QString::fromLatin1(scale) << QString::fromLatin1(start);
      }
    }
  }

  void firstFrameIsTheSameAsWithEveryFont() {
    QFETCH(QString, scale);
    QFETCH(QString, start);
    QFile::remove(CacheFile());
    if (start == QStringLiteral("quick")) QCOMPARE(Run(QStringLiteral("game")).start, QStringLiteral("full"));
    const DriverRun game = Run(QStringLiteral("frame"), Environment(scale));
    QCOMPARE(game.exitCode, 0);
    QCOMPARE(game.start, start);
    const DriverRun full = Run(QStringLiteral("frame-full"), Environment(scale));
    QCOMPARE(full.exitCode, 0);
    QVERIFY(!full.image.isNull());
    QCOMPARE(game.image.size(), full.image.size());
    QCOMPARE(game.image.width(), 640 * scale.toInt());
    QVERIFY2(game.image == full.image, "the first frame differs from the one with every font");
  }

  // The home-page link's tooltip and a message box are drawn in the same
  // face on the first start-up, on the next one and with every font.
  void popupsDrawInOneFaceOnEveryStart() {
    QFile::remove(CacheFile());
    const DriverRun first = Run(QStringLiteral("popups"));
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.start, QStringLiteral("full"));
    const DriverRun warm = Run(QStringLiteral("popups"));
    QCOMPARE(warm.exitCode, 0);
    QCOMPARE(warm.start, QStringLiteral("quick"));
    const DriverRun everyFont = Run(QStringLiteral("popups-full"));
    QCOMPARE(everyFont.exitCode, 0);
    QVERIFY(orvanta::test::HasInk(first.image));
    QCOMPARE(first.image.size(), warm.image.size());
    QVERIFY2(first.image == warm.image, "the pop-ups of the first and the next start-up differ");
    QCOMPARE(warm.image.size(), everyFont.image.size());
    QVERIFY2(warm.image == everyFont.image, "the pop-ups differ from those with every font");
  }
};

QTEST_GUILESS_MAIN(GameFaceTest)
#include "test_game_face.moc"
