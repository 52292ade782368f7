// The game's window on plain Xlib: a borderless window whose picture is a pixmap in the
// server, filled through shared memory where the server can share it; moved, minimized,
// given an icon.

#include "platform/x11/x11_backend.h"

#include "platform/core/bmp.h"
#include "platform/core/centre.h"
#include "platform/x11/x11_icon.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_place.h"
#include "platform/x11/x11_rows.h"
#include "platform/x11/x11_scale.h"
#include "platform/x11/x11_wait.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include "platform/x11/x11_calls.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::uint32_t steadyMs() {
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Without its window the game could only run on unseen, with no way to end it.
[[noreturn]] void cannotOpen(const char* why) {
    std::fprintf(stderr, "vorn: cannot open the window: %s\n", why);
    std::exit(1);
}

enum AtomIndex {
    WmProtocols,
    WmDeleteWindow,
    NetWmPing,
    NetWmIcon,
    NetWmName,
    Utf8String,
    NetWmPid,
    NetWmWindowType,
    NetWmWindowTypeNormal,
    MotifWmHints,
    AtomCount
};

// The names in the order of AtomIndex.
char* atomName(int index) {
    static const char* names[AtomCount] = {
        "WM_PROTOCOLS",   "WM_DELETE_WINDOW",    "_NET_WM_PING",
        "_NET_WM_ICON",   "_NET_WM_NAME",        "UTF8_STRING",
        "_NET_WM_PID",    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
        "_MOTIF_WM_HINTS"};
    return const_cast<char*>(names[index]);
}

// What the Motif hints say: decorations given, and none of them.
constexpr long MotifDecorationsFlag = 2;

constexpr long ClientEvents = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                              ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                              LeaveWindowMask | FocusChangeMask | StructureNotifyMask;

bool littleEndianHost() {
    const std::uint32_t probe = 1;
    std::uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// An error of the shared-memory attach (a server on another machine cannot reach our
// memory) only tells that the plain way must serve.
bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Waits for the server to have read the segment of one picture put.
struct CompletionOf {
    int type;
    Drawable drawable;
};
Bool isCompletion(Display*, XEvent* event, XPointer arg) {
    const auto* want = reinterpret_cast<const CompletionOf*>(arg);
    return event->type == want->type &&
           reinterpret_cast<const XShmCompletionEvent*>(event)->drawable == want->drawable;
}

} // namespace

bool X11Backend::openWindow(std::int32_t width, std::int32_t height) {
#if defined(__GLIBC__)
    // Pictures and file buffers of 64 KiB and more get mappings of their own, so a freed
    // one goes back to the system at once instead of staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    timing_.start();
    closeWindow();
    if (width <= 0 || height <= 0) return false;
    if (!loadX11()) cannotOpen("no X11 library (libX11.so.6)");
    if (!display_) display_ = XOpenDisplay(nullptr);
    if (!display_) cannotOpen("no display");
    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    pictureWidth_ = width;
    pictureHeight_ = height;
    scale_ = DeviceScale(desktopScale(display_, screen_, width, height));
    width_ = width * scale_.s();
    height_ = height * scale_.s();

    Atom atoms[AtomCount] = {};
    char* names[AtomCount];
    for (int i = 0; i < AtomCount; ++i) names[i] = atomName(i);
    XInternAtoms(display_, names, AtomCount, False, atoms);
    atoms_ = {atoms[WmProtocols], atoms[WmDeleteWindow], atoms[NetWmPing]};
    netWmIcon_ = atoms[NetWmIcon];

    chooseVisual();
    createPicture();
    createWindow(centredStart(0, DisplayWidth(display_, screen_), width_),
                 centredStart(0, DisplayHeight(display_, screen_), height_));
    describeWindow(atoms);
    applyIcon();
    // Mapped at the first present, with its picture in place: a window mapped before shows
    // black until then, which a compositing manager shows for a frame or more (xfwm4, marco).
    mapped_ = false;
    XFlush(display_);

    input_.reset(width_, height_);
    evdev_ = -1;
    setUp_ = false;
    shown_ = false;
    // Scaled, every row is made anew in the band: none goes straight from the picture.
    wholeRows_ = ourWordsImage(unsigned(height_));
    wordsVisual_ = wholeRows_ != nullptr;
    if (wholeRows_ && scale_.s() > 1) {
        XDestroyImage(wholeRows_);
        wholeRows_ = nullptr;
    }
    return true;
}

