// A whole frame shown at 2x: its device pixels made from the picture, beside a memcpy of as
// many bytes as the 2x window holds.

#include "platform/core/scale.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t PictureW = 648, PictureH = 511, S = 2;
constexpr std::size_t DevicePixels = std::size_t(PictureW * S) * std::size_t(PictureH * S);

void BM_ScaledFrame2x(benchmark::State& state) {
    std::vector<Colour> picture(std::size_t(PictureW) * PictureH);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = Colour(i * 2654435761u);
    std::vector<Colour> device(DevicePixels);
    for (auto _ : state) {
        scaleRows(picture.data(), PictureW, PictureW, PictureH, S, device.data(),
                  std::size_t(PictureW * S));
        benchmark::DoNotOptimize(device.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(DevicePixels * 4));
}
BENCHMARK(BM_ScaledFrame2x);

void BM_MemcpyScaledWindow(benchmark::State& state) {
    std::vector<Colour> from(DevicePixels, 0xFF102030), to(DevicePixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), DevicePixels * sizeof(Colour));
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(DevicePixels * 4));
}
BENCHMARK(BM_MemcpyScaledWindow);

} // namespace
