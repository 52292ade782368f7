#include "game/board.h"
#include "game/opponent.h"

#include <benchmark/benchmark.h>

namespace {

// Positions given as the columns played in order, the human first.
Cells playedBoard(const char* moves) {
    Cells board{};
    std::int32_t side = 1;
    for (const char* move = moves; *move != '\0'; ++move) {
        dropPiece(board, side, std::int8_t(*move - '0'));
        side = -side;
    }
    return board;
}

void chooseOn(benchmark::State& state, const Cells& board) {
    Board = board;
    turn = -1;
    for (auto _ : state) {
        std::int8_t column = chooseComputerColumn();
        benchmark::DoNotOptimize(column);
    }
}

// Every candidate and every reply playable: the full 105 evaluations.
void BM_ChooseEmptyBoard(benchmark::State& state) {
    chooseOn(state, Cells{});
}

void BM_ChooseMidGame(benchmark::State& state) {
    chooseOn(state, playedBoard("3324252141656"));
}

// A drawn-out board with the top two cells of columns 1 and 5 still open.
void BM_ChooseNearlyFull(benchmark::State& state) {
    const std::int32_t pattern[6] = {1, 1, -1, -1, 1, 1};
    Cells board{};
    for (std::int32_t column = 0; column < Columns; ++column) {
        const std::int32_t rows = column == 1 || column == 5 ? 4 : Rows;
        for (std::int32_t row = 0; row < rows; ++row) {
            board[cellIndex(column, row)] = column == 3 ? -pattern[row] : pattern[row];
        }
    }
    chooseOn(state, board);
}

void BM_LongestRun(benchmark::State& state) {
    const Cells board = playedBoard("3324252141656");
    for (auto _ : state) {
        std::uint8_t run = longestRun(board, 1);
        benchmark::DoNotOptimize(run);
    }
}

} // namespace

BENCHMARK(BM_ChooseEmptyBoard);
BENCHMARK(BM_ChooseMidGame);
BENCHMARK(BM_ChooseNearlyFull);
BENCHMARK(BM_LongestRun);
