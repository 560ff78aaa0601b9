/*
 * Asks the current OpenGL ES implementation for its strings, limits, extensions and entry points
 * and writes the answers into a GraphicsCaps record. InitGLES20Caps and InitGLES30Caps drive the
 * work: each drops earlier extension answers, fills its own static function table, runs the shared
 * detection and texture-limit helpers, then sets what is particular to its version. The order
 * matters, because the shared detection reads gGLESExtensions, hasMultiSample and maxSamplesQuery,
 * and later steps read the strings and GPU flags it leaves. The ES 2 path relies on extension
 * names and trial framebuffers, while the ES 3 path takes much of the same for granted as core
 * features.
 */
#include "Runtime/GfxDevice/GLES/GLESCaps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCacheGLES.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/SystemVersion.h"

namespace
{
// gGLESExtensions is pointed at one of these two, so they need static storage; initialising a
// device again refills its table in place.
GLESExtensionFunctions s_GLES20Extensions;
GLESExtensionFunctions s_GLES30Extensions;

bool Ext(const char* name)
{
    return QueryGLExtension(name);
}

GLint GetInteger(GLenum name)
{
    // A query the implementation refuses leaves the value alone: it reads as 0.
    GLint value = 0;
    gGL.glGetIntegerv(name, &value);
    return value;
}

// glGetString returns null when it fails, for instance without a current context. The fallback
// text lets callers copy and search the result without a null test of their own.
const char* ReadString(GLenum name)
{
    const char* text = (const char*)gGL.glGetString(name);
    return text != nullptr ? text : "<unknown>";
}

// Cuts the text to capacity - 1 bytes and ends it with a zero: with a capacity of 8, "PowerVR SGX"
// becomes "PowerVR". The capacity must be at least 1, since 0 would wrap around in the
// subtraction.
void CopyCapsText(char* destination, size_t capacity, const char* text)
{
    size_t length = std::min(strlen(text), capacity - 1);
    memcpy(destination, text, length);
    destination[length] = 0;
}

bool Contains(const char* text, const char* part)
{
    return strstr(text, part) != nullptr;
}

// The word is a slice of a longer string with no zero at its end, so its length is checked before
// the bytes are compared. Only the beginning has to match: "ES-CM" passes for "ES", while "E"
// fails.
bool VersionWordStartsWith(const char* text, size_t length, const char* prefix)
{
    size_t prefixLength = strlen(prefix);
    return length >= prefixLength && memcmp(text, prefix, prefixLength) == 0;
}

// Multisampled renderbuffers resolved by APPLE's blit, or rendering straight into textures
// through IMG's or EXT's functions (which replace APPLE's renderbuffer function).
void DetectGLES20Multisampling(GraphicsCaps& caps, GLESExtensionFunctions& table)
{
    // Reset first, because the record may still hold the answers of an earlier implementation. A
    // maxSamplesQuery left at 0 makes DetectGLESRendererAndLimits fall back to GL_MAX_SAMPLES.
    caps.hasAppleMultisample = false;
    caps.hasMultisampledRenderToTexture = false;
    caps.maxSamplesQuery = 0;
    if (Ext("GL_APPLE_framebuffer_multisample"))
    {
        auto storage = LookupGLFunctionAs<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            "glRenderbufferStorageMultisampleAPPLE");
        auto resolve =
            LookupGLFunctionAs<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>("glResolveMultisampleFramebufferAPPLE");
        // Multisampled storage is of no use here without the function that resolves it, so nothing
        // is recorded unless both were found.
        if (storage != nullptr && resolve != nullptr)
        {
            table.glRenderbufferStorageMultisample = storage;
            gGLESExtra.resolveMultisampleFramebuffer = resolve;
            caps.hasAppleMultisample = true;
            caps.maxSamplesQuery = GL_MAX_SAMPLES_APPLE;
        }
    }
    // IMG's variant wins when both names are present, and the choice then has to run through
    // everything below: both function names and the sample query must come from the same
    // extension. This block follows APPLE's so that its storage function and query replace those,
    // while hasAppleMultisample keeps its value.
    bool img = Ext("GL_IMG_multisampled_render_to_texture");
    if (img || Ext("GL_EXT_multisampled_render_to_texture"))
    {
        auto storage = LookupGLFunctionAs<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        auto texture = LookupGLFunctionAs<PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>(
            img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        if (storage != nullptr && texture != nullptr)
        {
            table.glRenderbufferStorageMultisample = storage;
            gGLESExtra.framebufferTexture2DMultisample = texture;
            caps.hasMultisampledRenderToTexture = true;
            caps.maxSamplesQuery = img ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES_EXT;
        }
    }
    // With these functions the implementation resolves the samples into the texture by itself;
    // APPLE's way needs the explicit resolve call, so it does not count here.
    caps.hasMultiSampleAutoResolve = caps.hasMultisampledRenderToTexture;
    caps.hasMultiSample = caps.hasAppleMultisample || caps.hasMultisampledRenderToTexture;
}

void ResolveGLES20EntryPoints(GLESExtensionFunctions& table)
{
    // Starting from a fresh table keeps pointers of an earlier implementation from surviving when
    // a lookup now finds nothing.
    table = GLESExtensionFunctions();
    ResolveGLESExtensionFunctions(table);
    // Queries, program binaries and buffer mapping are not in core OpenGL ES 2, so they are looked
    // up as extension functions and may come back null. InitGLES20Caps tests the mapping pointers
    // for null before it announces those features.
    table.glGenQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(LookupGLFunctionWithSuffixes("glGenQueries"));
    table.glDeleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(LookupGLFunctionWithSuffixes("glDeleteQueries"));
    table.glBeginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(LookupGLFunctionWithSuffixes("glBeginQuery"));
    table.glEndQuery = reinterpret_cast<PFNGLENDQUERYPROC>(LookupGLFunctionWithSuffixes("glEndQuery"));
    table.glGetQueryObjectuiv =
        reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(LookupGLFunctionWithSuffixes("glGetQueryObjectuiv"));
    table.glGetProgramBinary = LookupGLFunctionAs<PFNGLGETPROGRAMBINARYPROC>("glGetProgramBinaryOES");
    table.glProgramBinary = LookupGLFunctionAs<PFNGLPROGRAMBINARYPROC>("glProgramBinaryOES");
    table.glMapBufferRange = reinterpret_cast<PFNGLMAPBUFFERRANGEPROC>(LookupGLFunctionWithSuffixes("glMapBufferRange"));
    table.glFlushMappedBufferRange =
        reinterpret_cast<PFNGLFLUSHMAPPEDBUFFERRANGEPROC>(LookupGLFunctionWithSuffixes("glFlushMappedBufferRange"));
    table.glUnmapBuffer = reinterpret_cast<PFNGLUNMAPBUFFERPROC>(LookupGLFunctionWithSuffixes("glUnmapBuffer"));
    // No uniform buffers on this device.
    table.glGetActiveUniformBlockiv = nullptr;
    table.glGetActiveUniformBlockName = nullptr;
    table.glUniformBlockBinding = nullptr;
    table.glGetActiveUniformsiv = nullptr;
    table.glBindBufferBase = nullptr;
    // Must be set before DetectGLESRendererAndLimits runs, which reaches the table through this
    // pointer.
    gGLESExtensions = &table;

    // The suffixes follow the whole name as it stands, vendor suffix and all.
    gGLESExtra = GLESExtraFunctions();
    gGLESExtra.discardFramebuffer =
        reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(LookupGLFunctionWithSuffixes("glDiscardFramebufferEXT"));
    gGLESExtra.mapBuffer = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(LookupGLFunctionWithSuffixes("glMapBufferOES"));
    gGLESExtra.drawBuffers = reinterpret_cast<PFNGLDRAWBUFFERSNVPROC>(LookupGLFunctionWithSuffixes("glDrawBuffersNV"));
    // Stays null until DetectGLES20Multisampling finds a complete pair of functions, so that step
    // has to come after this one; in the other order its result would be wiped here.
    table.glRenderbufferStorageMultisample = nullptr;
}

void ResolveGLES30EntryPoints(GLESExtensionFunctions& table)
{
    table = GLESExtensionFunctions();
    ResolveGLESExtensionFunctions(table);
    // From here on the functions are core in OpenGL ES 3.0, so they are taken straight from the
    // main function table with no lookup by extension name.
    table.glGenQueries = gGL.glGenQueries;
    table.glDeleteQueries = gGL.glDeleteQueries;
    table.glBeginQuery = gGL.glBeginQuery;
    table.glEndQuery = gGL.glEndQuery;
    table.glGetQueryObjectuiv = gGL.glGetQueryObjectuiv;
    table.glGetProgramBinary = gGL.glGetProgramBinary;
    table.glProgramBinary = gGL.glProgramBinary;
    table.glGetActiveUniformBlockiv = gGL.glGetActiveUniformBlockiv;
    table.glGetActiveUniformBlockName = gGL.glGetActiveUniformBlockName;
    table.glUniformBlockBinding = gGL.glUniformBlockBinding;
    table.glGetActiveUniformsiv = gGL.glGetActiveUniformsiv;
    table.glBindBufferBase = gGL.glBindBufferBase;
    table.glMapBufferRange = gGL.glMapBufferRange;
    table.glUnmapBuffer = gGL.glUnmapBuffer;
    table.glFlushMappedBufferRange = gGL.glFlushMappedBufferRange;
    table.glRenderbufferStorageMultisample = gGL.glRenderbufferStorageMultisample;
    gGLESExtensions = &table;
}

void ReadTextureLimits(GraphicsCaps& caps)
{
    caps.shaderCaps = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = Ext("GL_EXT_texture_filter_anisotropic");
    // The limit is asked for only with the extension, as the name is invalid without it; 1 stands
    // for no anisotropic filtering.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
    // The clamp also covers a refused query: 0 becomes 1, 16 stays 16 and 96 becomes 32. The one
    // combined count then serves for units, coordinates and images alike.
    int units = std::clamp((int)GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, 32);
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = units;
    caps.maxTextureSize = GetInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetInteger(GL_MAX_RENDERBUFFER_SIZE);
}

// The compressed formats both devices test alike.
void SetCompressedTextureFormats(GraphicsCaps& caps)
{
    bool* formats = caps.supportsTextureFormat;
    bool s3tc = Ext("GL_EXT_texture_compression_s3tc");
    // The S3TC extension brings all three DXT formats at once; the narrower extensions bring one
    // each, so an implementation may end up with DXT1 alone.
    formats[kTexFormatDXT1] = s3tc || Ext("GL_EXT_texture_compression_dxt1");
    formats[kTexFormatDXT3] =
        s3tc || Ext("GL_CHROMIUM_texture_compression_dxt3") || Ext("GL_ANGLE_texture_compression_dxt3");
    formats[kTexFormatDXT5] =
        s3tc || Ext("GL_CHROMIUM_texture_compression_dxt5") || Ext("GL_ANGLE_texture_compression_dxt5");
    formats[kTexFormatBGRA32] = Ext("GL_APPLE_texture_format_BGRA8888") || Ext("GL_EXT_texture_format_BGRA8888") ||
                                Ext("GL_IMG_texture_format_BGRA8888");
    bool pvrtc = Ext("GL_IMG_texture_compression_pvrtc");
    // Both ends are included, so the PVRTC enumerators must stay contiguous, with RGB2 first and
    // RGBA4 last.
    for (TextureFormat format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        formats[format] = pvrtc;
    bool atc = Ext("GL_AMD_compressed_ATC_texture") || Ext("GL_ATI_texture_compression_atitc");
    formats[kTexFormatATC_RGB4] = atc;
    formats[kTexFormatATC_RGBA8] = atc;
    formats[kTexFormatARGB4444] = false;
}

// One candidate for ProbeRenderTextureFormats: the index of its entry in
// supportsRenderTextureFormat, and the format and type handed to glTexImage2D.
struct FormatProbe
{
    int renderTextureFormat;
    GLenum format;
    GLenum type;
};

// Whether each colour format can be rendered into: an 8x8 texture of it beside a 16-bit
// depth renderbuffer must make a complete framebuffer. Each probe has a texture of its own:
// a texture redefined in another format can keep answering for the format it had (Mesa
// refuses half-float RGBA after a float probe of the same texture). The bindings are
// restored after.
void ProbeRenderTextureFormats(GraphicsCaps& caps, const FormatProbe* probes, int probeCount)
{
    // Read before anything is bound, because the screen's framebuffer need not be 0 on this
    // platform and could not be found again afterwards.
    GLint savedFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING);
    GLint savedRenderbuffer = GetInteger(GL_RENDERBUFFER_BINDING);
    GLuint framebuffer = 0, depth = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glGenRenderbuffers(1, &depth);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // The size matches the probe textures: OpenGL ES 2 calls a framebuffer incomplete when its
    // attachments differ in size, which would make each format look unsupported.
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    for (int i = 0; i < probeCount; ++i)
    {
        const FormatProbe& probe = probes[i];
        GLuint texture = 0;
        gGL.glGenTextures(1, &texture);
        gGL.glBindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter expects mipmaps, and only level 0 is defined below; without
        // this the texture itself would be incomplete.
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // OpenGL ES 2 requires the internal format to equal the format, hence the same value
        // twice. The null pointer allocates storage without uploading pixels.
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)probe.format, 8, 8, 0, probe.format, probe.type, nullptr);
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        caps.supportsRenderTextureFormat[probe.renderTextureFormat] =
            gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        // Detached while the framebuffer is still bound, so that nothing refers to the texture
        // when it is deleted and the next probe starts with an empty colour attachment.
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        gGL.glDeleteTextures(1, &texture);
    }
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    // Bound back before the deletion: deleting the framebuffer that is bound would switch the
    // binding to 0. The renderbuffer below follows the same order.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)savedFramebuffer);
    gGL.glDeleteFramebuffers(1, &framebuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, (GLuint)savedRenderbuffer);
    gGL.glDeleteRenderbuffers(1, &depth);
}

