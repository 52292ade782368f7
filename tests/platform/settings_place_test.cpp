// Where "Option" is kept, on a fake file system: beside the program while that can be
// written, else in the user's own settings folder, made at once and started from the
// program's copy.

#include "platform/core/files.h"
#include "platform/fake_file_system.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// One path of the fake tree. By default it is an empty file that can be written, and for a folder
// the bytes mean nothing.
struct FakeEntry {
    PathKind kind = PathKind::File;
    bool writable = true;
    std::string bytes;
};

using Entries = std::map<std::string, FakeEntry>;

// The writable flag of a folder decides whether entries can be made directly in it. It says
// nothing of entries that are already there, which carry their own flag.
FakeEntry folder(bool writable) {
    return {PathKind::Folder, writable, ""};
}
FakeEntry file(bool writable, std::string bytes = "") {
    return {PathKind::File, writable, std::move(bytes)};
}

// Folders and files by full path, with the system's refusals: nothing is made in a folder
// that cannot be written or is missing, and a path of MaxPathLength or more is refused.
class FakePlaces : public filetest::NoFileSystem {
  public:
    // The whole tree, keyed by full path without a trailing separator. Nothing links a child to
    // its parent, so a test must enter every folder that a later creation looks up.
    Entries entries;
    // Unset and empty both come back from configHome() as "", so the code under test cannot tell
    // them apart. The tests still list both cases.
    std::optional<std::string> configHomeValue;
    std::string home;
    // Paths of folders and files in the order they were made. Tests compare the whole list, so a
    // parent has to come before what is made in it.
    std::vector<std::string> made;

    // A path over the limit is Other and not Missing, which also makes mayCreate() refuse it.
    PathKind kindOf(const std::string& path) override {
        if (path.size() >= MaxPathLength) return PathKind::Other;
        const auto found = entries.find(path);
        return found == entries.end() ? PathKind::Missing : found->second.kind;
    }
    // A missing path cannot be written, even where its folder would allow it to be made. Callers
    // have to ask about the folder separately.
    bool canWrite(const std::string& path) override {
        const auto found = entries.find(path);
        return path.size() < MaxPathLength && found != entries.end() && found->second.writable;
    }
    std::string configHome() override { return configHomeValue.value_or(""); }
    std::string homeFolder() override { return home; }
    bool makeFolder(const std::string& path) override {
        if (!mayCreate(path)) return false;
        // The new folder is writable, so the next level can be made in it at once: .config, then
        // vorn, then Option.
        entries[path] = folder(true);
        made.push_back(path);
        return true;
    }
    bool createFile(const std::string& path, const std::string& bytes) override {
        if (!mayCreate(path)) return false;
        entries[path] = file(true, bytes);
        made.push_back(path);
        return true;
    }
    // Loads a copy of the file's bytes into the single read buffer, so opening a second file
    // replaces what was left of the first. Folders and missing paths give null.
    File* openForReading(const std::string& path) override {
        const auto found = entries.find(path);
        if (found == entries.end() || found->second.kind != PathKind::File) return nullptr;
        reading = found->second.bytes;
        // The handle is only a non-null token. The other calls ignore it and work on the buffer,
        // so it must not be used as a real File.
        return reinterpret_cast<File*>(&reading);
    }
    void closeFile(File*) override {}
    // Counts what is left to read, so it equals the file's size only until the first read.
    std::uint64_t sizeOf(File*) override { return reading.size(); }
    // Hands over at most size bytes and drops them from the buffer, so the next call goes on from
    // there and returns 0 at the end. Of the 12 bytes in Eight + "tail", a read of 8 leaves 4.
    std::size_t read(File*, void* buffer, std::size_t size) override {
        const std::size_t got = reading.copy(static_cast<char*>(buffer), size);
        reading.erase(0, got);
        return got;
    }

  private:
    std::string reading; // what is left to read of the one file open

    // Refuses a path that already exists, so creation never overwrites an entry. Only the direct
    // parent is checked: for /home/u/.config/vorn that is /home/u/.config, which must already be a
    // writable folder.
    bool mayCreate(const std::string& path) {
        if (kindOf(path) != PathKind::Missing) return false;
        const std::size_t cut = path.rfind('/');
        // For "/Option" the separator is at 0 and the parent is the root, not an empty string. A
        // path without a separator becomes its own parent, which is missing, so it is refused.
        const std::string parent = cut == 0 ? "/" : path.substr(0, cut);
        return kindOf(parent) == PathKind::Folder && canWrite(parent);
    }
};

// "/" and n times the letter.
std::string longPath(std::size_t n) {
    // The result has n + 1 characters, counting the separator. The limit cases below depend on
    // that one extra.
    std::string path(1, '/');
    path.append(n, 'p');
    return path;
}

