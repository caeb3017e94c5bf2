#pragma once
// Window states that only the X11 platform knows how to ask for.

class QWidget;

namespace orvanta::ui {

// Asks the window manager to leave the top-level window out of the taskbar
// and the pager (the EWMH states _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER). Qt's X11 platform sets neither for dialogs or
// tool windows; on other platforms this does nothing. The states are written
// each time the window is shown, on the still unmapped window, where Qt keeps
// them when it adds its own.
void KeepOutOfTaskbar(QWidget* window);

}  // namespace orvanta::ui
