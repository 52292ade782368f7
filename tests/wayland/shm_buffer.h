// A wl_shm buffer in memory of our own (memfd), for the probes and the reference window.
#pragma once

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};

// A buffer of the given format and size, or one with no wl_buffer when memory fails.
inline ShmBuffer makeShmBuffer(wl_shm* shm, int width, int height, int stride,
                               std::uint32_t format) {
    ShmBuffer made;
    const int size = stride * height;
    const int fd = memfd_create("vorn-probe", MFD_CLOEXEC);
    if (fd < 0) return made;
    if (ftruncate(fd, size) != 0) {
        close(fd);
        return made;
    }
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return made;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    made.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    wl_shm_pool_destroy(pool);
    close(fd);
    made.pixels = static_cast<std::uint32_t*>(memory);
    made.width = width;
    made.height = height;
    made.stride = stride;
    return made;
}
