#pragma once
// The look of the castle buttons: classic raised buttons whose face is the
// palette's button colour whether enabled or not, so the acting castle stays
// plainly red while it cannot be clicked. Changing a castle's colour is then
// only a change of its palette. The keyboard focus is FocusFrameStyle's
// dotted frame.

#include "focus_frame.h"

namespace orvanta::ui {

class CastleButtonStyle : public FocusFrameStyle {
 public:
  CastleButtonStyle();
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace orvanta::ui
