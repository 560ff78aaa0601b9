// The program-binary cache on the recorder: when a device uses it, how its files are named,
// what a second build of a program and of its fog variant loads, and the quiet fallbacks
// when a binary cannot be used or a file cannot be written.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
const char kBinaryEntryPoints[] = "glGetProgramBinaryOES glProgramBinaryOES";

// A profile that offers one binary format.
GLESProfile WithBinaries(GLESProfile profile)
{
    // The profile comes in by value, so the caller's own is left as it was. This count is enough
    // to turn the cache on for OpenGL ES 3; OpenGL ES 2 also needs the extension and its entry
    // points.
    profile.integers[GL_NUM_PROGRAM_BINARY_FORMATS] = 1;
    return profile;
}

// Adds nothing to the recorder fixture but a suite name of its own.
class ProgramBinaryCacheTest : public GlslRecorderTest
{
};
} // namespace

// The decision is read from gGraphicsCaps after each device is made. The rows vary the conditions:
// OpenGL ES 3 goes by the format count, while for OpenGL ES 2 leaving out either the extension
// string or the entry points keeps the cache off.
TEST_F(ProgramBinaryCacheTest, TheDeviceDecidesOnceWhetherTheCacheIsUsed)
{
    GLESProfile gles20 = WithBinaries(GLESProfile::GLES20());
    gles20.entryPoints = {"glGetProgramBinaryOES", "glProgramBinaryOES"};
    struct Case
    {
        const char* what;
        GfxRendererKind kind;
        GLESProfile profile;
        const char* extensions;
        bool on;
    } cases[] = {
        {"OpenGL ES 3 with a format", kGfxRendererOpenGLES30, WithBinaries(GLESProfile::GLES30()), "", true},
        {"OpenGL ES 3 without one", kGfxRendererOpenGLES30, GLESProfile::GLES30(), "", false},
        {"OpenGL ES 2 with the extension", kGfxRendererOpenGLES20, gles20, "GL_OES_get_program_binary", true},
        {"OpenGL ES 2 without it", kGfxRendererOpenGLES20, gles20, "", false},
        {"OpenGL ES 2 without its entry points", kGfxRendererOpenGLES20, WithBinaries(GLESProfile::GLES20()),
         "GL_OES_get_program_binary", false},
    };
    // Taken by non-const reference because the extension text is written into the profile of the
    // case, which has to happen before Make() reads it.
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        *c.profile.extensions = c.extensions;
        Make(c.kind, c.profile);
        EXPECT_EQ(gGraphicsCaps.hasProgramBinary, c.on);
        if (c.on)
        {
            EXPECT_EQ(GetProgramBinaryCacheFolder(), m_Caches.ShaderCacheFolder());
            EXPECT_TRUE(DirectoryExists(m_Caches.ShaderCacheFolder()));
        }
    }
    // The profile is the one that turned the cache on in the first case, so only the renderer
    // string can turn it off here. The folder must come back empty even though earlier devices in
    // this test had set it.
    for (const char* renderer : {"PowerVR SGX Immersion", "Vivante GC1000 core"})
    {
        SCOPED_TRACE(renderer);
        GLESProfile profile = WithBinaries(GLESProfile::GLES30());
        profile.renderer = renderer;
        Make(kGfxRendererOpenGLES30, profile);
        EXPECT_FALSE(gGraphicsCaps.hasProgramBinary);
        EXPECT_EQ(GetProgramBinaryCacheFolder(), "");
    }
}

// A path is the cache folder followed by 40 hexadecimal digits made from the driver's strings and
// the two sources. Both pairs "vertex", "fragment" and "vertexf", "ragment" join to the same text,
// so differing names show that the boundary between the sources counts as well.
TEST_F(ProgramBinaryCacheTest, FilesAreNamedByTheirDriverAndBothSources)
{
    Make(kGfxRendererOpenGLES30, WithBinaries(GLESProfile::GLES30()));
    std::string name = GetProgramBinaryCachePath("vertex", "fragment");
    ASSERT_EQ(name.compare(0, m_Caches.ShaderCacheFolder().size(), m_Caches.ShaderCacheFolder()), 0);
    std::string file = name.substr(m_Caches.ShaderCacheFolder().size());
    EXPECT_EQ(file.size(), 40u);
    EXPECT_EQ(file.find_first_not_of("0123456789abcdef"), std::string::npos) << file;
    // The same input has to give the same name, or a stored binary would not be found again.
    EXPECT_EQ(GetProgramBinaryCachePath("vertex", "fragment"), name);
    // The parts cannot slide into one another.
    EXPECT_NE(GetProgramBinaryCachePath("vertexf", "ragment"), name);
    EXPECT_NE(GetProgramBinaryCachePath("vertex", "fragment2"), name);

    std::vector<std::string> names = {name};
    // The loop writes into the global strings themselves and puts each back before the next, so
    // names[1] differs from names[0] by the renderer alone and names[2] by the version alone.
    for (char* text : {gGraphicsCaps.rendererString, gGraphicsCaps.versionString})
    {
        std::string saved = text;
        strcpy(text, "Another driver 2.0");
        names.push_back(GetProgramBinaryCachePath("vertex", "fragment"));
        strcpy(text, saved.c_str());
    }
    EXPECT_NE(names[1], names[0]);
    EXPECT_NE(names[2], names[0]);
    // Both strings were set to the same text, so this also shows that it matters which of the two
    // holds it.
    EXPECT_NE(names[2], names[1]);
}

