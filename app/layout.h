#pragma once

#include <cstdint>

// Where the game puts things, in the pixels of its window. The picture tool draws res/ for
// these places too, so they stand in a header of their own that needs no library.
inline constexpr std::int32_t WindowWidth = 648;
inline constexpr std::int32_t WindowHeight = 511;
inline constexpr std::int32_t BackgroundX = 4, BackgroundY = 27;
inline constexpr std::int32_t FieldX = 139, FieldY = 106;
