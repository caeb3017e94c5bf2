// The pictures embedded in the program: their files' formats and sizes, what
// the game relies on in the map (castles on land, links between neighbours),
// the colours of the end pictures, the icon, and the double-size drawings.

#include "picture_checks.h"
#include "pictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QQueue>
#include <QSet>
#include <QTest>

#include <cmath>
#include <optional>

using namespace orvanta::testing;
using orvanta::ui::LoadPicture;
using orvanta::ui::Picture;
using orvanta::ui::ProgramIcon;

Q_DECLARE_METATYPE(Picture)

namespace {

QImage LoadImage(const QString& name) {
  QImage image(QStringLiteral(":/pictures/") + name);
  return image.convertToFormat(QImage::Format_RGB32);
}

// Pixels of one kind reachable from start through 4-neighbours of that kind.
QList<QPoint> Component(const QImage& image, QPoint start, bool (*kind)(QRgb)) {
  QList<QPoint> found;
  if (!kind(image.pixel(start))) return found;
  QSet<qint64> seen;
  QQueue<QPoint> queue;
  queue.enqueue(start);
  seen.insert(qint64(start.y()) * image.width() + start.x());
  while (!queue.isEmpty()) {
    const QPoint p = queue.dequeue();
    found.append(p);
    for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint q = p + d;
      if (!image.rect().contains(q) || !kind(image.pixel(q))) continue;
      const qint64 key = qint64(q.y()) * image.width() + q.x();
      if (seen.contains(key)) continue;
      seen.insert(key);
      queue.enqueue(q);
    }
  }
  return found;
}

// The nearest pixel of a kind to a point, within a radius.
std::optional<QPoint> Nearest(const QImage& image, QPoint centre, int radius, bool (*kind)(QRgb)) {
  std::optional<QPoint> best;
  int bestDistance = radius * radius + 1;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p = centre + QPoint(dx, dy);
      if (!image.rect().contains(p) || !kind(image.pixel(p))) continue;
      if (dx * dx + dy * dy < bestDistance) {
        bestDistance = dx * dx + dy * dy;
        best = p;
      }
    }
  }
  return best;
}

// The share of pixels of a kind in each block of size x size.
QList<double> BlockShares(const QImage& image, int size, bool (*kind)(QRgb)) {
  QList<double> shares;
  for (int by = 0; by + size <= image.height(); by += size) {
    for (int bx = 0; bx + size <= image.width(); bx += size) {
      int count = 0;
      for (int y = by; y < by + size; ++y) {
        for (int x = bx; x < bx + size; ++x) count += kind(image.pixel(x, y)) ? 1 : 0;
      }
      shares.append(double(count) / (size * size));
    }
  }
  return shares;
}

// The mean colour of each block of size x size, channel by channel.
QList<double> BlockMeans(const QImage& image, int size) {
  QList<double> means;
  for (int by = 0; by + size <= image.height(); by += size) {
    for (int bx = 0; bx + size <= image.width(); bx += size) {
      double r = 0, g = 0, b = 0;
      for (int y = by; y < by + size; ++y) {
        for (int x = bx; x < bx + size; ++x) {
          const QRgb c = image.pixel(x, y);
          r += qRed(c);
          g += qGreen(c);
          b += qBlue(c);
        }
      }
      const double n = size * size;
      means << r / n << g / n << b / n;
    }
  }
  return means;
}

bool IsLandOrRed(QRgb c) { return IsLand(c) || IsRed(c); }

// The map with each red link pixel given the colour of the nearest pixel
// that is not red, so that land and sea read as they lie under the links.
QImage WithoutLinks(const QImage& map) {
  QImage resolved = map;
  QQueue<QPoint> queue;
  QList<bool> done(qsizetype(map.width()) * map.height(), false);
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      if (IsRed(map.pixel(x, y))) continue;
      done[qsizetype(y) * map.width() + x] = true;
      queue.enqueue(QPoint(x, y));
    }
  }
  while (!queue.isEmpty()) {
    const QPoint p = queue.dequeue();
    for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint q = p + d;
      if (!map.rect().contains(q) || done[qsizetype(q.y()) * map.width() + q.x()]) continue;
      done[qsizetype(q.y()) * map.width() + q.x()] = true;
      resolved.setPixel(q, resolved.pixel(p));
      queue.enqueue(q);
    }
  }
  return resolved;
}

