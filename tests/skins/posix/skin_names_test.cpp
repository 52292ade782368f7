// Skin names that Linux allows and the file operations cannot open as listed.

#include "skins/skin_catalogue.h"

#include "skins/skin_files.h"

#include <gtest/gtest.h>

#include <string>

using namespace skintest;

// "a\b.bmp" would load "a/b.bmp", another picture or none: it is not offered, and the
// positions saved in Option count only the names that load.
TEST(SkinNames, ANameWithABackslashIsNotOffered) {
    const fs::path exe = freshExecutableFolder();
    const fs::path fields = exe / "res" / "field";
    fs::create_directories(fields / "a");
    writePicture(fields / "a" / "b.bmp", 0xFFAA0000);
    writePicture(fields / "a\\b.bmp", 0xFF00BB00);
    writePicture(fields / "b.bmp", 0xFF0000CC);
    writePicture(fields / "\\", 0xFF00BB00);
    SkinCatalogue catalogue;
    initSkinCatalogue(catalogue);
    ASSERT_EQ(catalogue.fieldCount, 1);
    EXPECT_EQ(std::string(catalogue.fieldNames[0].text), "b.bmp");
    Image field = createImage(369, 318, 0x00000000);
    selectSkin(catalogue, ReloadField, field);
    EXPECT_EQ(pixelAt(field, 0, 0), 0xFF0000CCu);
    destroyImage(field);
}
