#pragma once
// The end window: the victory or defeat picture with the result text, laid
// over the main window; it closes on a click on the picture or after ten
// seconds, and the program ends after it.

#include <QDialog>

class QLabel;
class QTimer;

namespace orvanta {
enum class Outcome;
}

namespace orvanta::ui {

class FormEnd : public QDialog {
  Q_OBJECT
 public:
  // Creates and lays out the window over owner; its ten-second timer starts now.
  explicit FormEnd(QWidget* owner);

  // Sets the result text (lines separated by CR LF) and shows the picture of
  // the outcome.
  void ShowResult(Outcome outcome, const QString& text);

  // Controls, named as in the window's layout.
  QLabel* Image1[2] = {nullptr, nullptr};  // 0 victory, 1 defeat
  QLabel* Label1 = nullptr;                // the result text
  QTimer* Timer1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvanta::ui