// The fewest steps (to any of the eight neighbours) from the pixels of from
// to a pixel of to, over anything in between.
int Steps(const QImage& image, const QList<QPoint>& from, const QList<QPoint>& to) {
  QSet<qint64> targets;
  for (const QPoint& p : to) targets.insert(qint64(p.y()) * image.width() + p.x());
  QHash<qint64, int> steps;
  QQueue<QPoint> queue;
  for (const QPoint& p : from) {
    steps.insert(qint64(p.y()) * image.width() + p.x(), 0);
    queue.enqueue(p);
  }
  while (!queue.isEmpty()) {
    const QPoint p = queue.dequeue();
    const int here = steps.value(qint64(p.y()) * image.width() + p.x());
    if (targets.contains(qint64(p.y()) * image.width() + p.x())) return here;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint q = p + QPoint(dx, dy);
        const qint64 key = qint64(q.y()) * image.width() + q.x();
        if (!image.rect().contains(q) || steps.contains(key)) continue;
        steps.insert(key, here + 1);
        queue.enqueue(q);
      }
    }
  }
  return -1;
}
bool IsBlack(QRgb c) { return (c & 0xffffff) == 0; }
bool IsLit(QRgb c) { return qRed(c) >= 128; }

}  // namespace

class TestPictures : public QObject {
  Q_OBJECT

 private slots:
  void fileFormats_data();
  void fileFormats();
  void loadedSizes_data();
  void loadedSizes();
  void programIconSizes();
  void loadedPixels_data();
  void loadedPixels();
  void programIconDrawings_data();
  void programIconDrawings();

  void mapUsesOnlyItsColours_data();
  void mapUsesOnlyItsColours();
  void castlesStandOnLand_data();
  void castlesStandOnLand();
  void linksJoinNeighbours_data();
  void linksJoinNeighbours();
  void redIsOnlyTheLinks_data();
  void redIsOnlyTheLinks();
  void landLiesInItsBand();
  void shikokuAndKyushuAreSeparateIslands();
  void shikokuIsDrawnLargeEnough_data();
  void shikokuIsDrawnLargeEnough();
  void lakeLiesEastOfKyoto();
  void lakeLiesClearOfTheSea_data();
  void lakeLiesClearOfTheSea();

  void defeatUsesFiveColours_data();
  void defeatUsesFiveColours();
  void victoryLook_data();
  void victoryLook();
  void linkPictures_data();
  void linkPictures();
  void iconLettering_data();
  void iconLettering();

  void doubleSizeMatches_data();
  void doubleSizeMatches();
};

void TestPictures::fileFormats_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("colourType");   // 3 indexed, 2 RGB
  QTest::addColumn<int>("maxColours");   // palette entries for indexed files
  const struct {
    const char* name;
    int width, height, type, colours;
  } files[] = {
      {"map", 480, 400, 3, 256},     {"victory", 480, 360, 3, 256}, {"defeat", 480, 360, 3, 256},
      {"help-link", 54, 18, 2, 0},   {"home-link", 76, 18, 2, 0},
  };
  for (const auto& f : files) {
    QTest::newRow(f.name) << QString::fromLatin1(f.name) + ".png" << f.width << f.height << f.type
                          << f.colours;
    QTest::newRow((QByteArray(f.name) + "@2x").constData())
        << QString::fromLatin1(f.name) + "@2x.png" << f.width * 2 << f.height * 2 << f.type
        << f.colours;
  }
  for (int size : {16, 32, 48, 256}) {
    QTest::newRow(QByteArray("icon-") + QByteArray::number(size))
        << QStringLiteral("icon-%1.png").arg(size) << size << size << 3 << 16;
  }
}

void TestPictures::fileFormats() {
  QFETCH(QString, name);
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(int, colourType);
  QFETCH(int, maxColours);
  const PngHeader header = ReadPngHeader(ReadResource(QStringLiteral(":/pictures/") + name));
  QVERIFY2(header.valid, "not a complete PNG file");
  QCOMPARE(header.width, width);
  QCOMPARE(header.height, height);
  QCOMPARE(header.bitDepth, 8);
  QCOMPARE(header.colourType, colourType);
  QVERIFY(!header.transparency);
  if (colourType == 3) {
    QVERIFY(header.paletteEntries >= 2);
    QVERIFY2(header.paletteEntries <= maxColours, qPrintable(QString::number(header.paletteEntries)));
  } else {
    QCOMPARE(header.paletteEntries, 0);
  }
}

