// The program's command line: what it reads from each kind of argument, what
// the real program does with it as a process of its own (exit status, what
// it prints, that it needs no display to answer), and that a game started
// through the program's own set-up plays from the seed it was given or
// printed.

#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <vector>

#include "command_line.h"
#include "form_sensou.h"
#include "game_session.h"
#include "module1.h"
#include "playthrough.h"
#include "random.h"
#include "ui_test_support.h"

using namespace orvanta;
using ui::CommandLine;
using Action = CommandLine::Action;

Q_DECLARE_METATYPE(Action)

namespace {

constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();

// The environment of a desktop with no display at all: no X11 or Wayland
// display and no platform named for Qt. The font cache goes to a folder of
// the test's own.
QProcessEnvironment NoDisplay(const QString& cacheFolder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_SCALE_FACTOR"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder);
  return environment;
}

// One game played through the program's own set-up: the session built from
// the command line, the player choosing 羽柴 and passing on each of its
// turns, the computer's turns at full speed.
struct PlayedGame {
  std::uint64_t seed = 0;
  int firstProvince = 0;                // the province whose turn came first
  std::vector<int> provincesBeforePass;  // where each turn of the player found the game
  Module1 position;                      // the position after the last pass
  bool operator==(const PlayedGame&) const = default;
};

void Play(const QStringList& arguments, int passes, PlayedGame& played) {
  const CommandLine commandLine = ui::ParseCommandLine(arguments);
  QCOMPARE(commandLine.action, Action::Play);
  ui::GameSession session(commandLine);
  test::ModalAnswerer answerer([](QDialog* window) {
    if (auto* battle = qobject_cast<ui::FormSensou*>(window)) {
      QTest::keyClick(battle, Qt::Key_Space);  // the rounds at full speed
      test::CutClosingPauseShort(battle);
    }
  });
  session.Start();
  ui::Form1& window = session.Window();
  Game& rules = session.Rules();
  const Module1& state = rules.State();
  window.Timer1->setInterval(1);

  played.seed = session.Seed();
  window.Command2[8]->click();  // 羽柴, by the castle of 姫路
  QCOMPARE(state.GameStarted, 1);
  played.firstProvince = state.CurrentProvince;
  const auto playersTurn = [&] {
    return rules.Over() || (!rules.TurnRunning() && !window.Timer1->isActive() &&
                            state.ActingDaimyo == state.PlayerDaimyo);
  };
  for (int k = 0; k < passes && !rules.Over(); ++k) {
    QTRY_VERIFY_WITH_TIMEOUT(playersTurn(), 60000);
    if (rules.Over()) break;
    played.provincesBeforePass.push_back(state.CurrentProvince);
    window.Command1[7]->click();  // パス
  }
  played.position = state;
}

// The province whose turn comes first in a game started from this seed: the
// rules' first draw picks it, when no province has moved yet.
int FirstProvinceFrom(std::uint64_t seed) {
  EngineRandom source(seed);
  return Int(source.Next() * kProvinceCount + 1);
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // --- What each argument means ------------------------------------------
  void reads_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<qulonglong>("seed");  // expected when the action is Play and a seed is given
    QTest::addColumn<bool>("seedGiven");
    QTest::addColumn<QString>("error");  // a part of the message

    const auto play = [](const char* name, QStringList arguments) {
      QTest::newRow(name) << arguments << Action::Play << qulonglong(0) << false << QString();
    };
    const auto seeded = [](const char* name, QStringList arguments, qulonglong seed) {
      QTest::newRow(name) << arguments << Action::Play << seed << true << QString();
    };
    const auto refused = [](const char* name, QStringList arguments, const char* error) {
      QTest::newRow(name) << arguments << Action::Error << qulonglong(0) << false << QString::fromUtf8(error);
    };
    const auto answered = [](const char* name, QStringList arguments, Action action) {
      QTest::newRow(name) << arguments << action << qulonglong(0) << false << QString();
    };

    play("no options", {});
    answered("--help", {"--help"}, Action::Help);
    answered("-h", {"-h"}, Action::Help);
    answered("--help with a seed", {"--seed", "5", "--help"}, Action::Help);
    answered("--version", {"--version"}, Action::Version);
    answered("-v", {"-v"}, Action::Version);

    seeded("--seed N", {"--seed", "1234567"}, 1234567);
    seeded("--seed=N", {"--seed=42"}, 42);
    seeded("-seed N", {"-seed", "42"}, 42);
    seeded("seed 0", {"--seed", "0"}, 0);
    seeded("largest seed", {"--seed", "18446744073709551615"}, kMaxSeed);
    seeded("leading zeros", {"--seed", "007"}, 7);

    const char* const badSeed = "--seed needs a whole number from 0 to 18446744073709551615";
    refused("seed past 64 bits", {"--seed", "18446744073709551616"}, badSeed);
    refused("seed far past 64 bits", {"--seed", "123456789012345678901234567890"}, badSeed);
    refused("negative seed", {"--seed", "-1"}, "not '-1'");
    refused("seed with a plus", {"--seed", "+5"}, badSeed);
    refused("seed in letters", {"--seed", "abc"}, "not 'abc'");
    refused("empty seed", {"--seed", ""}, badSeed);
    refused("seed with a space before", {"--seed", " 5"}, badSeed);
    refused("seed with a space after", {"--seed", "5 "}, badSeed);
    refused("fractional seed", {"--seed", "1.5"}, badSeed);
    refused("seed with an exponent", {"--seed", "1e3"}, badSeed);
    refused("hexadecimal seed", {"--seed", "0x10"}, badSeed);
    refused("full-width digits", {"--seed", "１２３"}, badSeed);
    refused("seed without a value", {"--seed"}, "Missing value after '--seed'");
    refused("seed twice", {"--seed", "1", "--seed", "2"}, "--seed was given more than once");

    refused("unknown option", {"--bogus"}, "Unknown option 'bogus'");
    refused("unknown short option", {"-x"}, "Unknown option 'x'");
    refused("a file name", {"game.sav"}, "Unexpected argument 'game.sav'");
    refused("value after a flag", {"--help=yes"}, "Unexpected value after '--help'");

    // Qt's own options, with their values, are left to Qt.
    play("-platform", {"-platform", "offscreen"});
    play("--platform", {"--platform", "xcb"});
    play("-platform with plugin options", {"-platform", "offscreen:configfile=/dev/null"});
    play("-style NAME", {"-style", "fusion"});
    play("-style=NAME", {"-style=fusion"});
    play("-stylesheet=FILE", {"-stylesheet=/dev/null"});
    play("-reverse", {"-reverse"});
    play("-qwindowgeometry", {"-qwindowgeometry", "640x400+10+10"});
    play("-qwindowtitle with a dash", {"-qwindowtitle", "-x-"});
    play("-qmljsdebugger=", {"-qmljsdebugger=port:1234"});
    play("-session", {"-session", "abc_def"});
    play("-widgetcount", {"-widgetcount"});
    play("X11's -display", {"-display", ":0"});
    play("X11's -geometry and -name", {"-geometry", "10x10", "-name", "orvanta"});
    play("X11's -nograb", {"-nograb"});
    seeded("Qt's options around --seed", {"-platform", "offscreen", "--seed", "9", "-reverse"}, 9);
    refused("-platform=NAME, which Qt does not read", {"-platform=offscreen"}, "-platform offscreen");
    refused("-platform without its value", {"-platform"}, "Missing value after '-platform'");
    refused("flag of Qt's with a value", {"-reverse=1"}, "Unexpected value after '-reverse'");
  }

