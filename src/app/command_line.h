#pragma once
// The program's command line: --help, --version and --seed N, read before
// the application exists so that they are answered without a display. Qt's
// own options (-platform, -style, -reverse and the rest) are accepted and left
// in place for the application to read.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace orvanta::ui {

struct CommandLine {
  enum class Action {
    Play,     // start the game
    Help,     // print the help and end with success
    Version,  // print the version and end with success
    Error,    // print `error` and end with a failure
  };
  Action action = Action::Play;
  std::optional<std::uint64_t> seed;  // from --seed; otherwise the clock's
  QString error;                      // what was wrong, for Action::Error
};

// The exit status of a command line the program cannot play.
inline constexpr int kUsageErrorStatus = 2;

// Reads the arguments as the program received them (the program's name
// first).
CommandLine ParseCommandLine(const QStringList& arguments);

// The program's arguments as a list, decoded as the system's local text.
QStringList ArgumentList(int argc, char** argv);

// The text of --help and of --version.
QString HelpText();
QString VersionText();

// Answers a command line that does not start the game: the help or the
// version on standard output, or the error on standard error. Returns the
// exit status then, or nothing when the game should start.
std::optional<int> AnswerCommandLine(const CommandLine& commandLine);

}  // namespace orvanta::ui
