/*
 * Implements Screen with no window. Every call adds to the call count, the label calls only check
 * their province number, and the buttons, red castle and clock state are kept for readers. The
 * modal calls (message, battle, end screen) count themselves and hand their waiting points to the
 * hook. Each promise seen broken becomes a text finding, kept until TakeFindings hands them over.
 */
#include "headless_screen.h"

#include <utility>

#include "battle.h"
#include "module1.h"

namespace orvanta {

void HeadlessScreen::SetOwnerLabel(int province, const std::u32string&) {
  ++calls_;
  CheckProvince("owner label", province);
}

void HeadlessScreen::SetTroopLabel(int province, const std::u32string&) {
  ++calls_;
  CheckProvince("troop label", province);
}

void HeadlessScreen::ShowLegalMoves(const LegalMoves& moves) {
  ++calls_;
  // A copy of the moves is kept so that ShownMoves can report them; the hostile driver draws its
  // enabled buttons from it.
  shown_ = moves;
}

void HeadlessScreen::SetComputerClock(bool running) {
  ++calls_;
  clockRunning_ = running;
}

void HeadlessScreen::ShowActingCastle(int province) {
  ++calls_;
  CheckProvince("red castle", province);
  redCastle_ = province;
}

void HeadlessScreen::ShowMessage(const std::u32string& text) {
  // Both problems are only noted: the box is still counted and its waiting point still goes to the
  // hook.
  if (text.empty()) Note("an empty message box was shown");
  if (programEnded_) Note("a message box was shown after the program ended");
  ++messages_;
  ++calls_;
  Wait(WaitingPoint::Message);
}

// FightRound returns true once the battle is over. The do-while therefore gives one BattleRound
// wait before each round, five for a five-round battle, then a single BattleClosing wait.
void HeadlessScreen::FightBattle(Battle& battle) {
  ++battles_;
  ++calls_;
  // Checked before Open with afterBattle false, so both strengths must still be whole multiples of
  // kBattleScale.
  CheckStrengths(battle, "when the battle opened", false);
  // As FightToTheEnd, with the waiting points of the battle window between.
  battle.Open();
  do {
    Wait(WaitingPoint::BattleRound);
  } while (!battle.FightRound());
  Wait(WaitingPoint::BattleClosing);
  CheckStrengths(battle, "when the battle ended", true);
}

void HeadlessScreen::ShowEndScreen(Outcome outcome, const std::u32string& resultText) {
  // A set outcome_ means the end screen has already been shown once.
  if (outcome_) Note("the end screen was shown twice");
  if (resultText.empty()) Note("the end screen was shown with no text");
  outcome_ = outcome;
  endText_ = resultText;
  ++calls_;
  Wait(WaitingPoint::EndScreen);
}

void HeadlessScreen::EndProgram() {
  ++calls_;
  programEnded_ = true;
}

void HeadlessScreen::Wait(WaitingPoint point) {
  // With no hook set, a waiting point does nothing.
  if (modalHook_) modalHook_(point);
}

// The exchange leaves the list empty, so each finding is handed over only once.
std::vector<std::string> HeadlessScreen::TakeFindings() { return std::exchange(findings_, {}); }

void HeadlessScreen::Note(std::string finding) { findings_.push_back(std::move(finding)); }

void HeadlessScreen::CheckProvince(const char* what, int province) {
  // Castles are numbered from 1 to kProvinceCount, so 0 and negative numbers are reported too.
  if (province < 1 || province > kProvinceCount) {
    Note(std::string(what) + " of province " + std::to_string(province) + ": no such castle");
  }
}

// Battle strengths are kBattleScale times a troop strength of 0..kValueCap;
// the attacker brings at least one troop, and a surviving side holds 0 or at
// least one troop's strength.
void HeadlessScreen::CheckStrengths(const Battle& battle, const char* when, bool afterBattle) {
  const int attacker = battle.AttackerStrength();
  const int defender = battle.DefenderStrength();
  // A strength is bad below its lowest value, above kFullBattleStrength, or strictly between 0 and
  // kBattleScale. Before the battle it is also bad when it is not a multiple of kBattleScale.
  auto bad = [&](int strength, int lowest) {
    return strength < lowest || strength > kFullBattleStrength ||
           (strength > 0 && strength < kBattleScale) || (!afterBattle && strength % kBattleScale != 0);
  };
  // Before the battle the attacker must hold at least kBattleScale. Afterwards it may have dropped
  // to 0, as the defender always may.
  if (bad(attacker, afterBattle ? 0 : kBattleScale) || bad(defender, 0)) {
    Note(std::string("battle strengths ") + when + ": attacker " + std::to_string(attacker) +
         ", defender " + std::to_string(defender));
  }
}

}  // namespace orvanta
