#include "keyboard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "focus_frame.h"

namespace orvanta::ui {

KeyboardPlay::KeyboardPlay(QWidget* window, std::span<QPushButton* const> castles,
                           std::span<QPushButton* const> commands, std::span<QWidget* const> links)
    : QObject(window),
      window_(window),
      castles_(castles.begin(), castles.end()),
      commands_(commands.begin(), commands.end()),
      commandStyle_(std::make_unique<FocusFrameStyle>()) {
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
  // A castle means another campaign on the next turn, from another province:
  // after one is pressed the focus goes back to the commands.
  for (QPushButton* castle : castles_) {
    connect(castle, &QPushButton::clicked, this, [this] {
      castlePressed_ = true;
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
      break;
    case QEvent::KeyPress: {
      // Enter presses a focused button, as Space does (a button outside a
      // dialog takes only Space by itself).
      auto* key = static_cast<QKeyEvent*>(event);
      auto* button = qobject_cast<QPushButton*>(watched);
      if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
        if (!key->isAutoRepeat() && button->isEnabled()) button->click();
        return true;
      }
      break;
    }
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

void KeyboardPlay::PlaceFocusSoon() {
  if (placing_) return;
  placing_ = true;
  QTimer::singleShot(0, this, [this] {
    placing_ = false;
    PlaceFocus();
  });
}

namespace {

QPushButton* FirstEnabled(const std::vector<QPushButton*>& buttons) {
  const auto enabled = std::find_if(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isEnabled(); });
  return enabled == buttons.end() ? nullptr : *enabled;
}

}  // namespace

void KeyboardPlay::PlaceFocus() {
  const bool leaveCastles = castlePressed_;
  castlePressed_ = false;
  // The commands first: a stray Space or Enter then never starts a campaign.
  QPushButton* command = FirstEnabled(commands_);
  QWidget* current = window_->focusWidget();
  const bool onCastle = std::find(castles_.begin(), castles_.end(), current) != castles_.end();
  if (current && current->isEnabled() && IsControl(current) && !(leaveCastles && onCastle && command)) {
    focus_ = current;
    return;
  }
  QWidget* target = command;
  if (!target) target = FirstEnabled(castles_);
  if (!target) target = window_;
  target->setFocus(Qt::OtherFocusReason);
  focus_ = target;
}

}  // namespace orvanta::ui
