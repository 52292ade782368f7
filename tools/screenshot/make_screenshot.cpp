// Draws the README's screenshot: a game in progress, played by the real game code on the
// headless backend with the pictures of a res folder, its frame written as a PNG.
//   make_screenshot RESFOLDER OUT.png
// The game runs in a scratch folder holding a copy of the pictures, so that its "Option"
// goes there; the virtual clock and the scripted input make the bytes the same every run.

#include "app/game_app.h"
#include "app/harness.h"
#include "platform/harness.h"
#include "platform/headless/headless.h"
#include "tools/screenshot/compact_png.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The skins shown, by name; a missing one falls back to the first of its folder.
constexpr const char* Background = "3-night.bmp";
constexpr const char* Field = "2-amber.bmp";
// The human's columns, each answered by the computer; the game is still open after them.
constexpr std::int32_t HumanColumns[] = {3, 2, 4, 3, 4};
// Where the pointer rests at the end, over the column of the next move.
constexpr std::int32_t NextColumn = 5;

// The position of a skin in the order the game lists its folder: bytes of the names.
std::int32_t skinIndex(const fs::path& folder, const std::string& name) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : std::int32_t(found - names.begin());
}

void putInt32(std::ofstream& out, std::int32_t value) {
    const std::uint32_t v = std::uint32_t(value);
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(bytes, 4);
}

void runFrames(GameApp& app, int n) {
    for (int i = 0; i < n; ++i) runLoopPass(app);
}

// The pointer to a column over the board, by small steps as a hand moves it.
void pointAtColumn(HeadlessBackend& backend, GameApp& app, std::int32_t column) {
    backend.movePointer(pieceX(column) + 20, 80);
    runFrames(app, 1);
}

ImageData playedFrame() {
    HeadlessBackend backend;
    installBackend(&backend);
    setIdleWait(false);
    ImageData frame;
    {
        GameApp app;
        backend.movePointer(1, 300);
        backend.movePointer(2, 300);
        runFrames(app, 2);
        for (std::int32_t column : HumanColumns) {
            backend.clockMs += 1000; // never a double click
            pointAtColumn(backend, app, column);
            backend.press();
            runFrames(app, 1);
            backend.release();
            runFrames(app, 1);
        }
        pointAtColumn(backend, app, NextColumn);
        runFrames(app, 2);
        if (app.gameResult == 0 && backend.width == WindowWidth && backend.height == WindowHeight) {
            frame.width = backend.width;
            frame.height = backend.height;
            frame.pixels = backend.shown;
            for (Colour& c : frame.pixels) c |= 0xFF000000u;
        }
    }
    installBackend(nullptr);
    return frame;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_screenshot RESFOLDER OUT.png\n");
        return 2;
    }
    const fs::path res = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    const fs::path scratch =
        fs::temp_directory_path() / ("vorn-screenshot-" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(scratch, error);
    fs::create_directories(scratch, error);
    fs::copy(res, scratch / "res", fs::copy_options::recursive, error);
    if (error) {
        std::fprintf(stderr, "make_screenshot: cannot copy %s\n", res.string().c_str());
        fs::remove_all(scratch, error);
        return 1;
    }
    {
        std::ofstream option(scratch / "Option", std::ios::binary);
        putInt32(option, skinIndex(res / "bg", Background));
        putInt32(option, skinIndex(res / "field", Field));
    }
    const fs::path previous = fs::current_path();
    fs::current_path(scratch);
    overrideExecutableFolder(scratch.string());
    const ImageData frame = playedFrame();
    fs::current_path(previous);
    fs::remove_all(scratch, error);
    if (frame.pixels.empty()) {
        std::fprintf(stderr, "make_screenshot: the scripted game did not give a frame in play\n");
        return 1;
    }
    const std::vector<std::uint8_t> png = encodeCompactPng(frame);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!file) {
        std::fprintf(stderr, "make_screenshot: cannot write %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
