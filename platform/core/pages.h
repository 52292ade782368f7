#pragma once

#include "platform/core/image.h"

// The window's two pages. Page 0 is the visible page; drawing without a target goes to
// the work page.
void openPages(std::int32_t width, std::int32_t height);  // both filled with 0xFF000000
void setWorkPage(std::int32_t page);                      // 0 or 1; anything else is ignored
void clearWorkPage();                                     // 0xFF000000 everywhere
// The work page with everything drawn so far on it.
ImageData& workPage();
// The work page as it is, with a record of drawing perhaps still to run (work_page.h).
ImageData& workPageStorage();
ImageData& visiblePage();
// The image a drawing operation writes to: target itself, or the work page for none.
ImageData& resolveTarget(Image target);
