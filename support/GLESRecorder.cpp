/*
 * Plays the part of an OpenGL ES driver for code under test: the GL functions here draw nothing,
 * but write each call as text into the current recorder's log and answer queries from its
 * GLESProfile. Constructing a GLESRecorder installs a table of these functions through
 * SetGLESFunctions, and destroying it takes the table away. GL calls carry no context argument, so
 * the functions reach the recorder through the single s_Current pointer; a call without a living
 * recorder aborts. Shaders, programs, buffer bindings, mappings and pixel store values are
 * modelled just far enough for later calls to depend on earlier ones. Afterwards the log is read
 * with CallsTo, StateCalls or Text.
 */
#include "support/GLESRecorder.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "support/GLESRecorderText.h"

namespace
{
// The one recorder that the free functions below write to. It does not own the object: the
// constructor sets it and the destructor clears it, so it is null whenever no recorder lives.
GLESRecorder* s_Current = nullptr;

using gles_recorder_text::IsNumericTextureParameter;
using gles_recorder_text::PixelBytes;
using gles_recorder_text::Enum;
using gles_recorder_text::Int;
using gles_recorder_text::Float;
using gles_recorder_text::Bool;
using gles_recorder_text::Data;
using gles_recorder_text::PrimitiveMode;
using gles_recorder_text::TouchBytes;
using gles_recorder_text::ClearBits;

// Builds one log entry of the form name(argument, argument) from texts that are already formatted,
// and hands it to the current recorder. Tests compare these strings, so a change of the separator
// or the brackets changes what CallsTo, StateCalls and Text give back.
template <class... Texts>
void Record(const char* name, const Texts&... arguments)
{
    std::string call = std::string(name) + "(";
    // The fold below runs over the arguments from left to right, and this flag leaves the
    // separator out before the first one. With no arguments the fold is empty and the entry reads
    // like glFinish().
    bool first = true;
    ((call += (first ? "" : ", ") + std::string(arguments), first = false), ...);
    GLESRecorder::Current().Log(call + ")");
}

// Short form for the functions below. It aborts when there is no recorder, so its callers need no
// null check.
GLESRecorder& R()
{
    return GLESRecorder::Current();
}

// Shared body of the glGen functions: takes count fresh names from the recorder, writes them to
// the caller's array and logs them in brackets, as in glGenTextures(2, [5 6]). With buffers set,
// each name is also registered through AddBuffer. A null array makes no names and logs [].
void GenNames(const char* name, GLsizei count, GLuint* names, bool buffers)
{
    std::string made;
    for (GLsizei i = 0; names != nullptr && i < count; ++i)
    {
        names[i] = R().NewName();
        if (buffers)
            R().AddBuffer(names[i]);
        made += (i ? " " : "") + Int(names[i]);
    }
    Record(name, Int(count), "[" + made + "]");
}

// Formats names that the caller passes in, with spaces between them, in the same bracketed form
// that GenNames logs. A null array or a count of zero gives [].
std::string Names(GLsizei count, const GLuint* names)
{
    std::string text;
    for (GLsizei i = 0; names != nullptr && i < count; ++i)
        text += (i ? " " : "") + Int(names[i]);
    return "[" + text + "]";
}

// The core functions.
void GL_APIENTRY ActiveTexture(GLenum unit) { Record("glActiveTexture", Int((int)(unit - GL_TEXTURE0))); }
// Besides logging, remembers the buffer for its target. Draws, attribute pointers, mapping and
// unmapping look it up later, so a binding that is not stored here would make them treat offsets
// as client memory.
void GL_APIENTRY BindBuffer(GLenum target, GLuint buffer)
{
    Record("glBindBuffer", Enum(target), Int(buffer));
    R().SetBoundBuffer(target, buffer);
}
void GL_APIENTRY BindBufferBase(GLenum target, GLuint index, GLuint buffer)
{
    Record("glBindBufferBase", Enum(target), Int(index), Int(buffer));
}
void GL_APIENTRY BindFramebuffer(GLenum target, GLuint framebuffer)
{
    Record("glBindFramebuffer", Enum(target), Int(framebuffer));
}
void GL_APIENTRY BindRenderbuffer(GLenum target, GLuint renderbuffer)
{
    Record("glBindRenderbuffer", Enum(target), Int(renderbuffer));
}
void GL_APIENTRY BindTexture(GLenum target, GLuint texture) { Record("glBindTexture", Enum(target), Int(texture)); }
void GL_APIENTRY BeginQuery(GLenum target, GLuint id) { Record("glBeginQuery", Enum(target), Int(id)); }
void GL_APIENTRY BlendEquationSeparate(GLenum color, GLenum alpha)
{
    Record("glBlendEquationSeparate", Enum(color), Enum(alpha));
}
void GL_APIENTRY BlendFuncSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha)
{
    Record("glBlendFuncSeparate", Enum(src), Enum(dst), Enum(srcAlpha), Enum(dstAlpha));
}
// Reads the client's data over the full size after logging the call, so that an array shorter than
// size shows up at this call. The contents are not kept.
void GL_APIENTRY BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    Record("glBufferData", Enum(target), Int(size), Data(data), Enum(usage));
    TouchBytes(data, size);
}
void GL_APIENTRY BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    Record("glBufferSubData", Enum(target), Int(offset), Int(size), Data(data));
    TouchBytes(data, size);
}
GLenum GL_APIENTRY CheckFramebufferStatus(GLenum target)
{
    Record("glCheckFramebufferStatus", Enum(target));
    return R().FramebufferStatus();
}
void GL_APIENTRY Clear(GLbitfield mask) { Record("glClear", ClearBits(mask)); }
void GL_APIENTRY ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    Record("glClearColor", Float(r), Float(g), Float(b), Float(a));
}
void GL_APIENTRY ClearDepthf(GLfloat depth) { Record("glClearDepthf", Float(depth)); }
void GL_APIENTRY ClearStencil(GLint stencil) { Record("glClearStencil", Int(stencil)); }
void GL_APIENTRY ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    Record("glColorMask", Bool(r), Bool(g), Bool(b), Bool(a));
}
void GL_APIENTRY CullFace(GLenum mode) { Record("glCullFace", Enum(mode)); }
// Tells the recorder to drop each buffer before the call is logged. Framebuffers, queries,
// renderbuffers and textures have no state in the recorder, so their delete functions just log.
void GL_APIENTRY DeleteBuffers(GLsizei count, const GLuint* buffers)
{
    for (GLsizei i = 0; buffers != nullptr && i < count; ++i)
        R().RemoveBuffer(buffers[i]);
    Record("glDeleteBuffers", Int(count), Names(count, buffers));
}
void GL_APIENTRY DeleteFramebuffers(GLsizei count, const GLuint* names)
{
    Record("glDeleteFramebuffers", Int(count), Names(count, names));
}
void GL_APIENTRY DeleteQueries(GLsizei count, const GLuint* names)
{
    Record("glDeleteQueries", Int(count), Names(count, names));
}
void GL_APIENTRY DeleteRenderbuffers(GLsizei count, const GLuint* names)
{
    Record("glDeleteRenderbuffers", Int(count), Names(count, names));
}
void GL_APIENTRY DeleteTextures(GLsizei count, const GLuint* names)
{
    Record("glDeleteTextures", Int(count), Names(count, names));
}
void GL_APIENTRY DepthFunc(GLenum func) { Record("glDepthFunc", Enum(func)); }
void GL_APIENTRY DepthMask(GLboolean flag) { Record("glDepthMask", Bool(flag)); }
void GL_APIENTRY Disable(GLenum cap) { Record("glDisable", Enum(cap)); }
void GL_APIENTRY DisableVertexAttribArray(GLuint index) { Record("glDisableVertexAttribArray", Int(index)); }
void GL_APIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    // Indices in client memory are read as GL reads them, so that a short array is caught.
    GLuint buffer = R().BoundBuffer(GL_ELEMENT_ARRAY_BUFFER);
    // With an element buffer bound, indices is a byte offset and not an address, so it must not be
    // read. Without one, 6 indices of GL_UNSIGNED_SHORT make 6 * 2 = 12 bytes to read from client
    // memory.
    if (buffer == 0)
        TouchBytes(indices, (long long)count * (type == GL_UNSIGNED_SHORT ? 2 : 1));
    // The log shows the bound buffer and the byte offset, as in buffer 3 offset 24. A client
    // pointer is logged as the bare word client, because its address differs from run to run and
    // could not be compared.
    Record("glDrawElements", PrimitiveMode(mode), Int(count), Enum(type),
           buffer != 0 ? "buffer " + Int(buffer) + " offset " + Int((long long)(intptr_t)indices) : "client");
}
void GL_APIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count)
{
    Record("glDrawArrays", PrimitiveMode(mode), Int(first), Int(count));
}
void GL_APIENTRY BeginTransformFeedback(GLenum mode) { Record("glBeginTransformFeedback", PrimitiveMode(mode)); }
void GL_APIENTRY EndTransformFeedback() { Record("glEndTransformFeedback"); }
void GL_APIENTRY BindTransformFeedback(GLenum target, GLuint id)
{
    Record("glBindTransformFeedback", Enum(target), Int(id));
}
void GL_APIENTRY GenTransformFeedbacks(GLsizei count, GLuint* names)
{
    GenNames("glGenTransformFeedbacks", count, names, false);
}
void GL_APIENTRY DeleteTransformFeedbacks(GLsizei count, const GLuint* names)
{
    Record("glDeleteTransformFeedbacks", Int(count), Names(count, names));
}
void GL_APIENTRY BindVertexArray(GLuint array) { Record("glBindVertexArray", Int(array)); }
void GL_APIENTRY GenVertexArrays(GLsizei count, GLuint* names) { GenNames("glGenVertexArrays", count, names, false); }
void GL_APIENTRY DeleteVertexArrays(GLsizei count, const GLuint* names)
{
    Record("glDeleteVertexArrays", Int(count), Names(count, names));
}
void GL_APIENTRY VertexAttribIPointer(GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // As in GL, the buffer bound to GL_ARRAY_BUFFER at the time of this call decides whether
    // pointer is an offset. The binding must therefore come before the attribute pointer is set.
    GLuint buffer = R().BoundBuffer(GL_ARRAY_BUFFER);
    Record("glVertexAttribIPointer", Int(index), Int(size), Enum(type), Int(stride),
           buffer != 0 ? "buffer " + Int(buffer) + " offset " + Int((long long)(intptr_t)pointer) : "client");
}
void GL_APIENTRY EnableVertexAttribArray(GLuint index) { Record("glEnableVertexAttribArray", Int(index)); }
void GL_APIENTRY Enable(GLenum cap) { Record("glEnable", Enum(cap)); }
void GL_APIENTRY EndQuery(GLenum target) { Record("glEndQuery", Enum(target)); }
void GL_APIENTRY Finish() { Record("glFinish"); }
void GL_APIENTRY Flush() { Record("glFlush"); }
void GL_APIENTRY FlushMappedBufferRange(GLenum target, GLintptr offset, GLsizeiptr length)
{
    Record("glFlushMappedBufferRange", Enum(target), Int(offset), Int(length));
}
void GL_APIENTRY FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                         GLuint renderbuffer)
{
    Record("glFramebufferRenderbuffer", Enum(target), Enum(attachment), Enum(renderbufferTarget), Int(renderbuffer));
}
void GL_APIENTRY FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
                                      GLint level)
{
    Record("glFramebufferTexture2D", Enum(target), Enum(attachment), Enum(textureTarget), Int(texture), Int(level));
}
void GL_APIENTRY FrontFace(GLenum mode) { Record("glFrontFace", Enum(mode)); }
void GL_APIENTRY GenBuffers(GLsizei count, GLuint* names) { GenNames("glGenBuffers", count, names, true); }
void GL_APIENTRY GenFramebuffers(GLsizei count, GLuint* names) { GenNames("glGenFramebuffers", count, names, false); }
void GL_APIENTRY GenQueries(GLsizei count, GLuint* names) { GenNames("glGenQueries", count, names, false); }
void GL_APIENTRY GenRenderbuffers(GLsizei count, GLuint* names)
{
    GenNames("glGenRenderbuffers", count, names, false);
}
void GL_APIENTRY GenTextures(GLsizei count, GLuint* names) { GenNames("glGenTextures", count, names, false); }
// Logs the call and then takes the oldest pending error off the recorder's queue, so asking again
// gives the next one. The log entry does not show which error was returned.
GLenum GL_APIENTRY GetError()
{
    Record("glGetError");
    return R().TakeError();
}
// Answers from the same table of integers as GetIntegerv and writes a single float, whatever the
// name.
void GL_APIENTRY GetFloatv(GLenum name, GLfloat* value)
{
    Record("glGetFloatv", Enum(name));
    if (value != nullptr)
        *value = (GLfloat)R().Integer(name);
}
void GL_APIENTRY GetIntegerv(GLenum name, GLint* value)
{
    Record("glGetIntegerv", Enum(name));
    if (value != nullptr)
        *value = R().Integer(name);
}
// Writes 0 for whichever value is asked. A query's result thus reads as zero, and its availability
// as not yet ready, so code that waits in a loop for the result would not leave that loop.
void GL_APIENTRY GetQueryObjectuiv(GLuint id, GLenum name, GLuint* value)
{
    if (value != nullptr)
        *value = 0;
    Record("glGetQueryObjectuiv", Int(id), Enum(name));
}
// The returned text belongs to the recorder's profile. The pointer holds until the profile is
// replaced or the recorder is destroyed.
const GLubyte* GL_APIENTRY GetString(GLenum name)
{
    Record("glGetString", Enum(name));
    return R().String(name);
}
// The offset and the access bits are logged but have no effect on the memory. The caller gets a
// block of length bytes that begins at the mapped range, not at the start of the buffer.
void* GL_APIENTRY MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    Record("glMapBufferRange", Enum(target), Int(offset), Int(length), Int(access));
    return R().MapRange(target, length);
}
void GL_APIENTRY PolygonOffset(GLfloat factor, GLfloat units) { Record("glPolygonOffset", Float(factor), Float(units)); }
void GL_APIENTRY RenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height)
{
    Record("glRenderbufferStorage", Enum(target), Enum(format), Int(width), Int(height));
}
void GL_APIENTRY RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum format, GLsizei width,
                                                GLsizei height)
{
    Record("glRenderbufferStorageMultisample", Enum(target), Int(samples), Enum(format), Int(width), Int(height));
}
void GL_APIENTRY Scissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    Record("glScissor", Int(x), Int(y), Int(width), Int(height));
}
void GL_APIENTRY StencilFunc(GLenum func, GLint ref, GLuint mask)
{
    Record("glStencilFunc", Enum(func), Int(ref), Int(mask));
}
void GL_APIENTRY StencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask)
{
    Record("glStencilFuncSeparate", Enum(face), Enum(func), Int(ref), Int(mask));
}
void GL_APIENTRY StencilMask(GLuint mask) { Record("glStencilMask", Int(mask)); }
void GL_APIENTRY StencilOp(GLenum fail, GLenum depthFail, GLenum pass)
{
    Record("glStencilOp", Enum(fail), Enum(depthFail), Enum(pass));
}
void GL_APIENTRY StencilOpSeparate(GLenum face, GLenum fail, GLenum depthFail, GLenum pass)
{
    Record("glStencilOpSeparate", Enum(face), Enum(fail), Enum(depthFail), Enum(pass));
}
// Gathers the arguments of a texture call into the description that AddUpload completes. The row
// length, the source address and the copied bytes are filled in there, since they depend on the
// recorder's state.
GLESTextureUpload Upload(const char* function, GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                         GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type)
{
    GLESTextureUpload upload;
    upload.function = function;
    upload.target = target;
    upload.level = level;
    upload.internalFormat = internalFormat;
    upload.x = x;
    upload.y = y;
    upload.width = width;
    upload.height = height;
    upload.depth = depth;
    upload.format = format;
    upload.type = type;
    return upload;
}

