// The game record moved to game/game.h; this name stays for code that still
// includes it.
#pragma once

#include "game/game.h"
