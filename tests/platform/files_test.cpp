// The file services' rules, fed by fake systems where that shows more, and what every
// system's files and folders must do alike.

#include "platform/core/files.h"
#include "platform/fake_file_system.h"
#include "platform/file_fixture.h"
#include "platform/harness.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace filetest;

namespace {

// One row of the matcher's table; the pattern has to cover the whole name, not just part of it.
struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

struct SplitCase {
    const char* pattern;
    const char* folder;
    const char* wildcard;
};

// The bytes stand in file order, lowest first, so one row checks both directions.
struct Int32Case {
    std::int32_t value;
    std::uint8_t bytes[4];
};

// An entry written with {} for its attributes has no mark set and counts as a plain file.
struct FakeEntry {
    const char* name;
    EntryAttributes attributes;
};

using Names = std::vector<std::string>;

// A system's folders as it would list them: out of order, with "." and "..", marked entries
// and folders among the files.
const std::map<std::string, std::vector<FakeEntry>> FakeFolders = {
    {"res/bg",
     {{".", {.directory = true}},
      {"..", {.directory = true}},
      {"z", {}},
      {"a.bmp", {}},
      {"sub", {.directory = true}},
      {"\xC3\xA9.bmp", {}},
      {"B.bmp", {}},
      {"ro.bmp", {.readOnly = true}},
      {"_x.bmp", {}},
      {"hid.bmp", {.hidden = true}},
      {"Z", {}},
      {"sys.bmp", {.system = true}},
      {"dir.bmp", {.directory = true}},
      {"a.bmpx", {}},
      {"all.bmp", {.directory = true, .readOnly = true, .hidden = true, .system = true}}}},
    {".", {{"here.bmp", {}}, {"there", {}}}},
};

struct MatchCase {
    const char* pattern;
    // The folder string the source must be handed, separators untouched; "." when the pattern
    // names no folder.
    const char* folderAsked;
    Names systemOrder; // as Windows lists: the system's own order
    Names byteOrder;   // as Linux lists
};

struct ProgramPathCase {
    std::string path;
    // Each character in this string counts as a separator by itself, so "\\/" accepts either kind.
    const char* separators;
    std::string folder;
};

using FilesTest = ScratchFolder;

// "/" and n times the letter, built by appending: GCC 12 warns wrongly about "/" + string.
std::string longFolder(char letter, std::size_t n) {
    std::string path(1, '/');
    path.append(n, letter);
    return path;
}

} // namespace

// The rows with repeated pieces force the matcher to reconsider a star. For "*ab*ab" on "ababab"
// the second star has to take the middle "ab"; settling for the first "ab" it meets would leave
// two characters over. In "?*?" the star may be empty but each "?" needs a character, so "a"
// fails. Matching is case-sensitive.
TEST(Wildcard, Table) {
    const WildcardCase cases[] = {
        {"*", "anything.bmp", true},
        {"*", ".", true},
        {"*.bmp", "a.bmp", true},
        {"*.bmp", ".bmp", true},
        {"*.bmp", "a.BMP", false},
        {"*.bmp", "a.bmpx", false},
        {"*.bmp", "a.bm", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "abbc", false},
        {"?", "x", true},
        {"?", "", false},
        {"", "", true},
        {"", "a", false},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"ab", "abc", false},
        {"abc", "ab", false},
        {"Bg", "bg", false},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "abc", true},
        {"a*b*c", "aXbY", false},
        {"*a", "aaa", true},
        {"*a", "aab", false},
        {"**", "x", true},
        {"*?", "", false},
        {"*?", "x", true},
        {"*ab*ab", "xabyab", true},
        {"*ab*ab", "xabyabz", false},
        {"*ab*ab", "ababab", true},
        {"?*?", "ab", true},
        {"?*?", "a", false},
        {"a*", "b", false},
        {"*x*", "abxcd", true},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
    // A null on either side is no match, even against "*", which matches any real name.
    EXPECT_FALSE(matchesWildcard(nullptr, "a"));
    EXPECT_FALSE(matchesWildcard("*", nullptr));
}

TEST(Wildcard, ManyStarsOnALongNameFinish) {
    // A backtracking matcher takes exponential time here; this one is quadratic at worst.
    const std::string name(4000, 'a');
    // The name holds no 'b', so the match fails however the stars are stretched, which is the
    // worst case for a matcher that tries every split. The next line shows that the same shape
    // still succeeds when it can.
    EXPECT_FALSE(matchesWildcard("*a*a*a*a*a*a*a*a*a*a*a*a*b", name.c_str()));
    EXPECT_TRUE(matchesWildcard("*a*a*a*a*a*a*a*a*a*a*a*a*a", name.c_str()));
}

