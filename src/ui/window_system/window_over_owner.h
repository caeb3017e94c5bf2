#pragma once
// Where a window stands centred over another or on its screen, how the battle
// and end windows ask to be placed over the main window and kept out of the
// taskbar, and the window states that only the X11 platform
// knows how to ask for.

#include <Qt>

class QRect;
class QWidget;

namespace orvanta::ui {

// The flags of a borderless window that opens centred over its owner: a
// dialog of the owner, so that Qt's X11 platform names the owner in
// WM_TRANSIENT_FOR and window managers keep it above the owner (a click on
// the owner does not raise the owner over it). As a modal window it is
// modal for the whole program.
Qt::WindowFlags WindowFlagsOverOwner();

// Moves the window so that it stands centred over area: the battle and end
// windows over the main window's frame, the main window on its screen.
void CentreOver(QWidget& window, const QRect& area);

// Keeps the top-level window placed where it asks and out of the taskbar on
// X11: it asks for the type of a utility window, whose position window
// managers keep, and for the EWMH states _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER, which Qt's X11 platform does not set. The hints
// are written each time the window is shown, on the still unmapped window.
// On other platforms this does nothing: on Wayland Qt itself names the owner
// as the window's parent.
void KeepOverOwner(QWidget* window);

}  // namespace orvanta::ui