void TestPictures::loadedSizes_data() {
  QTest::addColumn<Picture>("picture");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<qreal>("expectedRatio");
  const struct {
    const char* name;
    Picture picture;
    QSize size;
  } pictures[] = {{"map", Picture::Map, {480, 400}},
                  {"help", Picture::HelpLink, {54, 18}},
                  {"home", Picture::HomeLink, {76, 18}},
                  {"victory", Picture::Victory, {480, 360}},
                  {"defeat", Picture::Defeat, {480, 360}}};
  for (const auto& p : pictures) {
    for (qreal ratio : {1.0, 1.25, 2.0, 3.0}) {
      QTest::addRow("%s at %g", p.name, ratio) << p.picture << p.size << ratio
                                               << (ratio > 1 ? 2.0 : 1.0);
    }
  }
}

void TestPictures::loadedSizes() {
  QFETCH(Picture, picture);
  QFETCH(QSize, size);
  QFETCH(qreal, ratio);
  QFETCH(qreal, expectedRatio);
  const QPixmap pixmap = LoadPicture(picture, ratio);
  QVERIFY(!pixmap.isNull());
  QCOMPARE(pixmap.devicePixelRatio(), expectedRatio);
  QCOMPARE(pixmap.size(), size * expectedRatio);
  QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
}

void TestPictures::programIconSizes() {
  const QIcon icon = ProgramIcon();
  QVERIFY(!icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 32, 48, 256}) {
    QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
  }
}

void TestPictures::loadedPixels_data() {
  QTest::addColumn<Picture>("picture");
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<QString>("file");
  const struct {
    const char* name;
    Picture picture;
  } pictures[] = {{"map", Picture::Map},         {"help-link", Picture::HelpLink},
                  {"home-link", Picture::HomeLink}, {"victory", Picture::Victory},
                  {"defeat", Picture::Defeat}};
  for (const auto& p : pictures) {
    QTest::addRow("%s", p.name) << p.picture << 1.0 << QString::fromLatin1(p.name) + ".png";
    QTest::addRow("%s@2x", p.name) << p.picture << 2.0 << QString::fromLatin1(p.name) + "@2x.png";
  }
}

void TestPictures::loadedPixels() {
  // What the windows get is the drawing itself, pixel for pixel.
  QFETCH(Picture, picture);
  QFETCH(qreal, ratio);
  QFETCH(QString, file);
  const QImage loaded = LoadPicture(picture, ratio).toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(loaded, LoadImage(file));
}

void TestPictures::programIconDrawings_data() {
  QTest::addColumn<int>("asked");
  QTest::addColumn<int>("expected");
  QTest::addColumn<int>("drawing");  // the drawing it comes from
  QTest::newRow("16") << 16 << 16 << 16;
  QTest::newRow("32") << 32 << 32 << 32;
  QTest::newRow("48") << 48 << 48 << 48;
  QTest::newRow("256") << 256 << 256 << 256;
  QTest::newRow("24 from 32") << 24 << 24 << 32;
  QTest::newRow("100 from 256") << 100 << 100 << 256;
  QTest::newRow("512 not enlarged") << 512 << 256 << 256;
}

