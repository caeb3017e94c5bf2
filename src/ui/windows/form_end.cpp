// The end window: a black window over the main window with the victory or
// the defeat picture and the result text laid over the picture's bottom band.
// A click on the picture closes it, and so does its timer ten seconds after
// it was created.

#include "form_end.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>

#include "game_font.h"
#include "pictures.h"
#include "qtext.h"
#include "screen.h"
#include "screen_reader.h"
#include "texts.h"
#include "twips.h"
#include "window_over_owner.h"

namespace orvanta::ui {
namespace {

constexpr int kCloseAfterMs = 10000;

}  // namespace

// A window of its own rather than a tool window or dialog of the main window:
// see WindowFlagsOverOwner().
FormEnd::FormEnd(QWidget* owner) : QDialog(owner, WindowFlagsOverOwner()) {
  const TwipScale twips(owner ? owner->screen() : nullptr);
  setFixedSize(twips.X(9690), twips.Y(6420));
  // A title of its own, which window managers show in their window lists.
  setWindowTitle(QStringLiteral("終局"));
  KeepOverOwner(this);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);

  // Both pictures stand at the same place and stay hidden until ShowResult
  // shows the one of the outcome; a screen reader sees only that one.
  InstallAccessibleRoles();
  const Picture pictures[2] = {Picture::Victory, Picture::Defeat};
  for (int i = 0; i < 2; ++i) {
    Image1[i] = new QLabel(this);
    Image1[i]->setPixmap(LoadPicture(pictures[i], devicePixelRatioF()));
    Image1[i]->resize(twips.X(7200), twips.Y(5400));
    Image1[i]->hide();
    Image1[i]->installEventFilter(this);
  }

  // The result text lies over the pictures.
  Label1 = new QLabel(this);
  Label1->resize(twips.X(6975), twips.Y(975));
  Label1->setFont(GameFont(14.25, true));
  QPalette textPalette = Label1->palette();
  textPalette.setColor(QPalette::WindowText, Qt::white);
  Label1->setPalette(textPalette);
  Label1->setAutoFillBackground(false);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setWordWrap(true);
  Label1->installEventFilter(this);

  // Load layout: the picture in the middle of the window, the text centred
  // across the window with its bottom edge on the picture's bottom edge. The
  // text's left edge falls on a half pixel at the standard density; it is
  // rounded down, 7 pixels inside the picture.
  const QPoint pictureAt((width() - Image1[0]->width()) / 2, (height() - Image1[0]->height()) / 2);
  Image1[0]->move(pictureAt);
  Image1[1]->move(Image1[0]->pos());
  Label1->move((width() - Label1->width()) / 2,
               Image1[0]->y() + Image1[0]->height() - Label1->height());

  if (owner) CentreOver(*this, owner->window()->frameGeometry());

  // Keys are swallowed: a dialog would otherwise close on Escape.
  installEventFilter(this);

  Timer1 = new QTimer(this);
  Timer1->setInterval(kCloseAfterMs);
  Timer1->setSingleShot(true);
  // A coarse timer may be off by up to 5 % (half a second at this length).
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, &QDialog::close);
  connect(this, &QDialog::finished, Timer1, &QTimer::stop);
  Timer1->start();
}

void FormEnd::ShowResult(Outcome outcome, const QString& text) {
  // The result text separates its lines with CR LF; the label holds plain LF
  // breaks, so its text (also as read out by a screen reader) has no stray CR.
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Label1->setText(lines);
  // The picture is named as it is shown: the hidden one says nothing.
  const bool victory = outcome == Outcome::Victory;
  QLabel* picture = Image1[victory ? 0 : 1];
  picture->setAccessibleName(victory ? QStringLiteral("勝利の絵") : QStringLiteral("敗北の絵"));
  picture->show();
  // A screen reader speaks the window's title and description as it opens:
  // the result, as sentences.
  setAccessibleDescription(ToQString(SpokenResultText(text.toStdU32String())));
}

bool FormEnd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this) {
    const QEvent::Type type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride;
  }
  // A left click on the visible picture closes the window; the result text
  // lies wholly over the picture and counts as part of it.
  const bool onPicture = watched == Image1[0] || watched == Image1[1] ||
                         (watched == Label1 && (Image1[0]->isVisible() || Image1[1]->isVisible()));
  if (onPicture && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
      close();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace orvanta::ui
