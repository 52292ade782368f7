/*
 * Runs the settings screen frame by frame on an off-screen page and checks what one frame does to
 * the pixels, the press state, the two list indices, the picture slots and the saved "Option"
 * file. The fixture owns everything a frame reads or changes, so each test sets up a starting
 * state, calls frame() with a pointer position and looks at the same members afterwards. The event
 * record survives from frame to frame, as does the press state, and the parameterised sequences
 * rely on both. The skin names lead to no files, so a step shows itself in an index, in the size
 * of the replaced slot and in "Option".
 */
#include "skins/settings_screen.h"

#include "skin_files.h"
#include "skins/slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace skintest;

namespace {

// Opaque arrow colours, and what PutAlpha makes of them over the cleared page: with alpha
// 255 every colour byte above the destination's comes out one lower.
constexpr Colour LeftColour = 0xFF404040, LeftShown = 0xFF3F3F3F;
// Left and right arrows, idle and highlighted, all have different shades, so one pixel tells which
// picture is on top. Change a colour and its shown value together.
constexpr Colour RightColour = 0xFF202020, RightShown = 0xFF1F1F1F;
// The highlight is drawn over the normal arrow, and the same rule holds there because its bytes
// are the higher ones: 0x80 over 0x3F gives 0x7F, just as it does over black.
constexpr Colour LeftHoverColour = 0xFF808080, LeftHoverShown = 0xFF7F7F7F;
constexpr Colour RightHoverColour = 0xFFC0C0C0, RightHoverShown = 0xFFBFBFBF;
// Opaque black: the page's alpha is already 255, so the shown values keep 0xFF in their top byte.
constexpr Colour Cleared = 0xFF000000;

// The top left corner where an arrow is drawn; the normal and the highlighted picture share it.
struct ArrowSpot {
    std::int32_t x, y;
    Colour shown, hoverShown;
};
// Field back, field forward, background back, background forward.
constexpr ArrowSpot Spots[4] = {
    {143, 244, LeftShown, LeftHoverShown},
    {455, 244, RightShown, RightHoverShown},
    {250, 444, LeftShown, LeftHoverShown},
    {347, 444, RightShown, RightHoverShown},
};

// The last index is therefore 4, where stepping forward has to stop.
constexpr std::int32_t EntriesPerList = 5;

// Holds the state that lasts between frames. Google Test makes a new object for each test and each
// parameter, so nothing in the members carries over from one to the next.
class SettingsScreenTest : public ::testing::Test {
  protected:
    // Every slot gets a 1x1 image first, because replace() destroys what the slot holds before
    // filling it. The new folder matters too: steps write "Option" there.
    void SetUp() override {
        freshExecutableFolder();
        openPages(648, 511);
        setWorkPage(1);
        clearWorkPage();
        for (Image& image : images) image = createImage(1, 1, 0x00000000);
        replace(ArrowLeftImage, 50, 46, LeftColour);
        replace(ArrowRightImage, 50, 46, RightColour);
        replace(ArrowLeftHoverImage, 53, 49, LeftHoverColour);
        replace(ArrowRightHoverImage, 53, 49, RightHoverColour);

        // Names of files that do not exist: the steps change the indices and load nothing.
        std::memset(&skins, 0, sizeof skins);
        for (int i = 0; i < EntriesPerList; ++i) {
            const std::string name = "missing" + std::to_string(i) + ".bmp";
            setSkinName(skins.backgroundNames[i], name.c_str());
            setSkinName(skins.fieldNames[i], name.c_str());
        }
        skins.backgroundCount = EntriesPerList;
        skins.fieldCount = EntriesPerList;
    }
    // Frees whatever the slots hold by now, including pictures that a step put in place of the
    // ones made in SetUp.
    void TearDown() override {
        for (Image image : images) destroyImage(image);
    }

    // The slot owns its image, so the old one is destroyed before its pointer is overwritten.
    void replace(Slot slot, std::int32_t width, std::int32_t height, Colour colour) {
        destroyImage(images[slot]);
        images[slot] = createImage(width, height, colour);
    }

    // Clears the page before drawing, since the expected shades hold only over black and a
    // highlight from an earlier frame would otherwise stay visible. The event is not touched:
    // calling this twice shows the screen the same event twice.
    void frame(std::int32_t x, std::int32_t y) {
        clearWorkPage();
        settingsScreenFrame({press, armed, images, skins, x, y, event});
    }

