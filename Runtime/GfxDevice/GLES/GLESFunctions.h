#pragma once
// Every OpenGL ES call of the devices goes through one table of entry points, gGL: by
// default the functions of the OpenGL ES library, and in tests a recorder that logs each
// call and answers from a profile of the implementation it plays. Optional entry points of
// extensions are found by name (LookupGLFunction, through the table too) and counted only
// behind their extension's test: a dispatching library may hand out a stub for any name.

#include <GLES3/gl3.h>

// The core OpenGL ES 2.0 and 3.0 entry points the devices call.
#define GLES_CORE_FUNCTIONS(F)                                                                                         \
    F(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                                         \
    F(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                               \
    F(PFNGLBINDBUFFERBASEPROC, glBindBufferBase)                                                                       \
    F(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                                     \
    F(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                                   \
    F(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                             \
    F(PFNGLBINDTRANSFORMFEEDBACKPROC, glBindTransformFeedback)                                                         \
    F(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                                     \
    F(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                                                     \
    F(PFNGLBEGINQUERYPROC, glBeginQuery)                                                                               \
    F(PFNGLBEGINTRANSFORMFEEDBACKPROC, glBeginTransformFeedback)                                                       \
    F(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate)                                                         \
    F(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                                 \
    F(PFNGLBUFFERDATAPROC, glBufferData)                                                                               \
    F(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                                                         \
    F(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                                       \
    F(PFNGLCLEARPROC, glClear)                                                                                         \
    F(PFNGLCLEARCOLORPROC, glClearColor)                                                                               \
    F(PFNGLCLEARDEPTHFPROC, glClearDepthf)                                                                             \
    F(PFNGLCLEARSTENCILPROC, glClearStencil)                                                                           \
    F(PFNGLCOLORMASKPROC, glColorMask)                                                                                 \
    F(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D)                                                           \
    F(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, glCompressedTexSubImage2D)                                                     \
    F(PFNGLCOPYTEXSUBIMAGE2DPROC, glCopyTexSubImage2D)                                                                 \
    F(PFNGLCULLFACEPROC, glCullFace)                                                                                   \
    F(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                                         \
    F(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                               \
    F(PFNGLDELETEQUERIESPROC, glDeleteQueries)                                                                         \
    F(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                                             \
    F(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                                       \
    F(PFNGLDELETETRANSFORMFEEDBACKSPROC, glDeleteTransformFeedbacks)                                                   \
    F(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                               \
    F(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                                 \
    F(PFNGLDEPTHMASKPROC, glDepthMask)                                                                                 \
    F(PFNGLDISABLEPROC, glDisable)                                                                                     \
    F(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)                                                   \
    F(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                               \
    F(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                                                             \
    F(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                           \
    F(PFNGLENABLEPROC, glEnable)                                                                                       \
    F(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                                     \
    F(PFNGLENDQUERYPROC, glEndQuery)                                                                                   \
    F(PFNGLENDTRANSFORMFEEDBACKPROC, glEndTransformFeedback)                                                           \
    F(PFNGLFINISHPROC, glFinish)                                                                                       \
    F(PFNGLFLUSHPROC, glFlush)                                                                                         \
    F(PFNGLFLUSHMAPPEDBUFFERRANGEPROC, glFlushMappedBufferRange)                                                       \
    F(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                                     \
    F(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                                           \
    F(PFNGLFRONTFACEPROC, glFrontFace)                                                                                 \
    F(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                               \
    F(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                                                       \
    F(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                                     \
    F(PFNGLGENQUERIESPROC, glGenQueries)                                                                               \
    F(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                                   \
    F(PFNGLGENTEXTURESPROC, glGenTextures)                                                                             \
    F(PFNGLGENTRANSFORMFEEDBACKSPROC, glGenTransformFeedbacks)                                                         \
    F(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                                     \
    F(PFNGLGETACTIVEUNIFORMBLOCKIVPROC, glGetActiveUniformBlockiv)                                                     \
    F(PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC, glGetActiveUniformBlockName)                                                 \
    F(PFNGLGETACTIVEUNIFORMSIVPROC, glGetActiveUniformsiv)                                                             \
    F(PFNGLGETERRORPROC, glGetError)                                                                                   \
    F(PFNGLGETFLOATVPROC, glGetFloatv)                                                                                 \
    F(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                             \
    F(PFNGLGETPROGRAMBINARYPROC, glGetProgramBinary)                                                                   \
    F(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv)                                                                 \
    F(PFNGLGETSTRINGPROC, glGetString)                                                                                 \
    F(PFNGLINVALIDATEFRAMEBUFFERPROC, glInvalidateFramebuffer)                                                         \
    F(PFNGLMAPBUFFERRANGEPROC, glMapBufferRange)                                                                       \
    F(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                             \
    F(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                                                         \
    F(PFNGLPROGRAMBINARYPROC, glProgramBinary)                                                                         \
    F(PFNGLREADBUFFERPROC, glReadBuffer)                                                                               \
    F(PFNGLREADPIXELSPROC, glReadPixels)                                                                               \
    F(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                                             \
    F(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)                                       \
    F(PFNGLSCISSORPROC, glScissor)                                                                                     \
    F(PFNGLSTENCILFUNCPROC, glStencilFunc)                                                                             \
    F(PFNGLSTENCILFUNCSEPARATEPROC, glStencilFuncSeparate)                                                             \
    F(PFNGLSTENCILMASKPROC, glStencilMask)                                                                             \
    F(PFNGLSTENCILOPPROC, glStencilOp)                                                                                 \
    F(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate)                                                                 \
    F(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                               \
    F(PFNGLTEXIMAGE3DPROC, glTexImage3D)                                                                               \
    F(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                                         \
    F(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                                                         \
    F(PFNGLUNIFORMBLOCKBINDINGPROC, glUniformBlockBinding)                                                             \
    F(PFNGLUNMAPBUFFERPROC, glUnmapBuffer)                                                                             \
    F(PFNGLVERTEXATTRIBIPOINTERPROC, glVertexAttribIPointer)                                                           \
    F(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                             \
    F(PFNGLVIEWPORTPROC, glViewport)

// The entry points of GLSL programs: shaders, programs, attributes, uniforms.
#define GLES_PROGRAM_FUNCTIONS(F)                                                                                      \
    F(PFNGLATTACHSHADERPROC, glAttachShader)                                                                           \
    F(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                                                               \
    F(PFNGLCOMPILESHADERPROC, glCompileShader)                                                                         \
    F(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                                         \
    F(PFNGLCREATESHADERPROC, glCreateShader)                                                                           \
    F(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                                         \
    F(PFNGLDELETESHADERPROC, glDeleteShader)                                                                           \
    F(PFNGLGETACTIVEATTRIBPROC, glGetActiveAttrib)                                                                     \
    F(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)                                                                   \
    F(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)                                                                 \
    F(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                                 \
    F(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                           \
    F(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                                   \
    F(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                             \
    F(PFNGLGETUNIFORMBLOCKINDEXPROC, glGetUniformBlockIndex)                                                           \
    F(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                               \
    F(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                             \
    F(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                           \
    F(PFNGLTRANSFORMFEEDBACKVARYINGSPROC, glTransformFeedbackVaryings)                                                 \
    F(PFNGLUNIFORM1FVPROC, glUniform1fv)                                                                               \
    F(PFNGLUNIFORM2FVPROC, glUniform2fv)                                                                               \
    F(PFNGLUNIFORM3FVPROC, glUniform3fv)                                                                               \
    F(PFNGLUNIFORM4FVPROC, glUniform4fv)                                                                               \
    F(PFNGLUNIFORM1IPROC, glUniform1i)                                                                                 \
    F(PFNGLUNIFORM1IVPROC, glUniform1iv)                                                                               \
    F(PFNGLUNIFORM2IVPROC, glUniform2iv)                                                                               \
    F(PFNGLUNIFORM3IVPROC, glUniform3iv)                                                                               \
    F(PFNGLUNIFORM4IVPROC, glUniform4iv)                                                                               \
    F(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                                                                   \
    F(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                                   \
    F(PFNGLUSEPROGRAMPROC, glUseProgram)

// Every entry point of the table.
#define GLES_ALL_FUNCTIONS(F) GLES_CORE_FUNCTIONS(F) GLES_PROGRAM_FUNCTIONS(F)

// A function found by name, or null.
typedef void (*GLFunctionAddress)();

struct GLESFunctions
{
#define GLES_DECLARE_FUNCTION(type, name) type name = nullptr;
    GLES_ALL_FUNCTIONS(GLES_DECLARE_FUNCTION)
#undef GLES_DECLARE_FUNCTION
    // Finds an entry point by name: the library's own LookupSystemGLFunction, or the
    // recorder's look-up of its profile's entry points.
    GLFunctionAddress (*lookup)(const char* name) = nullptr;
};

// The table in use. Copied into place, so that a call costs one load and an indirect call.
extern GLESFunctions gGL;

// The OpenGL ES library's own functions.
const GLESFunctions& GetSystemGLESFunctions();
// Makes the table current (null: the library's own) and forgets the extension text kept
// by QueryGLExtension, which is read through the table from then on.
void SetGLESFunctions(const GLESFunctions* table);

// Headless runs that read back only some of their frames (the tests of the player) need not
// rasterise the others: with a judge set, the drawing calls (draws, clears, blits) whose draw
// framebuffer it names are skipped, all other calls going through as before. Points are always
// drawn: the skinning's transform feedback draws them with the rasteriser off, and what it
// writes is read by later frames. Null lets every call through again. The judge is asked at
// every drawing call, so it is cheap.
using GLESSkippedFramebufferJudge = bool (*)(GLuint drawFramebuffer);
void SetGLESDrawSkipping(GLESSkippedFramebufferJudge judge);

// The address of an OpenGL ES function by name, through the table in use; null when the
// name is null or empty or the function is not there.
GLFunctionAddress LookupGLFunction(const char* name);
// The library's look-up: the process's own symbol table (opened once), then
// eglGetProcAddress.
GLFunctionAddress LookupSystemGLFunction(const char* name);
// A function found by name, as its own type.
template <class FunctionType>
FunctionType LookupGLFunctionAs(const char* name)
{
    return reinterpret_cast<FunctionType>(LookupGLFunction(name));
}
