#pragma once

// Files and folders held in memory, behaving as the POSIX file layer does where the game
// relies on it, so that a fuzz target runs the game's file code without a system call.
// It can also be told to fail the way a disk fails: no room to grow a file, an error after
// so many bytes written or read, a file that opens read-only or not at all.

#include "platform/core/file_system.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

class MemoryFileSystem : public FileSystem {
  public:
    static constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

    using Bytes = std::vector<std::uint8_t>;

    struct Entry {
        Bytes bytes;
        bool readOnly = false;   // opens for reading only, not writable
        bool unopenable = false; // cannot be opened at all
    };

    // What the system holds. Paths use "/", without a trailing one.
    std::map<std::string, Entry, std::less<>> files;
    std::set<std::string, std::less<>> folders;

    // How it fails, until told otherwise.
    std::size_t growRoom = Unlimited;    // bytes by which files may still grow, together
    std::size_t writeBudget = Unlimited; // bytes still written before every write fails
    std::size_t readBudget = Unlimited;  // bytes still read before every read fails

    // Bytes written to any file but this one; the game writes only its settings.
    std::string watchedFile;
    std::uint64_t writesElsewhere = 0;

    // The path as stored: "\" taken as "/", as the POSIX layer does. Most paths are stored
    // as they come, and are not copied.
    const std::string& normal(const std::string& path) {
        if (path.find('\\') == std::string::npos && (path.size() < 2 || path.back() != '/'))
            return path;
        normalised = path;
        std::replace(normalised.begin(), normalised.end(), '\\', '/');
        while (normalised.size() > 1 && normalised.back() == '/') normalised.pop_back();
        return normalised;
    }

    // Byte order of the names, "." and ".." too, as the POSIX layer lists.
    void forEachEntry(const std::string& folder, const EntryVisitor& each) override {
        const std::string& name = normal(folder);
        if (folders.count(name) == 0) return;
        const std::string prefix = name == "/" ? name : name + "/";
        std::map<std::string, EntryAttributes> entries;
        const auto add = [&](const std::string& path, bool directory, bool readOnly) {
            if (path.compare(0, prefix.size(), prefix) != 0) return;
            const std::string name = path.substr(prefix.size());
            if (name.empty() || name.find('/') != std::string::npos) return;
            EntryAttributes& attributes = entries[name];
            attributes.directory = directory;
            attributes.hidden = name[0] == '.';
            attributes.readOnly = readOnly;
        };
        entries["."].directory = entries[".."].directory = true;
        entries["."].hidden = entries[".."].hidden = true;
        for (const auto& [path, entry] : files) add(path, false, entry.readOnly);
        for (const std::string& path : folders) add(path, true, false);
        for (const auto& [name, attributes] : entries) each(name.c_str(), attributes);
    }

    std::size_t programPath(char*, std::size_t) override { return 0; }
    const char* folderSeparators() const override { return "/"; }

    File* openFile(const std::string& path) override {
        const std::string& name = normal(path);
        if (const auto folder = folders.find(name); folder != folders.end())
            return handle(nullptr, *folder, false);
        auto found = files.find(name);
        if (found == files.end()) {
            if (!folders.count(parentOf(name))) return nullptr;
            found = files.emplace(name, Entry()).first;
        }
        if (found->second.unopenable) return nullptr;
        return handle(&found->second.bytes, found->first, !found->second.readOnly);
    }

    File* openForReading(const std::string& path) override {
        const std::string& name = normal(path);
        const auto found = files.find(name);
        if (found == files.end() || found->second.unopenable) return nullptr;
        return handle(&found->second.bytes, found->first, false);
    }

    void closeFile(File* file) override { delete open(file); }

    std::uint64_t sizeOf(File* file) override {
        const Open* o = open(file);
        return o->bytes ? o->bytes->size() : 0;
    }

