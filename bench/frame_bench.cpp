// Drawing, one whole frame, picture loading and start-up, each beside the memcpy of the
// same bytes that it is measured against.

#include "app/game_app.h"
#include "app/harness.h"
#include "game/board.h"
#include "platform/core/bmp.h"
#include "platform/core/pages.h"
#include "platform/harness.h"
#include "platform/headless/headless.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder with the game's pictures that is both the working and the executable folder; the
// process's own, as another run of the benchmarks at the same time would remove a shared one.
struct GameFolder {
    fs::path dir = fs::temp_directory_path() / ("vorn_bench." + std::to_string(getpid()));
    fs::path previous = fs::current_path();

    GameFolder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_directory_symlink(fs::path(VORN_SOURCE_DIR) / "res", dir / "res");
        fs::current_path(dir);
        overrideExecutableFolder(dir.string());
    }
    ~GameFolder() {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
};

Image pattern(std::int32_t side) {
    Image image = createImage(side, side * 3 / 4, 0);
    for (std::size_t i = 0; i < image->pixels.size(); ++i)
        image->pixels[i] = Colour(i * 2654435761u) | 0x40000000u;
    markChanged(*image);
    return image;
}

void putImageOn(benchmark::State& state, PutMode mode) {
    const std::int32_t side = std::int32_t(state.range(0));
    Image source = pattern(side);
    Image target = createImage(side, side * 3 / 4, 0xFF336699);
    for (auto _ : state) {
        putImage(target, 0, 0, source, mode, 255);
        benchmark::DoNotOptimize(target->pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(source->pixels.size() * 4));
    destroyImage(source);
    destroyImage(target);
}

void BM_PutOpaque(benchmark::State& state) {
    putImageOn(state, PutOpaque);
}
void BM_PutAlpha(benchmark::State& state) {
    putImageOn(state, PutAlpha);
}
void BM_PutAdd(benchmark::State& state) {
    putImageOn(state, PutAdd);
}

void BM_MemcpyImage(benchmark::State& state) {
    const std::int32_t side = std::int32_t(state.range(0));
    std::vector<Colour> from(std::size_t(side) * std::size_t(side * 3 / 4), 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Colour));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.size() * 4));
}

// 640 x 480 and 40 x 30.
BENCHMARK(BM_PutOpaque)->Arg(640)->Arg(40);
BENCHMARK(BM_PutAlpha)->Arg(640)->Arg(40);
BENCHMARK(BM_PutAdd)->Arg(640)->Arg(40);
BENCHMARK(BM_MemcpyImage)->Arg(640)->Arg(40);

// The game on the headless backend with a full board and its result showing.
struct FullBoardGame {
    GameFolder folder;
    HeadlessBackend backend;
    std::unique_ptr<GameApp> app;

    FullBoardGame() {
        installBackend(&backend);
        app = std::make_unique<GameApp>();
        for (std::int32_t cell = 0; cell < 42; ++cell)
            Board[cell] = (cell / 2 + cell / 6) % 2 ? 1 : -1;
        syncDisplayBoard();
        turn = 0;
        app->gameResult = 3;
    }
    ~FullBoardGame() {
        app.reset();
        installBackend(nullptr);
    }
};

// Everything a board frame draws: the clear, the chrome, background and field, both
// buttons, 42 pieces with their sheen and the result picture, run onto the work page.
void BM_WholeBoardFrame(benchmark::State& state) {
    FullBoardGame game;
    setWorkPageSkipping(false);
    for (auto _ : state) {
        clearWorkPage();
        game.app->frame.drawFrame();
        putImage(nullptr, BackgroundX, BackgroundY, game.app->images[BackgroundImage], PutOpaque,
                 255);
        putImage(nullptr, FieldX, FieldY, game.app->images[FieldImage], PutOpaque, 255);
        game.app->settingsButton.drawButton();
        game.app->iconButton.drawButton();
        drawPieces(*game.app);
        drawResultPicture(*game.app);
        flushWorkPage();
        benchmark::DoNotOptimize(workPageAsIs().pixels.data());
    }
    setWorkPageSkipping(true);
}

// A main-loop frame that repeats the last one: recorded, compared, not run.
void BM_RepeatedBoardFrame(benchmark::State& state) {
    FullBoardGame game;
    runLoopPass(*game.app);
    for (auto _ : state) runLoopPass(*game.app);
}

// A main-loop frame in which only the marker moved to the next column: run and shown only
// where the marker was and is.
void BM_MarkerMovedFrame(benchmark::State& state) {
    FullBoardGame game;
    turn = 1;
    game.app->gameResult = 0;
    runLoopPass(*game.app);
    for (auto _ : state) {
        game.app->hoveredColumn = game.app->hoveredColumn == 2 ? 3 : 2;
        runLoopPass(*game.app);
    }
}

// The same after an idle moment, in which the work page left its pixels to the window: the
// picture is taken back from the window first.
HeadlessBackend* idleBackend = nullptr;

void BM_MarkerMovedAfterIdleness(benchmark::State& state) {
    FullBoardGame game;
    idleBackend = &game.backend;
    turn = 1;
    game.app->gameResult = 0;
    runLoopPass(*game.app);
    for (auto _ : state) {
        leaveWorkPageToWindow([](Colour* to, std::int32_t width, std::int32_t height) {
            return idleBackend->readShownPicture(to, width, height);
        });
        game.app->hoveredColumn = game.app->hoveredColumn == 2 ? 3 : 2;
        runLoopPass(*game.app);
    }
    if (game.backend.pictureReads == 0)
        state.SkipWithError("the work page never left its pixels to the window");
    idleBackend = nullptr;
}

void BM_MemcpyPage(benchmark::State& state) {
    std::vector<Colour> from(648 * 511, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Colour));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_WholeBoardFrame);
BENCHMARK(BM_RepeatedBoardFrame);
BENCHMARK(BM_MarkerMovedFrame);
BENCHMARK(BM_MarkerMovedAfterIdleness);
BENCHMARK(BM_MemcpyPage);

void BM_LoadBmp640x480x24(benchmark::State& state) {
    GameFolder folder;
    ImageData picture;
    picture.width = 640;
    picture.height = 480;
    picture.pixels.assign(640 * 480, 0xFF808080);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = 0xFF000000 | Colour(i * 40503u);
    const auto bytes = encodeBmp24(picture);
    const fs::path path = folder.dir / "picture.bmp";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Image image = createImage(640, 480, 0);
    for (auto _ : state) {
        if (!loadBmp(path.string().c_str(), image)) {
            state.SkipWithError("the picture did not load");
            break;
        }
    }
    destroyImage(image);
}

void BM_MemcpyBmpBytes(benchmark::State& state) {
    std::vector<std::uint8_t> from(640 * 480 * 3 + 54, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_LoadBmp640x480x24);
BENCHMARK(BM_MemcpyBmpBytes);

// From nothing to the first picture shown: the window, every picture of res/, the piece
// images, one frame.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    GameFolder folder;
    for (auto _ : state) {
        HeadlessBackend backend;
        installBackend(&backend);
        auto app = std::make_unique<GameApp>();
        runLoopPass(*app);
        benchmark::DoNotOptimize(backend.shows);
        app.reset();
        installBackend(nullptr);
    }
    state.SetLabel("headless");
}

BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
