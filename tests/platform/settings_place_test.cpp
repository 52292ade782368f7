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

// One place in the fake tree. The tests set the flag by hand; left alone, an entry is an empty
// file that can be written. Folders keep bytes empty.
struct FakeEntry {
    PathKind kind = PathKind::File;
    bool writable = true;
    std::string bytes;
};

using Entries = std::map<std::string, FakeEntry>;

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
    // The tests fill this map directly, without the checks in mayCreate, so a tree may hold a
    // folder whose parent has no entry, such as /usr/lib/games/vorn without /usr/lib.
    Entries entries;
    // Unset and set to nothing are two different table inputs, but configHome() gives "" for both,
    // so both must lead to the same choice.
    std::optional<std::string> configHomeValue;
    std::string home;
    std::string roaming;          // what the system names the roaming application data
    // A set of characters, not a sequence: mayCreate cuts a path at the last one that is any of
    // these. The code under test gets the same set through folderSeparators().
    const char* separators = "/"; // "\\/" for Windows
    // Successful creations in the order they happened, folders and files alike. Refused attempts
    // leave no trace here.
    std::vector<std::string> made;

    // The length is checked before the lookup, so a path that is too long is Other and not
    // Missing; mayCreate relies on that to refuse it. The lookup wants the exact string: "/cfg/"
    // does not find "/cfg", so trailing separators have to be gone before a path gets here.
    PathKind kindOf(const std::string& path) override {
        if (path.size() >= MaxPathLength) return PathKind::Other;
        const auto found = entries.find(path);
        return found == entries.end() ? PathKind::Missing : found->second.kind;
    }
    // Answers from the entry's own flag and does not look at its parents, which is how a writable
    // Option can sit in a read-only folder. A path with no entry cannot be written.
    bool canWrite(const std::string& path) override {
        const auto found = entries.find(path);
        return path.size() < MaxPathLength && found != entries.end() && found->second.writable;
    }
    std::string configHome() override { return configHomeValue.value_or(""); }
    std::string homeFolder() override { return home; }
    std::string roamingAppData() override { return roaming; }
    const char* folderSeparators() const override { return separators; }
    // Makes one level: the parent must be there already, so a chain has to be made from the
    // outside in. The new folder is writable, which lets the next level be made inside it. A
    // folder that already exists gives false, as any other refusal does.
    bool makeFolder(const std::string& path) override {
        if (!mayCreate(path)) return false;
        entries[path] = folder(true);
        made.push_back(path);
        return true;
    }
    // Refuses a path that already has an entry of any kind, so it cannot overwrite a file the user
    // has.
    bool createFile(const std::string& path, const std::string& bytes) override {
        if (!mayCreate(path)) return false;
        entries[path] = file(true, bytes);
        made.push_back(path);
        return true;
    }
    // The File handed out is only a token that is not null: sizeOf, read and closeFile ignore it
    // and use the member behind it. The bytes are copied there so that reading can consume them
    // while the entry stays whole. One file can be open at a time, as a second open replaces what
    // was left of the first. The writable flag is not asked about, so a read-only file opens too.
    File* openForReading(const std::string& path) override {
        const auto found = entries.find(path);
        if (found == entries.end() || found->second.kind != PathKind::File) return nullptr;
        reading = found->second.bytes;
        return reinterpret_cast<File*>(&reading);
    }
    void closeFile(File*) override {}
    // Counts what is still unread, so it equals the file's size only before the first read.
    std::uint64_t sizeOf(File*) override { return reading.size(); }
    // Hands out bytes from the front and drops them, so the next call goes on from there. Of the
    // 12 bytes in Eight + "tail", a read of 8 returns 8 and leaves 4; a further read of 8 returns
    // 4, and after that 0.
    std::size_t read(File*, void* buffer, std::size_t size) override {
        const std::size_t got = reading.copy(static_cast<char*>(buffer), size);
        reading.erase(0, got);
        return got;
    }

  private:
    std::string reading; // what is left to read of the one file open

    // Holds the refusals that makeFolder and createFile share: the path must be unused and short
    // enough, and its direct parent must be a writable folder. Grandparents are not looked at.
    bool mayCreate(const std::string& path) {
        if (kindOf(path) != PathKind::Missing) return false;
        // With no separator in the path this is npos, and the parent below becomes the path
        // itself. That was just found to be Missing, so the creation is refused.
        const std::size_t cut = path.find_last_of(separators);
        // For "/cfg" the cut is at 0 and a plain substr would give "", which is no entry; the root
        // has to be named by hand. For "/home/u/.config" the cut leaves "/home/u".
        const std::string parent = cut == 0 ? "/" : path.substr(0, cut);
        return kindOf(parent) == PathKind::Folder && canWrite(parent);
    }
};

