#pragma once
// The eight command buttons of the main window, in button order: six paid
// domestic actions, the free inspection of the domain, and pass.

#include <string_view>

namespace orvanta {

enum class Command {
  Cultivate,      // 開　墾
  BuildTown,      // 町　造
  HireSoldiers,   // 兵　雇
  TrainTroops,    // 訓　練
  BuyGuns,        // 鉄　砲
  BuyRice,        // 米　購
  InspectDomain,  // 領　視
  Pass,           // パ　ス
};

inline constexpr int kCommandCount = 8;

// The button index of a command, 0..7, and the command of an index.
constexpr int CommandIndex(Command command) { return static_cast<int>(command); }
constexpr Command CommandAt(int index) { return static_cast<Command>(index); }

// Whether the command costs one gold (the six domestic actions that raise a value).
constexpr bool IsPaid(Command command) { return CommandIndex(command) < CommandIndex(Command::InspectDomain); }

// The button's caption: two characters with an ideographic space between them.
std::u32string_view CommandCaption(Command command);

}  // namespace orvanta
