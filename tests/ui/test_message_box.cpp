// The game's message box as a screen reader finds it and is told of it: its
// text and its OK button, the button in the box itself with no panel
// between, read and pressed as any push button is.

#include <QAccessible>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "accessible_events.h"
#include "modal.h"

using namespace orvanta;

class MessageBoxTest : public QObject {
  Q_OBJECT

 private:
  // Shows the game's message box with `text` and hands it, open in its modal
  // loop, to `look`; the box is closed afterwards if `look` left it open.
  // Returns whether the box was answered.
  static bool Show(const QString& text, const std::function<void(QMessageBox&)>& look) {
    bool answered = false;
    ui::ModalSeam::SetAnswerer([&](QDialog* window) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box) look(*box);
      if (window->isVisible()) window->done(0);
      answered = true;
    });
    ui::ShowGameMessage(nullptr, text);
    ui::ModalSeam::SetAnswerer({});
    return answered;
  }

 private slots:
  void readAsItsTextAndItsButton() {
    QStringList problems;
    QList<test::TreeNode> tree;
    const QObject* okButton = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    bool okInTheBox = false;
    QVERIFY(Show(QStringLiteral("羽柴秀吉 が 京 に攻め込みました"), [&](QMessageBox& box) {
      QAccessibleInterface* boxInterface = QAccessible::queryAccessibleInterface(&box);
      role = boxInterface->role();
      name = boxInterface->text(QAccessible::Name);
      tree = test::WalkAccessibleTree(&box, problems);
      okButton = box.button(QMessageBox::Ok);
      okInTheBox = QAccessible::queryAccessibleInterface(box.button(QMessageBox::Ok))->parent() == boxInterface;
    }));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(name, QStringLiteral("Orvanta"));
    QCOMPARE(tree.size(), 2);
    QCOMPARE(tree[0].role, QAccessible::StaticText);
    QCOMPARE(tree[0].name, QStringLiteral("羽柴秀吉 が 京 に攻め込みました"));
    QCOMPARE(tree[1].role, QAccessible::PushButton);
    QCOMPARE(tree[1].name, QStringLiteral("OK"));
    QCOMPARE(tree[1].depth, 1);
    QCOMPARE(tree[1].object, okButton);
    QVERIFY(okInTheBox);
  }

  // The button as Qt reads any push button: the default, answering Enter,
  // pressed by its Press action.
  void theButtonIsReadAndPressedAsAPushButton() {
    bool closedByPress = false;
    QStringList actions;
    QString accelerator;
    bool isDefault = false;
    QVERIFY(Show(QStringLiteral("テスト"), [&](QMessageBox& box) {
      QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(box.button(QMessageBox::Ok));
      isDefault = ok->state().defaultButton;
      accelerator = ok->text(QAccessible::Accelerator);
      QAccessibleActionInterface* action = ok->actionInterface();
      if (!action) return;
      actions = action->actionNames();
      action->doAction(QAccessibleActionInterface::pressAction());
      // The press is a click shown for a moment: its end closes the box.
      closedByPress = QTest::qWaitFor([&] { return !box.isVisible(); });
    }));
    QVERIFY(isDefault);
    QCOMPARE(accelerator, QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText));
    QCOMPARE(actions.value(0), QAccessibleActionInterface::pressAction());
    QVERIFY(actions.contains(QAccessibleActionInterface::setFocusAction()));
    QVERIFY(closedByPress);
  }

  // Nothing is told of the panel that holds the button, from the box's
  // making to its closing; the box, its text and its button are shown.
  void nothingIsToldOfThePanel() {
    test::AccessibleEventLog log;
    const QObject* panel = nullptr;
    QList<const QObject*> readable;
    QVERIFY(Show(QStringLiteral("テスト"), [&](QMessageBox& box) {
      panel = box.findChild<QDialogButtonBox*>();
      readable = {&box, box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), box.button(QMessageBox::Ok)};
    }));
    QVERIFY(panel);
    QVERIFY2(log.From(panel).isEmpty(), qPrintable(log.From(panel).join(u'\n')));
    for (const test::SentEvent& event : log.Sent()) QVERIFY(readable.contains(event.object));
    const QList<const QObject*> shown = log.ObjectsOf(QAccessible::ObjectShow);
    QCOMPARE(QSet<const QObject*>(shown.begin(), shown.end()),
             QSet<const QObject*>(readable.begin(), readable.end()));
  }
};

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"
