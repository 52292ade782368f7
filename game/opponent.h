#pragma once

#include <cstdint>

// Picks the column for the computer, whose pieces are `turn`, on the live Board: a winning
// drop at once (the lowest such column), otherwise the drop after which the human's best
// reply leaves the shortest longest run, then the fewest replies reaching it, then the
// column nearest the centre, then the lowest column. Returns 0 when no column can take a
// piece. Board and turn are read, never changed.
//
// scoresOut, when given, receives the 7 column scores; -32768 marks a full column. On a
// winning drop the columns before it hold their scores and the winning column and those
// after it hold -32768, since they are never scored.
std::int8_t chooseComputerColumn(std::int16_t* scoresOut = nullptr);
