/*
 * Searches two drops deep on copies of the live board: one for the side to move, then each
 * possible answer. An immediate four ends the search; otherwise the answers are condensed into one
 * negative score per column, and the highest wins.
 */
#include "game/opponent.h"

#include "game/board.h"

#include <algorithm>

namespace {

constexpr std::int16_t Unplayable = -32768;

struct ReplySummary {
    std::int8_t longestRun = 0;
    std::int8_t count = 0;
};

// The longest run the human can have after any one reply, and how many replies reach it.
ReplySummary summariseReplies(const Cells& candidate, std::int32_t human) {
    ReplySummary summary;
    Cells reply;
    for (std::int8_t column = 0; column < Columns; ++column) {
        reply = candidate;
        if (dropPiece(reply, human, column) == 0) continue;
        const auto run = std::int8_t(longestRun(reply, human));
        if (run > summary.longestRun) summary.longestRun = run;
    }
    // A second pass is needed because the count is only meaningful once the maximum over all
    // replies is known. With no reply possible, both fields stay 0.
    for (std::int8_t column = 0; column < Columns; ++column) {
        reply = candidate;
        if (dropPiece(reply, human, column) == 0) continue;
        if (longestRun(reply, human) == summary.longestRun) ++summary.count;
    }
    return summary;
}

std::int16_t replyScore(ReplySummary summary, std::int8_t column) {
    const std::int32_t distance = column > 3 ? column - 3 : 3 - column;
    // The weights keep the criteria in strict order: count adds at most 70 and distance at most 3.
    // Run 3, two replies, column 5 gives -(300 + 20 + 2) = -322.
    return std::int16_t(-(100 * summary.longestRun + 10 * summary.count + distance));
}

} // namespace

std::int8_t chooseComputerColumn(std::int16_t* scoresOut) {
    std::int16_t scores[Columns];
    std::fill(std::begin(scores), std::end(scores), Unplayable);
    std::int16_t best = Unplayable;
    std::int8_t chosen = -1;
    Cells candidate;
    for (std::int8_t column = 0; column < Columns; ++column) {
        candidate = Board;
        if (dropPiece(candidate, turn, column) != 0) {
            if (longestRun(candidate, turn) > 3) {
                chosen = column;
                break;
            }
            scores[column] = replyScore(summariseReplies(candidate, -turn), column);
        }
        if (scores[column] > best) best = scores[column];
    }
    // find returns the first match, so ties go to the lowest column.
    if (chosen < 0) chosen = std::int8_t(std::find(scores, scores + Columns, best) - scores);
    if (scoresOut != nullptr) std::copy(std::begin(scores), std::end(scores), scoresOut);
    return chosen;
}
