#include "picture_label.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "focus_frame.h"

namespace orvanta::ui {

namespace {

// A link picture as a screen reader sees it: a link that can be pressed.
class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(PictureLabel* picture) : QAccessibleWidget(picture, QAccessible::Link) {}

  QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

  void doAction(const QString& actionName) override {
    if (actionName != pressAction()) {
      QAccessibleWidget::doAction(actionName);
      return;
    }
    // Queued, as a button's press is: the request from the screen reader
    // returns first, and the click is handled like one of the mouse.
    auto* picture = static_cast<PictureLabel*>(widget());
    QMetaObject::invokeMethod(picture, &PictureLabel::clicked, Qt::QueuedConnection);
  }
};

QAccessibleInterface* LinkAccessibleFactory(const QString&, QObject* object) {
  if (auto* picture = qobject_cast<PictureLabel*>(object)) return new LinkAccessible(picture);
  return nullptr;
}

}  // namespace

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::TabFocus);
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&LinkAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
}

void PictureLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void PictureLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) emit clicked();
}

void PictureLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
    event->accept();
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

void PictureLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!ShowsKeyboardFocus(this)) return;
  QPainter painter(this);
  DrawFocusFrame(painter, rect().adjusted(1, 1, -1, -1), palette().color(QPalette::WindowText));
}

}  // namespace orvanta::ui
