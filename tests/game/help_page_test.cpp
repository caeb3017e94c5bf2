// The help page (ravohelp.htm) against the rules: its tables of the houses
// (with the form of each house's heirs' names), the provinces' opening
// values, the roads between castles and the caps of a province's values, and
// its formula of a battle's damage. Every expected value comes from the rules
// themselves (the opening position, the castle names, the succession, the cap
// and harvest rules, Battle::Damage), so a page that drifts from the rules,
// or rules that change under the page, fail here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "battle.h"
#include "game_fixture.h"

#ifndef ORVANTA_HELP_PAGE_PATH
#error "ORVANTA_HELP_PAGE_PATH must name the help page (tests/game/CMakeLists.txt)"
#endif

namespace orvanta_test {
namespace {

using orvanta::CastleName;
using orvanta::Table;

std::string ReadHelpPage() {
  std::ifstream in(ORVANTA_HELP_PAGE_PATH, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- A small reader of the page's tables --------------------------------
// The page is our own, plain HTML: tables hold no nested tables, and a cell
// may hold inline markup (<kbd>, <span>, <br>) around its text.

// A cell's text: markup dropped, the few entities the page may use decoded,
// runs of ASCII white space made one space, and trimmed.
std::string CellText(std::string_view html) {
  std::string text;
  bool inTag = false;
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (inTag) {
      inTag = c != '>';
      continue;
    }
    if (c == '<') {
      inTag = true;
      text += ' ';
      continue;
    }
    if (c == '&') {
      static const std::pair<std::string_view, char> kEntities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
      bool decoded = false;
      for (const auto& [entity, character] : kEntities) {
        if (html.substr(i, entity.size()) == entity) {
          text += character;
          i += entity.size() - 1;
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    text += c;
  }
  std::string out;
  for (char c : text) {
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Case-sensitive: the page writes its markup in lower case.
std::size_t FindTag(std::string_view html, std::string_view name, std::size_t from) {
  const std::string open = "<" + std::string(name);
  for (std::size_t at = html.find(open, from); at != std::string_view::npos; at = html.find(open, at + 1)) {
    const char next = at + open.size() < html.size() ? html[at + open.size()] : '\0';
    if (next == '>' || next == ' ') return at;
  }
  return std::string_view::npos;
}

struct HtmlTable {
  std::vector<std::string> header;             // the first row
  std::vector<std::vector<std::string>> rows;  // every later row
};

// The one table whose id is `id`, split into rows and cells (th and td
// alike); a failure when there is none or more than one.
::testing::AssertionResult ReadTable(const std::string& page, const std::string& id, HtmlTable& table) {
  std::optional<std::string_view> body;
  const std::string_view html(page);
  for (std::size_t at = FindTag(html, "table", 0); at != std::string_view::npos;
       at = FindTag(html, "table", at + 1)) {
    const std::size_t tagEnd = html.find('>', at);
    if (tagEnd == std::string_view::npos) return ::testing::AssertionFailure() << "unclosed <table> tag";
    if (html.substr(at, tagEnd - at).find("id=\"" + id + "\"") == std::string_view::npos) continue;
    const std::size_t end = html.find("</table>", tagEnd);
    if (end == std::string_view::npos) return ::testing::AssertionFailure() << "table " << id << " is not closed";
    if (body) return ::testing::AssertionFailure() << "two tables with the id " << id;
    body = html.substr(tagEnd + 1, end - tagEnd - 1);
  }
  if (!body) return ::testing::AssertionFailure() << "no table with the id " << id;

  std::vector<std::vector<std::string>> rows;
  for (std::size_t row = FindTag(*body, "tr", 0); row != std::string_view::npos; row = FindTag(*body, "tr", row + 1)) {
    const std::size_t rowEnd = body->find("</tr>", row);
    if (rowEnd == std::string_view::npos) return ::testing::AssertionFailure() << id << ": a row is not closed";
    const std::string_view cells = body->substr(row, rowEnd - row);
    std::vector<std::string> texts;
    std::size_t at = 0;
    while (true) {
      const std::size_t th = FindTag(cells, "th", at), td = FindTag(cells, "td", at);
      const std::size_t cell = std::min(th, td);
      if (cell == std::string_view::npos) break;
      const std::string_view close = cell == th ? "</th>" : "</td>";
      const std::size_t open = cells.find('>', cell);
      const std::size_t cellEnd = cells.find(close, open);
      if (open == std::string_view::npos || cellEnd == std::string_view::npos) {
        return ::testing::AssertionFailure() << id << ": a cell is not closed";
      }
      texts.push_back(CellText(cells.substr(open + 1, cellEnd - open - 1)));
      at = cellEnd + close.size();
    }
    rows.push_back(std::move(texts));
  }
  if (rows.empty()) return ::testing::AssertionFailure() << "table " << id << " has no rows";
  table.header = rows.front();
  table.rows.assign(rows.begin() + 1, rows.end());
  return ::testing::AssertionSuccess();
}

// The index of the column headed `name`; a failure unless exactly one is.
::testing::AssertionResult ColumnOf(const HtmlTable& table, const std::string& name, std::size_t& column) {
  int found = 0;
  for (std::size_t i = 0; i < table.header.size(); ++i) {
    if (table.header[i] == name) {
      column = i;
      ++found;
    }
  }
  if (found == 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << found << " columns headed " << name;
}

// The rows by the text of their first cell, which must be one of `keys`:
// a failure on a row of another key, a key given twice or a key missing,
// and on a row shorter than the header.
::testing::AssertionResult RowsByKey(const HtmlTable& table, const std::vector<std::string>& keys,
                                     std::map<std::string, std::vector<std::string>>& rows) {
  const std::set<std::string> wanted(keys.begin(), keys.end());
  for (const auto& row : table.rows) {
    if (row.size() != table.header.size()) {
      return ::testing::AssertionFailure() << "a row has " << row.size() << " cells, the header "
                                           << table.header.size() << ": " << (row.empty() ? "" : row[0]);
    }
    if (wanted.count(row[0]) == 0) return ::testing::AssertionFailure() << "a row for " << row[0] << ", which is not one";
    if (!rows.emplace(row[0], row).second) return ::testing::AssertionFailure() << "two rows for " << row[0];
  }
  for (const auto& key : keys) {
    if (rows.count(key) == 0) return ::testing::AssertionFailure() << "no row for " << key;
  }
  return ::testing::AssertionSuccess();
}

// A cell that must be a whole number written in ASCII digits.
std::optional<int> Number(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::vector<std::string> CastleNames() {
  std::vector<std::string> names;
  for (int p = 1; p <= orvanta::kProvinceCount; ++p) names.push_back(Utf8(CastleName(p)));
  return names;
}

// The page read once per test, and the opening position as a new game has it.
class HelpPage : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    page = ReadHelpPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << ORVANTA_HELP_PAGE_PATH;
  }

  // The table `id` with the columns `columns` (found by their headers), its
  // rows by their first cell, which must name each of `keys` once.
  void Read(const std::string& id, const std::vector<std::string>& columns, const std::vector<std::string>& keys) {
    SCOPED_TRACE("table " + id);
    HtmlTable table;
    ASSERT_TRUE(ReadTable(page, id, table));
    for (const auto& name : columns) {
      std::size_t index = 0;
      ASSERT_TRUE(ColumnOf(table, name, index));
      column[name] = index;
    }
    ASSERT_TRUE(RowsByKey(table, keys, rows));
  }

  // The cell of the row `key` in the column headed `name`.
  const std::string& Cell(const std::string& key, const std::string& name) { return rows.at(key).at(column.at(name)); }

  std::string page;
  std::map<std::string, std::size_t> column;
  std::map<std::string, std::vector<std::string>> rows;
};

TEST_F(HelpPage, HousesTableGivesEveryCastlesHeadWithAgeAndAbility) {
  ASSERT_NO_FATAL_FAILURE(Read("houses", {"城", "当主", "年齢", "能力"}, CastleNames()));
  for (int p = 1; p <= orvanta::kProvinceCount; ++p) {
    const std::string castle = Utf8(CastleName(p));
    SCOPED_TRACE(castle);
    const int house = s.Owner[p];
    EXPECT_EQ(Cell(castle, "当主"), Utf8(s.DaimyoName[house]));
    EXPECT_EQ(Number(Cell(castle, "年齢")), std::optional<int>(s.Age[house]));
    EXPECT_EQ(Number(Cell(castle, "能力")), std::optional<int>(s.Ability[house]));
  }
}

// The number of characters of a UTF-8 text (its bytes that start one).
int CharacterCount(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The form of the heir's name the houses table gives, the family name and
// the house's own character with ○ where the drawn one goes, against two
// successions in a row with two different draws: both heirs fit the form
// with one character at ○, and that character is the one that changed.
TEST_F(HelpPage, HousesTableGivesTheFormOfEveryHeirsName) {
  const std::string heir = "跡継ぎの名";
  ASSERT_NO_FATAL_FAILURE(Read("houses", {"城", heir}, CastleNames()));
  const std::string mark = "○";
  for (int p = 1; p <= orvanta::kProvinceCount; ++p) {
    const std::string castle = Utf8(CastleName(p));
    SCOPED_TRACE(castle);
    const std::string form = Cell(castle, heir);
    const std::size_t at = form.find(mark);
    ASSERT_NE(at, std::string::npos) << form << " has no " << mark;
    ASSERT_EQ(form.find(mark, at + mark.size()), std::string::npos) << form << " has two " << mark;
    const std::string before = form.substr(0, at), after = form.substr(at + mark.size());

    const int house = s.Owner[p];
    s.Age[house] = 70;  // old enough for two heirs each 20 years younger
    rng.Add({Heir(1), 0.0, 0.0, Heir(12), 0.0, 0.0});
    std::vector<std::string> drawn;
    for (int generation = 1; generation <= 2; ++generation) {
      rules.SucceedDaimyo(house);
      const std::string name = Utf8(s.DaimyoName[house]);
      ASSERT_TRUE(name.size() > before.size() + after.size() && name.compare(0, before.size(), before) == 0 &&
                  name.compare(name.size() - after.size(), after.size(), after) == 0)
          << "heir " << generation << " " << name << " does not fit " << form;
      const std::string middle = name.substr(before.size(), name.size() - before.size() - after.size());
      EXPECT_EQ(CharacterCount(middle), 1) << "heir " << generation << " " << name << " for " << form;
      drawn.push_back(middle);
    }
    EXPECT_NE(drawn[0], drawn[1]) << form << ": the drawn character is not at " << mark;
  }
}

// The opening table's columns and the province values they stand for.
struct ValueColumn {
  const char* header;
  Table<std::int16_t> Module1::*value;
};

const ValueColumn kValueColumns[] = {
    {"石高", &Module1::Kokudaka}, {"町", &Module1::Town},   {"米", &Module1::Rice},
    {"金", &Module1::Gold},       {"兵", &Module1::Soldiers}, {"鉄砲", &Module1::Guns},
    {"訓練", &Module1::Training},
};

TEST_F(HelpPage, OpeningTableGivesEveryProvincesStartingValues) {
  std::vector<std::string> columns = {"城"};
  for (const auto& c : kValueColumns) columns.emplace_back(c.header);
  ASSERT_NO_FATAL_FAILURE(Read("opening", columns, CastleNames()));
  for (int p = 1; p <= orvanta::kProvinceCount; ++p) {
    const std::string castle = Utf8(CastleName(p));
    for (const auto& c : kValueColumns) {
      EXPECT_EQ(Number(Cell(castle, c.header)), std::optional<int>((s.*c.value)[p])) << castle << " " << c.header;
    }
  }
}

TEST_F(HelpPage, RoadTableListsEveryCastlesRoads) {
  const std::string roads = "道でつながった城";
  ASSERT_NO_FATAL_FAILURE(Read("road-table", {"城", roads}, CastleNames()));
  for (int p = 1; p <= orvanta::kProvinceCount; ++p) {
    const std::string castle = Utf8(CastleName(p));
    std::set<std::string> expected;
    for (int slot = 1; slot <= orvanta::kSlotCount; ++slot) {
      if (s.Neighbor[slot][p] != 0) expected.insert(Utf8(CastleName(s.Neighbor[slot][p])));
    }
    // The castles are listed with the ideographic comma between them.
    std::multiset<std::string> listed;
    const std::string text = Cell(castle, roads);
    const std::string comma = "、";
    for (std::size_t from = 0;;) {
      const std::size_t at = text.find(comma, from);
      listed.insert(CellText(text.substr(from, at == std::string::npos ? std::string::npos : at - from)));
      if (at == std::string::npos) break;
      from = at + comma.size();
    }
    EXPECT_EQ(listed, std::multiset<std::string>(expected.begin(), expected.end())) << castle << ": " << text;
  }
}

TEST_F(HelpPage, ValuesTableGivesTheCapsTheRulesKeep) {
  std::vector<std::string> names;
  for (const auto& c : kValueColumns) names.emplace_back(c.header);
  ASSERT_NO_FATAL_FAILURE(Read("values", {"値", "上限"}, names));

  // What the rules leave of a value far above any cap: the cap applied after
  // every domestic action, and the one applied at the harvest (gold has
  // only that one).
  constexpr std::int16_t kFarAbove = 30000;
  SetTurn(1);
  for (const auto& c : kValueColumns) (s.*c.value)[1] = kFarAbove;
  rules.ClampProvince();
  Module1 clamped = s;
  s = Module1{};
  orvanta::SetUpScenario(s);
  ActedAllBut({});
  s.Season = 4;  // summer: the next season brings the harvest
  s.Rice[1] = kFarAbove;
  s.Gold[1] = kFarAbove;
  rules.AdvanceCalendar();
  ASSERT_EQ(s.Season, 1) << "the harvest did not come";
  EXPECT_EQ(clamped.Rice[1], s.Rice[1]) << "rice has two caps; the page gives one";
  clamped.Gold[1] = s.Gold[1];

  for (const auto& c : kValueColumns) {
    const int cap = (clamped.*c.value)[1];
    ASSERT_LT(cap, kFarAbove) << c.header << " has no cap in the rules";
    EXPECT_EQ(Number(Cell(c.header, "上限")), std::optional<int>(cap)) << c.header;
  }
}

// The page's damage formula: 乱数 ×（NAME×N ＋ NAME÷N ＋ ...）, each term a
// battle value multiplied or divided by a whole number.
struct Term {
  bool divide = false;
  int by = 0;
};

::testing::AssertionResult ReadDamageFormula(const std::string& page, std::map<std::string, Term>& terms) {
  const std::size_t at = page.find("id=\"damage\"");
  if (at == std::string::npos) return ::testing::AssertionFailure() << "no element with the id damage";
  const std::size_t start = page.find('>', at);
  const std::size_t end = page.find('<', start);
  const std::string text = CellText(page.substr(start + 1, end - start - 1));
  const std::string open = "（", close = "）", plus = "＋", times = "×", over = "÷";
  const std::size_t from = text.find(open), to = text.rfind(close);
  if (text.find("乱数") == std::string::npos || from == std::string::npos || to == std::string::npos || to < from) {
    return ::testing::AssertionFailure() << "not a formula of 乱数 × (...): " << text;
  }
  const std::string sum = text.substr(from + open.size(), to - from - open.size());
  for (std::size_t begin = 0;;) {
    const std::size_t next = sum.find(plus, begin);
    const std::string term = CellText(sum.substr(begin, next == std::string::npos ? std::string::npos : next - begin));
    const std::size_t t = term.find(times), d = term.find(over);
    const std::size_t sign = std::min(t, d);
    if (sign == std::string::npos) return ::testing::AssertionFailure() << "a term without × or ÷: " << term;
    const std::size_t signSize = sign == t ? times.size() : over.size();
    const std::optional<int> by = Number(CellText(term.substr(sign + signSize)));
    if (!by || *by == 0) return ::testing::AssertionFailure() << "a term without a whole number: " << term;
    const std::string name = CellText(term.substr(0, sign));
    if (!terms.emplace(name, Term{sign == d, *by}).second) return ::testing::AssertionFailure() << "two terms of " << name;
    if (next == std::string::npos) break;
    begin = next + plus.size();
  }
  return ::testing::AssertionSuccess();
}

TEST_F(HelpPage, DamageFormulaIsTheBattlesRule) {
  std::map<std::string, Term> terms;
  ASSERT_TRUE(ReadDamageFormula(page, terms));
  std::set<std::string> names;
  for (const auto& [name, term] : terms) names.insert(name);
  // The soldiers' number plays no part; these three do.
  ASSERT_EQ(names, (std::set<std::string>{"能力", "鉄砲", "訓練"}));
  auto value = [&](const std::string& name, int x) {
    const Term& term = terms.at(name);
    return term.divide ? x / static_cast<double>(term.by) : static_cast<double>(x) * term.by;
  };
  for (double r : {0.0, 0.25, 0.5, 0.75, kAlmostOne}) {
    for (int ability : {1, 5, 9}) {
      for (int guns : {0, 1, 20, 40, 100}) {
        for (int training : {0, 4, 35, 100}) {
          const double sum = value("能力", ability) + value("鉄砲", guns) + value("訓練", training);
          EXPECT_EQ(static_cast<int>(r * sum), orvanta::Battle::Damage(r, ability, guns, training))
              << "r " << r << ", ability " << ability << ", guns " << guns << ", training " << training;
        }
      }
    }
  }
}

// The reader itself, on tables of its own: what a test above relies on to
// fail when the page has a missing, an extra or a repeated row.
TEST(HelpPageReader, RefusesMissingExtraAndRepeatedRowsAndShortRows) {
  const std::vector<std::string> keys = {"京", "岐阜"};
  struct Case {
    const char* name;
    const char* rows;
    bool ok;
  };
  const Case cases[] = {
      {"complete", "<tr><th>京</th><td>1</td></tr><tr><th>岐阜</th><td>2</td></tr>", true},
      {"missing", "<tr><th>京</th><td>1</td></tr>", false},
      {"extra", "<tr><th>京</th><td>1</td></tr><tr><th>岐阜</th><td>2</td></tr><tr><th>浜松</th><td>3</td></tr>", false},
      {"repeated", "<tr><th>京</th><td>1</td></tr><tr><th>京</th><td>1</td></tr><tr><th>岐阜</th><td>2</td></tr>", false},
      {"short", "<tr><th>京</th></tr><tr><th>岐阜</th><td>2</td></tr>", false},
  };
  for (const Case& c : cases) {
    const std::string page = std::string("<table id=\"t\"><thead><tr><th scope=\"col\">城</th><th>x</th></tr></thead>") +
                             "<tbody>" + c.rows + "</tbody></table>";
    HtmlTable table;
    ASSERT_TRUE(ReadTable(page, "t", table)) << c.name;
    std::map<std::string, std::vector<std::string>> rows;
    EXPECT_EQ(static_cast<bool>(RowsByKey(table, keys, rows)), c.ok) << c.name;
  }
}

TEST(HelpPageReader, CellTextDropsMarkupAndWhiteSpace) {
  EXPECT_EQ(CellText(" <kbd>Shift</kbd>+<kbd>Tab</kbd>\n "), "Shift + Tab");
  EXPECT_EQ(CellText("<span class=\"button\">開　墾</span>"), "開　墾");
  EXPECT_EQ(CellText("a&amp;b"), "a&b");
  EXPECT_EQ(Number("45"), std::optional<int>(45));
  EXPECT_EQ(Number("45歳"), std::nullopt);
  EXPECT_EQ(Number(""), std::nullopt);
}

TEST(HelpPageReader, FindsExactlyOneTableById) {
  HtmlTable table;
  EXPECT_FALSE(ReadTable("<table id=\"a\"><tr><td>1</td></tr></table>", "b", table));
  EXPECT_FALSE(ReadTable("<table id=\"a\"><tr><td>1</td></tr></table><table id=\"a\"><tr><td>2</td></tr></table>", "a", table));
  EXPECT_FALSE(ReadTable("<table id=\"a\"><tr><td>1</td></tr>", "a", table));
  ASSERT_TRUE(ReadTable("<table class=\"x\" id=\"a\">\n<tr><th>h</th></tr><tr><td>1</td></tr></table>", "a", table));
  EXPECT_EQ(table.header, std::vector<std::string>{"h"});
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0], std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace orvanta_test
