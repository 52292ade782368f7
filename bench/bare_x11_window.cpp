// The reference beside the game on X11: a window of the game's size, borderless, with a
// black background that the server paints, and nothing else: it waits for events until it
// is closed or a key is pressed.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = 648, height = 511;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = KeyPressMask | StructureNotifyMask | PointerMotionMask;
    const Window window = XCreateWindow(display, root, (DisplayWidth(display, screen) - width) / 2,
                                        (DisplayHeight(display, screen) - height) / 2, width,
                                        height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, "VORN bare window");
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    const unsigned long noDecorations[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(noDecorations), 5);
    Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &close, 1);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) break;
        if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == close) break;
    }
    XCloseDisplay(display);
    return 0;
}
