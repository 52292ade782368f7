#pragma once

// Every service the game uses: the window and its pages, images and drawing, input,
// time, sound, window services, files and folders.

#include "platform/core/colour.h"
#include "platform/core/draw.h"
#include "platform/core/events.h"
#include "platform/core/image.h"
#include "platform/core/pages.h"
#include "platform/core/primitives.h"
#include "platform/files.h"

#include <cstdint>
#include <string>

// The window. openScreen opens it centred with both pages 0xFF000000.
void openScreen(std::int32_t width, std::int32_t height);
// A picture of that size will be created soon: its memory may be made ahead, on another
// thread, while the window opens. Nothing else changes.
void expectPicture(std::int32_t width, std::int32_t height);
// 0 or 1 (anything else is ignored): where drawing without a target goes.
void setWorkPage(std::int32_t page);
// Copies the work page to the visible page and shows it.
void presentWorkPage();

// Input. pollEvent takes the oldest queued event into record, or returns false and
// leaves record as it was.
bool pollEvent(InputEvent& record);
// PC set-1 scancodes; Escape is 1. False outside 0 to 127.
bool isKeyDown(std::int32_t scancode);
// Returns once an event is queued or the window's picture must be shown again; may also
// return early, for input that made no event.
void waitForInput();

// Time, sound, ending.
void sleepMs(std::int32_t ms);
void beep();
[[noreturn]] void exitProgram(std::int32_t status = 0);

// Window services. The handle is what the Windows calls of the widgets take.
void* getWindowHandle();
void getWindowPosition(std::int16_t& x, std::int16_t& y);
void moveWindow(std::int32_t x, std::int32_t y);
// Where a press of any button drags the window (picture pixels; NoPixels for nowhere). Where
// the system moves windows itself (Wayland), such a press starts its move at once and
// moveWindow does nothing; elsewhere nothing changes and the drag goes by moveWindow.
void setWindowDragArea(const PixelRect& area);
