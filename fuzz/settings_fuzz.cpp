// The settings reader on any "Option" contents, then the skin steps that the settings
// screen makes. The input is the file (all of it, but for a full disk); the game reads its
// first 8 bytes and neither reads nor removes the rest. Bytes 8 to 11 each pick one step, and
// byte 12 says how the files behave (see Conditions): most inputs run on files held in
// memory, some of them failing the way a disk fails, and a few on the real files of a
// scratch folder.

#include "fuzz/check.h"
#include "fuzz/memory_files.h"
#include "layout/window_layout.h"
#include "platform/core/bmp.h"
#include "platform/core/files.h"
#include "platform/files.h"
#include "platform/harness.h"
#include "platform/platform.h"
#include "skins/skin_catalogue.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <new>
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>
#include <signal.h>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MaxSteps = 4;
const std::int32_t BackgroundSkins = 2; // see LLVMFuzzerInitialize
const std::int32_t FieldSkins = 3;

fs::path folder;
// Top-left pixel of each skin once loaded; the text file loads nothing.
const std::map<std::string, Colour> BackgroundColours = {{"a.bmp", 0xFF102030},
                                                         {"b.bmp", 0xFF405060}};
const std::map<std::string, Colour> FieldColours = {
    {"a.bmp", 0xFF708090}, {"b.bmp", 0xFFA0B0C0}, {"c.txt", 0x00000000}};

// A failure of the target's own files is no finding: it stops the run, saying so, without
// the exit handler that would save the input as a crash.
unsigned long long inputsRun = 0;

[[noreturn]] void setUpFailed(const char* what, const fs::path& path) {
    const int error = errno;
    std::fprintf(stderr, "settings_fuzz: set-up failure after %llu inputs: %s %s%s%s\n", inputsRun,
                 what, path.c_str(), error ? ": " : "", error ? std::strerror(error) : "");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    _exit(3);
}

void writeFile(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) setUpFailed("cannot open", path);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n <= 0) setUpFailed("cannot write", path);
        done += std::size_t(n);
    }
    if (close(fd) != 0) setUpFailed("cannot close", path);
}

// The files of the skin folders and what they hold; the game only reads them.
std::map<fs::path, std::vector<std::uint8_t>> skinFiles;

void writeSkinFile(const fs::path& path, std::vector<std::uint8_t> bytes) {
    writeFile(path, bytes.data(), bytes.size());
    skinFiles[path] = std::move(bytes);
}

void writePicture(const fs::path& path, Colour colour) {
    ImageData picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels.assign(4, colour);
    writeSkinFile(path, encodeBmp32(picture));
}

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    std::uint8_t buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    close(fd);
    return bytes;
}

// Before a failed check counts as a finding: a full disk or a skin file that changed under
// the run (a cleaner of temporary folders) is the set-up's failure, not the game's.
void checkSetUp() {
    struct statvfs space;
    if (statvfs(folder.c_str(), &space) != 0) setUpFailed("cannot look at", folder);
    if (space.f_bavail == 0 || space.f_favail == 0) {
        errno = ENOSPC;
        setUpFailed("no room in", folder);
    }
    for (const auto& [path, bytes] : skinFiles)
        if (fileBytes(path) != bytes) {
            errno = 0;
            setUpFailed("changed under the run:", path);
        }
}

void makeFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        errno = error.value();
        setUpFailed("cannot make", path);
    }
}

// How the files behave for one input, from its byte 12: its low three bits the kind, its top
// five a count where the failure has one. Inputs of 12 bytes or fewer run on sound files in
// memory.
enum class Files : std::uint8_t {
    Sound,
    DiskFull,           // "Option" holds the first count % 8 bytes and may grow by count / 8
    WriteError,         // writes fail after count bytes
    OptionReadOnly,     // "Option" opens for reading only
    OptionUnopenable,   // "Option" cannot be opened
    ReadError,          // reading "Option" fails after count bytes
    PicturesUnopenable, // the skin pictures are listed but cannot be opened
    OnDisk              // the real file layer on the scratch folder (byte 12 is 7)
};

