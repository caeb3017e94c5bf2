#pragma once
// How the battle and end windows ask to be placed over the main window and
// kept out of the taskbar, and the window states that only the X11 platform
// knows how to ask for.

#include <Qt>

class QWidget;

namespace orvanta::ui {

// The flags of a borderless window that opens centred over its owner:
// a window of its own type (Qt::Window), not a tool window or dialog, whose
// position the window managers keep as the program asks. As a modal window
// it is modal for the whole program.
Qt::WindowFlags WindowFlagsOverOwner();

// Keeps the top-level window with its owner on X11: names the owner's top
// level in WM_TRANSIENT_FOR, so that window managers keep it above the
// owner (a click on the owner does not raise the owner over it) and show it
// as belonging to it, and asks to leave it out of the taskbar and the pager
// (the EWMH states _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER).
// Qt's X11 platform writes neither for a window of its own type. The hints
// are written each time the window is shown, on the still unmapped window.
// On other platforms this does nothing: on Wayland Qt itself names the owner
// as the window's parent.
void KeepOverOwner(QWidget* window, QWidget* owner);

}  // namespace orvanta::ui
