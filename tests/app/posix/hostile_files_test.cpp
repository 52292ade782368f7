// The game started on hostile files and folders: settings files of any bytes and of the
// extreme indices, skin folders holding folders, link loops, pipes, empty files, lying
// bitmaps and overlong names, and no res/ at all. Each case starts the game, runs frames,
// steps both skin lists back and on through the settings screen, and plays one move. It
// must neither crash nor hang, keep every slot at its size, step the indices as the rules
// say (clamped at the ends, never overflowing), and keep "Option" holding the last choice.

#include "app/app_fixture.h"
#include "app/slot_checks.h"
#include "platform/bmp_builder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Kind { Picture, Bytes, Folder, Link, Pipe, Sparse };

// One thing put below the game's folder. Bytes holds the contents, Link the target, Sparse
// its size: a file of zeros that takes no room on the disk.
struct Entry {
    Kind kind;
    std::string path;
    std::string data;
    std::int32_t width = 0, height = 0;
    Colour colour = 0;
    std::uintmax_t size = 0;
};

Entry picture(std::string path, std::int32_t w, std::int32_t h, Colour colour) {
    return {Kind::Picture, std::move(path), "", w, h, colour};
}
Entry bytes(std::string path, std::string data) {
    return {Kind::Bytes, std::move(path), std::move(data)};
}
Entry folder(std::string path) {
    return {Kind::Folder, std::move(path), ""};
}
Entry link(std::string path, std::string target) {
    return {Kind::Link, std::move(path), std::move(target)};
}
Entry pipe(std::string path) {
    return {Kind::Pipe, std::move(path), ""};
}
Entry sparse(std::string path, std::uintmax_t size) {
    return {Kind::Sparse, std::move(path), "", 0, 0, 0, size};
}

std::string bmp(const bmptest::BmpFields& fields) {
    const bmptest::Bytes b = bmptest::buildBmp(fields);
    return std::string(b.begin(), b.end());
}

std::string le32(std::int32_t a, std::int32_t b) {
    std::string s;
    for (std::int32_t v : {a, b})
        for (int i = 0; i < 4; ++i) s.push_back(char(std::uint32_t(v) >> (8 * i) & 0xFF));
    return s;
}

