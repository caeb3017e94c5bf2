// Where each province's castle button and the two labels under it stand on
// the main window's map, in twips (15 twips a pixel at the layout's scale).
// The window lays out its controls from this table, and the picture
// generator warps the map so that each castle's site lies under its button;
// it is plain C++ so that both can include it.
#pragma once

namespace orvanta::ui {

// The button's left and top, and the left of the owner label and of the
// troop label. The owner label's top is the button's bottom edge; the troop
// label shares the owner label's top.
struct CastlePlace {
  int buttonLeft, buttonTop, ownerLeft, troopLeft;
};

inline constexpr int kCastlePlaceCount = 14;

// Provinces 1 to 14, in order.
inline constexpr CastlePlace kCastlePlaces[kCastlePlaceCount] = {
    {3600, 1920, 3480, 4080}, {4560, 2295, 4440, 5040}, {4560, 3675, 4485, 5085},
    {4080, 855, 3960, 4560},  {5760, 3360, 5640, 6240}, {5160, 1440, 5040, 5640},
    {6120, 2280, 6000, 6600}, {6240, 1200, 6120, 6720}, {2610, 1515, 2490, 3090},
    {1440, 1080, 1290, 1890}, {2160, 3360, 2040, 2640}, {1260, 2355, 1140, 1740},
    {240, 2550, 120, 720},    {960, 4200, 840, 1440},
};

// Every castle button's size in twips.
inline constexpr int kCastleButtonWidth = 735, kCastleButtonHeight = 480;

}  // namespace orvanta::ui
