// A picture of an output at a whole-number scale made into the picture of its logical
// pixels, with the check that it is one: every SCALE x SCALE block holds one colour.
// Reads a binary PPM (P6, 255) on standard input and writes the logical pixels as raw RGB
// on standard output; exits with 3, after saying where, when a block holds two colours.
//   vorn_halve_picture SCALE < picture.ppm > picture.rgb

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The next number of a PPM header, past white space; -1 when there is none.
long headerNumber(std::FILE* in) {
    int c = std::fgetc(in);
    while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = std::fgetc(in);
    long value = -1;
    while (c >= '0' && c <= '9' && value < 1'000'000) {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
        c = std::fgetc(in);
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 0;
    if (scale < 1 || scale > 8) {
        std::fprintf(stderr, "usage: %s SCALE < picture.ppm > picture.rgb\n", argv[0]);
        return 2;
    }
    if (std::fgetc(stdin) != 'P' || std::fgetc(stdin) != '6') {
        std::fprintf(stderr, "vorn_halve_picture: not a binary PPM\n");
        return 2;
    }
    const long width = headerNumber(stdin), height = headerNumber(stdin);
    if (width <= 0 || height <= 0 || headerNumber(stdin) != 255 || width % scale ||
        height % scale) {
        std::fprintf(stderr, "vorn_halve_picture: a PPM of %ld x %ld, not of scale %d\n", width,
                     height, scale);
        return 2;
    }
    const std::size_t rowBytes = std::size_t(width) * 3;
    std::vector<unsigned char> rows(rowBytes * scale), out(rowBytes / scale);
    int status = 0;
    for (long y = 0; y < height; y += scale) {
        if (std::fread(rows.data(), 1, rows.size(), stdin) != rows.size()) {
            std::fprintf(stderr, "vorn_halve_picture: the picture ends early\n");
            return 2;
        }
        for (long x = 0; x < width; x += scale) {
            const unsigned char* first = &rows[x * 3];
            std::memcpy(&out[x / scale * 3], first, 3);
            for (int dy = 0; dy < scale && status == 0; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (std::memcmp(&rows[dy * rowBytes + (x + dx) * 3], first, 3) != 0) {
                        std::fprintf(stderr,
                                     "vorn_halve_picture: the block at logical (%ld, %ld) holds "
                                     "two colours\n",
                                     x / scale, y / scale);
                        status = 3;
                        break;
                    }
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return status;
}
