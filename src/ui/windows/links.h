#pragma once
// The two links of the main window: where they lead, and what the player is
// told when the desktop cannot open them.

#include <QString>
#include <QUrl>

namespace orvanta::ui {

// The help page "ravohelp.htm" in the current working directory, as a local
// file address, so the desktop's handler can only ever open it as a file.
QUrl HelpPageUrl();
// The maker's home page, a setting of the build.
QUrl HomePageUrl();
// The message telling the player which file or address could not be opened.
QString LinkFailureText(const QUrl& url);

}  // namespace orvanta::ui
