// The geometry the map is drawn from: the sheet that warps the coastline,
// the measure of its stretch, the data and tables it is fitted to, and the
// committed layout's figures.

#include "map.h"
#include "mapgeometry.h"
#include "meshwarp.h"
#include "picture_checks.h"

#include <QCoreApplication>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace orvanta::picgen;

namespace {

const QString kCoastline = QStringLiteral(ORVANTA_SOURCE_DIR "/assets/map/japan-coast.json");
const QString kCastles = QStringLiteral(ORVANTA_SOURCE_DIR "/tools/picgen/castles.tsv");
const QString kLandmarks = QStringLiteral(ORVANTA_SOURCE_DIR "/tools/picgen/landmarks.tsv");

// Turns by 30 degrees, scales by 0.4 and shifts.
QPointF Similar(QPointF p) {
  const double c = 0.4 * std::cos(0.5236), s = 0.4 * std::sin(0.5236);
  return {100 + c * p.x() - s * p.y(), 50 + s * p.x() + c * p.y()};
}

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

Stiffness Even(QPointF) { return {}; }

const Island& Find(const QList<Island>& islands, const QString& name) {
  for (const Island& island : islands) {
    if (island.name == name) return island;
  }
  throw std::runtime_error("no island " + name.toStdString());
}

// An island of the triangle 0, 0 - 100, 0 - 0, 100 km, as the coastline
// file would hold it.
Island TriangleIsland() {
  Island island;
  island.name = QStringLiteral("triangle");
  // Project() puts 136 E, 35 N at the origin; about 91 km a degree of
  // longitude and 111 km a degree of latitude there.
  for (const QPointF& corner : {QPointF(0, 0), QPointF(100, 0), QPointF(0, 100)}) {
    island.ring.append({136.0 + corner.x() / 91.06, 35.0 - corner.y() / 111.19});
  }
  return island;
}

}  // namespace

class TestMapGeometry : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void stretchRatioOfADerivative_data();
  void stretchRatioOfADerivative();
  void warpKeepsASimilarityWhole();
  void warpMeetsItsExactPins();
  void warpPutsTheStretchWhereTheSheetIsSoft();
  void warpRefusesWhatCannotHoldIt();
  void stretchIsMeasuredOverLand();
  void stretchLimitsRefuseWhatBreaksThem_data();
  void stretchLimitsRefuseWhatBreaksThem();
  void committedLayoutKeepsItsFigures();
  void kiiReachesPastIseBay();
  void shikokuKeepsItsCapes();
  void islandsOffKyushuAreDrawn();
  void coastlineHoldsTheMainIslands();
  void castlesFollowTheWindowsTable();
  void castleSitesLieOnTheirIslands();
  void landmarksLieOnTheCoastAndInThePicture();

 private:
  // Where a landmark of the committed layout lands, by name.
  QPointF Landed(const char* name) const;
  // The committed layout's ring of an island.
  const QPolygonF& Ring(const char* island) const;

  QString report_;
  MapLayout layout_;
};

void TestMapGeometry::initTestCase() {
  // The layout the pictures are drawn from, fitted once for the checks of
  // its figures and shapes.
  QTextStream report(&report_);
  layout_ = BuildMapLayout(kCoastline, kCastles, kLandmarks, report);
}

QPointF TestMapGeometry::Landed(const char* name) const {
  for (int i = 0; i < layout_.landmarks.size(); ++i) {
    if (layout_.landmarks[i].name == QLatin1String(name)) return layout_.landmarksLanded[i];
  }
  throw std::runtime_error(std::string("no landmark ") + name);
}

const QPolygonF& TestMapGeometry::Ring(const char* island) const {
  const qsizetype index = layout_.landNames.indexOf(QLatin1String(island));
  if (index < 0) throw std::runtime_error(std::string("no island drawn: ") + island);
  return layout_.land[index];
}

