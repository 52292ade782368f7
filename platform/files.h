#pragma once

// The file services the game uses, through the installed FileSystem. Paths may use "\" and
// "/" alike.

#include "platform/core/file_system.h"
#include "platform/core/image.h"

#include <cstddef>
#include <cstdint>
#include <string>

std::string executableFolder(); // without a trailing separator
// The first and each next plain file matching pattern, as a bare name; "" when no more.
std::string listFiles(const char* pattern);
std::string nextFile();

// Where "Option" is read and written: beside the program where that can be written, else
// in the user's own settings folder (made when missing).
std::string settingsFilePath();

using FileHandle = File*;
// Opens for reading and writing, creating the file when missing; read-only when it cannot
// be written. Returns nullptr only when it cannot be opened at all.
FileHandle openFile(const char* path);
// The next 4 bytes, little-endian; bytes past the end read as 0.
std::int32_t readInt32(FileHandle file);
void writeInt32(FileHandle file, std::int32_t value);
void closeFile(FileHandle file);
// Writes bytes at the start of the file (made when missing), keeping what follows them, so
// that every reader sees the old file or the new one (writeFileStart). A file that cannot be
// written is left as it is.
void saveFileStart(const std::string& path, const std::string& bytes);

// Reads a Windows bitmap file into image (never resized). False when nothing was loaded.
bool loadBmp(const char* path, Image image);
// As loadBmp where path names a file with something in it, in one opening; false where it
// names none, nothing read, so that the caller may look elsewhere.
bool loadBmpIfPresent(const char* path, Image image);

// The file system that the services use: the system's own until another is installed;
// tests install fakes and wrappers. Null puts the system's own back.
void installFileSystem(FileSystem* system);
FileSystem& installedFileSystem();
// The file system of the system the program was built for (files/posix.cpp or files/win32.cpp).
FileSystem& systemFileSystem();
