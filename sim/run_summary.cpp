/*
 * Accumulates the figures of each game into running totals, then prints them as fixed name: value
 * lines, with wins and province leaders broken down by house and hostile figures only when any
 * call fired. Add is called once per game and Print once at the end, while PrintGameLine describes
 * a single game in a similar style. House names come from the opening position, not from the final
 * one.
 */
#include "run_summary.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "headless_play.h"
#include "texts.h"

namespace orvanta {
namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  // %.*f takes the number of decimals as an argument, so 6 with one decimal prints "6.0".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Median of the values (the mean of the middle two for an even count).
double Median(std::vector<int> values) {
  // values is taken by copy, so sorting leaves the caller's vector alone. Example: {9, 2, 7, 5}
  // sorts to {2, 5, 7, 9} and gives (5 + 7) / 2.0 = 6.0, while {4, 1, 3} gives 3. Print checks for
  // an empty vector before calling this.
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

const char* EndName(GameEnd end) {
  switch (end) {
    case GameEnd::Victory: return "victory";
    case GameEnd::Defeat: return "defeat";
    case GameEnd::Unfinished: return "unfinished";
    case GameEnd::BrokenPromise: return "broken promise";
  }
  // Reached only for a value outside the four enumerators.
  return "?";
}

}  // namespace

void RunSummary::Add(const GameResult& result) {
  ++games_;
  turns_ += result.turns;
  battles_ += result.battles;
  messages_ += result.messages;
  moves_.paidActions += result.playerMoves.paidActions;
  moves_.inspections += result.playerMoves.inspections;
  moves_.passes += result.playerMoves.passes;
  moves_.transfers += result.playerMoves.transfers;
  moves_.attacks += result.playerMoves.attacks;
  hostile_.fired += result.hostile.fired;
  hostile_.refused += result.hostile.refused;
  hostile_.accepted += result.hostile.accepted;
  hostile_.outside += result.hostile.outside;
  for (int k = 0; k < kWaitingPointCount; ++k) hostile_.firedAt[k] += result.hostile.firedAt[k];
  // houses_ is indexed directly by house number, so result.house has to lie in 0..kTableSize - 1.
  HouseTally& house = houses_[result.house];
  ++house.played;
  switch (result.end) {
    case GameEnd::Victory: ++victories_; ++house.won; break;
    case GameEnd::Defeat: ++defeats_; ++house.lost; break;
    // Every end other than Victory and Defeat, BrokenPromise included, is counted as unfinished.
    default: ++unfinished_; ++house.unfinished; break;
  }
  // Only ended games give a length, so the median and maximum leave unfinished games out.
  if (result.end == GameEnd::Victory || result.end == GameEnd::Defeat) {
    finishedYears_.push_back(LengthInYears(result));
  }
  // Index 0 counts games whose leader was a tie.
  ++leaders_[result.leader];
}

void RunSummary::Print(std::ostream& out, double wallSeconds) const {
  out << "games played: " << games_ << '\n'
      << "victories: " << victories_ << '\n'
      << "defeats: " << defeats_ << '\n'
      << "unfinished: " << unfinished_ << '\n';
  // A game's length is counted as its end text shows it: the year of the end
  // less 1582.
  if (finishedYears_.empty()) {
    out << "game length in years (year of the end - 1582): median -, max -\n";
  } else {
    const int longest = *std::max_element(finishedYears_.begin(), finishedYears_.end());
    out << "game length in years (year of the end - 1582): median "
        << Fixed(Median(finishedYears_), 1) << ", max " << longest << '\n';
  }
  out << "wins by house:\n";
  for (int d = 1; d <= kProvinceCount; ++d) {
    const HouseTally& house = houses_[d];
    // A space before one-digit house numbers lines the names up with those of houses 10 to 14.
    out << "  house " << (d < 10 ? " " : "") << d << ' ' << ToUtf8(OpeningPosition().DaimyoName[d])
        << ": played " << house.played << ", won " << house.won << ", lost " << house.lost
        << ", unfinished " << house.unfinished << '\n';
  }
  out << "most provinces at the end, by house:\n";
  for (int d = 1; d <= kProvinceCount; ++d) {
    out << "  house " << (d < 10 ? " " : "") << d << ' ' << ToUtf8(OpeningPosition().DaimyoName[d]) << ": "
        << leaders_[d] << '\n';
  }
  out << "  tied: " << leaders_[0] << '\n';
  // The floor of a nanosecond keeps the rates finite when the measured time is zero; the wall time
  // itself is printed unclamped.
  const double seconds = std::max(wallSeconds, 1e-9);
  out << "total turns: " << turns_ << '\n'
      << "battles: " << battles_ << '\n'
      << "message boxes: " << messages_ << '\n'
      << "player moves: paid actions " << moves_.paidActions << ", inspections "
      << moves_.inspections << ", passes " << moves_.passes << ", transfers " << moves_.transfers
      << ", attacks " << moves_.attacks << '\n';
  // Only a hostile run fires anything.
  if (hostile_.fired > 0) {
    out << "hostile calls fired: " << hostile_.fired << ", refused " << hostile_.refused
        << ", allowed and made as the player's move " << hostile_.accepted
        << "; with an index no button has: " << hostile_.outside << '\n'
        << "hostile calls by waiting point:\n";
    for (int k = 0; k < kWaitingPointCount; ++k) {
      out << "  " << WaitingPointName(static_cast<WaitingPoint>(k)) << ": " << hostile_.firedAt[k]
          << '\n';
    }
  }
  out
      << "wall time: " << Fixed(wallSeconds, 3) << " s\n"
      << "games per second: " << Fixed(games_ / seconds, 1) << '\n'
      << "turns per second: " << Fixed(turns_ / seconds, 0) << '\n';
}

void PrintGameLine(std::ostream& out, long long index, const GameResult& result) {
  // The years figure comes from LengthInYears, while the season and year in brackets are the ones
  // the result records.
  out << "game " << index << ": seed " << result.seed << ", house " << result.house << ' '
      << ToUtf8(OpeningPosition().DaimyoName[result.house]) << ", " << EndName(result.end) << ", "
      << result.turns << " turns, " << LengthInYears(result) << " years (ended in "
      << ToUtf8(SeasonText(result.season)) << ' ' << result.year << "), " << result.battles
      << " battles, most provinces: "
      << (result.leader == 0 ? std::string("tied") : "house " + std::to_string(result.leader))
      << '\n';
}

}  // namespace orvanta