struct Case {
    std::string name;
    std::vector<Entry> before;        // in place when the game starts
    std::vector<Entry> after;         // swapped in once the folders have been listed
    std::int32_t backgrounds, fields; // the skins the lists must hold
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Two backgrounds and two fields, one of each smaller than its slot.
std::vector<Entry> skins() {
    return {picture("res/bg/a.bmp", 640, 480, 0xFF203040),
            picture("res/bg/b.bmp", 5, 4, 0xFF506070),
            picture("res/field/a.bmp", 369, 318, 0xFF8090A0),
            picture("res/field/b.bmp", 3, 3, 0xFFB0C0D0)};
}

std::vector<Entry> with(std::vector<Entry> entries, const std::vector<Entry>& more) {
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

// A 24-bit picture that claims 100000 x 100000 pixels; rows holds how many it really has.
std::string hugeClaim(std::int32_t height, int rows) {
    bmptest::BmpFields f;
    f.width = 100000;
    f.height = height;
    f.rows.assign(std::size_t(rows), bmptest::Bytes(300000, 0x7F));
    return bmp(f);
}

std::string offsetPastEnd(std::uint32_t offset) {
    bmptest::BmpFields f;
    f.width = 4;
    f.height = 4;
    f.rows.assign(4, bmptest::Bytes(12, 0x33));
    f.pixelOffset = offset;
    return bmp(f);
}

std::vector<Case> cases() {
    std::vector<Case> list;
    // Settings files of random bytes, 0 to 100 of them.
    std::mt19937 random(77);
    for (int size : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 31, 64, 100}) {
        std::string data;
        for (int i = 0; i < size; ++i) data.push_back(char(random() & 0xFF));
        list.push_back({"RandomOption" + std::to_string(size),
                        with(skins(), {bytes("Option", data)}),
                        {},
                        2,
                        2});
    }
    // Indices at and near the ends of their range.
    const std::int32_t pairs[][2] = {{INT_MIN, INT_MIN},
                                     {INT_MAX, INT_MAX},
                                     {INT_MIN, INT_MAX},
                                     {INT_MAX, INT_MIN},
                                     {-1, -1},
                                     {11, 12},
                                     {-2, 2},
                                     {INT_MIN + 1, INT_MAX - 1}};
    for (const auto& p : pairs)
        list.push_back({"Indices_" + std::to_string(p[0]) + "_" + std::to_string(p[1]),
                        with(skins(), {bytes("Option", le32(p[0], p[1]))}),
                        {},
                        2,
                        2});

    const std::string name64(60, 'n'), name65(61, 'n'), name200(196, 'n');
    list.insert(
        list.end(),
        {
            {"FolderNamedLikeABitmap",
             with(skins(), {folder("res/bg/c.bmp"), folder("res/field/c.bmp")}),
             {},
             2,
             2},
            {"SymlinkLoops",
             with(skins(), {link("res/bg/loop.bmp", "loop.bmp"), link("res/field/x.bmp", "y.bmp"),
                            link("res/field/y.bmp", "x.bmp")}),
             {},
             2,
             2},
            {"DanglingSymlink", with(skins(), {link("res/bg/gone.bmp", "nowhere.bmp")}), {}, 2, 2},
            {"Pipe",
             with(skins(), {pipe("res/bg/pipe.bmp"), pipe("res/field/pipe.bmp")}),
             {},
             2,
             2},
            // Listed as pictures, then no longer readable when a step loads them.
            {"SkinBecomesAFolder",
             skins(),
             {folder("res/bg/b.bmp"), folder("res/field/b.bmp")},
             2,
             2},
            {"SkinBecomesAPipe", skins(), {pipe("res/bg/b.bmp"), pipe("res/field/b.bmp")}, 2, 2},
            {"SkinBecomesADanglingLink",
             skins(),
             {link("res/bg/b.bmp", "nowhere.bmp"), link("res/field/b.bmp", "b.bmp")},
             2,
             2},
            // Endless streams behind a listed name, and a file far larger than any picture.
            {"SkinBecomesALinkToADevice",
             skins(),
             {link("res/bg/b.bmp", "/dev/zero"), link("res/field/b.bmp", "/dev/urandom")},
             2,
             2},
            {"FourGigabyteFile",
             with(skins(), {sparse("res/bg/0.bmp", std::uintmax_t(4) << 30)}),
             {},
             3,
             2},
            {"EmptyFile",
             with(skins(), {bytes("res/bg/c.bmp", ""), bytes("res/field/0.bmp", "")}),
             {},
             3,
             3},
            {"ClaimsHundredThousandSquare",
             with(skins(), {bytes("res/bg/0.bmp", hugeClaim(100000, 0)),
                            bytes("res/field/0.bmp", hugeClaim(-100000, 1))}),
             {},
             3,
             3},
            {"PixelOffsetPastTheEnd",
             with(skins(), {bytes("res/bg/0.bmp", offsetPastEnd(0xFFFFFFF0)),
                            bytes("res/field/0.bmp", offsetPastEnd(0x7FFFFFFF))}),
             {},
             3,
             3},
            {"LongNames",
             with(skins(), {picture("res/bg/" + name64 + ".bmp", 2, 2, 0xFF010203),
                            picture("res/bg/" + name65 + ".bmp", 2, 2, 0xFF040506),
                            picture("res/field/" + name200 + ".bmp", 2, 2, 0xFF070809)}),
             {},
             4,
             3},
            {"MissingRes", {}, {}, 0, 0},
            {"ResIsAFile", {bytes("res", "not a folder")}, {}, 0, 0},
            {"FixedPicturesHostile",
             with(skins(), {pipe("res/arrow/strl.bmp"), folder("res/message/win.bmp"),
                            bytes("res/another/sy.bmp", hugeClaim(100000, 0)),
                            link("res/another/gr.bmp", "gr.bmp"), bytes("res/arrow/strr.bmp", "")}),
             {},
             2,
             2},
            {"OptionIsAPipe", with(skins(), {pipe("Option")}), {}, 2, 2},
            {"OptionIsAFolder", with(skins(), {folder("Option")}), {}, 2, 2},
            {"OptionIsADanglingLink",
             with(skins(), {link("Option", "no/such/folder/Option")}),
             {},
             2,
             2},
        });
    std::vector<Entry> many = skins();
    for (int i = 0; i < 15; ++i)
        many.push_back(picture("res/bg/m" + std::to_string(i) + ".bmp", 1, 1, 0xFF000001));
    list.push_back({"MoreThanElevenSkins", many, {}, 11, 2});
    return list;
}

// What a step leaves: the index one on or back, or clamped at an end without a reload.
bool step(std::int32_t& index, std::int32_t count, int delta) {
    const std::int64_t stepped = std::int64_t(index) + delta;
    if (delta < 0 && stepped < 0) return index = 0, false;
    if (delta > 0 && stepped > std::int64_t(count) - 1) return index = count - 1, false;
    index = std::int32_t(stepped);
    return true;
}

std::int32_t readLE(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (at + i < s.size()) v |= std::uint32_t(std::uint8_t(s[at + i])) << (8 * i);
    return std::int32_t(v);
}

class HostileFilesTest : public AppTest, public ::testing::WithParamInterface<Case> {
  protected:
    void put(const Entry& e) {
        const fs::path path = dir / e.path;
        fs::create_directories(path.parent_path());
        std::error_code ignored;
        fs::remove_all(path, ignored);
        switch (e.kind) {
        case Kind::Picture:
            writePicture(e.path, e.width, e.height, e.colour);
            break;
        case Kind::Bytes:
            std::ofstream(path, std::ios::binary) << e.data;
            break;
        case Kind::Folder:
            fs::create_directories(path);
            break;
        case Kind::Link:
            fs::create_symlink(e.data, path);
            break;
        case Kind::Pipe:
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
            break;
        case Kind::Sparse:
            std::ofstream(path, std::ios::binary).put('B');
            fs::resize_file(path, e.size);
            break;
        }
    }

