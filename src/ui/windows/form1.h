#pragma once
// The main window: the map with its castle buttons and labels, the link
// pictures, the status panel and the command buttons. It hands clicks and
// clock ticks to the rules, and as the rules' Screen it shows what they tell
// it; it keeps no game data of its own.

#include <QList>
#include <QUrl>
#include <QWidget>
#include <array>
#include <memory>

#include "banded_picture.h"
#include "screen.h"
#include "twips.h"

class QColor;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace orvanta {
class GameInput;
}  // namespace orvanta

namespace orvanta::ui {

class RasterRect;
class PictureLabel;
class CastleButtonStyle;
class KeyboardPlay;

class Form1 : public QWidget, public Screen {
  Q_OBJECT
 public:
  // Creates and lays out the window; its controls do nothing until Start.
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  // Hands the clicks of the castle and command buttons and the ticks of the
  // clock to `input` from now on, and runs the window's start-up: the map
  // drawn, then a new game started (the clock off, the random source seeded,
  // the commands disabled, the prompt shown, the opening position written
  // and the map drawn). Call once; `input` must outlive the window's events.
  void Start(GameInput& input);

  const TwipScale& Scale() const { return scale_; }

  // --- Screen --------------------------------------------------------------
  void RefreshMap(const MapView& map) override;
  void RefreshStatus(const StatusView& status) override;
  void SetYearLabel(const std::u32string& text) override;
  void SetSeasonLabel(const std::u32string& text) override;
  void SetTurnCaption(const std::u32string& text) override;
  void SetOwnerLabel(int province, const std::u32string& text) override;
  void SetTroopLabel(int province, const std::u32string& text) override;
  void AnnounceTurn(const std::u32string& text) override;
  void ShowLegalMoves(const LegalMoves& moves) override;
  void ShowActingCastle(int province) override;
  void SetComputerClock(bool running) override;
  void ShowMessage(const std::u32string& text) override;
  void FightBattle(Battle& battle) override;
  void ShowEndScreen(Outcome outcome, const std::u32string& resultText) override;
  void EndProgram() override;

  // --- Controls, named as in the window's layout ---------------------------
  BandedPicture* ImageMap = nullptr;
  std::array<QPushButton*, 14> Command2{};  // castle buttons, Command2(i - 1) is province i
  std::array<QLabel*, 14> Label6{};         // owner labels
  std::array<QLabel*, 14> Label4{};         // troop labels
  QLabel* Label7 = nullptr;                 // year
  QLabel* Label8 = nullptr;                 // season
  QLabel* Label1 = nullptr;                 // prompt, then the turn caption
  QLabel* LabelVVer = nullptr;              // white strip behind the link pictures
  std::array<PictureLabel*, 2> Image1{};    // 0 help link, 1 home-page link
  std::array<RasterRect*, 1> ShapeCMask{};  // link highlight
  std::array<QFrame*, 1> Picture1{};        // status panel
  QLabel* Label11 = nullptr;                // castle name in the panel
  QLabel* Label12 = nullptr;                // head's name in the panel
  QFrame* Line2 = nullptr;                  // separator under the name
  std::array<QLabel*, 7> Label10{};         // row captions
  std::array<QLabel*, 7> Label9{};          // row values
  std::array<QPushButton*, 8> Command1{};   // command buttons
  QTimer* Timer1 = nullptr;                 // the computer's 100 ms clock

 signals:
  // The game is over and the program should end now.
  void programEnded();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void BuildMap();
  void BuildRightColumn();
  void BuildStatusPanel();
  void ConnectInput();
  void OpenLink(int picture);
  // Shows the boxes of links that could not be opened, unless a turn runs.
  void ShowPendingLinkFailures();
  void PaintCastleFace(QPushButton* button, const QColor& colour);
  // Sets a label's text and lets it grow to fit from its top-left corner.
  static void SetGrowingText(QLabel* label, const QString& text);
  QWidget* PanelChild(QWidget* child, double left, double top);
  // What a screen reader reads: the names that never change (once, after
  // the layout), the map's names from what its labels show, the status
  // panel's from the view shown in it.
  void NameControls();
  void NameMap();
  void NameStatus(const StatusView& status);

  GameInput* input_ = nullptr;  // the rules, once Start has run
  KeyboardPlay* keyboard_ = nullptr;  // owned by the window
  TwipScale scale_;
  std::unique_ptr<CastleButtonStyle> castleStyle_;  // the castle buttons' look
  QList<QUrl> pendingLinkFailures_;  // links whose opener failed, still to be told
};

}  // namespace orvanta::ui
