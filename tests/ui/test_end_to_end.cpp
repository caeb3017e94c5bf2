// Whole games through the real windows, on the offscreen platform: a house is
// chosen by clicking its castle, every message box is answered, the player
// clicks legal buttons on its turns, the clock plays the computer's turns and
// battle windows fight, until the end window; then the end text and the end
// of the program are checked.

#include <QtTest>

#include "castle_names.h"
#include "playthrough.h"

using namespace orvanta;
using orvanta::test::Playthrough;

namespace {

QString Name(const Module1& state) { return QString::fromStdU32String(state.DaimyoName[state.PlayerDaimyo]); }

// After the end nothing more happens: no tick plays a turn, no click acts.
void CheckNothingMoreHappens(Playthrough& run) {
  const Module1 before = run.state;
  run.TheGame().ClockTicked();
  run.TheGame().CastleClicked(0);
  run.TheGame().CommandClicked(Command::Pass);
  QTest::qWait(20);
  QCOMPARE(run.state.Year, before.Year);
  QCOMPARE(run.state.Season, before.Season);
  QCOMPARE(run.state.Owner, before.Owner);
  QCOMPARE(run.state.Soldiers, before.Soldiers);
  QVERIFY(!run.Form().Timer1->isActive());
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void aGameFromTheOpeningEndsInDefeat() {
    Playthrough run(20261213);
    run.Start(7, [](Playthrough& p) { p.ClickRandomLegalButton(); });  // 米沢, 伊達政宗
    QTRY_VERIFY_WITH_TIMEOUT(run.programEnds > 0, 180000);

    QVERIFY2(run.broken.empty(), run.broken.empty() ? "" : run.broken.front().c_str());
    QVERIFY(run.turns > 14);
    QVERIFY(run.playerMoves > 0);
    QVERIFY(run.battles > 0);
    QCOMPARE(run.state.PlayerDaimyo, 8);
    QCOMPARE(ProvincesHeldBy(run.state, 8), 0);
    const QString year = QString::number(run.state.Year);
    QCOMPARE(run.messages.first(), QStringLiteral("あなたは伊達政宗となって天下をめざして下さい"));
    QCOMPARE(run.messages.last(), year + Name(run.state) + QStringLiteral("は滅亡した"));
    QCOMPARE(run.endPicture, 1);
    QCOMPARE(run.endText, year + '\n' + Name(run.state) + QStringLiteral("は滅亡した"));
    QCOMPARE(run.programEnds, 1);
    QVERIFY(run.TheGame().Over());
    CheckNothingMoreHappens(run);
  }

  void aPreparedPositionEndsInVictory() {
    // While the choice's message box is open, house 9 is given every province
    // but 薩摩, which house 14 holds with no troops and no gold.
    auto nearTheEnd = [](Module1& s) {
      for (int p = 1; p <= kProvinceCount; ++p) {
        s.Owner[p] = p == 14 ? 14 : 9;
        s.Soldiers[p] = p == 14 ? 0 : 50;
        s.Rice[p] = p == 14 ? 0 : 100;
      }
      s.Gold[14] = 0;
    };
    // The player attacks 薩摩 when its castle is offered, else clicks at random.
    auto player = [](Playthrough& p) {
      if (p.Form().Command2[13]->isEnabled()) {
        QTest::mouseClick(p.Form().Command2[13], Qt::LeftButton);
      } else {
        p.ClickRandomLegalButton();
      }
    };
    Playthrough run(7);
    run.Start(8, player, nearTheEnd);  // 姫路, 羽柴秀吉
    QTRY_VERIFY_WITH_TIMEOUT(run.programEnds > 0, 120000);

    QVERIFY2(run.broken.empty(), run.broken.empty() ? "" : run.broken.front().c_str());
    QCOMPARE(ProvincesHeldBy(run.state, 9), 14);
    const QString year = QString::number(run.state.Year);
    const QString name = Name(run.state);
    QVERIFY(name.startsWith(QStringLiteral("羽柴")));
    QCOMPARE(run.messages.last(), year + name + QStringLiteral("は天下人となりました。おめでとうございます"));
    QCOMPARE(run.endPicture, 0);
    QCOMPARE(run.endText, year + '\n' + name + QStringLiteral("は天下人となりました\nおめでとうございます"));
    // Behind the message box the status panel showed the deciding province,
    // 豊後 or 肥前, with its values after the battle.
    const int from = run.state.CurrentProvince;
    QVERIFY(from == 12 || from == 13);
    QCOMPARE(run.Form().Label11->text(), orvanta::test::CastleCaption(from));
    QCOMPARE(run.Form().Label12->text(), name);
    QCOMPARE(run.Form().Label9[4]->text(), QString::number(run.state.Soldiers[from]));
    QCOMPARE(run.Form().Label9[2]->text(), QString::number(run.state.Rice[from]));
    QCOMPARE(run.programEnds, 1);
    CheckNothingMoreHappens(run);
  }
};

QTEST_MAIN(EndToEndTest)
#include "test_end_to_end.moc"