// The screen's own visual where it is true colour, else its deepest true-colour one (a
// display of 8 bits a pixel has a colour map by default, which our pixels cannot index); the
// game cannot show its picture on a screen without one.
void X11Backend::chooseVisual() {
    visual_ = DefaultVisual(display_, screen_);
    depth_ = DefaultDepth(display_, screen_);
    colormap_ = None;
    if (visual_->c_class == TrueColor) return;
    XVisualInfo want{};
    want.screen = screen_;
    want.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found =
        XGetVisualInfo(display_, VisualScreenMask | VisualClassMask, &want, &count);
    const XVisualInfo* deepest = nullptr;
    for (int i = 0; i < count; ++i)
        if (!deepest || found[i].depth > deepest->depth) deepest = &found[i];
    if (!deepest) cannotOpen("the display shows no true colour");
    visual_ = deepest->visual;
    depth_ = deepest->depth;
    if (found) XFree(found);
    colormap_ = XCreateColormap(display_, root_, visual_, AllocNone);
}

// Black until the first frame, which is put into it before the window may even show.
void X11Backend::createPicture() {
    const unsigned depth = unsigned(depth_);
    picture_ = XCreatePixmap(display_, root_, unsigned(width_), unsigned(height_), depth);
    pixmapWidth_ = width_;
    pixmapHeight_ = height_;
    XGCValues values{};
    values.graphics_exposures = False;
    values.foreground = 0; // black in every true-colour visual
    gc_ = XCreateGC(display_, picture_, GCGraphicsExposures | GCForeground, &values);
    XFillRectangle(display_, picture_, gc_, 0, 0, unsigned(width_), unsigned(height_));
}

// At x, y, with the picture as its background, and where we put it at its one size.
void X11Backend::createWindow(std::int32_t x, std::int32_t y) {
    // No cursor of its own: the window shows the desktop's arrow, in the desktop's theme.
    // Making one would load libXcursor and its theme files before the first frame.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = picture_;
    attributes.border_pixel = 0;
    attributes.event_mask = ClientEvents;
    attributes.colormap = colormap_;
    window_ = XCreateWindow(
        display_, root_, x, y, unsigned(width_), unsigned(height_), 0, depth_, InputOutput, visual_,
        CWBackPixmap | CWBorderPixel | CWEventMask | (colormap_ ? CWColormap : 0), &attributes);
    if (!window_) cannotOpen("no window");
    std::int32_t pictureX = 0, pictureY = 0;
    scale_.windowAt(x, y, pictureX, pictureY);
    moves_.opened(x, y);

    // Where we put it, at its one size. Static gravity: a position we ask for is that of the
    // window itself, not of the frame a manager puts around it, as the position read back is.
    XSizeHints size{};
    size.flags = PPosition | USPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    size.win_gravity = StaticGravity;
    size.x = x;
    size.y = y;
    size.width = size.min_width = size.max_width = width_;
    size.height = size.min_height = size.max_height = height_;
    XSetWMNormalHints(display_, window_, &size);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display_, window_, &hints);
}

