// The stored picture format: what RawFromImage writes, ImageFromRaw reads
// back pixel for pixel, aligned or not; and ImageFromRaw refuses, with a null
// image, bytes that are cut short, run long or carry a header that does not
// describe them.

#include <QtTest>
#include <cstdint>
#include <cstring>

#include "raw_picture.h"

using orvanta::ui::ImageFromRaw;
using orvanta::ui::RawFromImage;

namespace {

// Where the header's 32-bit numbers stand, after the four-byte magic.
enum class Field : int { Width = 4, Height = 8, BytesPerLine = 12, Format = 16, Colours = 20 };
constexpr qsizetype kHeaderSize = 24;

// A 3 x 2 picture in 8-bit indexed colour: three bytes a row, so each row is
// padded to four, and a palette of three colours.
QImage Indexed() {
  QImage image(3, 2, QImage::Format_Indexed8);
  image.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)});
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, uint((x + y) % 3));
  }
  return image;
}

// A 5 x 3 picture of 32-bit colours with no palette.
QImage TrueColour() {
  QImage image(5, 3, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 * x, 80 * y, 7));
  }
  return image;
}

void SetField(QByteArray& raw, Field field, std::uint32_t value) {
  std::memcpy(raw.data() + static_cast<int>(field), &value, sizeof value);
}

}  // namespace

class TestRawPicture : public QObject {
  Q_OBJECT
 private slots:
  void readsBackWhatItWrote_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("offset");  // where the bytes start past an aligned address
    QTest::newRow("indexed, aligned") << Indexed() << 0;
    QTest::newRow("indexed, unaligned") << Indexed() << 1;
    QTest::newRow("true colour, aligned") << TrueColour() << 0;
    QTest::newRow("true colour, unaligned") << TrueColour() << 3;
  }
  void readsBackWhatItWrote() {
    QFETCH(QImage, image);
    QFETCH(int, offset);
    const QByteArray raw = RawFromImage(image);
    // QByteArray's own bytes are aligned; the copy starts `offset` past that.
    QByteArray shifted(offset, '\0');
    shifted.append(raw);
    const auto* bytes = reinterpret_cast<const uchar*>(shifted.constData()) + offset;
    const QImage read = ImageFromRaw(bytes, raw.size());
    QVERIFY(!read.isNull());
    QCOMPARE(read.format(), image.format());
    QCOMPARE(read.size(), image.size());
    QCOMPARE(read.colorTable(), image.colorTable());
    QCOMPARE(read, image);
  }

  // Each row spoils a good stored picture in one way; every one is refused.
  void refusesBytesThatAreNotAWholePicture_data() {
    QTest::addColumn<QByteArray>("raw");
    const QByteArray good = RawFromImage(Indexed());
    auto with = [&good](Field field, std::uint32_t value) {
      QByteArray raw = good;
      SetField(raw, field, value);
      return raw;
    };

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short: half a header") << good.left(kHeaderSize / 2);
    QTest::newRow("short: the header alone") << good.left(kHeaderSize);
    QTest::newRow("short: one byte of the rows missing") << good.left(good.size() - 1);
    QTest::newRow("long: one byte too many") << good + QByteArray(1, '\0');
    QTest::newRow("long: a row too many") << good + QByteArray(4, '\0');

    QByteArray magic = good;
    magic[3] = '2';
    QTest::newRow("bad header: another magic") << magic;
    QTest::newRow("bad header: no width") << with(Field::Width, 0);
    QTest::newRow("bad header: no height") << with(Field::Height, 0);
    QTest::newRow("bad header: wider than any picture") << with(Field::Width, 8193);
    QTest::newRow("bad header: taller than any picture") << with(Field::Height, 8193);
    QTest::newRow("bad header: the invalid format") << with(Field::Format, QImage::Format_Invalid);
    QTest::newRow("bad header: a format past the last") << with(Field::Format, QImage::NImageFormats);
    QTest::newRow("bad header: more than 256 colours") << with(Field::Colours, 257);
    QTest::newRow("bad header: fewer colours than stored") << with(Field::Colours, 2);
    QTest::newRow("bad header: taller than the rows stored") << with(Field::Height, 3);
    // The sizes still add up, but 3 pixels of 32-bit colour need 12 bytes a
    // row, and the rows stored hold 4.
    QTest::newRow("bad header: rows narrower than the format needs")
        << with(Field::Format, QImage::Format_RGB32);
    // One row of 6 bytes, and the sizes add up; but QImage's rows are
    // aligned to 4 bytes.
    QByteArray unalignedRows = with(Field::BytesPerLine, 6);
    SetField(unalignedRows, Field::Height, 1);
    unalignedRows.chop(2);
    QTest::newRow("bad header: rows not a multiple of four bytes") << unalignedRows;
  }
  void refusesBytesThatAreNotAWholePicture() {
    QFETCH(QByteArray, raw);
    QVERIFY(ImageFromRaw(reinterpret_cast<const uchar*>(raw.constData()), raw.size()).isNull());
  }

  void refusesNoBytesAtAll() { QVERIFY(ImageFromRaw(nullptr, 100).isNull()); }
};

QTEST_GUILESS_MAIN(TestRawPicture)
#include "test_raw_picture.moc"
