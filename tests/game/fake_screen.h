#pragma once
// A recording stand-in for the windows. It keeps what the rules wrote into
// the labels and buttons, every message in order, every battle with the
// values on entry, and one ordered log of all calls so that tests can check
// the order of events. Texts are kept as UTF-8 so that failures print
// readably.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle.h"
#include "module1.h"
#include "screen.h"

namespace orvanta_test {

// The two colours a castle button can have.
enum class CastleColour { ButtonFace, Red };

using orvanta::Outcome;

// UTF-8 form of a text; written here so that the tests do not lean on the
// conversion of the library they check.
inline std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (u >> 18));
      out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// Castle names of provinces 1..14 as the tests expect them.
inline constexpr std::array<std::u32string_view, 15> kCastleNames = {
    U"",     U"京",   U"岐阜", U"浜松", U"北ノ庄", U"小田原", U"春日山", U"常陸",
    U"米沢", U"姫路", U"安芸", U"土佐", U"豊後",   U"肥前",   U"薩摩"};

// One battle as the battle window received it.
struct BattleEntry {
  std::string attackerName;
  std::string defenderName;
  std::string attackerCastle;
  std::string defenderCastle;
  int attacker = 0;           // CurrentProvince on entry
  int defender = 0;           // TargetProvince on entry
  int attackerStrength = 0;   // Soldiers(CurrentProvince) on entry
  int defenderStrength = 0;   // Soldiers(TargetProvince) on entry
  int attackerRice = 0;       // Rice(CurrentProvince) on entry
};

struct EndScreenEntry {
  Outcome outcome;
  std::string text;
  std::u32string resultText;  // as the rules formed it
};

class FakeScreen final : public orvanta::Screen {
 public:
  // `state` is read to record where a battle or a status refresh stood, and
  // written only by a scripted battle outcome.
  explicit FakeScreen(orvanta::Module1& state) : state_(state) {}

  // Forgets everything recorded so far (the start of the game, say).
  void Forget() {
    yearLabel.clear();
    seasonLabel.clear();
    turnCaption.clear();
    ownerLabel.fill({});
    troopLabel.fill({});
    castleEnabled.fill({});
    castleColour.fill({});
    commandEnabled.fill({});
    clockRunning.reset();
    statusProvince = 0;
    lastMap.reset();
    lastStatus.reset();
    refreshMapCount = refreshStatusCount = 0;
    yearLabelWrites = seasonLabelWrites = turnCaptionWrites = 0;
    ownerLabelWrites = troopLabelWrites = 0;
    endProgramCount = legalMovesShown = 0;
    messages.clear();
    announcements.clear();
    battles.clear();
    endScreens.clear();
    events.clear();
  }

  void RefreshMap(const orvanta::MapView& map) override {
    ++refreshMapCount;
    lastMap = map;
    Log("RefreshMap");
  }
  void RefreshStatus(const orvanta::StatusView& status) override {
    ++refreshStatusCount;
    statusProvince = state_.CurrentProvince;
    lastStatus = status;
    Log("RefreshStatus " + std::to_string(state_.CurrentProvince));
  }

  void SetYearLabel(const std::u32string& text) override {
    ++yearLabelWrites;
    yearLabel = Utf8(text);
    Log("Year " + yearLabel);
  }
  void SetSeasonLabel(const std::u32string& text) override {
    ++seasonLabelWrites;
    seasonLabel = Utf8(text);
    Log("Season " + seasonLabel);
  }
  void SetTurnCaption(const std::u32string& text) override {
    ++turnCaptionWrites;
    turnCaption = Utf8(text);
    Log("Caption " + turnCaption);
  }
  void SetOwnerLabel(int province, const std::u32string& text) override {
    CheckCastle(province);
    ++ownerLabelWrites;
    ownerLabel.at(static_cast<std::size_t>(province)) = Utf8(text);
    Log("Owner " + std::to_string(province) + " " + Utf8(text));
  }
  void SetTroopLabel(int province, const std::u32string& text) override {
    CheckCastle(province);
    ++troopLabelWrites;
    troopLabel.at(static_cast<std::size_t>(province)) = Utf8(text);
    Log("Troops " + std::to_string(province) + " " + Utf8(text));
  }

  void AnnounceTurn(const std::u32string& text) override {
    announcements.push_back(Utf8(text));
    Log("Announce " + announcements.back());
  }