// Stores the format and type pair first, because FramebufferStatus judges completeness by the last
// glTexImage2D. The upload has depth 1, so that the size computation in AddUpload counts one
// image, and -1 tells it to work the size out from the format.
void GL_APIENTRY TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                            GLint border, GLenum format, GLenum type, const void* pixels)
{
    R().SetLastTexImage(format, type);
    Record("glTexImage2D", Enum(target), Int(level), Enum((GLenum)internalFormat), Int(width), Int(height),
           Int(border), Enum(format), Enum(type), Data(pixels));
    R().AddUpload(Upload("glTexImage2D", target, level, (GLenum)internalFormat, 0, 0, width, height, 1, format, type),
                  pixels, -1);
}
// Differs from the 2D form in two ways: the real depth goes into the upload, and the format and
// type are not stored for FramebufferStatus.
void GL_APIENTRY TexImage3D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                            GLsizei depth, GLint border, GLenum format, GLenum type, const void* pixels)
{
    Record("glTexImage3D", Enum(target), Int(level), Enum((GLenum)internalFormat), Int(width), Int(height),
           Int(depth), Int(border), Enum(format), Enum(type), Data(pixels));
    R().AddUpload(Upload("glTexImage3D", target, level, (GLenum)internalFormat, 0, 0, width, height, depth, format,
                         type),
                  pixels, -1);
}
// A partial update carries its offsets and has 0 as internal format, because the call does not
// name one. The log and the upload record are separate, so a test can check the arguments as text
// and the pixels as bytes.
void GL_APIENTRY TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                               GLenum format, GLenum type, const void* pixels)
{
    Record("glTexSubImage2D", Enum(target), Int(level), Int(x), Int(y), Int(width), Int(height), Enum(format),
           Enum(type), Data(pixels));
    R().AddUpload(Upload("glTexSubImage2D", target, level, 0, x, y, width, height, 1, format, type), pixels, -1);
}
// Compressed data has no format and type pair, so both are 0 in the upload, and imageSize gives
// AddUpload the byte count directly.
void GL_APIENTRY CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                      GLsizei height, GLint border, GLsizei imageSize, const void* data)
{
    Record("glCompressedTexImage2D", Enum(target), Int(level), Enum(internalFormat), Int(width), Int(height),
           Int(border), Int(imageSize), Data(data));
    R().AddUpload(Upload("glCompressedTexImage2D", target, level, internalFormat, 0, 0, width, height, 1, 0, 0), data,
                  imageSize);
}
// The format argument of this call names a compressed format, so it is stored as the upload's
// internal format, as for a full compressed image.
void GL_APIENTRY CompressedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                                         GLsizei height, GLenum format, GLsizei imageSize, const void* data)
{
    Record("glCompressedTexSubImage2D", Enum(target), Int(level), Int(x), Int(y), Int(width), Int(height),
           Enum(format), Int(imageSize), Data(data));
    R().AddUpload(Upload("glCompressedTexSubImage2D", target, level, format, x, y, width, height, 1, 0, 0), data,
                  imageSize);
}
// Has to reach the recorder as well as the log: the alignments and the row length set here decide
// how many bytes later uploads read and ReadPixels writes.
void GL_APIENTRY PixelStorei(GLenum name, GLint value)
{
    Record("glPixelStorei", Enum(name), Int(value));
    R().SetPixelStore(name, value);
}
void GL_APIENTRY TexParameteri(GLenum target, GLenum name, GLint value)
{
    // The value is a plain number for some parameters and an enum for others. Choosing the form by
    // the parameter's name keeps a number from being logged under the name of an enum with the
    // same value.
    Record("glTexParameteri", Enum(target), Enum(name),
           IsNumericTextureParameter(name) ? Int(value) : Enum((GLenum)value));
}
void GL_APIENTRY UniformBlockBinding(GLuint program, GLuint index, GLuint binding)
{
    Record("glUniformBlockBinding", Int(program), Int(index), Int(binding));
}
// Logs first, then frees the mapping of the buffer bound to target. The answer is GL_TRUE in each
// case, so a loss of the buffer's contents while mapped is not simulated.
GLboolean GL_APIENTRY UnmapBuffer(GLenum target)
{
    Record("glUnmapBuffer", Enum(target));
    R().Unmap(target);
    return GL_TRUE;
}
void GL_APIENTRY Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    Record("glViewport", Int(x), Int(y), Int(width), Int(height));
}

