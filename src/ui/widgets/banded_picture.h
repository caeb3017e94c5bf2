#pragma once
// A label that shows a palette picture without ever holding its 32-bit form
// whole: each paint turns the rows it needs into 32-bit colours a band at a
// time, in a small buffer, and draws the band. A picture of 480x400 then
// costs its 8-bit rows (188 KiB, read where they are stored) and a band of
// 30 KiB, instead of a 750 KiB pixmap.

#include <QImage>
#include <QLabel>
#include <array>

class QPaintEvent;

namespace orvanta::ui {

class BandedPicture : public QLabel {
  Q_OBJECT
 public:
  explicit BandedPicture(QWidget* parent);

  // Shows `picture`, whose device pixel ratio gives its size on the screen.
  // An 8-bit palette picture that fills the label pixel for pixel (in device
  // pixels, at the label's size when this is called) is drawn in bands;
  // anything else becomes the label's pixmap, scaled to fill it. Should the
  // label's ratio change later, the picture is scaled to fill it as well.
  void SetPicture(const QImage& picture);

  // Whether the picture is drawn in bands (no pixmap held).
  bool DrawsInBands() const { return !picture_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;                // the 8-bit rows, shared with where they are stored
  std::array<QRgb, 256> colours_{};  // its palette, opaque, every index covered
};

}  // namespace orvanta::ui
