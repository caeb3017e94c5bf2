#include "command_line.h"

#include <QCommandLineParser>
#include <array>
#include <cstdio>
#include <limits>

namespace orvanta::ui {
namespace {

// Qt's own options, as the application reads them from the arguments while
// it is created: QCoreApplication, QGuiApplication and QApplication, and the
// X11 platform's (which the other platforms leave unread). Those with a value
// take it as the next argument; three also take it joined, as -style=NAME.
struct QtOption {
  const char* name;
  bool takesValue;
  bool joinedValue;
};
constexpr std::array<QtOption, 22> kQtOptions = {{
    {"platform", true, false},      {"platformpluginpath", true, false},
    {"platformtheme", true, false}, {"plugin", true, false},
    {"qwindowgeometry", true, false}, {"qwindowicon", true, false},
    {"qwindowtitle", true, false},  {"session", true, false},
    {"style", true, true},          {"stylesheet", true, true},
    {"qmljsdebugger", true, true},  {"reverse", false, false},
    {"testability", false, false},  {"widgetcount", false, false},
    {"display", true, false},       {"name", true, false},
    {"visual", true, false},        {"geometry", true, false},
    {"icon", true, false},          {"title", true, false},
    {"nograb", false, false},       {"dograb", false, false},
}};

const QtOption* FindQtOption(const QString& name) {
  for (const QtOption& option : kQtOptions) {
    if (name == QLatin1String(option.name)) return &option;
  }
  return nullptr;
}

// An argument such as -platform=xcb names one of Qt's options in a form that
// Qt does not read: it would be passed over without a word.
QString QtJoinedFormError(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--")) break;
    if (!argument.startsWith(u'-')) continue;
    const qsizetype equals = argument.indexOf(u'=');
    if (equals < 0) continue;
    const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
    const QString name = argument.mid(dashes, equals - dashes);
    const QtOption* option = FindQtOption(name);
    if (option && option->takesValue && !option->joinedValue) {
      return QStringLiteral("Qt reads its option -%1 only with the value as the next argument: -%1 %2")
          .arg(name, argument.mid(equals + 1));
    }
  }
  return {};
}

// A seed is a decimal number of the random source's 64 bits, in plain ASCII
// digits: no sign, space, base prefix or exponent.
std::optional<std::uint64_t> ParseSeed(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  bool ok = false;
  const qulonglong value = text.toULongLong(&ok, 10);  // false beyond 64 bits
  if (!ok) return std::nullopt;
  return std::uint64_t{value};
}

CommandLine Failure(const QString& error) {
  CommandLine commandLine;
  commandLine.action = CommandLine::Action::Error;
  commandLine.error = error;
  return commandLine;
}

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // Qt's options are words after one dash (-platform); so -seed reads as
  // --seed, and -h and -v as --help and --version.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
  const QCommandLineOption seed(QStringLiteral("seed"), {}, QStringLiteral("N"));
  parser.addOptions({help, version, seed});
  for (const QtOption& qt : kQtOptions) {
    QCommandLineOption option(QLatin1String(qt.name), {});
    if (qt.takesValue) option.setValueName(QStringLiteral("value"));
    parser.addOption(option);
  }

  if (const QString error = QtJoinedFormError(arguments); !error.isEmpty()) return Failure(error);
  if (!parser.parse(arguments)) return Failure(parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return Failure(QStringLiteral("Unexpected argument '%1': the game reads no file or other argument.")
                       .arg(parser.positionalArguments().constFirst()));
  }

  CommandLine commandLine;
  if (parser.isSet(help)) {
    commandLine.action = CommandLine::Action::Help;
    return commandLine;
  }
  if (parser.isSet(version)) {
    commandLine.action = CommandLine::Action::Version;
    return commandLine;
  }
  if (parser.isSet(seed)) {
    const QStringList values = parser.values(seed);
    if (values.size() > 1) return Failure(QStringLiteral("--seed was given more than once."));
    commandLine.seed = ParseSeed(values.constFirst());
    if (!commandLine.seed) {
      return Failure(QStringLiteral("--seed needs a whole number from 0 to %1, not '%2'.")
                         .arg(std::numeric_limits<std::uint64_t>::max())
                         .arg(values.constFirst()));
    }
  }
  return commandLine;
}

QStringList ArgumentList(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

QString HelpText() {
  return QStringLiteral(
             "Usage: orvanta [--seed N]\n"
             "A turn-based strategy game of feudal Japan.\n"
             "\n"
             "Options:\n"
             "  -h, --help     Show this help and exit.\n"
             "  -v, --version  Show the version and exit.\n"
             "  --seed N       Start the game's random source from N, a whole number\n"
             "                 from 0 to %1. The same seed and the\n"
             "                 same clicks play the same game again. Every start prints\n"
             "                 its seed on standard output, as \"Orvanta: seed N\".\n"
             "\n"
             "Qt's own options, such as -platform NAME, -style NAME or -reverse, are\n"
             "passed on to Qt.\n")
      .arg(std::numeric_limits<std::uint64_t>::max());
}

QString VersionText() { return QStringLiteral("Orvanta " ORVANTA_VERSION "\n"); }

std::optional<int> AnswerCommandLine(const CommandLine& commandLine) {
  switch (commandLine.action) {
    case CommandLine::Action::Play:
      return std::nullopt;
    case CommandLine::Action::Help:
      Print(stdout, HelpText());
      return 0;
    case CommandLine::Action::Version:
      Print(stdout, VersionText());
      return 0;
    case CommandLine::Action::Error:
      Print(stderr, QStringLiteral("orvanta: %1\nTry 'orvanta --help' for more information.\n")
                        .arg(commandLine.error));
      return kUsageErrorStatus;
  }
  return kUsageErrorStatus;
}

}  // namespace orvanta::ui
