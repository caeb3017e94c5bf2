// orvanta-sim: plays whole games headless, the computer on every house but
// the player's and a simulated player, checks every promise of the game state
// after every turn (and, with --hostile, that every click and tick the rules
// must refuse changes nothing), and prints the figures of the run.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "game_runner.h"
#include "run_summary.h"

namespace {

// These match the exit statuses given at the end of the usage text.
constexpr int kExitBrokenPromise = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: orvanta-sim [--games N] [--seed S] [--max-turns T] [--player P] [--house H]\n"
    "                   [--hostile] [--game I] [--list]\n"
    "  --games N      number of games to play (default 1000)\n"
    "  --seed S       seed of the run; game i is seeded from S and i (default 1)\n"
    "  --max-turns T  a game still running after T turns stops as unfinished\n"
    "                 (default 1000000)\n"
    "  --player P     random (default): clicks uniformly among the enabled buttons;\n"
    "                 campaigner: attacks neighbours it outnumbers two to one and\n"
    "                 builds up soldiers between attacks; pass: always passes\n"
    "  --house H      the player takes house H (1..14) in every game (default: the\n"
    "                 castle clicked at random)\n"
    "  --hostile      at every waiting point, inside message boxes, battles and the\n"
    "                 end screen too, fire random clicks and clock ticks, allowed\n"
    "                 and not, with castle and command indexes far out of range;\n"
    "                 every call the rules must refuse must change nothing\n"
    "  --game I       play only game I of the run with seed S (and P), to replay it\n"
    "  --list         print one line for every game\n"
    "Exit status: 0 when every promise held, 1 on a broken promise, 2 on bad usage.\n";

// games is the length of the run. onlyGame, when set, narrows the run to that one index, and game
// is passed unchanged to each PlayGame.
struct Options {
  std::uint64_t games = 1000;
  std::uint64_t seed = 1;
  std::optional<std::uint64_t> onlyGame;
  orvanta::GameSettings game;
  bool list = false;
};

// Only plain digits are taken, so signs, spaces and the leading whitespace stoull would skip are
// all refused. The cap of 19 digits keeps every accepted value below 2^64, which means stoull can
// never throw on overflow.
std::optional<std::uint64_t> ParseNumber(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos ||
      text.size() > 19) {
    return std::nullopt;
  }
  return std::stoull(std::string(text));
}

// Options may repeat, and the last one wins. Any failure, whether an unknown name, a missing value
// or a value out of range, returns nullopt, and main answers that with the usage text.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--list") {
      options.list = true;
      continue;
    }
    if (name == "--hostile") {
      options.game.hostile = true;
      continue;
    }
    // Every option below takes a value, so a name as the last argument is bad usage.
    if (i + 1 >= argc) return std::nullopt;
    if (name == "--player") {
      const std::optional<orvanta::PlayerKind> player = orvanta::PlayerKindNamed(argv[++i]);
      if (!player) return std::nullopt;
      options.game.player = *player;
      continue;
    }
    // The value is read before the name is checked, so an unknown option still consumes the
    // argument after it.
    const std::optional<std::uint64_t> value = ParseNumber(argv[++i]);
    if (!value) return std::nullopt;
    if (name == "--games") {
      options.games = *value;
    } else if (name == "--seed") {
      options.seed = *value;
    } else if (name == "--max-turns" && *value > 0) {
      options.game.maxTurns = static_cast<long long>(*value);
    } else if (name == "--house" && *value >= 1 && *value <= 14) {
      options.game.house = static_cast<int>(*value);
    } else if (name == "--game") {
      options.onlyGame = *value;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The replay line repeats the seed, player, house when set, and hostile flag, then names the game
// index. Running it plays only that game, under the same game seed.
void PrintBrokenPromise(std::uint64_t index, const Options& options,
                        const orvanta::GameResult& result) {
  std::cout << "BROKEN PROMISE in game " << index << " (game seed " << result.seed
            << "; replay: orvanta-sim --seed " << options.seed << " --player "
            << orvanta::PlayerKindName(options.game.player)
            << (options.game.house ? " --house " + std::to_string(options.game.house) : std::string())
            << (options.game.hostile ? " --hostile" : "") << " --game " << index
            << "), after turn " << result.brokenAtTurn << ":\n";
  for (const std::string& message : result.brokenPromises) std::cout << "  " << message << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = ParseOptions(argc, argv);
  if (!parsed) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  const Options& options = *parsed;
  const std::uint64_t first = options.onlyGame.value_or(0);
  const std::uint64_t end = options.onlyGame ? first + 1 : options.games;

  std::cout << "orvanta-sim: seed " << options.seed << ", player "
            << orvanta::PlayerKindName(options.game.player)
            << (options.game.house ? ", house " + std::to_string(options.game.house) : std::string())
            << (options.game.hostile ? ", hostile" : "") << ", games " << first << " to "
            << (end == 0 ? 0 : end - 1) << ", at most " << options.game.maxTurns << " turns each\n";
  orvanta::RunSummary summary;
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t index = first; index < end; ++index) {
    // The seed depends only on the run seed and the index, so game 7 plays the same whether it is
    // run alone or within a full run.
    const orvanta::GameResult result =
        orvanta::PlayGame(orvanta::GameSeed(options.seed, index), options.game);
    if (options.list || options.onlyGame) {
      orvanta::PrintGameLine(std::cout, static_cast<long long>(index), result);
    }
    // The first broken promise ends the run at once: no summary is printed.
    if (result.end == orvanta::GameEnd::BrokenPromise) {
      PrintBrokenPromise(index, options, result);
      return kExitBrokenPromise;
    }
    // When every game is already listed, the unfinished one needs no extra line.
    if (result.end == orvanta::GameEnd::Unfinished && !options.list && !options.onlyGame) {
      std::cout << "unfinished after " << result.turns << " turns: ";
      orvanta::PrintGameLine(std::cout, static_cast<long long>(index), result);
    }
    summary.Add(result);
  }
  // Wall time, in seconds, for all the games played.
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  summary.Print(std::cout, wall.count());
  // Reached only when no game ended with a broken promise.
  std::cout << "promises broken: 0\n";
  return EXIT_SUCCESS;
}