// The cut falls at the last separator of either kind, and earlier ones stay as written: "a\\b/c"
// gives "a\\b" and "c". A separator that is the very first character is kept as the folder, so
// "/x" gives "/" and is not mistaken for a pattern without a folder.
TEST(SplitPattern, Table) {
    const SplitCase cases[] = {
        {"res\\bg\\*", "res\\bg", "*"},
        {"/opt/vorn\\res\\field\\*", "/opt/vorn\\res\\field", "*"},
        {"/a/b/*.bmp", "/a/b", "*.bmp"},
        {"a/b\\c", "a/b", "c"},
        {"a\\b/c", "a\\b", "c"},
        {"*", "", "*"},
        {"", "", ""},
        {"dir/", "dir", ""},
        {"/x", "/", "x"},
        {"\\x", "\\", "x"},
    };
    for (const SplitCase& c : cases) {
        // Filled beforehand so that a result which should be empty shows whether the function
        // really assigns it.
        std::string folder = "stale", wildcard = "stale";
        splitPattern(c.pattern, folder, wildcard);
        EXPECT_EQ(folder, c.folder) << c.pattern;
        EXPECT_EQ(wildcard, c.wildcard) << c.pattern;
    }
}

TEST(Int32LE, EncodeAndDecode) {
    const Int32Case cases[] = {
        {0, {0x00, 0x00, 0x00, 0x00}},         {1, {0x01, 0x00, 0x00, 0x00}},
        {256, {0x00, 0x01, 0x00, 0x00}},       {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
        {-2, {0xFE, 0xFF, 0xFF, 0xFF}},        {0x12345678, {0x78, 0x56, 0x34, 0x12}},
        {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}}, {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
    };
    for (const Int32Case& c : cases) {
        // A filler that is neither 0x00 nor 0xFF, so a byte the encoder leaves unset shows up even
        // for 0 and -1.
        std::uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        encodeInt32LE(c.value, out);
        EXPECT_TRUE(std::equal(out, out + 4, c.bytes)) << c.value;
        EXPECT_EQ(decodeInt32LE(c.bytes, 4), c.value);
        // Claims 100 bytes though the array has four: the decoder must stop at four whatever it is
        // told is available.
        EXPECT_EQ(decodeInt32LE(c.bytes, 100), c.value);
    }
}

TEST(Int32LE, BytesBeyondAvailableReadAsZero) {
    // The bytes after the available ones are set, so reading them would show.
    const std::uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x92};
    // Indexed by the number of available bytes. With two, 0x78 + (0x56 << 8) gives 0x5678. With
    // all four, the top byte 0x92 sets the sign bit, so the value is negative and is written
    // through a cast from unsigned.
    const std::int32_t expected[5] = {0, 0x78, 0x5678, 0x345678, std::int32_t(0x92345678u)};
    for (std::size_t available = 0; available <= 4; ++available)
        EXPECT_EQ(decodeInt32LE(bytes, available), expected[available]) << available;
    // A null pointer decodes to 0 even when bytes are said to be available.
    EXPECT_EQ(decodeInt32LE(nullptr, 4), 0);
}

// Each mark is tried by itself, since any single one is enough to rule an entry out.
TEST(PlainFile, OnlyEntriesWithNoMark) {
    EXPECT_TRUE(isPlainFile({}));
    EXPECT_FALSE(isPlainFile({.directory = true}));
    EXPECT_FALSE(isPlainFile({.readOnly = true}));
    EXPECT_FALSE(isPlainFile({.hidden = true}));
    EXPECT_FALSE(isPlainFile({.system = true}));
}