struct Conditions {
    Files files = Files::Sound;
    std::size_t bytes = 0;    // the count of the failure
    std::size_t fileSize = 0; // how much of the input "Option" holds
};

constexpr std::size_t ConditionsAt = 12;

Conditions conditionsOf(const std::uint8_t* data, std::size_t size) {
    if (size <= ConditionsAt) return {Files::Sound, 0, size};
    const std::uint8_t byte = data[ConditionsAt];
    // Only the one value 7 runs on disk, three times as slow as in memory; the other values
    // of that kind run on sound files in memory.
    if ((byte & 7) == 7) return {byte == 7 ? Files::OnDisk : Files::Sound, 0, size};
    const std::size_t count = byte >> 3;
    // A file grows only while it is shorter than the 8 bytes the game writes.
    if (Files(byte & 7) == Files::DiskFull) return {Files::DiskFull, count / 8, count % 8};
    return {Files(byte & 7), count, size};
}

// The files held in memory, seeded once from the scratch folder.
MemoryFileSystem memory;
std::string optionPath;
MemoryFileSystem::Entry* optionEntry = nullptr;
std::vector<MemoryFileSystem::Entry*> pictureEntries;
bool inputOnDisk = false;

// "Option" on disk is opened by name each time: a save puts a new file in its place.
void writeOption(const std::uint8_t* bytes, std::size_t size) {
    if (!inputOnDisk) {
        optionEntry->bytes.assign(bytes, bytes + size);
        return;
    }
    writeFile(optionPath, bytes, size);
}

// What "Option" holds now, until the next call.
const std::vector<std::uint8_t>& optionBytes() {
    if (!inputOnDisk) return optionEntry->bytes;
    static std::vector<std::uint8_t> bytes;
    bytes = fileBytes(optionPath);
    return bytes;
}

// Puts the conditions in place for one input.
void setConditions(const Conditions& how) {
    inputOnDisk = how.files == Files::OnDisk;
    installFileSystem(inputOnDisk ? nullptr : &memory);
    if (inputOnDisk) return;
    memory.growRoom = how.files == Files::DiskFull ? how.bytes : MemoryFileSystem::Unlimited;
    memory.writeBudget = how.files == Files::WriteError ? how.bytes : MemoryFileSystem::Unlimited;
    memory.readBudget = how.files == Files::ReadError ? how.bytes : MemoryFileSystem::Unlimited;
    optionEntry->readOnly = how.files == Files::OptionReadOnly;
    optionEntry->unopenable = how.files == Files::OptionUnopenable;
    for (MemoryFileSystem::Entry* picture : pictureEntries)
        picture->unopenable = how.files == Files::PicturesUnopenable;
}

// The lists as the game makes them at start-up; the folders never change, so they are
// listed once and every input starts from a copy.
SkinCatalogue listed;

// Little-endian, written here rather than taken from the code under test.
std::int32_t valueAt(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (at + i < size) v |= std::uint32_t(bytes[at + i]) << (8 * i);
    return std::int32_t(v);
}

// What a step must leave: one up or down, or clamped at an end without reloading.
struct Expected {
    std::int32_t index;
    bool reloads;
};

Expected step(std::int32_t index, std::int32_t count, int delta) {
    const std::int64_t stepped = std::int64_t(index) + delta;
    if (delta < 0 && stepped < 0) return {0, false};
    if (delta > 0 && stepped > count - 1) return {count - 1, false};
    return {std::int32_t(stepped), true};
}

// The skins are 2 x 2 pictures.
void blackenCorner(ImageData& slot) {
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 2; ++x) slot.pixels[std::size_t(y * slot.width + x)] = 0;
}

void checkSlot(Image slot, std::int32_t width, std::int32_t height) {
    check(slot != nullptr && slot->width == width && slot->height == height);
    check(slot->pixels.size() == std::size_t(width) * std::size_t(height));
}

