/*
 * Brings up the application object in its constructor and releases its pictures in the destructor.
 * Blank pictures are created first, sized from a table, and only then filled by the skins, the BMP
 * files and the piece painter, since those steps are handed an existing image. The buttons take
 * their icons after the files are loaded, and the game is reset last.
 */
#include "app/game_app.h"

#include "game/board.h"

#include <string>

namespace {

// Indexed by slot number, so the order must follow the slot constants: a swapped pair still
// compiles but gives both pictures the wrong size.
constexpr PictureSize slotSizes[SlotCount] = {
    PieceSize,       PieceSize,       PieceSize,      {BackgroundWidth, BackgroundHeight},
    ButtonIconSize,  ButtonIconSize,  ButtonIconSize, ArrowSize,
    ArrowSize,       HoverArrowSize,  HoverArrowSize, {FieldWidth, FieldHeight},
    LostPictureSize, DrawPictureSize, WinPictureSize,
};

struct FixedPicture {
    const char* path;
    std::int32_t slot;
};

constexpr FixedPicture fixedPictures[] = {
    {"res/another/gr.bmp", GrIcon},
    {"res/another/sy.bmp", SyIcon},
    {"res/another/sn.bmp", SnIcon},
    {"res/message/lost.bmp", LostImage},
    {"res/message/draw.bmp", DrawImage},
    {"res/message/win.bmp", WinImage},
    {"res/arrow/strl.bmp", ArrowLeftImage},
    {"res/arrow/strr.bmp", ArrowRightImage},
    {"res/arrow/strl1.bmp", ArrowLeftHoverImage},
    {"res/arrow/strr1.bmp", ArrowRightHoverImage},
};

void createSlot(GameApp& app, std::int32_t slot) {
    app.images[slot] = createImage(slotSizes[slot].width, slotSizes[slot].height, 0x00000000);
}

// The fixed pictures are looked up from the working directory first. A player who starts
// the game from a menu or another folder still gets them, from beside the executable.
void loadFixedPicture(const char* path, Image image) {
    // The second load runs only when the first reports failure.
    if (!loadBmpIfPresent(path, image)) loadBmp((executableFolder() + "/" + path).c_str(), image);
}

} // namespace

GameApp::GameApp() {
    // The largest slots' memory is made while the frame opens the window.
    expectPicture(BackgroundWidth, BackgroundHeight);
    expectPicture(FieldWidth, FieldHeight);
    frame.create(0, 0, WindowWidth, WindowHeight, "VORN", 0x000000, 0x000000);

    initSkinCatalogue(skins);

    createSlot(*this, BackgroundImage);
    // Each turn makes one piece slot and one icon slot: i = 2 creates slots 2 and GrIcon + 2.
    for (std::int32_t i = 0; i < 3; ++i) {
        createSlot(*this, i);
        createSlot(*this, GrIcon + i);
    }
    for (std::int32_t slot = ArrowLeftImage; slot < SlotCount; ++slot) createSlot(*this, slot);

    selectSkin(skins, ReloadBackground, images[BackgroundImage]);
    selectSkin(skins, ReloadField, images[FieldImage]);

    for (const FixedPicture& picture : fixedPictures)
        loadFixedPicture(picture.path, images[picture.slot]);

    settingsButton.create(SettingsButtonX, ButtonY, ButtonWidth, ButtonHeight, images[GrIcon],
                          0x000000, 2, 2, 0);
    iconButton.create(IconButtonX, ButtonY, ButtonWidth, ButtonHeight, images[SyIcon], 0x000000, 2,
                      2, 0);
    settingsButton.setIcon(images[GrIcon], 0);
    iconButton.setIcon(images[SyIcon], 0);

    // Both calls draw the same sheen into the one GlossImage; only the discs differ by colour.
    buildPieceImage(*this, HumanPieceImage, 0xFF0000);
    buildPieceImage(*this, ComputerPieceImage, 0x0000FF);

    resetGame();
}

GameApp::~GameApp() {
    // Taken by reference so that the null lands in the array and no slot keeps a pointer to a
    // released picture.
    for (Image& image : images) {
        destroyImage(image);
        image = nullptr;
    }
}
