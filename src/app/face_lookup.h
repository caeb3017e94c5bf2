#pragma once
// Looking the game's face up in fontconfig's full configuration, as the
// first start-up does, and noting everything the lookup depended on.

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>

#include "font_cache.h"
#include "fontconfig_files.h"

namespace orvanta::ui {

// What the player is told when the configuration is one the reading of its
// files does not follow.
inline constexpr const char* kNotFollowed =
    "the font configuration uses what the game's quick start-up does not follow: "
    "every start-up looks the face up among all fonts";

// Whether `font` (a pattern of fontconfig's font set) covers Japanese and
// has every one of the game's characters.
bool DrawsGameText(const FcPattern* font);

// The first of the game's families installed in `config` (the full
// configuration, as fontconfig loaded it in `environment`), with its files,
// the next installed one as the fallback, and what the choice depended on:
// the configuration files and folders as `configured` reads them, the font
// folders, the paths that did not exist. Nothing when none is installed,
// when `configured` does not list exactly what fontconfig read, when a
// file of the player's mixes rules with font choices, or when the face's
// file is not a sound font file or cannot draw the game's characters. In
// the last two cases, and when `configured` differs from what fontconfig
// read, `problem` says why, for the player.
std::optional<RememberedFonts> LookUpFace(FcConfig* config, const FontEnvironment& environment,
                                          const ConfiguredFonts& configured, std::string& problem);

}  // namespace orvanta::ui
