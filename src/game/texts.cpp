#include "texts.h"

#include <string>

#include "module1.h"

namespace orvanta {

std::u32string DecimalText(int value) {
  const std::string digits = std::to_string(value);
  return std::u32string(digits.begin(), digits.end());
}

std::u32string SeasonText(int season) {
  static constexpr char32_t kSeasons[] = U"秋冬春夏";
  if (season < 1 || season > 4) return {};
  return std::u32string(1, kSeasons[season - 1]);
}

std::u32string OwnerShortName(const Module1& state, int province) {
  return state.DaimyoName[state.Owner[province]].substr(0, 2);
}

std::u32string FamilyPart(const std::u32string& name) {
  return name.size() > 2 ? name.substr(0, name.size() - 2) : std::u32string{};
}

std::string ToUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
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
