// The window-system platform the game asks Qt for: X11 first on a Wayland
// session that also offers X11 (Xwayland), so that the battle and end windows
// can be placed over the main window; otherwise Qt's own choice, and always
// the platform the user named.

#include <QProcessEnvironment>
#include <QtTest>

#include "platform_choice.h"

class PlatformChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void choice_data() {
    QTest::addColumn<QStringList>("variables");  // NAME=value
    QTest::addColumn<QByteArray>("platform");
    QTest::newRow("wayland session with xwayland") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
                                                   << QByteArray("xcb;wayland");
    QTest::newRow("session type wayland with xwayland") << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"}
                                                        << QByteArray("xcb;wayland");
    QTest::newRow("wayland without xwayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QByteArray();
    QTest::newRow("x11 session") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << QByteArray();
    QTest::newRow("no display at all") << QStringList{} << QByteArray();
    QTest::newRow("user asked for wayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"} << QByteArray();
    QTest::newRow("user asked for offscreen")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=offscreen"} << QByteArray();
    QTest::newRow("empty names count as unset")
        << QStringList{"WAYLAND_DISPLAY=", "DISPLAY=:0", "QT_QPA_PLATFORM="} << QByteArray();
  }

  void choice() {
    QFETCH(QStringList, variables);
    QFETCH(QByteArray, platform);
    QProcessEnvironment environment;
    for (const QString& variable : variables) {
      const qsizetype equals = variable.indexOf(QLatin1Char('='));
      environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    QCOMPARE(orvanta::ui::PreferredPlatform(environment), platform);
  }
};

QTEST_MAIN(PlatformChoiceTest)
#include "test_platform_choice.moc"
