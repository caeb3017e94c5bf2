/*
 * Paints the overlay rectangles: RasterRect fills its area through its composition mode,
 * OutlineRect frames it in the text colour; neither takes mouse input or paints a background.
 */
#include "shapes.h"

namespace orvanta::ui {

RasterRect::RasterRect(QColor fill, QPainter::CompositionMode mode, QWidget* parent)
    : QWidget(parent), fill_(fill), mode_(mode) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void RasterRect::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(mode_);
  painter.fillRect(rect(), fill_);
}

OutlineRect::OutlineRect(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void OutlineRect::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  // Shrinking by one pixel keeps the pen's right and bottom edges inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orvanta::ui
