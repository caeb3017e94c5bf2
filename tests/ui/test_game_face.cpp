// The face the game draws with, on the quick start-up (the remembered face's
// folder alone) and on the full one it falls back to: a few glyphs must be
// pixel for pixel those of the expected face named directly, and the first
// frame that of a start-up with every installed font. Each drawing is made
// by orvanta-font-face-driver in a process of its own, with a private cache
// folder, since fontconfig is set up once per process.

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct DriverRun {
  int exitCode = -1;
  QString start;   // "quick" or "full", for the modes with the set-up
  QString family;  // the family the game's fonts ask for
  QImage image;
};

}  // namespace

class GameFaceTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QImage reference_;

  QString CacheHome() const { return dir_.filePath(QStringLiteral("cache")); }
  QString CacheFile() const { return CacheHome() + QStringLiteral("/orvanta/fonts"); }

  DriverRun Run(const QString& mode, const QString& scale = QStringLiteral("1")) {
    QProcess driver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), CacheHome());
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    environment.remove(QStringLiteral("FONTCONFIG_PATH"));
    driver.setProcessEnvironment(environment);
    const QString out = dir_.filePath(mode + QStringLiteral(".png"));
    QFile::remove(out);
    driver.start(QStringLiteral(ORVANTA_FONT_FACE_DRIVER), {mode, out});
    DriverRun run;
    if (!driver.waitForFinished(60000)) return run;
    run.exitCode = driver.exitCode();
    for (const QByteArray& line : driver.readAllStandardOutput().split('\n')) {
      if (line.startsWith("start ")) run.start = QString::fromUtf8(line.mid(6));
      if (line.startsWith("family ")) run.family = QString::fromUtf8(line.mid(7));
    }
    run.image = QImage(out);
    return run;
  }

  void WriteCache(const QByteArray& text) {
    QFile file(CacheFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
  }

  QByteArray ReadCache() {
    QFile file(CacheFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // A cache as a full start-up writes it.
  QByteArray FreshCache() {
    QFile::remove(CacheFile());
    const DriverRun run = Run(QStringLiteral("game"));
    return run.start == QStringLiteral("full") ? ReadCache() : QByteArray();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const DriverRun reference = Run(QStringLiteral("reference"));
    QCOMPARE(reference.exitCode, 0);
    QVERIFY(!reference.image.isNull());
    reference_ = reference.image;
    // The glyphs are really drawn: a fair share of the pixels is ink.
    int ink = 0;
    for (int y = 0; y < reference_.height(); ++y) {
      for (int x = 0; x < reference_.width(); ++x) ink += qGray(reference_.pixel(x, y)) < 128;
    }
    QVERIFY2(ink > 1000, qPrintable(QStringLiteral("only %1 dark pixels").arg(ink)));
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
  // face's own pixels.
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
    QVERIFY2(second.image == reference_, "the quick start-up draws with another face");
  }

  // Whatever is wrong with the remembered face, the start-up takes the full
  // way, draws the same face, and remembers it anew for the next start-up.
  void brokenCacheFallsBackToTheSameFace_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("cut in half") << "cut";
    QTest::newRow("face file missing") << "missing-face";
    QTest::newRow("face file of another size") << "resized-face";
    QTest::newRow("face is another font file") << "other-font";
    QTest::newRow("family the game never uses") << "other-family";
    QTest::newRow("family not in the face file") << "family not in the file";
    QTest::newRow("relative path") << "relative-path";
    QTest::newRow("remembered folder changed") << "changed-folder";
    QTest::newRow("font folder appeared") << "appeared-folder";
    QTest::newRow("another fontconfig file") << "other-environment";
    QTest::newRow("cache file is a link") << "link";
  }

  void brokenCacheFallsBackToTheSameFace() {
    QFETCH(QString, damage);
    const QByteArray good = FreshCache();
    QVERIFY(!good.isEmpty());
    QByteArray bad = good;
    const QByteArray familyLine = good.mid(good.indexOf("\nfamily ") + 1).split('\n').first();
    const QByteArray faceLine = good.mid(good.indexOf("\nface ") + 1).split('\n').first();
    const QList<QByteArray> faceWords = faceLine.split(' ');
    const QByteArray facePath = faceLine.mid(faceWords[0].size() + faceWords[1].size() + faceWords[2].size() + 3);
    if (damage == QStringLiteral("garbage")) {
      bad = QByteArray("\x89PNG\r\n\x1a\n not a cache at all\n");
    } else if (damage == QStringLiteral("cut")) {
      bad = good.left(good.size() / 2);
    } else if (damage == QStringLiteral("missing-face")) {
      bad.replace(facePath, "/nonexistent/orvanta/ipagp.ttf");
    } else if (damage == QStringLiteral("resized-face")) {
      bad.replace(faceLine, "face 1 " + faceWords[2] + ' ' + facePath);
    } else if (damage == QStringLiteral("other-font")) {
      // A real font file with its true size and time, but not the face.
      const QString other = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
      if (!QFileInfo::exists(other)) QSKIP("DejaVu Sans is not installed");
      // Its modification time to the nanosecond, as the program compares it.
      QProcess stat;
      stat.start(QStringLiteral("stat"), {QStringLiteral("-L"), QStringLiteral("-c"), QStringLiteral("%s %.9Y"), other});
      QVERIFY(stat.waitForFinished());
      const QByteArray sizeAndTime = stat.readAllStandardOutput().trimmed().replace(".", "");
      QVERIFY(!sizeAndTime.isEmpty());
      bad.replace(faceLine, "face " + sizeAndTime + ' ' + other.toUtf8());
    } else if (damage == QStringLiteral("other-family")) {
      bad.replace(familyLine, "family DejaVu Sans");
    } else if (damage == QStringLiteral("family not in the file")) {
      // One of the game's faces, but not the one the remembered file holds.
      bad.replace(familyLine, familyLine.endsWith("IPAGothic") ? "family IPAPGothic" : "family IPAGothic");
    } else if (damage == QStringLiteral("relative-path")) {
      bad.replace(faceLine, faceWords[0] + ' ' + faceWords[1] + ' ' + faceWords[2] + " ipagp.ttf");
    } else if (damage == QStringLiteral("changed-folder")) {
      // A remembered folder whose time no longer matches: fonts were added.
      const QByteArray seenLine = good.mid(good.indexOf("\nseen ") + 1).split('\n').first();
      QList<QByteArray> words = seenLine.split(' ');
      words[2] = QByteArray::number(words[2].toLongLong() - 1000000000);
      bad.replace(seenLine, words.join(' '));
    } else if (damage == QStringLiteral("appeared-folder")) {
      const QString appeared = dir_.filePath(QStringLiteral("new-fonts"));
      QVERIFY(QDir().mkpath(appeared));
      bad += "absent " + appeared.toUtf8() + '\n';
    } else if (damage == QStringLiteral("other-environment")) {
      bad.replace(QByteArray("\nenv-file "), QByteArray("\nenv-file /etc/orvanta-other-fonts.conf"));
    } else if (damage == QStringLiteral("link")) {
      const QString target = dir_.filePath(QStringLiteral("linked-cache"));
      QFile::remove(target);
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(good);
      file.close();
      QFile::remove(CacheFile());
      QVERIFY(QFile::link(target, CacheFile()));
    }
    if (damage != QStringLiteral("link")) {
      QVERIFY(bad != good);
      WriteCache(bad);
    }

    const DriverRun fallback = Run(QStringLiteral("game"));
    QCOMPARE(fallback.exitCode, 0);
    QCOMPARE(fallback.start, QStringLiteral("full"));
    QVERIFY2(fallback.image == reference_, "the fallback draws with another face");

    // The full start-up wrote a good cache again, which the next one uses.
    const DriverRun next = Run(QStringLiteral("game"));
    QCOMPARE(next.start, QStringLiteral("quick"));
    QVERIFY(next.image == reference_);
  }

  // The main window's first frame from the quick start-up is the same, pixel
  // for pixel, as with every installed font, at scale 1 and 2.
  void firstFrameIsTheSameAsWithEveryFont_data() {
    QTest::addColumn<QString>("scale");
    QTest::newRow("scale 1") << "1";
    QTest::newRow("scale 2") << "2";
  }

  void firstFrameIsTheSameAsWithEveryFont() {
    QFETCH(QString, scale);
    QVERIFY(!FreshCache().isEmpty());
    const DriverRun quick = Run(QStringLiteral("frame"), scale);
    QCOMPARE(quick.exitCode, 0);
    QCOMPARE(quick.start, QStringLiteral("quick"));
    const DriverRun full = Run(QStringLiteral("frame-full"), scale);
    QCOMPARE(full.exitCode, 0);
    QVERIFY(!full.image.isNull());
    QCOMPARE(quick.image.size(), full.image.size());
    QCOMPARE(quick.image.width(), 640 * scale.toInt());
    QVERIFY2(quick.image == full.image, "the first frame differs from the one with every font");
  }
};

QTEST_GUILESS_MAIN(GameFaceTest)
#include "test_game_face.moc"
