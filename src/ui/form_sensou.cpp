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
#include <cmath>

#include "accessibility.h"
#include "battle.h"
#include "game_font.h"
#include "modal.h"
#include "qtext.h"
#include "shapes.h"
#include "texts.h"
#include "twips.h"
#include "window_over_owner.h"

namespace orvanta::ui {
namespace {

// Timer1's interval is also the battle's phase: below kClosingPause the
// rounds are running; at kClosingPause the next tick closes the window.
constexpr int kNormalPace = 50;
constexpr int kFastPace = 1;
constexpr int kClosingPause = 1000;
constexpr int kPhaseLimit = 100;

constexpr int kFullStrength = 10000;

const QColor kBackground(255, 255, 192);
const QColor kAttackerColour(255, 0, 0);
const QColor kDefenderColour(0, 0, 255);
const QColor kTextColour(0, 0, 0);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  QColor colour, QRect geometry) {
  auto* label = new QLabel(text, parent);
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
// offset and the same margin on the right, in proportion to 0..10000, rounded
// to the nearest pixel.
int BarWidth(int innerWidth, int left, int strength) {
  const double span = innerWidth - 2.0 * left;
  return static_cast<int>(std::lround(span * strength / kFullStrength));
}

// The count as shown: the strength rounded down to tens.
QString CountText(int strength) { return ToQString(DecimalText(strength / 10 * 10)); }

}  // namespace

FormSensou::FormSensou(Battle& battle, QWidget* owner)
    : QDialog(owner, WindowFlagsOverOwner()), battle_(battle), owner_(owner) {
  const TwipScale twips(owner ? owner->screen() : nullptr);
  setFixedSize(twips.X(4500), twips.Y(3075));
  setWindowTitle(QStringLiteral("Orvanta"));
  KeepOutOfTaskbar(this);

  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kBackground);
  palette.setColor(QPalette::WindowText, kTextColour);
  setPalette(palette);
  setAutoFillBackground(true);
  // Labels never take the focus, so every key press comes to the window.
  setFocusPolicy(Qt::StrongFocus);

  // Created from the bottom of the stacking order to the top: the counts, the
  // bars over them, the names, and the two frames over everything.
  Label6 = MakeLabel(this, "Label6", QStringLiteral("12300"), GameFont(21.75), kTextColour,
                     twips.Rect(240, 2280, 4080, 480));
  Label5 = MakeLabel(this, "Label5", QStringLiteral("12300"), GameFont(21.75), kTextColour,
                     twips.Rect(240, 960, 4080, 480));
  Shape1 = new RasterRect(kAttackerColour, QPainter::RasterOp_SourceOrNotDestination, this);
  Shape1->setGeometry(twips.Rect(240, 840, 0, 615));
  Shape2 = new RasterRect(kDefenderColour, QPainter::RasterOp_SourceOrNotDestination, this);
  Shape2->setGeometry(twips.Rect(240, 2160, 0, 615));
  Label1 = MakeLabel(this, "Label1", QStringLiteral("----"), GameFont(18), kAttackerColour,
                     twips.Rect(240, 480, 720, 360));
  Label2 = MakeLabel(this, "Label2", QStringLiteral("----"), GameFont(18), kDefenderColour,
                     twips.Rect(240, 1800, 720, 360));
  Label4 = MakeLabel(this, "Label4", QStringLiteral("----"), GameFont(12), kDefenderColour,
                     twips.Rect(240, 1560, 480, 240));
  Label3 = MakeLabel(this, "Label3", QStringLiteral("----"), GameFont(12), kAttackerColour,
                     twips.Rect(240, 240, 480, 240));
  Shape3 = new OutlineRect(this);
  Shape3->setGeometry(twips.Rect(120, 120, 4260, 2835));
  Shape3->setAccessibleName(QStringLiteral("内枠"));
  Shape4 = new OutlineRect(this);
  Shape4->setGeometry(twips.Rect(0, 0, 4500, 3075));
  Shape4->setAccessibleName(QStringLiteral("外枠"));
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setAccessibleName(QStringLiteral("攻撃側の兵力"));
  Shape2->setObjectName(QStringLiteral("Shape2"));
  Shape2->setAccessibleName(QStringLiteral("守備側の兵力"));
  Shape3->setObjectName(QStringLiteral("Shape3"));
  Shape4->setObjectName(QStringLiteral("Shape4"));

  // The names and the two battle strengths of the battle to be fought.
  const BattleNames& names = battle_.Names();
  Label1->setText(ToQString(names.attackerName));
  Label2->setText(ToQString(names.defenderName));
  Label3->setText(ToQString(names.attackerCastle));
  Label4->setText(ToQString(names.defenderCastle));
  Label5->setText(ToQString(DecimalText(battle_.AttackerStrength())));
  Label6->setText(ToQString(DecimalText(battle_.DefenderStrength())));
  FitNames();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kNormalPace);
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, &FormSensou::BattleRound);
}

FormSensou::~FormSensou() = default;

void FormSensou::Fight() {
  OpeningStep();
  ModalSeam::Exec(this);
}

void FormSensou::OpeningStep() {
  // The name labels grow to fit their names.
  FitNames();
  CentreOverOwner();

  DrawForces();
  battle_.Open();
  setWindowTitle(owner_ && !owner_->window()->windowTitle().isEmpty()
                     ? owner_->window()->windowTitle()
                     : QStringLiteral("Orvanta"));
  finished_ = false;
  Timer1->start();

  // With the main window minimized the battle is fought out of sight, just
  // below the screen, and at fast pace.
  if (owner_ && owner_->window()->isMinimized()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    move(0, screen ? screen->geometry().height() : 0);
    Timer1->setInterval(kFastPace);
  }
}

void FormSensou::BattleRound() {
  if (Timer1->interval() >= kPhaseLimit) {
    // The closing pause is over.
    Timer1->stop();
    finished_ = true;
    close();
    return;
  }
  const bool stop = battle_.FightRound();
  DrawForces();
  if (stop) Timer1->setInterval(kClosingPause);
}

void FormSensou::DrawForces() {
  const int innerWidth = width();
  const int attacker = battle_.AttackerStrength();
  const int defender = battle_.DefenderStrength();
  Shape1->resize(BarWidth(innerWidth, Shape1->x(), attacker), Shape1->height());
  Shape2->resize(BarWidth(innerWidth, Shape2->x(), defender), Shape2->height());
  Label5->setText(CountText(attacker));
  Label6->setText(CountText(defender));
  // The bars are drawn by hand: name them with their side and strength.
  Shape1->setAccessibleName(QStringLiteral("攻撃側の兵力 %1").arg(Label5->text()));
  Shape2->setAccessibleName(QStringLiteral("守備側の兵力 %1").arg(Label6->text()));
  UpdateBattleNames(*this);
}

bool FormSensou::event(QEvent* event) {
  // Every key, whatever it is and whatever modifiers are held, speeds the
  // battle up; none reaches the dialog's own handling (Escape would close
  // it, Tab would move the focus).
  if (event->type() == QEvent::KeyPress) {
    Timer1->setInterval(kFastPace);
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QDialog::event(event);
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
  if (over.isValid()) {
    move(over.x() + (over.width() - width()) / 2, over.y() + (over.height() - height()) / 2);
  }
}

}  // namespace orvanta::ui
