#pragma once
// An OpenGL ES implementation on paper, for tests and benchmarks: while a recorder lives,
// the devices' function table points at it. It logs every call with its arguments as text
// ("glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO)"), answers
// strings, limits and statuses from a profile of the implementation it plays, hands out
// object names, keeps mapped ranges in memory, and finds by name only the entry points the
// profile lists. One recorder at a time.

#include <GLES3/gl3.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

// One texture image the devices handed GL, with the bytes GL read for it (as many as its
// size, format, type and unpack state make GL read: reading them is what lets the address
// sanitiser catch a device that hands less).
struct GLESTextureUpload
{
    // "glTexImage2D", "glTexSubImage2D", "glCompressedTexImage2D", "glCompressedTexSubImage2D",
    // "glTexImage3D".
    std::string function;
    GLenum target = 0;
    GLint level = 0;
    // 0 for the sub-image forms.
    GLenum internalFormat = 0;
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0, depth = 1;
    // 0 for the compressed forms.
    GLenum format = 0, type = 0;
    GLint unpackRowLength = 0;
    // Where GL was told to read (kept as an address, never read again).
    const void* source = nullptr;
    std::vector<unsigned char> bytes;
};

struct GLESProfile
{
    // Null texts are answered as null pointers.
    std::optional<std::string> renderer = std::string("Ormel recorder");
    std::optional<std::string> vendor = std::string("Ormel");
    std::optional<std::string> version = std::string("OpenGL ES 3.0 Recorder 1");
    std::optional<std::string> extensions = std::string();
    // What glGetIntegerv and glGetFloatv answer; 0 for anything else.
    std::map<GLenum, GLint> integers;
    // Entry points the look-up finds, core ones included.
    std::set<std::string> entryPoints;
    // Colour formats (format, type) whose probe framebuffer is incomplete.
    std::set<std::pair<GLenum, GLenum>> incompleteColorFormats;
    // glMapBufferRange answers null.
    bool failMaps = false;

    // An OpenGL ES 2.0 implementation with the usual limits and no extension.
    static GLESProfile GLES20();
    // An OpenGL ES 3.0 implementation with the usual limits, its core entry points and no
    // extension.
    static GLESProfile GLES30();
};

class GLESRecorder
{
public:
    explicit GLESRecorder(GLESProfile profile = GLESProfile::GLES30());
    ~GLESRecorder();
    GLESRecorder(const GLESRecorder&) = delete;
    GLESRecorder& operator=(const GLESRecorder&) = delete;

    // Changes take effect for the next call; the extension text is read again.
    GLESProfile& Profile() { return m_Profile; }
    void SetProfile(GLESProfile profile);

    const std::vector<std::string>& Calls() const { return m_Calls; }
    // The calls whose function has that name, in order.
    std::vector<std::string> CallsTo(std::string_view name) const;
    int Count(std::string_view name) const;
    // The calls, leaving out queries (glGet..., glCheckFramebufferStatus, look-ups).
    std::vector<std::string> StateCalls() const;
    // The names asked of the look-up, in order.
    const std::vector<std::string>& Lookups() const { return m_Lookups; }
    // Every texture image handed over, in order; cleared with the calls.
    const std::vector<GLESTextureUpload>& Uploads() const { return m_Uploads; }
    void Clear();
    // One call a line, for failure output.
    std::string Text() const;

    // Whether a buffer name was made and not deleted.
    bool IsLiveBuffer(GLuint name) const { return m_LiveBuffers.count(name) != 0; }
    size_t LiveBufferCount() const { return m_LiveBuffers.size(); }
    // The table the devices use while the recorder lives.
    const GLESFunctions& GetFunctions() const { return m_Functions; }
    // The recorder's function for a name, as the look-up hands it out; null when it has none.
    static GLFunctionAddress FunctionNamed(const char* name);

    // Used by the recording functions.
    static GLESRecorder& Current();
    void Log(std::string call);
    const GLubyte* String(GLenum name) const;
    GLint Integer(GLenum name) const;
    GLuint NewName() { return ++m_NextName; }
    void AddBuffer(GLuint name) { m_LiveBuffers.insert(name); }
    void RemoveBuffer(GLuint name) { m_LiveBuffers.erase(name); }
    GLenum FramebufferStatus() const;
    void SetLastTexImage(GLenum format, GLenum type) { m_LastTexImage = {format, type}; }
    void SetPixelStore(GLenum name, GLint value);
    // Reads the bytes GL would read for the image and keeps them with it; for the compressed
    // forms the given size, for the others the size from format, type and the unpack state.
    void AddUpload(GLESTextureUpload upload, const void* pixels, long long compressedSize);
    void* MapRange(GLsizeiptr length);
    GLFunctionAddress Lookup(const char* name);

private:
    GLESProfile m_Profile;
    GLESFunctions m_Functions;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Lookups;
    std::vector<GLESTextureUpload> m_Uploads;
    GLint m_UnpackAlignment = 4;
    GLint m_UnpackRowLength = 0;
    std::set<GLuint> m_LiveBuffers;
    std::pair<GLenum, GLenum> m_LastTexImage = {0, 0};
    std::vector<unsigned char> m_Mapped;
    GLuint m_NextName = 0;
};

// The name of an enum the devices pass ("GL_BLEND"), else its hexadecimal value.
std::string GLEnumName(GLenum value);
