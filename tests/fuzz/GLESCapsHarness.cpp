/*
 * Turns bytes into a made-up OpenGL ES implementation and system, runs both capability detections
 * against it and aborts when a filled record breaks a rule. The texts are consumed first, then the
 * numbers, and both must be in the profile before the recorder is built from it. The memory, model
 * and system version go through process-wide setters instead, so they are set before detection and
 * overwritten afterwards. Both detections share one profile, which lets their driver strings be
 * compared.
 */
#include "tests/fuzz/GLESCapsHarness.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/SystemVersion.h"
#include "support/GLESRecorder.h"

namespace
{
// The limits in the order the input gives them, after the memory.
const GLenum kLimits[] = {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, GL_MAX_TEXTURE_SIZE, GL_MAX_CUBE_MAP_TEXTURE_SIZE,
                          GL_MAX_RENDERBUFFER_SIZE, GL_MAX_VERTEX_ATTRIBS, GL_MAX_VARYING_VECTORS,
                          GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, GL_MAX_COLOR_ATTACHMENTS, GL_MAX_DRAW_BUFFERS_NV,
                          GL_MAX_SAMPLES, GL_MAX_SAMPLES_IMG, GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT,
                          GL_MAX_UNIFORM_BLOCK_SIZE, GL_MAX_VERTEX_UNIFORM_COMPONENTS};

// Plain abort rather than assert, so the check also works in builds that define NDEBUG.
void Require(bool promise, const char* what)
{
    if (!promise)
    {
        fprintf(stderr, "GLES capability promise broken: %s\n", what);
        abort();
    }
}

// Taking the array by reference keeps its size, so the search stops after 256 bytes even when
// there is no terminator.
bool Terminated(const char (&text)[256])
{
    return memchr(text, 0, sizeof(text)) != nullptr;
}

void CheckRecord(const GraphicsCaps& caps, const std::optional<std::string>& version, bool gles30)
{
    // This has to come first: the string comparison and the std::string built below would run past
    // a record that has no terminator.
    Require(Terminated(caps.rendererString) && Terminated(caps.vendorString) && Terminated(caps.versionString) &&
                Terminated(caps.driverVersionString) && Terminated(caps.fullVersionString),
            "the strings end within their records");
    Require(strcmp(caps.fullVersionString, caps.versionString) == 0, "the full version copies the version");
    std::string driver = caps.driverVersionString;
    std::string full = version.has_value() ? *version : "<unknown>";
    // The size test guards the subtraction, which would otherwise wrap around. With "OpenGL ES 3.2
    // Mesa 22.3.6", 25 characters long, a driver string "22.3.6" is compared from position 19.
    bool suffix = driver.size() <= full.size() && full.compare(full.size() - driver.size(), driver.size(), driver) == 0;
    // A 256-byte record holds at most 255 characters, so the end of a longer version may be cut
    // off and the suffix rule is waived from that length on.
    Require(driver == "n/a" || suffix || full.size() >= 255, "the driver string ends the version string");
    Require(caps.maxTexUnits >= 1 && caps.maxTexUnits <= 32, "texture units within 1..32");
    Require(caps.maxTexCoords == caps.maxTexUnits && caps.maxTexImageUnits == caps.maxTexUnits,
            "one count of texture units");
    Require(caps.videoMemoryMB >= 0, "video memory is not negative");
    Require(caps.isPowerVR, "the PowerVR flag is forced");
    if (gles30)
    {
        // Only upper bounds are checked for OpenGL ES 3 here, while the other branch also demands
        // at least one colour target.
        Require(caps.maxVertexAttribs <= 11, "at most 11 vertex attributes on OpenGL ES 3");
        Require(caps.maxMRTs <= 4, "at most 4 colour targets");
        Require(caps.hasBlendMinMax && caps.useUniformBuffers, "OpenGL ES 3 blends min/max and keeps uniform buffers");
    }
    else
    {
        Require(caps.maxMRTs >= 1 && caps.maxMRTs <= 4, "1 to 4 colour targets");
        Require(caps.hasBlendMinMax == QueryGLExtension("GL_EXT_blend_minmax"), "min/max blending by its extension");
        Require(!caps.supportsTextureFormat[kTexFormatARGB32] && caps.supportsRenderTextureFormat[7] &&
                    caps.supportsRenderTextureFormat[9],
                "the OpenGL ES 2 table's fixed rows");
    }
    Require(!caps.supportsTextureFormat[kTexFormatARGB4444], "no ARGB4444 textures");
}

// Cuts the next line off the front of the input, moving data and size past it and its newline. No
// bytes left gives a null text, an empty line an empty one: "a\n\nb" yields "a", "", "b" and then
// null. A last line needs no newline.
std::optional<std::string> TakeLine(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return std::nullopt;
    const void* end = memchr(data, '\n', size);
    size_t length = end != nullptr ? (size_t)((const uint8_t*)end - data) : size;
    std::string line((const char*)data, length);
    // The whole line is consumed, so what follows a zero byte inside it is dropped and does not
    // spill into the next text.
    size_t taken = end != nullptr ? length + 1 : length;
    data += taken;
    size -= taken;
    // A text ends at its first zero byte, as the implementation's would.
    return std::string(line.c_str());
}
} // namespace