const std::string Program = "/opt/vorn";
// Must stay Program plus "/Option". The table sets up the program's copy under this name and
// expects it back as the choice.
const std::string Beside = "/opt/vorn/Option";
const std::string Own = "/home/u/.config/vorn/Option";
// The length is given because the bytes include zeros. Without it the string would end after its
// first byte.
const std::string Eight("\x01\x00\x00\x00\x02\x00\x00\x00", 8);

// A machine as a package leaves it: the program's folder root's, the user's home their own.
Entries installed() {
    // Only the home folder can be written, and there is no Option anywhere. Each parent is listed
    // because mayCreate() looks it up, so a case needs to add only what differs.
    return {{"/", folder(false)},
            {"/opt", folder(false)},
            {Program, folder(false)},
            {"/home", folder(false)},
            {"/home/u", folder(true)}};
}

Entries with(Entries entries, const Entries& more) {
    // Assignment replaces an entry of the same path, which is how a case turns the read-only
    // program folder into a writable one. Inserting would keep the old entry.
    for (const auto& [path, entry] : more) entries[path] = entry;
    return entries;
}

// The rows fill these fields by position, so a new field or another order means changing every
// row.
struct PlaceCase {
    const char* name;
    Entries entries;
    std::optional<std::string> configHome; // XDG_CONFIG_HOME, unset when empty
    std::string home;
    std::string programFolder;
    std::string chosen;
    std::vector<std::string> made;
    // Compared only when something was made. In rows with an empty made list, the "" here checks
    // nothing.
    std::string ownBytes; // what the chosen file holds afterwards, when it was made
};

std::vector<PlaceCase> placeCases() {
    // One character more than MaxPathLength, so the fake answers Other for it and for every path
    // below it.
    const std::string tooLong = longPath(MaxPathLength);
    // Rows differ from installed() in as little as possible. With vorn as a file, for example,
    // Option cannot be made under it because its parent is no folder, and the program's copy is
    // expected instead.
    return {
        {"WritableProgramFolder",
         with(installed(), {{Program, folder(true)}}),
         {},
         "/home/u",
         Program,
         Beside,
         {},
         ""},
        {"WritableProgramFolderWithAReadOnlyOption",
         with(installed(), {{Program, folder(true)}, {Beside, file(false, Eight)}}),
         {},
         "/home/u",
         Program,
         Beside,
         {},
         ""},
        {"WritableOptionInAReadOnlyFolder",
         with(installed(), {{Beside, file(true, Eight)}}),
         {},
         "/home/u",
         Program,
         Beside,
         {},
         ""},
        {"ReadOnlyEverythingReadsTheProgramsCopy",
         with(installed(), {{"/home/u", folder(false)}, {Beside, file(false, Eight)}}),
         {},
         "/home/u",
         Program,
         Beside,
         {},
         ""},
        {"ReadOnlyProgramFolderMakesTheUsersFileEmpty",
         installed(),
         {},
         "/home/u",
         Program,
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         ""},
        {"TheUsersFileStartsAsACopyOfEightBytes",
         with(installed(), {{Beside, file(false, Eight + "tail")}}),
         {},
         "/home/u",
         Program,
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         Eight},
        {"AShortProgramCopyIsCopiedAsItIs",
         with(installed(), {{Beside, file(false, std::string("\x05\x00", 2))}}),
         {},
         "/home/u/",
         Program,
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         std::string("\x05\x00", 2)},
        {"AnExistingUsersFileIsKept",
         with(installed(), {{Beside, file(false, Eight)},
                            {"/home/u/.config", folder(true)},
                            {"/home/u/.config/vorn", folder(true)},
                            {Own, file(true, "mine")}}),
         {},
         "/home/u",
         Program,
         Own,
         {},
         ""},
        {"ConfigHomeSet",
         with(installed(), {{"/cfg", folder(true)}}),
         "/cfg",
         "/home/u",
         Program,
         "/cfg/vorn/Option",
         {"/cfg/vorn", "/cfg/vorn/Option"},
         ""},
        {"ConfigHomeSetWithTrailingSeparators",
         with(installed(), {{"/cfg", folder(true)}}),
         "/cfg//",
         "/home/u",
         Program,
         "/cfg/vorn/Option",
         {"/cfg/vorn", "/cfg/vorn/Option"},
         ""},
        {"ConfigHomeMissingIsMade",
         with(installed(), {{"/home/u/x", folder(true)}}),
         "/home/u/x/y",
         "/home/u",
         Program,
         "/home/u/x/y/vorn/Option",
         {"/home/u/x/y", "/home/u/x/y/vorn", "/home/u/x/y/vorn/Option"},
         ""},
        {"ConfigHomeRelativeMeansHome",
         with(installed(), {{"/home/u/cfg", folder(true)}}),
         "cfg",
         "/home/u",
         Program,
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         ""},
        {"ConfigHomeEmptyMeansHome",
         installed(),
         "",
         "/home/u",
         Program,
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         ""},
        {"NoHomeAndNoConfigHome", installed(), {}, "", Program, Beside, {}, ""},
        {"ARelativeHome", installed(), {}, "home/u", Program, Beside, {}, ""},
        {"ConfigHomeLongerThanThePathLimit",
         installed(),
         tooLong,
         "/home/u",
         Program,
         Beside,
         {},
         ""},
        {"ProgramFolderLongerThanThePathLimit",
         installed(),
         {},
         "/home/u",
         tooLong,
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         ""},
        {"AFolderInPlaceOfTheUsersFile",
         with(installed(), {{Beside, file(false, Eight)},
                            {"/home/u/.config", folder(true)},
                            {"/home/u/.config/vorn", folder(true)},
                            {Own, folder(true)}}),
         {},
         "/home/u",
         Program,
         Beside,
         {},
         ""},
        {"AFileInPlaceOfTheUsersFolder",
         with(installed(),
              {{"/home/u/.config", folder(true)}, {"/home/u/.config/vorn", file(true)}}),
         {},
         "/home/u",
         Program,
         Beside,
         {},
         ""},
        {"AFolderInPlaceOfTheProgramsCopy",
         with(installed(), {{Beside, folder(true)}}),
         {},
         "/home/u",
         Program,
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         ""},
        {"TheUsersFolderCannotBeWritten",
         with(installed(), {{"/home/u/.config", folder(false)}, {Beside, file(false, Eight)}}),
         {},
         "/home/u",
         Program,
         Beside,
         {},
         ""},
        {"TheProgramAtTheRoot",
         with(installed(), {{"/", folder(true)}}),
         {},
         "/home/u",
         "",
         "/Option",
         {},
         ""},
    };
}

} // namespace

