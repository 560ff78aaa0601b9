#pragma once
// An OpenGL ES implementation on paper, for tests and benchmarks: while a recorder lives,
// the devices' function table points at it. It logs every call with its arguments as text
// ("glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO)"), answers
// strings, limits and statuses from a profile of the implementation it plays, hands out
// object names, keeps mapped ranges in memory, and finds by name only the entry points the
// profile lists. Shaders compile unless their source holds the profile's refused text,
// programs link and report the profile's uniforms, and program binaries are the
// recorder's own. One recorder at a time.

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

// A uniform the recorded programs report, in the order glGetActiveUniform lists them.
struct RecordedUniform
{
    // As GL names it: "foo[0]" for an array.
    std::string name;
    GLenum type = GL_FLOAT_VEC4;
    GLint size = 1;
    // Elements of an array follow at the next locations. -1: a member of a uniform block.
    GLint location = 0;
    GLint block = -1;
    GLint offset = -1;
    // Between the elements of an array in a block.
    GLint arrayStride = 16;
};

struct RecordedUniformBlock
{
    std::string name;
    GLint size = 0;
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
    // What every linked program reports: its uniforms and uniform blocks.
    std::vector<RecordedUniform> uniforms;
    std::vector<RecordedUniformBlock> uniformBlocks;
    // A shader whose source holds this text does not compile, as a driver refuses one.
    std::string refusedSourceText = "#error";
    // Every link fails.
    bool failLinks = false;
    // The format glGetProgramBinary reports; glProgramBinary links only the recorder's own
    // binaries of that format.
    GLenum binaryFormat = 0x9130;
    // Non-zero: every glCheckFramebufferStatus answers it.
    GLenum framebufferStatus = 0;
    // The byte glReadPixels writes into every byte it reads out.
    unsigned char readByte = 0x5A;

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
    // glGetError answers these in order, then GL_NO_ERROR again.
    void QueueError(GLenum error) { m_PendingErrors.push_back(error); }
    GLenum TakeError();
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
    // The buffer bound last to a target (0 none).
    void SetBoundBuffer(GLenum target, GLuint buffer);
    GLuint BoundBuffer(GLenum target) const;
    void SetLastTexImage(GLenum format, GLenum type) { m_LastTexImage = {format, type}; }
    void SetPixelStore(GLenum name, GLint value);
    // The bytes glReadPixels writes for the rectangle, by GL's pack rule.
    long long ReadPixelsBytes(GLsizei width, GLsizei height, GLenum format, GLenum type) const;
    // Reads the bytes GL would read for the image and keeps them with it; for the compressed
    // forms the given size, for the others the size from format, type and the unpack state.
    void AddUpload(GLESTextureUpload upload, const void* pixels, long long compressedSize);
    // Memory of the length for the buffer bound to the target, kept until it is unmapped.
    void* MapRange(GLenum target, GLsizeiptr length);
    void Unmap(GLenum target);
    // Where the last mapping handed out points (null before one).
    const void* LastMapping() const { return m_LastMapping; }
    GLFunctionAddress Lookup(const char* name);

    // Shaders and programs, as the recording functions keep them.
    struct Shader
    {
        GLenum type = 0;
        std::string source;
        bool compiled = false;
    };
    struct Program
    {
        std::vector<GLuint> shaders;
        // Attribute names bound to locations, in the order of binding.
        std::vector<std::pair<std::string, GLint>> attributes;
        bool linked = false;
        bool fromBinary = false;
    };
    std::map<GLuint, Shader>& Shaders() { return m_Shaders; }
    std::map<GLuint, Program>& Programs() { return m_Programs; }
    // The source of the shader of that type made last; empty when none was made.
    std::string LastShaderSource(GLenum type) const;
    size_t LiveProgramCount() const { return m_Programs.size(); }
    size_t LiveShaderCount() const { return m_Shaders.size(); }

private:
    GLESProfile m_Profile;
    GLESFunctions m_Functions;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Lookups;
    std::vector<GLESTextureUpload> m_Uploads;
    GLint m_UnpackAlignment = 4;
    GLint m_UnpackRowLength = 0;
    GLint m_PackAlignment = 4;
    std::set<GLuint> m_LiveBuffers;
    std::pair<GLenum, GLenum> m_LastTexImage = {0, 0};
    std::map<GLuint, std::vector<unsigned char>> m_Mappings;
    const void* m_LastMapping = nullptr;
    std::map<GLuint, Shader> m_Shaders;
    std::map<GLuint, Program> m_Programs;
    GLuint m_NextName = 0;
    std::vector<GLenum> m_PendingErrors;
    std::map<GLenum, GLuint> m_BoundBuffers;
};

// The name of an enum the devices pass ("GL_BLEND"), else its hexadecimal value.
std::string GLEnumName(GLenum value);
