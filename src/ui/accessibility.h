#pragma once
// What a screen reader reads in the game's windows. Every control keeps its
// own role (push button, label, picture, link); these functions give the
// ones whose text alone does not say what they are a Japanese name that does
// ("石高 30" rather than "30"), and keep the names up to date as the texts
// change. A name that changes is announced to the accessibility bus by Qt
// (a name-changed event), so the turn caption, the year and the season are
// reported to a screen reader as soon as they change.

class QString;

namespace orvanta::ui {

class Form1;
class FormSensou;

// Gives the main window the role of a window (a plain top-level widget would
// be read as a "filler"). Call before the window is created; once is enough.
void InstallAccessibleRoles();
// Names that never change: the command buttons by their captions, the status
// panel, the map strip. Call once, after the window is laid out.
void NameMainWindowControls(Form1& form);
// Brings the names of the map (castle buttons with their owner and troops,
// owner and troop labels, year, season) and of the status panel (each value
// with its caption) up to date with what the labels show. Only names that
// changed are set, so only real changes are announced.
void UpdateMainWindowNames(Form1& form);
// The battle window's names and counts, each with its side.
void UpdateBattleNames(FormSensou& form);

// A command caption as it is read out: without the ideographic spaces that
// spread it over the button ("開　墾" is read "開墾").
QString SpokenCaption(const QString& caption);

}  // namespace orvanta::ui
