#pragma once
// Rectangles drawn over the widgets beneath them: a filled one that combines
// its colour with those pixels by a raster operation (the link highlight's
// mask, the battle bars' merge-pen-not), and a one-pixel outline. They take
// no mouse input, so clicks and moves reach the controls underneath.

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace orvanta::ui {

class RasterRect : public QWidget {
  Q_OBJECT
 public:
  RasterRect(QColor fill, QPainter::CompositionMode mode, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  QPainter::CompositionMode mode_;
};

class OutlineRect : public QWidget {
  Q_OBJECT
 public:
  explicit OutlineRect(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvanta::ui
