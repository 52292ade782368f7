#pragma once

#include "layout/window_layout.h"
#include "platform/platform.h"
#include "skins/skin_catalogue.h"
#include "skins/slots.h"
#include "widgets/frame_window.h"
#include "widgets/toggle_button.h"

#include <cstdint>

// The one application object: the window frame, every picture, the two buttons, the
// skins, and the state of the screen.
struct GameApp {
    std::uint8_t splitRed = 0;
    std::uint8_t splitGreen = 0;
    std::uint8_t splitBlue = 0;
    std::int32_t hoveredColumn = 0;
    std::int32_t lastDropResult = 0;
    std::int32_t dropColumn = 0;
    std::int32_t dropDepth = 0;
    std::int32_t gameResult = 0; // 0 none, 1 the human won, 2 the computer won, 3 draw
    std::int32_t iconButtonState = 0;
    std::int32_t settingsShown = 0;
    std::int32_t settingsPress = 0;
    std::int32_t settingsArmed = 0;
    std::int32_t drawFlag = 0;
    Image images[SlotCount] = {};
    FrameWindow frame;
    ToggleButton settingsButton;
    ToggleButton iconButton;
    SkinCatalogue skins;
    // The record pollEvent fills. It keeps the last event taken, which the settings
    // screen reads on every frame.
    InputEvent event;

    GameApp();  // start-up: opens the window, loads every picture, starts a game
    ~GameApp(); // releases the slot images
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
};

// Runs frames until Escape is found down at the end of one.
void runMainLoop(GameApp& app);

// Piece images.
void splitColour(GameApp& app, Colour colour);
void buildPieceImage(GameApp& app, std::int32_t slot, Colour colour);

// Board view. Top-left corner of a piece picture on the window.
std::int32_t pieceX(std::int32_t column);
std::int32_t pieceY(std::int32_t row);
void updateHoveredColumn(GameApp& app);
void drawPieces(GameApp& app);
void drawHoverMarker(GameApp& app);

// Turn sequence.
void handleBoardClick(GameApp& app);
void finishDrop(GameApp& app);
void animateDrop(GameApp& app);
void drawResultPicture(GameApp& app);
