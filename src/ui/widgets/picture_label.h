#pragma once
// A small clickable picture: the main window's two links are made of it.

#include <QLabel>

namespace orvanta::ui {

// A picture that reports a click (press and release over it), or Space or
// Enter while it holds the keyboard focus, which Tab gives it. Screen readers
// see it as a link that can be pressed.
class PictureLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PictureLabel(QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace orvanta::ui
