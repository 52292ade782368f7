// The settings fuzz target's files in memory beside the POSIX file layer: the same calls on
// the same files must get the same answers, or the target would check the game against files
// that no system keeps. Then the failures it can be told to make.

#include "fuzz/memory_files.h"
#include "platform/file_fixture.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace filetest;

namespace {

using MemoryFilesBesidePosix = ScratchFolder;

std::string kindName(PathKind kind) {
    switch (kind) {
    case PathKind::Missing:
        return "missing";
    case PathKind::File:
        return "file";
    case PathKind::Folder:
        return "folder";
    default:
        return "other";
    }
}

// The whole of a file, read through the system, "none" when it does not open.
std::string contents(FileSystem& system, const std::string& path) {
    File* file = system.openForReading(path);
    if (!file) return "none";
    std::string bytes(64, '\0');
    bytes.resize(system.read(file, bytes.data(), bytes.size()));
    system.closeFile(file);
    return bytes;
}

using Answers = std::vector<std::string>;

void listingAnswers(FileSystem& system, const std::string& dir, Answers& out) {
    for (const std::string& folder : {dir, dir + "/sub", dir + "\\sub", dir + "/missing"}) {
        std::string line = "list " + folder.substr(dir.size()) + ":";
        system.forEachEntry(folder, [&](const char* name, const EntryAttributes& a) {
            line += std::string(" ") + name + (a.directory ? "/" : "") + (a.hidden ? " h" : "") +
                    (a.readOnly ? " r" : "") + (a.system ? " s" : "");
        });
        out.push_back(line);
    }
    for (const std::string name : {"", "/a", "\\a", "/sub", "/sub/b", "/missing", "/missing/x"}) {
        out.push_back("kind " + name + ": " + kindName(system.kindOf(dir + name)));
        out.push_back("writable " + name + ": " + std::to_string(system.canWrite(dir + name)));
    }
}

// An existing file: reads up to its end, seeks, writes in place and past its end. A missing
// one is made where its folder is, and nowhere else.
void fileAnswers(FileSystem& system, const std::string& dir, Answers& out) {
    File* file = system.openFile(dir + "/a");
    out.push_back("open a: " + std::to_string(file != nullptr));
    if (file) {
        char buffer[16] = {};
        out.push_back("size " + std::to_string(system.sizeOf(file)));
        out.push_back("read " + std::to_string(system.read(file, buffer, 2)) + " " +
                      std::string(buffer, 2));
        out.push_back("read to end " + std::to_string(system.read(file, buffer, sizeof buffer)));
        out.push_back("seek " + std::to_string(system.seek(file, 1)));
        system.write(file, "QQ", 2);
        out.push_back("seek past end " + std::to_string(system.seek(file, 9)));
        system.write(file, "Z", 1);
        out.push_back("size " + std::to_string(system.sizeOf(file)));
        system.closeFile(file);
    }
    out.push_back("a holds " + contents(system, dir + "/a"));

    file = system.openFile(dir + "\\new");
    out.push_back("open new: " + std::to_string(file != nullptr));
    if (file) {
        out.push_back("size " + std::to_string(system.sizeOf(file)));
        system.write(file, "four", 4);
        system.closeFile(file);
    }
    out.push_back("new holds " + contents(system, dir + "/new"));
    out.push_back("open in missing folder: " +
                  std::to_string(system.openFile(dir + "/missing/x") != nullptr));
}

// A folder opens with nothing to read or write, and does not open for reading; files and
// folders are made where their folder is.
void folderAnswers(FileSystem& system, const std::string& dir, Answers& out) {
    File* file = system.openFile(dir + "/sub");
    out.push_back("open sub: " + std::to_string(file != nullptr));
    if (file) {
        char buffer[4];
        system.write(file, "lost", 4);
        out.push_back("sub reads " + std::to_string(system.read(file, buffer, 4)) + ", size " +
                      std::to_string(system.sizeOf(file)) + ", seeks " +
                      std::to_string(system.seek(file, 0)));
        system.closeFile(file);
    }
    out.push_back("sub for reading: " + contents(system, dir + "/sub"));
    out.push_back("missing for reading: " + contents(system, dir + "/missing"));

    out.push_back("create a: " + std::to_string(system.createFile(dir + "/a", "x")));
    out.push_back("create c: " + std::to_string(system.createFile(dir + "/c", "abc")));
    out.push_back("c holds " + contents(system, dir + "/c"));
    out.push_back("create in missing: " +
                  std::to_string(system.createFile(dir + "/missing/c", "")));
    for (const std::string name : {"/sub", "/made", "/missing/x", "/a"})
        out.push_back("make folder " + name + ": " + std::to_string(system.makeFolder(dir + name)));
    out.push_back("kind made: " + kindName(system.kindOf(dir + "/made")));
}

std::string replacementName(Replacement r) {
    return r == Replacement::Done ? "done" : r == Replacement::Failed ? "failed" : "cannot";
}

// A save's replacement of a file, of a missing one, of a folder, and in a missing folder.
void replaceAnswers(FileSystem& system, const std::string& dir, Answers& out) {
    for (const std::string name : {"/a", "/fresh", "/sub", "/missing/x"}) {
        out.push_back("replace " + name + ": " +
                      replacementName(system.replaceFile(dir + name, "saved whole")));
        out.push_back(name + " holds " + contents(system, dir + name));
    }
}

// What a system answers to the calls the game makes, one line each. Every call happens in
// the same order on both systems, so the lines must be the same.
Answers answers(FileSystem& system, const std::string& dir) {
    Answers out;
    listingAnswers(system, dir, out);
    fileAnswers(system, dir, out);
    folderAnswers(system, dir, out);
    replaceAnswers(system, dir, out);
    return out;
}

} // namespace

