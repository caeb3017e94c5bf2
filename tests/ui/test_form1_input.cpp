// What the main window hands on: every click of a castle or command button
// and every tick of its clock goes to the receiver it was started with, as
// the matching entry point, and nothing goes anywhere before it is started.

#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <string>
#include <vector>

#include "command.h"
#include "form1.h"
#include "game_input.h"

using namespace orvanta;

namespace {

// Records the calls as text, in order.
class RecordingInput : public GameInput {
 public:
  void StartNewGame() override { calls.push_back("start"); }
  void CastleClicked(int k) override { calls.push_back("castle " + std::to_string(k)); }
  void CommandClicked(Command command) override {
    calls.push_back("command " + std::to_string(static_cast<int>(command)));
  }
  void ClockTicked() override { calls.push_back("tick"); }
  bool ShowBetweenTurns(const std::function<void()>&) override {
    calls.push_back("between turns");
    return false;
  }

  std::vector<std::string> calls;
};

}  // namespace

class Form1InputTest : public QObject {
  Q_OBJECT
 private slots:
  void nothingIsForwardedBeforeTheStart() {
    ui::Form1 form;
    form.Command2[3]->click();
    form.Command1[0]->click();
    QVERIFY(QMetaObject::invokeMethod(form.Timer1, "timeout"));
    RecordingInput input;
    form.Start(input);
    QCOMPARE(input.calls, std::vector<std::string>{"start"});
  }

  void everyButtonAndTickReachesItsEntryPoint() {
    ui::Form1 form;
    RecordingInput input;
    form.Start(input);
    std::vector<std::string> expected{"start"};
    // Buttons are clicked whether or not the receiver would allow them: the
    // window leaves that to the rules.
    for (int k = 0; k < kProvinceCount; ++k) {
      form.Command2[k]->setEnabled(true);
      form.Command2[k]->click();
      expected.push_back("castle " + std::to_string(k));
    }
    for (int k = 0; k < kCommandCount; ++k) {
      form.Command1[k]->setEnabled(true);
      form.Command1[k]->click();
      expected.push_back("command " + std::to_string(static_cast<int>(CommandAt(k))));
    }
    QVERIFY(QMetaObject::invokeMethod(form.Timer1, "timeout"));
    expected.push_back("tick");
    QCOMPARE(input.calls, expected);
  }
};

QTEST_MAIN(Form1InputTest)
#include "test_form1_input.moc"