// Shaders, programs and their queries.
const char kRecordedBinary[] = "ormel recorded program binary";

// Gives the recorder's state for a shader, or null if the name is unknown or was deleted. The
// pointer goes straight into the recorder's container, so it must not be kept across a deletion of
// that shader.
GLESRecorder::Shader* FindShader(GLuint shader)
{
    auto found = R().Shaders().find(shader);
    return found != R().Shaders().end() ? &found->second : nullptr;
}

// The counterpart of FindShader for programs, with the same limits: null for an unknown or deleted
// name, and a pointer that ends with the program.
GLESRecorder::Program* FindProgram(GLuint program)
{
    auto found = R().Programs().find(program);
    return found != R().Programs().end() ? &found->second : nullptr;
}

// The test that guards the answers about uniforms and blocks: an unknown program counts as not
// linked.
bool IsLinked(GLuint program)
{
    GLESRecorder::Program* found = FindProgram(program);
    return found != nullptr && found->linked;
}

// Copies a text into a caller's buffer of size bytes, terminated, and gives its length.
void CopyOut(const std::string& text, GLsizei size, GLsizei* length, GLchar* out)
{
    GLsizei copied = 0;
    if (out != nullptr && size > 0)
    {
        // Leaves room for the terminator. Of the text abcdef, a buffer of 4 bytes gets abc and a
        // zero, and length becomes 3; as in GL, the terminator is not counted. A size of 0 writes
        // no text and gives length 0, which also keeps size - 1 from wrapping round.
        copied = (GLsizei)std::min(text.size(), (size_t)size - 1);
        memcpy(out, text.data(), (size_t)copied);
        out[copied] = 0;
    }
    if (length != nullptr)
        *length = copied;
}

// The log follows from the compiled flag alone: empty after success, one fixed line otherwise.
// GetShaderiv measures the same text for the log length, so both answers agree.
std::string ShaderLog(const GLESRecorder::Shader& shader)
{
    return shader.compiled ? std::string() : "ERROR: 0:1: the driver refuses this shader";
}

// The same scheme for programs, driven by the linked flag. A program that fails to link gets this
// line whatever the cause was.
std::string ProgramLog(const GLESRecorder::Program& program)
{
    return program.linked ? std::string() : "error: the program did not link";
}

// Formats count scalars, not vectors, so callers multiply first: two vec4 uniforms are passed as 8
// values. The conditional picks Float or Int by element type, and since it is an ordinary
// expression both branches must compile for each Value, hence the cast.
template <class Value>
std::string Values(GLsizei count, const Value* values)
{
    std::string text;
    for (GLsizei i = 0; values != nullptr && i < count; ++i)
        text += (i ? " " : "") + (std::is_floating_point_v<Value> ? Float(values[i]) : Int((long long)values[i]));
    return "[" + text + "]";
}

