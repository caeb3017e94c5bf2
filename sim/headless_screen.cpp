#include "headless_screen.h"

#include <utility>

#include "battle.h"
#include "random.h"
#include "texts.h"

namespace orvanta {
namespace {

// The captions of the castle buttons, province 1 to 14.
constexpr const char32_t* kCastleNames[kProvinceCount] = {
    U"京",   U"岐阜", U"浜松", U"北ノ庄", U"小田原", U"春日山", U"常陸",
    U"米沢", U"姫路", U"安芸", U"土佐",   U"豊後",   U"肥前",   U"薩摩",
};

}  // namespace

HeadlessScreen::HeadlessScreen(Module1& state, Random& random)
    : state_(state), random_(random) {
  castleEnabled_.fill(true);
  castleEnabled_[0] = false;
}

std::u32string HeadlessScreen::CastleName(int province) const {
  if (province < 1 || province > kProvinceCount) {
    return U"?" + DecimalText(province);
  }
  return kCastleNames[province - 1];
}

void HeadlessScreen::SetCastleEnabled(int province, bool enabled) {
  if (province < 1 || province > kProvinceCount) {
    Note("castle " + std::to_string(province) + " enabled or disabled: no such castle");
    return;
  }
  castleEnabled_[province] = enabled;
}

void HeadlessScreen::SetCastleColour(int province, CastleColour colour) {
  if (province < 1 || province > kProvinceCount) {
    Note("castle " + std::to_string(province) + " coloured: no such castle");
    return;
  }
  castleRed_[province] = colour == CastleColour::Red;
}

void HeadlessScreen::SetCommandEnabled(int command, bool enabled) {
  if (command < 0 || command >= static_cast<int>(commandEnabled_.size())) {
    Note("command " + std::to_string(command) + " enabled or disabled: no such button");
    return;
  }
  commandEnabled_[command] = enabled;
}

void HeadlessScreen::ShowMessage(const std::u32string& text) {
  if (text.empty()) Note("an empty message box was shown");
  if (programEnded_) Note("a message box was shown after the program ended");
  ++messages_;
}

void HeadlessScreen::FightBattle(const BattleNames&) {
  ++battles_;
  CheckStrengths("when the battle opened", false);
  FightBattleAtOnce(state_, random_);
  CheckStrengths("when the battle ended", true);
}

void HeadlessScreen::ShowEndScreen(Outcome outcome, const std::u32string& resultText) {
  if (outcome_) Note("the end screen was shown twice");
  if (resultText.empty()) Note("the end screen was shown with no text");
  outcome_ = outcome;
}

std::vector<std::string> HeadlessScreen::TakeFindings() { return std::exchange(findings_, {}); }

void HeadlessScreen::Note(std::string finding) { findings_.push_back(std::move(finding)); }

// Battle strengths are 100 times a troop strength of 0..100; the attacker
// brings at least 1, and a surviving side holds 0 or at least 100.
void HeadlessScreen::CheckStrengths(const char* when, bool afterBattle) {
  const int attacker = state_.Soldiers[state_.CurrentProvince];
  const int defender = state_.Soldiers[state_.TargetProvince];
  auto bad = [&](int strength, int lowest) {
    return strength < lowest || strength > 10000 || (strength > 0 && strength < 100) ||
           (!afterBattle && strength % 100 != 0);
  };
  if (bad(attacker, afterBattle ? 0 : 100) || bad(defender, 0)) {
    Note(std::string("battle strengths ") + when + ": attacker " + std::to_string(attacker) +
         ", defender " + std::to_string(defender));
  }
}

}  // namespace orvanta
