// A picture of weston's output through its own screenshot interface (weston --debug), as a
// binary PPM. Weston's client for it writes a PNG that takes the fourth byte of each pixel
// for alpha, which a window's XRGB buffer leaves undefined: here only the colours count.
//   vorn_weston_shot PICTURE.ppm

#include "shm_buffer.h"
#include "weston-screenshooter-client-protocol.h"

#include <cstdio>
#include <cstring>

namespace {

// Has the compositor copy its output into a shared-memory buffer, then writes that copy out as RGB
// triples. One Shot is the data of the registry, output and screenshooter listeners: the registry
// callback stores the proxies, the mode event the size, and the done event ends the wait in main.
// The order matters: the size must be known before the buffer is made, and the buffer must exist
// before the shot is requested.
struct Shot {
    wl_shm* shm = nullptr;
    wl_output* output = nullptr;
    weston_screenshooter* shooter = nullptr;
    int width = 0, height = 0;
    bool done = false;
};

void geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t) {}
void mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
          std::int32_t) {
    auto& shot = *static_cast<Shot*>(data);
    // An output may announce modes it is not using; taking one of those would give the buffer the
    // wrong size.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    shot.width = width;
    shot.height = height;
}
void outputDone(void*, wl_output*) {}
void scale(void*, wl_output*, std::int32_t) {}
void named(void*, wl_output*, const char*) {}
const wl_output_listener outputListener = {.geometry = geometry,
                                           .mode = mode,
                                           .done = outputDone,
                                           .scale = scale,
                                           .name = named,
                                           .description = named};

void shotDone(void* data, weston_screenshooter*) {
    static_cast<Shot*>(data)->done = true;
}
const weston_screenshooter_listener shooterListener = {shotDone};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& shot = *static_cast<Shot*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0)
        shot.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, wl_output_interface.name) == 0 && !shot.output) {
        // Only the first output is bound, since a second one's mode event would overwrite the same
        // width and height.
        shot.output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        wl_output_add_listener(shot.output, &outputListener, &shot);
    } else if (std::strcmp(interface, weston_screenshooter_interface.name) == 0)
        shot.shooter = static_cast<weston_screenshooter*>(
            wl_registry_bind(registry, name, &weston_screenshooter_interface, 1));
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE.ppm\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return 1;
    Shot shot;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &shot);
    wl_display_roundtrip(display);
    // The first round trip delivers the globals, and the handler binds them; this one delivers the
    // mode event of the output just bound. Without it the size would still be 0 and the check
    // below would fail.
    wl_display_roundtrip(display);
    if (!shot.shm || !shot.output || !shot.shooter || shot.width <= 0 || shot.height <= 0) {
        std::fprintf(stderr, "vorn_weston_shot: no weston screenshooter (weston --debug)\n");
        return 1;
    }
    // Four bytes a pixel and no padding between rows, so the pixels can later be read as one run
    // of width * height values.
    const ShmBuffer copy =
        makeShmBuffer(shot.shm, shot.width, shot.height, shot.width * 4, WL_SHM_FORMAT_XRGB8888);
    if (!copy.buffer) return 1;
    weston_screenshooter_add_listener(shot.shooter, &shooterListener, &shot);
    weston_screenshooter_shoot(shot.shooter, shot.output, copy.buffer);
    // Dispatching sends the queued request and runs shotDone; the pixels are read only after that.
    while (!shot.done)
        if (wl_display_dispatch(display) == -1) return 1;

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    std::fprintf(out, "P6\n%d %d\n255\n", shot.width, shot.height);
    for (int i = 0; i < shot.width * shot.height; ++i) {
        const std::uint32_t p = copy.pixels[i];
        // Each cast keeps the low byte: 0xFF336699 gives 0x33, 0x66 and 0x99, and the top byte is
        // dropped.
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                      static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    // Closing flushes what is still buffered, so a failure there also gives status 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
