#include "core/RunGame.h"

#include <clocale>
#include <optional>

#include "core/FatalError.h"
#include "core/Game.h"
#include "log/Log.h"

int runGame(const PageFactory& makePage) {
  // Protocol strings convert through the locale's character set.
  std::setlocale(LC_ALL, "");

  Game game;
  std::unique_ptr<GamePage> page;
  std::optional<FatalError> error;
  try {
    page = makePage(game);
    game.page(*page);
    game.run();
  } catch (...) {
    // Described while the page still exists: an engine error may refer to
    // memory of a plug-in that goes away with the page.
    error = describeCurrentException();
  }
  page.reset();
  if (!error) {
    return 0;
  }
  logError() << error->message;
  return error->exitStatus;
}
