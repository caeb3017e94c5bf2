// How the main window carries out what the rules ask of the screen.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "form1.h"
#include "form_end.h"
#include "form_sensou.h"
#include "keyboard.h"
#include "modal.h"
#include "qtext.h"

namespace orvanta::ui {

// Carries out the rules' requests on the main window's controls: label texts converted from UTF-32
// strings, enabled castles and commands, the acting castle's colour, the computer's timer, and
// modal windows for messages, battles and the end. The year, owner and troop setters call NameMap
// again, because the map's screen-reader names are built from those labels' texts.
void Form1::SetYearLabel(const std::u32string& text) {
  SetGrowingText(Label7, ToQString(text));
  NameMap();
}
void Form1::SetSeasonLabel(const std::u32string& text) { SetGrowingText(Label8, ToQString(text)); }
void Form1::SetTurnCaption(const std::u32string& text) { SetGrowingText(Label1, ToQString(text)); }

void Form1::SetOwnerLabel(int province, const std::u32string& text) {
  Label6[province - 1]->setText(ToQString(text));
  NameMap();
}

void Form1::SetTroopLabel(int province, const std::u32string& text) {
  Label4[province - 1]->setText(ToQString(text));
  NameMap();
}

void Form1::AnnounceTurn(const std::u32string& text) { keyboard_->PlayersTurnStarted(ToQString(text)); }

void Form1::ShowLegalMoves(const LegalMoves& moves) {
  // moves.castles is indexed by province number from 1, while Command2 is indexed from 0.
  for (int p = 1; p <= kProvinceCount; ++p) Command2[p - 1]->setEnabled(moves.castles[p]);
  for (int k = 0; k < kCommandCount; ++k) Command1[k]->setEnabled(moves.commands[k]);
}

void Form1::ShowActingCastle(int province) {
  const QColor face = QApplication::palette().color(QPalette::Button);
  for (int p = 1; p <= kProvinceCount; ++p) {
    // Every other castle gets the palette's button colour back, so the previous acting castle is
    // cleared.
    PaintCastleFace(Command2[p - 1], p == province ? QColor(255, 0, 0) : face);
  }
}

void Form1::PaintCastleFace(QPushButton* button, const QColor& colour) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, colour);
  button->setPalette(palette);
}

void Form1::SetComputerClock(bool running) {
  // A running clock is left alone, so the computer's turns keep an even pace.
  if (!running) {
    Timer1->stop();
  } else if (!Timer1->isActive()) {
    Timer1->start();
  }
}

void Form1::ShowMessage(const std::u32string& text) { ShowGameMessage(this, ToQString(text)); }

void Form1::FightBattle(Battle& battle) {
  // Fight returns only once the battle is over, so the battle's strengths are final here.
  FormSensou form(battle, this);
  form.Fight();
}

void Form1::ShowEndScreen(Outcome outcome, const std::u32string& resultText) {
  FormEnd form(this);
  form.ShowResult(outcome, ToQString(resultText));
  ModalSeam::Exec(&form);
}

void Form1::EndProgram() {
  // Stopping Timer1 first means no computer tick follows the end signal.
  Timer1->stop();
  emit programEnded();
}

}  // namespace orvanta::ui