void TestPictures::programIconDrawings() {
  // Each size is the drawing made for it; a size between is the next larger
  // drawing reduced, never a smaller one enlarged.
  QFETCH(int, asked);
  QFETCH(int, expected);
  QFETCH(int, drawing);
  const QIcon icon = ProgramIcon();
  const QImage image = icon.pixmap(QSize(asked, asked), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(image.size(), QSize(expected, expected));
  QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(expected, expected));
  const QImage source = LoadImage(QStringLiteral("icon-%1.png").arg(drawing));
  QCOMPARE(image, source.scaled(expected, expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TestPictures::mapUsesOnlyItsColours_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("1x") << "map.png";
  QTest::newRow("2x") << "map@2x.png";
}

void TestPictures::mapUsesOnlyItsColours() {
  QFETCH(QString, name);
  const QImage map = LoadImage(name);
  QHash<QRgb, qsizetype> uses;
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) ++uses[map.pixel(x, y)];
  }
  qsizetype sea = 0;
  for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
    QVERIFY2(IsLand(it.key()) || IsSea(it.key()) || IsRed(it.key()),
             qPrintable(QStringLiteral("stray colour %1").arg(it.key() & 0xffffff, 6, 16)));
    if (IsSea(it.key())) sea += it.value();
  }
  // The land is a dither of all six land colours; the sea is mostly its one
  // lavender, flecked with the other three.
  for (QRgb colour : LandColours()) QVERIFY(uses.value(colour) > 0);
  for (QRgb colour : SeaColours()) QVERIFY(uses.value(colour) > 0);
  QVERIFY(uses.value(SeaColours().front()) > sea * 0.6);
}

void TestPictures::castlesStandOnLand_data() {
  QTest::addColumn<int>("castle");
  QTest::addColumn<int>("scale");
  for (int scale : {1, 2}) {
    for (const CastleButton& b : CastleButtons()) {
      QTest::addRow("%s %dx", b.name, scale) << b.index << scale;
    }
  }
}

void TestPictures::castlesStandOnLand() {
  QFETCH(int, castle);
  QFETCH(int, scale);
  const QImage map = LoadImage(scale == 2 ? "map@2x.png" : "map.png");
  const CastleButton& button = CastleButtons()[castle - 1];
  // Where the links meet, under the button's centre, is land: the junction
  // itself is red, and every other pixel close around it is a land colour.
  const QPoint centre = button.Centre(scale).toPoint();
  QVERIFY(IsRed(map.pixel(centre)));
  int land = 0;
  for (int dy = -5 * scale; dy <= 5 * scale; ++dy) {
    for (int dx = -5 * scale; dx <= 5 * scale; ++dx) {
      const QRgb c = map.pixel(centre + QPoint(dx, dy));
      QVERIFY2(!IsSea(c), qPrintable(QStringLiteral("sea at %1, %2 near the centre")
                                         .arg(centre.x() + dx).arg(centre.y() + dy)));
      land += IsLand(c) ? 1 : 0;
    }
  }
  QVERIFY2(land >= 10 * scale * scale, qPrintable(QString::number(land)));
  // And most of the button's rectangle covers land.
  const QRect rect = button.Rect(scale).toRect();
  int sea = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) sea += IsSea(map.pixel(x, y)) ? 1 : 0;
  }
  const double seaShare = double(sea) / (rect.width() * rect.height());
  QVERIFY2(seaShare < 0.4, qPrintable(QStringLiteral("%1% of the button at sea").arg(seaShare * 100)));
}

void TestPictures::linksJoinNeighbours_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("to");
  QTest::addColumn<int>("scale");
  for (int scale : {1, 2}) {
    for (const auto& border : Borders()) {
      QTest::addRow("%s-%s %dx", CastleButtons()[border.first - 1].name,
                    CastleButtons()[border.second - 1].name, scale)
          << border.first << border.second << scale;
    }
  }
}

void TestPictures::linksJoinNeighbours() {
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(int, scale);
  const QImage map = LoadImage(scale == 2 ? "map@2x.png" : "map.png");
  const QPointF a = CastleButtons()[from - 1].Centre(scale);
  const QPointF b = CastleButtons()[to - 1].Centre(scale);
  const QPointF chord = b - a;
  const double length = std::hypot(chord.x(), chord.y());
  const QPointF across(-chord.y() / length, chord.x() / length);
  // A gently curved link crosses the perpendicular bisector of the chord
  // between the two castles close to the chord: look for the thick red band
  // there, on either side, and measure its width along the bisector (where
  // the curve runs parallel to the chord).
  const QPointF middle = (a + b) / 2;
  const int reach = static_cast<int>(0.15 * length);
  std::optional<int> start, end;
  for (int s = -reach; s <= reach; ++s) {
    const QPoint p = (middle + across * s).toPoint();
    if (!IsRed(map.pixel(p))) {
      if (start && !end) end = s;
      continue;
    }
    if (!start) start = s;
  }
  QVERIFY2(start.has_value(), "no red line across the middle of the link");
  if (!end) end = reach + 1;
  const int width = *end - *start;
  QVERIFY2(width >= 6 * scale && width <= 12 * scale,
           qPrintable(QStringLiteral("red band %1 px wide").arg(width)));
  // Between the middle and either castle the line keeps to the same side.
  for (double t : {0.25, 0.75}) {
    const QPointF along = a + chord * t;
    QVERIFY2(Nearest(map, along.toPoint(), static_cast<int>(0.1 * length) + 4 * scale, IsRed),
             qPrintable(QStringLiteral("no red near t = %1").arg(t)));
  }
}