// A slot shows the picture its index names, or the transparent black it was made with
// when it names none or the picture cannot be opened.
void checkPicture(Image slot, const SkinName* names, std::int32_t count, std::int32_t index,
                  const std::map<std::string, Colour>& colours, bool opens) {
    const bool namesEntry = index >= 0 && index < count;
    check(slot->at(0, 0) == (namesEntry && opens ? colours.at(names[index].text) : 0u));
}

// What "Option" must hold after the game's writes: the game writes both values at the start,
// and a write that fails loses the rest of its bytes and changes nothing else.
struct ExpectedFile {
    std::vector<std::uint8_t> bytes;
    bool writable = true;
    std::size_t growRoom = MemoryFileSystem::Unlimited;
    std::size_t writeBudget = MemoryFileSystem::Unlimited;

    // A save is a whole new file (the 8 bytes and the old tail): written to its end, or the
    // old file stays as it was. A file that holds the values already is not written.
    void written(const SkinCatalogue& c) {
        if (!writable) return;
        const std::int32_t values[2] = {c.backgroundIndex, c.fieldIndex};
        std::vector<std::uint8_t> saved = bytes;
        if (saved.size() < 8) saved.resize(8);
        for (std::size_t at = 0; at < 8; ++at)
            saved[at] = std::uint8_t(std::uint32_t(values[at / 4]) >> (8 * (at % 4)));
        if (saved == bytes) return;
        const std::size_t written = std::min({saved.size(), writeBudget, growRoom});
        if (writeBudget != MemoryFileSystem::Unlimited) writeBudget -= written;
        if (written < saved.size()) return;
        if (growRoom != MemoryFileSystem::Unlimited && saved.size() > bytes.size())
            growRoom -= saved.size() - bytes.size();
        bytes = std::move(saved);
    }
};

// Each input starts from the file it writes; the same buffers serve every input.
void expectFile(ExpectedFile& e, const std::uint8_t* data, std::size_t size,
                const Conditions& how) {
    e.bytes.assign(data, data + size);
    e.writable = how.files != Files::OptionReadOnly && how.files != Files::OptionUnopenable;
    e.growRoom = how.files == Files::DiskFull ? how.bytes : MemoryFileSystem::Unlimited;
    e.writeBudget = how.files == Files::WriteError ? how.bytes : MemoryFileSystem::Unlimited;
}

// What the file holds after a write, once checked.
const std::vector<std::uint8_t>& checkFileHolds(const SkinCatalogue& c, std::size_t originalSize,
                                                ExpectedFile& expected, const Conditions& how) {
    expected.written(c);
    const std::vector<std::uint8_t>& bytes = optionBytes();
    check(bytes == expected.bytes);
    if (how.files == Files::Sound || how.files == Files::OnDisk ||
        how.files == Files::PicturesUnopenable || how.files == Files::ReadError) {
        check(bytes.size() == std::max<std::size_t>(originalSize, 8));
        check(valueAt(bytes.data(), bytes.size(), 0) == c.backgroundIndex);
        check(valueAt(bytes.data(), bytes.size(), 4) == c.fieldIndex);
    }
    return bytes;
}

} // namespace

// The scratch folder: VORN_FUZZ_SCRATCH when set (scripts/fuzz gives /dev/shm, in memory),
// else the temporary folder.
fs::path scratchBase() {
    const char* base = std::getenv("VORN_FUZZ_SCRATCH");
    if (base && *base) return base;
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : temp;
}

