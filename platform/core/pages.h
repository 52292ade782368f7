#pragma once

#include "platform/core/image.h"

// The window's two pages. Page 0 is the visible page; drawing without a target goes to
// the work page. Once the window shows what page 0 holds, page 0 gives its pixels back:
// the window keeps that picture, and a third copy of it would only take memory.
void openPages(std::int32_t width, std::int32_t height); // both 0xFF000000
// Makes page 0 or 1 the work page; anything else is ignored. A page 0 without pixels starts
// again from shown, the window's picture of width x height (black when null).
void selectWorkPage(std::int32_t page, const Colour* shown);
std::int32_t workPageNumber();
// Presenting: page 0 takes the work page's picture. shownByWindow: the window keeps that
// picture, so page 0 keeps no copy.
void copyWorkPageToVisible(bool shownByWindow);
// Page 0 as it is; without pixels while the window holds its picture.
const ImageData& visiblePage();
void clearWorkPage(); // 0xFF000000 everywhere
// The work page with everything drawn so far on it.
ImageData& workPage();
// The work page as it is, with a record of drawing perhaps still to run (work_page.h).
ImageData& workPageStorage();
// The image a drawing operation writes to: target itself, or the work page for none.
ImageData& resolveTarget(Image target);
