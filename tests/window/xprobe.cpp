// What the real-window tests ask of the X server that xdotool and the X utilities cannot:
//   xprobe wm-ready SECONDS    waits until a window manager manages the screen: it holds the
//                              root's redirect and maps a window of ours
//   xprobe desktop RRGGBB      gives the desktop one colour: the root's picture, and a
//                              desktop window for the managers that paint no root (kwin
//                              shows black where no window is); both stay after we leave
//   xprobe compositing         whether a compositing manager runs on the screen
//   xprobe first-frames NAME SECONDS
//                              reads the screen every millisecond from the moment the window
//                              named NAME is mapped until its picture has been seen for half
//                              a second: fails when a frame shows the window's area black
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool redirectTaken(Display* d) {
    XWindowAttributes root{};
    XGetWindowAttributes(d, DefaultRootWindow(d), &root);
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

// A window of ours is mapped by the manager within a second.
bool probeMapped(Display* d) {
    XSetWindowAttributes a{};
    a.event_mask = StructureNotifyMask;
    Window w = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 20, 20, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWEventMask, &a);
    XStoreName(d, w, "xprobe");
    // Placed by us: some managers let the user place a window that does not say where.
    XSizeHints size{};
    size.flags = USPosition | PPosition;
    XSetWMNormalHints(d, w, &size);
    XMapWindow(d, w);
    XFlush(d);
    bool mapped = false;
    const auto start = Clock::now();
    while (!mapped && msSince(start) < 1000) {
        XEvent e;
        while (XCheckTypedWindowEvent(d, w, MapNotify, &e)) mapped = true;
        if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XDestroyWindow(d, w);
    XSync(d, False);
    return mapped;
}

int wmReady(Display* d, double seconds) {
    const auto start = Clock::now();
    while (msSince(start) < seconds * 1000) {
        if (redirectTaken(d) && probeMapped(d)) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "xprobe: no window manager manages the screen\n");
    return 1;
}

int desktop(Display* d, const char* rgb) {
    const unsigned long colour = std::strtoul(rgb, nullptr, 16);
    const int screen = DefaultScreen(d);
    Window root = RootWindow(d, screen);
    XColor c{};
    c.red = ((colour >> 16) & 0xFF) * 257;
    c.green = ((colour >> 8) & 0xFF) * 257;
    c.blue = (colour & 0xFF) * 257;
    c.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(d, DefaultColormap(d, screen), &c);
    Pixmap p = XCreatePixmap(d, root, 8, 8, unsigned(DefaultDepth(d, screen)));
    GC gc = XCreateGC(d, p, 0, nullptr);
    XSetForeground(d, gc, c.pixel);
    XFillRectangle(d, p, gc, 0, 0, 8, 8);
    XSetWindowBackgroundPixmap(d, root, p);
    XClearWindow(d, root);
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        Atom a = XInternAtom(d, name, False);
        XChangeProperty(d, root, a, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&p), 1);
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixel = c.pixel;
    Window w = XCreateWindow(d, root, 0, 0, unsigned(DisplayWidth(d, screen)),
                             unsigned(DisplayHeight(d, screen)), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixel, &attributes);
    XStoreName(d, w, "desktop");
    Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    XMapWindow(d, w);
    XSetCloseDownMode(d, RetainPermanent);
    XSync(d, False);
    return 0;
}

bool named(Display* d, Window w, const char* name) {
    char* got = nullptr;
    bool same = XFetchName(d, w, &got) && got && std::strcmp(got, name) == 0;
    if (got) XFree(got);
    return same;
}

struct Watch {
    Display* d;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    int width = 0, height = 0;

    bool open(int w, int h) {
        width = w;
        height = h;
        const int screen = DefaultScreen(d);
        image = XShmCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)),
                                ZPixmap, nullptr, &shm, unsigned(w), unsigned(h));
        if (!image) return false;
        shm.shmid =
            shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        XShmAttach(d, &shm);
        XSync(d, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);
        return true;
    }

    // Reads the screen at (x, y); false where the area is not wholly on it.
    bool read(int x, int y) {
        const int screen = DefaultScreen(d);
        if (x < 0 || y < 0 || x + width > DisplayWidth(d, screen) ||
            y + height > DisplayHeight(d, screen))
            return false;
        return XShmGetImage(d, RootWindow(d, screen), image, x, y, AllPlanes);
    }

    unsigned long at(int x, int y) const { return XGetPixel(image, x, y); }
};

