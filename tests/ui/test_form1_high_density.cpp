// The main window on a screen of device pixel ratio 2 (run with
// QT_SCALE_FACTOR=2): the layout keeps its pixel measures, and the map and
// link pictures are drawn from their double-size drawings, pixel for pixel,
// not scaled up.

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "castle_places.h"
#include "form1.h"
#include "module1.h"
#include "picture_label.h"
#include "random.h"
#include "started_window.h"

using namespace orvanta;

class Form1HighDensityTest : public QObject {
  Q_OBJECT
 private slots:
  void sharpPicturesInTheSameLayout() {
    Module1 state;
    ScriptedRandom random;
    test::StartedWindow<> form(state, random);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.devicePixelRatioF(), 2.0);
    QCOMPARE(form.size(), QSize(640, 400));
    QCOMPARE(form.ImageMap->geometry(), QRect(0, 0, 480, 400));
    // Layout pixels stay the twips of the castle places at 15 a pixel.
    const ui::CastlePlace& kyoto = ui::kCastlePlaces[0];
    QCOMPARE(form.Command2[0]->geometry(), QRect(kyoto.buttonLeft / 15, kyoto.buttonTop / 15, 49, 32));

    // The grab has two device pixels per layout pixel; where nothing covers
    // the map it shows the double-size drawing exactly.
    const QImage drawn = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), QSize(1280, 800));
    const QImage sharp = QImage(QStringLiteral(":/pictures/map@2x.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(sharp.size(), QSize(960, 800));
    const QRect open(40, 20, 120, 60);  // the sea and coast north of 安芸, uncovered
    for (int y = open.top(); y <= open.bottom(); ++y) {
      for (int x = open.left(); x <= open.right(); ++x) {
        QCOMPARE(drawn.pixel(x, y), sharp.pixel(x, y));
      }
    }
    const QImage help = QImage(QStringLiteral(":/pictures/help-link@2x.png")).convertToFormat(QImage::Format_RGB32);
    const QPoint at = form.Image1[0]->pos() * 2;
    for (int y = 0; y < help.height(); ++y) {
      for (int x = 0; x < help.width(); ++x) QCOMPARE(drawn.pixel(at + QPoint(x, y)), help.pixel(x, y));
    }
  }
};

QTEST_MAIN(Form1HighDensityTest)
#include "test_form1_high_density.moc"