// Stores the shader's name and not a pointer, so the shader is looked up again at link time. It
// must still exist then, because DeleteShader removes it at once. An unknown program leaves just
// the log entry.
void GL_APIENTRY AttachShader(GLuint program, GLuint shader)
{
    Record("glAttachShader", Int(program), Int(shader));
    if (GLESRecorder::Program* found = FindProgram(program))
        found->shaders.push_back(shader);
}
// Keeps the program's attributes as a list of names and locations. That list also answers
// GetActiveAttrib, GetAttribLocation and the attribute count, so a program has just those
// attributes that were bound here.
void GL_APIENTRY BindAttribLocation(GLuint program, GLuint index, const GLchar* name)
{
    Record("glBindAttribLocation", Int(program), Int(index), name != nullptr ? name : "");
    GLESRecorder::Program* found = FindProgram(program);
    if (found == nullptr || name == nullptr)
        return;
    // Binding a name a second time changes its location in place. Appending instead would report
    // the attribute twice and let GetAttribLocation find the outdated entry first.
    for (auto& attribute : found->attributes)
        if (attribute.first == name)
        {
            attribute.second = (GLint)index;
            return;
        }
    found->attributes.emplace_back(name, (GLint)index);
}
// Plays a driver that refuses chosen shaders: the compile fails if the stored source contains the
// profile's refusedSourceText. An empty text must be tested separately, because find would report
// it at position 0 of any source and refuse them all. The source has to be set before this call.
void GL_APIENTRY CompileShader(GLuint shader)
{
    Record("glCompileShader", Int(shader));
    if (GLESRecorder::Shader* found = FindShader(shader))
    {
        const std::string& refused = R().Profile().refusedSourceText;
        found->compiled = refused.empty() || found->source.find(refused) == std::string::npos;
    }
}
GLuint GL_APIENTRY CreateProgram()
{
    GLuint name = R().NewName();
    // Creates the state before the name is returned, so that the following attach, bind and link
    // calls find the program. The new name is logged in brackets, as for the glGen functions.
    R().Programs()[name] = GLESRecorder::Program();
    Record("glCreateProgram", "[" + Int(name) + "]");
    return name;
}
GLuint GL_APIENTRY CreateShader(GLenum type)
{
    GLuint name = R().NewName();
    // Indexing the container creates the shader's state with its defaults. The type is kept
    // because LinkProgram needs it to tell vertex from fragment shaders.
    R().Shaders()[name].type = type;
    Record("glCreateShader", Enum(type), "[" + Int(name) + "]");
    return name;
}
// The state goes away immediately, even if the program is in use. Later queries by this name
// answer as for a program that never existed.
void GL_APIENTRY DeleteProgram(GLuint program)
{
    Record("glDeleteProgram", Int(program));
    R().Programs().erase(program);
}
// Removes the shader at once, also while it is attached to a program. GL would keep an attached
// shader alive, so here the deletion has to come after the link for that link to succeed.
void GL_APIENTRY DeleteShader(GLuint shader)
{
    Record("glDeleteShader", Int(shader));
    R().Shaders().erase(shader);
}
void GL_APIENTRY GetActiveAttrib(GLuint program, GLuint index, GLsizei size, GLsizei* length, GLint* count,
                                 GLenum* type, GLchar* name)
{
    Record("glGetActiveAttrib", Int(program), Int(index));
    GLESRecorder::Program* found = FindProgram(program);
    // An index past the end gives an empty name, and the emptiness then decides the count below.
    // The type is reported as GL_FLOAT_VEC4 in each case.
    std::string text = found != nullptr && index < found->attributes.size() ? found->attributes[index].first : "";
    CopyOut(text, size, length, name);
    if (count != nullptr)
        *count = text.empty() ? 0 : 1;
    if (type != nullptr)
        *type = GL_FLOAT_VEC4;
}
// The uniforms come from the profile, not from the shader source, so all linked programs report
// the same list. A program that is not linked, or an index past the end, gives an empty name with
// size and type 0.
void GL_APIENTRY GetActiveUniform(GLuint program, GLuint index, GLsizei size, GLsizei* length, GLint* count,
                                  GLenum* type, GLchar* name)
{
    Record("glGetActiveUniform", Int(program), Int(index));
    const std::vector<RecordedUniform>& uniforms = R().Profile().uniforms;
    const RecordedUniform* uniform = IsLinked(program) && index < uniforms.size() ? &uniforms[index] : nullptr;
    CopyOut(uniform != nullptr ? uniform->name : "", size, length, name);
    if (count != nullptr)
        *count = uniform != nullptr ? uniform->size : 0;
    if (type != nullptr)
        *type = uniform != nullptr ? uniform->type : 0;
}
// Knows just one property, the block's data size. Other names, indexes past the end and programs
// that are not linked give 0.
void GL_APIENTRY GetActiveUniformBlockiv(GLuint program, GLuint index, GLenum name, GLint* params)
{
    Record("glGetActiveUniformBlockiv", Int(program), Int(index), Enum(name));
    const std::vector<RecordedUniformBlock>& blocks = R().Profile().uniformBlocks;
    if (params != nullptr)
        *params = IsLinked(program) && index < blocks.size() && name == GL_UNIFORM_BLOCK_DATA_SIZE
                      ? blocks[index].size
                      : 0;
}
// Answers from the same profile list and under the same conditions as GetActiveUniformBlockiv.
// With an index out of range the caller gets an empty, terminated text.
void GL_APIENTRY GetActiveUniformBlockName(GLuint program, GLuint index, GLsizei size, GLsizei* length, GLchar* name)
{
    Record("glGetActiveUniformBlockName", Int(program), Int(index));
    const std::vector<RecordedUniformBlock>& blocks = R().Profile().uniformBlocks;
    CopyOut(IsLinked(program) && index < blocks.size() ? blocks[index].name : "", size, length, name);
}
// Writes one value per index from the profile's uniforms, without looking at whether the program
// is linked. An index past the end or a property not listed here gives -1, the value GL uses for a
// uniform outside a named block.
void GL_APIENTRY GetActiveUniformsiv(GLuint program, GLsizei count, const GLuint* indices, GLenum name,
                                     GLint* params)
{
    Record("glGetActiveUniformsiv", Int(program), Int(count), Enum(name));
    const std::vector<RecordedUniform>& uniforms = R().Profile().uniforms;
    for (GLsizei i = 0; params != nullptr && i < count; ++i)
    {
        GLuint index = indices != nullptr ? indices[i] : 0;
        const RecordedUniform* uniform = index < uniforms.size() ? &uniforms[index] : nullptr;
        params[i] = uniform == nullptr                ? -1
                    : name == GL_UNIFORM_OFFSET       ? uniform->offset
                    : name == GL_UNIFORM_BLOCK_INDEX ? uniform->block
                    : name == GL_UNIFORM_ARRAY_STRIDE ? uniform->arrayStride
                                                      : -1;
    }
}
// Searches the names given to BindAttribLocation and does not require a link first. A null name,
// an unknown program or an unbound attribute gives -1.
GLint GL_APIENTRY GetAttribLocation(GLuint program, const GLchar* name)
{
    Record("glGetAttribLocation", Int(program), name != nullptr ? name : "");
    if (GLESRecorder::Program* found = FindProgram(program))
        for (const auto& attribute : found->attributes)
            if (name != nullptr && attribute.first == name)
                return attribute.second;
    return -1;
}
void GL_APIENTRY GetProgramBinary(GLuint program, GLsizei size, GLsizei* length, GLenum* format, void* binary)
{
    Record("glGetProgramBinary", Int(program));
    // A linked program gives a fixed text in place of a binary, 30 bytes with its terminating
    // zero. A smaller buffer gets just the part that fits, and ProgramBinary refuses that part
    // later because its length is wrong. A program that is not linked writes nothing and reports
    // length 0.
    GLsizei written = IsLinked(program) ? std::min((GLsizei)sizeof(kRecordedBinary), size) : 0;
    if (binary != nullptr && written > 0)
        memcpy(binary, kRecordedBinary, (size_t)written);
    if (length != nullptr)
        *length = written;
    if (format != nullptr)
        *format = R().Profile().binaryFormat;
}
void GL_APIENTRY GetProgramInfoLog(GLuint program, GLsizei size, GLsizei* length, GLchar* log)
{
    Record("glGetProgramInfoLog", Int(program));
    GLESRecorder::Program* found = FindProgram(program);
    CopyOut(found != nullptr ? ProgramLog(*found) : "", size, length, log);
}
// The counts must agree with what the Get functions deliver, since callers size their buffers and
// loops by them. An unknown program or property gives 0, which for the link status reads as
// GL_FALSE.
void GL_APIENTRY GetProgramiv(GLuint program, GLenum name, GLint* value)
{
    Record("glGetProgramiv", Int(program), Enum(name));
    if (value == nullptr)
        return;
    GLESRecorder::Program* found = FindProgram(program);
    bool linked = found != nullptr && found->linked;
    switch (name)
    {
    case GL_LINK_STATUS:
        *value = linked ? GL_TRUE : GL_FALSE;
        break;
    // The length includes the terminator: the error line has 31 characters, so the value is 32 and
    // a buffer of that size receives the full text from GetProgramInfoLog. Linked and unknown
    // programs have no log and give 0.
    case GL_INFO_LOG_LENGTH:
        *value = found != nullptr && !linked ? (GLint)ProgramLog(*found).size() + 1 : 0;
        break;
    case GL_ACTIVE_UNIFORMS:
        *value = linked ? (GLint)R().Profile().uniforms.size() : 0;
        break;
    case GL_ACTIVE_UNIFORM_BLOCKS:
        *value = linked ? (GLint)R().Profile().uniformBlocks.size() : 0;
        break;
    case GL_ACTIVE_ATTRIBUTES:
        *value = found != nullptr ? (GLint)found->attributes.size() : 0;
        break;
    case GL_PROGRAM_BINARY_LENGTH:
        *value = linked ? (GLint)sizeof(kRecordedBinary) : 0;
        break;
    default:
        *value = 0;
    }
}
void GL_APIENTRY GetShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, GLchar* log)
{
    Record("glGetShaderInfoLog", Int(shader));
    GLESRecorder::Shader* found = FindShader(shader);
    CopyOut(found != nullptr ? ShaderLog(*found) : "", size, length, log);
}
// Follows the pattern of GetProgramiv: the log length counts the terminator, is 0 for a compiled
// or unknown shader, and an unknown shader reads as not compiled.
void GL_APIENTRY GetShaderiv(GLuint shader, GLenum name, GLint* value)
{
    Record("glGetShaderiv", Int(shader), Enum(name));
    if (value == nullptr)
        return;
    GLESRecorder::Shader* found = FindShader(shader);
    if (name == GL_COMPILE_STATUS)
        *value = found != nullptr && found->compiled ? GL_TRUE : GL_FALSE;
    else if (name == GL_INFO_LOG_LENGTH)
        *value = found != nullptr && !found->compiled ? (GLint)ShaderLog(*found).size() + 1 : 0;
    else
        *value = 0;
}
// Finds a location by the spellings GL allows for arrays. For a profile uniform bones[0] of size 4
// at location 5, both bones and bones[0] give 5, bones[2] gives 7, and bones[4] gives -1. A
// program that is not linked gives -1 for any name.
GLint GL_APIENTRY GetUniformLocation(GLuint program, const GLchar* name)
{
    Record("glGetUniformLocation", Int(program), name != nullptr ? name : "");
    if (name == nullptr || !IsLinked(program))
        return -1;
    std::string asked = name;
    for (const RecordedUniform& uniform : R().Profile().uniforms)
    {
        // A uniform with a negative location cannot be set by location, so its name is treated as
        // not found.
        if (uniform.location < 0)
            continue;
        // Cuts a trailing [0] off the listed name to get the plain array name. The length check
        // keeps a name that consists of nothing but [0] from becoming empty.
        std::string base = uniform.name;
        if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
            base.resize(base.size() - 3);
        if (asked == uniform.name || asked == base)
            return uniform.location;
        // Array elements have consecutive locations, so an element's location is the first one
        // plus its index. A uniform of size 1 that is listed without brackets is also found with
        // [0] added.
        for (GLint element = 0; element < uniform.size; ++element)
            if (asked == base + "[" + std::to_string(element) + "]")
                return uniform.location + element;
    }
    return -1;
}
// Decides the link from the attached shaders as they are now. Shaders that were deleted in the
// meantime are skipped, so they can leave the program without a vertex or fragment shader.
void GL_APIENTRY LinkProgram(GLuint program)
{
    Record("glLinkProgram", Int(program));
    GLESRecorder::Program* found = FindProgram(program);
    if (found == nullptr)
        return;
    bool vertex = false, fragment = false, compiled = true;
    for (GLuint shader : found->shaders)
        if (GLESRecorder::Shader* attached = FindShader(shader))
        {
            vertex = vertex || attached->type == GL_VERTEX_SHADER;
            fragment = fragment || attached->type == GL_FRAGMENT_SHADER;
            compiled = compiled && attached->compiled;
        }
    // Success takes at least one shader of each kind, all of them compiled, and a profile that
    // does not make links fail. With nothing attached, compiled stays true, but vertex and
    // fragment are false and the link fails.
    found->linked = vertex && fragment && compiled && !R().Profile().failLinks;
    // A link from source replaces an earlier state loaded from a binary, so the mark is cleared
    // even when the link fails.
    found->fromBinary = false;
}
// Accepts just what GetProgramBinary gives out under the current profile: the same format, the
// full length and identical bytes. Changing binaryFormat between saving and loading thus plays a
// driver that refuses an old binary, and the program is then not linked.
void GL_APIENTRY ProgramBinary(GLuint program, GLenum format, const void* binary, GLsizei length)
{
    Record("glProgramBinary", Int(program), Enum(format), Data(binary), Int(length));
    GLESRecorder::Program* found = FindProgram(program);
    if (found == nullptr)
        return;
    // The order of the conditions matters: the null and length checks come before memcmp, which
    // reads the full size of the recorded binary.
    found->linked = format == R().Profile().binaryFormat && binary != nullptr &&
                    length == (GLsizei)sizeof(kRecordedBinary) &&
                    memcmp(binary, kRecordedBinary, sizeof(kRecordedBinary)) == 0;
    found->fromBinary = found->linked;
}
// Replaces the stored source by joining the pieces. A piece's length counts if it is zero or more;
// a negative length, or no lengths at all, means the piece ends at its zero byte. The pieces ab
// and cd with lengths 1 and -1 give acd. The compiled flag stays as it was until CompileShader
// runs again.
void GL_APIENTRY ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths)
{
    Record("glShaderSource", Int(shader), Int(count));
    GLESRecorder::Shader* found = FindShader(shader);
    if (found == nullptr)
        return;
    found->source.clear();
    for (GLsizei i = 0; strings != nullptr && i < count; ++i)
        if (strings[i] != nullptr)
            found->source += lengths != nullptr && lengths[i] >= 0 ? std::string(strings[i], (size_t)lengths[i])
                                                                   : std::string(strings[i]);
}
// The index is the block's position in the profile's list, which is also how
// GetActiveUniformBlockiv and GetActiveUniformBlockName read it. The program is logged but not
// checked. An unknown or null name gives GL_INVALID_INDEX.
GLuint GL_APIENTRY GetUniformBlockIndex(GLuint program, const GLchar* name)
{
    Record("glGetUniformBlockIndex", Int(program), name != nullptr ? std::string(name) : std::string("null"));
    const std::vector<RecordedUniformBlock>& blocks = R().Profile().uniformBlocks;
    for (size_t i = 0; name != nullptr && i < blocks.size(); ++i)
        if (blocks[i].name == name)
            return (GLuint)i;
    return GL_INVALID_INDEX;
}
// Logs the names in the order given, since that order decides the layout of the captured data. The
// array may be null, but the entries within count must be valid strings.
void GL_APIENTRY TransformFeedbackVaryings(GLuint program, GLsizei count, const GLchar* const* varyings,
                                           GLenum bufferMode)
{
    std::string names;
    for (GLsizei i = 0; varyings != nullptr && i < count; ++i)
        names += (i ? " " : "") + std::string(varyings[i]);
    Record("glTransformFeedbackVaryings", Int(program), Int(count), "[" + names + "]", Enum(bufferMode));
}
void GL_APIENTRY Uniform1fv(GLint location, GLsizei count, const GLfloat* v)
{
    Record("glUniform1fv", Int(location), Int(count), Values(count, v));
}
// The count is in vectors, so it is multiplied by the number of components to log all the values.
// The call still logs the original count: one vec2 gives a count of 1 and two values.
void GL_APIENTRY Uniform2fv(GLint location, GLsizei count, const GLfloat* v)
{
    Record("glUniform2fv", Int(location), Int(count), Values(count * 2, v));
}
void GL_APIENTRY Uniform3fv(GLint location, GLsizei count, const GLfloat* v)
{
    Record("glUniform3fv", Int(location), Int(count), Values(count * 3, v));
}
void GL_APIENTRY Uniform4fv(GLint location, GLsizei count, const GLfloat* v)
{
    Record("glUniform4fv", Int(location), Int(count), Values(count * 4, v));
}
void GL_APIENTRY Uniform1i(GLint location, GLint value) { Record("glUniform1i", Int(location), Int(value)); }
void GL_APIENTRY Uniform1iv(GLint location, GLsizei count, const GLint* v)
{
    Record("glUniform1iv", Int(location), Int(count), Values(count, v));
}
void GL_APIENTRY Uniform2iv(GLint location, GLsizei count, const GLint* v)
{
    Record("glUniform2iv", Int(location), Int(count), Values(count * 2, v));
}
void GL_APIENTRY Uniform3iv(GLint location, GLsizei count, const GLint* v)
{
    Record("glUniform3iv", Int(location), Int(count), Values(count * 3, v));
}
void GL_APIENTRY Uniform4iv(GLint location, GLsizei count, const GLint* v)
{
    Record("glUniform4iv", Int(location), Int(count), Values(count * 4, v));
}
// A 3x3 matrix is 9 floats without padding, logged in memory order. The transpose flag is logged
// but does not reorder the values.
void GL_APIENTRY UniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* v)
{
    Record("glUniformMatrix3fv", Int(location), Int(count), Bool(transpose), Values(count * 9, v));
}
void GL_APIENTRY UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* v)
{
    Record("glUniformMatrix4fv", Int(location), Int(count), Bool(transpose), Values(count * 16, v));
}
void GL_APIENTRY UseProgram(GLuint program) { Record("glUseProgram", Int(program)); }
void GL_APIENTRY VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                     const void* pointer)
{
    // The same rule as for integer attributes: the array buffer bound now decides whether pointer
    // is logged as an offset or as client.
    GLuint buffer = R().BoundBuffer(GL_ARRAY_BUFFER);
    Record("glVertexAttribPointer", Int(index), Int(size), Enum(type), Bool(normalized), Int(stride),
           buffer != 0 ? "buffer " + Int(buffer) + " offset " + Int((long long)(intptr_t)pointer) : "client");
}

