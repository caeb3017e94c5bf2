// The end window: layout in pixels, the outcome's picture, the lines of the
// result text as drawn, and what closes it (its timer's tick, a click on the
// picture or the text) and what does not (the margin, keys).

#include <QFontInfo>
#include <QCloseEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "accessible_events.h"
#include "form1.h"
#include "form_end.h"
#include "game_test_seam.h"
#include "module1.h"
#include "pictures.h"
#include "random.h"
#include "screen.h"
#include "started_window.h"
#include "ui_test_support.h"

using namespace orvanta;
using orvanta::ui::FormEnd;

Q_DECLARE_METATYPE(orvanta::Outcome)

namespace {

const QString kDefeatText = QStringLiteral("1590\r\n織田信孝は滅亡した");
const QString kVictoryText =
    QStringLiteral("1600\r\n羽柴秀吉は天下人となりました\r\nおめでとうございます");

}  // namespace

class FormEndTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> owner_;
  std::unique_ptr<FormEnd> form_;

  // The end window as the end operations leave it, shown (not modally) so
  // that clicks reach it through the window system.
  void ShowFor(Outcome outcome, const QString& text) {
    form_ = std::make_unique<FormEnd>(owner_.get());
    form_->ShowResult(outcome, text);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

 private slots:
  void init() {
    owner_ = std::make_unique<QWidget>();
    owner_->setWindowTitle(QStringLiteral("Orvanta"));
    owner_->setGeometry(120, 90, 640, 400);
    owner_->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
  }
  void cleanup() {
    form_.reset();
    owner_.reset();
  }

  // ---- Layout --------------------------------------------------------------

  void windowFrameAndPlace() {
    FormEnd form(owner_.get());
    QCOMPARE(form.size(), QSize(646, 428));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::FramelessWindowHint);
    // A dialog of the main window, so that X11 window managers are told it
    // belongs to it (the type they are asked for is set on X11 itself).
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QCOMPARE(form.parentWidget(), owner_.get());
    // A title of its own, not the main window's.
    QCOMPARE(form.windowTitle(), QStringLiteral("終局"));
    form.show();
    QCOMPARE(form.frameGeometry().center(), owner_->frameGeometry().center());
    QCOMPARE(form.grab().toImage().pixelColor(5, 5), QColor(0, 0, 0));
  }

  void controlsInPixels() {
    FormEnd form(owner_.get());
    QCOMPARE(form.Image1[0]->geometry(), QRect(83, 34, 480, 360));
    QCOMPARE(form.Image1[1]->geometry(), QRect(83, 34, 480, 360));
    // Centred across the window (90.5 pixels rounded down), its bottom edge
    // on the picture's bottom edge.
    QCOMPARE(form.Label1->geometry(), QRect(90, 329, 465, 65));
    QVERIFY(!form.Image1[0]->isVisibleTo(&form));
    QVERIFY(!form.Image1[1]->isVisibleTo(&form));
    QVERIFY(form.Label1->isVisibleTo(&form));
  }

  void resultTextLook() {
    FormEnd form(owner_.get());
    form.ShowResult(Outcome::Defeat, kDefeatText);
    QLabel* label = form.Label1;
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pointSizeF(), 14.25);
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("IPAPGothic"));
    QVERIFY(!label->autoFillBackground());
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // The label stays its size whatever the text.
    QCOMPARE(label->size(), QSize(465, 65));
  }

  // A screen reader finds the picture of the outcome, by its name, and the
  // text over it; of the other picture, never shown, it finds nothing and is
  // told nothing, from the window's making to its closing.
  void aScreenReaderFindsOnlyThePictureOfTheOutcome_data() {
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pictureName");
    QTest::newRow("defeat") << Outcome::Defeat << kDefeatText << QStringLiteral("敗北の絵");
    QTest::newRow("victory") << Outcome::Victory << kVictoryText << QStringLiteral("勝利の絵");
  }
  void aScreenReaderFindsOnlyThePictureOfTheOutcome() {
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);
    QFETCH(QString, pictureName);
    test::AccessibleEventLog log;
    ShowFor(outcome, text);
    const int shown = outcome == Outcome::Victory ? 0 : 1;
    QLabel* picture = form_->Image1[shown];
    QLabel* other = form_->Image1[1 - shown];

    QStringList problems;
    const QList<test::TreeNode> tree = test::WalkAccessibleTree(form_.get(), problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(tree.size(), 2);
    QCOMPARE(tree[0].object, picture);
    QCOMPARE(tree[0].role, QAccessible::Graphic);
    QCOMPARE(tree[0].name, pictureName);
    QCOMPARE(tree[1].object, form_->Label1);
    QCOMPARE(tree[1].role, QAccessible::StaticText);
    QCOMPARE(tree[1].name, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    form_->close();
    QVERIFY(!form_->isVisible());
    QVERIFY2(log.From(other).isEmpty(), qPrintable(log.From(other).join(u'\n')));
    // The picture of the outcome was announced as it was shown, and hidden.
    QVERIFY(log.ObjectsOf(QAccessible::ObjectShow).contains(picture));
    QVERIFY(log.ObjectsOf(QAccessible::ObjectHide).contains(picture));
  }

  // ---- The outcome ---------------------------------------------------------

  void outcome_data() {
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("defeat") << Outcome::Defeat << kDefeatText
                            << QStringList{"1590", "織田信孝は滅亡した"};
    QTest::newRow("victory") << Outcome::Victory << kVictoryText
                             << QStringList{"1600", "羽柴秀吉は天下人となりました", "おめでとうございます"};
  }
  void outcome() {
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    ShowFor(outcome, text);
    const int shown = outcome == Outcome::Victory ? 0 : 1;
    QVERIFY(form_->Image1[shown]->isVisible());
    QVERIFY(!form_->Image1[1 - shown]->isVisible());

    const QImage image = form_->grab().toImage();
    if (qEnvironmentVariableIsSet("ORVANTA_SAVE_GRABS"))
      image.save(QStringLiteral("form_end_%1.png").arg(QTest::currentDataTag()));

    // The picture of the outcome, as loaded, fills its place (sampled above
    // the text).
    const QImage picture =
        ui::LoadPicture(outcome == Outcome::Victory ? ui::Picture::Victory : ui::Picture::Defeat, 1.0)
            .toImage();
    for (QPoint p : {QPoint(0, 0), QPoint(479, 0), QPoint(240, 180), QPoint(0, 280), QPoint(479, 280)})
      QCOMPARE(image.pixelColor(QPoint(83, 34) + p), picture.pixelColor(p));
    // The black margin around it.
    for (QPoint p : {QPoint(82, 200), QPoint(563, 200), QPoint(300, 33), QPoint(300, 394)})
      QCOMPARE(image.pixelColor(p), QColor(0, 0, 0));

    // The text is drawn in white, one line of the result per line of the
    // label, each from the label's left edge: the CR LF pairs break lines.
    const QRect area = form_->Label1->geometry();
    const QFontMetrics metrics(form_->Label1->font());
    const int spacing = metrics.lineSpacing();
    QVERIFY(lines.size() * spacing <= area.height());
    const QColor white(255, 255, 255);
    for (int i = 0; i < lines.size(); ++i) {
      int leftmost = -1, rightmost = -1;
      for (int y = area.top() + i * spacing; y < area.top() + (i + 1) * spacing && y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
          if (image.pixelColor(x, y) != white) continue;
          if (leftmost < 0 || x < leftmost) leftmost = x;
          rightmost = qMax(rightmost, x);
        }
      }
      const int advance = metrics.horizontalAdvance(lines[i]);
      QVERIFY2(leftmost >= area.left() && leftmost <= area.left() + 4, qPrintable(lines[i]));
      QVERIFY2(rightmost >= area.left() + advance - 6 && rightmost <= area.left() + advance + 1,
               qPrintable(QStringLiteral("%1: drawn to %2, expected about %3")
                              .arg(lines[i]).arg(rightmost - area.left()).arg(advance)));
    }
    // A screen reader speaks the window's title and description as it
    // opens: the result, its lines as one sentence.
    QCOMPARE(form_->accessibleDescription(), lines.first() + QStringLiteral("年、") + lines.mid(1).join(QStringLiteral("。")));

    // Nothing of the text below its last line, down to the window's bottom.
    for (int y = area.top() + int(lines.size()) * spacing; y < image.height(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        QVERIFY2(image.pixelColor(x, y) != white, qPrintable(QStringLiteral("white at %1, %2").arg(x).arg(y)));
      }
    }
  }

  // ---- Closing -------------------------------------------------------------

  void clicks_data() {
    QTest::addColumn<QPoint>("at");  // in the window
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closes");
    QTest::newRow("picture, middle") << QPoint(323, 200) << int(Qt::LeftButton) << true;
    QTest::newRow("picture, top left corner") << QPoint(83, 34) << int(Qt::LeftButton) << true;
    QTest::newRow("picture, bottom right corner") << QPoint(562, 393) << int(Qt::LeftButton) << true;
    QTest::newRow("picture, left of the text") << QPoint(86, 380) << int(Qt::LeftButton) << true;
    QTest::newRow("result text") << QPoint(120, 340) << int(Qt::LeftButton) << true;
    QTest::newRow("result text, blank part") << QPoint(500, 385) << int(Qt::LeftButton) << true;
    QTest::newRow("margin, top left") << QPoint(10, 10) << int(Qt::LeftButton) << false;
    QTest::newRow("margin, just left of the picture") << QPoint(82, 200) << int(Qt::LeftButton) << false;
    QTest::newRow("margin, just below the picture") << QPoint(323, 394) << int(Qt::LeftButton) << false;
    QTest::newRow("margin, bottom right") << QPoint(640, 420) << int(Qt::LeftButton) << false;
    QTest::newRow("picture, right button") << QPoint(323, 200) << int(Qt::RightButton) << false;
  }
  void clicks() {
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(bool, closes);
    ShowFor(Outcome::Defeat, kDefeatText);
    QTest::mouseClick(form_->windowHandle(), Qt::MouseButton(button), {}, at);
    QCOMPARE(form_->isVisible(), !closes);
  }

  void keysDoNotClose_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void keysDoNotClose() {
    QFETCH(int, key);
    ShowFor(Outcome::Victory, kVictoryText);
    QTest::keyClick(form_.get(), Qt::Key(key));
    QVERIFY(form_->isVisible());
  }

  void textWithoutAPictureDoesNotClose() {
    form_ = std::make_unique<FormEnd>(owner_.get());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, QPoint(323, 200));
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, QPoint(120, 340));
    QVERIFY(form_->isVisible());
  }

  // The ten seconds are kept by a precise single-shot timer of 10,000 ms that
  // runs from the moment the window is created, before it is even shown. (A
  // coarse timer of this length may be off by half a second.) How close to
  // ten seconds it really closes is measured by the benchmarks.
  void timerSetUp() {
    FormEnd form(owner_.get());
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Timer1->interval(), 10000);
    QVERIFY(form.Timer1->isSingleShot());
    QCOMPARE(form.Timer1->timerType(), Qt::PreciseTimer);
    QCOMPARE(form.Timer1->parent(), &form);
  }

  void timerTickClosesTheWindow() {
    FormEnd form(owner_.get());
    form.ShowResult(Outcome::Defeat, kDefeatText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(QMetaObject::invokeMethod(form.Timer1, "timeout"));
    QVERIFY(!form.isVisible());
  }

  // Through the game's modal seam, as the end operations show it.
  void modalClosedByAClickOnThePicture() {
    FormEnd form(owner_.get());
    form.ShowResult(Outcome::Victory, kVictoryText);
    bool wasModal = false;
    bool openAfterMarginClick = false;
    test::ModalAnswerer answerer([&](QDialog* window) {
      wasModal = window == &form && window->isModal() && window->isVisible();
      QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
      openAfterMarginClick = form.isVisible();
      QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(323, 100));
    });
    ui::ModalSeam::Exec(&form);
    QVERIFY(wasModal);
    QVERIFY(openAfterMarginClick);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1->isActive());
  }

  // A close request from the window manager (Alt+F4, a taskbar's close)
  // closes the end window, as the program ends right after it anyway.
  void modalClosedByACloseRequest() {
    FormEnd form(owner_.get());
    form.ShowResult(Outcome::Defeat, kDefeatText);
    bool wasOpen = false;
    test::ModalAnswerer answerer([&](QDialog* window) {
      wasOpen = window->isVisible();
      QCloseEvent request;
      QCoreApplication::sendEvent(window->windowHandle(), &request);
      if (window->isVisible()) window->done(0);  // so that a failure does not hang
    });
    ui::ModalSeam::Exec(&form);
    QVERIFY(wasOpen);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1->isActive());
  }

  // The end of a game as the rules play it: the message, then the end window
  // left alone until its timer ticks; the tick closes it and the program ends.
  void timerTickEndsTheProgram() {
    Module1 state;
    ScriptedRandom random;
    test::StartedWindow<> window(state, random);
    QSignalSpy programEnded(&window, &ui::Form1::programEnded);
    state.PlayerDaimyo = 8;
    state.Year = 1590;
    bool timerRunning = false;
    bool endedWhileOpen = false;
    bool closedByTick = false;
    test::ModalAnswerer answerer([&](QDialog* dialog) {
      auto* end = qobject_cast<FormEnd*>(dialog);
      if (!end) return dialog->done(0);
      timerRunning = end->Timer1->isActive();
      endedWhileOpen = !programEnded.isEmpty();
      QMetaObject::invokeMethod(end->Timer1, "timeout");
      closedByTick = !end->isVisible();
      if (!closedByTick) end->done(0);  // else the test would wait for ever
    });
    GameTestSeam(window.TheGame()).ShowDefeat();
    QCOMPARE(answerer.messages, QStringList{QStringLiteral("1590伊達政宗は滅亡した")});
    QVERIFY(timerRunning);
    QVERIFY(!endedWhileOpen);
    QVERIFY(closedByTick);
    QCOMPARE(programEnded.count(), 1);
    QVERIFY(window.TheGame().Over());
  }
};

QTEST_MAIN(FormEndTest)
#include "test_form_end.moc"
