// The battle window. The battle itself (its strengths, its round limit and
// every draw) belongs to the rules; this window paces the rounds on Timer1,
// draws the two bars and counts, and closes itself one second after the
// battle stops.

#include "form_sensou.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <utility>

#include "battle.h"
#include "module1.h"
#include "game_font.h"
#include "modal.h"
#include "qtext.h"
#include "screen_reader.h"
#include "shapes.h"
#include "texts.h"
#include "twips.h"
#include "window_over_owner.h"

namespace orvanta::ui {
namespace {

// Timer1's interval is also the battle's phase: below kClosingPause the
// rounds are running; at kClosingPause the next tick closes the window.
constexpr int kNormalPace = 50;
constexpr int kFastPace = 1;  // after a key
constexpr int kClosingPause = 1000;
constexpr int kPhaseLimit = 100;

const QColor kBackground(255, 255, 192);
const QColor kAttackerColour(255, 0, 0);
const QColor kDefenderColour(0, 0, 255);
const QColor kTextColour(0, 0, 0);

// A label of the window, still without its text: a screen reader's name is
// given to it first, so that its text is never announced on its own.
QLabel* MakeLabel(QWidget* parent, const char* name, const QFont& font, QColor colour, QRect geometry) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(false);
  label->setGeometry(geometry);
  return label;
}

// A bar's width for a battle strength: the whole span between the bar's left
// offset and the same margin on the right, in proportion to 0 up to a full
// army's strength, rounded to the nearest pixel.
int BarWidth(int innerWidth, int left, int strength) {
  const double span = innerWidth - 2.0 * left;
  return static_cast<int>(std::lround(span * strength / kFullBattleStrength));
}

// Whether the main window is off the screen: minimized, or shown but no
// longer exposed. Wayland tells a program nothing when its window is
// minimized (Qt's window state stays as it was); the compositor just stops
// drawing it, and Qt then reports the window as not exposed. On X11 a
// minimized window is unmapped, which Qt reports the same way.
bool OutOfSight(const QWidget& window) {
  if (window.isMinimized()) return true;
  const QWindow* handle = window.windowHandle();
  return window.isVisible() && handle && !handle->isExposed();
}

QString CountText(int strength) { return ToQString(DecimalText(ShownCount(strength))); }

}  // namespace

