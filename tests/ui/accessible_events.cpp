#include "accessible_events.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QMetaEnum>
#include <QWidget>
#include <QtPlugin>
#include <algorithm>

namespace orvanta::test {
namespace {

AccessibleEventLog*& CurrentLog() {
  static AccessibleEventLog* log = nullptr;
  return log;
}

QString Describe(const SentEvent& event) {
  return QStringLiteral("%1 %2 %3")
      .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(event.type)),
           QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(event.role)), event.name);
}

void Walk(QAccessibleInterface* container, int depth, QList<TreeNode>& nodes, QStringList& problems) {
  for (int i = 0; i < container->childCount(); ++i) {
    QAccessibleInterface* child = container->child(i);
    const QString where = QStringLiteral("child %1 of %2").arg(i).arg(container->text(QAccessible::Name));
    if (!child || !child->isValid()) {
      problems << where + QStringLiteral(": no valid interface");
      continue;
    }
    const QString name = child->text(QAccessible::Name);
    if (child->parent() != container) problems << where + QStringLiteral(" (%1): another parent").arg(name);
    if (container->indexOfChild(child) != i) problems << where + QStringLiteral(" (%1): found elsewhere").arg(name);
    const auto* widget = qobject_cast<const QWidget*>(child->object());
    if (!widget || widget->isHidden()) problems << where + QStringLiteral(" (%1): hidden, or no widget").arg(name);
    nodes.append({child->object(), child->role(), name, depth});
    Walk(child, depth + 1, nodes, problems);
  }
}

}  // namespace

AccessibleEventLog::AccessibleEventLog() {
  Q_ASSERT(!CurrentLog());
  CurrentLog() = this;
}

AccessibleEventLog::~AccessibleEventLog() { CurrentLog() = nullptr; }

int AccessibleEventLog::Count(QAccessible::Event type) const {
  return static_cast<int>(std::count_if(sent_.begin(), sent_.end(),
                                        [type](const SentEvent& event) { return event.type == type; }));
}

QList<const QObject*> AccessibleEventLog::ObjectsOf(QAccessible::Event type) const {
  QList<const QObject*> objects;
  for (const SentEvent& event : sent_) {
    if (event.type == type && !objects.contains(event.object)) objects.append(event.object);
  }
  return objects;
}

QStringList AccessibleEventLog::From(const QObject* object) const {
  QStringList lines;
  for (const SentEvent& event : sent_) {
    if (event.object == object) lines << Describe(event);
  }
  return lines;
}

void AccessibleEventLog::Record(QAccessibleEvent* event) {
  // The desktop's bridge drops an event whose object has no valid interface.
  QAccessibleInterface* iface = event->accessibleInterface();
  if (!iface) return;
  sent_.append({event->type(), iface->object(), iface->role(), iface->text(QAccessible::Name)});
}

QList<TreeNode> WalkAccessibleTree(QObject* root, QStringList& problems) {
  QList<TreeNode> nodes;
  QAccessibleInterface* top = QAccessible::queryAccessibleInterface(root);
  if (!top || !top->isValid()) {
    problems << QStringLiteral("the root has no valid interface");
    return nodes;
  }
  Walk(top, 1, nodes, problems);
  return nodes;
}

}  // namespace orvanta::test

namespace {

class LogBridge;

// The bridge Qt made, while it lives. Qt keeps its bridges in a list of its
// own and deletes them only where the platform cleans up its accessibility,
// which the offscreen platform does not: what Qt has not deleted by the time
// the program ends is deleted here.
LogBridge* liveBridge = nullptr;

// The bridge that hands the events to the current log.
class LogBridge : public QAccessibleBridge {
 public:
  LogBridge() { liveBridge = this; }
  ~LogBridge() override {
    if (liveBridge == this) liveBridge = nullptr;
  }
  void setRootObject(QAccessibleInterface*) override {}
  void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
    if (orvanta::test::AccessibleEventLog* log = orvanta::test::CurrentLog()) log->Record(event);
  }
};

struct BridgeReaper {
  ~BridgeReaper() { delete liveBridge; }
} reaper;

}  // namespace

// Qt finds the bridge as a plugin linked into the test program.
class AccessibleEventLogPlugin : public QAccessibleBridgePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "accessible_events.json")
 public:
  QAccessibleBridge* create(const QString&) override { return new LogBridge; }
};

Q_IMPORT_PLUGIN(AccessibleEventLogPlugin)

#include "accessible_events.moc"
