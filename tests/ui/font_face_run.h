#pragma once
// Runs orvanta-font-face-driver (font_face_driver.cpp) in a process of its
// own, since fontconfig is set up once per process, and reads what it drew
// and printed.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace orvanta::test {

struct DriverRun {
  int exitCode = -1;
  QString start;      // "quick" or "full", for the modes with the set-up
  QString family;     // the family the game's fonts ask for
  QString families;   // the families Qt was given, sorted, joined with '|'
  QString errors;     // what it wrote to standard error
  QImage image;
};

// The environment of a drawing: offscreen, with the font set-up's variables
// taken out of this process's environment and the home, the cache folder
// and the scale given.
inline QProcessEnvironment DriverEnvironment(const QString& home, const QString& cacheHome,
                                             const QString& scale = QStringLiteral("1")) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_CONFIG_HOME",
                           "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DATA_DIRS"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("HOME"), home);
  if (!cacheHome.isEmpty()) environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
  return environment;
}

// Runs the driver in `mode`; the picture goes to `out` first.
inline DriverRun RunDriver(const QString& mode, const QProcessEnvironment& environment, const QString& out) {
  QProcess driver;
  driver.setProcessEnvironment(environment);
  QFile::remove(out);
  driver.start(QStringLiteral(ORVANTA_FONT_FACE_DRIVER), {mode, out});
  DriverRun run;
  // A start-up that waits for ever (on a FIFO, say) fails here.
  if (!driver.waitForFinished(120000)) {
    driver.kill();
    driver.waitForFinished();
    return run;
  }
  run.exitCode = driver.exitStatus() == QProcess::NormalExit ? driver.exitCode() : -1;
  for (const QByteArray& line : driver.readAllStandardOutput().split('\n')) {
    if (line.startsWith("start ")) run.start = QString::fromUtf8(line.mid(6));
    if (line.startsWith("family ")) run.family = QString::fromUtf8(line.mid(7));
    if (line.startsWith("families ")) run.families = QString::fromUtf8(line.mid(9));
  }
  run.errors = QString::fromUtf8(driver.readAllStandardError());
  run.image = QImage(out);
  return run;
}

// Whether a fair share of the picture is ink: the glyphs were drawn.
inline bool HasInk(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
  }
  return ink > 1000;
}

}  // namespace orvanta::test
