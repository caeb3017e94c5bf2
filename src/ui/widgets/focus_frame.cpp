#include "focus_frame.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOption>
#include <QWidget>

namespace orvanta::ui {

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

}  // namespace orvanta::ui
