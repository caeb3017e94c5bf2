#include "window_over_owner.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace orvanta::ui {

void CentreOver(QWidget& window, const QRect& area) {
  window.move(area.x() + (area.width() - window.width()) / 2,
              area.y() + (area.height() - window.height()) / 2);
}

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Adds the two states to the window's _NET_WM_STATE, keeping the others.
void AddSkipStates(xcb_connection_t* connection, xcb_window_t id) {
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t wanted[2] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  if (state == XCB_ATOM_NONE || wanted[0] == XCB_ATOM_NONE || wanted[1] == XCB_ATOM_NONE) return;

  // Keeps whatever states the window already has.
  std::vector<xcb_atom_t> states;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    states.assign(atoms, atoms + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
  }
  std::free(reply);
  for (xcb_atom_t atom : wanted) {
    if (std::find(states.begin(), states.end(), atom) == states.end()) states.push_back(atom);
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
  xcb_flush(connection);
}

// Asks for the type of a utility window, a small window that belongs to
// another: window managers keep the position that a program asks for it
// (weston's keeps it relative to the owner), while they place a dialog by
// rules of their own (weston's by its shell, KWin's by its placement
// policy, Mutter's below the owner's title bar), and they leave it out of
// the taskbar and the task switcher.
void SetUtilityType(xcb_connection_t* connection, xcb_window_t id) {
  const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE");
  const xcb_atom_t utility = Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY");
  if (type == XCB_ATOM_NONE || utility == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &utility);
  xcb_flush(connection);
}

// Writes the hints each time the window is shown: the show event comes
// after the native window is created and before it is mapped, and a window
// manager drops _NET_WM_STATE when a window is withdrawn (hidden).
class HintsOnShow : public QObject {
 public:
  explicit HintsOnShow(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle()) {
      auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
      if (x11 && x11->connection()) {
        const auto id = static_cast<xcb_window_t>(window_->windowHandle()->winId());
        SetUtilityType(x11->connection(), id);
        AddSkipStates(x11->connection(), id);
      }
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

// A dialog to Qt, so that its X11 platform names the owner in
// WM_TRANSIENT_FOR, which it writes for dialogs only.
Qt::WindowFlags WindowFlagsOverOwner() { return Qt::Dialog | Qt::FramelessWindowHint; }

void KeepOverOwner(QWidget* window) {
  // No winId() here: it would make every child of the owner a native window.
  // On Wayland, Qt names the owner as the window's parent (xdg-shell's
  // set_parent) by itself; that is the one hint it offers there.
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
  window->installEventFilter(new HintsOnShow(window));
}

}  // namespace orvanta::ui
