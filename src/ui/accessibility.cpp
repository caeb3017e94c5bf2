#include "accessibility.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "form1.h"
#include "form_sensou.h"

namespace orvanta::ui {
namespace {

// Sets the name only when it changes: Qt announces every call.
void SetName(QWidget* widget, const QString& name) {
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

void SetDescription(QWidget* widget, const QString& description) {
  if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

QAccessibleInterface* MainWindowFactory(const QString&, QObject* object) {
  if (auto* form = qobject_cast<Form1*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(&MainWindowFactory);
    return true;
  }();
  (void)installed;
}

QString SpokenCaption(const QString& caption) {
  QString spoken = caption;
  spoken.remove(QChar(0x3000));
  return spoken;
}

void NameMainWindowControls(Form1& form) {
  for (QPushButton* command : form.Command1) SetName(command, SpokenCaption(command->text()));
  SetName(form.Picture1[0], QStringLiteral("国の状況"));
  // The white strip behind the links shows nothing.
  SetName(form.LabelVVer, QStringLiteral("余白"));
  UpdateMainWindowNames(form);
}

void UpdateMainWindowNames(Form1& form) {
  for (std::size_t i = 0; i < form.Command2.size(); ++i) {
    QPushButton* castle = form.Command2[i];
    const QString owner = form.Label6[i]->text();
    const QString troops = form.Label4[i]->text();
    // The button keeps its caption as its name; what stands under it on the
    // map is its description, read right after the name.
    SetDescription(castle, QStringLiteral("%1 兵 %2").arg(owner, troops));
    SetName(form.Label6[i], QStringLiteral("%1の城主 %2").arg(castle->text(), owner));
    SetName(form.Label4[i], QStringLiteral("%1の兵 %2").arg(castle->text(), troops));
  }
  SetName(form.Label7, QStringLiteral("%1年").arg(form.Label7->text()));
  // The turn caption (Label1) and the season (Label8) say what they are by
  // their text; Qt announces each change of that text.

  SetName(form.Label11, QStringLiteral("城 %1").arg(form.Label11->text()));
  SetName(form.Label12, QStringLiteral("大名 %1").arg(form.Label12->text()));
  for (std::size_t k = 0; k < form.Label9.size(); ++k) {
    SetName(form.Label9[k], QStringLiteral("%1 %2").arg(form.Label10[k]->text(), form.Label9[k]->text()));
  }
}

void UpdateBattleNames(FormSensou& form) {
  SetName(&form, QStringLiteral("合戦"));
  SetName(form.Label1, QStringLiteral("攻撃側 %1").arg(form.Label1->text()));
  SetName(form.Label3, QStringLiteral("攻撃側の城 %1").arg(form.Label3->text()));
  SetName(form.Label5, QStringLiteral("攻撃側の兵 %1").arg(form.Label5->text()));
  SetName(form.Label2, QStringLiteral("守備側 %1").arg(form.Label2->text()));
  SetName(form.Label4, QStringLiteral("守備側の城 %1").arg(form.Label4->text()));
  SetName(form.Label6, QStringLiteral("守備側の兵 %1").arg(form.Label6->text()));
}

}  // namespace orvanta::ui