// What the window manager reads of the window: its names, its process, its kind, no
// decorations, and the protocols it answers.
void X11Backend::describeWindow(const Atom* atoms) {
    XClassHint classHint{const_cast<char*>("vorn"), const_cast<char*>("vorn")};
    XSetClassHint(display_, window_, &classHint);
    XStoreName(display_, window_, "VORN");
    XChangeProperty(display_, window_, atoms[NetWmName], atoms[Utf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("VORN"), 4);
    // The process id, with the machine it runs on, lets a window manager end a hung game.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{};
        char* hostList[1] = {host};
        if (XStringListToTextProperty(hostList, 1, &machine)) {
            XSetWMClientMachine(display_, window_, &machine);
            XFree(machine.value);
        }
    }
    const unsigned long pid = (unsigned long)getpid();
    XChangeProperty(display_, window_, atoms[NetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // Transient for the desktop: tiling managers float it at its one size (a fixed size
    // alone does not move them all: spectrwm, herbstluftwm), and the others treat it as a
    // window of its own. A dialog would float as well, but mutter and jwm would not
    // minimize it.
    XSetTransientForHint(display_, window_, root_);
    const unsigned long type = atoms[NetWmWindowTypeNormal];
    XChangeProperty(display_, window_, atoms[NetWmWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    // The game draws its own title bar and border.
    const unsigned long motif[5] = {(unsigned long)MotifDecorationsFlag, 0, 0, 0, 0};
    XChangeProperty(display_, window_, atoms[MotifWmHints], atoms[MotifWmHints], 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
    Atom protocols[2] = {atoms_.wmDeleteWindow, atoms_.netWmPing};
    XSetWMProtocols(display_, window_, protocols, 2);
}

void X11Backend::closeWindow() {
    if (!display_) return;
    destroyBand();
    if (window_) XDestroyWindow(display_, window_);
    if (gc_) XFreeGC(display_, gc_);
    if (picture_) XFreePixmap(display_, picture_);
    if (colormap_) XFreeColormap(display_, colormap_);
    window_ = None;
    gc_ = nullptr;
    picture_ = None;
    colormap_ = None;
}

// Rows a band carries at a time: a tenth of the window's memory, where a whole picture
// would take 1.3 MB of ours that the server holds already.
constexpr std::int32_t BandRows = 64;

// Device rows of the band: whole blocks of picture rows.
std::int32_t X11Backend::bandRows() const {
    return std::max(1, BandRows / scale_.s()) * scale_.s();
}

// A picture header of the window's width for our words as they are, where the server's
// pixels are 32-bit 0x00RRGGBB (in any byte order: Xlib swaps); null where they are not.
XImage* X11Backend::ourWordsImage(unsigned rows) const {
    Visual* visual = visual_;
    const unsigned depth = unsigned(depth_);
    if (visual->c_class != TrueColor || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return nullptr;
    XImage* image =
        XCreateImage(display_, visual, depth, ZPixmap, 0, nullptr, unsigned(width_), rows, 32, 0);
    if (!image) return nullptr;
    image->byte_order = littleEndianHost() ? LSBFirst : MSBFirst;
    if (image->bits_per_pixel != 32 ||
        image->bytes_per_line != width_ * std::int32_t(sizeof(Colour))) {
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

// What the first frame does not wait for: detectable auto-repeat, and the band with its
// shared memory, each a round trip or more.
void X11Backend::finishSetUp() {
    setUp_ = true;
    // Held keys repeat as presses alone, where the server can.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display_, True, &detectable);
    input_.setDetectableAutoRepeat(detectable == True);
    if (!band_) createBand();
}

// The band: shared memory where the server has it, else memory of ours where the server's
// pixels need converting; none where whole rows go straight from the caller's picture.
void X11Backend::createBand() {
    Visual* visual = visual_;
    const unsigned depth = unsigned(depth_);
    const unsigned rows = unsigned(std::min(bandRows(), height_));
    shared_ = false;
    bandRead_ = true;
    if (loadXext() && XShmQueryExtension(display_)) {
        band_ = XShmCreateImage(display_, visual, depth, ZPixmap, nullptr, &shm_, unsigned(width_),
                                rows);
        if (band_ && !attachSharedMemory()) {
            XDestroyImage(band_);
            band_ = nullptr;
        }
        shared_ = band_ != nullptr;
    }
    if (!band_ && (!wholeRows_ || scale_.s() > 1)) {
        band_ = XCreateImage(display_, visual, depth, ZPixmap, 0, nullptr, unsigned(width_), rows,
                             32, 0);
        if (!band_) cannotOpen("no picture");
        band_->data = static_cast<char*>(
            std::calloc(std::size_t(band_->bytes_per_line), std::size_t(band_->height)));
        if (!band_->data) cannotOpen("no memory");
    }
    bandWords_ = band_ && wordsVisual_ && band_->bits_per_pixel == 32 &&
                 band_->bytes_per_line == width_ * std::int32_t(sizeof(Colour)) &&
                 band_->byte_order == (littleEndianHost() ? LSBFirst : MSBFirst);
}

bool X11Backend::attachSharedMemory() {
    const std::size_t bytes = std::size_t(band_->bytes_per_line) * std::size_t(band_->height);
    shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm_.shmid < 0) return false;
    shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    if (shm_.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        return false;
    }
    shm_.readOnly = True;
    band_->data = shm_.shmaddr;
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(noteAttachError);
    const bool sent = XShmAttach(display_, &shm_);
    XSync(display_, False);
    XSetErrorHandler(previous);
    // Both sides hold it now; it goes away with the last of them.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    if (sent && !attachFailed) {
        shmCompletion_ = XShmGetEventBase(display_) + ShmCompletion;
        return true;
    }
    shmdt(shm_.shmaddr);
    band_->data = nullptr;
    return false;
}

void X11Backend::destroyBand() {
    if (wholeRows_) XDestroyImage(wholeRows_); // a header only
    wholeRows_ = nullptr;
    shown_ = false;
    if (!band_) return;
    waitUntilBandRead();
    if (shared_) {
        XShmDetach(display_, &shm_);
        XSync(display_, False);
        shmdt(shm_.shmaddr);
        band_->data = nullptr;
    }
    XDestroyImage(band_); // frees a band of our own with it
    band_ = nullptr;
    shared_ = false;
}

void X11Backend::waitUntilBandRead() {
    if (bandRead_) return;
    CompletionOf want{shmCompletion_, picture_};
    XEvent event;
    XIfEvent(display_, &event, isCompletion, reinterpret_cast<XPointer>(&want));
    bandRead_ = true;
}

// Only the area that changed goes to the server; the first show sends the whole picture.
void X11Backend::show(const Colour* pixels, std::int32_t width, std::int32_t height,
                      const PixelRect& area) {
    if (!window_ || !pixels || width != pictureWidth_ || height != pictureHeight_) return;
    if (!wholeRows_ && !band_) createBand(); // every pixel is converted
    PixelRect part = shown_ ? area : PixelRect{0, 0, width - 1, height - 1};
    if (clipTo({0, 0, width - 1, height - 1}, part)) sendArea(pixels, part);
    if (!mapped_) XMapWindow(display_, window_);
    mapped_ = true;
    XFlush(display_);
    shown_ = true;
    timing_.presented();
    if (!setUp_) finishSetUp();
}

// A small area costs less in the request itself than copied into the segment, with a
// completion to read. More rows than a band holds go in one request straight from the
// caller's picture too, rather than band after band, each waiting for the server to have
// read the one before.
constexpr std::int64_t SmallAreaPixels = 4096;

// area is in picture pixels; the server gets device pixels.
void X11Backend::sendArea(const Colour* pixels, const PixelRect& area) {
    const auto x = std::int32_t(area.x0), first = std::int32_t(area.y0);
    const auto columns = std::int32_t(area.x1 - area.x0 + 1);
    const auto count = std::int32_t(area.y1 - area.y0 + 1);
    if (wholeRows_ &&
        (!band_ || count > BandRows || std::int64_t(columns) * count <= SmallAreaPixels)) {
        wholeRows_->data = reinterpret_cast<char*>(const_cast<Colour*>(pixels));
        XPutImage(display_, picture_, gc_, wholeRows_, x, first, x, first, unsigned(columns),
                  unsigned(count));
        wholeRows_->data = nullptr; // Xlib has sent the pixels when the call returns
    } else {
        const std::int32_t rows = bandRows() / scale_.s();
        for (std::int32_t done = 0; done < count; done += rows)
            sendBand(pixels, {area.x0, first + done, area.x1,
                              first + done + std::min(rows, count - done) - 1});
    }
    // The window shows its background, which is the picture.
    const std::int32_t s = scale_.s();
    XClearArea(display_, window_, x * s, first * s, unsigned(columns * s), unsigned(count * s),
               False);
}

// Picture rows of at most a band, at the same device columns of the band as of the window.
void X11Backend::sendBand(const Colour* pixels, const PixelRect& area) {
    const std::int32_t s = scale_.s();
    const auto x = std::int32_t(area.x0), first = std::int32_t(area.y0);
    const auto columns = std::int32_t(area.x1 - area.x0 + 1);
    const auto count = std::int32_t(area.y1 - area.y0 + 1);
    waitUntilBandRead();
    const Colour* from = pixels + std::size_t(first) * std::size_t(pictureWidth_) + std::size_t(x);
    if (bandWords_) {
        scaleRows(from, std::size_t(pictureWidth_), columns, count, s,
                  reinterpret_cast<Colour*>(band_->data) + std::size_t(x) * std::size_t(s),
                  std::size_t(width_));
    } else {
        Visual* v = visual_;
        for (std::int32_t y = 0; y < count * s; ++y) {
            const Colour* row = from + std::size_t(y / s) * std::size_t(pictureWidth_) - x;
            for (std::int32_t c = x * s; c < (x + columns) * s; ++c)
                XPutPixel(band_, c, y,
                          visualPixel(row[c / s], v->red_mask, v->green_mask, v->blue_mask));
        }
    }
    const std::int32_t deviceX = x * s, deviceY = first * s;
    const unsigned deviceColumns = unsigned(columns * s), deviceRows = unsigned(count * s);
    if (shared_) {
        XShmPutImage(display_, picture_, gc_, band_, deviceX, 0, deviceX, deviceY, deviceColumns,
                     deviceRows, True);
        bandRead_ = false;
    } else {
        XPutImage(display_, picture_, gc_, band_, deviceX, 0, deviceX, deviceY, deviceColumns,
                  deviceRows);
    }
}

bool X11Backend::readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const {
    if (!shown_ || width != pictureWidth_ || height != pictureHeight_) return false;
    if (!to) return true; // the server keeps it
    XImage* image = XGetImage(display_, picture_, 0, 0, unsigned(width_), unsigned(height_),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    Visual* v = visual_;
    // Scaled, each picture pixel is the top-left device pixel of its block.
    const std::int32_t s = scale_.s();
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            to[std::size_t(y) * width + x] = colourOfPixel(
                XGetPixel(image, x * s, y * s), v->red_mask, v->green_mask, v->blue_mask);
    XDestroyImage(image);
    return true;
}

bool X11Backend::pumpInput(InputRules& rules) {
    if (!window_) return false;
    // A pass asks for input several times within microseconds: the connection is read at the
    // first of them after a sleep or a wait, the others take what Xlib holds already.
    const bool read = std::exchange(mayRead_, false);
    batch_.clear();
    // One read takes all that has come; what comes while they are taken waits for the next.
    int queued = XEventsQueued(display_, read ? QueuedAfterFlush : QueuedAlready);
    if (read) readUpTo_ = NextRequest(display_);
    drained_ |= read;
    for (; queued > 0; queued = XEventsQueued(display_, QueuedAlready)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (!ownEvent(event)) batch_.push_back(event);
    }
    rules.setDeviceScale(scale_);
    input_.translate(batch_.data(), batch_.size(), atoms_, *this, rules);
    // The server paints the window from its picture itself: nothing is ever lost to us.
    return false;
}

bool X11Backend::ownEvent(const XEvent& event) {
    switch (useOfEvent(event, window_, shmCompletion_)) {
    case X11EventUse::BandRead:
        bandRead_ = true;
        return true;
    case X11EventUse::Configured:
        configured(event.xconfigure);
        return true;
    case X11EventUse::KeyboardMapping: {
        XMappingEvent mapping = event.xmapping;
        XRefreshKeyboardMapping(&mapping);
        evdev_ = -1;
        return true;
    }
    case X11EventUse::Ignored:
        return true;
    case X11EventUse::Destroyed:
        // Another program destroyed the window: the game would live on unseen, with no way
        // to end it, as on a lost display.
        std::fprintf(stderr, "vorn: the window was destroyed\n");
        window_ = None;
        exitProgram(1);
    case X11EventUse::Input:
        return false;
    }
    return false;
}

void X11Backend::configured(const XConfigureEvent& event) {
    if (event.width > pixmapWidth_ || event.height > pixmapHeight_)
        growPicture(event.width, event.height);
    int x = 0, y = 0;
    if (configuredCorner(display_, window_, event, x, y)) moves_.reported(x, y, steadyMs());
}

// A manager that makes the window larger than the picture (a tiling one) would see the
// background repeat it: the picture keeps its place at the top-left, black around it.
void X11Backend::growPicture(int width, int height) {
    width = std::max(width, pixmapWidth_);
    height = std::max(height, pixmapHeight_);
    waitUntilBandRead(); // the server reads into the old pixmap
    const Pixmap grown =
        XCreatePixmap(display_, root_, unsigned(width), unsigned(height), unsigned(depth_));
    XFillRectangle(display_, grown, gc_, 0, 0, unsigned(width), unsigned(height));
    XCopyArea(display_, picture_, grown, gc_, 0, 0, unsigned(pixmapWidth_), unsigned(pixmapHeight_),
              0, 0);
    XSetWindowBackgroundPixmap(display_, window_, grown);
    XFreePixmap(display_, picture_);
    picture_ = grown;
    pixmapWidth_ = width;
    pixmapHeight_ = height;
    XClearWindow(display_, window_);
}

void X11Backend::sleepMs(std::int32_t ms) {
    if (ms <= 0) return;
    mayRead_ = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void X11Backend::waitForInput(std::int32_t timeoutMs) {
    if (!window_) return;
    // After the connection was read to its end, with no request since (none has had an
    // answer read with events behind it) and nothing left in Xlib's queue, only the socket
    // can hold what comes next: no read is needed before sleeping on it.
    if (drained_ && NextRequest(display_) == readUpTo_ && XQLength(display_) == 0)
        sleepOnXConnection(display_, timeoutMs);
    else
        waitForXEvents(display_, timeoutMs);
    drained_ = false;
    mayRead_ = true; // what woke the wait is read at once
    timing_.waitEnded();
}

void X11Backend::beep() {
    beep_.play([this](std::int32_t ms) { sleepMs(ms); });
}

void X11Backend::exitProgram(std::int32_t status) {
    beep_.close();
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
    window_ = None;
    std::exit(status);
}

void X11Backend::windowPosition(std::int32_t& x, std::int32_t& y) {
    if (!window_) {
        x = y = 0;
        return;
    }
    std::int32_t deviceX = 0, deviceY = 0;
    moves_.position(deviceX, deviceY, steadyMs());
    scale_.windowAt(deviceX, deviceY, x, y);
}

// In picture pixels: the window keeps its remainder of device pixels.
void X11Backend::moveWindow(std::int32_t pictureX, std::int32_t pictureY) {
    if (!window_) return;
    std::int32_t x = 0, y = 0;
    scale_.deviceOfMove(pictureX, pictureY, x, y);
    moves_.requested(x, y, steadyMs());
    XMoveWindow(display_, window_, x, y);
    XFlush(display_);
}

void X11Backend::minimize() {
    if (!window_) return;
    XIconifyWindow(display_, window_, screen_);
    XFlush(display_);
}

void X11Backend::setIcon(const ImageData& icon) {
    icon_ = &icon;
    applyIcon();
    if (display_) XFlush(display_);
}

extern const std::uint8_t LargeIconBmp[];
extern const std::size_t LargeIconBmpSize;

// Scaled, the window manager is also given the icon drawn at twice the size.
void X11Backend::applyIcon() {
    if (!window_ || !icon_) return;
    std::vector<unsigned long> property = netWmIcon(*icon_);
    if (property.empty()) return;
    if (scale_.s() > 1) {
        ImageData large;
        large.width = large.height = 96;
        large.pixels.assign(96 * 96, 0);
        if (decodeBmp(LargeIconBmp, LargeIconBmpSize, large)) {
            const std::vector<unsigned long> more = netWmIcon(large);
            property.insert(property.end(), more.begin(), more.end());
        }
    }
    XChangeProperty(display_, window_, netWmIcon_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(property.data()), int(property.size()));
}

KeySym X11Backend::unshiftedKeysym(const XKeyEvent& key) {
    return XLookupKeysym(const_cast<XKeyEvent*>(&key), 0);
}

bool X11Backend::evdevKeycodes() {
    if (evdev_ < 0)
        evdev_ = looksLikeEvdev(XkbKeycodeToKeysym(display_, 9, 0, 0),
                                XkbKeycodeToKeysym(display_, 111, 0, 0))
                     ? 1
                     : 0;
    return evdev_ == 1;
}

void X11Backend::pointer(std::int32_t& desktopX, std::int32_t& desktopY, std::int32_t& windowX,
                         std::int32_t& windowY) {
    Window rootReturn = None, child = None;
    int rx = 0, ry = 0, wx = -1, wy = -1;
    unsigned mask = 0;
    // On another screen the pointer is nowhere in our window.
    if (!XQueryPointer(display_, window_, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask))
        wx = wy = -1;
    desktopX = rx;
    desktopY = ry;
    windowX = wx;
    windowY = wy;
}

void X11Backend::answerPing(const XClientMessageEvent& ping) {
    XEvent reply{};
    reply.xclient = ping;
    reply.xclient.window = root_;
    XSendEvent(display_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
}
