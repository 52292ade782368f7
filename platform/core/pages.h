#pragma once

#include "platform/core/draw_record.h"
#include "platform/core/image.h"

// The window's two pages. Page 0 is the visible page; drawing without a target goes to
// the work page. Once the window shows what page 0 holds, page 0 gives its pixels back:
// the window keeps that picture, and a third copy of it would only take memory.
//
// Drawing on the work page is recorded from each clear on and run only when the page is
// needed: when it is presented or read, or before an image that the record reads changes.
// A record that repeats the last one run, from the same image contents, need not run at
// all: the page already holds what it gives; one that differs runs only where it differs. Drawing
// with no record open runs at once.

void openPages(std::int32_t width, std::int32_t height); // both 0xFF000000
// Makes page 0 or 1 the work page; anything else is ignored. A page 0 without pixels starts
// again from shown, the window's picture of width x height (black when null).
void selectWorkPage(std::int32_t page, const Colour* shown);
// Presenting: page 0 takes the work page's picture. shownByWindow: the window keeps that
// picture, so page 0 keeps no copy.
void copyWorkPageToVisible(bool shownByWindow);
// Page 0 as it is; without pixels while the window holds its picture.
const ImageData& visiblePage();
// Starts a new record with a clear to PageClearColour.
void clearWorkPage();
// The work page with everything drawn so far on it, for a caller that may read or write it:
// no record knows what it writes.
ImageData& editWorkPage();
// The work page as it is, with a record of drawing perhaps still to run.
ImageData& workPageAsIs();
// The work page, for telling it from other images: its pixels may not be made yet.
const ImageData* workPageAddress();

// Copies the window's picture, width x height, to to; false where the window has none.
using ReadBack = bool (*)(Colour* to, std::int32_t width, std::int32_t height);
// While the game waits, the work page need not keep a picture that the window keeps too:
// where nothing ran on the page since takeWorkPageChange, and the caller knows the window
// shows that picture and can give it back with its red, green and blue exact, the page's
// pixels go, its alpha bytes stay, and readBack brings the picture back when the page is
// next used. Until the next present, the window must keep that picture.
void leaveWorkPageToWindow(ReadBack readBack);
// The window that the work page left its pixels to is gone: the page is black when next
// used, and the next record runs whole.
void forgetWindowPicture();

// Records command on the work page, or runs it at once while no record is open. text is
// the command's text, when it has one.
void recordOnWorkPage(DrawCommand command, const char* text = nullptr);
// Runs the open record, unless it repeats the last one run and the page still holds that.
void flushWorkPage();
// Runs the open record as flushWorkPage does; the part of the work page that may have changed
// since the last call (NoPixels where it certainly holds the same pixels).
PixelRect takeWorkPageChange();
// Before image changes or is released: an open record that reads it runs first.
void beforeImageChange(const ImageData& image);