// "/" and n times the letter.
std::string longPath(std::size_t n) {
    // The parentheses matter: with braces this would be a string of two characters, the first of
    // them with the value 1.
    std::string path(1, '/');
    path.append(n, 'p');
    return path;
}

const std::string Program = "/opt/vorn";
const std::string Beside = "/opt/vorn/Option";
const std::string Own = "/home/u/.config/vorn/Option";
// The length is given because the bytes contain zeros; without it the string would end after the
// first byte.
const std::string Eight("\x01\x00\x00\x00\x02\x00\x00\x00", 8);

// A machine as a package leaves it: the program's folder root's, the user's home their own.
Entries installed() {
    // Of these folders only /home/u accepts new entries. It has no .config yet, so making the
    // user's file from here takes three creations: .config, vorn in it, and Option in that.
    return {{"/", folder(false)},
            {"/opt", folder(false)},
            {Program, folder(false)},
            {"/home", folder(false)},
            {"/home/u", folder(true)}};
}

// Works on its own copy of the first map, and an entry in more replaces one with the same path.
// That is how a case turns the read-only program folder into a writable one.
Entries with(Entries entries, const Entries& more) {
    for (const auto& [path, entry] : more) entries[path] = entry;
    return entries;
}

// The rows are filled by position, so a field added or moved here changes the meaning of every row
// in the table.
struct PlaceCase {
    const char* name;
    Entries entries;
    std::optional<std::string> configHome; // XDG_CONFIG_HOME, unset when empty
    std::string home;
    // An empty string stands for the root: TheProgramAtTheRoot gives "" with "/" writable and
    // expects "/Option".
    std::string programFolder;
    std::string chosen;
    std::vector<std::string> made;
    // Compared only when made is not empty. The "" in AnExistingUsersFileIsKept therefore says
    // nothing about that file, which holds "mine" and is checked as an entry that was there
    // before.
    std::string ownBytes; // what the chosen file holds afterwards, when it was made
};

