// The main window as it starts: layout in pixels, colours, fonts, stacking,
// the opening texts, the status panel's rows, the link highlight and links.

#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "accessible_events.h"
#include "castle_names.h"
#include "castle_places.h"
#include "form1.h"
#include "game.h"
#include "links.h"
#include "module1.h"
#include "picture_label.h"
#include "random.h"
#include "shapes.h"
#include "started_window.h"
#include "texts.h"
#include "ui_test_support.h"

using namespace orvanta;
using orvanta::ui::Form1;

// Receives link requests in place of the desktop's handler.
class LinkCatcher : public QObject {
  Q_OBJECT
 public:
  // Filled in the order the desktop services hand requests on, so the help link's request is first
  // and the home page's second in linksAreHandedToTheDesktop.
  QList<QUrl> urls;
 public slots:
  // Declared as a public slot because QDesktopServices::setUrlHandler calls it by the name "Catch"
  // passed as a string; as a plain method it would not be found.
  void Catch(const QUrl& url) { urls.append(url); }
};

// Each test slot gets a freshly built, shown window over a fresh state and random source, so no
// slot sees what an earlier one clicked, hovered or changed.
class Form1LayoutTest : public QObject {
  Q_OBJECT

 private:
  // The tests set and read this state directly (the start flag, a province's values), so they
  // expect the window to act on the objects it was built from.
  Module1 state_;
  // Starts empty; startUpLeavesTheChoiceOpen expects exactly one seeding after the window is
  // built.
  ScriptedRandom random_;
  // Reset in cleanup before init reassigns state_ and random_, so the window never outlives the
  // state it was started with.
  std::unique_ptr<test::StartedWindow<>> form_;

  // The image is in the window's own pixels, so a point such as 484,120 falls between the map (up
  // to x 479) and the status panel (from x 488).
  QImage Grab() { return form_->grab().toImage(); }
  // The point is in the given widget's coordinates; the highlight tests depend on the window
  // reacting to a bare move, with no click.
  void MoveTo(QWidget* widget, QPoint point) { QTest::mouseMove(widget, point); }

