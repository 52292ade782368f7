#include "platform/core/tone.h"

#include "platform/core/rounding.h"

#include <algorithm>

namespace {

constexpr double Loudness = 0.25; // of full scale
constexpr int RampMs = 5;
constexpr double Pi = 3.14159265358979323846;

// sin(2 pi turns) for 0 <= turns < 1, by its series near 0 after folding the angle into
// [-pi/2, pi/2]: within 1e-11, far below a 16-bit sample's step, and no maths library.
double sineOfTurns(double turns) {
    double x = 2.0 * Pi * turns;
    if (x > Pi) x -= 2.0 * Pi;  // (-pi, pi]
    if (x > Pi / 2) x = Pi - x; // sin(pi - x) = sin(x)
    if (x < -Pi / 2) x = -Pi - x;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 9; ++n) {
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

} // namespace

std::vector<std::int16_t> beepTone(int rate) {
    if (rate <= 0) return {};
    const std::size_t count = std::size_t(rate) * BeepMs / 1000;
    const std::size_t ramp = std::size_t(rate) * RampMs / 1000;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double edge = double(std::min(i, count - 1 - i));
        const double gain = ramp > 0 && edge < double(ramp) ? edge / double(ramp) : 1.0;
        // The phase in whole turns, counted exactly in samples.
        const std::size_t phase = i * BeepHz % std::size_t(rate);
        const double v = sineOfTurns(double(phase) / rate) * gain * Loudness;
        samples[i] = std::int16_t(roundHalfAway(v * 32767.0));
    }
    return samples;
}
