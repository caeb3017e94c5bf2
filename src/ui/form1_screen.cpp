// How the main window carries out what the rules ask of the screen.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "form1.h"
#include "form_end.h"
#include "form_sensou.h"
#include "modal.h"
#include "module1.h"
#include "qtext.h"

namespace orvanta::ui {

// Carries out the rules' requests to the screen on the main window's widgets: the year, season and
// turn captions, each province's owner and troop labels, the castle and command buttons, the
// computer's clock, messages, battles and the end screen. Province numbers start at 1 and index
// the 0-based Command2, Label6 and Label4 arrays at province - 1, while command numbers index
// Command1 directly. The battle and end windows are built on the stack, so each is destroyed when
// its call returns.
std::u32string Form1::CastleName(int province) const { return ToU32(Command2[province - 1]->text()); }

void Form1::SetYearLabel(const std::u32string& text) { SetGrowingText(Label7, ToQString(text)); }
void Form1::SetSeasonLabel(const std::u32string& text) { SetGrowingText(Label8, ToQString(text)); }
void Form1::SetTurnCaption(const std::u32string& text) { SetGrowingText(Label1, ToQString(text)); }

void Form1::SetOwnerLabel(int province, const std::u32string& text) {
  Label6[province - 1]->setText(ToQString(text));
}

void Form1::SetTroopLabel(int province, const std::u32string& text) {
  Label4[province - 1]->setText(ToQString(text));
}

void Form1::SetCastleEnabled(int province, bool enabled) { Command2[province - 1]->setEnabled(enabled); }

void Form1::SetCastleColour(int province, CastleColour colour) {
  // Red paints the face pure red; any other colour gives the application palette's usual button
  // colour back.
  PaintCastleFace(Command2[province - 1], colour == CastleColour::Red
                                              ? QColor(255, 0, 0)
                                              : QApplication::palette().color(QPalette::Button));
}

void Form1::PaintCastleFace(QPushButton* button, const QColor& colour) {
  // Only the Button role of the button's own palette changes, so its other colours are kept.
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, colour);
  button->setPalette(palette);
}

void Form1::SetCommandEnabled(int command, bool enabled) { Command1[command]->setEnabled(enabled); }

void Form1::SetComputerClock(bool running) {
  // A running clock is left alone, so the computer's turns keep an even pace.
  if (!running) {
    Timer1->stop();
  } else if (!Timer1->isActive()) {
    Timer1->start();
  }
}

void Form1::ShowMessage(const std::u32string& text) { ShowGameMessage(this, ToQString(text)); }

void Form1::FightBattle(const BattleNames& names) {
  FormSensou form(state_, random_, this);
  form.Label1->setText(ToQString(names.attackerName));
  form.Label2->setText(ToQString(names.defenderName));
  form.Label3->setText(ToQString(names.attackerCastle));
  form.Label4->setText(ToQString(names.defenderCastle));
  form.Label5->setText(QString::number(state_.Soldiers[state_.CurrentProvince]));
  form.Label6->setText(QString::number(state_.Soldiers[state_.TargetProvince]));
  form.Timer1->setInterval(50);
  // Fight starts the rounds and runs the window through ModalSeam::Exec.
  form.Fight();
}

void Form1::ShowEndScreen(Outcome outcome, const std::u32string& resultText) {
  FormEnd form(this);
  form.ShowResult(outcome, ToQString(resultText));
  ModalSeam::Exec(&form);
}

void Form1::EndProgram() {
  // Stopping the clock before the signal means no computer turn can start after the end is
  // announced.
  Timer1->stop();
  emit programEnded();
}

}  // namespace orvanta::ui
