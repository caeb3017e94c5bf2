#pragma once
// The keyboard focus as the game's windows show it: a dotted frame inside
// the focused control, in the manner of classic raised buttons. It is drawn
// only once the player has moved the focus by keyboard, so a player who
// uses only the mouse never sees it.

#include <QProxyStyle>

class QPainter;
class QRect;
class QColor;
class QWidget;

namespace orvanta::ui {

// Draws the dotted one-pixel focus frame along the inside of rect.
void DrawFocusFrame(QPainter& painter, const QRect& rect, const QColor& colour);

// Whether widget holds the focus and its window shows the keyboard focus.
bool ShowsKeyboardFocus(const QWidget* widget);

// The application's style for push buttons, with the focus frame above in
// place of the style's own focus rectangle, and disabled captions etched in
// the classic manner: a light copy one pixel down and to the right under
// the caption, drawn in the grey nearest the face that still stands out from
// it by 5:1 (WCAG's contrast ratio), so that a disabled button stays
// readable and still looks disabled. Enabled buttons are drawn as the
// application's style draws them.
class FocusFrameStyle : public QProxyStyle {
 public:
  FocusFrameStyle();
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

}  // namespace orvanta::ui