    bool seek(File* file, std::uint64_t offset) override {
        Open* o = open(file);
        if (!o->bytes || offset > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return false;
        o->at = offset;
        return true;
    }

    std::size_t read(File* file, void* buffer, std::size_t size) override {
        Open* o = open(file);
        if (!o->bytes || o->at >= o->bytes->size()) return 0;
        const std::size_t got =
            std::min({std::uint64_t(size), o->bytes->size() - o->at, std::uint64_t(readBudget)});
        if (readBudget != Unlimited) readBudget -= got;
        std::memcpy(buffer, o->bytes->data() + o->at, got);
        o->at += got;
        return got;
    }

    // Byte by byte as far as the room and the budget go; what is left is lost, as when
    // the POSIX layer's write meets a full disk or an error.
    void write(File* file, const void* buffer, std::size_t size) override {
        Open* o = open(file);
        if (!o->bytes || !o->writable) return;
        const auto* in = static_cast<const std::uint8_t*>(buffer);
        Bytes& bytes = *o->bytes;
        for (std::size_t i = 0; i < size && writeBudget != 0; ++i, ++o->at) {
            if (o->at >= bytes.size()) {
                const std::uint64_t grows = o->at + 1 - bytes.size();
                if (growRoom != Unlimited && grows > growRoom) break;
                if (growRoom != Unlimited) growRoom -= std::size_t(grows);
                bytes.resize(std::size_t(o->at + 1));
            }
            bytes[std::size_t(o->at)] = in[i];
            if (writeBudget != Unlimited) --writeBudget;
            if (*o->path != watchedFile) ++writesElsewhere;
        }
    }

    PathKind kindOf(const std::string& path) override {
        const std::string& name = normal(path);
        if (files.count(name)) return PathKind::File;
        return folders.count(name) ? PathKind::Folder : PathKind::Missing;
    }

    bool canWrite(const std::string& path) override {
        const std::string& name = normal(path);
        if (folders.count(name)) return true;
        const auto found = files.find(name);
        return found != files.end() && !found->second.readOnly && !found->second.unopenable;
    }

    std::string configHome() override { return ""; }
    std::string homeFolder() override { return ""; }
    std::string roamingAppData() override { return ""; }

    bool makeFolder(const std::string& path) override {
        const std::string& name = normal(path);
        if (files.count(name) || !folders.count(parentOf(name))) return false;
        folders.insert(name);
        return true;
    }

    bool createFile(const std::string& path, const std::string& bytes) override {
        const std::string& name = normal(path);
        if (files.count(name) || folders.count(name) || !folders.count(parentOf(name)))
            return false;
        files[name].bytes.assign(bytes.begin(), bytes.end());
        return true;
    }

    // The new file is written as far as the budget and the room go (the old one still holds
    // its room until the rename); short of the whole, it is dropped and nothing changes.
    Replacement replaceFile(const std::string& path, const std::string& bytes) override {
        const std::string& name = normal(path);
        if (folders.count(name) || !folders.count(parentOf(name)))
            return Replacement::CannotReplace;
        const auto found = files.find(name);
        if (found != files.end() && (found->second.readOnly || found->second.unopenable))
            return Replacement::CannotReplace;
        const std::size_t written = std::min({bytes.size(), writeBudget, growRoom});
        if (writeBudget != Unlimited) writeBudget -= written;
        if (written < bytes.size()) return Replacement::Failed;
        const std::size_t before = found == files.end() ? 0 : found->second.bytes.size();
        if (growRoom != Unlimited && bytes.size() > before) growRoom -= bytes.size() - before;
        Entry& entry = files[name];
        entry.bytes.assign(bytes.begin(), bytes.end());
        if (name != watchedFile) writesElsewhere += bytes.size();
        return Replacement::Done;
    }

  private:
    std::string normalised;

    struct Open {
        Bytes* bytes;            // null for a folder: nothing to read or write
        const std::string* path; // the key it was opened by
        bool writable;
        std::uint64_t at = 0;
    };

    static std::string parentOf(const std::string& path) {
        const std::size_t cut = path.rfind('/');
        if (cut == std::string::npos) return ".";
        return cut == 0 ? "/" : path.substr(0, cut);
    }

    static File* handle(Bytes* bytes, const std::string& path, bool writable) {
        return reinterpret_cast<File*>(new Open{bytes, &path, writable});
    }
    static Open* open(File* file) { return reinterpret_cast<Open*>(file); }
};
