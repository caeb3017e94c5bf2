// The main window's layout, its start-up and the two operations that write
// the position into it.

#include "form1.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "castle_places.h"
#include "castle_style.h"
#include "command.h"
#include "fitted_label.h"
#include "game_font.h"
#include "game_input.h"
#include "keyboard.h"
#include "module1.h"
#include "picture_label.h"
#include "pictures.h"
#include "qtext.h"
#include "screen_reader.h"
#include "shapes.h"

namespace orvanta::ui {
namespace {

const QColor kCream(255, 255, 192);
const QColor kYellow(255, 255, 0);
const QColor kHighlight(255, 255, 128);

// Castle buttons of provinces 1..14 and the labels under them stand where
// kCastlePlaces says. The captions are the castle names the rules hold.
static_assert(kCastlePlaceCount == kProvinceCount);
constexpr int kOwnerWidth = 615, kTroopWidth = 375, kMapLabelHeight = 255;

// Status panel rows from top to bottom: caption element, caption, top of the
// caption, value colour. Rows 6 and 7 hold elements 6 (guns) and 5 (training).
struct StatusRow {
  int element;
  const char16_t* caption;
  int captionTop;
  QRgb colour;
};
constexpr StatusRow kStatusRows[7] = {
    {0, u"石高", 960, qRgb(0, 128, 128)},  {1, u"町", 1320, qRgb(0, 128, 128)},
    {2, u"米", 1680, qRgb(0, 0, 255)},     {3, u"金", 2040, qRgb(0, 0, 255)},
    {4, u"兵", 2400, qRgb(255, 0, 0)},     {6, u"鉄砲", 2760, qRgb(255, 0, 0)},
    {5, u"訓練", 3120, qRgb(255, 0, 0)},
};

// Command buttons in button order, left and top in twips; their captions
// come from the rules.
struct CommandPlace {
  int left, top;
};
constexpr CommandPlace kCommands[kCommandCount] = {
    {7320, 3960}, {7320, 4440}, {7320, 4920}, {7320, 5400},
    {8400, 3960}, {8400, 4440}, {8400, 4920}, {8400, 5400},
};

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

void SetOpaqueBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// A label that grows to fit its text from a fixed top-left corner.
QLabel* GrowingLabel(QWidget* parent, const QFont& font, const QColor& colour) {
  auto* label = new QLabel(parent);
  label->setFont(font);
  SetTextColour(label, colour);
  return label;
}

}  // namespace

void Form1::SetGrowingText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      scale_(screen()),
      castleStyle_(std::make_unique<CastleButtonStyle>()) {
  InstallAccessibleRoles();
  setWindowTitle(QStringLiteral("Orvanta"));  // the icon is the application's
  setFont(GameFont(9));
  SetOpaqueBackground(this, kCream);
  setFixedSize(scale_.X(9600), scale_.Y(6000));
  setMouseTracking(true);

  // Created from the bottom of the stacking order to the top.
  BuildMap();
  BuildRightColumn();
  // The links from left to right: the home page, then the help.
  const std::array<QWidget*, 2> links = {Image1[1], Image1[0]};
  keyboard_ = new KeyboardPlay(this, Command2, Command1, links, Picture1[0]);
  NameControls();
}

Form1::~Form1() {
  // The castle style goes before the buttons that use it.
  for (QPushButton* castle : Command2) castle->setStyle(nullptr);
}

void Form1::BuildMap() {
  ImageMap = new BandedPicture(this);
  ImageMap->move(0, 0);
  ImageMap->setAccessibleName(QStringLiteral("日本地図"));
  ImageMap->setMouseTracking(true);

  LabelVVer = new QLabel(this);
  LabelVVer->setGeometry(scale_.Rect(7200, 0, 2415, 270));
  SetOpaqueBackground(LabelVVer, Qt::white);

  const QFont captionFont = GameFont(14.25, true);
  Label1 = GrowingLabel(this, captionFont, kYellow);
  Label1->move(scale_.X(120), scale_.Y(5520));
  // The year grows to fit up to the season's left edge; a longer year (five
  // digits) is condensed to fit there instead of running under the season.
  Label7 = new FittedLabel(this);
  Label7->setFont(captionFont);
  SetTextColour(Label7, kYellow);
  Label7->move(scale_.X(120), scale_.Y(5160));
  Label7->setMaximumWidth(scale_.X(840) - scale_.X(120));
  Label8 = GrowingLabel(this, captionFont, kYellow);
  Label8->move(scale_.X(840), scale_.Y(5160));

  const qreal ratio = devicePixelRatioF();
  Image1[1] = new PictureLabel(this);
  Image1[1]->setGeometry(scale_.Rect(7320, 0, 1140, 270));
  Image1[1]->setPixmap(LoadPicture(Picture::HomeLink, ratio));
  Image1[1]->setScaledContents(true);
  Image1[1]->setToolTip(QStringLiteral("Pelumoホームページへアクセス"));
  Image1[1]->setAccessibleName(QStringLiteral("Pelumoホームページ"));
  Image1[0] = new PictureLabel(this);
  Image1[0]->setGeometry(scale_.Rect(8640, 0, 810, 270));
  Image1[0]->setPixmap(LoadPicture(Picture::HelpLink, ratio));
  Image1[0]->setScaledContents(true);
  Image1[0]->setAccessibleName(QStringLiteral("説明書"));
  for (int k = 0; k < 2; ++k) {
    Image1[k]->setMouseTracking(true);
    Image1[k]->setCursor(Qt::PointingHandCursor);
    connect(Image1[k], &PictureLabel::clicked, this, [this, k] { OpenLink(k); });
  }

  ShapeCMask[0] = new RasterRect(kHighlight, QPainter::RasterOp_SourceAndDestination, this);
  ShapeCMask[0]->hide();

  const QFont mapLabelFont = GameFont(12);
  for (int i = 0; i < kProvinceCount; ++i) {
    const CastlePlace& place = kCastlePlaces[i];
    const int labelTop = place.buttonTop + kCastleButtonHeight;
    Label6[i] = new QLabel(this);
    Label6[i]->setGeometry(scale_.Rect(place.ownerLeft, labelTop, kOwnerWidth, kMapLabelHeight));
    Label6[i]->setFont(mapLabelFont);
    Label6[i]->setAlignment(Qt::AlignCenter);
    SetOpaqueBackground(Label6[i], Qt::black);
    SetTextColour(Label6[i], kYellow);
  }
  for (int i = 0; i < kProvinceCount; ++i) {
    const CastlePlace& place = kCastlePlaces[i];
    // "100" is wider than the troop label: it is drawn condensed to fit.
    Label4[i] = new FittedLabel(this);
    Label4[i]->setGeometry(scale_.Rect(place.troopLeft, place.buttonTop + kCastleButtonHeight,
                                       kTroopWidth, kMapLabelHeight));
    Label4[i]->setFont(mapLabelFont);
    Label4[i]->setAlignment(Qt::AlignCenter);
    SetOpaqueBackground(Label4[i], kCream);
    SetTextColour(Label4[i], Qt::black);
  }
  for (int i = 0; i < kProvinceCount; ++i) {
    const CastlePlace& place = kCastlePlaces[i];
    Command2[i] = new QPushButton(ToQString(std::u32string(CastleName(i + 1))), this);
    Command2[i]->setGeometry(scale_.Rect(place.buttonLeft, place.buttonTop, kCastleButtonWidth, kCastleButtonHeight));
    Command2[i]->setStyle(castleStyle_.get());
    PaintCastleFace(Command2[i], QApplication::palette().color(QPalette::Button));
  }
}

void Form1::BuildRightColumn() {
  Picture1[0] = new QFrame(this);
  Picture1[0]->setGeometry(scale_.Rect(7320, 360, 2175, 3495));
  Picture1[0]->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  SetOpaqueBackground(Picture1[0], Qt::white);
  Picture1[0]->setMouseTracking(true);
  BuildStatusPanel();

  for (int k = 0; k < kCommandCount; ++k) {
    const Command command = CommandAt(k);
    Command1[k] = new QPushButton(ToQString(std::u32string(CommandCaption(command))), this);
    Command1[k]->setGeometry(scale_.Rect(kCommands[k].left, kCommands[k].top, 1095, 495));
  }

  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  Timer1->setTimerType(Qt::PreciseTimer);  // an even 100 ms pace between turns
}

QWidget* Form1::PanelChild(QWidget* child, double left, double top) {
  // Positions inside the panel count from its inner corner, inside the border.
  child->move(Picture1[0]->contentsRect().topLeft() + QPoint(scale_.X(left), scale_.Y(top)));
  return child;
}

void Form1::BuildStatusPanel() {
  QFrame* panel = Picture1[0];
  Label11 = GrowingLabel(panel, GameFont(9), Qt::black);
  PanelChild(Label11, 120, 120);
  Label12 = GrowingLabel(panel, GameFont(14.25), Qt::black);
  PanelChild(Label12, 120, 360);
  SetGrowingText(Label11, QStringLiteral("----"));
  SetGrowingText(Label12, QStringLiteral("----"));

  Line2 = new QFrame(panel);
  Line2->resize(scale_.X(2040 - 120), 1);
  SetOpaqueBackground(Line2, palette().color(QPalette::WindowText));
  PanelChild(Line2, 120, 720);

  const QFont valueFont = GameFont(15.75, true);
  for (const StatusRow& row : kStatusRows) {
    QLabel* caption = GrowingLabel(panel, GameFont(9), Qt::black);
    SetGrowingText(caption, QString::fromUtf16(row.caption));
    PanelChild(caption, 360, row.captionTop);
    Label10[row.element] = caption;

    auto* value = new QLabel(QStringLiteral("--"), panel);
    value->resize(scale_.X(615), scale_.Y(375));
    value->setFont(valueFont);
    value->setAlignment(Qt::AlignCenter);
    SetTextColour(value, QColor::fromRgb(row.colour));
    PanelChild(value, 1080, row.captionTop - 120);
    Label9[row.element] = value;
  }
}

void Form1::Start(GameInput& input) {
  input_ = &input;
  ConnectInput();
  ImageMap->resize(scale_.X(7200), scale_.Y(6000));
  ImageMap->SetPicture(LoadPictureImage(Picture::Map, devicePixelRatioF()));
  input_->StartNewGame();
}

void Form1::ConnectInput() {
  // After each entry point returns, any box about a link that failed while
  // the turn ran can be shown.
  for (int i = 0; i < kProvinceCount; ++i) {
    connect(Command2[i], &QPushButton::clicked, this, [this, i] {
      input_->CastleClicked(i);
      ShowPendingLinkFailures();
    });
  }
  for (int k = 0; k < kCommandCount; ++k) {
    connect(Command1[k], &QPushButton::clicked, this, [this, command = CommandAt(k)] {
      input_->CommandClicked(command);
      ShowPendingLinkFailures();
    });
  }
  connect(Timer1, &QTimer::timeout, this, [this] {
    input_->ClockTicked();
    ShowPendingLinkFailures();
  });
}

void Form1::RefreshMap(const MapView& map) {
  for (int p = 1; p <= kProvinceCount; ++p) {
    Label6[p - 1]->setText(ToQString(map.owner[p]));
    Label4[p - 1]->setText(ToQString(map.troops[p]));
  }
  SetGrowingText(Label7, ToQString(map.year));
  SetGrowingText(Label8, ToQString(map.season));
  NameMap();
}

void Form1::RefreshStatus(const StatusView& status) {
  SetGrowingText(Label11, ToQString(status.castle));
  SetGrowingText(Label12, ToQString(status.head));
  for (int k = 0; k < 7; ++k) Label9[k]->setText(ToQString(status.values[k]));
  NameStatus(status);
}

}  // namespace orvanta::ui