void TestMapGeometry::stretchRatioOfADerivative_data() {
  QTest::addColumn<double>("xx");
  QTest::addColumn<double>("xy");
  QTest::addColumn<double>("yx");
  QTest::addColumn<double>("yy");
  QTest::addColumn<double>("ratio");
  QTest::addColumn<double>("scale");
  const double c = std::cos(1.0), s = std::sin(1.0);
  QTest::newRow("identity") << 1.0 << 0.0 << 0.0 << 1.0 << 1.0 << 1.0;
  QTest::newRow("turned and halved") << 0.5 * c << -0.5 * s << 0.5 * s << 0.5 * c << 1.0 << 0.5;
  QTest::newRow("twice as wide") << 2.0 << 0.0 << 0.0 << 1.0 << 2.0 << std::sqrt(2.0);
  QTest::newRow("squashed, turned") << 3 * c << -s << 3 * s << c << 3.0 << std::sqrt(3.0);
  // Shear by 1: principal stretches are the golden ratio and its inverse.
  QTest::newRow("sheared") << 1.0 << 1.0 << 0.0 << 1.0 << (3 + std::sqrt(5.0)) / 2 << 1.0;
  QTest::newRow("mirrored") << -1.0 << 0.0 << 0.0 << 1.0 << std::numeric_limits<double>::infinity() << 0.0;
  QTest::newRow("flattened") << 1.0 << 0.0 << 0.0 << 0.0 << std::numeric_limits<double>::infinity() << 0.0;
}

void TestMapGeometry::stretchRatioOfADerivative() {
  QFETCH(double, xx);
  QFETCH(double, xy);
  QFETCH(double, yx);
  QFETCH(double, yy);
  QFETCH(double, ratio);
  QFETCH(double, scale);
  const Jacobian2 jacobian{xx, xy, yx, yy};
  if (std::isinf(ratio)) {
    QVERIFY(std::isinf(jacobian.StretchRatio()));
  } else {
    QVERIFY2(std::abs(jacobian.StretchRatio() - ratio) < 1e-9, qPrintable(QString::number(jacobian.StretchRatio())));
  }
  QVERIFY(std::abs(jacobian.Scale() - scale) < 1e-9);
}

void TestMapGeometry::warpKeepsASimilarityWhole() {
  // Pins that a turn, a scale and a shift place cost the sheet nothing
  // there: it is that map everywhere, neither squashed nor bent.
  QList<WarpPin> pins;
  for (const QPointF& p : {QPointF(-80, -60), QPointF(90, -70), QPointF(10, 85)}) pins.append({p, Similar(p), 0});
  pins.append({QPointF(40, 20), Similar(QPointF(40, 20)), 5.0});
  const MeshWarp warp(QRectF(-100, -100, 200, 200), 10, 50, pins, Even);
  for (const QPointF& p : {QPointF(0, 0), QPointF(-95, 95), QPointF(73.5, -12.25)}) {
    QVERIFY(Distance(warp.Map(p), Similar(p)) < 1e-6);
    QVERIFY(std::abs(warp.JacobianAt(p).StretchRatio() - 1) < 1e-6);
    QVERIFY(std::abs(warp.JacobianAt(p).Scale() - 0.4) < 1e-6);
  }
}

void TestMapGeometry::warpMeetsItsExactPins() {
  // Pins off the grid's vertices that no smooth map meets without bending;
  // exact ones land on their targets all the same.
  const QList<WarpPin> pins = {{{-63.3, -41.7}, {10, 10}, 0},
                               {{58.1, -37.9}, {90, 20}, 0},
                               {{4.4, 66.6}, {40, 95}, 0},
                               {{20.2, 3.3}, {70, 60}, 0}};
  const MeshWarp warp(QRectF(-100, -100, 200, 200), 10, 50, pins, Even);
  for (const WarpPin& pin : pins) QVERIFY(Distance(warp.Map(pin.source), pin.target) < 1e-6);
  for (int t = 0; t < warp.TriangleCount(); ++t) QVERIFY(warp.TriangleJacobian(t).Determinant() > 0);
}