void SetGLES20RenderTextureFormats(GraphicsCaps& caps)
{
    bool* formats = caps.supportsRenderTextureFormat;
    // Entry 0 is taken as given and entry 16 follows the RG extension alone; neither is probed.
    formats[0] = true;
    bool rg = Ext("GL_EXT_texture_rg");
    formats[16] = rg;

    // Room for the fullest case: three packed formats, three float and three half-float ones.
    // Another probe below needs a larger array.
    FormatProbe probes[9];
    int count = 0;
    probes[count++] = {4, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    probes[count++] = {5, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    probes[count++] = {6, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    // Two extensions are needed, one to create float textures and one to render into them. Without
    // both, no probe is added and the entries 11, 12 and 14 are left as they were.
    if (Ext("GL_OES_texture_float") && Ext("GL_EXT_color_buffer_float"))
    {
        probes[count++] = {11, GL_RGBA, GL_FLOAT};
        if (rg)
        {
            probes[count++] = {12, GL_RG_EXT, GL_FLOAT};
            probes[count++] = {14, GL_RED_EXT, GL_FLOAT};
        }
    }
    if (Ext("GL_OES_texture_half_float") && Ext("GL_EXT_color_buffer_half_float"))
    {
        // Reads halfFloatType, so InitGLES20Caps has to set it before calling this function. The
        // OES constant for half floats differs in value from the core one of OpenGL ES 3.
        probes[count++] = {2, GL_RGBA, caps.halfFloatType};
        if (rg)
        {
            probes[count++] = {13, GL_RG_EXT, caps.halfFloatType};
            probes[count++] = {15, GL_RED_EXT, caps.halfFloatType};
        }
    }
    ProbeRenderTextureFormats(caps, probes, count);
}

// Dynamic geometry from client memory on the GPUs that prefer it, and a finish before a
// texture's re-upload on the Adreno drivers of OpenGL ES 2.
void SetClientMemoryFlags(GraphicsCaps& caps)
{
    // The version string decides, not which device is being initialised: an Adreno that answers
    // "OpenGL ES 3.0" to the ES 2 device does not get the finish.
    bool adrenoOnES2 = caps.isAdreno && Contains(caps.versionString, "OpenGL ES 2");
    if (caps.isPowerVR || caps.isAdreno)
    {
        caps.dynamicGeometryInClientMemory = true;
        caps.customIndicesInClientMemory = true;
        caps.finishBeforeTextureReupload = adrenoOnES2;
    }
    else
    {
        caps.dynamicGeometryInClientMemory = caps.isMali;
        caps.customIndicesInClientMemory = true;
        caps.finishBeforeTextureReupload = false;
    }
}
} // namespace

GLESExtensionFunctions& GetGLES20ExtensionFunctions()
{
    return s_GLES20Extensions;
}

GLESExtensionFunctions& GetGLES30ExtensionFunctions()
{
    return s_GLES30Extensions;
}

std::string GLESDriverVersionFromVersionString(const char* version)
{
    const std::string none = "n/a";
    if (version == nullptr)
        return none;
    // Three words, each ended by a space.
    const char* word = version;
    const char* wordEnds[3];
    for (int i = 0; i < 3; ++i)
    {
        // A missing space ends the search, so "OpenGL ES 3.0" with nothing after the number gives
        // "n/a".
        const char* space = strchr(word, ' ');
        if (space == nullptr)
            return none;
        wordEnds[i] = space;
        // Checks the words in turn: for "OpenGL ES 3.2 Mesa 22.3.6" they are "OpenGL", "ES" and
        // "3.2", the last needing only a leading digit. The test space > word rejects the empty
        // word that two spaces in a row would make.
        bool fits = i == 0   ? VersionWordStartsWith(word, (size_t)(space - word), "OpenGL")
                    : i == 1 ? VersionWordStartsWith(word, (size_t)(space - word), "ES")
                             : (space > word && *word >= '0' && *word <= '9');
        if (!fits)
            return none;
        word = space + 1;
    }
    // Everything after the third space is kept, further spaces included; the result is empty if
    // the text ends right there.
    return std::string(wordEnds[2] + 1);
}

int VideoMemoryMBFromPhysicalMemory(int megabytes)
{
    // Sixty-four bits, because the power can reach 2^31 for the largest int, which an int cannot
    // hold; its quarter fits again. 3000 MB rounds up to 4096 and gives 1024, 4096 gives 1024 as
    // well, and zero or a negative size leaves the power at 1, which divides down to 0.
    uint64_t power = 1;
    while (power < (uint64_t)std::max(megabytes, 0))
        power <<= 1;
    return (int)(power / 4);
}

// Expects the caller to have set gGLESExtensions, hasMultiSample and maxSamplesQuery. The strings
// are copied first, since the GPU flags further down are found by searching the copies.
void DetectGLESRendererAndLimits(GraphicsCaps& caps)
{
    caps.vendorID = 0;
    CopyCapsText(caps.rendererString, sizeof(caps.rendererString), ReadString(GL_RENDERER));
    CopyCapsText(caps.vendorString, sizeof(caps.vendorString), ReadString(GL_VENDOR));
    const char* version = ReadString(GL_VERSION);
    CopyCapsText(caps.versionString, sizeof(caps.versionString), version);
    CopyCapsText(caps.driverVersionString, sizeof(caps.driverVersionString),
             GLESDriverVersionFromVersionString(version).c_str());
    CopyCapsText(caps.fullVersionString, sizeof(caps.fullVersionString), caps.versionString);

    caps.videoMemoryMB = VideoMemoryMBFromPhysicalMemory(apple::GetPhysicalMemoryMB());

    caps.maxVertexAttribs = GetInteger(GL_MAX_VERTEX_ATTRIBS);
    caps.maxVaryings = GetInteger(GL_MAX_VARYING_VECTORS);
    caps.maxVertexTextureUnits = GetInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    // 0 means that no multisampling extension chose a query of its own.
    if (caps.maxSamplesQuery == 0)
        caps.maxSamplesQuery = GL_MAX_SAMPLES;
    // Plain OpenGL ES 2 has no such limit to ask for, so without multisampling the query is
    // skipped and maxSamples keeps its value.
    if (caps.hasMultiSample)
        caps.maxSamples = GetInteger(caps.maxSamplesQuery);

    // These are plain, case-sensitive searches of the renderer string, so the "<unknown>" text
    // matches none of them.
    caps.isPowerVR = Contains(caps.rendererString, "PowerVR");
    caps.isMali = Contains(caps.rendererString, "Mali");
    caps.isAdreno = Contains(caps.rendererString, "Adreno");
    caps.isTegra = Contains(caps.rendererString, "Tegra");
    caps.isIntel = Contains(caps.rendererString, "Intel");
    // The device's own GPU family, whatever this implementation calls itself: its rules
    // for dynamic geometry and alpha tests hold on every system this runs on.
    caps.isPowerVR = true;
    caps.clearsBackBufferAtFrameStart = true;

    const GLESExtensionFunctions& table = *gGLESExtensions;
    // An implementation can name an extension whose functions cannot be found, so the flags here
    // need both the name and the pointers; callers can then test the flag alone.
    caps.hasDebugMarker = Ext("GL_EXT_debug_marker") && table.glPushGroupMarkerEXT != nullptr &&
                          table.glPopGroupMarkerEXT != nullptr;
    caps.hasAlphaTestQCOM = Ext("GL_QCOM_alpha_test") && table.glAlphaFuncQCOM != nullptr;
    caps.hasKHRDebug =
        Ext("GL_KHR_debug") && table.glDebugMessageControl != nullptr && table.glDebugMessageCallback != nullptr;
    caps.bufferObjectsForSmallData = false;
    caps.vboClientPathOverride = false;

    PrintConsole("Renderer: %s\n", caps.rendererString);
    PrintConsole("Vendor:   %s\n", caps.vendorString);
    PrintConsole("Version:  %s\n", caps.versionString);
    // Asked for directly and not through ReadString, so that a null answer can be logged as a
    // failure.
    const char* extensions = (const char*)gGL.glGetString(GL_EXTENSIONS);
    if (extensions != nullptr)
        PrintConsoleLines(extensions, 1023);
    else
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");
}

void InitGLES20Caps(GraphicsCaps& caps)
{
    // A new implementation may answer differently from the one asked before.
    ForgetGLExtensions();
    // The three steps build on each other: the first clears the multisample function and selects
    // the table, the second fills that function and picks the sample query, and the third uses
    // both table and query.
    ResolveGLES20EntryPoints(s_GLES20Extensions);
    DetectGLES20Multisampling(caps, s_GLES20Extensions);
    DetectGLESRendererAndLimits(caps);
    const GLESExtensionFunctions& table = s_GLES20Extensions;

    // Has to precede SetGLES20RenderTextureFormats, which probes the half-float targets with this
    // type.
    caps.halfFloatType = GL_HALF_FLOAT_OES;
    // The cache is set up only when the extension is there, and it takes the renderer string, so
    // the detection above must already have run.
    caps.hasProgramBinary = Ext("GL_OES_get_program_binary") && InitProgramBinaryCache(caps.rendererString);
    caps.useUniformBuffers = false;
    caps.hasHighpFragmentShaders = caps.isTegra || caps.isAdreno;

    ReadTextureLimits(caps);
    caps.hasMipLevelBias = Ext("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Ext("GL_APPLE_texture_max_level");
    caps.hasBlendSrcDstColor = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSub = true;
    caps.hasBlendMinMax = Ext("GL_EXT_blend_minmax");
    caps.hasDXTCompressionOnLoad = false;
    caps.hasMipMappedRenderTextures = true;
    caps.has3DTextures = false;
    // The condition covers both extension names, as || binds tighter than ?:. Core OpenGL ES 2
    // allows such textures only with clamped coordinates and without mipmaps, hence the lower
    // value when neither is present.
    caps.npotTextures = Ext("GL_OES_texture_npot") || Ext("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotRT = caps.npotTextures;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.skipNativeShadowKeyword = false;
    caps.lightingPassFlag = false;
    caps.hasRGBMLightmapPasses = false;
    caps.hasScreenSpaceShadows = false;

    bool* formats = caps.supportsTextureFormat;
    formats[kTexFormatARGB32] = false;
    formats[kTexFormatBGR24] = false;
    formats[kTexFormatAlpha16] = false;
    SetCompressedTextureFormats(caps);
    formats[kTexFormatETC_RGB4] = Ext("GL_OES_compressed_ETC1_RGB8_texture");
    SetGLES20RenderTextureFormats(caps);

    caps.hasPackedDepthStencil = Ext("GL_OES_packed_depth_stencil");
    // Adreno must also offer depth cube maps. One with packed depth-stencil but without them gets
    // false here, and so false for hasStencilInDepthTexture below, while hasPackedDepthStencil and
    // hasTwoSidedStencil stay true.
    caps.hasDepthStencilRenderTargets =
        caps.hasPackedDepthStencil && (!caps.isAdreno || Ext("GL_OES_depth_texture_cube_map"));
    caps.hasNativeDepthTexture = Ext("GL_OES_depth_texture") || Ext("GL_GOOGLE_depth_texture");
    caps.hasStencilInDepthTexture = caps.hasDepthStencilRenderTargets && caps.hasNativeDepthTexture;
    caps.hasTwoSidedStencil = Ext("GL_OES_packed_depth_stencil");
    // Entries 1 and 3 are not among the probed colour formats; they follow the depth-texture and
    // shadow-sampler extensions, so they are set once those flags are known.
    caps.supportsRenderTextureFormat[1] = caps.hasNativeDepthTexture;
    caps.hasNativeShadowMap = Ext("GL_EXT_shadow_samplers");
    caps.supportsRenderTextureFormat[3] = caps.hasNativeShadowMap;
    caps.softShadowsUnsupported = true;
    caps.hasVertexHalfFloat = Ext("GL_OES_vertex_half_float");
    caps.meshStreamFlag = false;
    caps.hasSRGBFormats = Ext("GL_EXT_sRGB") && Ext("GL_NV_sRGB_formats");
    caps.disablesAntiAliasedBackBuffer = true;
    caps.hasDepth24 = Ext("GL_OES_depth24");
    caps.hasNVDepthNonlinear = Ext("GL_NV_depth_nonlinear");
    // The unmap function is required too, because a buffer cannot be used for drawing while it
    // remains mapped.
    caps.hasMapBuffer = Ext("GL_OES_mapbuffer") && gGLESExtra.mapBuffer != nullptr && table.glUnmapBuffer != nullptr;
    caps.hasMapBufferRange =
        Ext("GL_EXT_map_buffer_range") && table.glMapBufferRange != nullptr && table.glUnmapBuffer != nullptr;
    caps.hasNVDrawBuffers =
        Ext("GL_NV_draw_buffers") && Ext("GL_NV_fbo_color_attachments") && gGLESExtra.drawBuffers != nullptr;
    // The limit's name belongs to the extension, so it is asked for only here. The clamp turns a
    // refused 0 into 1 and an answer of 8 into 4.
    if (caps.hasNVDrawBuffers)
        caps.maxMRTs = std::clamp((int)GetInteger(GL_MAX_DRAW_BUFFERS_NV), 1, 4);
    caps.needsFullColorMaskWithMSAA =
        apple::GetDeviceGeneration() == 10 && apple::IsSystemVersionInRange("4.3", "5.0");
    caps.dynamicVBOSingleBuffer = false;
    caps.hasDiscardFramebuffer = Ext("GL_EXT_discard_framebuffer") && gGLESExtra.discardFramebuffer != nullptr;
    caps.hasHalfFloatLinearFilter = Ext("GL_OES_texture_half_float_linear");
    // Depends on the GPU flags and the version string, so it must stay behind
    // DetectGLESRendererAndLimits.
    SetClientMemoryFlags(caps);
    caps.emulateZeroColorMask = false;
    caps.dropAlphaGreaterNearZero = caps.isPowerVR || caps.isAdreno;
}

void InitGLES30Caps(GraphicsCaps& caps)
{
    ForgetGLExtensions();
    ResolveGLES30EntryPoints(s_GLES30Extensions);
    // Multisampling is core here, so no detection step runs; these two values are set by hand
    // before the shared detection, which reads maxSamples with them.
    caps.hasMultiSample = true;
    caps.maxSamplesQuery = GL_MAX_SAMPLES;
    DetectGLESRendererAndLimits(caps);
    // An implementation that reports 16 attributes ends up with 11; a smaller answer is kept. This
    // has to follow the shared detection, which writes the reported number.
    caps.maxVertexAttribs = std::min(caps.maxVertexAttribs, 11);
    caps.halfFloatType = GL_HALF_FLOAT;
    // Program binaries are core in OpenGL ES 3, so no extension is tested and the outcome rests on
    // the cache alone.
    caps.hasProgramBinary = InitProgramBinaryCache(caps.rendererString);
    caps.useUniformBuffers = true;
    caps.hasHighpFragmentShaders = true;

    ReadTextureLimits(caps);
    // At most four targets are used, so an answer of 8 becomes 4.
    caps.maxMRTs = std::min((int)GetInteger(GL_MAX_COLOR_ATTACHMENTS), 4);
    caps.hasMipLevelBias = true;
    caps.hasMipMaxLevel = true;
    caps.hasBlendSrcDstColor = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSub = true;
    caps.hasBlendMinMax = true;
    caps.hasDXTCompressionOnLoad = false;
    caps.hasMipMappedRenderTextures = false;
    caps.has3DTextures = true;
    caps.npotTextures = 2;
    caps.npotRT = 2;
    caps.hasSRGBFormats = false;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.hasPackedDepthStencil = true;
    caps.hasDepthStencilRenderTargets = true;
    caps.hasNativeDepthTexture = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasNativeShadowMap = true;
    caps.skipNativeShadowKeyword = false;
    caps.hasTwoSidedStencil = true;
    caps.lightingPassFlag = false;
    caps.hasScreenSpaceShadows = false;
    caps.hasVertexHalfFloat = true;
    caps.meshStreamFlag = false;
    caps.disablesAntiAliasedBackBuffer = false;

    bool* formats = caps.supportsTextureFormat;
    SetCompressedTextureFormats(caps);
    // ETC2 decoders also read ETC1 data, and OpenGL ES 3 requires ETC2 and EAC, so these formats
    // need no extension test. The loops here and for ASTC rely on the enumerators between their
    // two ends being contiguous.
    formats[kTexFormatETC_RGB4] = true;
    for (TextureFormat format = kTexFormatEAC_R; format <= kTexFormatETC2_RGBA8; ++format)
        formats[format] = true;
    bool astc = Ext("GL_KHR_texture_compression_astc_ldr");
    for (TextureFormat format = kTexFormatASTC_RGB_4x4; format <= kTexFormatASTC_RGBA_12x12; ++format)
        formats[format] = astc;

    bool floatTargets = Ext("GL_EXT_color_buffer_float");
    // On OpenGL ES 3 the float extension makes half-float targets renderable as well. With only
    // the half-float extension, entries 2, 13 and 15 are true and 9, 11, 12 and 14 false.
    bool halfTargets = floatTargets || Ext("GL_EXT_color_buffer_half_float");
    bool* targets = caps.supportsRenderTextureFormat;
    // The three lists and entry 10 together set each of the entries 0 to 19 exactly once, with no
    // trial framebuffers; a new format has to be added to one of them.
    for (int format : {0, 1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19})
        targets[format] = true;
    targets[10] = false;
    for (int format : {9, 11, 12, 14})
        targets[format] = floatTargets;
    for (int format : {2, 13, 15})
        targets[format] = halfTargets;

    // This renderer name contains "Mali" too, so isMali is also true on the emulator.
    caps.isMaliEmulator = Contains(caps.rendererString, "Mali OpenGL ES Emulator");
    // False in one case only: on the emulator when the program binary cache could not be set up.
    caps.hasProgramBinaryOrNotEmulator = caps.hasProgramBinary || !caps.isMaliEmulator;
    caps.useBufferMapping = !caps.isAdreno;
    caps.hasTransformFeedbackSkinning = true;
    caps.allowUniformBufferBones = !caps.isAdreno;
    caps.tfSkinningFlag = false;
    // Both names exist only from OpenGL ES 3 on, which is why they are read here and not in the
    // shared detection. The second counts single components, four to a vector.
    caps.maxUniformBlockSize = GetInteger(GL_MAX_UNIFORM_BLOCK_SIZE);
    caps.maxVertexUniformComponents = GetInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
}
