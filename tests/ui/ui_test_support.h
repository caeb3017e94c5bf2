#pragma once
// Helpers shared by the window tests.

#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "modal.h"

namespace orvanta::test {

// While alive, answers every modal window of the game as soon as it is up:
// message boxes are recorded and closed with OK; other windows are handed to
// `other` (when set), which decides what to do with them.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(std::function<void(QDialog*)> other = {}) : other_(std::move(other)) {
    ui::ModalSeam::SetAnswerer([this](QDialog* window) {
      if (auto* box = qobject_cast<QMessageBox*>(window)) {
        messages.append(box->text());
        titles.append(box->windowTitle());
        box->accept();
      } else if (other_) {
        other_(window);
      }
    });
  }
  ~ModalAnswerer() { ui::ModalSeam::SetAnswerer({}); }
  ModalAnswerer(const ModalAnswerer&) = delete;
  ModalAnswerer& operator=(const ModalAnswerer&) = delete;

  QStringList messages;  // texts of the message boxes, in order
  QStringList titles;

 private:
  std::function<void(QDialog*)> other_;
};

// The colour of one pixel of a widget as it is drawn on screen.
inline QColor PixelOf(QWidget* widget, QPoint point) {
  return widget->grab().toImage().pixelColor(point);
}

}  // namespace orvanta::test
