// Watches a program's first frame from outside: starts the program, then every millisecond
// looks for its mapped window by title and reads one pixel of the screen there, until that
// pixel has the colour the program's first frame gives it. Prints the program's process
// id at once, then the times from the start to the window mapped and to the colour seen.
//   vorn_first_frame TITLE X Y RRGGBB PROGRAM [ARGS...]
// The program gets VORN_TIMING=<start in ns since the epoch>, the same start.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::int64_t nowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

bool titled(Display* display, Window window, const char* title) {
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name) XFree(name);
    return same;
}

// The window titled so, among the root's children and theirs (a window manager's frames).
Window findWindow(Display* display, Window parent, const char* title, int depth) {
    Window rootReturn, parentReturn, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (titled(display, children[i], title))
            found = children[i];
        else if (depth > 1)
            found = findWindow(display, children[i], title, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // the window may go while we look at it
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s TITLE X Y RRGGBB PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const int px = std::atoi(argv[2]), py = std::atoi(argv[3]);
    const unsigned long want = std::strtoul(argv[4], nullptr, 16);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);

    const std::int64_t start = nowNs();
    const pid_t child = fork();
    if (child == 0) {
        setenv("VORN_TIMING", std::to_string(start).c_str(), 1);
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    std::printf("pid %d\n", int(child));
    std::fflush(stdout);

    Window window = 0;
    std::int64_t mappedNs = 0;
    const std::int64_t limit = start + 20'000'000'000LL;
    for (std::int64_t next = start; nowNs() < limit; next += 1'000'000) {
        const std::int64_t wait = next - nowNs();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
        if (!window) window = findWindow(display, root, title, 2);
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(display, window, &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        if (!mappedNs) mappedNs = nowNs();
        int x = 0, y = 0;
        Window inner;
        if (!XTranslateCoordinates(display, window, root, px, py, &x, &y, &inner)) continue;
        XImage* pixel = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!pixel) continue;
        const unsigned long seen = XGetPixel(pixel, 0, 0) & 0xFFFFFF;
        XDestroyImage(pixel);
        if (seen != want) continue;
        std::printf("mapped %.1f ms\nvisible %.1f ms\n", double(mappedNs - start) / 1e6,
                    double(nowNs() - start) / 1e6);
        return 0;
    }
    std::printf("not seen\n");
    return 1;
}
