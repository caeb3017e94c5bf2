// The main window's pointer: the highlight over the link pictures, and the
// links themselves.

#include <QFrame>
#include <QMouseEvent>

#include "form1.h"
#include "game.h"
#include "links.h"
#include "modal.h"
#include "shapes.h"

namespace orvanta::ui {

void Form1::mouseMoveEvent(QMouseEvent* event) {
  // Moves reach the window from its own background and from the map, the
  // status panel and the link pictures (which track the pointer and pass the
  // move on). Every other control keeps its moves, leaving the highlight as is.
  QWidget* under = childAt(event->position().toPoint());
  for (PictureLabel* picture : Image1) {
    if (under == picture) {
      ShapeCMask[0]->setGeometry(picture->geometry());
      ShapeCMask[0]->show();
      return;
    }
  }
  if (under == nullptr || under == ImageMap || under == Picture1[0]) ShapeCMask[0]->hide();
}

void Form1::OpenLink(int picture) {
  const QUrl url = picture == 0 ? HelpPageUrl() : HomePageUrl();
  if (OpenWithDesktop(url)) return;
  // No handler could be started: say so, and hold the computer's turns while
  // the box is open as for any other message.
  game_->HoldingTurns([&] { ShowGameMessage(this, LinkFailureText(url)); });
}

}  // namespace orvanta::ui
