// The castle and command buttons' captions stay readable when the buttons
// are disabled, and still look disabled. Read on a screenshot of the main
// window, the darkest pixel of each caption stands out from the button's
// face by at least 4.5:1 (WCAG's contrast ratio of relative luminances). A
// disabled caption is grey, plainly lighter than an enabled one (on the red
// face of the acting castle only black is dark enough), and a castle's has a
// light etch under it. An enabled caption is drawn as before: in the button
// text colour with no etch, and a command exactly as the application's style
// draws it. Run at scale 1 and 2.

#include <QApplication>
#include <QHash>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "form1.h"
#include "game.h"
#include "module1.h"
#include "random.h"
#include "started_window.h"
#include "ui_test_support.h"

using namespace orvanta;

namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb rgb) {
  return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb));
}

double ContrastRatio(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a caption looks like on a screenshot: its darkest pixel, the face
// around that pixel (the colour most of its row has: a style may shade the
// face from top to bottom), and the lightest pixel, which is lighter than
// the face where a light etch lies under the caption.
struct Caption {
  QString name;
  QRgb face = 0;
  QRgb darkest = 0;
  QRgb lightest = 0;
  bool etched = false;
  double contrast = 0;
};

// How much lighter than the face a pixel of the etch is at least.
constexpr double kEtchStep = 0.03;

// A button's inside on a picture of its window (or of itself, at `origin`
// 0, 0): inside the bevel, whose dark lines are no part of the caption.
QImage Inside(const QImage& picture, const QPushButton* button, QPoint origin) {
  const qreal ratio = picture.devicePixelRatio();
  const QRect onPicture((QPointF(origin) * ratio).toPoint(), button->size() * ratio);
  const int inset = int(std::ceil(3 * ratio));
  return picture.copy(onPicture.adjusted(inset, inset, -inset, -inset)).convertToFormat(QImage::Format_RGB32);
}

Caption ReadCaption(const QImage& shot, const QPushButton* button) {
  const QImage inside = Inside(shot, button, button->pos());
  Caption caption;
  caption.name = button->text();
  double darkest = 2, lightest = -1;
  int darkestRow = 0;
  for (int y = 0; y < inside.height(); ++y) {
    for (int x = 0; x < inside.width(); ++x) {
      const QRgb pixel = inside.pixel(x, y);
      if (Luminance(pixel) < darkest) {
        darkest = Luminance(pixel);
        caption.darkest = pixel;
        darkestRow = y;
      }
      if (Luminance(pixel) > lightest) {
        lightest = Luminance(pixel);
        caption.lightest = pixel;
      }
    }
  }
  QHash<QRgb, int> counts;
  for (int x = 0; x < inside.width(); ++x) ++counts[inside.pixel(x, darkestRow)];
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      caption.face = it.key();
    }
  }
  caption.contrast = ContrastRatio(caption.face, caption.darkest);
  caption.etched = lightest > Luminance(caption.face) + kEtchStep;
  return caption;
}

QString Describe(const Caption& c) {
  return QStringLiteral("%1: face %2, darkest %3, lightest %4, contrast %5:1%6")
      .arg(c.name, QColor(c.face).name(), QColor(c.darkest).name(), QColor(c.lightest).name())
      .arg(c.contrast, 0, 'f', 2)
      .arg(c.etched ? QStringLiteral(", lighter than the face") : QString());
}

// The same button drawn on its own by the application's style, as the game
// drew its buttons before it etched disabled captions.
QImage DrawnByApplicationStyle(QPushButton* button) {
  QProxyStyle style(QApplication::style()->name());
  QPushButton copy(button->text(), button->parentWidget());
  copy.hide();
  copy.setStyle(&style);
  copy.setFont(button->font());
  copy.setPalette(button->palette());
  copy.resize(button->size());
  copy.setEnabled(button->isEnabled());
  const QImage picture = copy.grab().toImage();
  copy.setStyle(nullptr);
  return Inside(picture, &copy, {0, 0});
}

}  // namespace

class CaptionContrastTest : public QObject {
  Q_OBJECT

 private:
  Module1 state_;
  FixedSeedRandom random_{7};
  std::unique_ptr<test::StartedWindow<>> form_;
  std::unique_ptr<test::ModalAnswerer> answerer_;

