#pragma once

// The turn timer lives with the panels, since the phone frame's top bar shows
// one too; the match screen's files keep reaching it by this name.
#include "panels/TurnTimer.h"
