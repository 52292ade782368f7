#include "tone.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A tone is a run of samples above a tenth of the loudest one, with no gap longer than this.
constexpr double ToneGapMs = 20;
constexpr double LoudFraction = 0.1;
// The envelope, measured as the largest sample of each period, may dip this much while it
// rises or falls, and may take no single step larger than the other figure.
constexpr double EnvelopeDip = 0.02;
constexpr double EnvelopeJump = 0.35;
// Between the ramps each period keeps at least this much of the peak.
constexpr double HeldLevel = 0.9;
// Outside the tones, as a fraction of the loudest tone's peak.
constexpr double StrayFraction = 0.01;
// A sine changes by at most 2 pi f A / rate between samples; this much more is allowed.
constexpr double StepSlack = 1.25;

double magnitude(double v) {
    return std::fabs(v);
}

double largestIn(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double most = 0;
    for (std::size_t i = from; i < to && i < x.size(); ++i) most = std::max(most, magnitude(x[i]));
    return most;
}

// The mean period between positive-going zero crossings, placed between samples by linear
// interpolation; periods far from the median (a gap, a glitch) are left out, so that a fault
// of the level does not read as one of the pitch.
double pitchOf(const std::vector<double>& x, std::size_t first, std::size_t last, int rate) {
    std::vector<double> periods;
    double previous = -1;
    for (std::size_t i = first + 1; i <= last; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double at = double(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (previous >= 0) periods.push_back(at - previous);
            previous = at;
        }
    }
    if (periods.empty()) return 0;
    std::vector<double> sorted = periods;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2),
                     sorted.end());
    const double median = sorted[sorted.size() / 2];
    double sum = 0;
    int count = 0;
    for (double p : periods) {
        if (p > 0.5 * median && p < 1.5 * median) {
            sum += p;
            ++count;
        }
    }
    return count > 0 && sum > 0 ? count * double(rate) / sum : 0;
}

// Walks the envelope one period at a time from the tone's start (or back from its end) into
// it, for the ramp's length: true when it only grows, but for a small dip, and never jumps.
bool steadyRamp(const std::vector<double>& x, const Tone& tone, double period, double rampSamples,
                bool fromStart) {
    double before = 0; // silence outside the tone
    for (int k = 0; double(k) * period < rampSamples; ++k) {
        const auto near = std::size_t(std::llround(double(k) * period));
        const auto far = std::size_t(std::llround(double(k + 1) * period));
        std::size_t from, to;
        if (fromStart) {
            from = tone.first + near;
            to = std::min(tone.first + far, tone.last + 1);
        } else {
            if (far > tone.last + 1 - tone.first) return false;
            from = tone.last + 1 - far;
            to = tone.last + 1 - near;
        }
        if (from >= to) return false;
        const double level = largestIn(x, from, to) / tone.peak;
        if (level < before - EnvelopeDip || level - before > EnvelopeJump) return false;
        before = std::max(before, level);
    }
    return true;
}

bool levelHoldsBetweenRamps(const std::vector<double>& x, const Tone& tone, double period,
                            double rampSamples) {
    const double start = double(tone.first) + rampSamples;
    const double end = double(tone.last + 1) - rampSamples;
    if (end - start < period) return false;
    for (double at = start; at + period <= end; at += period) {
        const auto from = std::size_t(std::llround(at));
        const auto to = std::size_t(std::llround(at + period));
        if (largestIn(x, from, to) < HeldLevel * tone.peak) return false;
    }
    return true;
}

} // namespace

