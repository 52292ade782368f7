/*
 * Keeps one table of function pointers for each library, filled at run time. A list of names
 * drives each table: it is expanded here into null pointers and handed to the loader in
 * x11_library.cpp to find the same names, so the declarations and the lookups cannot drift apart.
 * loadX11 or loadXext has to return true before a call goes through its table. loadXext runs
 * loadX11 first, so a caller that needs both libraries can rely on its result alone. Both tables
 * are single objects that the whole program shares.
 */
#pragma once

// libX11 and libXext, loaded when the X11 backend opens its window: a Wayland desktop never
// loads them. Code that calls them includes x11_calls.h instead.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

// The functions of libX11 we call, found when it is loaded.
struct X11Calls {
// The list takes a macro X and applies it to each name, so what a name turns into is up to whoever
// expands it. To call another libX11 function, add its name here: that both declares its pointer
// and has it looked up. The name must be declared by one of the headers included above, and it
// becomes a requirement, because a library without it makes loadX11 return false. The list stays
// defined after the struct since x11_library.cpp expands it again.
#define VORN_X11_CALLS(X)                                                                          \
    X(XChangeProperty)                                                                             \
    X(XClearArea)                                                                                  \
    X(XClearWindow)                                                                                \
    X(XCloseDisplay)                                                                               \
    X(XCopyArea)                                                                                   \
    X(XCreateColormap)                                                                             \
    X(XCreateGC)                                                                                   \
    X(XCreateImage)                                                                                \
    X(XCreatePixmap)                                                                               \
    X(XCreateWindow)                                                                               \
    X(XDestroyWindow)                                                                              \
    X(XEventsQueued)                                                                               \
    X(XFillRectangle)                                                                              \
    X(XFlush)                                                                                      \
    X(XFree)                                                                                       \
    X(XFreeColormap)                                                                               \
    X(XFreeGC)                                                                                     \
    X(XFreePixmap)                                                                                 \
    X(XGetImage)                                                                                   \
    X(XGetSelectionOwner)                                                                          \
    X(XGetVisualInfo)                                                                              \
    X(XGetWindowProperty)                                                                          \
    X(XIconifyWindow)                                                                              \
    X(XIfEvent)                                                                                    \
    X(XInternAtoms)                                                                                \
    X(XkbKeycodeToKeysym)                                                                          \
    X(XkbSetDetectableAutoRepeat)                                                                  \
    X(XLookupKeysym)                                                                               \
    X(XMapWindow)                                                                                  \
    X(XMoveWindow)                                                                                 \
    X(XNextEvent)                                                                                  \
    X(XOpenDisplay)                                                                                \
    X(XPending)                                                                                    \
    X(XPutImage)                                                                                   \
    X(XQLength)                                                                                    \
    X(XQueryPointer)                                                                               \
    X(XRefreshKeyboardMapping)                                                                     \
    X(XResourceManagerString)                                                                      \
    X(XSendEvent)                                                                                  \
    X(XSetClassHint)                                                                               \
    X(XSetErrorHandler)                                                                            \
    X(XSetTransientForHint)                                                                        \
    X(XSetWMClientMachine)                                                                         \
    X(XSetWMHints)                                                                                 \
    X(XSetWMNormalHints)                                                                           \
    X(XSetWMProtocols)                                                                             \
    X(XSetWindowBackgroundPixmap)                                                                  \
    X(XStoreName)                                                                                  \
    X(XStringListToTextProperty)                                                                   \
    X(XSync)                                                                                       \
    X(XTranslateCoordinates)
// The type comes from the header's own declaration, so a pointer cannot disagree with the function
// it stands for: XFlush becomes an int (*)(Display*) member named XFlush, null at first. The ::
// picks the global function rather than the member of the same name, and decltype does not
// evaluate its operand, so this alone makes no reference to the library's symbol.
#define VORN_X11_POINTER(name) decltype(&::name) name = nullptr;
    VORN_X11_CALLS(VORN_X11_POINTER)
};

// Loads libX11 once; false where it or one of its calls is missing.
bool loadX11();
// Defined once in x11_library.cpp. Its pointers are null until loadX11 runs, so a call made
// earlier would go through a null pointer.
extern X11Calls xlib;

// libXext's shared-memory pictures (MIT-SHM); without them pictures go the plain way.
struct XextCalls {
// Kept apart from the libX11 list so that a missing libXext fails only loadXext and leaves xlib
// usable. These names are declared by XShm.h.
#define VORN_XEXT_CALLS(X)                                                                         \
    X(XShmAttach)                                                                                  \
    X(XShmCreateImage)                                                                             \
    X(XShmDetach)                                                                                  \
    X(XShmGetEventBase)                                                                            \
    X(XShmPutImage)                                                                                \
    X(XShmQueryExtension)
    // Reuses the pointer macro of X11Calls, which is why that is undefined only after this struct.
    VORN_XEXT_CALLS(VORN_X11_POINTER)
#undef VORN_X11_POINTER
};

// Loads libXext once (with libX11); false where it or one of its calls is missing.
bool loadXext();
// Stays all null when loadX11 fails, because loadXext then does not try libXext at all. Test the
// result of loadXext before using it, not that of loadX11.
extern XextCalls xext;
