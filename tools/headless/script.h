// The script language lives with the game (app/script.h), which writes and
// replays recordings in it.
#pragma once

#include "app/script.h"
