/*
 * Finds the pointer picture for a cursor theme on disk and can draw a plain arrow without any
 * file. The theme and size settings become a name and a pixel size, and the search path becomes a
 * list of folders. The search then tries the theme in those folders and goes on, depth first,
 * through the themes it inherits until one cursor file loads. The caller passes the folders in,
 * and nothing is kept between calls.
 */
#include "platform/wayland/cursor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// '#' outline, '-' inside, '.' nothing.
constexpr const char* ArrowRows[ArrowHeight] = {
    "#...........", "##..........", "#-#.........", "#--#........", "#---#.......",
    "#----#......", "#-----#.....", "#------#....", "#-------#...", "#--------#..",
    "#---------#.", "#------#####", "#---#--#....", "#--##--#....", "#-#..#--#...",
    "##...#--#...", "#.....#--#..", "......#--#..", ".......##...",
};

Colour arrowPixel(char c) {
    return c == '#' ? 0xFF000000u : c == '-' ? 0xFFFFFFFFu : 0x00000000u;
}

constexpr std::int32_t DefaultSize = 24, LargestSize = 256;

// An index.theme longer than this is read only this far.
constexpr std::size_t LongestIndex = 64 * 1024;
// Themes that inherit ever deeper, or ever more, end here.
constexpr int DeepestInheritance = 16;
constexpr std::size_t MostThemes = 64;

// A regular file's descriptor and size; -1 where there is none.
int openFile(const std::string& path, std::uint64_t& size) {
    // On success the caller owns the descriptor and must close it; size is written only then.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat file;
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        close(fd);
        return -1;
    }
    size = std::uint64_t(file.st_size);
    return fd;
}

bool loadFile(const std::string& path, std::int32_t size, CursorImage& image) {
    std::uint64_t bytes = 0;
    const int fd = openFile(path, bytes);
    if (fd < 0) return false;
    // Reads at a given offset without moving a file position, and goes on after short reads. A
    // result below count means the end of the file or an error.
    const ReadAt read = [fd](std::uint64_t offset, void* to, std::size_t count) {
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n =
                pread(fd, static_cast<char*>(to) + got, count - got, off_t(offset + got));
            if (n <= 0) break;
            got += std::size_t(n);
        }
        return got;
    };
    // The reader uses fd, so the file has to stay open until this returns.
    const bool loaded = readXcursor(read, bytes, size, image);
    close(fd);
    return loaded;
}

std::vector<std::string> inheritedOf(const std::string& theme,
                                     const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::uint64_t bytes = 0;
        const int fd = openFile(folder + "/" + theme + "/index.theme", bytes);
        if (fd < 0) continue;
        std::string text(std::size_t(std::min<std::uint64_t>(bytes, LongestIndex)), '\0');
        const ssize_t n = read(fd, text.data(), text.size());
        close(fd);
        // The first folder with an index.theme decides, even if it names no parents; later folders
        // are not asked. A failed read counts as an empty text.
        return inheritedThemes(text.data(), n > 0 ? std::size_t(n) : 0);
    }
    return {};
}

// The cursor called name in the theme or in those it inherits, the first found; each theme
// is looked into once, however often it is inherited.
bool findCursor(const std::string& theme, const char* name, std::int32_t size,
                const std::vector<std::string>& folders, int depth, std::vector<std::string>& seen,
                CursorImage& image) {
    if (depth > DeepestInheritance || seen.size() >= MostThemes ||
        std::find(seen.begin(), seen.end(), theme) != seen.end())
        return false;
    // Noted before its parents are searched, so themes that inherit each other in a circle end at
    // the check above.
    seen.push_back(theme);
    // A theme may be spread over several folders, so all of them are tried before any parent.
    for (const std::string& folder : folders)
        if (loadFile(folder + "/" + theme + "/cursors/" + name, size, image)) return true;
    for (const std::string& parent : inheritedOf(theme, folders))
        if (findCursor(parent, name, size, folders, depth + 1, seen, image)) return true;
    return false;
}

} // namespace

// The name points into the caller's string, which must outlive the result.
CursorTheme cursorTheme(const char* theme, const char* size, std::int32_t scale) {
    CursorTheme choice;
    if (theme && *theme) choice.name = theme;
    std::int32_t n = 0;
    const char* c = size;
    // Stops once n passes 256, so a long row of digits cannot overflow: n reaches at most 256 * 10
    // + 9 = 2569.
    for (; c && *c >= '0' && *c <= '9' && n <= LargestSize; ++c) n = n * 10 + (*c - '0');
    const bool whole = c && c != size && *c == '\0' && n >= 1 && n <= LargestSize;
    // "32" at scale 2 gives 64; "32px" is not whole, so it gives 24 * 2 = 48.
    choice.size = (whole ? n : DefaultSize) * (scale >= 1 ? scale : 1);
    return choice;
}

std::int32_t cursorBufferScale(std::int32_t width, std::int32_t height, std::int32_t scale) {
    // At scale 3 a 48 x 48 image keeps 3, while 32 x 32 leaves a remainder of 2 and gets 1.
    if (scale <= 1 || width % scale != 0 || height % scale != 0) return 1;
    return scale;
}

void drawArrow(Colour* to, std::int32_t s) {
    const std::int32_t width = ArrowWidth * s;
    for (std::int32_t y = 0; y < ArrowHeight * s; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            to[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                arrowPixel(ArrowRows[y / s][x / s]);
}

std::vector<std::string> cursorFolders(const std::function<const char*(const char*)>& variable) {
    const char* home = variable("HOME");
    std::string path;
    if (const char* given = variable("XCURSOR_PATH"); given && *given) {
        path = given;
    } else {
        const char* data = variable("XDG_DATA_HOME");
        path = data && *data ? std::string(data) + "/icons" : "~/.local/share/icons";
        path += ":~/.icons:/usr/share/icons:/usr/share/pixmaps:~/.cursors:"
                "/usr/share/cursors/xorg-x11";
    }
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further colon the piece runs to the end of the path, and start then lands past
        // it, which ends the loop.
        const std::size_t end = std::min(path.find(':', start), path.size());
        std::string folder = path.substr(start, end - start);
        start = end + 1;
        if (folder.empty()) continue;
        if (folder[0] == '~') {
            if (!home || !*home) continue; // nowhere
            folder = home + folder.substr(1);
        }
        folders.push_back(std::move(folder));
    }
    return folders;
}

bool loadThemeArrow(const char* theme, std::int32_t size, const std::vector<std::string>& folders,
                    CursorImage& image) {
    const std::string name = theme && *theme ? theme : "default";
    for (const char* cursor : {"left_ptr", "default"}) {
        // Fresh for each cursor name: themes already seen for left_ptr would otherwise be refused
        // for default.
        std::vector<std::string> seen;
        if (findCursor(name, cursor, size, folders, 0, seen, image)) return true;
    }
    return false;
}