    // The frame works on these members directly: a step changes an index in skins and puts another
    // image into images.
    Image images[SlotCount] = {};
    SkinCatalogue skins;
    std::int32_t press = 0;
    std::int32_t armed = 1; // as the screen is opened, by a release
    // A release by default, so a test that sets no event gets a frame that steps nothing and ends
    // in press 0, armed 1.
    InputEvent event{ButtonRelease, ButtonLeft, 0, 0, 0};
};

Colour workPixel(std::int32_t x, std::int32_t y) {
    return editWorkPage().at(x, y);
}

// Checks the first and last pixel of each 50x46 arrow and the pixels just outside its edges. The
// pointer at 0,0 is over no arrow, so no highlight covers them.
TEST_F(SettingsScreenTest, DrawsTheFourArrowsWithAlpha) {
    frame(0, 0);
    for (const ArrowSpot& spot : Spots) {
        SCOPED_TRACE(::testing::Message() << "arrow at " << spot.x << "," << spot.y);
        EXPECT_EQ(workPixel(spot.x, spot.y), spot.shown);
        EXPECT_EQ(workPixel(spot.x + 49, spot.y + 45), spot.shown);
        EXPECT_EQ(workPixel(spot.x - 1, spot.y), Cleared);
        EXPECT_EQ(workPixel(spot.x, spot.y - 1), Cleared);
        EXPECT_EQ(workPixel(spot.x + 50, spot.y), Cleared);
        EXPECT_EQ(workPixel(spot.x, spot.y + 46), Cleared);
    }
}

// Every row of the press table, for every event kind.
TEST_F(SettingsScreenTest, PressStateFollowsTheKindOfTheLastEvent) {
    // The two numbers a frame carries over: press 1 steps the arrow under the pointer on every
    // frame, press 2 is held and steps nothing, and armed 1 lets the next press become 1 instead
    // of 2.
    struct State {
        std::int32_t press, armed;
    };
    const State starts[] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}};
    // Matches starts by position. Only the armed state turns a press into 1; a frame that still
    // sees the press turns 1 into 2, which is why a still click steps once.
    const State afterPress[] = {{2, 0}, {1, 0}, {2, 0}, {2, 0}};
    const std::int32_t kinds[] = {0,           KeyPress,      KeyRelease,  KeyRepeat,   MouseMove,
                                  ButtonPress, ButtonRelease, DoubleClick, WheelTurn,   MouseEnter,
                                  MouseLeave,  FocusGained,   FocusLost,   CloseRequest};
    for (int s = 0; s < 4; ++s) {
        for (std::int32_t kind : kinds) {
            SCOPED_TRACE(::testing::Message() << "state (" << starts[s].press << ","
                                              << starts[s].armed << "), kind " << kind);
            press = starts[s].press;
            armed = starts[s].armed;
            event.kind = kind;
            frame(20, 100); // over no arrow
            State expected = starts[s];
            if (kind == ButtonPress) expected = afterPress[s];
            if (kind == ButtonRelease) expected = {0, 1};
            EXPECT_EQ(press, expected.press);
            EXPECT_EQ(armed, expected.armed);
        }
    }
    // The state passed through press 1 here, but the pointer was over no arrow, so neither list
    // may have moved.
    EXPECT_EQ(skins.backgroundIndex, 0);
    EXPECT_EQ(skins.fieldIndex, 0);
}

// One frame of a sequence: the event that arrives, if one does, and where the pointer is.
struct Frame {
    std::int32_t kind; // 0: no event this frame, the record keeps the last one
    std::int32_t x, y;
    std::int32_t button = ButtonLeft;
};

// The first two points lie inside the second and third of Spots; the last lies outside all four
// arrows.
constexpr std::int32_t OnFieldForward[2] = {460, 260};
constexpr std::int32_t OnBackgroundBack[2] = {260, 460};
constexpr std::int32_t OnNothing[2] = {20, 100};

// Takes the point as a reference to an array of two, so an array of another length does not
// compile.
Frame at(std::int32_t kind, const std::int32_t (&where)[2], std::int32_t button = ButtonLeft) {
    return {kind, where[0], where[1], button};
}

// The indices string needs one pair for each frame, separated by single spaces, because the test
// compares the whole string.
struct PressCase {
    const char* name;
    std::int32_t press, armed, lastKind; // state before the first frame
    std::int32_t backgroundIndex, fieldIndex;
    std::vector<Frame> frames;
    const char* indices; // "background,field" after each frame
    std::int32_t finalPress, finalArmed;
};

// Google Test finds this through the type's namespace and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the fixture, so the sequences use the same pages, arrows and skins as the
// plain tests.
class SettingsPressTest : public SettingsScreenTest,
                          public ::testing::WithParamInterface<PressCase> {};

