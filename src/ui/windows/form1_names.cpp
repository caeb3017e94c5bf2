// What a screen reader reads in the main window: the names of the map formed
// from what its labels show, so that every setter that changes a label only
// has to have the names formed again; the status panel's from the view the
// rules send.

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "form1.h"
#include "qtext.h"
#include "screen_reader.h"
#include "shapes.h"

namespace orvanta::ui {

void Form1::NameControls() {
  for (QPushButton* command : Command1) SetNameIfChanged(command, SpokenCaption(command->text()));
  QFrame* panel = Picture1[0];
  ReadTopToBottom(panel, true);
  SetNameIfChanged(panel, QStringLiteral("国の状況"));
  // Each value is read with its caption, so the captions are not read again.
  for (QLabel* caption : Label10) MarkDecoration(caption);
  MarkDecoration(Line2);
  MarkDecoration(LabelVVer);
  MarkDecoration(ShapeCMask[0]);
  NameMap();
  for (std::size_t k = 0; k < Label9.size(); ++k) {
    SetNameIfChanged(Label9[k], QStringLiteral("%1 --").arg(Label10[k]->text()));
  }
  SetNameIfChanged(Label11, QStringLiteral("城 ----"));
  SetNameIfChanged(Label12, QStringLiteral("大名 ----"));
}

void Form1::NameMap() {
  for (int p = 1; p <= kProvinceCount; ++p) {
    QPushButton* castle = Command2[p - 1];
    const QString owner = Label6[p - 1]->text();
    const QString troops = Label4[p - 1]->text();
    // The button keeps its caption, the castle's name, as its name; what
    // stands under it on the map is its description, read right after it.
    SetDescriptionIfChanged(castle, QStringLiteral("%1 兵 %2").arg(owner, troops));
    SetNameIfChanged(Label6[p - 1], QStringLiteral("%1の城主 %2").arg(castle->text(), owner));
    SetNameIfChanged(Label4[p - 1], QStringLiteral("%1の兵 %2").arg(castle->text(), troops));
  }
  SetNameIfChanged(Label7, QStringLiteral("%1年").arg(Label7->text()));
  // The turn caption (Label1) and the season (Label8) say what they are by
  // their text; Qt announces each change of that text.
}

void Form1::NameStatus(const StatusView& status) {
  SetNameIfChanged(Label11, QStringLiteral("城 %1").arg(ToQString(status.castle)));
  SetNameIfChanged(Label12, QStringLiteral("大名 %1").arg(ToQString(status.head)));
  // Each value with the caption of its row, which the layout fixed.
  for (std::size_t k = 0; k < Label9.size(); ++k) {
    SetNameIfChanged(Label9[k], QStringLiteral("%1 %2").arg(Label10[k]->text(), ToQString(status.values[k])));
  }
}

}  // namespace orvanta::ui