GLESCapsReport ReadGLESCaps(const uint8_t* data, size_t size)
{
    // Both devices are checked against this one OpenGL ES 3 profile; its four texts and the listed
    // limits are replaced from the input.
    GLESProfile profile = GLESProfile::GLES30();
    profile.renderer = TakeLine(data, size);
    profile.vendor = TakeLine(data, size);
    profile.version = TakeLine(data, size);
    profile.extensions = TakeLine(data, size);
    std::optional<std::string> model = TakeLine(data, size);
    std::optional<std::string> system = TakeLine(data, size);
    std::vector<int32_t> numbers;
    // memcpy is used because the numbers may start at any address after the texts. One to three
    // bytes left at the end are ignored.
    while (size >= 4)
    {
        int32_t value;
        memcpy(&value, data, 4);
        numbers.push_back(value);
        data += 4;
        size -= 4;
    }
    auto number = [&](size_t index) { return index < numbers.size() ? numbers[index] : 0; };
    // Number 0 is the memory, so limit i is number i + 1; limits the input does not reach become
    // 0.
    for (size_t i = 0; i < sizeof(kLimits) / sizeof(kLimits[0]); ++i)
        profile.integers[kLimits[i]] = number(i + 1);
    // Every optional entry point exists: the extensions alone decide.
    for (const char* name : {"glAlphaFuncQCOM", "glPushGroupMarkerEXT", "glPopGroupMarkerEXT", "glDrawBuffersNV",
                             "glDiscardFramebufferEXT", "glMapBufferOES", "glDebugMessageControlKHR",
                             "glDebugMessageCallbackKHR", "glRenderbufferStorageMultisampleAPPLE",
                             "glResolveMultisampleFramebufferAPPLE", "glRenderbufferStorageMultisampleIMG",
                             "glFramebufferTexture2DMultisampleIMG"})
        profile.entryPoints.insert(name);

    // Negative memory from the input is raised to 0 here; -1 is what the cleanup below sets.
    apple::SetPhysicalMemoryMB(number(0) >= 0 ? number(0) : 0);
    apple::SetDeviceModel(model.value_or(""));
    auto [major, minor] = apple::ParseVersionText(system.value_or(""));
    apple::SetSystemVersion(major, minor);

    GLESCapsReport report;
    {
        // The recorder lives for this block alone, and the checks run inside it because
        // CheckRecord queries an extension.
        GLESRecorder recorder(profile);
        GraphicsCaps gles20;
        InitGLES20Caps(gles20);
        CheckRecord(gles20, profile.version, false);
        GraphicsCaps gles30;
        InitGLES30Caps(gles30);
        CheckRecord(gles30, profile.version, true);
        Require(strcmp(gles20.driverVersionString, gles30.driverVersionString) == 0, "one driver string");
        report.driverVersionKnown = strcmp(gles30.driverVersionString, "n/a") != 0;
        report.gles20MRTs = gles20.maxMRTs;
        report.gles30VertexAttribs = gles30.maxVertexAttribs;
        report.videoMemoryMB = gles30.videoMemoryMB;
    }
    // These facts outlast the call, so fixed values replace them and the next run does not inherit
    // this input's.
    apple::SetPhysicalMemoryMB(-1);
    apple::SetDeviceModel("");
    apple::SetSystemVersion(8, 1);
    return report;
}
