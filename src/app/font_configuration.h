#pragma once
// The font configuration the program gives fontconfig before the application
// is created.
//
// Qt lists every installed font once it needs any text, and fontconfig first
// reads its whole configuration and every font folder's list: on a desktop
// with a few thousand fonts that is most of the start-up, for one face the
// game draws with. So the first start-up looks the face up in the full
// configuration, as any program does, and remembers in a small file under
// the user's cache folder which font file it is and what the lookup depended
// on. Later start-ups that find everything still as remembered hand
// fontconfig a configuration of the program's own: only that face's folder,
// the system's cache folders (so the folder's font list is read, not
// scanned) and the system's rendering rules (hinting, antialiasing, synthetic
// bold), so that the face is drawn exactly as before. Anything doubtful (no
// cache, a changed font or configuration, a malformed file, a face missing
// from the folder) takes the full configuration again.
//
// The configuration is this process's alone: nothing is written to the
// user's or the system's fontconfig files and no environment variable is
// set, so the rest of the desktop and every program started from the game
// see every font as before.

namespace orvanta::ui {

enum class FontStart {
  Quick,  // the remembered face's folder alone
  Full,   // the whole configuration, every installed font (as Qt does itself)
};

// Sets up fontconfig for this process; call it once, before the application
// is created. Returns which way was taken.
FontStart PrepareFontConfiguration();

}  // namespace orvanta::ui
