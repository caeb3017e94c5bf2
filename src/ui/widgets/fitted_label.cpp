#include "fitted_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace orvanta::ui {
namespace {

constexpr int kNarrowestStretch = 50;  // percent of the face's own width

}  // namespace

QFont FittedLabel::DrawnFont() const {
  QFont drawn = font();
  const int room = contentsRect().width() - 2 * margin();
  const int natural = QFontMetrics(drawn).horizontalAdvance(text());
  if (natural <= room || natural <= 0) return drawn;
  // The stretch that scales the advance to the room, then down until the
  // hinted advance really fits.
  int stretch = std::max(kNarrowestStretch, std::min(99, 100 * room / natural));
  for (;; --stretch) {
    drawn.setStretch(stretch);
    if (stretch == kNarrowestStretch || QFontMetrics(drawn).horizontalAdvance(text()) <= room) break;
  }
  return drawn;
}

void FittedLabel::paintEvent(QPaintEvent* event) {
  const QFont drawn = DrawnFont();
  if (drawn == font()) {
    QLabel::paintEvent(event);
    return;
  }
  // Plain text as QLabel draws it, in the condensed face.
  QPainter painter(this);
  drawFrame(&painter);
  painter.setFont(drawn);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), text(), foregroundRole());
}

}  // namespace orvanta::ui