// Attachment lists name GL_NONE where the shared value would read GL_ZERO.
std::string Attachments(GLsizei count, const GLenum* attachments)
{
    std::string list;
    for (GLsizei i = 0; attachments != nullptr && i < count; ++i)
        list += (i ? " " : "") + (attachments[i] == GL_NONE ? std::string("GL_NONE") : Enum(attachments[i]));
    return "[" + list + "]";
}

void GL_APIENTRY BlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                 GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter)
{
    // The mask uses the same buffer bits as glClear, so ClearBits formats it as well.
    Record("glBlitFramebuffer", Int(srcX0), Int(srcY0), Int(srcX1), Int(srcY1), Int(dstX0), Int(dstY0), Int(dstX1),
           Int(dstY1), ClearBits(mask), Enum(filter));
}
void GL_APIENTRY CopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                                   GLsizei width, GLsizei height)
{
    Record("glCopyTexSubImage2D", Enum(target), Int(level), Int(xOffset), Int(yOffset), Int(x), Int(y), Int(width),
           Int(height));
}
void GL_APIENTRY DrawBuffers(GLsizei count, const GLenum* buffers)
{
    Record("glDrawBuffers", Int(count), Attachments(count, buffers));
}
void GL_APIENTRY GenerateMipmap(GLenum target) { Record("glGenerateMipmap", Enum(target)); }
void GL_APIENTRY InvalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    Record("glInvalidateFramebuffer", Enum(target), Int(count), Attachments(count, attachments));
}
void GL_APIENTRY ReadBuffer(GLenum source)
{
    Record("glReadBuffer", source == GL_NONE ? std::string("GL_NONE") : Enum(source));
}
// Writes the profile's byte into every byte GL would write: a destination shorter than the
// rectangle shows under the address sanitiser.
void GL_APIENTRY ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels)
{
    Record("glReadPixels", Int(x), Int(y), Int(width), Int(height), Enum(format), Enum(type), Data(pixels));
    // The size follows the pack alignment set before, and the gaps between padded rows are filled
    // too. For a format or type without a known pixel size it is 0, and the destination is left
    // untouched.
    long long bytes = R().ReadPixelsBytes(width, height, format, type);
    if (pixels != nullptr && bytes > 0)
        memset(pixels, R().Profile().readByte, (size_t)bytes);
}

