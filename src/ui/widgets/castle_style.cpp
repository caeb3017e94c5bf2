/*
 * Draws the castle buttons' command panel as a classic Windows bevel filled with the active button
 * brush, and leaves every other primitive to FocusFrameStyle.
 */
#include "castle_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace orvanta::ui {

CastleButtonStyle::CastleButtonStyle() = default;

void CastleButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
  if (element != PE_PanelButtonCommand) {
    FocusFrameStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // A checked button is drawn sunk in, as a pressed one is.
  const bool pressed = option->state & (State_Sunken | State_On);
  const QBrush face = option->palette.brush(QPalette::Active, QPalette::Button);
  qDrawWinButton(painter, option->rect, option->palette, pressed, &face);
}

}  // namespace orvanta::ui