TEST(PlainFilesMatching, FromAFakeSystemInItsOrderAndInByteOrder) {
    const MatchCase cases[] = {
        // Byte order: not case-folded, and bytes above 0x7F last.
        {"res/bg/*",
         "res/bg",
         {"z", "a.bmp", "\xC3\xA9.bmp", "B.bmp", "_x.bmp", "Z", "a.bmpx"},
         {"B.bmp", "Z", "_x.bmp", "a.bmp", "a.bmpx", "z", "\xC3\xA9.bmp"}},
        {"res/bg/*.bmp",
         "res/bg",
         {"a.bmp", "\xC3\xA9.bmp", "B.bmp", "_x.bmp"},
         {"B.bmp", "_x.bmp", "a.bmp", "\xC3\xA9.bmp"}},
        {"res/bg/?", "res/bg", {"z", "Z"}, {"Z", "z"}},
        {"res/bg/a*", "res/bg", {"a.bmp", "a.bmpx"}, {"a.bmp", "a.bmpx"}},
        {"res/bg/", "res/bg", {}, {}},
        {"res/bg/nothing*", "res/bg", {}, {}},
        {"res/bg/sub", "res/bg", {}, {}},
        {"res/field/*", "res/field", {}, {}}, // a missing folder
        {"res\\bg\\*", "res\\bg", {}, {}},    // separators are the OS layer's to read
        {"*", ".", {"here.bmp", "there"}, {"here.bmp", "there"}},
        {"*.bmp", ".", {"here.bmp"}, {"here.bmp"}},
        {"", ".", {}, {}},
        {"/x", "/", {}, {}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Records the folder of each request, so the test sees what was asked as well as what came
        // back.
        std::vector<std::string> asked;
        const EntrySource fake = [&](const std::string& folder, const EntryVisitor& each) {
            asked.push_back(folder);
            const auto found = FakeFolders.find(folder);
            // A missing folder is reported by visiting nothing; there is no separate error to pass
            // on.
            if (found == FakeFolders.end()) return;
            for (const FakeEntry& entry : found->second) each(entry.name, entry.attributes);
        };
        EXPECT_EQ(plainFilesMatching(c.pattern, fake), c.systemOrder);
        EXPECT_EQ(plainFilesMatching(c.pattern, inByteOrder(fake)), c.byteOrder);
        // Two entries for two listings: the source is asked exactly once per listing, with or
        // without sorting, even when the pattern can match no name.
        EXPECT_EQ(asked, (Names{c.folderAsked, c.folderAsked}));
    }
}

TEST(PlainFilesMatching, ByteOrderKeepsEachEntrysMarks) {
    // Sorting moves names and their marks together: a mark left behind would show a
    // hidden file and hide a plain one.
    const EntrySource fake = [](const std::string&, const EntryVisitor& each) {
        each("c", {});
        each("b", {.hidden = true});
        each("a", {});
        each("0", {.directory = true});
    };
    // Sorted with their marks, the entries are "0" (folder), "a", "b" (hidden), "c", which leaves
    // "a" and "c". Had the marks stayed in their old places, "0" and "b" would come out instead.
    EXPECT_EQ(plainFilesMatching("*", inByteOrder(fake)), (Names{"a", "c"}));
}

// A name with "\" in it (Linux allows one) would open as a path below a folder: it is not
// offered, wherever it stands in the name.
TEST(PlainFilesMatching, NamesThatDoNotOpenAsListedAreLeftOut) {
    const EntrySource fake = [](const std::string&, const EntryVisitor& each) {
        // Covers a separator inside, alone, at the end and at the start of a name, and a forward
        // slash as well as a backslash. Plain names stand between them to show that the listing
        // carries on after a name is dropped.
        for (const char* name : {"a\\b.bmp", "ok.bmp", "\\", "x\\", "\\y", "c/d.bmp", "z.bmp"})
            each(name, {});
    };
    EXPECT_EQ(plainFilesMatching("res/bg/*", fake), (Names{"ok.bmp", "z.bmp"}));
    EXPECT_EQ(plainFilesMatching("res/bg/*", inByteOrder(fake)), (Names{"ok.bmp", "z.bmp"}));
    EXPECT_FALSE(opensAsListed("a\\b.bmp"));
    EXPECT_TRUE(opensAsListed("a b.bmp"));
}

namespace {

// One file, as a save meets it: what it is, whether it can be written, what it holds, and
// what replacing it comes to. What the save asks is recorded.
class SavingFiles : public filetest::NoFileSystem {
  public:
    // The defaults describe an ordinary writable file whose replacement succeeds; each case then
    // sets the four inputs: kind, writable, held and answer.
    PathKind kind = PathKind::File;
    bool writable = true;
    std::string held;
    Replacement answer = Replacement::Done;
    std::vector<std::string> replacements; // the bytes of each replacement asked for
    std::string inPlace;                   // the bytes written in place
    bool openedInPlace = false;

    PathKind kindOf(const std::string&) override { return kind; }
    bool canWrite(const std::string&) override { return writable; }
    // Each opening starts again at the first byte. Only a file opens for reading, so a folder or a
    // missing path gives null.
    File* openForReading(const std::string&) override {
        at = 0;
        return kind == PathKind::File ? handle() : nullptr;
    }
    std::uint64_t sizeOf(File*) override { return held.size(); }
    std::size_t read(File*, void* buffer, std::size_t size) override {
        // std::string::copy throws if the position is past the end. That cannot happen while held
        // stays unchanged, since the position grows only by what was copied; at the end it copies
        // 0.
        const std::size_t got = held.copy(static_cast<char*>(buffer), size, at);
        at += got;
        return got;
    }
    void closeFile(File*) override {}
    Replacement replaceFile(const std::string&, const std::string& bytes) override {
        // Recorded before answering, so a replacement that is refused or fails is still seen as
        // asked for. The held bytes are not changed.
        replacements.push_back(bytes);
        return answer;
    }
    // Opens whatever the kind is, so the folder case also gets a handle and its in-place write can
    // be recorded.
    File* openFile(const std::string&) override {
        openedInPlace = true;
        return handle();
    }
    void write(File*, const void* buffer, std::size_t size) override {
        inPlace.append(static_cast<const char*>(buffer), size);
    }

  private:
    std::size_t at = 0;
    // The object's own address serves as a handle that is not null. The methods here ignore the
    // handle they are given, so it is never used as a File.
    File* handle() { return reinterpret_cast<File*>(this); }
};

struct SaveCase {
    const char* what;
    PathKind kind;
    bool writable;
    std::string held;
    Replacement answer;
    std::vector<std::string> replacements;
    bool inPlace; // the 8 bytes written in place
};

} // namespace

// A save replaces the file whole and writes in place only where replacing cannot be done.
TEST(WriteFileStart, ReplacesWholeOrWritesInPlaceOrLeavesAlone) {
    const std::string eight = "12345678";
    // One byte over the limit, the shortest file that must not be replaced as a whole.
    const std::string tooLong(MaxFileReplaced + 1, 'x');
    const SaveCase cases[] = {
        {"the tail is kept",
         PathKind::File,
         true,
         "ABCDEFGHtail",
         Replacement::Done,
         {eight + "tail"},
         false},
        {"a short file grows", PathKind::File, true, "AB", Replacement::Done, {eight}, false},
        {"an empty file", PathKind::File, true, "", Replacement::Done, {eight}, false},
        {"a missing file is made", PathKind::Missing, true, "", Replacement::Done, {eight}, false},
        {"a file that holds them already",
         PathKind::File,
         true,
         eight + "tail",
         Replacement::Done,
         {},
         false},
        {"a file that cannot be written",
         PathKind::File,
         false,
         "ABCDEFGH",
         Replacement::Done,
         {},
         false},
        {"a folder that takes no new file",
         PathKind::File,
         true,
         "ABCDEFGH",
         Replacement::CannotReplace,
         {eight},
         true},
        {"a replacement that failed to be written",
         PathKind::File,
         true,
         "ABCDEFGH",
         Replacement::Failed,
         {eight},
         false},
        {"a folder of that name", PathKind::Folder, true, "", Replacement::Done, {}, true},
        {"a file too long to copy", PathKind::File, true, tooLong, Replacement::Done, {}, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new system for each case, so the records start empty and the read position at 0.
        SavingFiles system;
        system.kind = c.kind;
        system.writable = c.writable;
        system.held = c.held;
        system.answer = c.answer;
        writeFileStart(system, "/game/Option", eight);
        // For "ABCDEFGHtail" the one replacement is "12345678tail": the first eight bytes are new
        // and the rest is carried over. When the file already starts with those bytes, or cannot
        // be written, no replacement is asked for.
        EXPECT_EQ(system.replacements, c.replacements);
        // CannotReplace leads to writing in place, but Failed does not: after a failed replacement
        // the old file is left as it is. A folder or an overlong file goes in place without a
        // replacement being tried first.
        EXPECT_EQ(system.openedInPlace, c.inPlace);
        EXPECT_EQ(system.inPlace, c.inPlace ? eight : "");
    }
}

TEST(FolderOfPath, CutAtTheLastSeparator) {
    // 4202 characters with a separator after the first 4001. If a copy cut off among the 'e's were
    // taken for the whole path, the result would be the folder of 'd's, which looks right but is
    // wrong.
    const std::string deep = longFolder('d', 4000) + longFolder('e', 200);
    // Only the characters in separators cut, so a backslash stays part of the name when "/" is the
    // only one. "/vorn" leaves an empty folder because its only separator is cut away, while a
    // path with no separator gives ".". A path too long for every buffer also gives ".", not a
    // shortened folder.
    const ProgramPathCase cases[] = {
        {"/usr/games/vorn", "/", "/usr/games"},
        {"/vorn", "/", ""},
        {"vorn", "/", "."},
        {"", "/", "."}, // no path at all
        {"/a\\b/vo\\rn", "/", "/a\\b"},
        {"C:\\Games\\VORN\\vorn.exe", "\\/", "C:\\Games\\VORN"},
        {"C:/Games\\VORN/vorn.exe", "\\/", "C:/Games\\VORN"},
        {"C:\\vorn.exe", "\\/", "C:"},
        // Longer than the first buffer, with a separator inside what would fit.
        {deep + "/vorn", "/", deep},
        {longFolder('d', 5000) + "/vorn", "/", longFolder('d', 5000)},
        // Longer than any buffer tried.
        {longFolder('d', 2u << 20) + "/vorn", "/", "."},
    };
    for (const ProgramPathCase& c : cases) {
        // Shortened because some of these paths run to thousands or millions of characters.
        SCOPED_TRACE(c.path.substr(0, 40));
        // Fills as much as fits and says how much that was, as the systems do.
        const PathSource fake = [&](char* buffer, std::size_t size) {
            // No terminator is written and no error is raised. A result equal to size is the only
            // hint that the path may have been cut off, so the caller has to try again with more
            // room.
            const std::size_t length = std::min(size, c.path.size());
            std::memcpy(buffer, c.path.data(), length);
            return length;
        };
        EXPECT_EQ(folderOfPath(fake, c.separators), c.folder);
    }
}

TEST_F(FilesTest, ListingEdgeCases) {
    writeBytes(dir / "only", "x");
    EXPECT_EQ(listAll(at("missing/*")), std::vector<std::string>{});
    EXPECT_EQ(listAll(at("only/*")), std::vector<std::string>{}); // a file, not a folder
    EXPECT_EQ(listAll(at("")), std::vector<std::string>{});       // trailing separator
    EXPECT_EQ(listFiles(nullptr), "");
    EXPECT_EQ(listFiles(""), "");

    // The end of a listing stays the end; a new listing starts over.
    EXPECT_EQ(listFiles(at("*").c_str()), "only");
    // nextFile takes no argument: it continues the listing that the last listFiles began, and
    // stays at the end when asked again.
    EXPECT_EQ(nextFile(), "");
    EXPECT_EQ(nextFile(), "");
    EXPECT_EQ(listFiles(at("*").c_str()), "only");
    EXPECT_EQ(listFiles(at("nope*").c_str()), "");
    // The listing that found nothing has replaced the one before it, so there is nothing left to
    // continue.
    EXPECT_EQ(nextFile(), "");

    // No separator: the current folder.
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it has to be put back before other tests
    // run. The check in between is an EXPECT, which lets the test go on to the restoring line even
    // when it fails.
    fs::current_path(dir);
    EXPECT_EQ(listAll("o*"), std::vector<std::string>{"only"});
    fs::current_path(previous);
}

TEST_F(FilesTest, MissingFileIsCreatedEmptyAndReadsZeros) {
    FileHandle file = openFile(at("Option").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), 0);
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);
    ASSERT_TRUE(fs::is_regular_file(dir / "Option"));
    // Opening makes the file, but reading zeros past its end must not make it grow.
    EXPECT_EQ(fs::file_size(dir / "Option"), 0u);
}

