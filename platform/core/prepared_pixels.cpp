#include "platform/core/prepared_pixels.h"

#if defined(__linux__)
#include <system_error>
#include <thread>
#endif

#if defined(__linux__)

namespace {

struct Block {
    std::size_t count = 0;
    std::vector<Colour> pixels; // written only by its thread until that is joined
    std::thread maker;
};

// The game's work page, its frame's chrome (both the window's size) and its two skins.
constexpr int MaxBlocks = 4;

struct Prepared {
    Block blocks[MaxBlocks];
    int used = 0;
};

// Never destroyed: a thread object still running at exit would end the program.
Prepared& prepared() {
    static Prepared* p = new Prepared;
    return *p;
}

} // namespace

void preparePixels(std::size_t count) {
    Prepared& p = prepared();
    if (p.used == MaxBlocks || count == 0) return;
    Block& block = p.blocks[p.used];
    block.count = count;
    try {
        // Plain faults, not one call that maps it all: that call holds the process's memory
        // map for its whole length, and the waiting caller needs it too.
        block.maker = std::thread([&block] { block.pixels.assign(block.count, 0xFF000000); });
    } catch (const std::system_error&) {
        return; // no thread: nothing made ahead
    }
    ++p.used;
}

bool takePreparedPixels(std::vector<Colour>& pixels, std::size_t count) {
    Prepared& p = prepared();
    for (int i = 0; i < p.used; ++i) {
        Block& block = p.blocks[i];
        if (block.count != count || !block.maker.joinable()) continue;
        block.maker.join();
        pixels = std::move(block.pixels);
        block.pixels = {};
        return true;
    }
    return false;
}

void dropPreparedPixels() {
    Prepared& p = prepared();
    for (int i = 0; i < p.used; ++i) {
        Block& block = p.blocks[i];
        if (block.maker.joinable()) block.maker.join();
        block = Block{};
    }
    p.used = 0;
}

#else

void preparePixels(std::size_t) {}

bool takePreparedPixels(std::vector<Colour>&, std::size_t) {
    return false;
}

void dropPreparedPixels() {}

#endif