void TestMapGeometry::warpPutsTheStretchWhereTheSheetIsSoft() {
  // A strip pulled half as long again, stiff against change of shape on its
  // left half: the right half takes most of the stretch.
  QList<WarpPin> pins;
  for (double y : {0.0, 100.0}) {
    pins.append({{0, y}, {0, y}, 0});
    pins.append({{200, y}, {300, y}, 0});
  }
  const auto leftStiff = [](QPointF p) { return Stiffness{p.x() < 100 ? 50.0 : 1.0, 1.0}; };
  const MeshWarp warp(QRectF(0, 0, 200, 100), 5, 20, pins, leftStiff);
  const double left = warp.JacobianAt({50, 50}).StretchRatio();
  const double right = warp.JacobianAt({150, 50}).StretchRatio();
  QVERIFY2(right - 1 > 5 * (left - 1), qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
  // Evenly stiff, both halves stretch alike.
  const MeshWarp even(QRectF(0, 0, 200, 100), 5, 20, pins, Even);
  QVERIFY(std::abs(even.JacobianAt({50, 50}).StretchRatio() - even.JacobianAt({150, 50}).StretchRatio()) < 0.05);
}

void TestMapGeometry::warpRefusesWhatCannotHoldIt() {
  const QRectF domain(0, 0, 100, 100);
  // One soft pin leaves the sheet free to turn and scale.
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, MeshWarp(domain, 10, 20, {{{50, 50}, {0, 0}, 1.0}}, Even));
  const QList<WarpPin> outside = {{{10, 10}, {0, 0}, 0}, {{150, 50}, {9, 9}, 0}};
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, MeshWarp(domain, 10, 20, outside, Even));
  const QList<WarpPin> sharing = {{{10, 10}, {0, 0}, 0}, {{11, 9}, {5, 5}, 0}, {{80, 80}, {9, 9}, 0}};
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, MeshWarp(domain, 10, 20, sharing, Even));
  const QList<WarpPin> pins = {{{10, 10}, {0, 0}, 0}, {{80, 80}, {9, 9}, 0}};
  const MeshWarp warp(domain, 10, 20, pins, Even);
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, warp.Map({-20, 50}));
}

void TestMapGeometry::stretchIsMeasuredOverLand() {
  // A sheet stiff on the left of x = 50 km and stretched on its right,
  // under a triangular island that lies mostly on the left.
  const Island island = TriangleIsland();
  QList<WarpPin> pins;
  for (double y : {-40.0, 40.0, 140.0}) {
    pins.append({{-40, y}, {-40, y}, 0});
    pins.append({{50, y}, {50, y}, 0});
    pins.append({{140, y}, {230, y}, 0});
  }
  const auto halves = [](QPointF p) { return Stiffness{p.x() < 50 ? 1000.0 : 0.001, 0.001}; };
  const MeshWarp warp(QRectF(-50, -50, 200, 200), 2, 1, pins, halves);
  const StretchFigures figures = MeasureStretch(warp, island, 8.0);
  // Every 8 km over land only: the 91 grid points with x + y <= 96 km, less
  // any on the edges that count as outside (the box around it holds 169).
  QVERIFY2(figures.samples >= 78 && figures.samples <= 91, qPrintable(QString::number(figures.samples)));
  // The stiff left part, where most samples lie, keeps its shape and
  // scale: the median is unstretched, the 95th percentile and the worst
  // sample fall on the right, and the scale spreads.
  QVERIFY(figures.medianRatio < 1.05);
  QVERIFY(figures.ratio95 > 1.2 && figures.maxRatio >= figures.ratio95);
  QVERIFY(figures.worstAt.x() > 50);
  QVERIFY(figures.scale5 > 0.95 && figures.ScaleSpread() > 1.2);
  // The same island under a similarity: no stretch, one scale.
  const QList<WarpPin> similar = {{{-40, -40}, Similar({-40, -40}), 0}, {{140, 140}, Similar({140, 140}), 0}};
  const StretchFigures whole = MeasureStretch(MeshWarp(QRectF(-50, -50, 200, 200), 10, 50, similar, Even), island, 8.0);
  QVERIFY(std::abs(whole.maxRatio - 1) < 1e-6);
  QVERIFY(std::abs(whole.ScaleSpread() - 1) < 1e-6);
}

void TestMapGeometry::stretchLimitsRefuseWhatBreaksThem_data() {
  QTest::addColumn<double>("ratio95");
  QTest::addColumn<double>("maxRatio");
  QTest::addColumn<double>("scale5");
  QTest::addColumn<double>("scale95");
  QTest::addColumn<int>("broken");
  QTest::newRow("at the limits") << 1.5 << 3.0 << 0.3 << 0.6 << 0;
  QTest::newRow("95th percentile over") << 1.51 << 2.0 << 0.3 << 0.4 << 1;
  QTest::newRow("maximum over") << 1.2 << 3.01 << 0.3 << 0.4 << 1;
  QTest::newRow("scale spread over") << 1.2 << 2.0 << 0.3 << 0.61 << 1;
  QTest::newRow("all over") << 2.0 << 700.0 << 0.14 << 0.85 << 3;
  QTest::newRow("a fold") << 1.2 << std::numeric_limits<double>::infinity() << 0.3 << 0.4 << 1;
}

