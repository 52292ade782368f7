#pragma once

// Checks a recording of the game's sound: where its tones are, their pitch and length,
// whether they start and stop without a click, and that nothing else sounds. Used by
// tone_check on the samples a backend wrote to a file.

#include <cstdint>
#include <string>
#include <vector>

struct SampleFormat {
    enum Kind { Unsigned, Signed, Float };
    Kind kind = Signed;
    int bytes = 2;
    bool bigEndian = false;
};

// "u8", "s8", "s16le", "s16be", "u16le", "u16be", "s32le", "s32be", "f32le", "f32be", in
// either case and also spelled as ALSA does ("S16_LE"). False for anything else.
bool parseSampleFormat(const std::string& name, SampleFormat& format);

// One list of samples in -1 to 1 per channel from interleaved frames; a partial frame at
// the end is left out.
std::vector<std::vector<double>> decodeSamples(const std::vector<std::uint8_t>& bytes,
                                               const SampleFormat& format, int channels);

// The smallest step a sample of this format can take, in the units decodeSamples gives.
double sampleStep(const SampleFormat& format);

struct ToneRules {
    double hz = 1000;
    double hzTolerance = 0.01; // a fraction of hz
    double lengthMs = 250;     // first to last sample above a tenth of the tone's peak
    double lengthToleranceMs = 10;
    double rampMs = 5;            // the envelope's rise at the start and fall at the end
    double quantum = 1.0 / 32768; // one step of the samples, see sampleStep
};

struct Tone {
    std::size_t first = 0, last = 0; // samples above a tenth of the peak
    double peak = 0;
    double hz = 0;
    double lengthMs = 0;
    bool pitchOk = false;
    bool lengthOk = false;
    bool risesSteadily = false; // over the first rampMs, no jump
    bool fallsSteadily = false; // over the last rampMs, no jump
    bool levelHolds = false;    // between the ramps
};

struct ToneAnalysis {
    std::vector<Tone> tones;
    double strayLevel = 0; // the loudest sample outside the tones and their ramps
    bool silentElsewhere = true;
    double largestStep = 0; // between neighbouring samples, anywhere
    bool noClicks = true;   // no step steeper than the tone itself can make
    bool ok() const;
};

ToneAnalysis analyseTones(const std::vector<double>& samples, int rate, const ToneRules& rules);

// The analysis as lines for a person: one per tone, then the silence and the steps.
std::string describe(const ToneAnalysis& analysis, int rate);
