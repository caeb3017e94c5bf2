#pragma once
// What a screen reader reads in the game's windows. Every control keeps its
// own role (push button, label, picture, link); the windows give the ones
// whose text alone does not say what they are a Japanese name that does
// ("石高 30" rather than "30") through these functions. A name that changes
// is announced to the accessibility bus by Qt (a name-changed event); a
// screen reader such as Orca speaks only what the focus lands on and the
// windows that open, so what must be heard is put there (see KeyboardPlay,
// the battle and end windows).
//
// Decorations (the white strip behind the links, the link highlight, the
// panel's separator line, the battle window's frames and bars) and hidden
// widgets (the end window's picture of the other outcome) are left out of
// what a screen reader sees, and decorations send it nothing, not even as
// they are shown and hidden; the windows, the status panel and the message
// boxes list what is left from top to bottom.

class QLabel;
class QString;
class QWidget;

namespace orvanta::ui {

// Gives the main window the role of a window (a plain top-level widget would
// be read as a "filler"), the status panel and message boxes theirs, and
// leaves decorations out of every window. Call before the windows are
// created; once is enough.
void InstallAccessibleRoles();

// Leaves widget out of what a screen reader sees and is told: it shows
// nothing that is not said elsewhere.
void MarkDecoration(QWidget* widget);
// Leaves panel out of what a screen reader sees and is told, and has its
// push buttons read in its place, as children of its parent (a message box's
// row of buttons). Call once the buttons are in it.
void LeaveOutPanel(QWidget* panel);
// Has a screen reader read the children of container from top to bottom
// (and left to right), whatever order they were created in; with `grouping`
// the container itself is read as a group. Call before it is first read.
void ReadTopToBottom(QWidget* container, bool grouping = false);

// Set the name or the description only when it changes: Qt announces every
// call.
void SetNameIfChanged(QWidget* widget, const QString& name);
void SetDescriptionIfChanged(QWidget* widget, const QString& description);

// A label read as caption and its current text ("攻撃側の兵 4500") whenever a
// screen reader asks, whose changes of text are not announced: for a number
// that changes many times a second. Call before the label is first read.
void MakeQuietLabel(QLabel* label, const QString& caption);

// About how long a screen reader takes to say `text` at its usual pace, in
// ms; 0 when no screen reader listens (Qt's accessibility is not active). A
// window that moves on by itself waits this long, so that what it said is
// not cut off by what comes next.
int SpeakingTimeMs(const QString& text);
// Tests on a platform without an accessibility bus say whether a screen
// reader listens; -1 goes back to asking Qt.
void AssumeScreenReaderForTests(int listens);

// A command caption as it is read out: without the ideographic spaces that
// spread it over the button ("開　墾" is read "開墾").
QString SpokenCaption(const QString& caption);

}  // namespace orvanta::ui