// Every step makes a fresh 640 x 480 or 369 x 318 slot. Under the address sanitizer a block
// that large is mapped anew each time and faults in page by page, which cost nine tenths of
// the time. The last freed block of each large size is kept, poisoned, and handed out again,
// so a slot used after it was destroyed is still reported.
namespace {

constexpr std::size_t LargeBlock = 256 * 1024;
struct KeptBlock {
    void* block = nullptr;
    std::size_t size = 0;
};
KeptBlock kept[4];

void* allocate(std::size_t size) {
    if (size >= LargeBlock)
        for (KeptBlock& k : kept)
            if (k.block && k.size == size) {
                void* block = std::exchange(k.block, nullptr);
                ASAN_UNPOISON_MEMORY_REGION(block, size);
                return block;
            }
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void release(void* block) {
    if (!block) return;
    const std::size_t size = __sanitizer_get_allocated_size(block);
    if (size >= LargeBlock) {
        KeptBlock* slot = &kept[0];
        for (KeptBlock& k : kept)
            if (!k.block || k.size == size) {
                slot = &k;
                break;
            }
        if (slot->block) std::free(slot->block);
        ASAN_POISON_MEMORY_REGION(block, size);
        *slot = {block, size};
        return;
    }
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}

const std::string ScratchPrefix = "vorn-settings-fuzz-";

// A run that found something ends at once and leaves its folder; the next run removes the
// folders of processes that are gone.
void removeStaleScratch(const fs::path& base) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, ScratchPrefix.size(), ScratchPrefix) != 0) continue;
        const std::string number = name.substr(ScratchPrefix.size());
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::strtol(number.c_str(), nullptr, 10);
        if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
    }
}