  void reads() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(qulonglong, seed);
    QFETCH(bool, seedGiven);
    QFETCH(QString, error);
    arguments.prepend(QStringLiteral("orvanta"));
    const CommandLine commandLine = ui::ParseCommandLine(arguments);
    QCOMPARE(commandLine.action, action);
    QVERIFY2(commandLine.error.contains(error), qPrintable(commandLine.error));
    QCOMPARE(commandLine.error.isEmpty(), action != Action::Error);
    QCOMPARE(commandLine.seed.has_value(), seedGiven);
    if (seedGiven) QCOMPARE(qulonglong(*commandLine.seed), seed);
  }

  // --- The real program, with no display -------------------------------
  // Each answer comes before the application exists: with no display, a
  // program that built it would abort instead, and Qt would have written
  // to standard error. No game starts (no seed is printed).
  void answersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");  // pattern of the whole standard output
    QTest::addColumn<QString>("errors");  // pattern of the whole standard error

    const QString tryHelp = QStringLiteral("Try 'orvanta --help' for more information\\.\\n");
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QStringLiteral("Usage: orvanta \\[--seed N\\]\\n(.*\\n)*.*--seed N .*\\n(.*\\n)*") << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("Orvanta \\d+\\.\\d+\\.\\d+\\n")
                               << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                    << QStringLiteral("orvanta: Unknown option 'bogus'\\.\\n") + tryHelp;
    QTest::newRow("letters for a seed")
        << QStringList{"--seed", "abc"} << 2 << QString()
        << QStringLiteral("orvanta: --seed needs a whole number from 0 to 18446744073709551615, not 'abc'\\.\\n") + tryHelp;
    QTest::newRow("seed past 64 bits")
        << QStringList{"--seed", "18446744073709551616"} << 2 << QString()
        << QStringLiteral("orvanta: --seed needs a whole number .*, not '18446744073709551616'\\.\\n") + tryHelp;
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"} << 2 << QString()
                                   << QStringLiteral("orvanta: --seed needs a whole number .*, not '-1'\\.\\n") + tryHelp;
    QTest::newRow("seed without a value") << QStringList{"--seed"} << 2 << QString()
                                          << QStringLiteral("orvanta: Missing value after '--seed'\\.\\n") + tryHelp;
    QTest::newRow("a file name") << QStringList{"game.sav"} << 2 << QString()
                                 << QStringLiteral("orvanta: Unexpected argument 'game.sav'.*\\n") + tryHelp;
    QTest::newRow("-platform=NAME") << QStringList{"-platform=offscreen"} << 2 << QString()
                                    << QStringLiteral("orvanta: Qt reads .*-platform offscreen\\n") + tryHelp;
  }

  void answersWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    QTemporaryDir cache;
    QProcess program;
    program.setProcessEnvironment(NoDisplay(cache.path()));
    program.start(QStringLiteral(ORVANTA_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output)).match(out).hasMatch(), qPrintable(out));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(errors)).match(err).hasMatch(), qPrintable(err));
  }

  // Qt's options reach Qt: with no display, only -platform offscreen lets the
  // program start, and it starts the game from the seed among them.
  void leavesQtsOptionsToQt() {
    QTemporaryDir cache;
    QProcess program;
    program.setProcessEnvironment(NoDisplay(cache.path()));
    program.start(QStringLiteral(ORVANTA_PROGRAM),
                  {"-platform", "offscreen", "-style", "fusion", "-reverse", "--seed", "77", "-qwindowtitle", "T"});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() == QProcess::NotRunning, 30000);
    QCOMPARE(program.readLine(), QByteArray("Orvanta: seed 77\n"));
    // Still running its game until stopped; it did not end by itself.
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    // Nothing refused (Qt itself may warn about the environment).
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(!errors.contains(QStringLiteral("orvanta:")), qPrintable(errors));
  }

  // With no options the game starts as always, from a seed of the clock,
  // which it prints; two starts print two seeds.
  void printsTheClocksSeed() {
    QList<QByteArray> lines;
    for (int run = 0; run < 2; ++run) {
      QTemporaryDir cache;
      QProcess program;
      QProcessEnvironment environment = NoDisplay(cache.path());
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      program.setProcessEnvironment(environment);
      program.start(QStringLiteral(ORVANTA_PROGRAM), {});
      QVERIFY(program.waitForStarted());
      QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() == QProcess::NotRunning, 30000);
      lines.append(program.readLine());
      program.terminate();
      QVERIFY(program.waitForFinished(30000));
      QCOMPARE(program.exitStatus(), QProcess::CrashExit);
      QVERIFY2(QRegularExpression(QStringLiteral("^Orvanta: seed \\d{1,20}\\n$")).match(QString::fromLatin1(lines.last())).hasMatch(),
               lines.last().constData());
    }
    QVERIFY(lines[0] != lines[1]);
  }

  // --- The game plays from its seed -------------------------------------
  void sameSeedPlaysTheSameGame() {
    PlayedGame first, second;
    Play({"orvanta", "--seed", "20260101"}, 4, first);
    if (QTest::currentTestFailed()) return;
    Play({"orvanta", "--seed", "20260101"}, 4, second);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(first.seed, std::uint64_t{20260101});
    QVERIFY(first.provincesBeforePass.size() == 4);
    QVERIFY(first == second);
    // The rules' first draw came from that seed.
    QCOMPARE(first.firstProvince, FirstProvinceFrom(20260101));
  }

  void anotherSeedPlaysAnotherGame() {
    PlayedGame first, other;
    Play({"orvanta", "--seed", "20260101"}, 4, first);
    if (QTest::currentTestFailed()) return;
    Play({"orvanta", "--seed", "5"}, 4, other);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(other.firstProvince, FirstProvinceFrom(5));
    QVERIFY(first.firstProvince != other.firstProvince);
    QVERIFY(!(first.position == other.position));
  }

  // Without --seed the game plays from the clock's seed it reports, so that
  // the printed seed replays it.
  void clocksSeedIsTheOnePlayed() {
    PlayedGame fromClock;
    Play({"orvanta"}, 1, fromClock);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(fromClock.firstProvince, FirstProvinceFrom(fromClock.seed));
    PlayedGame replayed;
    Play({"orvanta", "--seed", QString::number(fromClock.seed)}, 1, replayed);
    if (QTest::currentTestFailed()) return;
    QVERIFY(fromClock == replayed);
  }
};

QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
