#include "keyboard.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "focus_frame.h"

namespace orvanta::ui {
namespace {

// How long the focus rests on the window before it returns to a control that
// had it, so that a screen reader sees it arrive anew: it ignores a focus
// that leaves and comes back before it has looked.
constexpr int kRefocusPauseMs = 150;

bool IsModifier(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return true;
    default:
      return false;
  }
}

bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

QPushButton* FirstEnabled(const std::vector<QPushButton*>& buttons) {
  const auto enabled = std::find_if(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isEnabled(); });
  return enabled == buttons.end() ? nullptr : *enabled;
}

bool Contains(const std::vector<QPushButton*>& buttons, const QObject* object) {
  return std::find(buttons.begin(), buttons.end(), object) != buttons.end();
}

// The enabled button of `buttons` that lies nearest to `from` in the
// direction of the arrow key: first among those whose offset across the
// direction is at most `slope` times their distance along it; with
// `anyOnThatSide`, else among all that lie on that side. Null if none.
QPushButton* NearestInDirection(const std::vector<QPushButton*>& buttons, const QPushButton* from, int key,
                                double slope, bool anyOnThatSide) {
  const QPoint direction = key == Qt::Key_Left    ? QPoint(-1, 0)
                           : key == Qt::Key_Right ? QPoint(1, 0)
                           : key == Qt::Key_Up    ? QPoint(0, -1)
                                                  : QPoint(0, 1);
  QPushButton* best = nullptr;
  bool bestInCone = false;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (QPushButton* candidate : buttons) {
    if (candidate == from || !candidate->isEnabled()) continue;
    const QPoint d = candidate->geometry().center() - from->geometry().center();
    const int along = d.x() * direction.x() + d.y() * direction.y();
    const int across = std::abs(d.x() * direction.y() - d.y() * direction.x());
    if (along <= 0) continue;
    const bool inCone = across <= slope * along;
    if (!inCone && !anyOnThatSide) continue;
    const long long distance = 1LL * d.x() * d.x() + 1LL * d.y() * d.y();
    if ((inCone && !bestInCone) || (inCone == bestInCone && distance < bestDistance)) {
      best = candidate;
      bestInCone = inCone;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

KeyboardPlay::KeyboardPlay(QWidget* window, std::span<QPushButton* const> castles,
                           std::span<QPushButton* const> commands, std::span<QWidget* const> links,
                           QWidget* statusPanel)
    : QObject(window),
      window_(window),
      castles_(castles.begin(), castles.end()),
      commands_(commands.begin(), commands.end()),
      commandStyle_(std::make_unique<FocusFrameStyle>()),
      statusPanel_(statusPanel) {
  // West to east is left to right on the map, along the chain of islands
  // from Kyushu to the north-east; of two castles above each other the
  // northern one comes first.
  std::stable_sort(castles_.begin(), castles_.end(), [](const QPushButton* a, const QPushButton* b) {
    return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
  });
  order_.assign(castles_.begin(), castles_.end());
  order_.insert(order_.end(), commands_.begin(), commands_.end());
  order_.insert(order_.end(), links.begin(), links.end());

  for (QPushButton* command : commands_) {
    command->setStyle(commandStyle_.get());
    styled_.emplace_back(command);
  }
  for (QWidget* control : order_) {
    // Tab reaches the control; a click does not give it the focus.
    control->setFocusPolicy(Qt::TabFocus);
    control->installEventFilter(this);
  }
  for (std::size_t k = 1; k < order_.size(); ++k) QWidget::setTabOrder(order_[k - 1], order_[k]);
  // Whatever pressed it, key or mouse, the command pressed last is where the
  // focus waits on the player's next turn; a castle means another campaign
  // from another province, so after one the focus goes back to the commands.
  for (QPushButton* command : commands_) {
    connect(command, &QPushButton::clicked, this, [this, command] {
      lastCommand_ = command;
      pressed_ = true;
      PlaceFocusSoon();
    });
  }
  for (QPushButton* castle : castles_) {
    connect(castle, &QPushButton::clicked, this, [this] {
      pressed_ = true;
      PlaceFocusSoon();
    });
  }
  window_->installEventFilter(this);
  PlaceFocusSoon();
}

KeyboardPlay::~KeyboardPlay() {
  // A command button still alive gets the application's style back before
  // its own goes.
  for (const QPointer<QPushButton>& command : styled_) {
    if (command) command->setStyle(nullptr);
  }
}

bool KeyboardPlay::FocusShown() const { return window_->testAttribute(Qt::WA_KeyboardFocusChange); }

void KeyboardPlay::PlayersTurnStarted(const QString& announcement) {
  turnAnnouncement_ = announcement;
  turnStarts_ = true;
  PlaceFocusSoon();
}

bool KeyboardPlay::IsControl(const QObject* object) const {
  return std::find(order_.begin(), order_.end(), object) != order_.end();
}

bool KeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      focus_ = static_cast<QWidget*>(watched);
      break;
    case QEvent::FocusOut:
      // A control loses the focus while disabled only because it was disabled.
      if (!static_cast<QWidget*>(watched)->isEnabled()) disabledWithFocus_ = static_cast<QWidget*>(watched);
      if (watched == speaking_) RestoreDescription();
      break;
    case QEvent::KeyPress:
      if (KeyPressed(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::EnabledChange: {
      if (!IsControl(watched)) break;
      auto* control = static_cast<QWidget*>(watched);
      // In an inactive window (a box is open) the focus moves without events.
      if (!control->isEnabled() && (control == focus_ || control == disabledWithFocus_)) {
        // Qt has handed the focus on to the next enabled control in the
        // chain, wherever that is; take it back to the window until the
        // turn has settled which controls the player may use.
        window_->setFocus(Qt::OtherFocusReason);
        focus_ = window_;
        disabledWithFocus_ = nullptr;
      }
      PlaceFocusSoon();
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool KeyboardPlay::KeyPressed(QWidget* receiver, const QKeyEvent& key) {
  if (IsModifier(key.key())) return false;
  if (!FocusShown()) {
    // The first key shows where the focus is, and does nothing else.
    ShowFocus();
    return true;
  }
  // S reads the status panel where the focus is, on any control.
  if (key.key() == Qt::Key_S && key.modifiers() == Qt::NoModifier && IsControl(receiver)) {
    if (!key.isAutoRepeat()) SpeakOnArrival(receiver, StatusReading());
    return true;
  }
  auto* button = qobject_cast<QPushButton*>(receiver);
  const bool inGrid = button && (Contains(castles_, button) || Contains(commands_, button));
  if (IsArrow(key.key())) {
    // Qt would move an arrow on like Tab; here it moves within the grids.
    if (inGrid) MoveByArrow(button, key.key());
    return true;
  }
  // Enter presses a focused button, as Space does (a button outside a
  // dialog takes only Space by itself).
  if (button && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && key.modifiers() == Qt::NoModifier) {
    if (!key.isAutoRepeat() && button->isEnabled()) button->click();
    return true;
  }
  return false;
}

void KeyboardPlay::ShowFocus() {
  // The attribute that Qt itself sets on the first Tab; the controls' styles
  // draw the frame while it is set.
  window_->setAttribute(Qt::WA_KeyboardFocusChange);
  if (QWidget* focused = window_->focusWidget()) focused->update();
}

void KeyboardPlay::MoveByArrow(QPushButton* from, int key) {
  // The commands stand in two columns: an arrow moves along a row or a
  // column only. The castles lie all over the map: the nearest within 45
  // degrees of the arrow, else the nearest on that side.
  const bool onMap = Contains(castles_, from);
  QPushButton* to = onMap ? NearestInDirection(castles_, from, key, 1.0, true)
                          : NearestInDirection(commands_, from, key, 0.1, false);
  if (to) to->setFocus(Qt::OtherFocusReason);
}

void KeyboardPlay::PlaceFocusSoon() {
  if (placing_) return;
  placing_ = true;
  QTimer::singleShot(0, this, [this] {
    placing_ = false;
    PlaceFocus();
  });
}

void KeyboardPlay::PlaceFocus() {
  const bool pressed = pressed_;
  const bool turnStarts = turnStarts_;
  pressed_ = turnStarts_ = false;
  QWidget* current = window_->focusWidget();
  if (!pressed && !turnStarts && current && current->isEnabled() && IsControl(current)) {
    focus_ = current;
    return;
  }
  // The commands first: a stray Space or Enter then never starts a campaign.
  QWidget* target = lastCommand_ && lastCommand_->isEnabled() ? lastCommand_ : FirstEnabled(commands_);
  if (!target) target = pressed && current && current->isEnabled() && IsControl(current) ? current : nullptr;
  if (!target) target = FirstEnabled(castles_);
  if (!target) target = window_;
  if (turnStarts && target != window_) {
    SpeakOnArrival(target, turnAnnouncement_);
  } else {
    target->setFocus(Qt::OtherFocusReason);
  }
  focus_ = target;
}

void KeyboardPlay::SpeakOnArrival(QWidget* target, const QString& text) {
  const bool there = window_->focusWidget() == target;
  // Leaving first gives back the description of an earlier announcement.
  if (there) window_->setFocus(Qt::OtherFocusReason);
  RestoreDescription();
  speaking_ = target;
  ownDescription_ = target->accessibleDescription();
  announcement_ = text;
  target->setAccessibleDescription(text);
  if (!there) {
    target->setFocus(Qt::OtherFocusReason);
    return;
  }
  QTimer::singleShot(kRefocusPauseMs, target, [this, target] {
    // Unless the player or the turn has moved the focus on meanwhile.
    if (speaking_ == target && window_->focusWidget() == window_ && target->isEnabled()) {
      target->setFocus(Qt::OtherFocusReason);
    }
  });
}

void KeyboardPlay::RestoreDescription() {
  if (!speaking_) return;
  QPointer<QWidget> widget = speaking_;
  speaking_ = nullptr;
  // A description that the window has renewed meanwhile (a castle's owner
  // and troops) is kept.
  if (widget->accessibleDescription() == announcement_) widget->setAccessibleDescription(ownDescription_);
}

QString KeyboardPlay::StatusReading() const {
  // The panel's name, then each line with a pause: without the commas a
  // speech engine that drops spaces reads "城" into "状況" and the numbers
  // into counters of the caption after them.
  QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(statusPanel_);
  if (!panel) return {};
  QStringList lines;
  for (int i = 0; i < panel->childCount(); ++i) {
    if (QAccessibleInterface* child = panel->child(i)) lines << child->text(QAccessible::Name);
  }
  return panel->text(QAccessible::Name) + QStringLiteral("。") + lines.join(QStringLiteral("、"));
}

}  // namespace orvanta::ui