 private slots:
  // Runs before every test slot; the window is placed at 0,0 and exposed before any grab or mouse
  // move, as neither works on an unexposed window.
  void init() {
    state_ = Module1{};
    random_ = ScriptedRandom{};
    form_ = std::make_unique<test::StartedWindow<>>(state_, random_);
    form_->move(0, 0);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  // Runs after every test slot; dropping the window also drops any hover highlight it was showing.
  void cleanup() { form_.reset(); }

  // 15 twips a pixel makes the 640 by 400 window 9600 by 6000 twips; equal minimum and maximum
  // sizes mean it cannot be resized.
  void windowFrameAndSize() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Orvanta"));
    QCOMPARE(form_->Scale().TwipsPerPixelX(), 15.0);
    QCOMPARE(form_->size(), QSize(640, 400));
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowTitleHint);
    // The window's own background, between the map and the status panel.
    QCOMPARE(Grab().pixelColor(484, 120), QColor(255, 255, 192));
  }

  // Before a house is chosen: the clock is stopped, only the fourteen castle buttons are enabled,
  // none has a coloured face yet, and the link highlight is hidden.
  void startUpLeavesTheChoiceOpen() {
    QCOMPARE(random_.Seedings(), 1);
    QCOMPARE(state_.GameStarted, 0);
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(form_->Timer1->interval(), 100);
    QCOMPARE(form_->Label1->text(), QStringLiteral("大名を選んでください。"));
    for (QPushButton* castle : form_->Command2) QVERIFY(castle->isEnabled());
    for (QPushButton* command : form_->Command1) QVERIFY(!command->isEnabled());
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (QPushButton* castle : form_->Command2) QCOMPARE(castle->palette().color(QPalette::Button), face);
    QVERIFY(!form_->ShapeCMask[0]->isVisible());
  }

  void openingMapTexts() {
    QCOMPARE(form_->Label6[10]->text(), QStringLiteral("長宗"));  // 土佐
    QCOMPARE(form_->Label6[12]->text(), QStringLiteral("竜造"));  // 肥前
    QCOMPARE(form_->Label6[0]->text(), QStringLiteral("明智"));
    QCOMPARE(form_->Label7->text(), QStringLiteral("1582"));
    QCOMPARE(form_->Label8->text(), QStringLiteral("夏"));
    // Indexed like Label4, from castle 0 to castle 13, which is province 1 to 14.
    const int soldiers[14] = {10, 25, 30, 30, 30, 25, 20, 20, 45, 30, 25, 25, 25, 25};
    for (int i = 0; i < 14; ++i) QCOMPARE(form_->Label4[i]->text(), QString::number(soldiers[i]));
  }

  void statusPanelPlaceholders() {
    QCOMPARE(form_->Label11->text(), QStringLiteral("----"));
    QCOMPARE(form_->Label12->text(), QStringLiteral("----"));
    for (QLabel* value : form_->Label9) QCOMPARE(value->text(), QStringLiteral("--"));
  }

  // Worked example of the row geometry: the owner label's top is buttonTop plus 480 twips, 32
  // pixels, exactly the castle button's height, so the label sits right under its button; integer
  // division drops any fraction of a pixel.
  void castleControls_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QPoint>("owner");
    QTest::addColumn<int>("troopLeft");
    // The places come from the window's own table; the captions are the
    // rules' castle names, and the geometry is the table's twips at 15 a
    // pixel with the buttons' and labels' fixed sizes.
    for (int i = 0; i < orvanta::ui::kCastlePlaceCount; ++i) {
      const orvanta::ui::CastlePlace& place = orvanta::ui::kCastlePlaces[i];
      // Captions are numbered from 1, the place table from 0.
      const QString caption = orvanta::test::CastleCaption(i + 1);
      // The caption is the row's tag, so a failure names the castle.
      QTest::newRow(caption.toUtf8().constData()) << i << caption
                              << QRect(place.buttonLeft / 15, place.buttonTop / 15, 49, 32)
                              << QPoint(place.ownerLeft / 15, (place.buttonTop + 480) / 15)
                              << place.troopLeft / 15;
    }
  }
  // The troop label shares the owner label's row and only takes its own left edge from the table.
  void castleControls() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QRect, button);
    QFETCH(QPoint, owner);
    QFETCH(int, troopLeft);
    QCOMPARE(form_->Command2[index]->text(), caption);
    QCOMPARE(form_->Command2[index]->geometry(), button);
    QCOMPARE(form_->Label6[index]->geometry(), QRect(owner, QSize(41, 17)));
    QCOMPARE(form_->Label4[index]->geometry(), QRect(QPoint(troopLeft, owner.y()), QSize(25, 17)));
  }

  // The eight command buttons form two columns, at x 488 and 560, of four rows 32 pixels apart
  // from y 264.
  void rightColumnAndCaptions() {
    QCOMPARE(form_->ImageMap->geometry(), QRect(0, 0, 480, 400));
    QCOMPARE(form_->LabelVVer->geometry(), QRect(480, 0, 161, 18));
    QCOMPARE(form_->Image1[1]->geometry(), QRect(488, 0, 76, 18));
    QCOMPARE(form_->Image1[0]->geometry(), QRect(576, 0, 54, 18));
    QCOMPARE(form_->Picture1[0]->geometry(), QRect(488, 24, 145, 233));
    QCOMPARE(form_->Label7->pos(), QPoint(8, 344));
    QCOMPARE(form_->Label8->pos(), QPoint(56, 344));
    QCOMPARE(form_->Label1->pos(), QPoint(8, 368));
    QCOMPARE(form_->Image1[1]->toolTip(), QStringLiteral("Pelumoホームページへアクセス"));
    QVERIFY(form_->Image1[0]->toolTip().isEmpty());
    const QPoint commands[8] = {{488, 264}, {488, 296}, {488, 328}, {488, 360},
                                {560, 264}, {560, 296}, {560, 328}, {560, 360}};
    const char* captions[8] = {"開　墾", "町　造", "兵　雇", "訓　練", "鉄　砲", "米　購", "領　視", "パ　ス"};
    for (int k = 0; k < 8; ++k) {
      QCOMPARE(form_->Command1[k]->geometry(), QRect(commands[k], QSize(73, 33)));
      QCOMPARE(form_->Command1[k]->text(), QString::fromUtf8(captions[k]));
      // The gap inside each caption must be the ideographic space U+3000, not an ASCII one.
      QCOMPARE(form_->Command1[k]->text().at(1), QChar(0x3000));
    }
  }

  void statusPanelLayout() {
    // Offsets are measured from inside the panel's frame, so the frame's width does not enter the
    // numbers.
    const QPoint inner = form_->Picture1[0]->contentsRect().topLeft();
    QCOMPARE(form_->Label11->pos(), inner + QPoint(8, 8));
    QCOMPARE(form_->Label12->pos(), inner + QPoint(8, 24));
    QCOMPARE(form_->Line2->geometry(), QRect(inner + QPoint(8, 48), QSize(128, 1)));
    // Rows top to bottom: element of the caption and value, caption text.
    const int elements[7] = {0, 1, 2, 3, 4, 6, 5};
    const char* captions[7] = {"石高", "町", "米", "金", "兵", "鉄砲", "訓練"};
    for (int row = 0; row < 7; ++row) {
      const int k = elements[row];
      // Row 0 comes to 960 / 15 = 64 pixels and row 6 to (960 + 2160) / 15 = 208; each value label
      // starts 8 pixels above its caption and is 25 tall.
      const int captionTop = (960 + 360 * row) / 15;
      QCOMPARE(form_->Label10[k]->text(), QString::fromUtf8(captions[row]));
      QCOMPARE(form_->Label10[k]->pos(), inner + QPoint(24, captionTop));
      QCOMPARE(form_->Label9[k]->geometry(), QRect(inner + QPoint(72, captionTop - 8), QSize(41, 25)));
    }
  }

  // Each value is different, so a value shown in the wrong row cannot match by chance.
  void statusPanelShowsEachValueInItsRow() {
    state_.CurrentProvince = 9;
    state_.ActingDaimyo = 9;
    state_.Kokudaka[9] = 11;
    state_.Town[9] = 22;
    state_.Rice[9] = 33;
    state_.Gold[9] = 44;
    state_.Soldiers[9] = 55;
    state_.Guns[9] = 66;
    state_.Training[9] = 77;
    form_->RefreshStatus(StatusViewOf(state_));
    QCOMPARE(form_->Label11->text(), QStringLiteral("姫路"));
    QCOMPARE(form_->Label12->text(), QStringLiteral("羽柴秀吉"));
    // Read by what the player sees: the value beside each caption.
    const QMap<QString, QString> expected = {{"石高", "11"}, {"町", "22"}, {"米", "33"}, {"金", "44"},
                                             {"兵", "55"},   {"鉄砲", "66"}, {"訓練", "77"}};
    // Captions and values are paired by position, not by index, so this holds however the rows are
    // numbered.
    for (QLabel* caption : form_->Label10) {
      QLabel* beside = nullptr;
      for (QLabel* value : form_->Label9) {
        // The value whose top is 8 pixels above the caption's is the one beside it, per
        // statusPanelLayout; with no such value, beside stays null and the check below fails.
        if (value->y() == caption->y() - 8) beside = value;
      }
      QVERIFY(beside);
      // A caption missing from the map yields an empty expected text, which fails against any
      // shown value.
      QCOMPARE(beside->text(), expected.value(caption->text()));
    }
  }

  void coloursAndFonts() {
    QLabel* owner = form_->Label6[0];
    QVERIFY(owner->autoFillBackground());
    QCOMPARE(owner->palette().color(QPalette::Window), QColor(0, 0, 0));
    QCOMPARE(owner->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QCOMPARE(owner->font().pointSizeF(), 12.0);
    QCOMPARE(owner->alignment(), Qt::AlignCenter);
    QLabel* troop = form_->Label4[0];
    QCOMPARE(troop->palette().color(QPalette::Window), QColor(255, 255, 192));
    QCOMPARE(troop->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    for (QLabel* caption : {form_->Label1, form_->Label7, form_->Label8}) {
      QVERIFY(!caption->autoFillBackground());
      QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(255, 255, 0));
      QCOMPARE(caption->font().pointSizeF(), 14.25);
      QVERIFY(caption->font().bold());
    }
    // Indexed by element, not by row: elements 0 and 1 are teal, 2 and 3 blue, 4 to 6 red.
    const QColor rowColours[7] = {{0, 128, 128}, {0, 128, 128}, {0, 0, 255}, {0, 0, 255},
                                  {255, 0, 0},   {255, 0, 0},   {255, 0, 0}};
    for (int k = 0; k < 7; ++k) {
      QCOMPARE(form_->Label9[k]->palette().color(QPalette::WindowText), rowColours[k]);
      QCOMPARE(form_->Label9[k]->font().pointSizeF(), 15.75);
      QVERIFY(form_->Label9[k]->font().bold());
    }
    QCOMPARE(form_->Label12->font().pointSizeF(), 14.25);
    QCOMPARE(form_->font().pointSizeF(), 9.0);
    QCOMPARE(form_->Picture1[0]->palette().color(QPalette::Window), QColor(255, 255, 255));
    // The white strip shows between and beside the two link pictures.
    QCOMPARE(Grab().pixelColor(570, 10), QColor(255, 255, 255));
    QCOMPARE(Grab().pixelColor(484, 10), QColor(255, 255, 255));
  }

  // family() is the name asked for, QFontInfo the face actually used; the second check accepts an
  // IPA face or the named one.
  void japaneseGothicFace() {
    // Every text asks for the game's face by name where it is installed, else
    // for IPA P Gothic by its own name, and gets a Japanese Gothic.
    const QString asked = QFontDatabase::families().contains(QStringLiteral("ＭＳ Ｐゴシック"))
                              ? QStringLiteral("ＭＳ Ｐゴシック")
                              : QStringLiteral("IPAPGothic");
    for (QWidget* widget : std::initializer_list<QWidget*>{form_->Label6[0], form_->Label1, form_->Command1[0],
                                                           form_->Label9[0], form_->Label12}) {
      QCOMPARE(widget->font().family(), asked);
      const QString face = QFontInfo(widget->font()).family();
      QVERIFY2(face.contains(QStringLiteral("IPA")) || face == QStringLiteral("ＭＳ Ｐゴシック"), qPrintable(face));
    }
  }

  // Qt paints sibling widgets in child-list order, so each index comparison says which control is
  // drawn over which.
  void stackingOrder() {
    // Later in the parent's child list is drawn on top.
    const QObjectList children = form_->children();
    auto at = [&](QObject* control) { return children.indexOf(control); };
    const QList<QObject*> bottomToTop = {form_->ImageMap, form_->LabelVVer, form_->Label1,  form_->Label7,
                                         form_->Label8,   form_->Image1[0], form_->ShapeCMask[0],
                                         form_->Label6[0], form_->Label4[0]};
    for (int i = 1; i < bottomToTop.size(); ++i) QVERIFY(at(bottomToTop[i - 1]) < at(bottomToTop[i]));
    // Checked apart because the chain above holds only the help picture; the highlight must cover
    // both link pictures.
    QVERIFY(at(form_->Image1[1]) < at(form_->ShapeCMask[0]));
    // Every troop label comes after the last owner label, and every castle button after the last
    // troop label, so buttons are drawn over all map labels.
    for (int i = 0; i < 14; ++i) {
      QVERIFY(at(form_->Label6[13]) < at(form_->Label4[i]));
      QVERIFY(at(form_->Label4[13]) < at(form_->Command2[i]));
    }
    QVERIFY(at(form_->Label4[13]) < at(form_->Picture1[0]));
    QVERIFY(at(form_->Label4[13]) < at(form_->Command1[0]));
  }

  // Worked example of the mask: ANDing with 255,255,128 keeps red and green and only blue's top
  // bit, so white becomes 255,255,128, pure blue 0,0,128 and a blue of 100 drops to 0.
  void highlightIsTheAndOfItsColourWithThePicture() {
    const QImage before = Grab();
    // 10,9 is inside the help picture, in its own coordinates.
    MoveTo(form_->Image1[0], QPoint(10, 9));
    QVERIFY(form_->ShapeCMask[0]->isVisible());
    QCOMPARE(form_->ShapeCMask[0]->geometry(), form_->Image1[0]->geometry());
    const QImage after = Grab();
    const QRect area = form_->Image1[0]->geometry();
    int white = 0, blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb under = before.pixel(x, y);
        const QRgb expected = qRgb(qRed(under) & 255, qGreen(under) & 255, qBlue(under) & 128);
        QCOMPARE(QColor(after.pixel(x, y)), QColor(expected));
        // The counts make sure the picture really holds colours the mask changes, so the
        // comparison cannot pass on an area the AND leaves as it was.
        if (QColor(under) == Qt::white) ++white;
        if (QColor(under) == QColor(0, 0, 255)) ++blue;
      }
    }
    // The picture's white turns 255,255,128 and its pure blue 0,0,128.
    QVERIFY(white > 0);
    QVERIFY(blue > 0);
    // Outside the highlight nothing changes.
    QCOMPARE(after.pixel(10, 10), before.pixel(10, 10));
    QCOMPARE(after.pixel(area.left() - 1, 5), before.pixel(area.left() - 1, 5));
  }

  // A screen reader finds no decoration in the main window (the status
  // panel's captions, read with their values, its separator, the white strip
  // behind the links, the links' highlight), and is told nothing as the
  // highlight comes and goes over the links.
  void aScreenReaderFindsNoDecorationAndIsToldNothingOfTheHighlight() {
    QList<const QObject*> decorations = {form_->Line2, form_->LabelVVer, form_->ShapeCMask[0]};
    for (QLabel* caption : form_->Label10) decorations.append(caption);
    QStringList problems;
    const QList<test::TreeNode> tree = test::WalkAccessibleTree(form_.get(), problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // More than 50 nodes shows the walk reached the individual controls, so the absence of
    // decorations means something.
    QVERIFY(tree.size() > 50);
    for (const test::TreeNode& node : tree) QVERIFY2(!decorations.contains(node.object), qPrintable(node.name));

    // Made before the moves so it records every event they raise; each link is entered and left
    // once, showing and hiding the highlight twice.
    test::AccessibleEventLog log;
    for (int link = 0; link < 2; ++link) {
      MoveTo(form_->Image1[link], QPoint(5, 5));
      QVERIFY(form_->ShapeCMask[0]->isVisible());
      MoveTo(form_->ImageMap, QPoint(200, 30));
      QVERIFY(!form_->ShapeCMask[0]->isVisible());
    }
    QVERIFY2(log.From(form_->ShapeCMask[0]).isEmpty(), qPrintable(log.From(form_->ShapeCMask[0]).join(u'\n')));
  }

  // Only the map, the panel's background and the window's background hide the highlight; other
  // controls leave it as it is.
  void highlightShowAndHide() {
    QWidget* strip = form_->LabelVVer;
    MoveTo(form_->Image1[1], QPoint(5, 5));
    QVERIFY(form_->ShapeCMask[0]->isVisible());
    QCOMPARE(form_->ShapeCMask[0]->geometry(), form_->Image1[1]->geometry());
    // Onto the white strip, a castle button, a map label, a panel label, a
    // command button: unchanged.
    for (QWidget* other : std::initializer_list<QWidget*>{strip, form_->Command2[0], form_->Label6[3],
                                                          form_->Label9[2], form_->Command1[7]}) {
      MoveTo(other, QPoint(3, 3));
      QVERIFY2(form_->ShapeCMask[0]->isVisible(), qPrintable(other->metaObject()->className()));
    }
    // From one picture onto the other: the highlight follows.
    MoveTo(form_->Image1[0], QPoint(5, 5));
    QCOMPARE(form_->ShapeCMask[0]->geometry(), form_->Image1[0]->geometry());
    // The map, the panel's own background and the window's background hide it.
    MoveTo(form_->ImageMap, QPoint(200, 30));
    QVERIFY(!form_->ShapeCMask[0]->isVisible());
    // Shown again before each hide check, so each check starts with the highlight visible.
    MoveTo(form_->Image1[0], QPoint(5, 5));
    MoveTo(form_->Picture1[0], QPoint(140, 220));
    QVERIFY(!form_->ShapeCMask[0]->isVisible());
    MoveTo(form_->Image1[0], QPoint(5, 5));
    MoveTo(form_.get(), QPoint(484, 120));
    QVERIFY(!form_->ShapeCMask[0]->isVisible());
  }

  // The handlers reroute both links' requests to the catcher instead of the desktop.
  void linksAreHandedToTheDesktop() {
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Catch");
    QDesktopServices::setUrlHandler(ui::HomePageUrl().scheme(), &catcher, "Catch");
    // Catches any message box, so a failed open would show up in its messages.
    test::ModalAnswerer answerer;
    QTest::mouseClick(form_->Image1[0], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(form_->Image1[1], Qt::LeftButton, {}, QPoint(5, 5));
    // URL handlers are process-wide; left set, they would swallow the requests
    // aLinkThatCannotBeOpenedIsReported expects to fail, and point at a catcher already gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(ui::HomePageUrl().scheme());
    QCOMPARE(catcher.urls.size(), 2);
    QVERIFY(catcher.urls[0].isLocalFile());
    // The help page is ravohelp.htm resolved against the current directory.
    QCOMPARE(catcher.urls[0].toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("ravohelp.htm")));
    QCOMPARE(catcher.urls[1], ui::HomePageUrl());
    QVERIFY(catcher.urls[1].scheme().startsWith(QStringLiteral("http")));
    QVERIFY(answerer.messages.isEmpty());
    QCOMPARE(state_.GameStarted, 0);  // no game state changes
  }

  void aLinkThatCannotBeOpenedIsReported() {
    // The offscreen platform has no desktop handler: every request fails.
    test::ModalAnswerer answerer;
    QTest::mouseClick(form_->Image1[0], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(form_->Image1[1], Qt::LeftButton, {}, QPoint(5, 5));
    // One box per failed link, each naming its target and titled with the window's title.
    QCOMPARE(answerer.messages.size(), 2);
    QVERIFY(answerer.messages[0].contains(QDir::current().absoluteFilePath(QStringLiteral("ravohelp.htm"))));
    QVERIFY(answerer.messages[1].contains(ui::HomePageUrl().toString()));
    QCOMPARE(answerer.titles, QStringList({"Orvanta", "Orvanta"}));
    // Play goes on: the castles can still be chosen.
    for (QPushButton* castle : form_->Command2) QVERIFY(castle->isEnabled());
  }
};

// Creates the application, then runs every private slot in declaration order, with init before and
// cleanup after each.
QTEST_MAIN(Form1LayoutTest)
#include "test_form1_layout.moc"
