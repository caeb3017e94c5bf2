// The program's pictures, embedded as Qt resources: the map, the two link
// pictures, the victory and defeat pictures and the program icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace orvanta::ui {

enum class Picture { Map, HelpLink, HomeLink, Victory, Defeat };

// The picture for a screen of the given device pixel ratio: the double-size
// drawing (with its device pixel ratio set to 2) where the ratio is above 1,
// else the normal one. Its device-independent size is always the normal size.
QPixmap LoadPicture(Picture picture, qreal devicePixelRatio);

// The same drawing as LoadPicture's, as stored: for the map, its 8-bit
// palette rows, shared with the program's own pages rather than copied.
QImage LoadPictureImage(Picture picture, qreal devicePixelRatio);

// The program icon with all its sizes, each decoded only when asked for.
QIcon ProgramIcon();

}  // namespace orvanta::ui
