// The links handed to the desktop's opener: the address goes as one argument
// and never through a shell, the game does not wait for the opener, an opener
// that exits with an error is reported in the same box as a handler that
// could not be started, and that box never opens in the middle of a turn.
// The opener is a small script of the test's own, put in place through the
// links' test seam, so no browser is started.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "desktop_opener.h"
#include "form1.h"
#include "links.h"
#include "module1.h"
#include "picture_label.h"
#include "random.h"
#include "started_window.h"
#include "ui_test_support.h"

using namespace orvanta;

class LinksTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString previousDir_;
  QString argumentsFile_;
  Module1 state_;
  ScriptedRandom random_;
  std::unique_ptr<test::StartedWindow<>> form_;

  // An opener that records its arguments, one per line, waits `seconds` and
  // exits with `status`.
  QString FakeOpener(int status, const char* seconds = "0") {
    const QString path = dir_.filePath(QStringLiteral("opener-%1.sh").arg(status));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) return {};
    script.write(QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '") +
                 QFile::encodeName(argumentsFile_) + "'\nsleep " + seconds + "\nexit " +
                 QByteArray::number(status) + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }

  QStringList OpenerArguments() {
    QFile file(argumentsFile_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  void ClickHelp() { QTest::mouseClick(form_->Image1[0], Qt::LeftButton, {}, QPoint(5, 5)); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // A working folder whose name a shell would take apart: spaces, a quote,
    // a semicolon and a command substitution.
    const QString odd = dir_.filePath(QStringLiteral("説明 it's; $(touch pwned)"));
    QVERIFY(QDir().mkpath(odd));
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(odd));
    argumentsFile_ = dir_.filePath(QStringLiteral("arguments.txt"));
  }
  void cleanupTestCase() { QDir::setCurrent(previousDir_); }

  void init() {
    state_ = Module1{};
    random_ = ScriptedRandom{};
    form_ = std::make_unique<test::StartedWindow<>>(state_, random_);
    form_->show();
    QFile::remove(argumentsFile_);
  }
  void cleanup() {
    QTRY_COMPARE(ui::RunningOpeners(), 0);
    ui::SetOpenerProgram({});
    form_.reset();
  }

  void theAddressIsOneArgumentAndNoShellSeesIt() {
    ui::SetOpenerProgram(FakeOpener(0));
    test::ModalAnswerer answerer;
    QTest::mouseClick(form_->Image1[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(ui::RunningOpeners(), 0);
    QCOMPARE(OpenerArguments(), QStringList{ui::HomePageUrl().toString(QUrl::FullyEncoded)});
    QFile::remove(argumentsFile_);
    ClickHelp();
    QTRY_COMPARE(ui::RunningOpeners(), 0);
    QCOMPARE(OpenerArguments(), QStringList{QDir::current().absoluteFilePath(QStringLiteral("ravohelp.htm"))});
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("pwned"))));
    // An opener that succeeds is not reported.
    QVERIFY(answerer.messages.isEmpty());
  }

  void anOpenerThatFailsIsReportedWithoutWaitingForIt() {
    ui::SetOpenerProgram(FakeOpener(4, "0.3"));
    test::ModalAnswerer answerer;
    ClickHelp();
    // The click has returned while the opener still runs.
    QCOMPARE(ui::RunningOpeners(), 1);
    QVERIFY(answerer.messages.isEmpty());
    QTRY_COMPARE(answerer.messages.size(), 1);
    QCOMPARE(answerer.messages[0],
             ui::LinkFailureText(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("ravohelp.htm")))));
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("Orvanta")});
    QCOMPARE(state_.GameStarted, 0);
  }

  void anOpenerThatCannotStartIsReported() {
    ui::SetOpenerProgram(dir_.filePath(QStringLiteral("no-such-opener")));
    test::ModalAnswerer answerer;
    QTest::mouseClick(form_->Image1[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(answerer.messages.size(), 1);
    QCOMPARE(answerer.messages[0], ui::LinkFailureText(ui::HomePageUrl()));
  }

  void aFailureDuringATurnWaitsUntilTheTurnIsOver() {
    // The help link is clicked, then a house is chosen while the opener
    // still runs; the opener fails while the turn's first box is open.
    ui::SetOpenerProgram(FakeOpener(3, "0.2"));
    random_.Add({0.0});  // the first turn goes to province 1: the player's
    QStringList seenInsideTurn;
    bool failureArrivedInsideTurn = false;
    test::ModalAnswerer answerer;
    ui::ModalSeam::SetAnswerer([&](QDialog* window) {
      auto* box = qobject_cast<QMessageBox*>(window);
      QVERIFY(box != nullptr);
      answerer.messages.append(box->text());
      if (answerer.messages.size() == 1) {
        // The welcome box of the choice: wait here, inside the turn, until
        // the opener's failure has come in.
        QTRY_COMPARE(ui::RunningOpeners(), 0);
        failureArrivedInsideTurn = true;
        seenInsideTurn = answerer.messages;
      }
      box->accept();
    });
    ClickHelp();
    QTest::mouseClick(form_->Command2[0], Qt::LeftButton);
    QVERIFY(failureArrivedInsideTurn);
    // No second box opened over the turn's own box...
    QCOMPARE(seenInsideTurn.size(), 1);
    QVERIFY(seenInsideTurn[0].startsWith(QStringLiteral("あなたは")));
    // ...and the failure was told as soon as the turn was over.
    QCOMPARE(answerer.messages.size(), 2);
    QVERIFY(answerer.messages[1].contains(QStringLiteral("ravohelp.htm")));
    QCOMPARE(state_.GameStarted, 1);
  }
};

QTEST_MAIN(LinksTest)
#include "test_links.moc"
