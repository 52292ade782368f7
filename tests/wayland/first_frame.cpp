// Watches a program's first frame from outside on a wlroots compositor: starts the program,
// then copies the output's frames through screencopy, each as soon as the last is in, until
// the output's pixel (X, Y) (in the output's own pixels) has the colour the program's first
// frame gives it. Prints the program's process id at once, then the time from the start to
// the colour seen and how many frames were copied until then.
//   vorn_wayland_first_frame X Y RRGGBB PROGRAM [ARGS...]
// The program gets VORN_TIMING=<start in ns since the epoch>, the same start.

#include "screencopy-client-protocol.h"
#include "shm_buffer.h"

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::int64_t nowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

struct Probe {
    wl_shm* shm = nullptr;
    wl_output* output = nullptr;
    zwlr_screencopy_manager_v1* manager = nullptr;
    ShmBuffer copy;
    std::uint32_t format = 0;
    bool yInvert = false;
    enum { Waiting, Ready, Failed } state = Waiting;
};

void buffer(void* data, zwlr_screencopy_frame_v1* frame, std::uint32_t format, std::uint32_t width,
            std::uint32_t height, std::uint32_t stride) {
    auto& probe = *static_cast<Probe*>(data);
    // One buffer for every copy while the output keeps its size.
    if (!probe.copy.buffer || probe.copy.width != int(width) || probe.copy.height != int(height) ||
        probe.copy.stride != int(stride) || probe.format != format) {
        if (probe.copy.buffer) {
            wl_buffer_destroy(probe.copy.buffer);
            munmap(probe.copy.pixels, std::size_t(probe.copy.stride) * probe.copy.height);
        }
        probe.copy = makeShmBuffer(probe.shm, width, height, stride, format);
        probe.format = format;
    }
    if (!probe.copy.buffer) {
        probe.state = Probe::Failed;
        return;
    }
    zwlr_screencopy_frame_v1_copy(frame, probe.copy.buffer);
}
void flags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t value) {
    static_cast<Probe*>(data)->yInvert = value & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}
void ready(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
    static_cast<Probe*>(data)->state = Probe::Ready;
}
void failed(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Probe*>(data)->state = Probe::Failed;
}
const zwlr_screencopy_frame_v1_listener frameListener = {buffer, flags, ready, failed};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& probe = *static_cast<Probe*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0)
        probe.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, wl_output_interface.name) == 0 && !probe.output)
        probe.output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0)
        probe.manager = static_cast<zwlr_screencopy_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

// The colour at (X, Y) of the last copy, or -1 outside it or in a format we do not read.
long pixelAt(const Probe& probe, int x, int y) {
    const ShmBuffer& copy = probe.copy;
    if (x < 0 || y < 0 || x >= copy.width || y >= copy.height) return -1;
    if (probe.format != WL_SHM_FORMAT_XRGB8888 && probe.format != WL_SHM_FORMAT_ARGB8888) return -1;
    const int row = probe.yInvert ? copy.height - 1 - y : y;
    const auto* line = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const char*>(copy.pixels) + std::size_t(row) * copy.stride);
    return long(line[x] & 0xFFFFFF);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s X Y RRGGBB PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int px = std::atoi(argv[1]), py = std::atoi(argv[2]);
    const long want = std::strtol(argv[3], nullptr, 16);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return 1;
    Probe probe;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &probe);
    wl_display_roundtrip(display);
    if (!probe.shm || !probe.output || !probe.manager) {
        std::fprintf(stderr, "vorn_wayland_first_frame: the compositor offers no screencopy\n");
        return 1;
    }

    const std::int64_t start = nowNs();
    const pid_t child = fork();
    if (child == 0) {
        wl_display_disconnect(display);
        setenv("VORN_TIMING", std::to_string(start).c_str(), 1);
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    std::printf("pid %d\n", int(child));
    std::fflush(stdout);

    const std::int64_t limit = start + 20'000'000'000LL;
    for (int frames = 1; nowNs() < limit; ++frames) {
        probe.state = Probe::Waiting;
        zwlr_screencopy_frame_v1* frame =
            zwlr_screencopy_manager_v1_capture_output(probe.manager, 0, probe.output);
        zwlr_screencopy_frame_v1_add_listener(frame, &frameListener, &probe);
        while (probe.state == Probe::Waiting)
            if (wl_display_dispatch(display) == -1) return 1;
        zwlr_screencopy_frame_v1_destroy(frame);
        if (probe.state == Probe::Failed) continue;
        if (pixelAt(probe, px, py) != want) continue;
        std::printf("visible %.1f ms\nframes %d\n", double(nowNs() - start) / 1e6, frames);
        return 0;
    }
    std::printf("not seen\n");
    return 1;
}