// The first pass compiles and fills the cache and the second must get both variants from it. The
// expected numbers all come in twos because the base program and its fog variant are separate GL
// programs with a file each.
TEST_F(ProgramBinaryCacheTest, ASecondBuildOfAProgramAndOfItsFogVariantLoadsTheirBinaries)
{
    Make(kGfxRendererOpenGLES30, WithBinaries(GLESProfile::GLES30()));
    // The program with its linear fog variant.
    auto buildWithFog = [&](GpuProgramCreateResult& result, GpuProgramParamList& fogList) {
        // Build() makes variant 0; the fog variant comes into being only when GetFogVariant() asks
        // for it, so both calls are needed to store or load two binaries.
        auto program = Build(SectionedText(kPassThroughVertex, kWhiteFragment), result);
        VertexChannelMap fogChannels;
        EXPECT_TRUE(program->IsSupported());
        EXPECT_EQ(program->GetFogVariant(kFogLinear, fogList, fogChannels), kFogLinear);
        return program;
    };
    GpuProgramCreateResult first;
    GpuProgramParamList fogList;
    auto compiled = buildWithFog(first, fogList);
    std::vector<std::string> files = m_Caches.CacheFiles();
    ASSERT_EQ(files.size(), 2u) << "a file per variant";
    for (const std::string& file : files)
    {
        // A file is the 4-byte binary format followed by the driver's bytes. The format has to be
        // kept because glProgramBinary wants it back with the data.
        std::string bytes = ReadWholeFile(file);
        uint32_t format = 0;
        ASSERT_GT(bytes.size(), 4u);
        memcpy(&format, bytes.data(), 4);
        EXPECT_EQ(format, 0x9130u);
        // The text has 29 characters; the length of 30 takes in its closing zero byte, which a
        // plain string comparison would drop.
        EXPECT_EQ(bytes.substr(4), std::string("ormel recorded program binary", 30));
    }

    // From here the record holds the second pass alone: two binaries loaded, nothing compiled and
    // nothing linked.
    m_Recorder.Clear();
    GpuProgramCreateResult second;
    GpuProgramParamList loadedFogList;
    auto loaded = buildWithFog(second, loadedFogList);
    EXPECT_EQ(m_Recorder.Count("glCreateShader"), 0);
    EXPECT_EQ(m_Recorder.Count("glProgramBinary"), 2);
    EXPECT_EQ(m_Recorder.Count("glLinkProgram"), 0);
    // Variant 0 binds its attributes by name; the fog variant copies them from variant 0.
    EXPECT_EQ(m_Recorder.CallsTo("glBindAttribLocation"),
              (std::vector<std::string>{"glBindAttribLocation(" + std::to_string(loaded->GetGLProgram(0)) +
                                            ", 0, _glesVertex)",
                                        "glBindAttribLocation(" + std::to_string(loaded->GetGLProgram(1)) +
                                            ", 0, _glesVertex)"}));
    // Only variant 0 asks the driver for its attributes; a second query would mean that the fog
    // variant no longer copies them.
    EXPECT_EQ(m_Recorder.Count("glGetActiveAttrib"), 1);
    // The channel map must be filled on the load path too, although no compile ran to fill it.
    EXPECT_EQ(second.channels->GetSourceForInput(1), kShaderChannelVertex);
}