// Copies the skin folders into memory through the real file layer, and the folders the
// game asks about.
void seedMemory() {
    FileSystem& disk = systemFileSystem();
    for (const fs::path& path : {folder, folder / "res", folder / "res/bg", folder / "res/field"})
        memory.folders.insert(path.string());
    for (const char* sub : {"res/bg", "res/field"}) {
        const fs::path from = folder / sub;
        disk.forEachEntry(from.string(), [&](const char* name, const EntryAttributes& entry) {
            if (entry.directory) return;
            const fs::path path = from / name;
            const std::string bytes = readFileBytes(disk, path.string(), 1 << 20);
            const auto written = skinFiles.find(path);
            if (written == skinFiles.end() ||
                written->second != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
                errno = 0;
                setUpFailed("changed under the run:", path);
            }
            MemoryFileSystem::Entry& copy = memory.files[path.string()];
            copy.bytes = written->second;
            pictureEntries.push_back(&copy);
        });
    }
    if (memory.files.size() != skinFiles.size()) {
        errno = 0;
        setUpFailed("changed under the run:", folder / "res");
    }
    optionPath = (folder / "Option").string();
    optionEntry = &memory.files[optionPath];
    memory.watchedFile = optionPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path base = scratchBase();
    removeStaleScratch(base);
    folder = base / (ScratchPrefix + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    makeFolder(folder / "res" / "bg");
    makeFolder(folder / "res" / "field");
    for (const auto& [name, colour] : BackgroundColours)
        writePicture(folder / "res/bg" / name, colour);
    for (const auto& [name, colour] : FieldColours)
        if (colour != 0) writePicture(folder / "res/field" / name, colour);
    const std::string text = "not a picture";
    writeSkinFile(folder / "res/field/c.txt", {text.begin(), text.end()});
    overrideExecutableFolder(folder.string());
    const fs::path option = folder / "Option";
    writeFile(option, nullptr, 0);
    // Only an input on disk can meet a broken set-up; in memory every failed check is the
    // game's.
    beforeFailedCheck = [] {
        if (inputOnDisk) checkSetUp();
    };
    inputOnDisk = true;
    initSkinCatalogue(listed);
    check(listed.backgroundCount == BackgroundSkins && listed.fieldCount == FieldSkins);
    // The files in memory list as the folders on disk do.
    seedMemory();
    installFileSystem(&memory);
    inputOnDisk = false;
    SkinCatalogue fromMemory;
    initSkinCatalogue(fromMemory);
    check(std::memcmp(&fromMemory, &listed, sizeof listed) == 0);
    std::atexit([] {
        std::error_code ignoredAtExit;
        fs::remove_all(folder, ignoredAtExit);
    });
    return 0;
}

// The steps that bytes 8 on ask for, each checked against what the file and the slots must
// hold after it; file is what the settings file held before the first.
void stepThroughSkins(SkinCatalogue& c, const std::uint8_t* data, std::size_t size,
                      const Conditions& how, ExpectedFile& expected,
                      std::vector<std::uint8_t>& file, Image& background, Image& field) {
    const std::size_t fileSize = how.fileSize;
    const bool picturesOpen = how.files != Files::PicturesUnopenable;
    for (std::size_t i = 8; i < size && i < 8 + MaxSteps; ++i) {
        const auto request = SkinRequest(data[i] % 4);
        const bool backgrounds = request == PreviousBackground || request == NextBackground;
        const int delta = request == PreviousBackground || request == PreviousField ? -1 : 1;
        std::int32_t& index = backgrounds ? c.backgroundIndex : c.fieldIndex;
        const std::int32_t other = backgrounds ? c.fieldIndex : c.backgroundIndex;
        const Expected stepped = step(index, backgrounds ? c.backgroundCount : c.fieldCount, delta);

        selectSkin(c, request, backgrounds ? background : field);
        check(index == stepped.index);
        check((backgrounds ? c.fieldIndex : c.backgroundIndex) == other);
        checkSlot(background, BackgroundWidth, BackgroundHeight);
        checkSlot(field, FieldWidth, FieldHeight);
        // A step that hits an end writes nothing; every other step writes the choice.
        if (stepped.reloads) {
            file = checkFileHolds(c, fileSize, expected, how);
            if (backgrounds)
                checkPicture(background, c.backgroundNames, c.backgroundCount, index,
                             BackgroundColours, picturesOpen);
            else
                checkPicture(field, c.fieldNames, c.fieldCount, index, FieldColours, picturesOpen);
        } else {
            check(optionBytes() == file);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Conditions how = conditionsOf(data, size);
    setConditions(how);
    const std::size_t fileSize = how.fileSize;
    writeOption(data, fileSize);
    ++inputsRun;
    static ExpectedFile expected;
    expectFile(expected, data, fileSize, how);
    const bool picturesOpen = how.files != Files::PicturesUnopenable;

    // initSkinCatalogue: everything zeroed, the two lists, then the settings file. What
    // cannot be read reads as 0.
    SkinCatalogue c = listed;
    readSettings(c);
    memory.readBudget = MemoryFileSystem::Unlimited;
    const std::size_t readable = how.files == Files::OptionUnopenable ? 0
                                 : how.files == Files::ReadError ? std::min(fileSize, how.bytes)
                                                                 : fileSize;
    check(c.backgroundCount == BackgroundSkins && c.fieldCount == FieldSkins);
    check(c.backgroundIndex == valueAt(data, readable, 0));
    check(c.fieldIndex == valueAt(data, readable, 4));

    // Slots as start-up makes them, transparent black. Kept from run to run, since new
    // pictures of these sizes cost more than everything else here; only the corner that a
    // picture of the skins loads into, and the checks read, is made black again.
    static Image background = createImage(BackgroundWidth, BackgroundHeight, 0);
    static Image field = createImage(FieldWidth, FieldHeight, 0);
    blackenCorner(*background);
    blackenCorner(*field);
    selectSkin(c, ReloadBackground, background);
    checkFileHolds(c, fileSize, expected, how);
    selectSkin(c, ReloadField, field);
    static std::vector<std::uint8_t> file;
    file = checkFileHolds(c, fileSize, expected, how);
    checkPicture(background, c.backgroundNames, c.backgroundCount, c.backgroundIndex,
                 BackgroundColours, picturesOpen);
    checkPicture(field, c.fieldNames, c.fieldCount, c.fieldIndex, FieldColours, picturesOpen);

    stepThroughSkins(c, data, size, how, expected, file, background, field);
    // The game writes no file but its settings.
    check(memory.writesElsewhere == 0);
    return 0;
}
