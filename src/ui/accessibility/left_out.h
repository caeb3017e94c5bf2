#pragma once
// Widgets that a screen reader does not see at all: decorations, and panels
// that only hold buttons (a message box's row of buttons), whose buttons are
// read as if they stood in the panel's parent.
//
// Qt sends a screen reader an event about a widget (shown, hidden, renamed)
// only while the widget has a valid accessible interface; the interface of a
// left-out widget is never valid, so none of its events leave the program,
// and the game's containers do not list it among their children.

#include <QAccessibleWidget>

class QPushButton;
class QWidget;

namespace orvanta::ui {

// Whether widget was marked a decoration or a panel left out.
bool IsLeftOut(const QWidget* widget);
// Whether widget is a panel left out whose buttons are read in its place.
bool IsLeftOutPanel(const QWidget* widget);
// Marks widget as a decoration, or (with `panel`) as a panel whose buttons are
// read in its place, and remakes its interface (and its buttons').
void LeaveOut(QWidget* widget, bool panel);

// The interface of a left-out widget: never valid.
class LeftOutWidget : public QAccessibleWidget {
 public:
  explicit LeftOutWidget(QWidget* widget) : QAccessibleWidget(widget) {}
  bool isValid() const override { return false; }
};

// A push button of a left-out panel, read as Qt reads a push button (its
// caption without the mnemonic marker, Press as its action, default and
// pressed states) but as a child of the panel's parent.
class ButtonOfLeftOutPanel : public QAccessibleWidget {
 public:
  explicit ButtonOfLeftOutPanel(QPushButton* button);
  QAccessibleInterface* parent() const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QRect rect() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  QPushButton* button() const;
};

}  // namespace orvanta::ui