TEST_F(FilesTest, ReadsLittleEndianValuesThenZeros) {
    writeBytes(dir / "four", std::string("\x78\x56\x34\x12", 4));
    // The path is given with backslashes on every system, so openFile has to accept them where "/"
    // is the native separator too.
    FileHandle file = openFile(backslashed(at("four")).c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), 0x12345678);
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);

    // A value cut short by the end of the file keeps the bytes it has.
    writeBytes(dir / "six", std::string("\xFF\xFF\xFF\xFF\x02\x01", 6));
    file = openFile(at("six").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readInt32(file), -1);
    // Only 02 01 are left, and the two absent bytes count as zero: 0x02 + (0x01 << 8) = 0x0102.
    EXPECT_EQ(readInt32(file), 0x0102);
    EXPECT_EQ(readInt32(file), 0);
    closeFile(file);
}

TEST_F(FilesTest, WritesAtTheStartAndKeepsTheTail) {
    writeBytes(dir / "long", std::string(10, '\xEE'));
    // Opening must not truncate: ten bytes are there, the two writes cover the first eight, and
    // the last two 0xEE must survive.
    FileHandle file = openFile(forwardSlashed(at("long")).c_str());
    ASSERT_NE(file, nullptr);
    writeInt32(file, -2);
    writeInt32(file, 0x01020304);
    closeFile(file);
    EXPECT_EQ(bytesOf(dir / "long"), std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01\xEE\xEE", 10));

    file = openFile(at("long").c_str());
    ASSERT_NE(file, nullptr);
    writeInt32(file, INT32_MIN);
    writeInt32(file, INT32_MAX);
    closeFile(file);
    // Opened anew so that reading starts at the first byte and the values come from the file, not
    // from the handle that wrote them.
    file = openFile(at("long").c_str());
    EXPECT_EQ(readInt32(file), INT32_MIN);
    EXPECT_EQ(readInt32(file), INT32_MAX);
    closeFile(file);
}

TEST_F(FilesTest, AFolderOfThatNameReadsZeroAndLosesWrites) {
    fs::create_directory(dir / "Option");
    expectNothingToReadOrWrite(at("Option"));
    // Neither opening nor writing may replace the folder or leave something inside it.
    EXPECT_TRUE(fs::is_directory(dir / "Option"));
    EXPECT_TRUE(fs::is_empty(dir / "Option"));
}

TEST_F(FilesTest, UnopenablePathsGiveNoHandle) {
    EXPECT_EQ(openFile(nullptr), nullptr);
    EXPECT_EQ(openFile(""), nullptr);
    // openFile creates a missing file but not the folders above it.
    EXPECT_EQ(openFile(at("no/such/folder/Option").c_str()), nullptr);
    // The three calls below accept the null that a failed openFile returns. The write and the
    // close have no result to check; the test only needs them to return.
    EXPECT_EQ(readInt32(nullptr), 0);
    writeInt32(nullptr, 1);
    closeFile(nullptr);
}

TEST_F(FilesTest, ReadFileBytes) {
    writeBytes(dir / "data", std::string("ab\0cd", 5));
    fs::create_directory(dir / "folder");
    // The second argument is the most bytes to return, not a required size. The zero byte in the
    // data shows that the length is counted and not found by a terminator, hence the explicit
    // lengths in the expected strings.
    EXPECT_EQ(readFileBytes(at("data").c_str(), 100), std::string("ab\0cd", 5));
    EXPECT_EQ(readFileBytes(backslashed(at("data")).c_str(), 2), "ab");
    EXPECT_EQ(readFileBytes(at("data").c_str(), 3), std::string("ab\0", 3));
    EXPECT_EQ(readFileBytes(at("missing").c_str(), 100), "");
    EXPECT_EQ(readFileBytes(at("folder").c_str(), 100), "");
    EXPECT_EQ(readFileBytes(nullptr, 100), "");

    const std::string big(200000, 'q'); // more than one read's worth
    writeBytes(dir / "big", big);
    EXPECT_EQ(readFileBytes(at("big").c_str(), 1 << 20), big);
    // Ends partway through the data, so the limit has to hold across several reads and not just
    // within the first.
    EXPECT_EQ(readFileBytes(at("big").c_str(), 150001), big.substr(0, 150001));
}

TEST(ExecutableFolder, OverriddenAndBack) {
    overrideExecutableFolder("");
    // Kept to compare with at the end, once the overrides have come and gone.
    const std::string real = executableFolder();
    ASSERT_FALSE(real.empty());
    EXPECT_NE(real.back(), '/');
    EXPECT_NE(real.back(), '\\');

    overrideExecutableFolder("/some/where");
    // An override comes back exactly as given, with either kind of separator.
    EXPECT_EQ(executableFolder(), "/some/where");
    overrideExecutableFolder("C:\\some\\where");
    EXPECT_EQ(executableFolder(), "C:\\some\\where");
    overrideExecutableFolder("");
    // The override lasts between calls, so the test has to end with it undone, or later tests in
    // the same process would get the made-up folder.
    EXPECT_EQ(executableFolder(), real);
}
