// Draws every picture of res/ into the folder given as the only argument:
//   make_pictures OUTDIR   writes OUTDIR/bg/..., OUTDIR/field/..., and so on.
// The output depends on nothing but this program, so running it again gives the same bytes.

#include "pictures.h"

#include "platform/core/bmp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

std::vector<std::uint8_t> bmp32(const ImageData& image) {
    return encodeBmp32(image);
}
std::vector<std::uint8_t> bmp24(const ImageData& image) {
    return encodeBmp24(image);
}

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTDIR\n");
        return 2;
    }
    PictureList pictures;
    addBackgrounds(pictures);
    addFields(pictures);
    addMessages(pictures);
    addArrows(pictures);
    addButtonIcons(pictures);
    addProgramIcons(pictures);
    const std::filesystem::path root(argv[1]);
    for (const PictureFile& p : pictures) {
        if (!writeFile(root / p.path, p.bytes)) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n",
                         (root / p.path).string().c_str());
            return 1;
        }
    }
    return 0;
}
