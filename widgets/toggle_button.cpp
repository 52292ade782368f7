#include "widgets/toggle_button.h"

namespace {

std::int32_t iconOffset(std::int32_t requested, std::int32_t faceSide, std::int32_t iconSide) {
    // A 16-pixel icon on a 40-pixel face gets offset 12; an icon larger than the face gets a
    // negative one.
    return requested == CentreOffset ? (faceSide - iconSide) / 2 : requested;
}

void drawRow(ToggleButton& button, std::int32_t row, std::uint32_t alpha) {
    drawLine(button.faceImage, -1, row, button.width - 1, row, splitWithAlpha(button, alpha));
}

// Both sides of the face are non-zero whenever it exists; the height check only keeps a
// hand-edited record from dividing by zero.
bool canRender(const ToggleButton& button) {
    return button.faceImage && button.height != 0;
}

} // namespace

// Starts from a fresh record, which forgets an earlier face without releasing it; destroyButton
// belongs before a second create.
void ToggleButton::create(std::int32_t newX, std::int32_t newY, std::int32_t newWidth,
                          std::int32_t newHeight, Image newIcon, Colour newColour,
                          std::int32_t newIconX, std::int32_t newIconY,
                          std::uint8_t newHideBackdrop) {
    *this = ToggleButton{};
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    hideBackdrop = newHideBackdrop;
    colour = newColour;
    icon = newIcon;
    if (icon) {
        imageSize(icon, iconWidth, iconHeight);
        // Centring is worked out only here, from the width and height set above. setIcon and
        // setSize keep these offsets.
        iconX = iconOffset(newIconX, width, iconWidth);
        iconY = iconOffset(newIconY, height, iconHeight);
    }
    // With a zero side there is no face, and the drawing code skips it.
    if (width != 0 && height != 0) {
        faceImage = createImage(width, height, MaskColour);
        renderOffLook();
    }
}

void ToggleButton::renderOffLook() {
    if (!canRender(*this)) return;
    splitInto(*this, colour);
    std::int32_t step = 255 / height;
    for (std::int32_t i = 0; i <= height + 1; ++i) {
        drawRow(*this, i, alphaBase + std::uint32_t(i * step) + 1);
    }
    if (icon) putImage(faceImage, iconX, iconY, icon, PutAdd, 255);
}

void ToggleButton::renderOnLook() {
    if (!canRender(*this)) return;
    splitInto(*this, colour);
    std::int32_t step = 255 / height;
    // Row 0 is left as it was.
    for (std::int32_t i = 0; i <= height + 1; ++i) {
        drawRow(*this, i + 1, alphaBase - std::uint32_t(i * step));
    }
    if (icon) putImage(faceImage, iconX + 1, iconY + 1, icon, PutAdd, 255);
}

void ToggleButton::renderFace() {
    if (state == 1) {
        renderOnLook();
    } else {
        renderOffLook();
    }
}

void ToggleButton::drawButton() {
    // Comes before the face and reaches one column further left, so it surrounds the face instead
    // of covering it.
    if (!hideBackdrop) fillBox(nullptr, x - 1, y, x + width, y + height, backdropColour);
    if (faceImage) putImage(nullptr, x, y, faceImage, PutAlpha, 255);
}

std::int32_t ToggleButton::handleButtonEvent(const InputEvent& event) {
    if (event.kind == MouseMove) {
        pointerX = event.x;
        pointerY = event.y;
    }
    // Only a release can toggle, judged by the position of the last move, so moves must reach the
    // button too. Where the press began is not recorded.
    if (event.kind != ButtonRelease) return 0;
    // Both ends included: the area reaches one column and one row beyond the face.
    bool inside = x <= pointerX && pointerX <= std::int64_t(x) + width && y <= pointerY &&
                  pointerY <= std::int64_t(y) + height;
    if (!inside) return 0;
    state ^= 1;
    renderFace();
    // Tells the caller that state has changed; every other path returns 0.
    return 1;
}

void ToggleButton::setIcon(Image newIcon, std::int32_t destroyOld) {
    // Never destroy the picture that is about to become the icon.
    if (destroyOld == 1 && icon && icon != newIcon) destroyImage(icon);
    icon = newIcon;
    if (icon) {
        imageSize(icon, iconWidth, iconHeight);
    } else {
        // No icon, no size; the renderers test icon itself and do not read these.
        iconWidth = -1;
        iconHeight = -1;
    }
    renderFace();
}

void ToggleButton::setBackdropColour(Colour newColour) {
    // The face does not contain this colour; drawButton reads it directly.
    backdropColour = newColour;
    renderFace();
}

void ToggleButton::setColour(Colour newColour) {
    colour = newColour;
    renderFace();
}

void ToggleButton::setPosition(std::int32_t newX, std::int32_t newY) {
    // Moves both the drawn place and the area that handleButtonEvent tests.
    x = newX;
    y = newY;
    renderFace();
}

void ToggleButton::setSize(std::int32_t newWidth, std::int32_t newHeight) {
    // A zero side is ignored outright, keeping the old face and size.
    if (newWidth == 0 || newHeight == 0) return;
    if (faceImage) destroyImage(faceImage);
    faceImage = createImage(newWidth, newHeight, MaskColour);
    width = newWidth;
    height = newHeight;
    // Clears the whole page, not just the button's area, so whatever else was drawn there must be
    // drawn again.
    clearWorkPage();
    renderFace();
}

// The icon is left alone. With faceImage null, drawButton and the renderers skip the face, and
// setSize can make a new one.
void ToggleButton::destroyButton() {
    if (faceImage) destroyImage(faceImage);
    faceImage = nullptr;
}
