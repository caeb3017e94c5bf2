#include "modal.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "game_font.h"
#include "screen_reader.h"

namespace orvanta::ui {
namespace {
ModalSeam::Answerer& CurrentAnswerer() {
  static ModalSeam::Answerer answerer;
  return answerer;
}
}  // namespace

void ModalSeam::SetAnswerer(Answerer answerer) { CurrentAnswerer() = std::move(answerer); }

int ModalSeam::Exec(QDialog* window) {
  if (CurrentAnswerer()) {
    // Queued, so the answerer runs inside the window's own modal loop.
    QPointer<QDialog> guard(window);
    QTimer::singleShot(0, window, [guard] {
      if (guard && CurrentAnswerer()) CurrentAnswerer()(guard.data());
    });
  }
  return window->exec();
}

void ShowGameMessage(QWidget* parent, const QString& text) {
  InstallAccessibleRoles();  // the box is read without its empty icon place
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvanta"), text, QMessageBox::NoButton, parent);
  // A screen reader reads the text and the OK button, with no panel between;
  // the panel is marked before the button is made, so that the button's
  // first announcement (its caption) already comes from it as it is read.
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) LeaveOutPanel(buttons);
  box.setStandardButtons(QMessageBox::Ok);
  box.setFont(GameFont(9));
  box.setDefaultButton(QMessageBox::Ok);  // Enter answers it
  ModalSeam::Exec(&box);
}

}  // namespace orvanta::ui
