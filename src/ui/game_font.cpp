#include "game_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <qpa/qplatformfontdatabase.h>

#include <thread>

namespace orvanta::ui {
namespace {

// Installed Japanese Gothics that stand in for the game's face, best first.
QStringList JapaneseGothics() {
  return {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
}

// The thread reading the font configuration; joined before any font is used
// and, at the latest, when the program ends.
struct ConfigurationReader {
  std::thread thread;
  ~ConfigurationReader() { Wait(); }
  void Wait() {
    if (thread.joinable()) thread.join();
  }
};

ConfigurationReader& Reader() {
  static ConfigurationReader reader;
  return reader;
}

}  // namespace

void StartReadingFontConfiguration() {
  static bool started = false;
  if (started) return;
  started = true;
  // Parsing fontconfig's configuration files is most of the cost of showing
  // any text at all, and connecting to the display is mostly waiting. Qt's
  // font database loads the configuration only when none is loaded yet; it
  // starts after InstallFontSubstitution, which waits for this thread, so the
  // work is done once.
  Reader().thread = std::thread([] { FcInit(); });
}

void InstallFontSubstitution() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Reader().Wait();
  const QString gameFamily = QString::fromUtf16(kGameFontFamily);
  // Listing the families reads the font configuration, which the first text
  // drawn needs anyway.
  const QStringList families = QFontDatabase::families();
  if (families.contains(gameFamily, Qt::CaseInsensitive)) return;
  for (const QString& gothic : JapaneseGothics()) {
    if (families.contains(gothic, Qt::CaseInsensitive)) {
      // The game's face becomes another name of the installed Gothic, so a
      // font asking for it finds that face at once. (A substitution would only
      // be tried after a search through every installed font for each kind
      // of character, a large part of the start-up's font work.)
      QPlatformFontDatabase::registerAliasToFontFamily(gothic, gameFamily);
      return;
    }
  }
  // None of them is installed: let the font matching pick what it can.
  QFont::insertSubstitutions(gameFamily, JapaneseGothics());
}

QFont GameFont(double pointSize, bool bold) {
  InstallFontSubstitution();
  QFont font(QString::fromUtf16(kGameFontFamily));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace orvanta::ui
