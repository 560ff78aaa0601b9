/*
 * Stores linked program binaries as files and hands them back to the driver. Initialisation sets
 * the folder, which stays empty while the cache is off and is the only state shared by these
 * functions. A build hashes its sources and the driver's strings into a path, reads and splits the
 * file there and offers the binary to the driver; the link status tells whether it was taken. A
 * program linked from source can then be stored under the same path. Failures are reported only as
 * false or an empty result, or not at all when storing.
 */
#include "Runtime/GfxDevice/GLES/ProgramBinaryCacheGLES.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/DataFolders.h"
#include "Runtime/Core/WebFile/SHA1ToHexString.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const size_t kFormatBytes = sizeof(uint32_t);

std::string s_CacheFolder;

bool HasBinaryEntryPoints()
{
    // Both are needed: one fetches a binary for storing, the other hands it back.
    return gGLESExtensions != nullptr && gGLESExtensions->glGetProgramBinary != nullptr &&
           gGLESExtensions->glProgramBinary != nullptr;
}
} // namespace

bool InitProgramBinaryCache(const char* rendererString)
{
    // A new decision replaces the folder of the last.
    s_CacheFolder.clear();
    // The names match anywhere in the renderer string, and a null string turns the cache off too.
    if (rendererString == nullptr || strstr(rendererString, "Immersion") != nullptr ||
        strstr(rendererString, "GC1000") != nullptr)
        return false;
    if (!HasBinaryEntryPoints())
        return false;
    // Starts at 0 so that a query that sets nothing counts as no format.
    GLint formats = 0;
    gGL.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0)
        return false;
    // Without a caches folder the files would land at the root of the file system.
    std::string caches = GetTemporaryCachePath();
    if (caches.empty())
        return false;
    std::string folder = caches + "/OrmelShaderCache/";
    if (!CreateDirectoryIfMissing(folder))
        return false;
    // Set only after every check has passed, so a folder that is not empty means the cache can be
    // used.
    s_CacheFolder = folder;
    return true;
}

const std::string& GetProgramBinaryCacheFolder()
{
    return s_CacheFolder;
}

std::string GetProgramBinaryCachePath(const std::string& vertexSource, const std::string& fragmentSource)
{
    // Zero bytes cannot occur in the strings or the sources, so the parts cannot slide into
    // one another.
    std::string key;
    key.reserve(vertexSource.size() + fragmentSource.size() + 128);
    // A driver update changes these strings and with them the file name, so older binaries are
    // simply no longer found.
    key += gGraphicsCaps.rendererString;
    key += '\0';
    key += gGraphicsCaps.versionString;
    key += '\0';
    key += vertexSource;
    // Without the separator the sources "ab" and "c" would give the same key as "a" and "bc".
    key += '\0';
    key += fragmentSource;
    return s_CacheFolder + SHA1ToHexString(key.data(), key.size());
}

bool ParseProgramBinaryFile(const uint8_t* data, size_t size, ProgramBinaryFile& file)
{
    file = ProgramBinaryFile();
    // Four bytes are only the format word, so at least five are needed; a file of 104 bytes gives
    // a binary of 100.
    if (data == nullptr || size <= kFormatBytes || size > kMaxProgramBinaryFileSize)
        return false;
    std::memcpy(&file.format, data, kFormatBytes);
    file.binary.assign(data + kFormatBytes, data + size);
    return true;
}

bool ReadProgramBinaryFile(const std::string& path, ProgramBinaryFile& file)
{
    file = ProgramBinaryFile();
    File stream;
    if (!stream.Open(path, kReadPermission, kFileFlagSilent))
        return false;
    // At most one byte more than the cache takes is read, however large the file is.
    std::vector<uint8_t> bytes;
    const size_t chunk = 64 * 1024;
    while (bytes.size() <= kMaxProgramBinaryFileSize)
    {
        size_t start = bytes.size();
        // After 1024 full chunks exactly 64 MB are read and the loop runs once more, for a single
        // byte. If that byte exists the size passes the limit and the parser refuses the file.
        size_t wanted = std::min(chunk, kMaxProgramBinaryFileSize + 1 - start);
        bytes.resize(start + wanted);
        size_t read = stream.Read(bytes.data() + start, wanted);
        bytes.resize(start + read);
        // A short read is taken as the end of the file.
        if (read < wanted)
            break;
    }
    stream.Close();
    return ParseProgramBinaryFile(bytes.data(), bytes.size(), file);
}

bool LoadProgramBinary(GLuint program, const ProgramBinaryFile& file)
{
    if (!HasBinaryEntryPoints() || file.binary.empty() ||
        file.binary.size() > (size_t)std::numeric_limits<GLsizei>::max())
        return false;
    gGLESExtensions->glProgramBinary(program, (GLenum)file.format, file.binary.data(), (GLsizei)file.binary.size());
    GLint linked = GL_FALSE;
    // GL records a refused binary as a failed link, so this one query covers a wrong format as
    // well as damaged data.
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

void StoreProgramBinary(GLuint program, const std::string& path)
{
    if (!HasBinaryEntryPoints())
        return;
    GLint length = 0;
    gGL.glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // The room for the format word is taken off the limit, so that a stored file is never larger
    // than the reader accepts.
    if (length <= 0 || (size_t)length > kMaxProgramBinaryFileSize - kFormatBytes)
        return;
    std::vector<uint8_t> block(kFormatBytes + (size_t)length);
    GLsizei written = 0;
    GLenum format = 0;
    gGLESExtensions->glGetProgramBinary(program, length, &written, &format, block.data() + kFormatBytes);
    if (written <= 0 || written > length)
        return;
    uint32_t word = format;
    std::memcpy(block.data(), &word, kFormatBytes);
    // Silently: a cache that cannot be written only costs the next run a compile.
    File stream;
    if (!stream.Open(path, kWritePermission, kFileFlagSilent))
        return;
    // The driver may write fewer bytes than it announced; only those written go into the file.
    stream.Write(block.data(), kFormatBytes + (size_t)written);
    stream.Close();
}
