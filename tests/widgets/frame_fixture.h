#pragma once

#include "platform/headless/headless.h"
#include "widgets/frame_window.h"

#include <gtest/gtest.h>

// A frame on the headless backend, released after each test.
class FrameTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    FrameWindow frame;

    void SetUp() override { installBackend(&backend); }
    void TearDown() override {
        frame.destroyFrame();
        installBackend(nullptr);
    }

    // The frame the game opens.
    void openGameFrame() { frame.create(0, 0, 648, 511, "VORN", 0x000000, 0x000000); }

    static Colour pixel(Image image, std::int32_t x, std::int32_t y) { return image->at(x, y); }
};

// Cases that watch our stand-ins for the Windows calls, which the real calls replace on
// Windows, where they do not run.
using FrameTestOffWindows = FrameTest;

inline InputEvent eventOf(std::int32_t kind, std::int32_t x = 0, std::int32_t y = 0,
                          std::int32_t dx = 0, std::int32_t dy = 0) {
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.dx = dx;
    event.dy = dy;
    return event;
}
