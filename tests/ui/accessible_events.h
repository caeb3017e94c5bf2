#pragma once
// What a screen reader on the desktop is told and finds, for the window tests.
//
// Qt hands every accessibility event to the platform's bridges (on the
// desktop, the one to the AT-SPI bus). The tests run on the offscreen
// platform, which has none: this library plugs in a bridge of its own that
// records the events, keeping those the desktop's bridge sends on, the ones
// whose object has a valid accessible interface.

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace orvanta::test {

// One event as a bridge sends it on: its type, its object (compared, never
// used: it may be gone) and the role and name the object had then.
struct SentEvent {
  QAccessible::Event type;
  const QObject* object;
  QAccessible::Role role;
  QString name;
};

// Records the events sent while it lives; one at a time.
class AccessibleEventLog {
 public:
  AccessibleEventLog();
  ~AccessibleEventLog();
  AccessibleEventLog(const AccessibleEventLog&) = delete;
  AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

  // The events sent so far, in order.
  const QList<SentEvent>& Sent() const { return sent_; }
  // How many events of the type were sent.
  int Count(QAccessible::Event type) const;
  // The objects that sent events of the type, each once, in order.
  QList<const QObject*> ObjectsOf(QAccessible::Event type) const;
  // The events from the object, as "type role name" lines, for messages.
  QStringList From(const QObject* object) const;

  // Called by the bridge.
  void Record(QAccessibleEvent* event);

 private:
  QList<SentEvent> sent_;
};

// One object of the accessibility tree, as a screen reader walks it.
struct TreeNode {
  const QObject* object;
  QAccessible::Role role;
  QString name;
  int depth;  // 1 for the root's children
};

// The tree under root, depth first. Every child is checked to lie where it
// is listed (its interface valid, its parent the interface that lists it,
// found there at its index) and to be a widget that is not hidden; each
// child that is not gets a line in `problems`.
QList<TreeNode> WalkAccessibleTree(QObject* root, QStringList& problems);

}  // namespace orvanta::test
