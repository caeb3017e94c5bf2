#include "modal.h"

#include <QDialog>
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
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvanta"), text, QMessageBox::Ok, parent);
  box.setFont(GameFont(9));
  box.setDefaultButton(QMessageBox::Ok);  // Enter answers it
  ModalSeam::Exec(&box);
}

}  // namespace orvanta::ui