    std::string optionFile() const {
        std::ifstream in(dir / "Option", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

struct Step {
    std::int32_t x, y; // the arrow's middle
    bool backgrounds;
    int delta;
};
constexpr Step Steps[] = {
    {275, 470, true, -1}, {370, 470, true, 1},  {170, 270, false, -1}, {480, 270, false, 1},
    {370, 470, true, 1},  {480, 270, false, 1}, {275, 470, true, -1},  {170, 270, false, -1},
};

} // namespace

TEST_P(HostileFilesTest, GameStartsStepsSkinsAndPlays) {
    const Case& c = GetParam();
    // A pipe that is opened for reading blocks until a writer comes: end the test loudly.
    alarm(120);
    for (const Entry& e : c.before) ASSERT_NO_FATAL_FAILURE(put(e));
    const bool optionIsFile = !fs::exists(fs::symlink_status(dir / "Option")) ||
                              fs::is_regular_file(fs::symlink_status(dir / "Option"));
    // Our own reading must not block on a pipe either.
    const std::string optionBefore = optionIsFile ? optionFile() : "";

    start();
    frames(3);
    primePointer();
    for (const Entry& e : c.after) ASSERT_NO_FATAL_FAILURE(put(e));
    ASSERT_EQ(app->skins.backgroundCount, c.backgrounds);
    ASSERT_EQ(app->skins.fieldCount, c.fields);
    std::int32_t background = optionIsFile ? readLE(optionBefore, 0) : 0;
    std::int32_t field = optionIsFile ? readLE(optionBefore, 4) : 0;
    ASSERT_EQ(app->skins.backgroundIndex, background);
    ASSERT_EQ(app->skins.fieldIndex, field);
    std::int32_t written[2] = {background, field}; // start-up writes what it read

    pressAt(595, 490);
    ASSERT_EQ(app->settingsShown, 1);
    for (const Step& s : Steps) {
        std::int32_t& index = s.backgrounds ? background : field;
        if (step(index, s.backgrounds ? c.backgrounds : c.fields, s.delta)) {
            written[0] = background;
            written[1] = field;
        }
        pressAt(s.x, s.y);
        ASSERT_EQ(app->skins.backgroundIndex, background) << "step at " << s.x << "," << s.y;
        ASSERT_EQ(app->skins.fieldIndex, field) << "step at " << s.x << "," << s.y;
        ASSERT_NO_FATAL_FAILURE(expectSlotsIntact(*app));
    }
    pressAt(595, 490);
    ASSERT_EQ(app->settingsShown, 0);

    if (optionIsFile) {
        const std::string option = optionFile();
        EXPECT_EQ(option.size(), std::max<std::size_t>(optionBefore.size(), 8));
        EXPECT_EQ(readLE(option, 0), written[0]);
        EXPECT_EQ(readLE(option, 4), written[1]);
        EXPECT_EQ(option.substr(std::min<std::size_t>(8, option.size())),
                  optionBefore.substr(std::min<std::size_t>(8, optionBefore.size())));
    } else {
        EXPECT_FALSE(fs::is_regular_file(dir / "Option"));
    }

    // And the game goes on: a click drops a piece, the computer answers.
    const int shows = backend.shows;
    pressAt(300, 200);
    EXPECT_EQ(movesLeft, 40);
    EXPECT_EQ(turn, 1);
    EXPECT_GT(backend.shows, shows);
    ASSERT_NO_FATAL_FAILURE(expectSlotsIntact(*app));
    alarm(0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFilesTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
