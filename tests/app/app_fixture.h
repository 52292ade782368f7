#pragma once

#include "app/game_app.h"
#include "game/board.h"
#include "platform/core/bmp.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// A game on the headless backend, in a folder of its own that is both its working
// directory and its executable folder.
class AppTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    std::filesystem::path dir;
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(VORN_TEST_TMP) / "app" /
              (std::string(info->test_suite_name()) + "." + info->name());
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

    void start() { app = std::make_unique<GameApp>(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runFrame(*app);
    }

    // The first movement only sets the reference and the next comes as MouseEnter;
    // after this, every movement is a MouseMove.
    void primePointer() {
        backend.movePointer(1, 300);
        backend.movePointer(2, 300);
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

    Colour shown(std::int32_t x, std::int32_t y) const { return backend.shownPixel(x, y); }

private:
    std::filesystem::path previousDir_;
};
