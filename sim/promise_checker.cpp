/*
 * Compares each state handed to the checker against fixed rules and against the state of the
 * previous call, collecting one readable message per broken rule. Check runs seven checks in a set
 * order, each appending through Report into broken_, then stores the state as previous_ and
 * returns the messages. The opening neighbour table and family names, taken once in the
 * constructor, stay fixed for the whole game, while previous_ and the begun_ bitset carry state
 * from call to call. Calls therefore have to come in turn order for a single game.
 */
#include "promise_checker.h"

#include <string_view>
#include <utility>

#include "texts.h"

namespace orvanta {
namespace {

std::string Num(int value) { return std::to_string(value); }

bool IsIndex(int value) { return value >= 1 && value <= kProvinceCount; }

// "Rice(3) is 201, outside 0..200"
std::string OutOfRange(const char* table, int index, int value, int low, int high) {
  return std::string(table) + "(" + Num(index) + ") is " + Num(value) + ", outside " +
         Num(low) + ".." + Num(high);
}

// Season 4 (summer) is followed by 1 (autumn); the year turns with spring (3).
int SeasonAfter(int season) { return season % 4 + 1; }

// An heir's given name joins the house's own character and one drawn from
// the heir characters; houses 8, 10, 11 and 14 put the drawn one first.
constexpr std::u32string_view kHeirCharacters = U"頼忠豊長国綱広恒就直昭行朝敏康治定興継憲";
// Holds one character per house, read at daimyo - 1, so it needs an entry for each of the
// kProvinceCount houses.
constexpr std::u32string_view kHouseCharacters = U"光信家勝氏勝義宗秀元親義家久";

bool IsHeirsGivenName(int daimyo, std::u32string_view given) {
  // Callers pass a given name of exactly two characters (CheckHouses checks the length first) and
  // a daimyo in 1..14. For house 8 the house character is read at position 1 and the drawn one at
  // position 0; for house 3 it is the reverse.
  const bool houseLast = daimyo == 8 || daimyo == 10 || daimyo == 11 || daimyo == 14;
  const char32_t house = given[houseLast ? 1 : 0];
  const char32_t drawn = given[houseLast ? 0 : 1];
  return house == kHouseCharacters[daimyo - 1] && kHeirCharacters.find(drawn) != std::u32string_view::npos;
}

}  // namespace

// previous_ starts as the opening itself, so the first Check compares against the position before
// the house was chosen. families_ has kTableSize entries with entry 0 left empty, so it is indexed
// directly by daimyo number.
PromiseChecker::PromiseChecker(const Module1& opening)
    : openingNeighbors_(opening.Neighbor), previous_(opening), families_(kTableSize) {
  for (int d = 1; d <= kProvinceCount; ++d) families_[d] = FamilyPart(opening.DaimyoName[d]);
}

std::vector<std::string> PromiseChecker::Check(const Module1& now) {
  broken_.clear();
  // Computed before previous_ is overwritten at the end of the call.
  const bool newSeason = now.Season != previous_.Season || now.Year != previous_.Year;
  CheckElementZero(now);
  CheckBorders(now);
  // CheckCalendar counts begun_ for the season just ended before CheckActed resets it, so these
  // two calls must stay in this order.
  CheckCalendar(now, newSeason);
  CheckActed(now, newSeason);
  CheckProvinces(now);
  CheckHouses(now);
  CheckCurrentValues(now);
  previous_ = now;
  // Moving leaves broken_ in an unspecified state; the clear at the top of the next call makes it
  // usable again.
  return std::move(broken_);
}

void PromiseChecker::Report(std::string message) { broken_.push_back(std::move(message)); }

// Index 0 of every per-province table is unused and must stay zero, or empty for the names.
void PromiseChecker::CheckElementZero(const Module1& now) {
  auto zero = [&](const char* table, int value) {
    if (value != 0) Report(std::string(table) + "(0) is " + Num(value) + ", not 0");
  };
  if (!now.DaimyoName[0].empty()) {
    Report("DaimyoName(0) is \"" + ToUtf8(now.DaimyoName[0]) + "\", not empty");
  }
  zero("Age", now.Age[0]);
  zero("Ability", now.Ability[0]);
  zero("Kokudaka", now.Kokudaka[0]);
  zero("Town", now.Town[0]);
  zero("Rice", now.Rice[0]);
  zero("Gold", now.Gold[0]);
  zero("Soldiers", now.Soldiers[0]);
  zero("Guns", now.Guns[0]);
  zero("Training", now.Training[0]);
  zero("Owner", now.Owner[0]);
  zero("Acted", now.Acted[0]);
  // Slot 0 of every province and province 0 of every slot.
  for (int p = 0; p < kTableSize; ++p) {
    // Row 0 is scanned across all kTableSize columns and column 0 over slots 1..kSlotCount, so
    // Neighbor[0][0] is checked once.
    if (now.Neighbor[0][p] != 0) {
      Report("Neighbor(0, " + Num(p) + ") is " + Num(now.Neighbor[0][p]) + ", not 0");
    }
  }
  for (int s = 1; s <= kSlotCount; ++s) {
    if (now.Neighbor[s][0] != 0) {
      Report("Neighbor(" + Num(s) + ", 0) is " + Num(now.Neighbor[s][0]) + ", not 0");
    }
  }
}

void PromiseChecker::CheckBorders(const Module1& now) {
  for (int s = 1; s <= kSlotCount; ++s) {
    for (int p = 1; p <= kProvinceCount; ++p) {
      // Only slots 1..kSlotCount and provinces 1..kProvinceCount are compared here; index 0 is
      // left to CheckElementZero.
      if (now.Neighbor[s][p] != openingNeighbors_[s][p]) {
        Report("Neighbor(" + Num(s) + ", " + Num(p) + ") is " + Num(now.Neighbor[s][p]) +
               ", was " + Num(openingNeighbors_[s][p]) + " at the opening");
      }
    }
  }
}

void PromiseChecker::CheckCalendar(const Module1& now, bool newSeason) {
  if (now.Year < 1582) Report("Year is " + Num(now.Year) + ", before 1582");
  if (now.Season < 1 || now.Season > 4) {
    Report("Season is " + Num(now.Season) + ", outside 1..4");
  }
  // The step and turn-count checks apply only on the first call of a new season.
  if (!newSeason) return;
  const int season = SeasonAfter(previous_.Season);
  // Example: from season 2 of 1583 the next is season 3 of 1584, while from season 4 of 1583 it is
  // season 1 of 1583 with the year unchanged.
  const int year = previous_.Year + (season == 3 ? 1 : 0);
  if (now.Season != season || now.Year != year) {
    Report("the calendar went from season " + Num(previous_.Season) + " of " +
           Num(previous_.Year) + " to season " + Num(now.Season) + " of " + Num(now.Year) +
           ", not to season " + Num(season) + " of " + Num(year));
  }
  // begun_ still holds the season just ended, since CheckActed resets it after this; every one of
  // the kProvinceCount provinces must have begun its turn.
  const std::size_t turns = begun_.count();
  if (turns != static_cast<std::size_t>(kProvinceCount)) {
    Report("the season ended after " + Num(static_cast<int>(turns)) + " of " +
           Num(kProvinceCount) + " provinces had their turn");
  }
}

void PromiseChecker::CheckActed(const Module1& now, bool newSeason) {
  // The reset comes before marking, so the province whose turn opens the new season is counted in
  // it. Before the game starts no province is marked.
  if (newSeason) begun_.reset();
  if (now.GameStarted == 1 && IsIndex(now.CurrentProvince)) begun_.set(now.CurrentProvince);
  for (int p = 1; p <= kProvinceCount; ++p) {
    const int acted = now.Acted[p];
    if (acted != 0 && acted != 1) {
      Report(OutOfRange("Acted", p, acted, 0, 1));
    } else if (acted == 1 && !begun_[p]) {
      Report("Acted(" + Num(p) + ") is 1 but province " + Num(p) +
             " has not had its turn this season");
    } else if (acted == 0 && begun_[p]) {
      Report("Acted(" + Num(p) + ") is 0 but province " + Num(p) +
             " has had its turn this season");
    }
  }
}

void PromiseChecker::CheckProvinces(const Module1& now) {
  auto within = [&](const char* table, int p, int value, int low, int high) {
    if (value < low || value > high) Report(OutOfRange(table, p, value, low, high));
  };
  auto neverLower = [&](const char* table, int p, int value, int before) {
    if (value < before) {
      Report(std::string(table) + "(" + Num(p) + ") fell from " + Num(before) + " to " +
             Num(value));
    }
  };
  for (int p = 1; p <= kProvinceCount; ++p) {
    within("Owner", p, now.Owner[p], 1, kProvinceCount);
    within("Kokudaka", p, now.Kokudaka[p], 0, kValueCap);
    // Kokudaka and Town may grow but never fall between two calls; the other stores only have to
    // stay within their caps, kStoreCap for Rice and Gold and kValueCap for the rest.
    neverLower("Kokudaka", p, now.Kokudaka[p], previous_.Kokudaka[p]);
    within("Town", p, now.Town[p], 0, kValueCap);
    neverLower("Town", p, now.Town[p], previous_.Town[p]);
    within("Rice", p, now.Rice[p], 0, kStoreCap);
    within("Gold", p, now.Gold[p], 0, kStoreCap);
    within("Soldiers", p, now.Soldiers[p], 0, kValueCap);
    within("Guns", p, now.Guns[p], 0, kValueCap);
    within("Training", p, now.Training[p], 0, kValueCap);
  }
}

void PromiseChecker::CheckHouses(const Module1& now) {
  for (int d = 1; d <= kProvinceCount; ++d) {
    if (now.Age[d] < 7 || now.Age[d] > 75) Report(OutOfRange("Age", d, now.Age[d], 7, 75));
    if (now.Ability[d] < 1 || now.Ability[d] > 9) {
      Report(OutOfRange("Ability", d, now.Ability[d], 1, 9));
    }
    const std::u32string& name = now.DaimyoName[d];
    const std::u32string& family = families_[d];
    // A name is valid only as the opening family part followed by exactly two characters, which
    // also gives IsHeirsGivenName the two-character name it indexes.
    if (name.size() != family.size() + 2 || name.compare(0, family.size(), family) != 0) {
      Report("DaimyoName(" + Num(d) + ") is \"" + ToUtf8(name) + "\", not " +
             ToUtf8(family) + " followed by a two-character given name");
    } else if (name != previous_.DaimyoName[d] &&
               !IsHeirsGivenName(d, std::u32string_view(name).substr(family.size()))) {
      Report("DaimyoName(" + Num(d) + ") became \"" + ToUtf8(name) +
             "\", whose given name is not the house's character and an heir's character");
    }
    // A house that has lost its last province stays as it was, and out.
    if (ProvincesHeldBy(previous_, d) == 0) {
      // The test runs on previous_, so a house that loses its last province on this turn is not
      // checked yet; from the next call on it must regain nothing and keep its head.
      if (ProvincesHeldBy(now, d) != 0) {
        Report("house " + Num(d) + " held no province and now holds " +
               Num(ProvincesHeldBy(now, d)));
      }
      if (name != previous_.DaimyoName[d] || now.Age[d] != previous_.Age[d] ||
          now.Ability[d] != previous_.Ability[d]) {
        Report("house " + Num(d) + " holds no province, yet its head changed from " +
               ToUtf8(previous_.DaimyoName[d]) + " (age " + Num(previous_.Age[d]) +
               ", ability " + Num(previous_.Ability[d]) + ") to " + ToUtf8(name) + " (age " +
               Num(now.Age[d]) + ", ability " + Num(now.Ability[d]) + ")");
      }
    }
  }
}

void PromiseChecker::CheckCurrentValues(const Module1& now) {
  // Only values above 1 are reported here; once GameStarted has been 1 it must stay 1.
  if (now.GameStarted > 1) Report("GameStarted is " + Num(now.GameStarted) + ", not 0 or 1");
  if (previous_.GameStarted == 1 && now.GameStarted != 1) Report("GameStarted went back to 0");
  // The current values carry no meaning before the game starts, so the rest is skipped until then.
  if (now.GameStarted != 1) return;

  auto index = [&](const char* name, int value) {
    if (!IsIndex(value)) Report(std::string(name) + " is " + Num(value) + ", outside 1..14");
  };
  index("CurrentProvince", now.CurrentProvince);
  index("ActingDaimyo", now.ActingDaimyo);
  index("PlayerDaimyo", now.PlayerDaimyo);
  // Not set until the first campaign of the game.
  if (now.TargetProvince > kProvinceCount) index("TargetProvince", now.TargetProvince);
  // As with TargetProvince, only values above kProvinceCount are reported, so an unset 0 passes.
  if (now.DefendingDaimyo > kProvinceCount) index("DefendingDaimyo", now.DefendingDaimyo);
  // Compared only between two started states, so the first started call may set PlayerDaimyo to
  // any house.
  if (previous_.GameStarted == 1 && now.PlayerDaimyo != previous_.PlayerDaimyo) {
    Report("PlayerDaimyo changed from " + Num(previous_.PlayerDaimyo) + " to " +
           Num(now.PlayerDaimyo));
  }
  // The acting house must own the province whose turn is running.
  if (IsIndex(now.CurrentProvince) && now.ActingDaimyo != now.Owner[now.CurrentProvince]) {
    Report("ActingDaimyo is " + Num(now.ActingDaimyo) + " but Owner(" +
           Num(now.CurrentProvince) + ") is " + Num(now.Owner[now.CurrentProvince]));
  }
}

}  // namespace orvanta
