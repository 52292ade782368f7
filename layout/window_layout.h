#pragma once

#include <cstdint>

// Where everything stands in the game's window, in pixels, origin top-left, y downwards.
// The game, its widgets and the picture tool all place things by these values, so the
// header stands on its own and needs no library.

inline constexpr std::int32_t WindowWidth = 648, WindowHeight = 511;

// The chrome: the title bar covers rows 0 to TitleBarRows - 1, the border the outer
// StripThickness columns on the left and right and as many rows at the bottom.
inline constexpr std::int32_t TitleBarRows = 27;
inline constexpr std::int32_t StripThickness = 4;

// The title-bar buttons, in columns counted back from the window's right edge w: the
// minimize box spans w - 55 to w - 29 and the close box w - 29 to w - 3, so both outlines
// share column w - 29; both boxes span rows TitleButtonTop to TitleButtonBottom.
inline constexpr std::int32_t MinimizeBoxFromRight = 55;
inline constexpr std::int32_t CloseBoxFromRight = 29;
inline constexpr std::int32_t CloseBoxRightFromRight = 3;
inline constexpr std::int32_t TitleButtonTop = 1, TitleButtonBottom = 20;

// The pointer's title strip: rows TitleStripTop to TitleStripBottom, three rows deeper than the
// bar; row 0 is nobody's. The drag band and the hover outlines take the pointer on all of them. The
// board's two rules meet on its last row: a pointer on row 30 does not move the marker (pointerY <=
// 30 is the strip), yet a press with the pointer there plays (only pointerY < 30 is ignored).
inline constexpr std::int32_t TitleStripTop = 1, TitleStripBottom = 30;

// The skins: the background fills the inside of the chrome exactly; the field holds the board.
inline constexpr std::int32_t BackgroundX = StripThickness, BackgroundY = TitleBarRows;
inline constexpr std::int32_t BackgroundWidth = WindowWidth - 2 * StripThickness;
inline constexpr std::int32_t BackgroundHeight = WindowHeight - TitleBarRows - StripThickness;
inline constexpr std::int32_t FieldX = 139, FieldY = 106;
inline constexpr std::int32_t FieldWidth = 369, FieldHeight = 318;

// The pieces: column c, row r (0 at the bottom) stands at
// (PieceLeft + PieceStep * c, PieceTop + PieceStep * (5 - r)).
inline constexpr std::int32_t PieceLeft = 148, PieceTop = 117, PieceStep = 52;
// The pointer is over column c from HoverStripLeft + PieceStep * c on, PieceStep columns wide.
inline constexpr std::int32_t HoverStripLeft = 142;
// The marker above the field, where a falling piece also starts.
inline constexpr std::int32_t MarkerY = 60;
// A falling piece moves FallPixelsPerStep rows a frame from MarkerY, its last frame at rest
// at depth (0 the top row, 5 the bottom one).
inline constexpr std::int32_t FallPixelsPerStep = 3;
constexpr std::int32_t fallFrames(std::int32_t depth) {
    return (PieceTop + PieceStep * depth - MarkerY) / FallPixelsPerStep + 1;
}
inline constexpr std::int32_t LongestFallFrames = fallFrames(5); // into an empty column
// The result pictures, below the field.
inline constexpr std::int32_t ResultY = 450;
inline constexpr std::int32_t WinPictureX = 165, LostPictureX = 225, DrawPictureX = 233;

// The sizes of the fixed pictures, as the picture tool draws them and start-up makes their
// slots.
struct PictureSize {
    std::int32_t width, height;
};
inline constexpr PictureSize PieceSize{40, 40};
inline constexpr PictureSize ButtonIconSize{23, 21};
inline constexpr PictureSize ArrowSize{50, 46}, HoverArrowSize{53, 49};
inline constexpr PictureSize WinPictureSize{321, 35}, LostPictureSize{251, 40},
    DrawPictureSize{229, 40};

// The two toggle buttons, side by side in the bottom-right corner.
inline constexpr std::int32_t SettingsButtonX = 582, IconButtonX = 614, ButtonY = 479;
inline constexpr std::int32_t ButtonWidth = 27, ButtonHeight = 25;
// A press in the buttons' corner never plays: pointerY >= ButtonCornerTop (one row above the
// buttons) and pointerX > ButtonCornerLeft (two columns left of the first, not included).
inline constexpr std::int32_t ButtonCornerTop = 478, ButtonCornerLeft = 580;
