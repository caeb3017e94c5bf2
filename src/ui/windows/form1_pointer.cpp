// The main window's pointer: the highlight over the link pictures, and the
// links themselves.

#include <QFrame>
#include <QMouseEvent>
#include <QUrl>

#include "desktop_opener.h"
#include "form1.h"
#include "game_input.h"
#include "links.h"
#include "modal.h"
#include "picture_label.h"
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
  OpenWithDesktop(url, this, [this, url] {
    pendingLinkFailures_.append(url);
    ShowPendingLinkFailures();
  });
}

void Form1::ShowPendingLinkFailures() {
  // The opener's failure can arrive at any time, also while a turn waits in
  // one of its message boxes or its battle: the box must not open in the
  // middle of that turn, so it waits until the turn is over (the entry points
  // call this again when they return). A box of its own holds the computer's
  // turns while it is open, as any other message does.
  if (pendingLinkFailures_.isEmpty() || input_ == nullptr) return;
  input_->ShowBetweenTurns([this] {
    while (!pendingLinkFailures_.isEmpty()) {
      ShowGameMessage(this, LinkFailureText(pendingLinkFailures_.takeFirst()));
    }
  });
}

}  // namespace orvanta::ui