void TestPictures::redIsOnlyTheLinks_data() { mapUsesOnlyItsColours_data(); }

void TestPictures::redIsOnlyTheLinks() {
  QFETCH(QString, name);
  const QImage map = LoadImage(name);
  const int scale = map.width() / 480;
  // 18 bands about 8 px wide along the links: the red area is close to their
  // total length times the width. A missing or extra link moves it by far
  // more than the slack allowed for the curves and crossings.
  double length = 0;
  for (const auto& border : Borders()) {
    const QPointF d = CastleButtons()[border.second - 1].Centre(scale) -
                      CastleButtons()[border.first - 1].Centre(scale);
    length += std::hypot(d.x(), d.y());
  }
  qsizetype red = 0;
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) red += IsRed(map.pixel(x, y)) ? 1 : 0;
  }
  const double expected = length * 8 * scale;
  QVERIFY2(red > expected * 0.85 && red < expected * 1.15,
           qPrintable(QStringLiteral("%1 red pixels, about %2 expected").arg(red).arg(expected)));
}

void TestPictures::landLiesInItsBand() {
  const QImage map = LoadImage("map.png");
  int left = map.width(), right = -1;
  qsizetype land = 0, inBand = 0;
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      if (!IsLand(map.pixel(x, y))) continue;
      ++land;
      left = std::min(left, x);
      right = std::max(right, x);
      // One band, but for the north-east, which turns north into the
      // top-right corner.
      if ((y >= 30 || x >= 400) && y <= 340) ++inBand;
      // The sea along the bottom is clear: the year, season and turn
      // captions stand there.
      QVERIFY2(y < 345, qPrintable(QStringLiteral("land at %1, %2").arg(x).arg(y)));
    }
  }
  // Land drawn in its true proportions at the scales the buttons set covers
  // some 30 % of the picture (57,510 of its 192,000 pixels, the links not
  // counted).
  QVERIFY(land > 0.29 * map.width() * map.height());
  QVERIFY2(left <= 6, qPrintable(QString::number(left)));           // Kyushu at the left edge
  QVERIFY2(right >= 466 && right <= 477, qPrintable(QString::number(right)));  // the north-east
  QVERIFY(inBand > 0.995 * land);
  // Sea along the top.
  for (int x = 0; x < 420; ++x) {
    for (int y = 0; y < 8; ++y) QVERIFY(!IsLand(map.pixel(x, y)));
  }
}

void TestPictures::shikokuAndKyushuAreSeparateIslands() {
  const QImage map = LoadImage("map.png");
  struct {
    int castle;
    QRect box;  // where the island must lie
    int minimumArea;  // of the land around the castle that the links leave whole
  } islands[] = {{11, QRect(116, 190, 112, 120), 4000},  // Shikoku
                 {14, QRect(0, 120, 150, 225), 3500}};   // Kyushu
  for (const auto& island : islands) {
    const QPoint centre = CastleButtons()[island.castle - 1].Centre().toPoint();
    const std::optional<QPoint> start = Nearest(map, centre + QPoint(0, 8), 8, IsLand);
    QVERIFY(start.has_value());
    const QList<QPoint> component = Component(map, *start, IsLand);
    QVERIFY2(component.size() >= island.minimumArea, qPrintable(QString::number(component.size())));
    for (const QPoint& p : component) {
      QVERIFY2(island.box.contains(p),
               qPrintable(QStringLiteral("land of %1 reaches %2, %3")
                              .arg(CastleButtons()[island.castle - 1].name).arg(p.x()).arg(p.y())));
    }
  }
}