TEST(SettingsPlace, ChoiceTable) {
    for (const PlaceCase& c : placeCases()) {
        SCOPED_TRACE(c.name);
        FakePlaces system;
        system.entries = c.entries;
        system.configHomeValue = c.configHome;
        system.home = c.home;
        // Copied before the call, since the call adds to the same map.
        const Entries before = system.entries;
        EXPECT_EQ(chooseSettingsFile(c.programFolder, system), c.chosen);
        EXPECT_EQ(system.made, c.made);
        // Nothing that was there is changed; only what was made is new.
        for (const auto& [path, entry] : before) {
            // at() throws when a path has gone, so a removed entry fails the test too.
            const FakeEntry& now = system.entries.at(path);
            EXPECT_EQ(now.kind, entry.kind) << path;
            EXPECT_EQ(now.bytes, entry.bytes) << path;
        }
        if (!c.made.empty()) {
            // The last thing made is the settings file itself, because its folders have to exist
            // first.
            EXPECT_EQ(system.entries.at(c.made.back()).bytes, c.ownBytes);
        }
    }
}

TEST(SettingsPlace, TheSecondStartFindsWhatTheFirstMade) {
    FakePlaces system;
    system.entries = with(installed(), {{Beside, file(false, Eight)}});
    system.home = "/home/u";
    ASSERT_EQ(chooseSettingsFile(Program, system), Own);
    // Differs from the eight bytes copied at the first start, so a second copy over it would show.
    system.entries.at(Own).bytes = "changed!";
    // Cleared so that the list holds only what the second start makes.
    system.made.clear();
    // The copy is made once: a later start keeps the user's own choice.
    EXPECT_EQ(chooseSettingsFile(Program, system), Own);
    EXPECT_TRUE(system.made.empty());
    EXPECT_EQ(system.entries.at(Own).bytes, "changed!");
}

// The fake has no entries here, so the name has to come from the two environment values alone. An
// empty result means there is no usable place.
TEST(SettingsPlace, UsersFileNamedFromTheEnvironment) {
    struct NameCase {
        std::optional<std::string> configHome;
        std::string home;
        std::string path;
    };
    // "/.config/vorn/Option" adds 20 characters. A home of MaxPathLength - 22 letters is 4075 long
    // with its separator and gives 4095; one letter more gives 4096 and is refused.
    const NameCase cases[] = {
        {{}, "/home/u", Own},
        {"/cfg", "/home/u", "/cfg/vorn/Option"},
        {"/cfg", "", "/cfg/vorn/Option"},
        {"/", "/home/u", "/vorn/Option"},
        {"cfg", "/home/u", Own},
        {"", "/home/u", Own},
        {"./cfg", "", ""},
        {{}, "/", "/.config/vorn/Option"},
        {{}, "", ""},
        // The limit counts the whole path: 4095 characters are fine, 4096 are not.
        {{}, longPath(MaxPathLength - 22), longPath(MaxPathLength - 22) + "/.config/vorn/Option"},
        {{}, longPath(MaxPathLength - 21), ""},
    };
    for (const NameCase& c : cases) {
        // Cut to 20 characters so that the homes near the limit do not flood the message.
        SCOPED_TRACE(c.configHome.value_or("(unset)").substr(0, 20) + " " + c.home.substr(0, 20));
        FakePlaces system;
        system.configHomeValue = c.configHome;
        system.home = c.home;
        EXPECT_EQ(userSettingsFile(system), c.path);
    }
}
