#pragma once
// Conversions between the rules' texts and Qt's.

#include <QString>
#include <string>

namespace orvanta::ui {

inline QString ToQString(const std::u32string& text) { return QString::fromStdU32String(text); }
inline std::u32string ToU32(const QString& text) { return text.toStdU32String(); }

}  // namespace orvanta::ui
