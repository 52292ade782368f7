// What the tests' virtual pointer and keyboard share: the connection with its globals, and
// the commands they run from their arguments or from standard input.
#pragma once

#include <wayland-client.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

inline std::uint32_t nowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

// Binds the global name to bound where it is the first of the interface wanted; true then.
template <class Proxy>
bool bindFirst(wl_registry* registry, std::uint32_t name, const char* interface,
               const wl_interface& wanted, std::uint32_t version, Proxy*& bound) {
    if (bound || std::strcmp(interface, wanted.name) != 0) return false;
    bound = static_cast<Proxy*>(wl_registry_bind(registry, name, &wanted, version));
    return true;
}

inline void ignoreGlobalRemove(void*, wl_registry*, std::uint32_t) {}

// The connection, its globals given to listener with data, after roundTrips round trips (a
// second one for the events of the globals bound in the first); null, said on stderr, where
// there is no display.
inline wl_display* connectWithGlobals(const char* program, const wl_registry_listener& listener,
                                      void* data, int roundTrips) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: no Wayland display\n", program);
        return nullptr;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &listener, data);
    for (int i = 0; i < roundTrips; ++i) wl_display_roundtrip(display);
    return display;
}

// Runs the command at words[at] and moves at past it; false for one it does not know.
using DeviceCommand = std::function<bool(const std::vector<std::string>& words, std::size_t& at)>;

inline std::vector<std::string> splitWords(const char* line) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = line;; ++c) {
        if (*c && *c != ' ' && *c != '\t' && *c != '\n') {
            word += *c;
        } else {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (!*c) return words;
        }
    }
}

// Every command of words ("sleep MS" among them), then a round trip; false on one that
// cannot be done or a lost connection.
inline bool runWords(const char* program, wl_display* display, const DeviceCommand& run,
                     const std::vector<std::string>& words) {
    for (std::size_t at = 0; at < words.size();) {
        const std::string command = words[at];
        if (command == "sleep") {
            const int ms = at + 1 < words.size() ? std::atoi(words[at + 1].c_str()) : 0;
            const timespec pause = {ms / 1000, (ms % 1000) * 1'000'000L};
            nanosleep(&pause, nullptr);
            at += 2;
        } else if (!run(words, at)) {
            std::fprintf(stderr, "%s: cannot do %s\n", program, command.c_str());
            return false;
        }
    }
    return wl_display_roundtrip(display) != -1;
}

// The commands given as arguments, or else those on standard input, a line at a time,
// each line answered with "ok" once the compositor has taken it. The exit status.
inline int runCommands(const char* program, wl_display* display, int argc, char** argv,
                       const DeviceCommand& run) {
    if (argc > 1)
        return runWords(program, display, run, std::vector<std::string>(argv + 1, argv + argc)) ? 0
                                                                                                : 1;
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        if (!runWords(program, display, run, splitWords(line))) return 1;
        std::printf("ok\n");
        std::fflush(stdout);
    }
    return 0;
}
