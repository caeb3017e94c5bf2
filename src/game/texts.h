#pragma once
// Texts the rules and the windows both show, formed in one place.

#include <string>

namespace orvanta {

struct Module1;
struct MapView;
struct StatusView;

// A number as plain decimal digits (a minus sign when negative).
std::u32string DecimalText(int value);
// The season's character: 1 秋, 2 冬, 3 春, 4 夏.
std::u32string SeasonText(int season);
// The first two characters of the name of the head holding province p.
std::u32string OwnerShortName(const Module1& state, int province);
// The name without its last two characters (the given name).
std::u32string FamilyPart(const std::u32string& name);

// What the map shows of the position: owner and troops under every castle,
// the year and the season.
MapView MapViewOf(const Module1& state);
// What the status panel shows: CurrentProvince's castle and values, and the
// name of the head of ActingDaimyo.
StatusView StatusViewOf(const Module1& state);

// The end window's result text (its year, then its lines) as a screen reader
// speaks it: the year read as a year, the lines as sentences
// (「1593年、伊達政宗は滅亡した」).
std::u32string SpokenResultText(const std::u32string& resultText);

// UTF-8 form of a text, for output outside the windows.
std::string ToUtf8(const std::u32string& text);

}  // namespace orvanta
