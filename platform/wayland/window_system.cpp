#include "platform/wayland/window_system.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool given(const char* value) {
    return value && *value;
}

} // namespace

WindowSystemPlan planWindowSystem(const std::function<const char*(const char*)>& variable,
                                  const std::function<bool(const char*)>& exists) {
    WindowSystemPlan plan;
    if (const char* forced = variable("VORN_WINDOW_SYSTEM"); given(forced)) {
        if (std::strcmp(forced, "wayland") == 0)
            plan.tryWayland = true;
        else if (std::strcmp(forced, "x11") == 0)
            plan.thenX11 = true;
        else
            plan.unknownName = forced;
        return plan;
    }
    // A compositor is named as libwayland-client finds it: a socket handed over, a display
    // name, or the default socket in the runtime folder. Only then is the library loaded.
    bool named = given(variable("WAYLAND_SOCKET")) || given(variable("WAYLAND_DISPLAY"));
    if (const char* runtime = variable("XDG_RUNTIME_DIR"); !named && given(runtime))
        named = exists((std::string(runtime) + "/wayland-0").c_str());
    plan.tryWayland = named;
    plan.thenX11 = true;
    return plan;
}

WindowSystemPlan planWindowSystem() {
    return planWindowSystem([](const char* name) { return std::getenv(name); },
                            [](const char* path) {
                                struct stat status;
                                return stat(path, &status) == 0;
                            });
}
