#include "focus_frame.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {
namespace {

// A disabled caption stands out from its face by at least this ratio; the
// margin above 4.5 covers faces that a style shades a few percent lighter or
// darker than the palette's button colour.
constexpr double kDisabledCaptionContrast = 7.0;

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double Luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The grey of a disabled caption on this face: the one nearest the face that
// keeps kDisabledCaptionContrast.
QColor DisabledCaptionColour(const QColor& face) {
  const double faceLuminance = Luminance(face);
  // Dark greys on a light face, light greys on a dark one.
  const bool darker = Contrast(faceLuminance, 0.0) >= Contrast(faceLuminance, 1.0);
  for (int step = 0; step <= 255; ++step) {
    const int level = darker ? 255 - step : step;
    const QColor grey(level, level, level);
    if (Contrast(Luminance(grey), faceLuminance) >= kDisabledCaptionContrast) return grey;
  }
  return darker ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

void DrawFocusFrame(QPainter& painter, const QRect& rect, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen dotted(colour, 0, Qt::CustomDashLine);  // cosmetic: one pixel whatever the scale
  dotted.setDashPattern({1, 1});
  painter.setPen(dotted);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

bool ShowsKeyboardFocus(const QWidget* widget) {
  return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// Based on the application's own style for everything but the focus frame.
FocusFrameStyle::FocusFrameStyle() : QProxyStyle(QApplication::style()->name()) {}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
  // Some styles draw a focus rectangle of their own over the button; the
  // frame of drawControl stands in for it.
  if (element == PE_FrameFocusRect) return;
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  // Qt marks a window once its focus has moved by keyboard (Tab); until then
  // the focus is not drawn, as the mouse needs none.
  const State shown = State_HasFocus | State_KeyboardFocusChange;
  if (element == CE_PushButton && (option->state & shown) == shown) {
    DrawFocusFrame(*painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                   option->palette.color(QPalette::ButtonText));
  }
}

void FocusFrameStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                   bool enabled, const QString& text, QPalette::ColorRole textRole) const {
  if (enabled || textRole == QPalette::NoRole || text.isEmpty()) {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    return;
  }
  const QColor face = palette.color(QPalette::Button);
  const QColor caption = DisabledCaptionColour(face);
  // The etch is light under a dark caption and dark under a light one.
  const bool darker = Luminance(caption) < Luminance(face);
  painter->save();
  painter->setPen(palette.color(darker ? QPalette::Light : QPalette::Shadow));
  painter->drawText(rect.translated(1, 1), flags, text);
  painter->setPen(caption);
  painter->drawText(rect, flags, text);
  painter->restore();
}

}  // namespace orvanta::ui
