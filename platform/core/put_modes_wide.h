#pragma once

#include "platform/core/colour.h"

#include <cstddef>
#include <cstdint>

// The put modes of put_modes.h on several pixels at a time, where the processor can. Each
// gives exactly the bytes of the plain rule, works from the start of the row and returns how
// many pixels it did (0 where it cannot); the plain rule does the rest.
std::size_t alphaRowWide(Colour* d, const Colour* s, std::size_t count);
std::size_t addRowWide(Colour* d, const Colour* s, std::size_t count, std::int64_t factor);