  bool PlayersTurn() {
    return state_.GameStarted == 1 && !form_->TheGame().TurnRunning() && !form_->Timer1->isActive();
  }

  static QRgb ButtonText() { return QApplication::palette().color(QPalette::ButtonText).rgb(); }
  static QRgb ButtonFace() { return QApplication::palette().color(QPalette::Button).rgb(); }

  static void CheckDisabledCastle(const Caption& c) {
    qInfo().noquote() << "disabled castle" << Describe(c);
    QVERIFY2(c.contrast >= 4.5, qPrintable(Describe(c)));
    QVERIFY2(c.etched, qPrintable(Describe(c)));
    if (c.face == ButtonFace()) QVERIFY2(ContrastRatio(c.darkest, ButtonText()) >= 2, qPrintable(Describe(c)));
  }

  static void CheckEnabledCastle(const Caption& c) {
    qInfo().noquote() << "enabled castle" << Describe(c);
    QVERIFY2(c.contrast >= 4.5, qPrintable(Describe(c)));
    QVERIFY2(!c.etched, qPrintable(Describe(c)));
    QVERIFY2(ContrastRatio(c.darkest, ButtonText()) < 1.5, qPrintable(Describe(c)));
  }

  // The etch is drawn on commands too, but the application's style may give
  // a disabled button a face as light as the etch.
  static void CheckDisabledCommand(const Caption& c) {
    qInfo().noquote() << "disabled command" << Describe(c);
    QVERIFY2(c.contrast >= 4.5, qPrintable(Describe(c)));
    QVERIFY2(ContrastRatio(c.darkest, ButtonText()) >= 2, qPrintable(Describe(c)));
  }

 private slots:
  void init() {
    state_ = Module1{};
    answerer_ = std::make_unique<test::ModalAnswerer>();
    form_ = std::make_unique<test::StartedWindow<>>(state_, random_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // 羽柴 (姫路): its neighbours can be attacked from the start.
    form_->Command2[8]->click();
    QCOMPARE(state_.GameStarted, 1);
  }

  void cleanup() {
    form_.reset();
    answerer_.reset();
  }

  // During a computer's turn every castle and every command is disabled,
  // the acting castle red.
  void computersTurn() {
    // Passes any turns of the player's until the computer's turn is pending,
    // then stops the clock so that the window stays as the turn shows it.
    while (!form_->Timer1->isActive()) form_->Command1[7]->click();
    form_->Timer1->stop();
    const QImage shot = form_->grab().toImage();
    int red = 0;
    for (const QPushButton* castle : form_->Command2) {
      QVERIFY(!castle->isEnabled());
      const Caption c = ReadCaption(shot, castle);
      if (c.face == qRgb(255, 0, 0)) ++red;
      CheckDisabledCastle(c);
    }
    QCOMPARE(red, 1);
    for (const QPushButton* command : form_->Command1) {
      QVERIFY(!command->isEnabled());
      CheckDisabledCommand(ReadCaption(shot, command));
    }
  }

  // On the player's turn the castles it may click and the commands are
  // enabled and drawn as before; the other castles stay disabled.
  void playersTurn() {
    form_->Timer1->setInterval(1);
    QTRY_VERIFY_WITH_TIMEOUT(PlayersTurn(), 20000);
    const QImage shot = form_->grab().toImage();
    int enabled = 0, disabled = 0;
    for (const QPushButton* castle : form_->Command2) {
      const Caption c = ReadCaption(shot, castle);
      if (castle->isEnabled()) {
        ++enabled;
        CheckEnabledCastle(c);
      } else {
        ++disabled;
        CheckDisabledCastle(c);
      }
    }
    QVERIFY(enabled > 0);
    QVERIFY(disabled > 0);
    for (QPushButton* command : form_->Command1) {
      QVERIFY(command->isEnabled());
      const Caption c = ReadCaption(shot, command);
      qInfo().noquote() << "enabled command" << Describe(c);
      QVERIFY2(c.contrast >= 4.5, qPrintable(Describe(c)));
      QVERIFY2(Inside(shot, command, command->pos()) == DrawnByApplicationStyle(command), qPrintable(c.name));
    }
  }
};

QTEST_MAIN(CaptionContrastTest)
#include "test_caption_contrast.moc"
