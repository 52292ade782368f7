// The backend's first look at its connection's events: what it keeps for itself and what it
// leaves to input, on events recorded as a server sends them.

// GoogleTest before X's headers, whose macros (None, Bool) would rename its own names.
#include <gtest/gtest.h>

#include "x11_fixture.h"

namespace {

constexpr Window Ours = 0x2000001, Frame = 0x1200003;
constexpr int ShmCompletionType = 65 + 0; // an extension's first event number

XEvent structureEvent(int type, Window window) {
    XEvent e{};
    e.type = type;
    e.xany.window = window;
    // Each of these events names the window it is about in a field of its own.
    switch (type) {
    case ConfigureNotify:
        e.xconfigure.event = e.xconfigure.window = window;
        break;
    case UnmapNotify:
        e.xunmap.event = e.xunmap.window = window;
        break;
    case DestroyNotify:
        e.xdestroywindow.event = e.xdestroywindow.window = window;
        break;
    default:
        break;
    }
    return e;
}

XEvent completion() {
    XEvent e{};
    e.type = ShmCompletionType;
    return e;
}

TEST(X11Events, EachEventGoesWhereItBelongs) {
    struct Case {
        const char* what;
        XEvent event;
        X11EventUse use;
    };
    const Case cases[] = {
        {"the server read the band", completion(), X11EventUse::BandRead},
        {"ours placed", structureEvent(ConfigureNotify, Ours), X11EventUse::Configured},
        {"another window placed", structureEvent(ConfigureNotify, Frame), X11EventUse::Ignored},
        {"the keyboard changed", structureEvent(MappingNotify, Ours), X11EventUse::KeyboardMapping},
        {"exposed", structureEvent(Expose, Ours), X11EventUse::Ignored},
        {"mapped", structureEvent(MapNotify, Ours), X11EventUse::Ignored},
        {"reparented", structureEvent(ReparentNotify, Ours), X11EventUse::Ignored},
        {"ours unmapped", structureEvent(UnmapNotify, Ours), X11EventUse::Input},
        {"another window unmapped", structureEvent(UnmapNotify, Frame), X11EventUse::Ignored},
        {"ours destroyed", structureEvent(DestroyNotify, Ours), X11EventUse::Destroyed},
        {"another window destroyed", structureEvent(DestroyNotify, Frame), X11EventUse::Ignored},
        {"a movement", motionAt(1, 10, 10), X11EventUse::Input},
        {"a press", buttonAt(ButtonPress, Button1, 2, 10, 10), X11EventUse::Input},
    };
    for (const Case& c : cases)
        EXPECT_EQ(useOfEvent(c.event, Ours, ShmCompletionType), c.use) << c.what;
    // Without shared memory no event is a completion.
    EXPECT_EQ(useOfEvent(completion(), Ours, -1), X11EventUse::Input);
}

// A press, then the window manager unmaps its frame and our window (minimized), as recorded
// under openbox: what the backend leaves to input ends the press.
TEST(X11Events, AnUnmapDuringAPressReachesInputAndEndsThePress) {
    const std::vector<XEvent> recorded = {
        motionAt(1, 300, 10),
        motionAt(2, 301, 10),
        buttonAt(ButtonPress, Button1, 3, 301, 10),
        completion(),
        structureEvent(UnmapNotify, Frame),
        structureEvent(UnmapNotify, Ours),
        structureEvent(ConfigureNotify, Ours),
    };
    std::vector<XEvent> left;
    for (const XEvent& e : recorded)
        if (useOfEvent(e, Ours, ShmCompletionType) == X11EventUse::Input) left.push_back(e);
    Translation t;
    const auto out = t.feed(left);
    EXPECT_EQ(kindsOf(out),
              (std::vector<int>{game::Enter, game::Press, game::Release, game::Leave}));
    EXPECT_FALSE(t.rules.buttonHeld());
}

} // namespace
