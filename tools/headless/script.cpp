// The script reader is part of the game library (src/app/script.cpp): the game
// records its runs as scripts and replays them. This file stays so that the
// programs built from this folder's sources keep their list of files.