// Together the rows fix an order of choice. A program folder or an Option in it that can be
// written keeps the settings beside the program, unless the program lies in /usr or below.
// Otherwise the user's file is taken, found or newly made. When that file cannot be named or made,
// the path beside the program is the answer again, even if it can only be read or does not exist.
std::vector<PlaceCase> placeCases() {
    // One character for the "/" plus MaxPathLength letters, so it is over the limit by itself,
    // before anything is joined to it.
    const std::string tooLong = longPath(MaxPathLength);
    // A made file takes at most the first eight bytes of the program's copy: 12 bytes there give
    // 8, and 2 bytes give 2. With no copy, or a folder in its place, the new file is empty.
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
        // Installed by the system's package, or to /usr/local: per user, though root (here the
        // user of /root) can write the program's folder.
        {"PackagedProgramRunByRoot",
         with(installed(), {{"/usr", folder(true)},
                            {"/usr/lib/games/vorn", folder(true)},
                            {"/root", folder(true)}}),
         {},
         "/root",
         "/usr/lib/games/vorn",
         "/root/.config/vorn/Option",
         {"/root/.config", "/root/.config/vorn", "/root/.config/vorn/Option"},
         ""},
        {"ProgramInUsrLocalWithAWritableOption",
         with(installed(), {{"/usr/local/games/vorn", folder(true)},
                            {"/usr/local/games/vorn/Option", file(true, Eight)}}),
         {},
         "/home/u",
         "/usr/local/games/vorn",
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         Eight},
        {"ProgramInUsrItself",
         with(installed(), {{"/usr", folder(true)}}),
         {},
         "/home/u",
         "/usr",
         Own,
         {"/home/u/.config", "/home/u/.config/vorn", Own},
         ""},
        {"AFolderThatOnlyBeginsLikeUsrIsPortable",
         with(installed(), {{"/usr2/vorn", folder(true)}}),
         {},
         "/home/u",
         "/usr2/vorn",
         "/usr2/vorn/Option",
         {},
         ""},
        {"ThePackagedProgramWithoutAHomeReadsItsDefault",
         with(installed(), {{"/usr/lib/games/vorn", folder(true)}}),
         {},
         "",
         "/usr/lib/games/vorn",
         "/usr/lib/games/vorn/Option",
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

// The choice for programFolder on system: chosen, having made made, the last of which holds
// ownBytes; nothing that was there is changed.
void expectChoice(FakePlaces& system, const std::string& programFolder, const std::string& chosen,
                  const std::vector<std::string>& made, const std::string& ownBytes) {
    // Copied before the call, since the call adds to the same map.
    const Entries before = system.entries;
    // The call both answers and creates, so it has to come before the checks of made and of the
    // entries.
    EXPECT_EQ(chooseSettingsFile(programFolder, system), chosen);
    EXPECT_EQ(system.made, made);
    // Goes through the old entries only; new ones are covered by the comparison of made. If an old
    // entry had disappeared, at() would throw and the test would fail.
    for (const auto& [path, entry] : before) {
        const FakeEntry& now = system.entries.at(path);
        EXPECT_EQ(now.kind, entry.kind) << path;
        EXPECT_EQ(now.bytes, entry.bytes) << path;
    }
    // Calling back() on an empty vector is undefined, hence the guard. The last path is the
    // settings file, because its folders have to be made before it.
    if (!made.empty()) {
        EXPECT_EQ(system.entries.at(made.back()).bytes, ownBytes);
    }
}

TEST(SettingsPlace, ChoiceTable) {
    for (const PlaceCase& c : placeCases()) {
        SCOPED_TRACE(c.name);
        // A new system for each case, so that neither entries nor the list of what was made
        // carries over from the row before.
        FakePlaces system;
        system.entries = c.entries;
        system.configHomeValue = c.configHome;
        system.home = c.home;
        expectChoice(system, c.programFolder, c.chosen, c.made, c.ownBytes);
    }
}

TEST(SettingsPlace, TheSecondStartFindsWhatTheFirstMade) {
    FakePlaces system;
    system.entries = with(installed(), {{Beside, file(false, Eight)}});
    system.home = "/home/u";
    // Stops the test on failure, because the next line needs the entry for the user's file to
    // exist.
    ASSERT_EQ(chooseSettingsFile(Program, system), Own);
    // As long as the eight bytes copied at first but different from them, so a second copy would
    // show in the contents and not in the size.
    system.entries.at(Own).bytes = "changed!";
    // Emptied so that the list afterwards holds only what the second call makes.
    system.made.clear();
    // The copy is made once: a later start keeps the user's own choice.
    EXPECT_EQ(chooseSettingsFile(Program, system), Own);
    EXPECT_TRUE(system.made.empty());
    EXPECT_EQ(system.entries.at(Own).bytes, "changed!");
}

// Only the name is tested here: the fake has no entries at all, and a path is still expected. An
// empty result means that no file can be named, because neither variable gives an absolute folder
// or the whole path is too long.
TEST(SettingsPlace, UsersFileNamedFromTheEnvironment) {
    struct NameCase {
        std::optional<std::string> configHome;
        std::string home;
        std::string path;
    };
    // "/.config/vorn/Option" has 20 characters. A home of longPath(MaxPathLength - 22) has
    // MaxPathLength - 21, which makes MaxPathLength - 1 together and is accepted. One letter more
    // reaches MaxPathLength and gives "". A folder of "/" must not lead to a doubled separator,
    // and "./cfg" counts as relative.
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
        // Cut to 20 characters because two of the homes are thousands long. "(unset)" keeps a
        // missing value apart from an empty one in the message.
        SCOPED_TRACE(c.configHome.value_or("(unset)").substr(0, 20) + " " + c.home.substr(0, 20));
        FakePlaces system;
        system.configHomeValue = c.configHome;
        system.home = c.home;
        EXPECT_EQ(userSettingsFile(system), c.path);
    }
}

namespace {

// Windows names its folders with "\" and the program joins "/Option" to them; the user's
// file is %APPDATA%\VORN\Option, %APPDATA% as the system's own call names it.
const std::string WinProgram = "C:\\Program Files\\VORN";
// Paths are compared as exact strings, so the "/" before Option here and the "\" in the user's
// path both have to match what the code under test builds. These constants are built from one
// another and must stay in this order.
const std::string WinBeside = WinProgram + "/Option";
// A file at this path marks the program as installed; a folder of the same name does not count.
const std::string WinMarker = WinProgram + "/" + InstalledMarker;
const std::string Roaming = "C:\\Users\\u\\AppData\\Roaming";
const std::string WinOwnFolder = Roaming + "\\VORN";
const std::string WinOwn = WinOwnFolder + "\\Option";

// A player's machine: Program Files the administrators', the player's own folders theirs.
Entries windowsMachine() {
    // The drive and C:\Users have no entries, which does no harm as a creation looks only at the
    // direct parent. The roaming folder exists and can be written, so the usual case makes just
    // two things: VORN in it and Option in that.
    return {{"C:\\Program Files", folder(false)},
            {WinProgram, folder(false)},
            {"C:\\Users\\u", folder(true)},
            {"C:\\Users\\u\\AppData", folder(true)},
            {Roaming, folder(true)}};
}

// Like PlaceCase, with the roaming folder in place of the configuration home and the home. There
// is no program folder field because each row runs with WinProgram.
struct WindowsCase {
    const char* name;
    Entries entries;
    std::string roaming; // "" when the system names none
    std::string chosen;
    std::vector<std::string> made;
    std::string ownBytes;
};

// The marker file is what sets these rows apart from a portable folder: with it the user's file is
// chosen even where the program's folder and its Option can be written. Without it, either of
// those being writable keeps the settings beside the program. If the roaming folder is not named
// or cannot be made, the answer is beside the program in both situations.
std::vector<WindowsCase> windowsCases() {
    // Only this full path becomes an entry. An attempt to make \\server or \\server\home would be
    // refused by the fake, as neither has a parent in the map.
    const std::string share = "\\\\server\\home\\u\\AppData\\Roaming";
    // Elsewhere and New differ only in their parent. For Elsewhere, AppData is set read-only, so
    // makeFolder refuses and nothing is made. For New, AppData is still writable, so New, VORN and
    // Option are made in turn.
    return {
        // The zip's portable folder.
        {"WritableFolder",
         with(windowsMachine(), {{WinProgram, folder(true)}}),
         Roaming,
         WinBeside,
         {},
         ""},
        {"WritableOptionInAnUnwritableFolder",
         with(windowsMachine(), {{WinBeside, file(true, Eight)}}),
         Roaming,
         WinBeside,
         {},
         ""},
        {"UnwritableFolderWithoutAnOption",
         windowsMachine(),
         Roaming,
         WinOwn,
         {WinOwnFolder, WinOwn},
         ""},
        {"UnwritableFolderWithAReadOnlyOption",
         with(windowsMachine(), {{WinBeside, file(false, Eight + "tail")}}),
         Roaming,
         WinOwn,
         {WinOwnFolder, WinOwn},
         Eight},
        {"AReadOnlyOptionInAWritableFolderIsLeftAlone",
         with(windowsMachine(), {{WinProgram, folder(true)}, {WinBeside, file(false, Eight)}}),
         Roaming,
         WinBeside,
         {},
         ""},
        {"NoRoamingFolderNamed",
         with(windowsMachine(), {{WinBeside, file(false, Eight)}}),
         "",
         WinBeside,
         {},
         ""},
        {"TheRoamingFolderNamedCannotBeMade",
         with(windowsMachine(), {{"C:\\Users\\u\\AppData", folder(false)}}),
         "C:\\Users\\u\\AppData\\Elsewhere",
         WinBeside,
         {},
         ""},
        {"TheRoamingFolderNamedIsMade",
         with(windowsMachine(), {}),
         "C:\\Users\\u\\AppData\\New",
         "C:\\Users\\u\\AppData\\New\\VORN\\Option",
         {"C:\\Users\\u\\AppData\\New", "C:\\Users\\u\\AppData\\New\\VORN",
          "C:\\Users\\u\\AppData\\New\\VORN\\Option"},
         ""},
        {"ARoamingFolderWithATrailingSeparator",
         windowsMachine(),
         Roaming + "\\",
         WinOwn,
         {WinOwnFolder, WinOwn},
         ""},
        // Redirected to a share, whose server and share name are never asked about.
        {"ARoamingFolderOnAShare",
         with(windowsMachine(), {{share, folder(true)}}),
         share,
         share + "\\VORN\\Option",
         {share + "\\VORN", share + "\\VORN\\Option"},
         ""},
        // Installed by the installer: the user's own even where the folder can be written, as
        // it can by an elevated player.
        {"InstalledInAWritableFolder",
         with(windowsMachine(), {{WinProgram, folder(true)}, {WinMarker, file(true)}}),
         Roaming,
         WinOwn,
         {WinOwnFolder, WinOwn},
         ""},
        {"InstalledWithAWritableOptionBeside",
         with(
             windowsMachine(),
             {{WinProgram, folder(true)}, {WinMarker, file(true)}, {WinBeside, file(true, Eight)}}),
         Roaming,
         WinOwn,
         {WinOwnFolder, WinOwn},
         Eight},
        {"InstalledFindsTheUsersFile",
         with(windowsMachine(), {{WinMarker, file(false)},
                                 {WinOwnFolder, folder(true)},
                                 {WinOwn, file(true, "mine")}}),
         Roaming,
         WinOwn,
         {},
         ""},
        {"InstalledWithoutARoamingFolder",
         with(windowsMachine(), {{WinProgram, folder(true)}, {WinMarker, file(true)}}),
         "",
         WinBeside,
         {},
         ""},
        {"AFolderOfTheMarkersNameIsNoMarker",
         with(windowsMachine(), {{WinProgram, folder(true)}, {WinMarker, folder(true)}}),
         Roaming,
         WinBeside,
         {},
         ""},
    };
}

} // namespace

TEST(SettingsPlace, WindowsChoiceTable) {
    for (const WindowsCase& c : windowsCases()) {
        SCOPED_TRACE(c.name);
        FakePlaces system;
        system.separators = "\\/";
        system.entries = c.entries;
        // The configuration home and the home stay empty here, so the roaming folder is the only
        // source for the user's path.
        system.roaming = c.roaming;
        expectChoice(system, WinProgram, c.chosen, c.made, c.ownBytes);
    }
}
