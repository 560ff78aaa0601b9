#pragma once
// Linked GLSL programs kept on disk: where the driver hands out program binaries, each built
// variant of a shader's GLSL program is stored as a file in "OrmelShaderCache" under the
// user's caches folder and, the next time the same program is built, handed back to the
// driver instead of compiling. A file holds the binary's 32-bit format word (native order)
// and then the binary as the driver gave it. The files are outside input: a file that is
// too short, too long or unreadable counts as missing, and whether a binary is used is the
// driver's to say (it refuses a damaged one at link). The generated fixed-function programs
// never use the cache.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A cache file's contents.
struct ProgramBinaryFile
{
    uint32_t format = 0;
    std::vector<uint8_t> binary;
};

// The largest file the cache reads back; larger files are rebuilt from source.
const size_t kMaxProgramBinaryFileSize = 64u << 20;

// Decides once, when a device is created, whether the cache is used: not on renderers
// named "Immersion" or "GC1000", not without both program-binary entry points of the
// device's table, not when the driver offers no binary format, not when the caches folder
// cannot be had. The folder text is kept for the process and made when it is missing.
bool InitProgramBinaryCache(const char* rendererString);
// The folder, ending in "/OrmelShaderCache/"; empty while the cache is off.
const std::string& GetProgramBinaryCacheFolder();

// The file of a program variant: named by the SHA-1 of the renderer and version strings
// and of both sources as the driver compiles them, so that no other program, driver or
// driver version ever loads its binary.
std::string GetProgramBinaryCachePath(const std::string& vertexSource, const std::string& fragmentSource);

// Splits a file's bytes; false for fewer than 4 bytes (no binary behind the format word)
// or more than the cache takes.
bool ParseProgramBinaryFile(const uint8_t* data, size_t size, ProgramBinaryFile& file);
// Reads and splits a cache file; false when it is missing or refused as above.
bool ReadProgramBinaryFile(const std::string& path, ProgramBinaryFile& file);

// Hands the binary to the program and answers its link status.
bool LoadProgramBinary(GLuint program, const ProgramBinaryFile& file);
// Fetches the linked program's binary and writes the file in one piece; nothing is written
// when the driver hands out no binary or the file cannot be made.
void StoreProgramBinary(GLuint program, const std::string& path);
