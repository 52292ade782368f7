#pragma once

#include "platform/core/colour.h"

#include <cstddef>
#include <vector>

// Memory for large pictures made ahead, each block on a thread of its own, while the caller
// waits for something else (the window opening): fresh memory costs the kernel a page fault
// for every 4 KiB, and a picture of the same size created later takes a block made already.
// Where threads are not to be had, nothing is made ahead and pictures get fresh memory.

// Starts making a block of count pixels of 0xFF000000; at most a few at a time.
void preparePixels(std::size_t count);
// Moves a block of count pixels into pixels, once it is made; false where none was prepared.
bool takePreparedPixels(std::vector<Colour>& pixels, std::size_t count);
// Waits for the blocks still being made and frees those not taken.
void dropPreparedPixels();