FormSensou::FormSensou(Battle& battle, QWidget* owner)
    : QDialog(owner, WindowFlagsOverOwner()), battle_(battle), owner_(owner) {
  InstallAccessibleRoles();
  const TwipScale twips(owner ? owner->screen() : nullptr);
  setFixedSize(twips.X(4500), twips.Y(3075));
  // A title of its own, which window managers show in their window lists.
  setWindowTitle(QStringLiteral("合戦"));
  setAccessibleName(QStringLiteral("合戦"));
  KeepOverOwner(this);

  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kBackground);
  palette.setColor(QPalette::WindowText, kTextColour);
  setPalette(palette);
  setAutoFillBackground(true);
  // Labels never take the focus, so every key press comes to the window.
  setFocusPolicy(Qt::StrongFocus);

  // Created from the bottom of the stacking order to the top: the counts, the
  // bars over them, the names, and the two frames over everything.
  Label6 = MakeLabel(this, "Label6", GameFont(21.75), kTextColour, twips.Rect(240, 2280, 4080, 480));
  Label5 = MakeLabel(this, "Label5", GameFont(21.75), kTextColour, twips.Rect(240, 960, 4080, 480));
  Shape1 = new RasterRect(kAttackerColour, QPainter::RasterOp_SourceOrNotDestination, this);
  Shape1->setGeometry(twips.Rect(240, 840, 0, 615));
  Shape2 = new RasterRect(kDefenderColour, QPainter::RasterOp_SourceOrNotDestination, this);
  Shape2->setGeometry(twips.Rect(240, 2160, 0, 615));
  Label1 = MakeLabel(this, "Label1", GameFont(18), kAttackerColour, twips.Rect(240, 480, 720, 360));
  Label2 = MakeLabel(this, "Label2", GameFont(18), kDefenderColour, twips.Rect(240, 1800, 720, 360));
  Label4 = MakeLabel(this, "Label4", GameFont(12), kDefenderColour, twips.Rect(240, 1560, 480, 240));
  Label3 = MakeLabel(this, "Label3", GameFont(12), kAttackerColour, twips.Rect(240, 240, 480, 240));
  Shape3 = new OutlineRect(this);
  Shape3->setGeometry(twips.Rect(120, 120, 4260, 2835));
  Shape4 = new OutlineRect(this);
  Shape4->setGeometry(twips.Rect(0, 0, 4500, 3075));
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape2->setObjectName(QStringLiteral("Shape2"));
  Shape3->setObjectName(QStringLiteral("Shape3"));
  Shape4->setObjectName(QStringLiteral("Shape4"));
  // The frames decorate; the bars show what the counts say.
  for (QWidget* shape : {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(Shape2),
                         static_cast<QWidget*>(Shape3), static_cast<QWidget*>(Shape4)}) {
    MarkDecoration(shape);
  }

  // The names and the two battle strengths of the battle to be fought, each
  // read with its side; a screen reader reads the window from the top, so
  // the attacker comes first. The counts change every round, faster than
  // anyone can listen: a screen reader reads them when asked, and hears what
  // is left of them in the result when the battle stops.
  const BattleNames& names = battle_.Names();
  const QString attackerName = ToQString(names.attackerName), defenderName = ToQString(names.defenderName);
  const QString attackerCastle = ToQString(names.attackerCastle);
  const QString defenderCastle = ToQString(names.defenderCastle);
  Label1->setAccessibleName(QStringLiteral("攻撃側 %1").arg(attackerName));
  Label2->setAccessibleName(QStringLiteral("守備側 %1").arg(defenderName));
  Label3->setAccessibleName(QStringLiteral("攻撃側の城 %1").arg(attackerCastle));
  Label4->setAccessibleName(QStringLiteral("守備側の城 %1").arg(defenderCastle));
  MakeQuietLabel(Label5, QStringLiteral("攻撃側の兵"));
  MakeQuietLabel(Label6, QStringLiteral("守備側の兵"));
  Label1->setText(attackerName);
  Label2->setText(defenderName);
  Label3->setText(attackerCastle);
  Label4->setText(defenderCastle);
  Label5->setText(ToQString(DecimalText(battle_.AttackerStrength())));
  Label6->setText(ToQString(DecimalText(battle_.DefenderStrength())));
  FitNames();
  // A screen reader speaks the window's title and description as it opens:
  // who attacks whom, with how many, in one sentence.
  setAccessibleDescription(ToQString(battle_.OpeningText()));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kNormalPace);
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, &FormSensou::BattleRound);
  Listening = new QTimer(this);
  Listening->setObjectName(QStringLiteral("Listening"));
  Listening->setSingleShot(true);
  connect(Listening, &QTimer::timeout, this, &FormSensou::ListeningOver);
}

FormSensou::~FormSensou() = default;

void FormSensou::Fight() {
  OpeningStep();
  if (outOfSight_) {
    // The main window is off the screen: the battle is fought at once, round
    // after round with the same draws and stop as at any pace, and the
    // window is never shown, whatever a window manager does with windows
    // placed off the screen.
    while (!battle_.FightRound()) {
    }
    DrawForces();
    finished_ = true;
    return;
  }
  ModalSeam::Exec(this);
}

void FormSensou::OpeningStep() {
  // The name labels grow to fit their names.
  FitNames();
  CentreOverOwner();

  DrawForces();
  battle_.Open();
  finished_ = false;
  // With the main window off the screen the battle is fought out of sight,
  // at once (see Fight); otherwise one round a tick.
  outOfSight_ = owner_ && OutOfSight(*owner_->window());
  if (outOfSight_) return;
  // A listener hears who attacks whom before the first round: a short
  // battle's result would cut that sentence off.
  const int listening = SpeakingTimeMs(accessibleDescription());
  if (listening > 0) {
    afterListening_ = [this] { Timer1->start(); };
    Listening->start(listening);
  } else {
    Timer1->start();
  }
}