void TestPictures::lakeLiesEastOfKyoto() {
  const QImage map = LoadImage("map.png");
  // Open water a little right of 京 and below it, with land on both sides.
  for (int y = 164; y <= 182; y += 6) {
    QVERIFY2(Nearest(map, QPoint(275, y), 2, IsSea).has_value(), qPrintable(QString::number(y)));
    QVERIFY(Nearest(map, QPoint(258, y), 3, IsLand).has_value());
    QVERIFY(Nearest(map, QPoint(292, y), 3, IsLand).has_value());
  }
  // It is enclosed: the water there does not reach the open sea.
  const std::optional<QPoint> water = Nearest(map, QPoint(275, 170), 2, IsSea);
  QVERIFY(Component(map, *water, IsSea).size() < 1200);
}

void TestPictures::shikokuIsDrawnLargeEnough_data() { mapUsesOnlyItsColours_data(); }

void TestPictures::shikokuIsDrawnLargeEnough() {
  // Land counted by colour, the links given to whichever of land and sea
  // lies nearer: Shikoku covers at least 0.35 of what Kyushu covers (0.51
  // on the earth; the sea between Kyushu and Kii leaves it no more).
  QFETCH(QString, name);
  const QImage map = WithoutLinks(LoadImage(name));
  const int scale = map.width() / 480;
  auto landOf = [&](int castle) {
    const QPoint centre = CastleButtons()[castle - 1].Centre(scale).toPoint();
    return Component(map, *Nearest(map, centre, 8 * scale, IsLand), IsLand).size();
  };
  const qsizetype shikoku = landOf(11), kyushu = landOf(14);
  qInfo("%s: Shikoku %lld px², Kyushu %lld px², %.3f", qPrintable(name), qlonglong(shikoku), qlonglong(kyushu),
        double(shikoku) / kyushu);
  QVERIFY(shikoku >= 0.35 * kyushu);
}

void TestPictures::lakeLiesClearOfTheSea_data() { mapUsesOnlyItsColours_data(); }

void TestPictures::lakeLiesClearOfTheSea() {
  // No channel through Kinki: land at least 12 pixels (at size 1) wide
  // between the lake and the open sea, Ise Bay's head included.
  QFETCH(QString, name);
  const QImage map = LoadImage(name);
  const int scale = map.width() / 480;
  const QList<QPoint> lake = Component(map, *Nearest(map, QPoint(275, 170) * scale, 2 * scale, IsSea), IsSea);
  const QList<QPoint> sea = Component(map, QPoint(0, 0), IsSea);
  QVERIFY(lake.size() < sea.size() / 10);
  const int steps = Steps(map, lake, sea);
  QVERIFY2(steps >= 12 * scale, qPrintable(QStringLiteral("%1 px of land").arg(steps)));
}

void TestPictures::defeatUsesFiveColours_data() { 
  QTest::addColumn<QString>("name");
  QTest::newRow("1x") << "defeat.png";
  QTest::newRow("2x") << "defeat@2x.png";
}

void TestPictures::defeatUsesFiveColours() {
  QFETCH(QString, name);
  const QImage picture = LoadImage(name);
  const QSet<QRgb> allowed = {qRgb(0, 0, 0), qRgb(51, 0, 0), qRgb(102, 0, 0), qRgb(153, 0, 0),
                              qRgb(204, 0, 0)};
  QSet<QRgb> used;
  qsizetype lowerBlack = 0, lower = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y) | 0xff000000;
      QVERIFY2(allowed.contains(c), qPrintable(QStringLiteral("colour %1").arg(c & 0xffffff, 6, 16)));
      used.insert(c);
      if (y >= picture.height() / 2) {
        ++lower;
        lowerBlack += IsBlack(c) ? 1 : 0;
      }
    }
  }
  QCOMPARE(used, allowed);
  QCOMPARE(ReadPngHeader(ReadResource(":/pictures/" + name)).paletteEntries, 5);
  // The lower half is black; the sky low over the ridge is the brightest red
  // and it fades to black towards the top edge.
  QVERIFY(lowerBlack > 0.99 * lower);
  const int scale = picture.width() / 480;
  auto meanRed = [&](int left, int top, int right, int bottom) {
    double sum = 0;
    for (int y = top * scale; y < bottom * scale; ++y) {
      for (int x = left * scale; x < right * scale; ++x) sum += qRed(picture.pixel(x, y));
    }
    return sum / ((bottom - top) * (right - left) * scale * scale);
  };
  QVERIFY(meanRed(390, 150, 420, 160) > 130);   // just above the ridge
  QVERIFY(meanRed(0, 0, 480, 15) < 20);         // the top edge
}

