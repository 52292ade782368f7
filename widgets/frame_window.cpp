/*
 * Opens the frame's window and paints its chrome into three pictures kept between passes, which
 * drawFrame then puts on the work page. Both create and setSize go through openWindow, which makes
 * the pictures at the current size and has renderTitleBar fill them. The appearance setters store
 * a value and repaint everything through renderTitleBar. Colours travel through shared split
 * fields in the record, so painting is a strict sequence of splitColour followed by
 * splitWithAlpha.
 */
#include "widgets/frame_window.h"

#include <cstring>

namespace {

constexpr std::uint8_t BackdropAlpha = 0x28;
constexpr std::uint8_t Opaque = 0xFF;

std::int32_t lengthOf(const char* text) {
    return text ? static_cast<std::int32_t>(std::strlen(text)) : 0;
}

void destroyIfPresent(Image& image) {
    if (image) destroyImage(image);
    image = nullptr;
}

} // namespace

// The whole record goes back to its defaults first, so setters must be called after create or
// their values are lost. The reset also forgets picture and icon handles without releasing them; a
// record already in use needs destroyFrame before it.
void FrameWindow::create(std::int32_t x, std::int32_t y, std::int32_t newWidth,
                         std::int32_t newHeight, const char* newTitle, Colour newBarColour,
                         Colour newTitleTextColour) {
    *this = FrameWindow{};
    windowX = x;
    windowY = y;
    width = newWidth;
    height = newHeight;
    title = newTitle;
    titleLength = lengthOf(newTitle);
    barColour = newBarColour;
    titleTextColour = newTitleTextColour;
    openWindow();
}

void FrameWindow::openWindow() {
    if (width == 0 || height == 0) return;
    openScreen(width, height);
    setWorkPage(1);
    windowHandle = static_cast<HWND>(getWindowHandle());
    // Depends on width, as the band ends where the minimize box begins, so each reopening sets it
    // again.
    setWindowDragArea(dragBand());

    if (iconHandle) DestroyIcon(iconHandle);
    iconHandle = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ProgramIconId));
    SendMessageA(windowHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconHandle));

    // Coordinates that add up to 0 keep the window centred where openScreen put it.
    if (std::int64_t(windowX) + windowY != 0) moveWindow(windowX, windowY);

    destroyIfPresent(titleImage);
    destroyIfPresent(sideStripImage);
    destroyIfPresent(bottomStripImage);
    titleImage = createImage(width, height, MaskColour);
    // One picture serves both sides. It is as tall as the window but is put below the title bar,
    // so its last TitleBarRows rows fall outside the page.
    sideStripImage = createImage(StripThickness, height, MaskColour);
    bottomStripImage = createImage(width - 2 * StripThickness, StripThickness, MaskColour);
    renderTitleBar();
}

void FrameWindow::splitColour(Colour colour) {
    splitInto(*this, colour);
}

namespace {

void renderGround(FrameWindow& f) {
    f.splitColour(f.barColour);
    // One row more than the bar's, which the ground then covers.
    for (std::int32_t i = 0; i <= TitleBarRows; ++i) {
        // With alphaBase at its default of 255 the sum is 256, 265, 274 for the first rows, whose
        // low eight bits are 0, 9, 18.
        drawLine(f.titleImage, -1, i, f.width - 1, i, splitWithAlpha(f, f.alphaBase + 9u * i + 1));
    }
    fillBox(f.titleImage, 0, TitleBarRows, f.width - 1, f.height - 1, f.frameColour);
    // The split fields still hold barColour here, so the strips take the bar's colour and not
    // frameColour.
    Colour strip = splitWithAlpha(f, Opaque);
    fillBox(f.bottomStripImage, 0, 0, f.width - 2 * StripThickness - 1, StripThickness - 1, strip);
    fillBox(f.sideStripImage, 0, 0, StripThickness - 1, f.height - 1, strip);
}

void renderButton(FrameWindow& f, std::int32_t left, std::int32_t right, Colour glyphColour,
                  std::int32_t glyphX, std::int32_t glyphY, const char* glyph) {
    f.splitColour(f.buttonBoxColour);
    drawBox(f.titleImage, left, TitleButtonTop, right, TitleButtonBottom,
            splitWithAlpha(f, Opaque));
    f.splitColour(glyphColour);
    drawText(f.titleImage, glyphX, glyphY, glyph, splitWithAlpha(f, Opaque));
}

void renderTitle(FrameWindow& f) {
    // Wide enough that an absurdly long title cannot overflow; the primitives clip.
    std::int64_t textWidth = 8 * std::int64_t(f.titleLength);
    // At width 400 a title of 10 characters is 80 pixels wide and starts at 160; its backdrop runs
    // from 158 to 240. A null title has length 0, which leaves a narrow backdrop at the centre and
    // no text.
    double titleX = double((f.width - textWidth) / 2);
    if (!f.hideTitleBackdrop) {
        f.splitColour(f.titleBackdropColour);
        fillBox(f.titleImage, titleX - 2, 6, titleX + double(textWidth), 21,
                splitWithAlpha(f, BackdropAlpha));
    }
    if (!f.hideTitleText && f.title) {
        f.splitColour(f.titleTextColour);
        drawText(f.titleImage, titleX, 10, f.title, splitWithAlpha(f, Opaque));
    }
}

} // namespace

