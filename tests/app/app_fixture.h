#pragma once

#include "app/game_app.h"
#include "app/harness.h"
#include "game/board.h"
#include "platform/core/bmp.h"
#include "platform/harness.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// Raw input for any headless backend, taken by the next frame.

// The first movement only sets the reference and the next comes as MouseEnter; after
// these two, every movement is a MouseMove.
inline void primeMoves(HeadlessBackend& backend) {
    backend.movePointer(1, 300);
    backend.movePointer(2, 300);
}

// A key down and up again before any frame takes them.
inline void tapKey(HeadlessBackend& backend, std::int32_t scancode) {
    backend.keyDown(scancode);
    backend.keyUp(scancode);
}

// A game on the headless backend, in a folder of its own that is both its working
// directory and its executable folder.
class AppTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    std::filesystem::path dir;
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        enterFolder(std::string(info->test_suite_name()) + "." + info->name());
    }

    // Makes dir a fresh folder of that name below the tests' own, the working directory and
    // the executable folder, and installs the backend; TearDown undoes it.
    void enterFolder(const std::string& name) {
        dir = std::filesystem::path(VORN_TEST_TMP) / "app" / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        overrideExecutableFolder(dir.string());
        installBackend(&backend);
    }

    void TearDown() override {
        app.reset();
        installBackend(nullptr);
        std::filesystem::current_path(previousDir_);
    }

    // A solid picture file of the given size and colour, below dir.
    void writePicture(const std::string& path, std::int32_t w, std::int32_t h, Colour colour) {
        ImageData image;
        image.width = w;
        image.height = h;
        image.pixels.assign(std::size_t(w) * std::size_t(h), colour);
        std::filesystem::create_directories((dir / path).parent_path());
        const auto bytes = encodeBmp32(image);
        std::ofstream(dir / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The three result pictures, at the sizes of their slots.
    void writeResultPictures(Colour win, Colour lost, Colour draw) {
        writePicture("res/message/win.bmp", 321, 35, win);
        writePicture("res/message/lost.bmp", 251, 40, lost);
        writePicture("res/message/draw.bmp", 229, 40, draw);
    }

    void start() { app = std::make_unique<GameApp>(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runLoopPass(*app);
    }

    void primePointer() {
        primeMoves(backend);
        frames(1);
    }

    // Moves the pointer and lets one frame take the movement.
    void pointTo(std::int32_t x, std::int32_t y) {
        backend.movePointer(x, y);
        frames(1);
    }

    void clickAt(std::int32_t x, std::int32_t y) {
        pointTo(x, y);
        backend.click();
        frames(2);
    }

    // A press and its release a second after the last input, so that they never pair up
    // into a double click.
    void pressAt(std::int32_t x, std::int32_t y, std::int32_t button = ButtonLeft) {
        backend.clockMs += 1000;
        pointTo(x, y);
        backend.press(button);
        frames(1);
        backend.release(button);
        frames(1);
    }

    // A key held down for one frame, then let go for one.
    void pressKey(std::int32_t scancode) {
        backend.keyDown(scancode);
        frames(1);
        backend.keyUp(scancode);
        frames(1);
    }

    Colour shown(std::int32_t x, std::int32_t y) const { return backend.shownPixel(x, y); }

  private:
    std::filesystem::path previousDir_;
};

// Cases that watch our stand-ins for the Windows calls, which the real calls replace on
// Windows, where they do not run.
using AppTestOffWindows = AppTest;