bool parseSampleFormat(const std::string& name, SampleFormat& format) {
    std::string n;
    for (char c : name)
        if (c != '_') n += char(std::tolower(static_cast<unsigned char>(c)));
    const struct {
        const char* name;
        SampleFormat format;
    } known[] = {
        {"u8", {SampleFormat::Unsigned, 1, false}},    {"s8", {SampleFormat::Signed, 1, false}},
        {"s16le", {SampleFormat::Signed, 2, false}},   {"s16be", {SampleFormat::Signed, 2, true}},
        {"u16le", {SampleFormat::Unsigned, 2, false}}, {"u16be", {SampleFormat::Unsigned, 2, true}},
        {"s32le", {SampleFormat::Signed, 4, false}},   {"s32be", {SampleFormat::Signed, 4, true}},
        {"f32le", {SampleFormat::Float, 4, false}},    {"f32be", {SampleFormat::Float, 4, true}},
        {"floatle", {SampleFormat::Float, 4, false}},  {"floatbe", {SampleFormat::Float, 4, true}},
    };
    for (const auto& k : known) {
        if (n == k.name) {
            format = k.format;
            return true;
        }
    }
    return false;
}

std::vector<std::vector<double>> decodeSamples(const std::vector<std::uint8_t>& bytes,
                                               const SampleFormat& format, int channels) {
    std::vector<std::vector<double>> out(std::size_t(std::max(channels, 0)));
    if (channels <= 0 || format.bytes <= 0) return out;
    const std::size_t frameBytes = std::size_t(format.bytes) * std::size_t(channels);
    const std::size_t frames = bytes.size() / frameBytes;
    const int bits = format.bytes * 8;
    const double scale = std::ldexp(1.0, bits - 1);
    for (auto& channel : out) channel.reserve(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const std::uint8_t* p = bytes.data() + f * frameBytes + std::size_t(c * format.bytes);
            std::uint32_t raw = 0;
            for (int b = 0; b < format.bytes; ++b) {
                const int shift = format.bigEndian ? (format.bytes - 1 - b) * 8 : b * 8;
                raw |= std::uint32_t(p[b]) << shift;
            }
            double v;
            if (format.kind == SampleFormat::Float) {
                float f32;
                std::memcpy(&f32, &raw, sizeof f32);
                v = std::isfinite(f32) ? double(f32) : 0.0;
            } else if (format.kind == SampleFormat::Unsigned) {
                v = (double(raw) - scale) / scale;
            } else {
                const std::int64_t sign = std::int64_t(1) << (bits - 1);
                const std::int64_t value = (std::int64_t(raw) ^ sign) - sign;
                v = double(value) / scale;
            }
            out[std::size_t(c)].push_back(v);
        }
    }
    return out;
}

double sampleStep(const SampleFormat& format) {
    if (format.kind == SampleFormat::Float) return 1.0 / 32768;
    return std::ldexp(1.0, 1 - format.bytes * 8);
}

bool ToneAnalysis::ok() const {
    for (const Tone& t : tones)
        if (!t.pitchOk || !t.lengthOk || !t.risesSteadily || !t.fallsSteadily || !t.levelHolds)
            return false;
    return silentElsewhere && noClicks;
}