bool dark(unsigned long pixel) {
    return ((pixel >> 16) & 0xFF) <= 0x10 && ((pixel >> 8) & 0xFF) <= 0x10 &&
           (pixel & 0xFF) <= 0x10;
}

// Every point of a grid over the window's area is black.
bool allBlack(const Watch& w) {
    for (int y = 2; y < w.height; y += 16)
        for (int x = 2; x < w.width; x += 16)
            if (!dark(w.at(x, y))) return false;
    return true;
}

// The title bar's light top row, the first thing every frame draws.
bool drawn(const Watch& w) {
    return (w.at(10, 0) & 0xFFFFFF) == 0xE0E0E0 && (w.at(w.width / 2, 0) & 0xFFFFFF) == 0xE0E0E0;
}

int firstFrames(Display* d, const char* name, double seconds) {
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    std::puts("watching");
    std::fflush(stdout);

    Window game = None;
    Watch watch{d};
    const auto start = Clock::now();
    Clock::time_point mapped{};
    bool viewable = false;
    int frames = 0, black = 0, drawnFrames = 0;
    double firstDrawn = -1, firstBlack = -1, drawnSince = -1;
    auto next = Clock::now();
    while (msSince(start) < seconds * 1000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (game == None && e.type == CreateNotify && !e.xcreatewindow.override_redirect &&
                e.xcreatewindow.width > 1)
                if (named(d, e.xcreatewindow.window, name) ||
                    (XSync(d, False), named(d, e.xcreatewindow.window, name)))
                    game = e.xcreatewindow.window;
            if (game == None && e.type == PropertyNotify) continue;
        }
        if (game == None) {
            // The name may come after the creation: look for it among the root's children.
            Window r, p, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(d, root, &r, &p, &children, &count)) {
                for (unsigned i = 0; i < count && game == None; ++i)
                    if (named(d, children[i], name)) game = children[i];
                if (children) XFree(children);
            }
        }
        if (game != None) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(d, game, &a)) break; // gone
            if (!viewable && a.map_state == IsViewable) {
                viewable = true;
                mapped = Clock::now();
                if (!watch.open(a.width, a.height)) {
                    std::fprintf(stderr, "xprobe: cannot read the screen\n");
                    return 2;
                }
            }
            int x = 0, y = 0;
            Window child;
            if (viewable && XTranslateCoordinates(d, game, root, 0, 0, &x, &y, &child) &&
                watch.read(x, y)) {
                ++frames;
                const double t = msSince(mapped);
                if (allBlack(watch)) {
                    ++black;
                    if (firstBlack < 0) firstBlack = t;
                }
                if (drawn(watch)) {
                    ++drawnFrames;
                    if (firstDrawn < 0) firstDrawn = t;
                    if (drawnSince < 0) drawnSince = t;
                    if (t - drawnSince > 500) break;
                } else {
                    drawnSince = -1;
                }
            }
        }
        next += std::chrono::milliseconds(1);
        std::this_thread::sleep_until(next);
        if (Clock::now() > next + std::chrono::milliseconds(5)) next = Clock::now();
    }
    std::printf("frames %d, black %d (first at %.1f ms), drawn %d (first at %.1f ms)\n", frames,
                black, firstBlack, drawnFrames, firstDrawn);
    if (!viewable) {
        std::fprintf(stderr, "xprobe: the window %s was never mapped\n", name);
        return 2;
    }
    if (firstDrawn < 0) return 2;
    return black > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xprobe: no display\n");
        return 2;
    }
    const std::string what = argv[1];
    if (what == "wm-ready" && argc == 3) return wmReady(d, std::atof(argv[2]));
    if (what == "desktop" && argc == 3) return desktop(d, argv[2]);
    if (what == "compositing" && argc == 2) {
        const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
        return XGetSelectionOwner(d, XInternAtom(d, name.c_str(), False)) != None ? 0 : 1;
    }
    if (what == "first-frames" && argc == 4) return firstFrames(d, argv[2], std::atof(argv[3]));
    std::fprintf(stderr, "xprobe: unknown command\n");
    return 2;
}
