// Every text fits its control at every value the game allows, with each
// control at its size from the layout. Each case is drawn by the real label;
// its ink (the pixels that differ from the label's background) is compared
// with the ink of the same text drawn with the same font where nothing can
// cut it. A text cut at an edge has less ink there, and the boxes differ.
//
// The cases: troop labels 0..100; the owner labels, the status panel's names,
// the turn caption and the battle window's names for the head of every house
// and every heir the succession can make (formed by the rules' own
// succession); the status panel's values 0..200; the battle counts 0..10000;
// the year and the end texts up to 32767, the most the game's 16-bit year
// can hold.

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "battle.h"
#include "fitted_label.h"
#include "form1.h"
#include "form_end.h"
#include "form_sensou.h"
#include "game.h"
#include "game_test_seam.h"
#include "module1.h"
#include "random.h"
#include "screen.h"
#include "shapes.h"
#include "started_window.h"
#include "texts.h"
#include "ui_test_support.h"

using namespace orvanta;
using orvanta::ui::Form1;

namespace {

constexpr int kLargestYear = 32767;  // Year is a signed 16-bit value

// The box of the pixels that differ clearly from the background.
QRect InkBox(const QImage& drawn, const QColor& background) {
  const QImage image = drawn.convertToFormat(QImage::Format_RGB32);
  const QRgb ground = background.rgb();
  auto differs = [ground](QRgb c) {
    return std::max({std::abs(qRed(c) - qRed(ground)), std::abs(qGreen(c) - qGreen(ground)),
                     std::abs(qBlue(c) - qBlue(ground))}) > 40;
  };
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (!differs(line[x])) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The font a label really draws its text in.
QFont DrawnFont(const QLabel* label) {
  if (auto* fitted = qobject_cast<const ui::FittedLabel*>(label)) return fitted->DrawnFont();
  return label->font();
}

QColor Background(const QLabel* label) { return label->palette().color(label->backgroundRole()); }

// The ink of the label's text as the label draws it, in label coordinates.
QRect DrawnInk(QLabel* label) { return InkBox(label->grab().toImage(), Background(label)); }

// The ink of the same text in the same font and alignment, drawn by a label
// so much larger that nothing is cut, on one line per explicit line break.
// The extra room (more than any text here overruns its label) is the same
// on each side, so a centred text moves by whole pixels and draws the same
// pixels.
QRect UncutInk(const QLabel* label) {
  QLabel copy;
  copy.setFont(DrawnFont(label));
  QPalette colours;
  colours.setColor(QPalette::Window, Background(label));
  colours.setColor(QPalette::WindowText, label->palette().color(label->foregroundRole()));
  copy.setPalette(colours);
  copy.setAutoFillBackground(true);
  copy.setAlignment(label->alignment());
  copy.setTextFormat(Qt::PlainText);
  copy.setText(label->text());
  copy.resize(label->size() + QSize(2 * 64, 2 * 32));
  return InkBox(copy.grab().toImage(), Background(label));
}

// Fails the running test when the label cuts its text.
#define CHECK_UNCUT(label, what)                                                                        \
  do {                                                                                                  \
    const QRect drawn_ = DrawnInk(label);                                                               \
    const QRect whole_ = UncutInk(label);                                                               \
    const QString message_ = QStringLiteral("%1 \"%2\": drawn ink %3x%4, whole text %5x%6 in %7x%8")    \
                                 .arg(what, (label)->text())                                            \
                                 .arg(drawn_.width()).arg(drawn_.height())                               \
                                 .arg(whole_.width()).arg(whole_.height())                               \
                                 .arg((label)->width()).arg((label)->height());                          \
    QVERIFY2(!whole_.isEmpty(), qPrintable(message_));                                                  \
    QVERIFY2(drawn_.size() == whole_.size(), qPrintable(message_));                                     \
  } while (false)

// A label's ink in the coordinates of an ancestor.
QRect InkIn(QLabel* label, QWidget* ancestor) {
  return DrawnInk(label).translated(label->mapTo(ancestor, QPoint(0, 0)));
}

QString Text(const std::u32string& text) { return QString::fromStdU32String(text); }

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private:
  Module1 state_;
  ScriptedRandom random_;
  std::unique_ptr<test::StartedWindow<>> form_;
  QStringList names_;    // every head's name the game can show
  QStringList castles_;  // every castle name

  // Every name the head of a house can have: the opening head, and each heir
  // the rules' succession forms, one for each character it can draw.
  QStringList AllHeadNames() {
    test::ModalAnswerer answerer;  // closes the succession messages
    const Module1 opening = state_;
    QStringList names;
    for (int d = 1; d <= kProvinceCount; ++d) {
      names.append(Text(opening.DaimyoName[d]));
      for (int k = 0; k < 20; ++k) {
        // A placeholder given name, so no drawn heir repeats the present head.
        state_.DaimyoName[d] = FamilyPart(opening.DaimyoName[d]) + U"〇〇";
        state_.Age[d] = 70;
        random_.Add({(k + 0.5) / 20, 0.5, 0.5});
        GameTestSeam(form_->TheGame()).SucceedDaimyo(d);
        names.append(Text(state_.DaimyoName[d]));
      }
    }
    state_ = opening;
    names.removeDuplicates();
    return names;
  }

  // The status panel showing province 1 for house 1 with the given values.
  void ShowStatus(const QString& name, int value) {
    state_.CurrentProvince = 1;
    state_.ActingDaimyo = 1;
    state_.DaimyoName[1] = name.toStdU32String();
    for (auto* table : {&state_.Kokudaka, &state_.Town, &state_.Rice, &state_.Gold, &state_.Soldiers,
                        &state_.Training, &state_.Guns}) {
      (*table)[1] = static_cast<std::int16_t>(value);
    }
    form_->RefreshStatus(StatusViewOf(state_));
  }

 private slots:
  void initTestCase() {
    form_ = std::make_unique<test::StartedWindow<>>(state_, random_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    for (QPushButton* castle : form_->Command2) castles_.append(castle->text());
    names_ = AllHeadNames();
    // 14 opening heads and 20 heirs for each house, all distinct but one:
    // 徳川家康's house can form his own name again (家 and 康).
    QCOMPARE(names_.size(), 14 + 14 * 20 - 1);
  }
  void cleanupTestCase() { form_.reset(); }

  void troopLabelsShowEveryStrength() {
    for (int province = 1; province <= kProvinceCount; ++province) {
      QLabel* troops = form_->Label4[province - 1];
      for (int soldiers = 0; soldiers <= 100; ++soldiers) {
        form_->SetTroopLabel(province, DecimalText(soldiers));
        CHECK_UNCUT(troops, castles_[province - 1]);
        QCOMPARE(troops->size(), QSize(25, 17));
        // Only a text that would not fit is condensed: up to 99 the digits
        // are drawn in the label's own face.
        if (soldiers < 100) QCOMPARE(DrawnFont(troops), troops->font());
      }
    }
  }

  void ownerLabelsShowEveryHouseAndHeir() {
    std::set<QString> shortNames;
    for (const QString& name : names_) shortNames.insert(name.left(2));
    QCOMPARE(shortNames.size(), std::size_t{14});  // an heir keeps the family part
    for (const QString& shortName : shortNames) {
      form_->SetOwnerLabel(1, shortName.toStdU32String());
      CHECK_UNCUT(form_->Label6[0], QStringLiteral("owner"));
    }
  }

  void yearLabelEndsBeforeTheSeason() {
    for (int year : {1582, 1924, 2000, 9999, 10000, kLargestYear}) {
      form_->SetYearLabel(DecimalText(year));
      CHECK_UNCUT(form_->Label7, QStringLiteral("year"));
      QVERIFY2(form_->Label7->geometry().right() < form_->Label8->x(), qPrintable(QString::number(year)));
    }
    form_->SetYearLabel(DecimalText(1582));
  }

  void turnCaptionForEveryCastleAndHead() {
    // Every head with the widest castle name, every castle with the widest
    // head's name: every character, and the longest caption of all.
    QLabel* caption = form_->Label1;
    const QFontMetrics metrics(caption->font());
    auto widest = [&metrics](const QStringList& texts) {
      return *std::max_element(texts.begin(), texts.end(), [&metrics](const QString& a, const QString& b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
      });
    };
    QList<std::pair<QString, QString>> cases;
    for (const QString& name : names_) cases.append({widest(castles_), name});
    for (const QString& castle : castles_) cases.append({castle, widest(names_)});
    for (const auto& [castle, name] : cases) {
      form_->SetTurnCaption((castle + ' ' + name + QStringLiteral("の戦略")).toStdU32String());
      CHECK_UNCUT(caption, QStringLiteral("caption"));
      // It stays on the map, clear of the right column and the window's edge.
      QVERIFY2(caption->geometry().right() < form_->ImageMap->geometry().right(), qPrintable(caption->text()));
      QVERIFY2(caption->geometry().bottom() < form_->height(), qPrintable(caption->text()));
    }
  }

  void statusPanelShowsEveryValueAndName() {
    for (int value = 0; value <= 200; ++value) {
      ShowStatus(names_.first(), value);
      for (int k = 0; k < 7; ++k) CHECK_UNCUT(form_->Label9[k], QStringLiteral("value %1").arg(k));
    }
    const QRect inside = form_->Picture1[0]->contentsRect();
    for (const QString& name : names_) {
      ShowStatus(name, 100);
      CHECK_UNCUT(form_->Label12, QStringLiteral("head"));
      QVERIFY2(inside.contains(form_->Label12->geometry()), qPrintable(name));
    }
    for (int p = 1; p <= kProvinceCount; ++p) {
      state_.CurrentProvince = p;
      form_->RefreshStatus(StatusViewOf(state_));
      CHECK_UNCUT(form_->Label11, QStringLiteral("castle"));
      QVERIFY2(inside.contains(form_->Label11->geometry()), qPrintable(form_->Label11->text()));
    }
  }

  void battleWindowNamesAndCounts() {
    // A battle of house 1 from province 1 on house 2 in province 2, with the
    // names and castles of each case; the window shows what the battle names.
    const Module1 opening = state_;
    state_.ActingDaimyo = 1;
    state_.DefendingDaimyo = 2;
    auto check = [this](const QString& what) {
      Battle battle(state_, random_);
      ui::FormSensou window(battle, form_.get());
      const QRect frame = window.Shape3->geometry().adjusted(1, 1, -1, -1);  // inside the inner frame
      for (QLabel* label : {window.Label1, window.Label2, window.Label3, window.Label4}) {
        CHECK_UNCUT(label, what);
        QVERIFY2(frame.contains(InkIn(label, &window)), qPrintable(label->text()));
      }
      // The names stand clear of the castle names above them and of the bars
      // below them.
      QVERIFY2(InkIn(window.Label1, &window).bottom() < window.Shape1->y(), qPrintable(window.Label1->text()));
      QVERIFY2(InkIn(window.Label2, &window).bottom() < window.Shape2->y(), qPrintable(window.Label2->text()));
      QVERIFY2(InkIn(window.Label3, &window).bottom() < InkIn(window.Label1, &window).top(), qPrintable(window.Label3->text()));
      QVERIFY2(InkIn(window.Label4, &window).bottom() < InkIn(window.Label2, &window).top(), qPrintable(window.Label4->text()));
    };
    state_.CurrentProvince = 1;
    state_.TargetProvince = 2;
    for (const QString& name : names_) {
      state_.DaimyoName[1] = state_.DaimyoName[2] = name.toStdU32String();
      check(QStringLiteral("battle name"));
    }
    for (int p = 1; p <= kProvinceCount; ++p) {
      state_.CurrentProvince = state_.TargetProvince = static_cast<std::uint8_t>(p);
      check(QStringLiteral("battle castle"));
    }

    state_.CurrentProvince = 1;
    state_.TargetProvince = 2;
    Battle battle(state_, random_);
    ui::FormSensou window(battle, form_.get());
    const QRect frame = window.Shape3->geometry().adjusted(1, 1, -1, -1);
    for (int strength = 0; strength <= 10000; strength += 10) {
      state_.Soldiers[1] = static_cast<std::int16_t>(strength);
      state_.Soldiers[2] = static_cast<std::int16_t>(strength);
      window.DrawForces();
      for (QLabel* count : {window.Label5, window.Label6}) {
        CHECK_UNCUT(count, QStringLiteral("count"));
        QVERIFY2(frame.contains(InkIn(count, &window)), qPrintable(count->text()));
      }
    }
    state_ = opening;
  }

  void endTextsForEveryHead() {
    ui::FormEnd end(form_.get());
    const QString year = QString::number(kLargestYear);  // every digit is as wide as any other
    const QRect picture = end.Image1[0]->geometry();
    for (const QString& name : names_) {
      const QString texts[2] = {year + "\r\n" + name + QStringLiteral("は滅亡した"),
                                year + "\r\n" + name + QStringLiteral("は天下人となりました\r\nおめでとうございます")};
      for (const QString& text : texts) {
        end.ShowResult(Outcome::Victory, text);
        CHECK_UNCUT(end.Label1, QStringLiteral("end"));
        QVERIFY2(picture.contains(InkIn(end.Label1, &end)), qPrintable(text));
      }
    }
  }
};

QTEST_MAIN(TextFitTest)
#include "test_text_fit.moc"