// Extension functions the devices find by name.
void GL_APIENTRY PushGroupMarker(GLsizei, const GLchar* marker)
{
    Record("glPushGroupMarkerEXT", marker != nullptr ? marker : "");
}
void GL_APIENTRY PopGroupMarker() { Record("glPopGroupMarkerEXT"); }
void GL_APIENTRY AlphaFuncQCOM(GLenum func, GLclampf ref) { Record("glAlphaFuncQCOM", Enum(func), Float(ref)); }
// Logs just the name. The KHR and the plain entry point both lead here, so the log does not tell
// which of them was called.
void GL_APIENTRY DebugMessageControl(GLenum, GLenum, GLenum, GLsizei, const GLuint*, GLboolean)
{
    Record("glDebugMessageControl");
}
void GL_APIENTRY DebugMessageCallback(GLDEBUGPROCKHR, const void*) { Record("glDebugMessageCallback"); }
void GL_APIENTRY DiscardFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    std::string list;
    for (GLsizei i = 0; attachments != nullptr && i < count; ++i)
        list += (i ? " " : "") + Enum(attachments[i]);
    Record("glDiscardFramebufferEXT", Enum(target), Int(count), "[" + list + "]");
}
// This entry point has no length argument, so the mapping has a fixed size of 4096 bytes, and
// writes through the pointer must stay within it.
void* GL_APIENTRY MapBufferOES(GLenum target, GLenum access)
{
    Record("glMapBufferOES", Enum(target), Enum(access));
    return R().MapRange(target, 4096);
}
void GL_APIENTRY DrawBuffersNV(GLsizei count, const GLenum* buffers)
{
    Record("glDrawBuffersNV", Int(count), Attachments(count, buffers));
}
void GL_APIENTRY ResolveMultisampleFramebufferAPPLE() { Record("glResolveMultisampleFramebufferAPPLE"); }
void GL_APIENTRY FramebufferTexture2DMultisample(GLenum target, GLenum attachment, GLenum textureTarget,
                                                 GLuint texture, GLint level, GLsizei samples)
{
    Record("glFramebufferTexture2DMultisample", Enum(target), Enum(attachment), Enum(textureTarget), Int(texture),
           Int(level), Int(samples));
}
// Listed by a profile but never meant to be called: the call is logged as such.
void GL_APIENTRY UnexpectedEntryPoint() { Record("unexpected entry point"); }

// One pair of a name and the function that a lookup of it returns. The list below may hold the
// same function under several names.
struct NamedFunction
{
    const char* name;
    GLFunctionAddress function;
};

// Brings functions of different signatures into the one pointer type that lookups return. The
// pointer must be cast back to the function's true type before it is called.
template <class Function>
GLFunctionAddress Address(Function function)
{
    return reinterpret_cast<GLFunctionAddress>(function);
}

// Extension names with the functions that record them. Where several names share a function, the
// log shows the name written inside that function: glUnmapBufferOES is logged as glUnmapBuffer,
// and the IMG, EXT and APPLE multisample storage calls as glRenderbufferStorageMultisample. Tests
// have to ask for those logged names.
const NamedFunction kExtensionFunctions[] = {
    {"glPushGroupMarkerEXT", Address(PushGroupMarker)},
    {"glPopGroupMarkerEXT", Address(PopGroupMarker)},
    {"glAlphaFuncQCOM", Address(AlphaFuncQCOM)},
    {"glDebugMessageControlKHR", Address(DebugMessageControl)},
    {"glDebugMessageCallbackKHR", Address(DebugMessageCallback)},
    {"glDebugMessageControl", Address(DebugMessageControl)},
    {"glDebugMessageCallback", Address(DebugMessageCallback)},
    {"glDiscardFramebufferEXT", Address(DiscardFramebuffer)},
    {"glMapBufferOES", Address(MapBufferOES)},
    {"glDrawBuffersNV", Address(DrawBuffersNV)},
    {"glRenderbufferStorageMultisampleAPPLE", Address(RenderbufferStorageMultisample)},
    {"glResolveMultisampleFramebufferAPPLE", Address(ResolveMultisampleFramebufferAPPLE)},
    {"glRenderbufferStorageMultisampleIMG", Address(RenderbufferStorageMultisample)},
    {"glFramebufferTexture2DMultisampleIMG", Address(FramebufferTexture2DMultisample)},
    {"glRenderbufferStorageMultisampleEXT", Address(RenderbufferStorageMultisample)},
    {"glFramebufferTexture2DMultisampleEXT", Address(FramebufferTexture2DMultisample)},
    {"glGetProgramBinaryOES", Address(GetProgramBinary)},
    {"glProgramBinaryOES", Address(ProgramBinary)},
    {"glMapBufferRangeEXT", Address(MapBufferRange)},
    {"glFlushMappedBufferRangeEXT", Address(FlushMappedBufferRange)},
    {"glUnmapBufferOES", Address(UnmapBuffer)},
};

// Fills a table with the functions above. The table holds no reference to a recorder, because each
// function finds the current one when it is called, so any number of tables can be made at any
// time.
GLESFunctions MakeRecordingFunctions()
{
    GLESFunctions table;
    table.glActiveTexture = ActiveTexture;
    table.glBindBuffer = BindBuffer;
    table.glBindBufferBase = BindBufferBase;
    table.glBindFramebuffer = BindFramebuffer;
    table.glBindRenderbuffer = BindRenderbuffer;
    table.glBindTexture = BindTexture;
    table.glBlitFramebuffer = BlitFramebuffer;
    table.glBeginQuery = BeginQuery;
    table.glBlendEquationSeparate = BlendEquationSeparate;
    table.glBlendFuncSeparate = BlendFuncSeparate;
    table.glBufferData = BufferData;
    table.glBufferSubData = BufferSubData;
    table.glCheckFramebufferStatus = CheckFramebufferStatus;
    table.glClear = Clear;
    table.glClearColor = ClearColor;
    table.glClearDepthf = ClearDepthf;
    table.glClearStencil = ClearStencil;
    table.glColorMask = ColorMask;
    table.glCompressedTexImage2D = CompressedTexImage2D;
    table.glCompressedTexSubImage2D = CompressedTexSubImage2D;
    table.glCopyTexSubImage2D = CopyTexSubImage2D;
    table.glCullFace = CullFace;
    table.glDeleteBuffers = DeleteBuffers;
    table.glDeleteFramebuffers = DeleteFramebuffers;
    table.glDeleteQueries = DeleteQueries;
    table.glDeleteRenderbuffers = DeleteRenderbuffers;
    table.glDeleteTextures = DeleteTextures;
    table.glDepthFunc = DepthFunc;
    table.glDepthMask = DepthMask;
    table.glDisable = Disable;
    table.glDisableVertexAttribArray = DisableVertexAttribArray;
    table.glDrawBuffers = DrawBuffers;
    table.glDrawElements = DrawElements;
    table.glEnable = Enable;
    table.glEnableVertexAttribArray = EnableVertexAttribArray;
    table.glEndQuery = EndQuery;
    table.glFinish = Finish;
    table.glFlush = Flush;
    table.glFlushMappedBufferRange = FlushMappedBufferRange;
    table.glFramebufferRenderbuffer = FramebufferRenderbuffer;
    table.glFramebufferTexture2D = FramebufferTexture2D;
    table.glFrontFace = FrontFace;
    table.glGenBuffers = GenBuffers;
    table.glGenerateMipmap = GenerateMipmap;
    table.glGenFramebuffers = GenFramebuffers;
    table.glGenQueries = GenQueries;
    table.glGenRenderbuffers = GenRenderbuffers;
    table.glGenTextures = GenTextures;
    table.glGetActiveUniformBlockiv = GetActiveUniformBlockiv;
    table.glGetActiveUniformBlockName = GetActiveUniformBlockName;
    table.glGetActiveUniformsiv = GetActiveUniformsiv;
    table.glGetError = GetError;
    table.glGetFloatv = GetFloatv;
    table.glGetIntegerv = GetIntegerv;
    table.glGetProgramBinary = GetProgramBinary;
    table.glGetQueryObjectuiv = GetQueryObjectuiv;
    table.glGetString = GetString;
    table.glInvalidateFramebuffer = InvalidateFramebuffer;
    table.glMapBufferRange = MapBufferRange;
    table.glPixelStorei = PixelStorei;
    table.glPolygonOffset = PolygonOffset;
    table.glProgramBinary = ProgramBinary;
    table.glReadBuffer = ReadBuffer;
    table.glReadPixels = ReadPixels;
    table.glRenderbufferStorage = RenderbufferStorage;
    table.glRenderbufferStorageMultisample = RenderbufferStorageMultisample;
    table.glScissor = Scissor;
    table.glStencilFunc = StencilFunc;
    table.glStencilFuncSeparate = StencilFuncSeparate;
    table.glStencilMask = StencilMask;
    table.glStencilOp = StencilOp;
    table.glStencilOpSeparate = StencilOpSeparate;
    table.glTexImage2D = TexImage2D;
    table.glTexImage3D = TexImage3D;
    table.glTexParameteri = TexParameteri;
    table.glTexSubImage2D = TexSubImage2D;
    table.glUniformBlockBinding = UniformBlockBinding;
    table.glUnmapBuffer = UnmapBuffer;
    table.glVertexAttribPointer = VertexAttribPointer;
    table.glViewport = Viewport;
    table.glAttachShader = AttachShader;
    table.glBindAttribLocation = BindAttribLocation;
    table.glCompileShader = CompileShader;
    table.glCreateProgram = CreateProgram;
    table.glCreateShader = CreateShader;
    table.glDeleteProgram = DeleteProgram;
    table.glDeleteShader = DeleteShader;
    table.glGetActiveAttrib = GetActiveAttrib;
    table.glGetActiveUniform = GetActiveUniform;
    table.glGetAttribLocation = GetAttribLocation;
    table.glGetProgramInfoLog = GetProgramInfoLog;
    table.glGetProgramiv = GetProgramiv;
    table.glGetShaderInfoLog = GetShaderInfoLog;
    table.glGetShaderiv = GetShaderiv;
    table.glGetUniformLocation = GetUniformLocation;
    table.glLinkProgram = LinkProgram;
    table.glShaderSource = ShaderSource;
    table.glUniform1fv = Uniform1fv;
    table.glUniform2fv = Uniform2fv;
    table.glUniform3fv = Uniform3fv;
    table.glUniform4fv = Uniform4fv;
    table.glUniform1i = Uniform1i;
    table.glUniform1iv = Uniform1iv;
    table.glUniform2iv = Uniform2iv;
    table.glUniform3iv = Uniform3iv;
    table.glUniform4iv = Uniform4iv;
    table.glUniformMatrix3fv = UniformMatrix3fv;
    table.glUniformMatrix4fv = UniformMatrix4fv;
    table.glUseProgram = UseProgram;
    table.glDrawArrays = DrawArrays;
    table.glBeginTransformFeedback = BeginTransformFeedback;
    table.glEndTransformFeedback = EndTransformFeedback;
    table.glBindTransformFeedback = BindTransformFeedback;
    table.glGenTransformFeedbacks = GenTransformFeedbacks;
    table.glDeleteTransformFeedbacks = DeleteTransformFeedbacks;
    table.glBindVertexArray = BindVertexArray;
    table.glGenVertexArrays = GenVertexArrays;
    table.glDeleteVertexArrays = DeleteVertexArrays;
    table.glVertexAttribIPointer = VertexAttribIPointer;
    table.glGetUniformBlockIndex = GetUniformBlockIndex;
    table.glTransformFeedbackVaryings = TransformFeedbackVaryings;
    // Takes no captures, and fetches the current recorder at the time of the lookup, so the table
    // stays usable when one recorder follows another.
    table.lookup = [](const char* name) { return GLESRecorder::Current().Lookup(name); };

    // A function added to the table without its recording form would be a null call.
#define GLES_CHECK_RECORDED(type, name)                                                                                \
    if (table.name == nullptr)                                                                                         \
    {                                                                                                                  \
        fprintf(stderr, "GLESRecorder: no recording form of %s\n", #name);                                             \
        abort();                                                                                                       \
    }
    // Expands to one null test per function in the list, so a gap stops the program with the
    // function's name as soon as a table is built, and not at some later call.
    GLES_ALL_FUNCTIONS(GLES_CHECK_RECORDED)
#undef GLES_CHECK_RECORDED
    return table;
}

// The core names, to find the recording form of a core function by name.
struct CoreName
{
    const char* name;
    // Reads the function from a table passed in. Nothing has to be built when the list of names is
    // set up, and one list serves any table.
    GLFunctionAddress (*get)(const GLESFunctions& table);
};
#define GLES_CORE_NAME(type, name) {#name, [](const GLESFunctions& t) { return Address(t.name); }},
// Generated from the same macro list as the check in MakeRecordingFunctions, so a function added
// to that list gets its name here without another edit.
const CoreName kCoreNames[] = {GLES_ALL_FUNCTIONS(GLES_CORE_NAME)};
#undef GLES_CORE_NAME

// Adds the core names to a profile's entry points, which makes Lookup answer for them as well as
// for the extensions a profile lists.
void AddCoreEntryPoints(std::set<std::string>& entryPoints)
{
    for (const CoreName& core : kCoreNames)
        entryPoints.insert(core.name);
}
} // namespace