namespace {

using Runs = std::vector<std::pair<std::size_t, std::size_t>>;

// Runs of loud samples, split where they pause for longer than a tone would.
Runs loudRuns(const std::vector<double>& x, int rate, double loudest) {
    Runs runs;
    const auto gap = std::size_t(ToneGapMs * rate / 1000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (magnitude(x[i]) <= LoudFraction * loudest) continue;
        if (runs.empty() || i - runs.back().second > gap) {
            runs.push_back({i, i});
        } else {
            runs.back().second = i;
        }
    }
    return runs;
}

// Run k as a tone: its own tenth, looked for up to halfway to its neighbours, its pitch,
// length and ramps.
Tone toneOf(const std::vector<double>& x, int rate, const ToneRules& rules, const Runs& runs,
            std::size_t k) {
    const double rampSamples = rules.rampMs * rate / 1000;
    Tone tone;
    tone.peak = largestIn(x, runs[k].first, runs[k].second + 1);
    const std::size_t lo = k == 0 ? 0 : (runs[k - 1].second + runs[k].first) / 2;
    const std::size_t hi =
        k + 1 == runs.size() ? x.size() - 1 : (runs[k].second + runs[k + 1].first) / 2;
    tone.first = runs[k].first;
    tone.last = runs[k].second;
    for (std::size_t i = lo; i <= hi; ++i) {
        if (magnitude(x[i]) > LoudFraction * tone.peak) {
            tone.first = std::min(tone.first, i);
            tone.last = std::max(tone.last, i);
        }
    }
    tone.lengthMs = double(tone.last - tone.first + 1) * 1000 / rate;
    tone.hz = pitchOf(x, tone.first, tone.last, rate);
    tone.pitchOk = std::fabs(tone.hz - rules.hz) <= rules.hz * rules.hzTolerance;
    tone.lengthOk = std::fabs(tone.lengthMs - rules.lengthMs) <= rules.lengthToleranceMs;
    const double period = rate / (tone.hz > 0 ? tone.hz : rules.hz);
    tone.risesSteadily = steadyRamp(x, tone, period, rampSamples, true);
    tone.fallsSteadily = steadyRamp(x, tone, period, rampSamples, false);
    tone.levelHolds = levelHoldsBetweenRamps(x, tone, period, rampSamples);
    return tone;
}

} // namespace

ToneAnalysis analyseTones(const std::vector<double>& x, int rate, const ToneRules& rules) {
    ToneAnalysis result;
    const double loudest = largestIn(x, 0, x.size());
    const double floor = 2 * rules.quantum;
    const Runs runs = loudest > floor ? loudRuns(x, rate, loudest) : Runs{};
    for (std::size_t k = 0; k < runs.size(); ++k)
        result.tones.push_back(toneOf(x, rate, rules, runs, k));

    // The tones with their ramps are sound; everything else should be silence.
    const double rampSamples = rules.rampMs * rate / 1000;
    double tonePeak = 0;
    std::vector<bool> inTone(x.size(), false);
    for (const Tone& t : result.tones) {
        tonePeak = std::max(tonePeak, t.peak);
        const auto margin = std::size_t(std::ceil(rampSamples));
        const std::size_t from = t.first > margin ? t.first - margin : 0;
        const std::size_t to = std::min(x.size(), t.last + 1 + margin);
        std::fill(inTone.begin() + std::ptrdiff_t(from), inTone.begin() + std::ptrdiff_t(to), true);
    }
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!inTone[i]) result.strayLevel = std::max(result.strayLevel, magnitude(x[i]));
    result.silentElsewhere = result.strayLevel <= std::max(StrayFraction * tonePeak, floor);

    const double pi = std::acos(-1.0);
    const double steepest = StepSlack * 2 * pi * rules.hz * tonePeak / rate + floor;
    for (std::size_t i = 1; i < x.size(); ++i)
        result.largestStep = std::max(result.largestStep, magnitude(x[i] - x[i - 1]));
    result.noClicks = result.largestStep <= steepest;
    return result;
}

std::string describe(const ToneAnalysis& a, int rate) {
    std::string out;
    char line[256];
    const auto mark = [](bool ok) { return ok ? "ok" : "FAILS"; };
    for (const Tone& t : a.tones) {
        std::snprintf(line, sizeof line,
                      "tone at %.3f s: %.1f Hz %s, %.2f ms %s, peak %.1f%% of full scale, rise "
                      "%s, fall %s, level %s\n",
                      double(t.first) / rate, t.hz, mark(t.pitchOk), t.lengthMs, mark(t.lengthOk),
                      100 * t.peak, mark(t.risesSteadily), mark(t.fallsSteadily),
                      mark(t.levelHolds));
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "elsewhere: loudest sample %.3f%% of full scale %s; largest step between "
                  "samples %.3f%% %s\n",
                  100 * a.strayLevel, mark(a.silentElsewhere), 100 * a.largestStep,
                  mark(a.noClicks));
    out += line;
    return out;
}