// Three fallbacks run in turn on one device and one cache folder, and later parts lean on earlier
// ones: the file stored first is the one replaced by a folder at the end. In each part the program
// must still end up compiled.
TEST_F(ProgramBinaryCacheTest, WhatTheCacheCannotUseOrWriteOnlyCostsACompile)
{
    // 8 attributes: the program's sixth texture coordinate is beyond them, so the binary is
    // not used; the limit is reported once, by the compile.
    GLESProfile profile = WithBinaries(GLESProfile::GLES20());
    profile.entryPoints = {"glGetProgramBinaryOES", "glProgramBinaryOES"};
    *profile.extensions = "GL_OES_get_program_binary";
    Make(kGfxRendererOpenGLES20, profile);
    std::string vertex = "attribute vec4 _glesVertex; attribute vec4 _glesMultiTexCoord5;\n"
                         "void main() { gl_Position = _glesVertex + _glesMultiTexCoord5; }\n";
    GpuProgramCreateResult first;
    auto compiled = Build(SectionedText(vertex, kWhiteFragment), first);
    ASSERT_TRUE(compiled->IsSupported());
    // The first compile stores its binary in spite of the attribute limit, so the second build
    // does find a file and has to turn it down by itself.
    ASSERT_EQ(m_Caches.CacheFiles().size(), 1u);
    const std::string file = m_Caches.CacheFiles()[0];
    m_Recorder.Clear();
    m_Console.Clear();
    GpuProgramCreateResult second;
    auto again = Build(SectionedText(vertex, kWhiteFragment), second);
    EXPECT_TRUE(again->IsSupported());
    // The binary is dropped before it reaches the driver; the non-zero vertex shader shows that a
    // compile took its place.
    EXPECT_EQ(m_Recorder.Count("glProgramBinary"), 0);
    EXPECT_NE(again->GetVertexShader(0), 0u);
    // Counts occurrences in the console text, going on one character past each hit. Two would mean
    // that the cache attempt reported the limit as well as the compile.
    size_t reports = 0;
    for (size_t at = m_Console.GetText().find("too many vertex attributes"); at != std::string::npos;
         at = m_Console.GetText().find("too many vertex attributes", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u);

    // A binary the driver refuses after the attributes were bound for it: the compile that
    // follows binds nothing again, so the tangent keeps its one input and location.
    std::string tangent = "attribute vec4 _glesVertex; attribute vec4 _glesTANGENT;\n"
                          "void main() { gl_Position = _glesVertex + _glesTANGENT; }\n";
    GpuProgramCreateResult stored;
    auto storing = Build(SectionedText(tangent, kWhiteFragment), stored);
    ASSERT_EQ(m_Caches.CacheFiles().size(), 2u);
    // Changed only after the file was stored with the old format, so the driver is handed the
    // binary and refuses it. That is why one glProgramBinary call is expected here and none in the
    // part before.
    m_Recorder.Profile().binaryFormat = 0x9131;
    m_Recorder.Clear();
    GpuProgramCreateResult refused;
    auto recompiled = Build(SectionedText(tangent, kWhiteFragment), refused);
    EXPECT_EQ(m_Recorder.Count("glProgramBinary"), 1);
    EXPECT_NE(recompiled->GetVertexShader(0), 0u);
    // Each attribute appears once although two attempts were made, the load and the compile. A
    // second round of binding would add lines to this list and could move the tangent to input 8,
    // which is checked to be empty below.
    EXPECT_EQ(m_Recorder.CallsTo("glBindAttribLocation"),
              (std::vector<std::string>{"glBindAttribLocation(" + std::to_string(recompiled->GetGLProgram(0)) +
                                            ", 0, _glesVertex)",
                                        "glBindAttribLocation(" + std::to_string(recompiled->GetGLProgram(0)) +
                                            ", 5, _glesTANGENT)"}));
    EXPECT_EQ(refused.channels->GetSourceForInput(7), kShaderChannelTangent);
    EXPECT_EQ(refused.channels->GetSourceForInput(8), kShaderChannelNone);

    // A folder where the file should be: nothing is read, nothing written, nothing said.
    ASSERT_TRUE(DeleteFileOrDirectory(file));
    ASSERT_TRUE(CreateDirectoryIfMissing(file));
    m_Console.Clear();
    m_Recorder.Clear();
    GpuProgramCreateResult third;
    auto blocked = Build(SectionedText(vertex, kWhiteFragment), third);
    EXPECT_TRUE(blocked->IsSupported());
    // The one call is the fetch after the compile, made before the failure to write is known.
    EXPECT_EQ(m_Recorder.Count("glProgramBinary") + m_Recorder.Count("glGetProgramBinary"), 1)
        << "fetched to be stored, never loaded";
    EXPECT_TRUE(DirectoryExists(file));
    // Only the word "file" is looked for, because the attribute limit may still be reported by
    // this compile.
    EXPECT_EQ(m_Console.GetText().find("file"), std::string::npos) << m_Console.GetText();
}