void TestPictures::victoryLook_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("1x") << "victory.png";
  QTest::newRow("2x") << "victory@2x.png";
}

void TestPictures::victoryLook() {
  QFETCH(QString, name);
  const QImage picture = LoadImage(name);
  const int scale = picture.width() / 480;
  const int colours = ReadPngHeader(ReadResource(":/pictures/" + name)).paletteEntries;
  QVERIFY2(colours >= 30 && colours <= 60, qPrintable(QString::number(colours)));
  auto at = [&](int x, int y) { return picture.pixel(x * scale, y * scale); };
  // The golden ridge: the bottom of the picture is the two golden yellows,
  // with orange, and nothing of the sky.
  QHash<QRgb, int> ground;
  for (int y = 300; y < 360; y += 2) {
    for (int x = 0; x < 480; x += 2) ++ground[at(x, y) | 0xff000000];
  }
  const int golden = ground.value(qRgb(255, 213, 51)) + ground.value(qRgb(255, 213, 0));
  int warm = 0;
  for (auto it = ground.cbegin(); it != ground.cend(); ++it) {
    if (qRed(it.key()) == 255 && qBlue(it.key()) <= 51 && qGreen(it.key()) >= 128) warm += it.value();
  }
  QVERIFY(golden > 0.5 * 30 * 240);
  QCOMPARE(warm, 30 * 240);
  // The sky: deep blue or violet at the top corners, bright cyan at the
  // horizon, white at the sun in the top centre.
  for (int x : {4, 475}) {
    const QRgb corner = at(x, 4);
    QVERIFY(qBlue(corner) >= 102 && qRed(corner) <= 102 && qGreen(corner) <= 85);
  }
  QCOMPARE(at(240, 34) | 0xff000000, qRgb(255, 255, 255));
  int cyan = 0, all = 0;
  for (int y = 145; y < 158; ++y) {
    for (int x = 400; x < 470; ++x, ++all) {
      const QRgb c = at(x, y) | 0xff000000;
      cyan += (c == qRgb(102, 255, 255) || c == qRgb(51, 255, 255)) ? 1 : 0;
    }
  }
  QVERIFY2(cyan > all / 5, qPrintable(QStringLiteral("%1 of %2").arg(cyan).arg(all)));
}

void TestPictures::linkPictures_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("textLeft");   // where the word begins, at size 1
  for (const char* scale : {"", "@2x"}) {
    QTest::addRow("help%s", scale) << QStringLiteral("help-link%1.png").arg(scale) << 17;
    QTest::addRow("home%s", scale) << QStringLiteral("home-link%1.png").arg(scale) << 19;
  }
}

void TestPictures::linkPictures() {
  QFETCH(QString, name);
  QFETCH(int, textLeft);
  const QImage picture = LoadImage(name);
  const int scale = picture.height() / 18;
  // White background, the four corners included.
  for (QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
                        QPoint(picture.width() - 1, picture.height() - 1)}) {
    QCOMPARE(picture.pixel(corner) | 0xff000000, qRgb(255, 255, 255));
  }
  // The word in pure blue: its strokes are blue (0, 0, 255) and its edges
  // fade only towards white, which the highlight turns into dark blue.
  int pureBlue = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = textLeft * scale; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      QVERIFY2(qRed(c) == qGreen(c) && qBlue(c) == 255,
               qPrintable(QStringLiteral("%1 at %2, %3").arg(c & 0xffffff, 6, 16).arg(x).arg(y)));
      pureBlue += (c & 0xffffff) == 0x0000ff ? 1 : 0;
    }
  }
  QVERIFY2(pureBlue >= 25 * scale * scale, qPrintable(QString::number(pureBlue)));
  // The symbol on the left: something drawn, neither white nor the word.
  int drawn = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < 16 * scale; ++x) drawn += (picture.pixel(x, y) & 0xffffff) != 0xffffff ? 1 : 0;
  }
  QVERIFY(drawn > 80 * scale * scale);
}

