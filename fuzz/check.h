#pragma once

#include <cstdio>

// A check on the behaviour under test. A failure names its line, so that scripts/fuzz can
// tell it from a crash, and ends the run as a crash, which libFuzzer keeps as a finding.
// beforeFailedCheck, when set, runs first: a target may find that its own set-up broke.
inline void (*beforeFailedCheck)() = nullptr;

inline void check(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (ok) return;
    if (beforeFailedCheck) beforeFailedCheck();
    std::fprintf(stderr, "failed check at %s:%d\n", file, line);
    __builtin_trap();
}
