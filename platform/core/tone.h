#pragma once

#include <cstdint>
#include <vector>

// The beep every backend that makes its own sound plays: 1000 Hz for 250 ms.
inline constexpr int BeepHz = 1000;
inline constexpr std::uint32_t BeepMs = 250;

// The beep as 16-bit mono samples at rate samples a second. Short ramps at both ends are
// part of its 250 ms and keep it from clicking.
std::vector<std::int16_t> beepTone(int rate);
