// Orvanta: a turn-based strategy game of feudal Japan.

#include <QApplication>

#include "command_line.h"
#include "font_configuration.h"
#include "game_session.h"
#include "platform_choice.h"
#include "program.h"

int main(int argc, char* argv[]) {
  // --help, --version and mistakes are answered before the application
  // exists, so that they need no display.
  const auto commandLine = orvanta::ui::ParseCommandLine(orvanta::ui::ArgumentList(argc, argv));
  if (const auto status = orvanta::ui::AnswerCommandLine(commandLine)) return *status;
  orvanta::ui::PrepareFontConfiguration();
  const auto app = orvanta::ui::CreateApplication(argc, argv);
  orvanta::ui::SetUpApplication(ORVANTA_APP_ID);
  orvanta::ui::GameSession session(commandLine);
  session.Start();
  return orvanta::ui::RunProgram(*app, session.Window());
}
