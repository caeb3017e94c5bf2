#pragma once
// The font configuration the program gives fontconfig before the application
// is created.
//
// Qt lists every installed font once it needs any text, and fontconfig first
// reads its whole configuration and every font folder's list: on a desktop
// with a few thousand fonts that is most of the start-up, for one face the
// game draws with. So the game hands fontconfig a configuration of its own:
// only the folders of its face and of a second Japanese face to fall back
// on, the system's cache folders (so the folders' font lists are read, not
// scanned) and the system's rendering rules (hinting, antialiasing,
// synthetic bold), so that the face is drawn exactly as with every font.
//
// The first start-up looks the face up in the full configuration, asking
// fontconfig for the game's families in order (never for the list of every
// font), and remembers in a small file under the user's cache folder which
// files it found and what the lookup depended on (font_cache.h). Later
// start-ups that find everything still as remembered skip the full
// configuration altogether. Anything doubtful (no record, a changed font,
// configuration or environment, a damaged record or face file, a face that
// cannot draw the game's characters) takes the full way again.
//
// The configuration is this process's alone: nothing is written to the
// user's or the system's fontconfig files and no environment variable is
// set, so the rest of the desktop and every program started from the game
// see every font as before.

namespace orvanta::ui {

enum class FontStart {
  Quick,  // the remembered face, checked, without the full configuration
  Full,   // the full configuration loaded and the face looked up in it
};

// Sets up fontconfig for this process; call it once, before the application
// is created. Returns which way was taken.
FontStart PrepareFontConfiguration();

}  // namespace orvanta::ui
