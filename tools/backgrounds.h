#pragma once

// Helpers shared by the background pictures.

#include "canvas.h"

#include <cstdint>
#include <initializer_list>

struct ColourStop {
    std::int64_t at; // position, 0..256
    Colour colour;
};

// The colour at t (0..256) along stops sorted by position.
Tint gradientAt(std::initializer_list<ColourStop> stops, std::int64_t t);

ImageData drawNightSky();
ImageData drawWood();
ImageData drawDawn();