  void ShowLegalMoves(const orvanta::LegalMoves& moves) override {
    ++legalMovesShown;
    for (int p = 1; p <= 14; ++p) castleEnabled.at(static_cast<std::size_t>(p)) = moves.castles.at(p);
    for (int k = 0; k < 8; ++k) commandEnabled.at(static_cast<std::size_t>(k)) = moves.commands.at(k);
  }
  void ShowActingCastle(int province) override {
    if (province != 0) CheckCastle(province);
    for (int p = 1; p <= 14; ++p) {
      castleColour.at(static_cast<std::size_t>(p)) = p == province ? CastleColour::Red : CastleColour::ButtonFace;
    }
  }
  void SetComputerClock(bool running) override {
    clockRunning = running;
    Log(running ? "Clock on" : "Clock off");
  }

  void ShowMessage(const std::u32string& text) override {
    messages.push_back(Utf8(text));
    Log("Message " + messages.back());
    if (onMessage) onMessage(messages.back());
  }

  void FightBattle(orvanta::Battle& battle) override {
    BattleEntry entry;
    entry.attackerName = Utf8(battle.Names().attackerName);
    entry.defenderName = Utf8(battle.Names().defenderName);
    entry.attackerCastle = Utf8(battle.Names().attackerCastle);
    entry.defenderCastle = Utf8(battle.Names().defenderCastle);
    entry.attacker = state_.CurrentProvince;
    entry.defender = state_.TargetProvince;
    entry.attackerStrength = battle.AttackerStrength();
    entry.defenderStrength = battle.DefenderStrength();
    entry.attackerRice = state_.Rice[state_.CurrentProvince];
    battles.push_back(entry);
    Log("Battle");
    if (duringBattle) duringBattle();
    if (scriptedOutcome) {
      state_.Soldiers[state_.CurrentProvince] = static_cast<std::int16_t>(scriptedOutcome->first);
      state_.Soldiers[state_.TargetProvince] = static_cast<std::int16_t>(scriptedOutcome->second);
    } else {
      orvanta::FightToTheEnd(battle);
    }
  }

  void ShowEndScreen(Outcome outcome, const std::u32string& resultText) override {
    endScreens.push_back({outcome, Utf8(resultText), resultText});
    Log("EndScreen");
  }
  void EndProgram() override {
    ++endProgramCount;
    Log("EndProgram");
  }

  // Makes every following battle end with these battle strengths (attacker,
  // defender) instead of being fought with the round rule.
  void ScriptBattle(int attackerStrength, int defenderStrength) {
    scriptedOutcome = std::make_pair(attackerStrength, defenderStrength);
  }

  // Position of the first logged event equal to `event`, or -1.
  int IndexOf(std::string_view event) const {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i] == event) return static_cast<int>(i);
    }
    return -1;
  }
  int Count(std::string_view event) const {
    int n = 0;
    for (const auto& e : events) n += e == event ? 1 : 0;
    return n;
  }

  // What was written. An unset optional means the rules never wrote it.
  std::string yearLabel, seasonLabel, turnCaption;
  std::array<std::string, 15> ownerLabel{}, troopLabel{};
  std::array<std::optional<bool>, 15> castleEnabled{};
  std::array<std::optional<CastleColour>, 15> castleColour{};
  std::array<std::optional<bool>, 8> commandEnabled{};
  std::optional<bool> clockRunning;
  int statusProvince = 0;
  std::optional<orvanta::MapView> lastMap;
  std::optional<orvanta::StatusView> lastStatus;

  int refreshMapCount = 0, refreshStatusCount = 0;
  int yearLabelWrites = 0, seasonLabelWrites = 0, turnCaptionWrites = 0;
  int ownerLabelWrites = 0, troopLabelWrites = 0;
  int endProgramCount = 0;
  int legalMovesShown = 0;

  std::vector<std::string> messages;
  std::vector<std::string> announcements;  // the player's turns as announced
  std::vector<BattleEntry> battles;
  std::vector<EndScreenEntry> endScreens;
  std::vector<std::string> events;

  // Hooks run inside the modal calls, as a window's own timers would.
  std::function<void(const std::string&)> onMessage;
  std::function<void()> duringBattle;
  std::optional<std::pair<int, int>> scriptedOutcome;

 private:
  void Log(std::string event) { events.push_back(std::move(event)); }
  // Only provinces 1..14 have a castle button and labels.
  static void CheckCastle(int province) {
    if (province < 1 || province > 14) ADD_FAILURE() << "there is no castle " << province;
  }

  orvanta::Module1& state_;
};

}  // namespace orvanta_test
