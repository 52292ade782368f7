#include "app/game_app.h"

#include "platform/core/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t DiscRadius = 20;
constexpr double PeakAlpha = 167.0;

// The disc's flat middle ends where b reaches S * S; S also sets the number of sheen steps.
const std::int32_t S = std::int32_t(roundHalfAway(std::sqrt(5.0 * DiscRadius)));

void drawDisc(GameApp& app, Image image) {
    const Colour rgb = splitWithAlpha(app, 0);
    for (std::int32_t x = 0; x < 2 * DiscRadius; ++x) {
        for (std::int32_t y = 0; y < 2 * DiscRadius; ++y) {
            // Centred on (20, 19): the disc is cut by one pixel on the right and at the top.
            std::int32_t b = DiscRadius * DiscRadius - (x - DiscRadius) * (x - DiscRadius) -
                             (y - DiscRadius + 1) * (y - DiscRadius + 1);
            if (b < 0) continue;
            b = std::min(b, S * S);
            const double g = double(b) / S / S;
            const Colour alpha = Colour(roundHalfAway(PeakAlpha * g * g * g));
            setPixel(image, x, y, alpha << 24 | rgb);
        }
    }
}

// Ever smaller white circles, all touching the top edge, each written over the last.
void drawSheen(Image image) {
    const std::int32_t n = std::int32_t(roundHalfAway(DiscRadius - S / 2.0));
    for (std::int32_t i = 0; i <= n; ++i) {
        const Colour alpha = Colour(i * ((300 - i) / DiscRadius));
        fillCircle(image, DiscRadius, n - i, n - i, alpha << 24 | 0xFFFFFF);
    }
}

} // namespace

void splitColour(GameApp& app, Colour colour) {
    splitInto(app, colour);
}

void buildPieceImage(GameApp& app, std::int32_t slot, Colour colour) {
    splitColour(app, colour);
    drawDisc(app, app.images[slot]);
    drawSheen(app.images[GlossImage]);
}
