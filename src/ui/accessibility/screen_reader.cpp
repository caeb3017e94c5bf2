#include "screen_reader.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "banded_picture.h"
#include "left_out.h"

namespace orvanta::ui {
namespace {

// Properties that the factory below reads when a screen reader asks.
constexpr char kTopToBottom[] = "orvantaTopToBottom";  // 1: children in place order, 2: also a group
constexpr char kQuietCaption[] = "orvantaQuietCaption";

// A label that shows neither text nor picture and has no name says nothing
// (the icon place of a message box without an icon).
bool ShowsNothing(const QWidget* widget) {
  if (const auto* picture = qobject_cast<const BandedPicture*>(widget); picture && picture->DrawsInBands()) {
    return false;
  }
  const auto* label = qobject_cast<const QLabel*>(widget);
  return label && label->text().isEmpty() && label->pixmap().isNull() && label->accessibleName().isEmpty();
}

// A window or container read without its decorations and hidden children,
// with the buttons of a left-out panel in the panel's place, and, where
// asked, with its children from top to bottom.
class ContainerWithoutDecorations : public QAccessibleWidget {
 public:
  ContainerWithoutDecorations(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  QAccessible::Role role() const override {
    return widget()->property(kTopToBottom).toInt() == 2 ? QAccessible::Grouping : QAccessibleWidget::role();
  }
  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = Children();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> shown;
    AddChildren(widget(), shown);
    if (widget()->property(kTopToBottom).toInt() > 0) {
      const QWidget* container = widget();
      std::stable_sort(shown.begin(), shown.end(), [container](const QWidget* a, const QWidget* b) {
        const QPoint at = a->mapTo(container, QPoint()), bt = b->mapTo(container, QPoint());
        return std::pair(at.y(), at.x()) < std::pair(bt.y(), bt.x());
      });
    }
    return shown;
  }

  // Adds the children of parent that a screen reader sees, with the
  // buttons of a left-out panel in the panel's place.
  static void AddChildren(const QWidget* parent, QList<QWidget*>& shown) {
    for (QObject* object : parent->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (!child || child->isWindow() || child->isHidden() || ShowsNothing(child)) continue;
      if (IsLeftOutPanel(child)) {
        AddChildren(child, shown);
      } else if (!IsLeftOut(child)) {
        shown.append(child);
      }
    }
  }
};

// A label read as its caption and its current text whenever asked. Its
// accessible name holds the caption alone, so that setting its text sends no
// event (Qt announces a label's new text only when it has no name).
class QuietLabel : public QAccessibleWidget {
 public:
  explicit QuietLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    return QStringLiteral("%1 %2").arg(widget()->property(kQuietCaption).toString(),
                                       static_cast<const QLabel*>(widget())->text());
  }
};

// A picture label, read as the picture it is whether it draws in bands or
// holds a pixmap (as a label showing a pixmap is): the role of an image, its
// name, its size and place. Its interface may be made before it has its
// picture (when it is named), so the role does not wait for the picture.
class BandedPictureImage : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  explicit BandedPictureImage(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString imageDescription() const override { return widget()->toolTip(); }
  QSize imageSize() const override { return widget()->size(); }
  QPoint imagePosition() const override { return rect().topLeft(); }
};

QAccessibleInterface* GameFactory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (IsLeftOut(widget)) return new LeftOutWidget(widget);
  if (className == QLatin1String("QPushButton") && IsLeftOutPanel(widget->parentWidget())) {
    return new ButtonOfLeftOutPanel(static_cast<QPushButton*>(widget));
  }
  if (className == QLatin1String("orvanta::ui::Form1")) return new ContainerWithoutDecorations(widget, QAccessible::Window);
  if (className == QLatin1String("orvanta::ui::FormSensou")) {
    widget->setProperty(kTopToBottom, 1);
    return new ContainerWithoutDecorations(widget, QAccessible::Dialog);
  }
  if (className == QLatin1String("orvanta::ui::FormEnd")) return new ContainerWithoutDecorations(widget, QAccessible::Dialog);
  if (className == QLatin1String("QMessageBox")) return new ContainerWithoutDecorations(widget, QAccessible::AlertMessage);
  if (className == QLatin1String("orvanta::ui::BandedPicture")) return new BandedPictureImage(widget);
  if (className == QLatin1String("QFrame")) return new ContainerWithoutDecorations(widget, QAccessible::Client);
  if (className == QLatin1String("QLabel") && widget->property(kQuietCaption).isValid()) {
    return new QuietLabel(static_cast<QLabel*>(widget));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(&GameFactory);
    return true;
  }();
  (void)installed;
}

void MarkDecoration(QWidget* widget) {
  InstallAccessibleRoles();
  LeaveOut(widget, false);
}

void LeaveOutPanel(QWidget* panel) {
  InstallAccessibleRoles();
  LeaveOut(panel, true);
}

void ReadTopToBottom(QWidget* container, bool grouping) { container->setProperty(kTopToBottom, grouping ? 2 : 1); }

void SetNameIfChanged(QWidget* widget, const QString& name) {
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

void SetDescriptionIfChanged(QWidget* widget, const QString& description) {
  if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

void MakeQuietLabel(QLabel* label, const QString& caption) {
  label->setProperty(kQuietCaption, caption);
  label->setAccessibleName(caption);
}

namespace {
int assumedScreenReader = -1;
}  // namespace

int SpeakingTimeMs(const QString& text) {
  // Japanese speech at Orca's default rate: some eight characters a second.
  constexpr int kMsPerCharacter = 120;
  const bool listens = assumedScreenReader >= 0 ? assumedScreenReader == 1 : QAccessible::isActive();
  return listens ? static_cast<int>(text.size()) * kMsPerCharacter : 0;
}

void AssumeScreenReaderForTests(int listens) { assumedScreenReader = listens; }

QString SpokenCaption(const QString& caption) {
  QString spoken = caption;
  spoken.remove(QChar(0x3000));
  return spoken;
}

}  // namespace orvanta::ui