void TestMapGeometry::stretchLimitsRefuseWhatBreaksThem() {
  QFETCH(double, ratio95);
  QFETCH(double, maxRatio);
  QFETCH(double, scale5);
  QFETCH(double, scale95);
  QFETCH(int, broken);
  StretchFigures figures;
  figures.samples = 100;
  figures.medianRatio = 1.1;
  figures.ratio95 = ratio95;
  figures.maxRatio = maxRatio;
  figures.scale5 = scale5;
  figures.scale95 = scale95;
  const QStringList problems = StretchProblems(QStringLiteral("honshu"), figures);
  QCOMPARE(problems.size(), broken);
  for (const QString& problem : problems) QVERIFY(problem.contains(QStringLiteral("honshu")));
}

void TestMapGeometry::committedLayoutKeepsItsFigures() {
  // The layout the pictures are drawn from: no broken check, and each main
  // island's stretch measured and within its limits; Kyushu and Shikoku
  // within the general ones.
  const MapLayout& layout = layout_;
  const QString& text = report_;
  QVERIFY2(layout.problems.isEmpty(), qPrintable(layout.problems.join(QLatin1Char('\n'))));
  QCOMPARE(layout.stretch.size(), 3);
  const StretchLimits general;
  for (const MapLayout::IslandStretch& island : layout.stretch) {
    const StretchFigures& f = island.figures;
    QVERIFY2(f.samples > 200, qPrintable(island.island));
    QVERIFY(f.ratio95 <= island.limits.ratio95 && f.maxRatio <= island.limits.maxRatio);
    QVERIFY(f.ScaleSpread() <= island.limits.scaleSpread);
    if (island.island != QLatin1String("honshu")) {
      QCOMPARE(island.limits.ratio95, general.ratio95);
      QCOMPARE(island.limits.maxRatio, general.maxRatio);
      QCOMPARE(island.limits.scaleSpread, general.scaleSpread);
    }
    // The generator prints the figures it checked.
    QVERIFY(text.contains(island.island + QStringLiteral(": stretch ratio median ")));
    QVERIFY(text.contains(island.island + QStringLiteral(": drawn area ")));
  }
}

void TestMapGeometry::kiiReachesPastIseBay() {
  // Shiono-misaki, the tip of Kii, lands well south of both sides of the
  // mouth of Ise Bay, and no coast of Kii west of the bay reaches further
  // south.
  const QPointF tip = Landed("Shionomisaki");
  const QPointF toba = Landed("Toba"), irago = Landed("Irago");
  QVERIFY2(tip.y() >= std::max(toba.y(), irago.y()) + 25,
           qPrintable(QStringLiteral("%1 against %2 and %3").arg(tip.y()).arg(toba.y()).arg(irago.y())));
  const double west = Landed("Hinomisaki").x() - 20;
  for (const QPointF& p : Ring("honshu")) {
    if (p.x() > west && p.x() < toba.x()) QVERIFY(p.y() <= tip.y() + 1);
  }
}

