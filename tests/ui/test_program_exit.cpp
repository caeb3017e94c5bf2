// The game program ends with exit status 0 once the end window has closed:
// checked on a real process that plays to a victory.

#include <QProcess>
#include <QtTest>

class ProgramExitTest : public QObject {
  Q_OBJECT
 private slots:
  void endsAfterTheEndWindowWithSuccess() {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ORVANTA_EXIT_DRIVER), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join('\n')));
    QCOMPARE(lines.first(), QStringLiteral("message: あなたは羽柴秀吉となって天下をめざして下さい"));
    const QRegularExpression victory(QStringLiteral("^message: (\\d{4})羽柴..は天下人となりました。おめでとうございます$"));
    const QRegularExpressionMatch announced = victory.match(lines[lines.size() - 3]);
    QVERIFY2(announced.hasMatch(), qPrintable(lines[lines.size() - 3]));
    const QString year = announced.captured(1);
    QVERIFY(lines[lines.size() - 2].startsWith(QStringLiteral("end window: picture 0: ") + year + '|'));
    QVERIFY(lines[lines.size() - 2].endsWith(QStringLiteral("は天下人となりました|おめでとうございます")));
    // Nothing was played or shown after the end window.
    QCOMPARE(lines.last(), QStringLiteral("program ended: 0"));
  }
};

QTEST_MAIN(ProgramExitTest)
#include "test_program_exit.moc"
