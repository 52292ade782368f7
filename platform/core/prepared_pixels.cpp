#include "platform/core/prepared_pixels.h"

#if defined(__linux__)
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#endif

#if defined(__linux__)

namespace {

// One block's making, shared with its thread. Whoever comes first makes it: the thread, or
// the caller that needs it before the thread has begun (on a busy machine a thread may wait
// long for a processor), which then leaves the thread nothing to do.
struct Job {
    std::size_t count = 0;
    std::atomic<bool> claimed{false};
    std::vector<Colour> pixels; // written only by whoever claimed it
};

struct Block {
    std::shared_ptr<Job> job;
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

void make(Job& job) {
    job.pixels.assign(job.count, 0xFF000000);
}

} // namespace

void preparePixels(std::size_t count) {
    Prepared& p = prepared();
    if (p.used == MaxBlocks || count == 0) return;
    Block& block = p.blocks[p.used];
    block.job = std::make_shared<Job>();
    block.job->count = count;
    try {
        // Plain faults, not one call that maps it all: that call holds the process's memory
        // map for its whole length, and the waiting caller needs it too.
        block.maker = std::thread([job = block.job] {
            if (!job->claimed.exchange(true)) make(*job);
        });
    } catch (const std::system_error&) {
        block.job.reset();
        return; // no thread: nothing made ahead
    }
    ++p.used;
}

bool takePreparedPixels(std::vector<Colour>& pixels, std::size_t count) {
    Prepared& p = prepared();
    for (int i = 0; i < p.used; ++i) {
        Block& block = p.blocks[i];
        if (!block.job || block.job->count != count) continue;
        if (block.job->claimed.exchange(true)) {
            block.maker.join(); // making it already: soon done
        } else {
            make(*block.job);
            block.maker.detach(); // it will find the block made
        }
        pixels = std::move(block.job->pixels);
        block = Block{};
        return true;
    }
    return false;
}

void dropPreparedPixels() {
    Prepared& p = prepared();
    for (int i = 0; i < p.used; ++i) {
        Block& block = p.blocks[i];
        // One not begun yet is left to end on its own, with nothing to make.
        if (block.job && block.job->claimed.exchange(true))
            block.maker.join();
        else if (block.maker.joinable())
            block.maker.detach();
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
