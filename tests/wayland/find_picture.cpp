// Where a picture shows within a screenshot, pixel for pixel: for a window that the
// compositor put where it liked (weston places new windows at random).
//   vorn_find_picture SCREENSHOT.ppm PART.ppm
// Prints "X Y" of the first place (top row first) at which PART shows whole, or exits with
// 1 when it shows nowhere; 2 when a file is no binary PPM of 255 levels.

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Picture {
    long width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

long headerNumber(std::FILE* in) {
    int c = std::fgetc(in);
    while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = std::fgetc(in);
    long value = -1;
    while (c >= '0' && c <= '9' && value < 100'000) {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
        c = std::fgetc(in);
    }
    return value;
}

bool load(const char* path, Picture& picture) {
    std::FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    bool read = std::fgetc(in) == 'P' && std::fgetc(in) == '6';
    if (read) {
        picture.width = headerNumber(in);
        picture.height = headerNumber(in);
        read = picture.width > 0 && picture.height > 0 && headerNumber(in) == 255;
    }
    if (read) {
        picture.rgb.resize(std::size_t(picture.width) * picture.height * 3);
        read = std::fread(picture.rgb.data(), 1, picture.rgb.size(), in) == picture.rgb.size();
    }
    std::fclose(in);
    return read;
}

bool showsAt(const Picture& screen, const Picture& part, long x, long y) {
    const std::size_t rowBytes = std::size_t(part.width) * 3;
    for (long row = 0; row < part.height; ++row)
        if (std::memcmp(&screen.rgb[((y + row) * screen.width + x) * 3], &part.rgb[row * rowBytes],
                        rowBytes) != 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Picture screen, part;
    if (argc != 3 || !load(argv[1], screen) || !load(argv[2], part)) {
        std::fprintf(stderr, "usage: %s SCREENSHOT.ppm PART.ppm (binary PPMs of 255 levels)\n",
                     argv[0]);
        return 2;
    }
    for (long y = 0; y + part.height <= screen.height; ++y)
        for (long x = 0; x + part.width <= screen.width; ++x)
            if (showsAt(screen, part, x, y)) {
                std::printf("%ld %ld\n", x, y);
                return 0;
            }
    return 1;
}
