// The picture label that draws a palette picture band by band: what it draws
// must be exactly the picture's 32-bit form, on whatever part of it is
// exposed, at the screen's device pixel ratio (this test also runs with
// QT_SCALE_FACTOR=2, and with two screens of ratio 1 and 2); pictures it
// cannot draw that way are drawn as a scaled pixmap, as a plain label would.

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "banded_picture.h"
#include "screen_reader.h"

using orvanta::ui::BandedPicture;

namespace {

constexpr QRgb kUnpainted = 0xff123456;

// A palette picture of `size` device pixels whose colour changes from pixel
// to pixel in both directions, so that a row or column drawn out of place
// shows; the pixel at (1, 1) holds an index past the palette.
QImage Pattern(const QSize& size, qreal ratio) {
  QImage picture(size, QImage::Format_Indexed8);
  picture.setColorTable({0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00, 0xff00ffff, 0xff808080, 0xfff0e0d0});
  for (int y = 0; y < size.height(); ++y) {
    uchar* row = picture.scanLine(y);
    for (int x = 0; x < size.width(); ++x) row[x] = uchar((x * 3 + y * 5) % 7);
  }
  picture.scanLine(1)[1] = 200;
  picture.setDevicePixelRatio(ratio);
  return picture;
}

// What the parent shows when `region` of it is drawn (in device pixels, each
// part in its own place).
QImage Render(QWidget& parent, const QRegion& region) {
  const qreal ratio = parent.devicePixelRatioF();
  QImage drawn((QSizeF(parent.size()) * ratio).toSize(), QImage::Format_RGB32);
  drawn.setDevicePixelRatio(ratio);
  drawn.fill(kUnpainted);
  parent.render(&drawn, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
  return drawn;
}

}  // namespace

class BandedPictureTest : public QObject {
  Q_OBJECT
 private slots:
  void drawsThePicturePixelForPixel_data() {
    QTest::addColumn<QRegion>("region");
    // More rows than one band, and a number that does not divide into bands.
    QTest::newRow("whole") << QRegion(0, 0, 45, 37);
    // A region of several rectangles, as the map has under its controls.
    QTest::newRow("around covered parts") << QRegion(0, 0, 45, 37) - QRegion(5, 3, 10, 20) - QRegion(20, 17, 25, 6);
    QTest::newRow("one strip inside") << QRegion(7, 18, 11, 3);
  }

  void drawsThePicturePixelForPixel() {
    QFETCH(QRegion, region);
    QWidget parent;
    parent.resize(60, 50);
    BandedPicture label(&parent);
    label.setGeometry(0, 0, 45, 37);
    const qreal ratio = label.devicePixelRatioF();
    const QImage picture = Pattern(QSize(45, 37) * int(ratio), ratio);
    label.SetPicture(picture);
    QVERIFY(label.DrawsInBands());
    QVERIFY(label.pixmap().isNull());

    const QImage drawn = Render(parent, region);
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(expected.pixel(1, 1), qRgb(0, 0, 0));  // past the palette: black
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const QPoint at(x, y);
        const bool exposed = region.contains(QPoint(int(x / ratio), int(y / ratio)));
        const QRgb want = exposed && expected.rect().contains(at) ? expected.pixel(at) : kUnpainted;
        if (drawn.pixel(at) != want) {
          QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3, expected %4")
                               .arg(x).arg(y).arg(drawn.pixel(at), 8, 16).arg(want, 8, 16)));
        }
      }
    }
  }

  void otherPicturesAreDrawnAsAScaledPixmap_data() {
    QTest::addColumn<QImage>("picture");
    const qreal ratio = qApp->devicePixelRatio();
    QImage wrongSize = Pattern(QSize(20, 15), 1.0);
    QImage notPalette = Pattern(QSize(45, 37) * int(ratio), ratio).convertToFormat(QImage::Format_RGB32);
    notPalette.setDevicePixelRatio(ratio);
    QTest::newRow("another size") << wrongSize;
    QTest::newRow("32-bit") << notPalette;
  }

  void otherPicturesAreDrawnAsAScaledPixmap() {
    // The same as a label with scaled contents and the picture as its pixmap.
    QFETCH(QImage, picture);
    QWidget banded;
    banded.resize(45, 37);
    BandedPicture label(&banded);
    label.setGeometry(0, 0, 45, 37);
    label.SetPicture(picture);
    QVERIFY(!label.DrawsInBands());

    QWidget plain;
    plain.resize(45, 37);
    QLabel reference(&plain);
    reference.setGeometry(0, 0, 45, 37);
    reference.setScaledContents(true);
    reference.setPixmap(QPixmap::fromImage(picture));
    QCOMPARE(Render(banded, QRegion(banded.rect())), Render(plain, QRegion(plain.rect())));
  }

  void movedToADenserScreen() {
    // Run with two screens of ratio 1 and 2 (tests/ui/two_screens.json): the
    // picture chosen on the first is scaled smoothly to fill the label once
    // the window is on the second, as a label scales its pixmap.
    QScreen* normal = nullptr;
    QScreen* dense = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->devicePixelRatio() == 1.0) normal = screen;
      if (screen->devicePixelRatio() == 2.0) dense = screen;
    }
    if (!normal || !dense) QSKIP("needs the two screens of two_screens.json");
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(45, 37);
    BandedPicture label(&window);
    label.setGeometry(0, 0, 45, 37);
    window.winId();  // creates its window, so that it can be put on a screen
    window.windowHandle()->setScreen(normal);
    const QImage picture = Pattern(QSize(45, 37), 1.0);
    label.SetPicture(picture);
    QVERIFY(label.DrawsInBands());
    window.windowHandle()->setScreen(dense);
    QCOMPARE(label.devicePixelRatioF(), 2.0);

    QWidget plain;
    plain.setAttribute(Qt::WA_DontShowOnScreen);
    plain.resize(45, 37);
    QLabel reference(&plain);
    reference.setGeometry(0, 0, 45, 37);
    reference.setScaledContents(true);
    reference.setPixmap(QPixmap::fromImage(picture));
    plain.winId();
    plain.windowHandle()->setScreen(dense);
    QCOMPARE(Render(window, QRegion(window.rect())), Render(plain, QRegion(plain.rect())));
  }

  void isReadAsAnImage() {
    // A screen reader finds the picture among its container's children and
    // reads it as an image with its name and size, as it would a label
    // showing a pixmap.
    orvanta::ui::InstallAccessibleRoles();
    QFrame frame;
    frame.resize(60, 50);
    BandedPicture label(&frame);
    label.setGeometry(0, 0, 45, 37);
    label.setAccessibleName(QStringLiteral("日本地図"));
    const qreal ratio = label.devicePixelRatioF();
    label.SetPicture(Pattern(QSize(45, 37) * int(ratio), ratio));
    QVERIFY(label.DrawsInBands());

    QAccessibleInterface* container = QAccessible::queryAccessibleInterface(&frame);
    QVERIFY(container);
    QCOMPARE(container->childCount(), 1);
    QAccessibleInterface* picture = container->child(0);
    QVERIFY(picture);
    QCOMPARE(picture->object(), &label);
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("日本地図"));
    QAccessibleImageInterface* image = picture->imageInterface();
    QVERIFY(image);
    QCOMPARE(image->imageSize(), QSize(45, 37));
  }
};

QTEST_MAIN(BandedPictureTest)
#include "test_banded_picture.moc"
