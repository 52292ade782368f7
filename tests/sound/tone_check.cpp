// tone_check: checks the beeps in a file of raw samples, as a backend's audio output wrote
// them (SDL's disk driver, an ALSA "file" plugin with format raw).
//
//   tone_check --format FORMAT --rate HZ --channels N [--tones COUNT] [--hz HZ] [--ms MS] FILE
//
// FORMAT is u8, s8, s16le, s16be, u16le, u16be, s32le, s32be, f32le or f32be (ALSA's names,
// such as S16_LE or FLOAT_LE, work too); frames are interleaved, N samples each. Each
// channel is checked on its own. A tone is a run of samples above a tenth of the loudest
// one; each must have the pitch --hz (1000 by default) within 1 %, last --ms (250 by
// default) within 10 ms from its first to its last sample above a tenth of its peak, rise
// and fall steadily over its first and last 5 ms (no click), and hold its level between.
// Outside the tones and their ramps no sample may pass 1 % of the tone's peak, and nowhere
// may two neighbouring samples differ by more than the tone itself changes.
//
// Prints one line per tone and one for the rest; exits 0 when every check holds and, with
// --tones, each channel has exactly COUNT tones; 1 when a check fails; 2 on a bad command
// line or an unreadable file.

#include "tone.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "tone_check: %s\nusage: tone_check --format FORMAT --rate HZ --channels N "
                 "[--tones COUNT] [--hz HZ] [--ms MS] FILE\n",
                 why);
    return 2;
}

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == 0 && out > 0;
}

bool count(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == 0 && out >= 0;
}

} // namespace

int main(int argc, char** argv) {
    SampleFormat format;
    bool haveFormat = false;
    double rate = 0;
    long channels = 0, tones = -1;
    ToneRules rules;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--format" && hasValue) {
            haveFormat = parseSampleFormat(argv[++i], format);
            if (!haveFormat) return usage("unknown sample format");
        } else if (arg == "--rate" && hasValue) {
            if (!number(argv[++i], rate)) return usage("bad rate");
        } else if (arg == "--channels" && hasValue) {
            if (!count(argv[++i], channels)) return usage("bad channel count");
        } else if (arg == "--tones" && hasValue) {
            if (!count(argv[++i], tones)) return usage("bad tone count");
        } else if (arg == "--hz" && hasValue) {
            if (!number(argv[++i], rules.hz)) return usage("bad pitch");
        } else if (arg == "--ms" && hasValue) {
            if (!number(argv[++i], rules.lengthMs)) return usage("bad length");
        } else if (!path && arg.rfind("--", 0) != 0) {
            path = argv[i];
        } else {
            return usage(("unexpected " + arg).c_str());
        }
    }
    if (!haveFormat || rate < 1 || channels < 1 || !path)
        return usage("format, rate, channels and file are needed");

    std::ifstream in(path, std::ios::binary);
    if (!in) return usage((std::string("cannot read ") + path).c_str());
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    rules.quantum = sampleStep(format);
    const auto samples = decodeSamples(bytes, format, int(channels));

    bool ok = true;
    for (std::size_t c = 0; c < samples.size(); ++c) {
        const ToneAnalysis analysis = analyseTones(samples[c], int(rate), rules);
        std::printf("channel %zu, %.3f s: %zu tone(s)\n", c + 1, double(samples[c].size()) / rate,
                    analysis.tones.size());
        std::fputs(describe(analysis, int(rate)).c_str(), stdout);
        ok = ok && analysis.ok();
        if (tones >= 0 && analysis.tones.size() != std::size_t(tones)) {
            std::printf("expected %ld tone(s)\n", tones);
            ok = false;
        }
    }
    std::puts(ok ? "tone check: ok" : "tone check: FAILS");
    return ok ? 0 : 1;
}