// Without all three pictures nothing is painted, so setters may run before opening or after
// destroyFrame. The ground must come first, since it is laid over the whole title picture.
void FrameWindow::renderTitleBar() {
    if (!titleImage || !sideStripImage || !bottomStripImage) return;
    renderGround(*this);
    if (!hideClose) {
        renderButton(*this, width - CloseBoxFromRight, width - CloseBoxRightFromRight,
                     closeGlyphColour, width - 18, 6, "x");
    }
    if (!hideMinimize) {
        renderButton(*this, width - MinimizeBoxFromRight, width - CloseBoxFromRight,
                     minimizeGlyphColour, width - 44, 7, "-");
    }
    renderTitle(*this);
}

// Reopening moves the window to windowX and windowY again, which dragging does not update. If
// either size is 0, only the numbers change.
void FrameWindow::setSize(std::int32_t newWidth, std::int32_t newHeight) {
    width = newWidth;
    height = newHeight;
    openWindow();
}

void FrameWindow::setBarColour(Colour colour) {
    barColour = colour;
    renderTitleBar();
}

void FrameWindow::setTitleTextColour(Colour colour) {
    titleTextColour = colour;
    renderTitleBar();
}

void FrameWindow::setTitleBackdropColour(Colour colour) {
    titleBackdropColour = colour;
    renderTitleBar();
}

void FrameWindow::setFrameColour(Colour colour) {
    frameColour = colour;
    renderTitleBar();
}

void FrameWindow::setHoverColour(Colour colour) {
    hoverColour = colour;
    renderTitleBar();
}

void FrameWindow::setButtonBoxColour(Colour colour) {
    buttonBoxColour = colour;
    renderTitleBar();
}

void FrameWindow::setCloseGlyphColour(Colour colour) {
    closeGlyphColour = colour;
    renderTitleBar();
}

void FrameWindow::setMinimizeGlyphColour(Colour colour) {
    minimizeGlyphColour = colour;
    renderTitleBar();
}

// Affects the painting only; hitTest does not read this flag.
void FrameWindow::setHideClose(std::uint8_t hide) {
    hideClose = hide;
    renderTitleBar();
}

void FrameWindow::setHideMinimize(std::uint8_t hide) {
    hideMinimize = hide;
    renderTitleBar();
}

void FrameWindow::setHideTitleText(std::uint8_t hide) {
    hideTitleText = hide;
    renderTitleBar();
}

void FrameWindow::setHideTitleBackdrop(std::uint8_t hide) {
    hideTitleBackdrop = hide;
    renderTitleBar();
}

// The pointer is kept and read at every repaint, while the length is measured only here, so text
// edited in place needs another call.
void FrameWindow::setTitle(const char* newTitle) {
    title = newTitle;
    titleLength = lengthOf(newTitle);
    renderTitleBar();
}

void FrameWindow::destroyFrame() {
    // Cleared as they go, so a second call or a later opening finds nothing to release twice.
    destroyIfPresent(titleImage);
    destroyIfPresent(sideStripImage);
    destroyIfPresent(bottomStripImage);
    if (iconHandle) DestroyIcon(iconHandle);
    iconHandle = nullptr;
}
