// "Option" saved whole on the real file system: a reader never finds one save's background
// with another's field, and a save that fails half-way changes nothing.

#include "skins/skin_catalogue.h"

#include "platform/posix/file_size_limit.h"
#include "skins/skin_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace skintest;

namespace {

// Three empty files in each skin folder: three names to step through, nothing to load.
fs::path threeSkinsEach() {
    const fs::path exe = freshExecutableFolder();
    for (const char* folder : {"bg", "field"}) {
        fs::create_directories(exe / "res" / folder);
        for (const char* name : {"a", "b", "c"}) writeBytes(exe / "res" / folder / name, {});
    }
    return exe;
}

// A game that steps one list back and forth, saving each step; the other index stays.
[[noreturn]] void stepSkins(std::int32_t background, std::int32_t field, bool backgrounds,
                            int steps) {
    SkinCatalogue catalogue;
    initSkinCatalogue(catalogue);
    catalogue.backgroundIndex = background;
    catalogue.fieldIndex = field;
    Image slot = backgrounds ? createImage(640, 480, 0) : createImage(369, 318, 0);
    for (int i = 0; i < steps; ++i) {
        const bool forth = i % 2 == 0;
        selectSkin(catalogue,
                   backgrounds ? (forth ? NextBackground : PreviousBackground)
                               : (forth ? NextField : PreviousField),
                   slot);
    }
    _exit(0);
}

} // namespace

// Two games on one file, one stepping backgrounds 0 and 1 with field 2, the other fields 0
// and 1 with background 2, while a third process reads the file as a game starting does:
// every read is one game's pair, never the background of one with the field of the other.
TEST(SettingsSave, TwoGamesSteppingWhileAThirdReads) {
    const fs::path exe = threeSkinsEach();
    const fs::path option = exe / "Option";
    writeBytes(option, settingsBytes(0, 2));
    const pid_t first = fork();
    if (first == 0) stepSkins(0, 2, true, 1000);
    const pid_t second = fork();
    if (second == 0) stepSkins(2, 0, false, 1000);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    int reads = 0, mixed = 0, running = 2;
    std::string firstMix;
    while (running > 0) {
        for (int i = 0; i < 100; ++i) {
            const int fd = open(option.c_str(), O_RDONLY | O_CLOEXEC);
            std::uint8_t b[9] = {};
            const ssize_t got = fd < 0 ? -1 : read(fd, b, sizeof b);
            if (fd >= 0) close(fd);
            ++reads;
            const bool firstGame = (b[0] == 0 || b[0] == 1) && b[4] == 2;
            const bool secondGame = b[0] == 2 && (b[4] == 0 || b[4] == 1);
            const bool zeros =
                b[1] == 0 && b[2] == 0 && b[3] == 0 && b[5] == 0 && b[6] == 0 && b[7] == 0;
            if (got != 8 || !zeros || !(firstGame || secondGame)) {
                if (mixed++ == 0)
                    firstMix = std::to_string(got) + " bytes, " + std::to_string(b[0]) + " and " +
                               std::to_string(b[4]);
            }
        }
        for (pid_t child : {first, second}) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                --running;
            }
        }
    }
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads; the first: " << firstMix;
    EXPECT_GT(reads, 1000);
}

// The disk takes 4 bytes of a file and no more (here a file size limit): the save cannot be
// written whole, so "Option" keeps its old pair, not the new background with the old field.
TEST(SettingsSave, ASaveThatFailsAfterFourBytesChangesNothing) {
    const fs::path exe = threeSkinsEach();
    writeBytes(exe / "Option", settingsBytes(1, 2));
    SkinCatalogue catalogue;
    initSkinCatalogue(catalogue);
    ASSERT_EQ(catalogue.backgroundIndex, 1);
    catalogue.backgroundIndex = 0x01010101;
    catalogue.fieldIndex = 0x02020202;
    FileSizeLimit four(4);
    ASSERT_TRUE(four.set());
    writeSettings(catalogue);
    four.lift();
    EXPECT_EQ(readBytes(exe / "Option"), settingsBytes(1, 2));
    EXPECT_EQ(std::distance(fs::directory_iterator(exe), fs::directory_iterator()), 2); // res too
}
