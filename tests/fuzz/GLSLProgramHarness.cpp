#include "tests/fuzz/GLSLProgramHarness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/GLSLSourceGLES.h"
#include "Runtime/GfxDevice/GLSLUtilities.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCacheGLES.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "support/GLESRecorder.h"
#include "tests/fuzz/HarnessFolder.h"

namespace
{
void Require(bool promise, const char* what)
{
    if (!promise)
    {
        fprintf(stderr, "GLSL program promise broken: %s\n", what);
        abort();
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A section found at its marker: the section follows the marker up to an "#endif", and the
// remainder is the text without marker, section, "#endif" and the character after it.
void CheckSection(const char* name, const std::string& text, const std::string& section, const std::string& rest)
{
    const std::string marker = std::string("#ifdef ") + name;
    if (rest == text)
    {
        Require(section.empty(), "a section comes out of the text");
        return;
    }
    size_t start = text.find(marker);
    Require(start != std::string::npos, "a section is found at its marker");
    size_t end = start + marker.size() + section.size();
    Require(text.compare(start + marker.size(), section.size(), section) == 0, "the section follows its marker");
    Require(text.compare(end, 6, "#endif") == 0, "the section ends at an #endif");
    Require(rest == text.substr(0, start) + text.substr(std::min(text.size(), end + 7)),
            "the remainder is the text without the section");
}

void CheckFragmentHead(const std::string& source)
{
    size_t head = FindGLSLHeadEnd(source);
    Require(head <= source.size(), "the head lies within the source");
    Require(head == source.size() || (!IsBlank(source[head]) && source[head] != '#'),
            "the body begins with neither a blank nor a directive");
    // The head holds blanks and whole directive lines.
    for (size_t i = 0; i < head;)
    {
        if (IsBlank(source[i]))
        {
            ++i;
            continue;
        }
        Require(source[i] == '#', "the head holds blanks and directives");
        while (i < head && source[i] != '\n' && source[i] != '\r')
            ++i;
    }
    Require(PrepareFragmentSource(source, true) ==
                source.substr(0, head) + "precision highp float;\n" + source.substr(head),
            "the precision line follows the head");
    std::string rewritten = source;
    ReplaceCubeLodExtensionFunctions(rewritten);
    Require(rewritten.size() == source.size(), "the rewrite keeps the length");
    Require(rewritten.find("textureCubeLodEXT") == std::string::npos &&
                rewritten.find("textureCubeGradEXT") == std::string::npos,
            "no extension function is left");
}

// XDG_CACHE_HOME at the harness's folder for the rest of the process.
struct ProcessCaches
{
    HarnessFolder folder{"glsl"};
    ProcessCaches()
    {
        Require(!folder.GetPath().empty(), "a folder for the caches");
        setenv("XDG_CACHE_HOME", folder.GetPath().c_str(), 1);
    }
};

// The devices the inputs are built on: one recorder for the process and each device made
// once, then made current again, since making devices costs far more than building a
// program. Neither is ever destroyed: both stay reachable until the process ends.
enum KeptDeviceKind
{
    kKeptGLES30,
    // OpenGL ES 3 offering a program-binary format: the cache is on.
    kKeptGLES30WithBinaries,
    kKeptDeviceCount
};

struct KeptDevice
{
    GfxDeviceGLES* device = nullptr;
    GLESProfile profile;
    GraphicsCaps caps;
    GLESExtensionFunctions* extensions = nullptr;
};

GfxDeviceGLES& UseDevice(KeptDeviceKind kind)
{
    static ProcessCaches s_Caches;
    static GLESRecorder* s_Recorder = new GLESRecorder();
    static KeptDevice s_Devices[kKeptDeviceCount];
    KeptDevice& kept = s_Devices[kind];
    if (kept.device == nullptr)
    {
        kept.profile = GLESProfile::GLES30();
        if (kind == kKeptGLES30WithBinaries)
            kept.profile.integers[GL_NUM_PROGRAM_BINARY_FORMATS] = 1;
        s_Recorder->SetProfile(kept.profile);
        gGraphicsCaps = GraphicsCaps();
        InitGLES30Caps(gGraphicsCaps);
        kept.device = new GfxDeviceGLES30();
        kept.caps = gGraphicsCaps;
        kept.extensions = gGLESExtensions;
    }
    else
    {
        s_Recorder->SetProfile(kept.profile);
        gGraphicsCaps = kept.caps;
        gGLESExtensions = kept.extensions;
        SetGLESDeviceState(&kept.device->GetState());
        // The cache's folder is decided with the capabilities; the other devices cleared it.
        gGraphicsCaps.hasProgramBinary = InitProgramBinaryCache(gGraphicsCaps.rendererString);
        kept.device->InvalidateState();
    }
    SetGfxDevice(kept.device);
    s_Recorder->Clear();
    return *kept.device;
}

// stages: the vertex and fragment sources as the split assembles them.
void BuildOnRecorder(KeptDeviceKind kind, const std::string& text, const std::string (&stages)[2])
{
    GfxDeviceGLES& device = UseDevice(kind);
    GpuProgramCreateResult result;
    GlslGpuProgramGLES program(text, result);
    // The recorder compiles whatever it is given, but for the refused text, which the
    // split may also join from the pieces around a section.
    bool refused = stages[0].find("#error") != std::string::npos || stages[1].find("#error") != std::string::npos;
    Require(program.IsSupported() == !refused, "a text the driver takes makes a program");
    Require(!program.IsSupported() || text.empty() ||
                (program.GetVertexSource() == stages[0] && program.GetSourceText() == stages[1]),
            "the program keeps the stages as split");
    for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
    {
        GpuProgramParamList params;
        VertexChannelMap channels;
        int variant = program.GetFogVariant(mode, params, channels);
        Require(variant == mode || variant == 0, "a fog variant is its mode's or none");
        // Without a vertex source (none in the text) there is nothing to patch fog into.
        Require(variant == mode || !program.IsSupported() || program.HasVariantFailed(mode) ||
                    program.GetVertexSource().empty(),
                "a variant not built has failed");
        GfxFogParams fog;
        fog.mode = mode;
        device.EnableFog(fog);
        Require(program.ApplyGpuProgram(params, nullptr) == variant, "the draw uses the variant built");
    }
}

const char kProgram[] = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n"
                        "#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
} // namespace

void ReadGLSLProgramText(const uint8_t* data, size_t size)
{
    // The program factory hands over a text that ends at its first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();

    std::string common = text;
    std::string vertex = ExtractShaderSection("VERTEX", text, &common);
    CheckSection("VERTEX", text, vertex, common);
    std::string afterVertex = common;
    std::string fragment = ExtractShaderSection("FRAGMENT", afterVertex, &common);
    CheckSection("FRAGMENT", afterVertex, fragment, common);
    CheckFragmentHead(common + fragment);
    CheckFragmentHead(text);

    BuildOnRecorder(kKeptGLES30, text, {common + vertex, common + fragment});
}

bool ReadProgramBinaryCacheFile(const uint8_t* data, size_t size)
{
    ProgramBinaryFile parsed;
    bool taken = ParseProgramBinaryFile(data, size, parsed);
    Require(taken == (size > 4 && size <= kMaxProgramBinaryFileSize), "files of 5 bytes up to the limit are taken");
    if (taken)
    {
        uint32_t format;
        memcpy(&format, data, 4);
        Require(parsed.format == format, "the format is the first word");
        Require(parsed.binary.size() == size - 4 && memcmp(parsed.binary.data(), data + 4, size - 4) == 0,
                "the binary is the rest");
    }

    UseDevice(kKeptGLES30WithBinaries);
    Require(gGraphicsCaps.hasProgramBinary, "the cache is on");
    // Each input starts from an empty cache.
    DeleteFileOrDirectory(GetProgramBinaryCacheFolder());
    CreateDirectoryIfMissing(GetProgramBinaryCacheFolder());
    std::string own;
    std::string path;
    {
        GpuProgramCreateResult result;
        GlslGpuProgramGLES compiled(kProgram, result);
        std::set<std::string> files;
        GetDirectoryEntries(GetProgramBinaryCacheFolder(), files);
        Require(compiled.IsSupported() && files.size() == 1, "the first build stores its binary");
        path = *files.begin();
        Require(ReadFileToString(path, own), "the stored file reads back");
    }
    Require(WriteBytesToFile(data, size, path), "the input takes the file's place");

    GpuProgramCreateResult result;
    GlslGpuProgramGLES program(kProgram, result);
    Require(program.IsSupported(), "the program builds whatever the file holds");
    bool loaded = program.GetVertexShader(0) == 0;
    bool ownFile = size == own.size() && memcmp(data, own.data(), size) == 0;
    Require(loaded == ownFile, "only the driver's own binary is loaded");
    std::string after;
    ReadFileToString(path, after);
    Require(after == own, "a file that was not loaded is written again");
    return loaded;
}