TEST_F(MemoryFilesBesidePosix, AnswerAsThePosixLayerDoes) {
    writeBytes(dir / "a", "hello");
    writeBytes(dir / ".hidden", "x");
    fs::create_directory(dir / "sub");
    writeBytes(dir / "sub" / "b", "");
    const std::vector<std::string> posix = answers(systemFileSystem(), dir.string());

    MemoryFileSystem memory;
    memory.folders = {dir.string(), at("sub")};
    memory.files[at("a")].bytes = {'h', 'e', 'l', 'l', 'o'};
    memory.files[at(".hidden")].bytes = {'x'};
    memory.files[at("sub/b")];
    const std::vector<std::string> inMemory = answers(memory, dir.string());

    ASSERT_EQ(inMemory.size(), posix.size());
    for (std::size_t i = 0; i < posix.size(); ++i) EXPECT_EQ(inMemory[i], posix[i]);
}

// Each failure as a disk makes it, on a file that holds "hello".
TEST(MemoryFiles, FailAsTheyAreTold) {
    struct Case {
        const char* what;
        void (*fail)(MemoryFileSystem&, MemoryFileSystem::Entry&);
        const char* written; // "hello" after a write of "WXYZ" at 3
        const char* read;    // the first 8 bytes read after that
        bool opens, writable;
    };
    const Case cases[] = {
        {"sound", [](MemoryFileSystem&, MemoryFileSystem::Entry&) {}, "helWXYZ", "helWXYZ", true,
         true},
        {"room for 1 more byte",
         [](MemoryFileSystem& m, MemoryFileSystem::Entry&) { m.growRoom = 1; }, "helWXY", "helWXY",
         true, true},
        {"no room", [](MemoryFileSystem& m, MemoryFileSystem::Entry&) { m.growRoom = 0; }, "helWX",
         "helWX", true, true},
        {"3 bytes written, then errors",
         [](MemoryFileSystem& m, MemoryFileSystem::Entry&) { m.writeBudget = 3; }, "helWXY",
         "helWXY", true, true},
        {"3 bytes read, then errors",
         [](MemoryFileSystem& m, MemoryFileSystem::Entry&) { m.readBudget = 3; }, "helWXYZ", "hel",
         true, true},
        {"read-only", [](MemoryFileSystem&, MemoryFileSystem::Entry& e) { e.readOnly = true; },
         "hello", "hello", true, false},
        {"unopenable", [](MemoryFileSystem&, MemoryFileSystem::Entry& e) { e.unopenable = true; },
         "hello", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem memory;
        memory.folders = {"/d"};
        MemoryFileSystem::Entry& entry = memory.files["/d/f"];
        entry.bytes = {'h', 'e', 'l', 'l', 'o'};
        memory.watchedFile = "/d/f";
        c.fail(memory, entry);
        EXPECT_EQ(memory.canWrite("/d/f"), c.writable);
        EXPECT_EQ(memory.kindOf("/d/f"), PathKind::File);
        File* file = memory.openFile("/d/f");
        ASSERT_EQ(file != nullptr, c.opens);
        if (file) {
            ASSERT_TRUE(memory.seek(file, 3));
            memory.write(file, "WXYZ", 4);
            memory.closeFile(file);
        }
        EXPECT_EQ(std::string(entry.bytes.begin(), entry.bytes.end()), c.written);
        file = memory.openFile("/d/f");
        std::string bytes(8, '\0');
        if (file) {
            bytes.resize(memory.read(file, bytes.data(), bytes.size()));
            memory.closeFile(file);
        } else {
            bytes.clear();
        }
        EXPECT_EQ(bytes, c.read);
        EXPECT_EQ(memory.writesElsewhere, 0u);
    }
}

TEST(MemoryFiles, CountWhatIsWrittenToAnyOtherFile) {
    MemoryFileSystem memory;
    memory.folders = {"/d"};
    memory.watchedFile = "/d/Option";
    for (const char* name : {"/d/Option", "/d/picture.bmp"}) {
        File* file = memory.openFile(name);
        ASSERT_NE(file, nullptr);
        memory.write(file, "abc", 3);
        memory.closeFile(file);
    }
    EXPECT_EQ(memory.writesElsewhere, 3u);
}

// A replacement is written whole or not at all: the new file needs room for all of it while
// the old one is there, and an error part-way leaves the old one.
TEST(MemoryFiles, AReplacementFailsWhole) {
    struct Case {
        const char* what;
        std::size_t growRoom, writeBudget;
        Replacement result;
        const char* holds;
    };
    const Case cases[] = {
        {"sound", MemoryFileSystem::Unlimited, MemoryFileSystem::Unlimited, Replacement::Done,
         "saved!!"},
        {"room for the new file", 7, MemoryFileSystem::Unlimited, Replacement::Done, "saved!!"},
        {"room for the growth only", 2, MemoryFileSystem::Unlimited, Replacement::Failed, "hello"},
        {"errors after 4 bytes", MemoryFileSystem::Unlimited, 4, Replacement::Failed, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem memory;
        memory.folders = {"/d"};
        MemoryFileSystem::Entry& entry = memory.files["/d/f"];
        entry.bytes = {'h', 'e', 'l', 'l', 'o'};
        memory.watchedFile = "/d/f";
        memory.growRoom = c.growRoom;
        memory.writeBudget = c.writeBudget;
        EXPECT_EQ(memory.replaceFile("/d/f", "saved!!"), c.result);
        EXPECT_EQ(std::string(entry.bytes.begin(), entry.bytes.end()), c.holds);
        EXPECT_EQ(memory.writesElsewhere, 0u);
    }
}