// A small device of the 2.0 generation, with no texture units in the vertex shader. It adds no
// entry points itself, unlike GLES30, so a test that looks functions up by name has to list them
// in the profile.
GLESProfile GLESProfile::GLES20()
{
    GLESProfile profile;
    profile.renderer = "Ormel recorder";
    profile.version = "OpenGL ES 2.0 Recorder 1";
    // Limits that are not listed read as 0 through Integer, so code that asks for a further limit
    // needs an entry here.
    profile.integers = {{GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 8}, {GL_MAX_TEXTURE_SIZE, 2048},
                        {GL_MAX_CUBE_MAP_TEXTURE_SIZE, 2048}, {GL_MAX_RENDERBUFFER_SIZE, 2048},
                        {GL_MAX_VERTEX_ATTRIBS, 8},           {GL_MAX_VARYING_VECTORS, 8},
                        {GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, 0}};
    return profile;
}

// A device of the 3.0 generation with larger limits than GLES20. Renderer and version keep the
// defaults of GLESProfile. The core functions can be looked up by name, but this function adds no
// extension functions.
GLESProfile GLESProfile::GLES30()
{
    GLESProfile profile;
    profile.integers = {{GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 16}, {GL_MAX_TEXTURE_SIZE, 4096},
                        {GL_MAX_CUBE_MAP_TEXTURE_SIZE, 4096},      {GL_MAX_RENDERBUFFER_SIZE, 4096},
                        {GL_MAX_VERTEX_ATTRIBS, 16},               {GL_MAX_VARYING_VECTORS, 15},
                        {GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, 16},   {GL_MAX_COLOR_ATTACHMENTS, 4},
                        {GL_MAX_SAMPLES, 4},                       {GL_MAX_UNIFORM_BLOCK_SIZE, 16384},
                        {GL_MAX_VERTEX_UNIFORM_COMPONENTS, 1024}};
    // Built once: a profile is made for every input of the fuzz harnesses, and a copy of the
    // set costs no comparisons.
    static const std::set<std::string> kCoreEntryPoints = [] {
        std::set<std::string> names;
        AddCoreEntryPoints(names);
        return names;
    }();
    // Copies the shared set, so a test can add or remove names in its own profile without touching
    // the next one.
    profile.entryPoints = kCoreEntryPoints;
    return profile;
}

// Makes this recorder the current one and installs its table. The table is a member whose address
// is handed out, so the recorder must stay in place and outlive the GL calls of the code under
// test.
GLESRecorder::GLESRecorder(GLESProfile profile) : m_Profile(std::move(profile)), m_Functions(MakeRecordingFunctions())
{
    // Checked before anything is installed. A second recorder would take over the log of the
    // first, and the destructor of either would leave the other without a current pointer.
    if (s_Current != nullptr)
    {
        fprintf(stderr, "GLESRecorder: only one recorder at a time\n");
        abort();
    }
    s_Current = this;
    SetGLESFunctions(&m_Functions);
}

// Withdraws the table before the recorder goes away. A GL function pointer that someone still
// holds then ends in the abort of Current and not in freed memory.
GLESRecorder::~GLESRecorder()
{
    SetGLESFunctions(nullptr);
    s_Current = nullptr;
}

// Changes the answers in the middle of a test while the log, the objects and the bindings stay.
// Texts obtained from glGetString before this belong to the old profile and must not be used
// afterwards. The table is installed again through SetGLESFunctions.
void GLESRecorder::SetProfile(GLESProfile profile)
{
    m_Profile = std::move(profile);
    SetGLESFunctions(&m_Functions);
}

// Gives copies of the logged calls to one function, in the order they were made. They stay valid
// after Clear.
std::vector<std::string> GLESRecorder::CallsTo(std::string_view name) const
{
    std::vector<std::string> calls;
    // The name must be followed directly by the opening bracket, so that glUniform1i does not
    // match glUniform1iv(...). The size test comes first and makes the index of that character
    // valid.
    for (const std::string& call : m_Calls)
        if (call.size() > name.size() && call.compare(0, name.size(), name) == 0 && call[name.size()] == '(')
            calls.push_back(call);
    return calls;
}

// Counts by building the list of CallsTo, so both follow the same matching rule: the full name,
// without arguments or bracket.
int GLESRecorder::Count(std::string_view name) const
{
    return (int)CallsTo(name).size();
}

// Leaves out the calls that ask and keeps those that act, so a test can compare what was done
// without depending on how often the code queried. Dropped are names beginning with glGet, which
// includes glGetError, and the framebuffer status check; glGenerateMipmap and the glGen calls
// stay.
std::vector<std::string> GLESRecorder::StateCalls() const
{
    std::vector<std::string> calls;
    for (const std::string& call : m_Calls)
        if (call.compare(0, 5, "glGet") != 0 && call.compare(0, 24, "glCheckFramebufferStatus") != 0)
            calls.push_back(call);
    return calls;
}

// Walks the shaders from the back of the container and gives the source of the first one with this
// type. Deleted shaders are gone from it, so their source cannot be found; with no match the
// result is empty.
std::string GLESRecorder::LastShaderSource(GLenum type) const
{
    for (auto shader = m_Shaders.rbegin(); shader != m_Shaders.rend(); ++shader)
        if (shader->second.type == type)
            return shader->second.source;
    return std::string();
}

// Hands out pending errors oldest first, one per call, and GL_NO_ERROR once there are none. A loop
// that calls glGetError until it is clear therefore ends.
GLenum GLESRecorder::TakeError()
{
    if (m_PendingErrors.empty())
        return GL_NO_ERROR;
    const GLenum error = m_PendingErrors.front();
    m_PendingErrors.erase(m_PendingErrors.begin());
    return error;
}

