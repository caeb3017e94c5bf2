#pragma once
// How the battle and end windows ask to be placed over the main window and
// kept out of the taskbar, and the window states that only the X11 platform
// knows how to ask for.

#include <Qt>

class QWidget;

namespace orvanta::ui {

// The flags of a borderless window that opens centred over its owner:
// a window of its own (Qt::Window), not a tool window or dialog. X11 window
// managers place a dialog or tool window of another window (one that names
// it WM_TRANSIENT_FOR) by rules of their own (weston's places it at the
// top-left of the screen, KWin's by its placement policy, Mutter's below the
// owner's title bar), while they keep the position that a program asks for
// its own windows. As a modal window without an owner named, it is modal for
// the whole program, and window managers keep it above the program's other
// windows.
Qt::WindowFlags WindowFlagsOverOwner();

// Asks the window manager to leave the top-level window out of the taskbar
// and the pager (the EWMH states _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER). Qt's X11 platform sets neither for dialogs or
// tool windows; on other platforms this does nothing. The states are written
// each time the window is shown, on the still unmapped window, where Qt keeps
// them when it adds its own.
void KeepOutOfTaskbar(QWidget* window);

}  // namespace orvanta::ui