// What follows the press decides how often it steps. With no new event the record still says
// ButtonPress, press goes from 1 to 2 and the index stays at 1. A MouseMove replaces the record,
// press stays 1, and the field goes 1, 2, 3 until the release. A DoubleClick leaves the state
// armed and steps nothing.
const PressCase PressCases[] = {
    {"ClickStepsOnce",
     0,
     1,
     ButtonRelease,
     0,
     0,
     {at(ButtonPress, OnFieldForward), at(0, OnFieldForward), at(0, OnFieldForward),
      at(ButtonRelease, OnFieldForward), at(0, OnFieldForward)},
     "0,1 0,1 0,1 0,1 0,1",
     0,
     1},
    {"RightButtonClick",
     0,
     1,
     ButtonRelease,
     0,
     0,
     {at(ButtonPress, OnFieldForward, ButtonRight), at(0, OnFieldForward),
      at(ButtonRelease, OnFieldForward, ButtonRight)},
     "0,1 0,1 0,1",
     0,
     1},
    {"MiddleButtonClick",
     0,
     1,
     ButtonRelease,
     0,
     0,
     {at(ButtonPress, OnFieldForward, ButtonMiddle), at(0, OnFieldForward),
      at(ButtonRelease, OnFieldForward, ButtonMiddle)},
     "0,1 0,1 0,1",
     0,
     1},
    {"PressThenMoveStepsEveryFrameUntilRelease",
     0,
     1,
     ButtonRelease,
     0,
     0,
     {at(ButtonPress, OnFieldForward), at(MouseMove, OnFieldForward), at(0, OnFieldForward),
      at(ButtonRelease, OnFieldForward), at(0, OnFieldForward)},
     "0,1 0,2 0,3 0,3 0,3",
     0,
     1},
    {"PressThenMoveStopsAtTheEnd",
     0,
     1,
     ButtonRelease,
     0,
     2,
     {at(ButtonPress, OnFieldForward), at(MouseMove, OnFieldForward), at(0, OnFieldForward),
      at(0, OnFieldForward), at(0, OnFieldForward)},
     "0,3 0,4 0,4 0,4 0,4",
     1,
     0},
    {"PressOutsideThenMoveOntoAnArrow",
     0,
     1,
     ButtonRelease,
     3,
     0,
     {at(ButtonPress, OnNothing), at(MouseMove, OnNothing), at(MouseMove, OnBackgroundBack),
      at(0, OnBackgroundBack), at(ButtonRelease, OnBackgroundBack)},
     "3,0 3,0 2,0 1,0 1,0",
     0,
     1},
    {"PressOutsideStepsNothing",
     0,
     1,
     ButtonRelease,
     0,
     0,
     {at(ButtonPress, OnNothing), at(0, OnNothing), at(ButtonRelease, OnNothing)},
     "0,0 0,0 0,0",
     0,
     1},
    {"DoubleClickStepsOnce",
     0,
     1,
     ButtonRelease,
     0,
     0,
     {at(ButtonPress, OnFieldForward), at(0, OnFieldForward), at(ButtonRelease, OnFieldForward),
      at(DoubleClick, OnFieldForward), at(0, OnFieldForward), at(ButtonRelease, OnFieldForward)},
     "0,1 0,1 0,1 0,1 0,1 0,1",
     0,
     1},
    {"FirstPressAfterConstructionIsHeld",
     0,
     0,
     0,
     0,
     0,
     {at(ButtonPress, OnFieldForward), at(0, OnFieldForward), at(ButtonRelease, OnFieldForward),
      at(ButtonPress, OnFieldForward)},
     "0,0 0,0 0,0 0,1",
     1,
     0},
};

// Replays the frames on one fixture and notes both indices after each, so a step that comes a
// frame early or late fails even when the final index is right.
TEST_P(SettingsPressTest, StepsAsThePressTableSays) {
    const PressCase& c = GetParam();
    press = c.press;
    armed = c.armed;
    event.kind = c.lastKind;
    skins.backgroundIndex = c.backgroundIndex;
    skins.fieldIndex = c.fieldIndex;
    std::string indices;
    for (const Frame& f : c.frames) {
        // Kind 0 keeps the whole record, button included, so the next frame sees the previous
        // event again.
        if (f.kind != 0) event = {f.kind, f.button, 0, 0, 0};
        frame(f.x, f.y);
        if (!indices.empty()) indices += ' ';
        indices += std::to_string(skins.backgroundIndex) + "," + std::to_string(skins.fieldIndex);
    }
    EXPECT_EQ(indices, c.indices);
    EXPECT_EQ(press, c.finalPress);
    EXPECT_EQ(armed, c.finalArmed);
}

