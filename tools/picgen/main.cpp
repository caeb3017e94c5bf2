// orvanta_picgen: draws every picture of the game from its description and
// writes the PNG files that the program embeds.
//
//   orvanta_picgen --out DIR --data DIR            all pictures into DIR
//   orvanta_picgen --data DIR --overlay FILE       the map with buttons and pins
//                                                  (and FILE-plain.png without)
//   orvanta_picgen --data DIR --suggest            first guesses for new pins
//
// --data names the folder with castles.tsv and landmarks.tsv (this folder)
// and --coast the coastline file (assets/map/japan-coast.json).

#include "map.h"
#include "mapgeometry.h"
#include "suggest.h"
#include "dither.h"
#include "pictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

using namespace orvanta::picgen;

int main(int argc, char* argv[]) {
  // Fonts need the GUI side of Qt, but no window is ever shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder."),
                                     QStringLiteral("dir"));
  const QCommandLineOption dataOption(QStringLiteral("data"),
                                      QStringLiteral("Folder of castles.tsv and landmarks.tsv."),
                                      QStringLiteral("dir"));
  const QCommandLineOption coastOption(QStringLiteral("coast"),
                                       QStringLiteral("The coastline data file."),
                                       QStringLiteral("file"));
  const QCommandLineOption overlayOption(QStringLiteral("overlay"),
                                         QStringLiteral("Write the art-direction overlay."),
                                         QStringLiteral("file"));
  const QCommandLineOption suggestOption(QStringLiteral("suggest"),
                                         QStringLiteral("Print first guesses for the landmarks."));
  parser.addOptions({outOption, dataOption, coastOption, overlayOption, suggestOption});
  parser.process(app);

  QTextStream report(stdout);
  try {
    const QDir data(parser.value(dataOption));
    const QString castles = data.filePath(QStringLiteral("castles.tsv"));
    const QString landmarks = data.filePath(QStringLiteral("landmarks.tsv"));
    if (parser.isSet(suggestOption)) {
      const QList<Island> islands = LoadCoastline(parser.value(coastOption));
      SuggestLandmarkPixels(LoadCastles(castles),
                            SnapLandmarks(LoadLandmarks(landmarks), islands, 12.0), report);
      return 0;
    }
    const MapLayout layout = BuildMapLayout(parser.value(coastOption), castles, landmarks, report);
    for (const QString& problem : layout.problems) report << "problem: " << problem << '\n';
    if (parser.isSet(overlayOption)) {
      // The overlay, and beside it the plain map at size 1 to judge the look.
      const QString overlay = parser.value(overlayOption);
      SavePng(DrawMapOverlay(layout), overlay);
      QString plain = overlay;
      if (plain.endsWith(QStringLiteral(".png"))) plain.chop(4);
      plain += QStringLiteral("-plain.png");
      SavePng(DrawMap(layout, 1), plain);
      return layout.problems.isEmpty() ? 0 : 1;
    }
    if (!layout.problems.isEmpty()) throw std::runtime_error("the map breaks its checks");
    CheckFonts();
    const QDir out(parser.value(outOption));
    if (parser.value(outOption).isEmpty() || !out.exists()) {
      throw std::runtime_error("--out must name an existing folder");
    }
    auto save = [&](const QImage& image, const QString& name) {
      report << name << ": " << image.width() << " x " << image.height();
      if (image.format() == QImage::Format_Indexed8) report << ", " << CountUsedColours(image) << " colours";
      report << '\n';
      SavePng(image, out.filePath(name));
    };
    for (int scale : {1, 2}) {
      const QString suffix = scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
      save(DrawMap(layout, scale), QStringLiteral("map") + suffix);
      save(DrawHelpLink(scale), QStringLiteral("help-link") + suffix);
      save(DrawHomeLink(scale), QStringLiteral("home-link") + suffix);
      save(DrawVictory(scale), QStringLiteral("victory") + suffix);
      save(DrawDefeat(scale), QStringLiteral("defeat") + suffix);
    }
    for (int size : {16, 32, 48, 256}) save(DrawIcon(size), QStringLiteral("icon-%1.png").arg(size));
  } catch (const std::exception& error) {
    report.flush();
    std::fprintf(stderr, "orvanta_picgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
