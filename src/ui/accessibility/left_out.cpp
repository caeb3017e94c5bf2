#include "left_out.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPushButton>

namespace orvanta::ui {
namespace {

// The mark: 1 for a decoration, 2 for a panel whose buttons are read in its place.
constexpr char kLeftOut[] = "orvantaLeftOut";
constexpr int kDecoration = 1;
constexpr int kPanel = 2;

// Qt makes a widget's interface the first time anything about it is
// announced (a button's caption as it is set, a label's new name) and keeps
// it. One made before the widget was marked is dropped here, so that the
// next query makes it anew, as the mark says.
template <class Wanted>
void Remake(QWidget* widget) {
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
  if (made && !dynamic_cast<Wanted*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// A caption as it is read: without the marker of its mnemonic ("&OK" is read
// "OK"; "&&" stands for one "&").
QString WithoutMnemonicMarker(const QString& caption) {
  QString read;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption.at(i) == u'&' && i + 1 < caption.size()) ++i;
    read += caption.at(i);
  }
  return read;
}

// The key of the caption's mnemonic, as Alt and the letter, or empty.
QString MnemonicKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption.at(i) != u'&') continue;
    if (caption.at(i + 1) != u'&') {
      return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + caption.at(i + 1);
    }
    ++i;
  }
  return {};
}

}  // namespace

bool IsLeftOut(const QWidget* widget) { return widget && widget->property(kLeftOut).toInt() != 0; }

bool IsLeftOutPanel(const QWidget* widget) { return widget && widget->property(kLeftOut).toInt() == kPanel; }

void LeaveOut(QWidget* widget, bool panel) {
  widget->setProperty(kLeftOut, panel ? kPanel : kDecoration);
  Remake<LeftOutWidget>(widget);
  if (!panel) return;
  for (QPushButton* button : widget->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    Remake<ButtonOfLeftOutPanel>(button);
  }
}

ButtonOfLeftOutPanel::ButtonOfLeftOutPanel(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button) {
  addControllingSignal(QStringLiteral("clicked()"));
}

QPushButton* ButtonOfLeftOutPanel::button() const { return static_cast<QPushButton*>(widget()); }

QAccessibleInterface* ButtonOfLeftOutPanel::parent() const {
  QWidget* holder = widget()->parentWidget();
  while (holder && IsLeftOutPanel(holder) && !holder->isWindow()) holder = holder->parentWidget();
  return QAccessible::queryAccessibleInterface(holder ? static_cast<QObject*>(holder) : qApp);
}

QString ButtonOfLeftOutPanel::text(QAccessible::Text t) const {
  QString text;
  if (t == QAccessible::Name) {
    text = widget()->accessibleName();
    if (text.isEmpty()) text = WithoutMnemonicMarker(button()->text());
  } else if (t == QAccessible::Accelerator) {
    // The default button answers Enter.
    text = button()->isDefault() ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText)
                                 : MnemonicKey(button()->text());
  }
  return text.isEmpty() ? QAccessibleWidget::text(t) : text;
}

QAccessible::State ButtonOfLeftOutPanel::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (button()->isDown()) state.pressed = true;
  if (button()->isDefault()) state.defaultButton = true;
  return state;
}

QRect ButtonOfLeftOutPanel::rect() const { return button()->isVisible() ? QAccessibleWidget::rect() : QRect(); }

QStringList ButtonOfLeftOutPanel::actionNames() const {
  QStringList names;
  if (button()->isEnabled()) names << pressAction();
  return names + QAccessibleWidget::actionNames();
}

void ButtonOfLeftOutPanel::doAction(const QString& actionName) {
  if (!button()->isEnabled()) return;
  if (actionName == pressAction()) {
    button()->animateClick();
  } else {
    QAccessibleWidget::doAction(actionName);
  }
}

QStringList ButtonOfLeftOutPanel::keyBindingsForAction(const QString& actionName) const {
  if (actionName == pressAction()) return {button()->shortcut().toString()};
  return {};
}

}  // namespace orvanta::ui