// The names become parts of test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, SettingsPressTest, ::testing::ValuesIn(PressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both indices start at 2, in the middle of five, so a step either way shows. Both slots start at
// 1x1: the stepped list's slot must take its full skin size, though the named file does not exist,
// and the other must stay 1 wide.
TEST_F(SettingsScreenTest, EachArrowStepsItsOwnListAndSlot) {
    struct Case {
        std::int32_t x, y;
        std::int32_t backgroundIndex, fieldIndex;
        Slot replaced;
        std::int32_t width, height;
    };
    const Case cases[] = {
        {150, 250, 2, 1, FieldImage, 369, 318},
        {460, 250, 2, 3, FieldImage, 369, 318},
        {260, 450, 1, 2, BackgroundImage, 640, 480},
        {360, 450, 3, 2, BackgroundImage, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pointer " << c.x << "," << c.y);
        replace(BackgroundImage, 1, 1, 0x00000000);
        replace(FieldImage, 1, 1, 0x00000000);
        skins.backgroundIndex = 2;
        skins.fieldIndex = 2;
        // Armed and idle, so the press below becomes 1 and steps within this same frame.
        press = 0;
        armed = 1;
        event.kind = ButtonPress;
        frame(c.x, c.y);
        EXPECT_EQ(skins.backgroundIndex, c.backgroundIndex);
        EXPECT_EQ(skins.fieldIndex, c.fieldIndex);
        const Slot untouched = c.replaced == FieldImage ? BackgroundImage : FieldImage;
        EXPECT_EQ(images[c.replaced]->width, c.width);
        EXPECT_EQ(images[c.replaced]->height, c.height);
        EXPECT_EQ(images[untouched]->width, 1);
        // The step is written at once.
        EXPECT_EQ(readBytes(fs::path(executableFolder()) / "Option"),
                  settingsBytes(c.backgroundIndex, c.fieldIndex));
    }
}

// A pointer position and press state, with the one arrow expected to be highlighted.
struct HighlightCase {
    std::int32_t x, y;
    std::int32_t press;
    int arrow; // index into Spots, -1 for none
};

TEST_F(SettingsScreenTest, HighlightsTheArrowUnderAnIdlePointer) {
    // The points probe both sides of each edge. The area that reacts is larger than the picture:
    // for the arrow at 143,244 it runs from x 143 to 196 and y 242 to 295, so 196,295 highlights
    // and 197,260 does not. The last three rows lie on an arrow, but with press 1 or 2 nothing is
    // highlighted.
    const HighlightCase cases[] = {
        {0, 0, 0, -1},     {400, 460, 0, 3},  {401, 460, 0, -1}, {143, 242, 0, 0},
        {196, 295, 0, 0},  {142, 260, 0, -1}, {143, 241, 0, -1}, {143, 296, 0, -1},
        {197, 260, 0, -1}, {455, 242, 0, 1},  {508, 295, 0, 1},  {509, 260, 0, -1},
        {454, 260, 0, -1}, {250, 442, 0, 2},  {303, 495, 0, 2},  {304, 460, 0, -1},
        {250, 496, 0, -1}, {347, 442, 0, 3},  {347, 441, 0, -1}, {346, 460, 0, -1},
        {460, 260, 2, -1}, {460, 260, 1, -1}, {260, 460, 2, -1},
    };
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "pointer " << c.x << "," << c.y << " press " << c.press);
        press = c.press;
        armed = 0;
        // A move leaves press as the case set it; a press or release would change it.
        event.kind = MouseMove;
        frame(c.x, c.y);
        // All four arrows are checked each time, so a second highlight is caught; an arrow of -1
        // matches none and expects four normal pictures.
        for (int i = 0; i < 4; ++i) {
            const ArrowSpot& spot = Spots[i];
            // Drawn over the normal picture, not under it.
            EXPECT_EQ(workPixel(spot.x, spot.y), i == c.arrow ? spot.hoverShown : spot.shown)
                << "arrow " << i;
            // The highlighted picture overhangs the normal one by 3 pixels.
            const Colour overhang = workPixel(spot.x + 52, spot.y + 48);
            EXPECT_EQ(overhang, i == c.arrow ? spot.hoverShown : Cleared) << "arrow " << i;
            // The highlight is 53x49, so 52,48 is its last pixel and these two lie just beyond it.
            EXPECT_EQ(workPixel(spot.x + 53, spot.y + 48), Cleared);
            EXPECT_EQ(workPixel(spot.x + 52, spot.y + 49), Cleared);
        }
    }
}

} // namespace