void FormSensou::BattleRound() {
  if (Timer1->interval() >= kPhaseLimit) {
    // The closing pause is over; a listener may still be hearing the result
    // out, which a key cuts short.
    Timer1->stop();
    const int stillSpeaking = resultLine_ ? SpeakingTimeMs(resultLine_->accessibleName()) - kClosingPause : 0;
    if (stillSpeaking > 0) {
      afterListening_ = [this] { CloseNow(); };
      Listening->start(stillSpeaking);
      return;
    }
    CloseNow();
    return;
  }
  const bool stop = battle_.FightRound();
  DrawForces();
  if (stop) {
    Timer1->setInterval(kClosingPause);
    SpeakResult();
  }
}

void FormSensou::ListeningOver() {
  Listening->stop();
  if (const auto next = std::exchange(afterListening_, nullptr)) next();
}

void FormSensou::CloseNow() {
  finished_ = true;
  close();
}

void FormSensou::SpeakResult() {
  // A screen reader speaks what the focus lands on, and a label is read by
  // its name: a label that shows nothing, named with the result, takes the
  // focus for the closing pause. It comes into being only now, so that the
  // window reads the same as before while the battle runs; a key in the
  // closing pause fights one more round, whose result, if it differs, is a
  // line of its own, heard again.
  const QString result = ToQString(battle_.ResultText());
  if (resultLine_ && resultLine_->accessibleName() == result) return;
  delete resultLine_;
  resultLine_ = new QLabel(this);
  resultLine_->setObjectName(QStringLiteral("ResultLine"));
  // The last line of the window: read in place order, it comes after the six
  // labels, so a screen reader that is reading them as it appears finds them
  // where they were.
  resultLine_->setGeometry(0, height() - 1, width(), 1);
  resultLine_->lower();
  resultLine_->setAccessibleName(result);
  // Orca reads, with a window's title and description, the labels in it that
  // label nothing else; when it comes to the window's opening late (a battle
  // that stops in its first rounds), the result would be read there too,
  // before the opening. As the label of the window it is left out.
  resultLine_->setBuddy(this);
  resultLine_->setFocusPolicy(Qt::StrongFocus);
  // Keys reach the window as before: Tab must not move the focus on.
  resultLine_->installEventFilter(this);
  resultLine_->show();
  resultLine_->setFocus(Qt::OtherFocusReason);
}

void FormSensou::DrawForces() {
  const int innerWidth = width();
  const int attacker = battle_.AttackerStrength();
  const int defender = battle_.DefenderStrength();
  Shape1->resize(BarWidth(innerWidth, Shape1->x(), attacker), Shape1->height());
  Shape2->resize(BarWidth(innerWidth, Shape2->x(), defender), Shape2->height());
  Label5->setText(CountText(attacker));
  Label6->setText(CountText(defender));
}

bool FormSensou::event(QEvent* event) {
  // Every key, whatever it is and whatever modifiers are held, speeds the
  // battle up; none reaches the dialog's own handling (Escape would close
  // it, Tab would move the focus).
  if (event->type() == QEvent::KeyPress) {
    Timer1->setInterval(kFastPace);
    // A listener who presses a key has heard enough.
    if (Listening->isActive()) ListeningOver();
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QDialog::event(event);
}

bool FormSensou::eventFilter(QObject* watched, QEvent* event) {
  if (watched == resultLine_) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
      return FormSensou::event(event);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FormSensou::closeEvent(QCloseEvent* event) {
  // Only the timer ends a battle; any other request to close is refused.
  if (!finished_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void FormSensou::FitNames() {
  for (QLabel* label : {Label1, Label2, Label3, Label4}) label->adjustSize();
}

void FormSensou::CentreOverOwner() {
  QRect over;
  if (owner_) {
    over = owner_->window()->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    over = screen->geometry();
  }
  if (over.isValid()) CentreOver(*this, over);
}

}  // namespace orvanta::ui
