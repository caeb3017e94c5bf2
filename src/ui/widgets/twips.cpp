/*
 * Derives twips per pixel from the screen's logical density, using 96 dpi when there is no screen
 * or it reports none, and rounds each measure to whole pixels.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace orvanta::ui {

TwipScale::TwipScale(const QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
  const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
  // At 96 dpi, 1440 / 96 = 15 twips per pixel, so 7200 twips become 480 pixels.
  perPixelX_ = 1440.0 / (dpiX > 0 ? dpiX : 96.0);
  perPixelY_ = 1440.0 / (dpiY > 0 ? dpiY : 96.0);
}

int TwipScale::X(double twips) const { return static_cast<int>(std::lround(twips / perPixelX_)); }
int TwipScale::Y(double twips) const { return static_cast<int>(std::lround(twips / perPixelY_)); }

QRect TwipScale::Rect(double left, double top, double width, double height) const {
  return QRect(X(left), Y(top), X(width), Y(height));
}

}  // namespace orvanta::ui
