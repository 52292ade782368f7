#pragma once

// The pictures of res/, each drawn by one function of the tool.

#include "platform/core/image.h"

// The game's own layout, so that each picture fits the place the game gives it: where
// things stand, the sizes of the skins' slots, the board's columns and rows.
#include "game/board.h"
#include "layout/window_layout.h"

#include <cstdint>
#include <string>
#include <vector>

struct PictureFile {
    std::string path; // below the output folder, "/"-separated
    std::vector<std::uint8_t> bytes;
};

using PictureList = std::vector<PictureFile>;

// Hole centres inside a field: (HoleLeft + HoleStep * column, HoleTop + HoleStep * (5 - row)).
inline constexpr std::int32_t HoleLeft = 29, HoleTop = 30, HoleStep = PieceStep;

void addBackgrounds(PictureList& out);
void addFields(PictureList& out);
void addMessages(PictureList& out);
void addArrows(PictureList& out);
void addButtonIcons(PictureList& out);
void addProgramIcons(PictureList& out);

std::vector<std::uint8_t> bmp32(const ImageData& image);
std::vector<std::uint8_t> bmp24(const ImageData& image);
