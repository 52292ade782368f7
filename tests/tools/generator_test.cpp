/*
 * Runs the picture generator as a separate process and compares what it writes with the committed
 * res folder, first by the set of file names, then byte by byte. A second run without arguments
 * must end with a failure status.
 */
#include "picture_files.h"

#include <cstdlib>
#include <set>

namespace {

// Every file below a folder, as "/"-separated paths relative to it.
std::set<std::string> treeOf(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            names.insert(fs::relative(entry.path(), root).generic_string());
    }
    return names;
}

// The arguments go to the shell as they are, so a caller must quote paths itself.
int runGenerator(const std::string& arguments) {
    const std::string command = std::string("\"") + MAKE_PICTURES + "\" " + arguments;
    return std::system(command.c_str());
}

// Emptied first, since a file left by an earlier run would show up in treeOf.
fs::path freshFolder(const char* name) {
    const fs::path folder = fs::path(VORN_TEST_TMP) / "tools" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

} // namespace

TEST(GeneratorOffWindows, ReproducesEveryCommittedPictureByteForByte) {
    const fs::path out = freshFolder("generated");
    std::string quoted = out.string();
    quoted.insert(quoted.begin(), '"');
    quoted.push_back('"');
    ASSERT_EQ(runGenerator(quoted), 0);
    const std::set<std::string> made = treeOf(out);
    const std::set<std::string> committed = treeOf(resFolder());
    EXPECT_EQ(made, committed);
    // Two empty folders would compare equal; this rules that out.
    EXPECT_GE(made.size(), 26u);
    for (const std::string& name : made) {
        if (!committed.count(name)) continue;
        EXPECT_TRUE(readBytes(out / name) == readBytes(resFolder() / name))
            << name << " differs from the committed file; run make_pictures res\n  made:      "
            << (out / name).string() << "\n  committed: " << (resFolder() / name).string();
    }
}

TEST(Generator, RefusesAMissingOutputFolderArgument) {
    EXPECT_NE(runGenerator(""), 0);
}
