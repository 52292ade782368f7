#include "platform/core/tone.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Loudness = 0.25; // of full scale
constexpr int RampMs = 5;

} // namespace

std::vector<std::int16_t> beepTone(int rate) {
    if (rate <= 0) return {};
    const double pi = std::acos(-1.0);
    const std::size_t count = std::size_t(rate) * BeepMs / 1000;
    const std::size_t ramp = std::size_t(rate) * RampMs / 1000;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double edge = double(std::min(i, count - 1 - i));
        const double gain = ramp > 0 && edge < double(ramp) ? edge / double(ramp) : 1.0;
        const double v = std::sin(2.0 * pi * BeepHz * double(i) / rate) * gain * Loudness;
        samples[i] = std::int16_t(std::lround(v * 32767.0));
    }
    return samples;
}
