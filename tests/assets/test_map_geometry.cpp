// The geometry the map is drawn from: the thin-plate spline that warps the
// coastline, and the data and tables it is fitted to.

#include "mapgeometry.h"
#include "picture_checks.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <stdexcept>

using namespace orvanta::picgen;

namespace {

const QString kCoastline = QStringLiteral(ORVANTA_SOURCE_DIR "/assets/map/japan-coast.json");
const QString kCastles = QStringLiteral(ORVANTA_SOURCE_DIR "/tools/picgen/castles.tsv");
const QString kLandmarks = QStringLiteral(ORVANTA_SOURCE_DIR "/tools/picgen/landmarks.tsv");

QPointF Affine(QPointF p) { return {3 + 0.5 * p.x() - 0.2 * p.y(), -7 + 0.3 * p.x() + 0.6 * p.y()}; }

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

const Island& Find(const QList<Island>& islands, const QString& name) {
  for (const Island& island : islands) {
    if (island.name == name) return island;
  }
  throw std::runtime_error("no island " + name.toStdString());
}

}  // namespace

class TestMapGeometry : public QObject {
  Q_OBJECT

 private slots:
  void splinePassesThroughItsPoints();
  void splineKeepsAnAffineMap();
  void splineShowsAFold();
  void splineRefusesDegeneratePoints();
  void coastlineHoldsTheMainIslands();
  void castlesMatchTheButtons();
  void castleSitesLieOnTheirIslands();
  void landmarksLieOnTheCoastAndInThePicture();
};

void TestMapGeometry::splinePassesThroughItsPoints() {
  QRandomGenerator random(7);
  QList<QPointF> sources, targets;
  for (int i = 0; i < 30; ++i) {
    sources << QPointF(random.bounded(800.0) - 400, random.bounded(600.0) - 300);
    targets << QPointF(random.bounded(480.0), random.bounded(400.0));
  }
  const ThinPlateSpline spline(sources, targets);
  for (int i = 0; i < sources.size(); ++i) QVERIFY(Distance(spline.Map(sources[i]), targets[i]) < 1e-6);
}

void TestMapGeometry::splineKeepsAnAffineMap() {
  // Points that an affine map places are placed by that map everywhere,
  // with no bending at all, and its Jacobian is the map's determinant.
  const QList<QPointF> sources = {{0, 0}, {100, 0}, {0, 100}, {70, 40}, {-50, 80}, {30, -90}};
  QList<QPointF> targets;
  for (const QPointF& p : sources) targets << Affine(p);
  const ThinPlateSpline spline(sources, targets);
  for (const QPointF& p : {QPointF(10, 10), QPointF(-200, 150), QPointF(333, -250)}) {
    QVERIFY(Distance(spline.Map(p), Affine(p)) < 1e-6);
    QVERIFY(std::abs(spline.Jacobian(p) - (0.5 * 0.6 + 0.2 * 0.3)) < 1e-9);
  }
}

void TestMapGeometry::splineShowsAFold() {
  // Four corners kept and the centre pushed past a corner: the sheet folds,
  // and the Jacobian turns negative between them; a mirror image is
  // negative everywhere.
  const QList<QPointF> corners = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
  ThinPlateSpline folded(corners + QList<QPointF>{{50, 50}},
                         corners + QList<QPointF>{{130, 130}});
  double smallest = 1e9;
  for (double y = 0; y <= 100; y += 5) {
    for (double x = 0; x <= 100; x += 5) smallest = std::min(smallest, folded.Jacobian({x, y}));
  }
  QVERIFY(smallest < 0);
  QList<QPointF> mirrored;
  for (const QPointF& p : corners) mirrored << QPointF(-p.x(), p.y());
  const ThinPlateSpline mirror(corners, mirrored);
  QVERIFY(mirror.Jacobian({50, 50}) < 0);
  QVERIFY(ThinPlateSpline(corners, corners).Jacobian({50, 50}) > 0);
}

void TestMapGeometry::splineRefusesDegeneratePoints() {
  const QList<QPointF> line = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, ThinPlateSpline(line, line));
  const QList<QPointF> two = {{0, 0}, {1, 0}};
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, ThinPlateSpline(two, two));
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

void TestMapGeometry::castlesMatchTheButtons() {
  const QList<Castle> castles = LoadCastles(kCastles);
  QCOMPARE(castles.size(), 14);
  for (const orvanta::testing::CastleButton& button : orvanta::testing::CastleButtons()) {
    const Castle& castle = castles[button.index - 1];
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
  QVERIFY(landmarks.size() >= 40);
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
