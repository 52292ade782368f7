/*
 * Runs the choice between Wayland and X11 over a table of made-up environments. Each case hands
 * the planner two lambdas, one for looking up variables and one for finding the socket, so the
 * process's real environment and files play no part in these answers. The returned plan is then
 * compared field by field with the case.
 */
#include "platform/wayland/window_system.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(WindowSystem, ThePlanFollowsTheEnvironment) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        bool defaultSocket; // XDG_RUNTIME_DIR/wayland-0 exists
        // Forced Wayland gives true and false, an unrecognised name false for both.
        bool tryWayland, thenX11;
        // The rejected choice as it was spelled, null when there is none: "Wayland" with a capital
        // W is not "wayland".
        const char* unknownName;
    };
    const std::string runtime = "/run/user/1000";
    const Case cases[] = {
        {"nothing named: X11, which tells there is no display", {}, false, false, true, nullptr},
        {"only X11", {{"DISPLAY", ":0"}}, false, false, true, nullptr},
        {"a Wayland display, X11 behind it",
         {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}},
         false,
         true,
         true,
         nullptr},
        {"a socket handed over", {{"WAYLAND_SOCKET", "5"}}, false, true, true, nullptr},
        {"the default socket", {{"XDG_RUNTIME_DIR", runtime}}, true, true, true, nullptr},
        {"a runtime folder without the socket",
         {{"XDG_RUNTIME_DIR", runtime}},
         false,
         false,
         true,
         nullptr},
        {"empty names name nothing",
         {{"WAYLAND_DISPLAY", ""}, {"WAYLAND_SOCKET", ""}},
         false,
         false,
         true,
         nullptr},
        {"X11 forced past a Wayland display",
         {{"VORN_WINDOW_SYSTEM", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         true,
         false,
         true,
         nullptr},
        {"Wayland forced: no X11 behind it",
         {{"VORN_WINDOW_SYSTEM", "wayland"}, {"DISPLAY", ":0"}},
         false,
         true,
         false,
         nullptr},
        {"an empty choice chooses nothing",
         {{"VORN_WINDOW_SYSTEM", ""}, {"WAYLAND_DISPLAY", "w"}},
         false,
         true,
         true,
         nullptr},
        {"a name of neither", {{"VORN_WINDOW_SYSTEM", "Wayland"}}, true, false, false, "Wayland"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An unset variable gives null and an empty one "", so the cases can tell them apart. The
        // pointer stays good because the table outlives the plan.
        const auto variable = [&](const char* name) -> const char* {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        // Only the exact path /run/user/1000/wayland-0 can exist, so a wrongly joined path fails
        // the default socket case.
        const auto exists = [&](const char* path) {
            return c.defaultSocket && path == runtime + "/wayland-0";
        };
        const WindowSystemPlan plan = planWindowSystem(variable, exists);
        EXPECT_EQ(plan.tryWayland, c.tryWayland);
        EXPECT_EQ(plan.thenX11, c.thenX11);
        if (c.unknownName)
            EXPECT_STREQ(plan.unknownName, c.unknownName);
        else
            EXPECT_EQ(plan.unknownName, nullptr);
    }
}
