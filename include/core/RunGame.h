#ifndef CORE_RUN_GAME_H
#define CORE_RUN_GAME_H

// The program's top level: builds the loop and the page that it drives,
// runs the loop until it stops, deletes the page and reports whatever
// exception ended it on standard error.

#include <functional>
#include <memory>

#include "core/GamePage.h"
#include "core/LoopControl.h"

using PageFactory = std::function<std::unique_ptr<GamePage>(LoopControl& loop)>;

// Returns the process's exit status: 0 after a normal stop, 1 after an error
// (an engine error reported as "OgreException: ...", any other as
// "fatal: ...").
int runGame(const PageFactory& makePage);

#endif