// Empties the three logs and nothing else. Bindings, pixel store values, shaders, programs and
// pending errors stay, so a test can set things up, clear, and then look at just the calls that
// follow.
void GLESRecorder::Clear()
{
    m_Calls.clear();
    m_Lookups.clear();
    m_Uploads.clear();
}

// Keeps the three values that affect sizes here. Other names are logged by PixelStorei but change
// nothing, so a pack row length, for instance, has no effect on ReadPixelsBytes.
void GLESRecorder::SetPixelStore(GLenum name, GLint value)
{
    if (name == GL_UNPACK_ALIGNMENT)
        m_UnpackAlignment = value;
    else if (name == GL_PACK_ALIGNMENT)
        m_PackAlignment = value;
    else if (name == GL_UNPACK_ROW_LENGTH)
        m_UnpackRowLength = value;
}

// Completes an upload and stores a copy of the bytes GL would read. A compressedSize of 0 or more
// is taken as the byte count, and a negative one means the size follows from format, type and
// pixel store state. Reading the full size from the caller's memory also exposes a source that is
// too short.
void GLESRecorder::AddUpload(GLESTextureUpload upload, const void* pixels, long long compressedSize)
{
    upload.unpackRowLength = m_UnpackRowLength;
    // Kept as an address to compare with. The caller may free or reuse the memory after the call,
    // so the contents are to be read from bytes.
    upload.source = pixels;
    long long size = 0;
    // An uncompressed upload with a zero or negative dimension meets neither condition and keeps
    // size 0.
    if (compressedSize >= 0)
    {
        size = compressedSize;
    }
    else if (upload.width > 0 && upload.height > 0 && upload.depth > 0)
    {
        // GL's unpack rule: rows of the row length (or the width), each starting at the
        // alignment; the last row of the last image only as long as the width.
        long long pixel = PixelBytes(upload.format, upload.type);
        // A row length of 0 means that rows are as long as the image is wide. A larger one
        // describes a rectangle cut out of a wider image.
        long long rowPixels = m_UnpackRowLength > 0 ? m_UnpackRowLength : upload.width;
        // Keeps the division below from dividing by zero if the code under test sets an alignment
        // of 0.
        long long alignment = m_UnpackAlignment > 0 ? m_UnpackAlignment : 1;
        // Rounds the row up to a multiple of the alignment. With a width of 5, 3 bytes per pixel
        // and alignment 4, a row of 15 bytes gives (15 + 3) / 4 * 4 = 16.
        long long stride = (rowPixels * pixel + alignment - 1) / alignment * alignment;
        long long image = stride * upload.height;
        // With that stride of 16 and a height of 2, one image takes 16 + 15 = 31 bytes, because
        // the last row has no padding. A depth of 3 gives 32 * 2 + 31 = 95. Counting full rows to
        // the end would read past a source of the exact size. A pixel size of 0 means no bytes can
        // be worked out.
        size = pixel == 0 ? 0 : image * (upload.depth - 1) + stride * (upload.height - 1) + upload.width * pixel;
    }
    // Null pixels are legal in GL and just reserve storage. The upload is still stored, with empty
    // bytes, so a test sees that the call happened.
    if (pixels != nullptr && size > 0)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(pixels);
        upload.bytes.assign(bytes, bytes + size);
    }
    m_Uploads.push_back(std::move(upload));
}

// Works out how far glReadPixels writes, with the pack alignment and the same rule for the last
// row as AddUpload: 5 by 2 pixels of 3 bytes at alignment 4 give 16 + 15 = 31. Empty rectangles
// and unknown formats give 0.
long long GLESRecorder::ReadPixelsBytes(GLsizei width, GLsizei height, GLenum format, GLenum type) const
{
    long long pixel = PixelBytes(format, type);
    if (pixel == 0 || width <= 0 || height <= 0)
        return 0;
    long long alignment = m_PackAlignment > 0 ? m_PackAlignment : 1;
    // Pixel is a long long, so the products are computed in 64 bits and a large rectangle does not
    // overflow int.
    long long stride = (width * pixel + alignment - 1) / alignment * alignment;
    return stride * (height - 1) + width * pixel;
}

// Joins the log with one call per line, each ended by a newline, the last one too. An empty log
// gives an empty text.
std::string GLESRecorder::Text() const
{
    std::string text;
    for (const std::string& call : m_Calls)
        text += call + "\n";
    return text;
}

// Finds the recording function for a name, whatever the profile says; the profile's say is added
// in Lookup. Core names are searched before extension names, and an unknown or null name gives
// null.
GLFunctionAddress GLESRecorder::FunctionNamed(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // Built on the first call and then shared. It holds the same functions as the table of any
    // recorder, so it does not matter which recorder is current, or whether there is one; calling
    // the result does need one.
    static const GLESFunctions s_Table = MakeRecordingFunctions();
    for (const CoreName& core : kCoreNames)
        if (strcmp(core.name, name) == 0)
            return core.get(s_Table);
    for (const NamedFunction& function : kExtensionFunctions)
        if (strcmp(function.name, name) == 0)
            return function.function;
    return nullptr;
}

// Aborts with a message when there is no recorder, because a GL call at that point means the code
// under test runs outside the recorder's lifetime, and there is no log to write it to.
GLESRecorder& GLESRecorder::Current()
{
    if (s_Current == nullptr)
    {
        fprintf(stderr, "GLESRecorder: a recorded function was called without a recorder\n");
        abort();
    }
    return *s_Current;
}

void GLESRecorder::Log(std::string call)
{
    m_Calls.push_back(std::move(call));
}

// Picks one of the profile's four texts. A name outside these gives null.
const GLubyte* GLESRecorder::String(GLenum name) const
{
    const std::optional<std::string>* text = nullptr;
    switch (name)
    {
    case GL_RENDERER:
        text = &m_Profile.renderer;
        break;
    case GL_VENDOR:
        text = &m_Profile.vendor;
        break;
    case GL_VERSION:
        text = &m_Profile.version;
        break;
    case GL_EXTENSIONS:
        text = &m_Profile.extensions;
        break;
    default:
        return nullptr;
    }
    // Tells a text that is not set from one that is empty: the first gives null, as from a driver
    // without a context, the second a pointer to an empty string. The pointer refers to the
    // profile's own string.
    return text->has_value() ? reinterpret_cast<const GLubyte*>((*text)->c_str()) : nullptr;
}

GLint GLESRecorder::Integer(GLenum name) const
{
    auto found = m_Profile.integers.find(name);
    return found != m_Profile.integers.end() ? found->second : 0;
}

// Answers with a fixed status if the profile has one. Otherwise the format and type of the last
// glTexImage2D decide, whichever texture is attached: a pair listed in incompleteColorFormats
// gives an incomplete attachment. This plays a device that cannot render to certain formats, so
// that fallbacks can be tested.
GLenum GLESRecorder::FramebufferStatus() const
{
    if (m_Profile.framebufferStatus != 0)
        return m_Profile.framebufferStatus;
    return m_Profile.incompleteColorFormats.count(m_LastTexImage) != 0 ? GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT
                                                                       : GL_FRAMEBUFFER_COMPLETE;
}

void GLESRecorder::SetBoundBuffer(GLenum target, GLuint buffer)
{
    m_BoundBuffers[target] = buffer;
}

// Gives 0, GL's name for no buffer, if nothing was ever bound to the target. Callers use that to
// tell client memory from offsets.
GLuint GLESRecorder::BoundBuffer(GLenum target) const
{
    auto found = m_BoundBuffers.find(target);
    return found != m_BoundBuffers.end() ? found->second : 0;
}

// Provides zeroed memory for a mapping, not the buffer's earlier contents. A profile with
// failMaps, or a length of zero or less, gives null, which lets tests reach the error path of the
// caller.
void* GLESRecorder::MapRange(GLenum target, GLsizeiptr length)
{
    if (m_Profile.failMaps || length <= 0)
        return nullptr;
    // Each buffer keeps its own mapping while it is mapped, as GL's do.
    std::vector<unsigned char>& mapping = m_Mappings[BoundBuffer(target)];
    // Mapping the same buffer again reuses this entry and may move its memory, so the pointer from
    // the earlier call must no longer be used.
    mapping.assign((size_t)length, 0);
    m_LastMapping = mapping.data();
    return mapping.data();
}

// Frees the memory of the buffer now bound to target, so a write through the old pointer can show
// under the address sanitiser. The same buffer has to be bound as when it was mapped; otherwise
// its mapping stays.
void GLESRecorder::Unmap(GLenum target)
{
    m_Mappings.erase(BoundBuffer(target));
}

// Plays the driver's lookup by name. The profile decides first, so a function that has a recording
// form is still reported as missing if its name is not in entryPoints.
GLFunctionAddress GLESRecorder::Lookup(const char* name)
{
    // Logged before the decision, so that refused names are in the list as well. A test can see
    // from it what the code asked for.
    m_Lookups.push_back(name);
    if (m_Profile.entryPoints.count(name) == 0)
        return nullptr;
    if (GLFunctionAddress function = FunctionNamed(name))
        return function;
    // The profile lists the name but there is no recording form for it. A function that is not
    // null makes the code under test see the extension as present, and an actual call then shows
    // up in the log.
    return Address(UnexpectedEntryPoint);
}
