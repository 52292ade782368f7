/*
 * Three implementations of FileSystem let a test decide what the code it runs gets to see. The
 * base answers with failure, emptiness or nothing done, so a fake derived from it overrides just
 * the calls its test needs. The in-memory one adds opening, measuring, seeking and reading over
 * strings in a map, with a separate position for each handle. The counting one wraps another
 * system and adds up what its reads return, while the other calls pass straight through. A handle
 * must go back to the system that made it, directly or through the wrapper.
 */
#pragma once

// File systems for tests: one where nothing is there, to build fakes on, and one that
// passes everything to another and counts the bytes read.

#include "platform/core/file_system.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace filetest {

// Nothing is there and nothing can be made.
class NoFileSystem : public FileSystem {
  public:
    void forEachEntry(const std::string&, const EntryVisitor&) override {}
    std::size_t programPath(char*, std::size_t) override { return 0; }
    const char* folderSeparators() const override { return "/"; }
    File* openFile(const std::string&) override { return nullptr; }
    File* openForReading(const std::string&) override { return nullptr; }
    void closeFile(File*) override {}
    std::uint64_t sizeOf(File*) override { return 0; }
    bool seek(File*, std::uint64_t) override { return false; }
    std::size_t read(File*, void*, std::size_t) override { return 0; }
    void write(File*, const void*, std::size_t) override {}
    PathKind kindOf(const std::string&) override { return PathKind::Missing; }
    bool canWrite(const std::string&) override { return false; }
    std::string configHome() override { return ""; }
    std::string homeFolder() override { return ""; }
    std::string roamingAppData() override { return ""; }
    bool makeFolder(const std::string&) override { return false; }
    bool createFile(const std::string&, const std::string&) override { return false; }
    Replacement replaceFile(const std::string&, const std::string&) override {
        return Replacement::CannotReplace;
    }
};

// Files held in memory, read only. The handles it gives are its own, never the system's.
class MemoryFiles : public NoFileSystem {
  public:
    // Looked up by the exact path string, with no folding of case or separators. Only
    // openForReading consults it: kindOf is inherited and still answers Missing for a path held
    // here.
    std::map<std::string, std::string> files;

    File* openForReading(const std::string& path) override {
        const auto found = files.find(path);
        if (found == files.end()) return nullptr;
        // The handle owns a copy of the bytes, so changing the map later does not disturb a file
        // already open. Each handle needs exactly one closeFile, which deletes it.
        return reinterpret_cast<File*>(new Open{found->second, 0});
    }
    void closeFile(File* file) override { delete open(file); }
    std::uint64_t sizeOf(File* file) override { return open(file)->bytes.size(); }
    // Any offset is accepted, even one past the end; the next read then returns 0.
    bool seek(File* file, std::uint64_t offset) override {
        open(file)->at = offset;
        return true;
    }
    std::size_t read(File* file, void* buffer, std::size_t size) override {
        Open* o = open(file);
        // Must come before the subtraction below, which is unsigned and would wrap to a huge count
        // if the position were past the end.
        if (o->at >= o->bytes.size()) return 0;
        // With 10 bytes held and the position at 8, a request for 4 gets 2, and the next one gets
        // 0.
        const std::size_t got = std::min<std::uint64_t>(size, o->bytes.size() - o->at);
        o->bytes.copy(static_cast<char*>(buffer), got, std::size_t(o->at));
        o->at += got;
        return got;
    }

  private:
    struct Open {
        std::string bytes;
        std::uint64_t at;
    };
    static Open* open(File* file) { return reinterpret_cast<Open*>(file); }
};

// Everything goes to another file system; what is read through it is counted.
class CountingFileSystem : public FileSystem {
  public:
    explicit CountingFileSystem(FileSystem& inner) : inner(inner) {}
    // Counts the bytes the inner system delivered, not the bytes asked for.
    std::uint64_t bytesRead = 0;
    // Counts calls, including those that return 0 at the end of a file.
    std::uint64_t reads = 0;

    void forEachEntry(const std::string& folder, const EntryVisitor& each) override {
        inner.forEachEntry(folder, each);
    }
    std::size_t programPath(char* buffer, std::size_t size) override {
        return inner.programPath(buffer, size);
    }
    const char* folderSeparators() const override { return inner.folderSeparators(); }
    File* openFile(const std::string& path) override { return inner.openFile(path); }
    File* openForReading(const std::string& path) override { return inner.openForReading(path); }
    void closeFile(File* file) override { inner.closeFile(file); }
    std::uint64_t sizeOf(File* file) override { return inner.sizeOf(file); }
    bool seek(File* file, std::uint64_t offset) override { return inner.seek(file, offset); }
    std::size_t read(File* file, void* buffer, std::size_t size) override {
        const std::size_t got = inner.read(file, buffer, size);
        bytesRead += got;
        ++reads;
        return got;
    }
    void write(File* file, const void* buffer, std::size_t size) override {
        inner.write(file, buffer, size);
    }
    PathKind kindOf(const std::string& path) override { return inner.kindOf(path); }
    bool canWrite(const std::string& path) override { return inner.canWrite(path); }
    std::string configHome() override { return inner.configHome(); }
    std::string homeFolder() override { return inner.homeFolder(); }
    std::string roamingAppData() override { return inner.roamingAppData(); }
    bool makeFolder(const std::string& path) override { return inner.makeFolder(path); }
    bool createFile(const std::string& path, const std::string& bytes) override {
        return inner.createFile(path, bytes);
    }
    Replacement replaceFile(const std::string& path, const std::string& bytes) override {
        return inner.replaceFile(path, bytes);
    }

  private:
    // Held by reference and not owned: the wrapped system must outlive this one.
    FileSystem& inner;
};

} // namespace filetest
