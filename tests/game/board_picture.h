#pragma once

#include "game/board.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Boards for tests, written as pictures: six rows of seven cells, the top row (row 5)
// first, whitespace ignored. '.' empty, 'X' the human (1), 'O' the computer (-1).
inline Cells boardFromPicture(std::string_view picture) {
    Cells board{};
    std::int32_t seen = 0;
    for (char c : picture) {
        if (c == ' ' || c == '\n') continue;
        const std::int32_t column = seen % Columns;
        const std::int32_t row = Rows - 1 - seen / Columns;
        if (row >= 0) board[cellIndex(column, row)] = c == 'X' ? 1 : c == 'O' ? -1 : 0;
        ++seen;
    }
    return board;
}

struct Piece {
    std::int32_t column;
    std::int32_t row;
    std::int32_t value;
};

inline Cells boardWith(std::initializer_list<Piece> pieces) {
    Cells board{};
    for (const Piece& piece : pieces) board[cellIndex(piece.column, piece.row)] = piece.value;
    return board;
}

// The picture of a board, for failure messages; values other than 0, 1 and -1 show as '?'.
inline std::string pictureOf(const Cells& board) {
    std::string picture = "\n";
    for (std::int32_t row = Rows - 1; row >= 0; --row) {
        for (std::int32_t column = 0; column < Columns; ++column) {
            const std::int32_t cell = board[cellIndex(column, row)];
            picture += cell == 0 ? '.' : cell == 1 ? 'X' : cell == -1 ? 'O' : '?';
        }
        picture += '\n';
    }
    return picture;
}
