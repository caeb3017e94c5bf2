/*
 * Turns parts of the position into the strings that the map, the status panel, the command buttons
 * and any output outside the windows show. MapViewOf and StatusViewOf read the state and build
 * their views from DecimalText, SeasonText, OwnerShortName and CastleName. CommandCaption maps a
 * command to its button caption through CommandIndex, and ToUtf8 encodes any of these texts as
 * bytes.
 */
#include "texts.h"

#include <string>

#include "command.h"
#include "module1.h"
#include "screen.h"

namespace orvanta {

std::u32string DecimalText(int value) {
  // std::to_string yields only ASCII digits and '-', so widening each char gives the same text: -5
  // becomes U"-5".
  const std::string digits = std::to_string(value);
  return std::u32string(digits.begin(), digits.end());
}

std::u32string SeasonText(int season) {
  static constexpr char32_t kSeasons[] = U"秋冬春夏";
  // Seasons outside 1..4 return empty before indexing, so the literal's terminator at index 4 is
  // never read.
  if (season < 1 || season > 4) return {};
  return std::u32string(1, kSeasons[season - 1]);
}

std::u32string OwnerShortName(const Module1& state, int province) {
  // substr keeps at most two characters, so a shorter name comes back whole.
  return state.DaimyoName[state.Owner[province]].substr(0, 2);
}

std::u32string FamilyPart(const std::u32string& name) {
  // A name of two characters or fewer has no family part; a six-character name keeps its first
  // four.
  return name.size() > 2 ? name.substr(0, name.size() - 2) : std::u32string{};
}

MapView MapViewOf(const Module1& s) {
  MapView map;
  for (int p = 1; p <= kProvinceCount; ++p) {
    map.owner[p] = OwnerShortName(s, p);
    map.troops[p] = DecimalText(s.Soldiers[p]);
  }
  map.year = DecimalText(s.Year);
  map.season = SeasonText(s.Season);
  return map;
}

StatusView StatusViewOf(const Module1& s) {
  const int p = s.CurrentProvince;
  StatusView status;
  status.castle = CastleName(p);
  status.head = s.DaimyoName[s.ActingDaimyo];
  // The order follows StatusView::values, so Training comes before Guns here.
  const int values[7] = {s.Kokudaka[p], s.Town[p],     s.Rice[p], s.Gold[p],
                         s.Soldiers[p], s.Training[p], s.Guns[p]};
  for (int k = 0; k < 7; ++k) status.values[k] = DecimalText(values[k]);
  return status;
}

std::u32string_view CommandCaption(Command command) {
  static constexpr std::u32string_view kCaptions[kCommandCount] = {
      U"開　墾", U"町　造", U"兵　雇", U"訓　練", U"鉄　砲", U"米　購", U"領　視", U"パ　ス"};
  // Indexed by CommandIndex, so the captions have to stand in button order.
  return kCaptions[CommandIndex(command)];
}

std::string ToUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    // Each code point takes 1 to 4 bytes by its range: U+00E9 is below 0x800 and becomes 0xC3
    // 0xA9.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace orvanta
