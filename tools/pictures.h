#pragma once

// The pictures of res/, each drawn by one function of the tool.

#include "platform/core/image.h"

#include <cstdint>
#include <string>
#include <vector>

struct PictureFile {
    std::string path; // below the output folder, "/"-separated
    std::vector<std::uint8_t> bytes;
};

using PictureList = std::vector<PictureFile>;

// Where the game puts things, in the pixels of its window.
inline constexpr std::int32_t BackgroundX = 4, BackgroundY = 27;
inline constexpr std::int32_t BackgroundWidth = 640, BackgroundHeight = 480;
inline constexpr std::int32_t FieldX = 139, FieldY = 106;
inline constexpr std::int32_t FieldWidth = 369, FieldHeight = 318;
// Hole centres inside a field: (HoleLeft + HoleStep * column, HoleTop + HoleStep * (5 - row)).
inline constexpr std::int32_t HoleLeft = 29, HoleTop = 30, HoleStep = 52;
inline constexpr std::int32_t Columns = 7, Rows = 6;

void addBackgrounds(PictureList& out);
void addFields(PictureList& out);
void addMessages(PictureList& out);
void addArrows(PictureList& out);
void addButtonIcons(PictureList& out);
void addProgramIcons(PictureList& out);

std::vector<std::uint8_t> bmp32(const ImageData& image);
std::vector<std::uint8_t> bmp24(const ImageData& image);
