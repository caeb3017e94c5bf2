#pragma once
// Converts layout measures in twips (1/1440 inch) to the widget pixels of a
// screen, from the screen's real density: at 96 dots per inch a pixel is 15
// twips, and every measure of the layout divides into whole pixels.

#include <QRect>

class QScreen;

namespace orvanta::ui {

class TwipScale {
 public:
  // The scale of the given screen (the primary screen when null).
  explicit TwipScale(const QScreen* screen = nullptr);
  TwipScale(double twipsPerPixelX, double twipsPerPixelY)
      : perPixelX_(twipsPerPixelX), perPixelY_(twipsPerPixelY) {}

  double TwipsPerPixelX() const { return perPixelX_; }
  int X(double twips) const;  // a horizontal measure in pixels, rounded
  int Y(double twips) const;  // a vertical measure in pixels, rounded
  QRect Rect(double left, double top, double width, double height) const;

 private:
  double perPixelX_;
  double perPixelY_;
};

}  // namespace orvanta::ui
