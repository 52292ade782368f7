#pragma once

// Switches and shortcuts for tests, tools and benchmarks. The game uses none of them.

#include "app/game_app.h"

// One pass of the main loop: one frame drawn and presented, at most one event taken.
void runLoopPass(GameApp& app);
// Whether the main loop waits for input after a pass that took none and changed nothing
// (on by default). Off, it runs every pass as the plain loop does; tests compare the two.
void setIdleWait(bool on);