void TestMapGeometry::shikokuKeepsItsCapes() {
  // Sadamisaki is Shikoku's western tip, Ashizuri its southern one, and
  // Muroto the southern tip of its eastern half.
  const QPolygonF& shikoku = Ring("shikoku");
  const QPointF sadamisaki = Landed("Sadamisaki"), ashizuri = Landed("Ashizuri"), muroto = Landed("Muroto");
  const double middle = (ashizuri.x() + Landed("Gamoda").x()) / 2;
  for (const QPointF& p : shikoku) {
    QVERIFY(p.x() >= sadamisaki.x() - 1);
    QVERIFY(p.y() <= ashizuri.y() + 1);
    if (p.x() > middle) QVERIFY(p.y() <= muroto.y() + 1);
  }
  // The Sadamisaki peninsula stands out as a thin tip: the coast within 8
  // px of its end spans only a few pixels from north to south (Shikoku is
  // drawn at about 0.5 px per km from north to south there, and the
  // peninsula is some 10 km wide at its base). With the tip pulled in to a
  // stub, the window reaches the west coast and spans 25 px and more.
  double top = sadamisaki.y(), bottom = sadamisaki.y();
  for (const QPointF& p : shikoku) {
    if (p.x() > sadamisaki.x() + 8) continue;
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  QVERIFY2(bottom - top < 6, qPrintable(QString::number(bottom - top)));
}

void TestMapGeometry::islandsOffKyushuAreDrawn() {
  // Tsushima, in two parts, and Iki are drawn, whole in the picture and
  // north of Kyushu's north-western coast.
  for (const char* island : {"island-04", "island-06", "island-12"}) {
    QVERIFY2(layout_.landNames.contains(QLatin1String(island)), island);
    const QRectF box = Ring(island).boundingRect();
    QVERIFY2(QRectF(1, 1, 478, 398).contains(box), island);
    QVERIFY2(box.bottom() < Landed("Karatsu").y(), island);
  }
}

void TestMapGeometry::coastlineHoldsTheMainIslands() {
  const QList<Island> islands = LoadCoastline(kCoastline);
  // Natural Earth's areas, rounded: the three main islands are there and
  // separate (the 1:110m data would fuse Kyushu to Honshu).
  const struct {
    const char* name;
    double low, high;
  } mains[] = {{"honshu", 200000, 260000}, {"kyushu", 33000, 42000}, {"shikoku", 16000, 21000}};
  for (const auto& main : mains) {
    const Island& island = Find(islands, QLatin1String(main.name));
    QVERIFY(island.areaKm2 > main.low && island.areaKm2 < main.high);
  }
  // Small islands of some tens of km² and more, a few thousand points in all,
  // every ring a real polygon.
  qsizetype points = 0;
  for (const Island& island : islands) {
    QVERIFY(island.ring.size() >= 4);
    QVERIFY(island.areaKm2 >= 10);
    points += island.ring.size();
  }
  QVERIFY(islands.size() > 20);
  QVERIFY(points > 2000 && points < 6000);
  // Sado is there, north of Kasugayama.
  QVERIFY(std::any_of(islands.cbegin(), islands.cend(), [](const Island& island) {
    return island.areaKm2 > 800 && island.areaKm2 < 900;
  }));
}

void TestMapGeometry::castlesFollowTheWindowsTable() {
  // The sites are listed in province order under the castles' names, and
  // each button stands where the main window puts it.
  const QList<Castle> castles = LoadCastles(kCastles);
  QCOMPARE(castles.size(), orvanta::testing::CastleButtons().size());
  for (const orvanta::testing::CastleButton& button : orvanta::testing::CastleButtons()) {
    const Castle& castle = castles[button.index - 1];
    QCOMPARE(castle.index, button.index);
    QCOMPARE(castle.name, QString::fromUtf8(button.name));
    QCOMPARE(castle.ButtonCentre(), button.Centre());
  }
}

void TestMapGeometry::castleSitesLieOnTheirIslands() {
  const QList<Island> islands = LoadCoastline(kCoastline);
  for (const Castle& castle : LoadCastles(kCastles)) {
    const Island& island = Find(islands, IslandOfCastle(castle.index));
    QList<QPointF> ring;
    for (const GeoPoint& p : island.ring) ring << Project(p);
    QVERIFY2(InsideRing(Project(castle.site), ring), qPrintable(castle.name));
    // Sites right on the shore are moved inland, so every button has land
    // around its centre.
    QVERIFY2(DistanceToCoastKm(castle.site, island) > 4, qPrintable(castle.name));
  }
}

void TestMapGeometry::landmarksLieOnTheCoastAndInThePicture() {
  const QList<Island> islands = LoadCoastline(kCoastline);
  const QList<Landmark> landmarks = LoadLandmarks(kLandmarks);
  QVERIFY(!landmarks.isEmpty());
  const QList<Landmark> snapped = SnapLandmarks(landmarks, islands, 12.0);
  for (int i = 0; i < landmarks.size(); ++i) {
    QVERIFY(Distance(Project(snapped[i].place), Project(landmarks[i].place)) <= 12.0);
    QVERIFY2(QRectF(0, 0, 480, 400).contains(landmarks[i].pixel), qPrintable(landmarks[i].name));
  }
  // A landmark far from its island is refused rather than pinned at sea.
  QList<Landmark> stray = {{QStringLiteral("shikoku"), QStringLiteral("Osaka"), {135.5, 34.7}, {0, 0}}};
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, SnapLandmarks(stray, islands, 12.0));
}

QTEST_GUILESS_MAIN(TestMapGeometry)
#include "test_map_geometry.moc"