void TestPictures::iconLettering_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<bool>("title");   // the whole title, or only its first letter
  QTest::newRow("16") << 16 << false;
  QTest::newRow("32") << 32 << false;
  QTest::newRow("48") << 48 << true;
  QTest::newRow("256") << 256 << true;
}

void TestPictures::iconLettering() {
  QFETCH(int, size);
  QFETCH(bool, title);
  const QImage icon = LoadImage(QStringLiteral("icon-%1.png").arg(size));
  QCOMPARE(icon.size(), QSize(size, size));
  // Yellow on black: every pixel lies between black and yellow.
  bool yellow = false;
  QRect lit;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const QRgb c = icon.pixel(x, y);
      QVERIFY(qRed(c) == qGreen(c) && qBlue(c) == 0);
      yellow = yellow || (c | 0xff000000) == qRgb(255, 255, 0);
      if (qRed(c) >= 64) lit = lit.united(QRect(x, y, 1, 1));
    }
  }
  QVERIFY(yellow);
  QVERIFY(IsBlack(icon.pixel(0, 0)) && IsBlack(icon.pixel(size - 1, size - 1)));
  if (title) {
    // A word: a wide, low line of lettering across the icon.
    QVERIFY2(lit.width() >= 0.85 * size, qPrintable(QString::number(lit.width())));
    QVERIFY(lit.width() >= 4 * lit.height());
  } else {
    // One letter "O": a single ring, about as wide as high, filling most of
    // the icon, black in its middle.
    QVERIFY(lit.width() >= 0.6 * size && lit.height() >= 0.8 * size);
    QVERIFY(lit.width() <= 1.2 * lit.height());
    QVERIFY(!IsLit(icon.pixel(lit.center())));
    int pixels = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) pixels += IsLit(icon.pixel(x, y)) ? 1 : 0;
    }
    const std::optional<QPoint> start = Nearest(icon, QPoint(lit.left() + 1, lit.center().y()), 2, IsLit);
    QVERIFY(start.has_value());
    QCOMPARE(Component(icon, *start, IsLit).size(), pixels);
  }
}

void TestPictures::doubleSizeMatches_data() {
  QTest::addColumn<QString>("base");
  QTest::addColumn<double>("tolerance");   // mean difference per channel, 0-255
  QTest::newRow("map") << "map" << 12.0;
  QTest::newRow("victory") << "victory" << 12.0;
  QTest::newRow("defeat") << "defeat" << 12.0;
  QTest::newRow("help") << "help-link" << 16.0;
  QTest::newRow("home") << "home-link" << 16.0;
}

void TestPictures::doubleSizeMatches() {
  QFETCH(QString, base);
  QFETCH(double, tolerance);
  const QImage normal = LoadImage(base + ".png");
  const QImage twice = LoadImage(base + "@2x.png");
  QCOMPARE(twice.size(), normal.size() * 2);
  // Dithering differs pixel by pixel; compared block by block, the two
  // drawings show the same thing.
  const int block = normal.height() >= 100 ? 8 : 3;
  const QList<double> a = BlockMeans(normal, block);
  const QList<double> b = BlockMeans(twice, block * 2);
  QCOMPARE(a.size(), b.size());
  double sum = 0, worst = 0;
  for (int i = 0; i < a.size(); ++i) {
    sum += std::abs(a[i] - b[i]);
    worst = std::max(worst, std::abs(a[i] - b[i]));
  }
  const double mean = sum / a.size();
  QVERIFY2(mean < tolerance, qPrintable(QStringLiteral("mean difference %1").arg(mean)));
  if (base == QLatin1String("map")) {
    // On the map, land and sea and the links stand at the same places.
    const QList<double> land1 = BlockShares(normal, 8, IsLandOrRed);
    const QList<double> land2 = BlockShares(twice, 16, IsLandOrRed);
    double landDifference = 0;
    for (int i = 0; i < land1.size(); ++i) landDifference += std::abs(land1[i] - land2[i]);
    QVERIFY(landDifference / land1.size() < 0.03);
  }
}

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  TestPictures test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_pictures.moc"
