// The game's start-up as a player meets it, each start a process of its own (the engine starts
// once a process): `ormel_player -batchmode -bundle <game> -frames 1` on the game's bundle (the
// data builder's -game) from its start to its first presented frame, against a bare program
// (game_startup_bare, bench/Player/StartupBare.cpp) that opens the same EGL surface, uploads the
// same textures and presents one frame. The player's first presented frame is the splash screen's
// launch image, presented between the graphics' start and the first level (Classes/UI/SplashScreen.h);
// the engine's own first frame (the first scene's) comes after the level has loaded and is
// reported beside it. Every frame is drawn (ORMEL_DRAW_EVERY_FRAME=1: a presented frame is a
// rasterised one) and each side marks its present once its drawing has finished
// (Classes/MeasureMarks.h); the time is the parent's, from the process's start.
//
// The textures are the ones the first frames draw with: this program starts the engine in its own
// process first, through the player delegate's steps, with the OpenGL ES entry points wrapped from
// before the graphics start, so that every texture's uploads are noted as they come; the draws and
// framebuffer stretches of the splash screen and of the engine's first frame name the textures
// they read, and those are written for the bare program (support/StartupTextures.h), with the
// splash's picture beside this program (bench_game_startup.png).
//
// A start keeps a save folder of its own from run to run (the game's preferences and the program
// binaries' cache, as a device keeps them; a run of one frame stays on the intro, so every start is
// the same); the first-ever start, on an empty folder, is reported beside it.
//
// The goal: the player's time to its first frame at most twice the bare program's, on pairs of
// runs (one of each, the order swapped from pair to pair; the median of the pairs' ratios), as
// bench/common/PairedRatio.h pairs shorter subjects. Beside it, without goals: each side's time to
// its present and its whole run to its exit, the bare program uploading every texture the engine
// had uploaded by its first frame, the time to the hub ("InteractiveInterface", entered through the
// loading scene from the first scene as the race replay's driver takes a bundle to its level) and to
// a race's first frame ("StarRing" on the autopilot).
//
//   bench_game_startup [pairs]   (default 15 pairs, 7 runs of each other row; the arguments
//                                 tools/bench.sh gives every program, "--...", are passed over)
#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/OrmelAppController.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/DisplaySurface.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Classes/UI/SplashScreen.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Misc/LevelFiles.h"
#include "bench/common/MeasuredProcess.h"
#include "bench/common/RatioMain.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/SharedApplication.h"
#include "support/StartupTextures.h"

namespace gamestartup
{
namespace textures = ormel::bench::startuptextures;

const char* const kName = "bench_game_startup";
const int kWidth = 1136;
const int kHeight = 640;
const double kRunSeconds = 300.0;

// ---- The uploads, noted through the entry points ---------------------------------------------

GLESFunctions s_Real;
// Each texture's uploads by name, while it lives.
std::map<GLuint, textures::Texture> s_Textures;
// Textures whose uploads the file cannot carry (a format it has no size for, pixels from a
// buffer object or with row lengths), by name.
std::set<GLuint> s_Unsupported;
GLenum s_ActiveUnit = GL_TEXTURE0;
std::map<std::pair<GLenum, GLenum>, GLuint> s_Bound;
GLint s_UnpackAlignment = 4;
// The unpack row length and skips by name: an upload is carried only while all are 0.
std::map<GLenum, GLint> s_UnpackLayout;
bool s_Marking = false;
// The textures the first frames drew with, as they were when drawn (a texture may go after).
std::map<GLuint, textures::Texture> s_Drawn;
long s_UnsupportedDrawn = 0;
long s_MarkedDraws = 0;
// The framebuffer bound for reading, and the texture at each framebuffer's first colour attachment.
GLuint s_ReadFramebuffer = 0;
std::map<GLuint, GLuint> s_ColourAttachments;

void MarkDrawnTexture(GLuint name)
{
    if (name == 0 || s_Drawn.count(name) != 0)
        return;
    auto found = s_Textures.find(name);
    if (found == s_Textures.end() || s_Unsupported.count(name) != 0)
        ++s_UnsupportedDrawn;
    else
        s_Drawn[name] = found->second;
}

GLenum TextureTargetOf(GLenum target)
{
    return target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z ? GL_TEXTURE_CUBE_MAP
                                                                                                : target;
}

// The texture the upload reaches, with its record; null when none is bound or the target is
// not one the file carries.
textures::Texture* Bound(GLenum target, GLuint& name)
{
    const GLenum textureTarget = TextureTargetOf(target);
    auto found = s_Bound.find({s_ActiveUnit, textureTarget});
    name = found != s_Bound.end() ? found->second : 0;
    if (name == 0)
        return nullptr;
    if (textureTarget != GL_TEXTURE_2D && textureTarget != GL_TEXTURE_CUBE_MAP)
    {
        s_Unsupported.insert(name);
        return nullptr;
    }
    textures::Texture& texture = s_Textures[name];
    texture.target = textureTarget;
    return &texture;
}

bool UnpacksFromClientMemory()
{
    GLint buffer = 0;
    s_Real.glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &buffer);
    return buffer == 0 && std::all_of(s_UnpackLayout.begin(), s_UnpackLayout.end(),
                                      [](const auto& entry) { return entry.second == 0; });
}

void Note(GLenum target, textures::Upload upload, const void* pixels, size_t bytes, bool sized)
{
    GLuint name = 0;
    textures::Texture* texture = Bound(target, name);
    if (texture == nullptr)
        return;
    if (!sized || !UnpacksFromClientMemory())
    {
        s_Unsupported.insert(name);
        return;
    }
    upload.target = target;
    upload.alignment = (uint32_t)s_UnpackAlignment;
    if (pixels != nullptr)
        upload.data.assign((const uint8_t*)pixels, (const uint8_t*)pixels + bytes);
    // A level specified again replaces what was uploaded to it before.
    if (upload.kind == textures::kImage || upload.kind == textures::kCompressedImage)
        std::erase_if(texture->uploads, [&](const textures::Upload& earlier) {
            return earlier.target == upload.target && earlier.level == upload.level &&
                   earlier.kind != textures::kParameter && earlier.kind != textures::kGenerateMipmap;
        });
    texture->uploads.push_back(std::move(upload));
}

void GL_APIENTRY HookActiveTexture(GLenum unit)
{
    s_ActiveUnit = unit;
    s_Real.glActiveTexture(unit);
}
void GL_APIENTRY HookBindTexture(GLenum target, GLuint name)
{
    s_Bound[{s_ActiveUnit, target}] = name;
    s_Real.glBindTexture(target, name);
}
void GL_APIENTRY HookDeleteTextures(GLsizei count, const GLuint* names)
{
    for (GLsizei i = 0; i < count; ++i)
    {
        s_Textures.erase(names[i]);
        s_Unsupported.erase(names[i]);
        for (auto& [binding, bound] : s_Bound)
            if (bound == names[i])
                bound = 0;
    }
    s_Real.glDeleteTextures(count, names);
}
void GL_APIENTRY HookPixelStorei(GLenum name, GLint value)
{
    if (name == GL_UNPACK_ALIGNMENT)
        s_UnpackAlignment = value;
    else if (name == GL_UNPACK_ROW_LENGTH || name == GL_UNPACK_SKIP_ROWS || name == GL_UNPACK_SKIP_PIXELS)
        s_UnpackLayout[name] = value;
    s_Real.glPixelStorei(name, value);
}
void GL_APIENTRY HookTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                                GLint border, GLenum format, GLenum type, const void* pixels)
{
    textures::Upload upload;
    upload.kind = textures::kImage;
    upload.level = (uint32_t)level;
    upload.internalFormat = (uint32_t)internalFormat;
    upload.width = (uint32_t)width;
    upload.height = (uint32_t)height;
    upload.format = format;
    upload.type = type;
    const uint64_t bytes = textures::ImageBytes(upload.width, upload.height, format, type, (uint32_t)s_UnpackAlignment);
    Note(target, std::move(upload), pixels, (size_t)bytes, bytes != 0 || width == 0 || height == 0);
    s_Real.glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void GL_APIENTRY HookTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                   GLenum format, GLenum type, const void* pixels)
{
    textures::Upload upload;
    upload.kind = textures::kSubImage;
    upload.level = (uint32_t)level;
    upload.x = (uint32_t)x;
    upload.y = (uint32_t)y;
    upload.width = (uint32_t)width;
    upload.height = (uint32_t)height;
    upload.format = format;
    upload.type = type;
    const uint64_t bytes = textures::ImageBytes(upload.width, upload.height, format, type, (uint32_t)s_UnpackAlignment);
    Note(target, std::move(upload), pixels, (size_t)bytes, bytes != 0 && pixels != nullptr);
    s_Real.glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
void GL_APIENTRY HookCompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                          GLsizei height, GLint border, GLsizei size, const void* data)
{
    textures::Upload upload;
    upload.kind = textures::kCompressedImage;
    upload.level = (uint32_t)level;
    upload.internalFormat = internalFormat;
    upload.width = (uint32_t)width;
    upload.height = (uint32_t)height;
    Note(target, std::move(upload), data, (size_t)size, data != nullptr && size >= 0);
    s_Real.glCompressedTexImage2D(target, level, internalFormat, width, height, border, size, data);
}
void GL_APIENTRY HookCompressedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                                             GLsizei height, GLenum format, GLsizei size, const void* data)
{
    textures::Upload upload;
    upload.kind = textures::kCompressedSubImage;
    upload.level = (uint32_t)level;
    upload.x = (uint32_t)x;
    upload.y = (uint32_t)y;
    upload.width = (uint32_t)width;
    upload.height = (uint32_t)height;
    upload.format = format;
    Note(target, std::move(upload), data, (size_t)size, data != nullptr && size >= 0);
    s_Real.glCompressedTexSubImage2D(target, level, x, y, width, height, format, size, data);
}
void GL_APIENTRY HookGenerateMipmap(GLenum target)
{
    textures::Upload upload;
    upload.kind = textures::kGenerateMipmap;
    Note(target, std::move(upload), nullptr, 0, true);
    s_Real.glGenerateMipmap(target);
}
void GL_APIENTRY HookTexParameteri(GLenum target, GLenum name, GLint value)
{
    textures::Upload upload;
    upload.kind = textures::kParameter;
    upload.x = name;
    upload.y = (uint32_t)value;
    Note(target, std::move(upload), nullptr, 0, true);
    s_Real.glTexParameteri(target, name, value);
}

// The textures the current program samples: each sampler uniform's unit and the texture bound
// there for the sampler's target.
void MarkSampledTextures()
{
    GLint program = 0;
    s_Real.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program == 0)
        return;
    ++s_MarkedDraws;
    GLint uniforms = 0;
    s_Real.glGetProgramiv((GLuint)program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint i = 0; i < uniforms; ++i)
    {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        s_Real.glGetActiveUniform((GLuint)program, (GLuint)i, sizeof(name), &length, &size, &type, name);
        GLenum target = 0;
        switch (type)
        {
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW: target = GL_TEXTURE_2D; break;
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW: target = GL_TEXTURE_CUBE_MAP; break;
        case GL_SAMPLER_3D: target = GL_TEXTURE_3D; break;
        case GL_SAMPLER_2D_ARRAY:
        case GL_SAMPLER_2D_ARRAY_SHADOW: target = GL_TEXTURE_2D_ARRAY; break;
        default: continue;
        }
        std::string base(name, (size_t)length);
        if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
            base.resize(base.size() - 3);
        for (GLint element = 0; element < size; ++element)
        {
            const std::string uniform = size > 1 ? base + "[" + std::to_string(element) + "]" : base;
            const GLint location = s_Real.glGetUniformLocation((GLuint)program, uniform.c_str());
            GLint unit = 0;
            if (location >= 0)
                ::glGetUniformiv((GLuint)program, location, &unit);
            auto found = s_Bound.find({(GLenum)(GL_TEXTURE0 + unit), target});
            if (found != s_Bound.end())
                MarkDrawnTexture(found->second);
        }
    }
}
void GL_APIENTRY HookDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    if (s_Marking)
        MarkSampledTextures();
    s_Real.glDrawElements(mode, count, type, indices);
}
void GL_APIENTRY HookDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (s_Marking)
        MarkSampledTextures();
    s_Real.glDrawArrays(mode, first, count);
}

// The programs linked and the shaders compiled before the first present, with the sources seen
// more than once (the same stage's text compiled again).
long s_Links = 0;
long s_Compiles = 0;
std::map<std::string, int> s_Sources;
void GL_APIENTRY HookShaderSource(GLuint shader, GLsizei count, const GLchar* const* texts, const GLint* lengths)
{
    std::string source;
    for (GLsizei i = 0; i < count; ++i)
        source += lengths != nullptr && lengths[i] >= 0 ? std::string(texts[i], (size_t)lengths[i]) : std::string(texts[i]);
    ++s_Sources[source];
    s_Real.glShaderSource(shader, count, texts, lengths);
}
void GL_APIENTRY HookCompileShader(GLuint shader)
{
    ++s_Compiles;
    s_Real.glCompileShader(shader);
}
void GL_APIENTRY HookLinkProgram(GLuint program)
{
    ++s_Links;
    s_Real.glLinkProgram(program);
}

void GL_APIENTRY HookBindFramebuffer(GLenum target, GLuint framebuffer)
{
    if (target == GL_FRAMEBUFFER || target == GL_READ_FRAMEBUFFER)
        s_ReadFramebuffer = framebuffer;
    s_Real.glBindFramebuffer(target, framebuffer);
}
void GL_APIENTRY HookFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
                                          GLint level)
{
    if (attachment == GL_COLOR_ATTACHMENT0)
    {
        GLint bound = 0;
        s_Real.glGetIntegerv(target == GL_DRAW_FRAMEBUFFER ? GL_DRAW_FRAMEBUFFER_BINDING : GL_READ_FRAMEBUFFER_BINDING,
                             &bound);
        s_ColourAttachments[(GLuint)bound] = texture;
    }
    s_Real.glFramebufferTexture2D(target, attachment, textureTarget, texture, level);
}
// A stretch from a framebuffer over a texture draws with that texture.
void GL_APIENTRY HookBlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                     GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter)
{
    if (s_Marking && s_ReadFramebuffer != 0)
    {
        ++s_MarkedDraws;
        auto found = s_ColourAttachments.find(s_ReadFramebuffer);
        if (found != s_ColourAttachments.end())
            MarkDrawnTexture(found->second);
    }
    s_Real.glBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

void InstallUploadHooks()
{
    s_Real = gGL;
    gGL.glShaderSource = HookShaderSource;
    gGL.glCompileShader = HookCompileShader;
    gGL.glLinkProgram = HookLinkProgram;
    gGL.glBindFramebuffer = HookBindFramebuffer;
    gGL.glFramebufferTexture2D = HookFramebufferTexture2D;
    gGL.glBlitFramebuffer = HookBlitFramebuffer;
    gGL.glActiveTexture = HookActiveTexture;
    gGL.glBindTexture = HookBindTexture;
    gGL.glDeleteTextures = HookDeleteTextures;
    gGL.glPixelStorei = HookPixelStorei;
    gGL.glTexImage2D = HookTexImage2D;
    gGL.glTexSubImage2D = HookTexSubImage2D;
    gGL.glCompressedTexImage2D = HookCompressedTexImage2D;
    gGL.glCompressedTexSubImage2D = HookCompressedTexSubImage2D;
    gGL.glGenerateMipmap = HookGenerateMipmap;
    gGL.glTexParameteri = HookTexParameteri;
    gGL.glDrawElements = HookDrawElements;
    gGL.glDrawArrays = HookDrawArrays;
}

int Quiet(int, const char*, va_list)
{
    return 0;
}

bool Write(const std::vector<textures::Texture>& list, const std::string& path, std::string& error)
{
    const std::string encoded = textures::Encode(list);
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    return written || (error = "the textures cannot be written to " + path, false);
}

// Starts the engine on the bundle as the player does, runs its first frame (the one rendered at
// launch and the first tick's, which presents) noting what it draws with, and writes those
// textures to `path`, every texture uploaded by then to `everyPath` and the frame to `picture`.
bool CaptureFirstFrameTextures(const std::string& bundle, const std::string& path, const std::string& everyPath,
                               const std::string& picture, std::string& error)
{
    InstallUploadHooks();
    apple::LoadGLESDriver();
    EngineProcessSetup();
    StartScriptRuntime();
    if (std::getenv("ORMEL_BENCH_LOG") == nullptr)
        SetConsoleOutputHook(Quiet);
    apple::SetApplicationBundlePath(bundle);
    ShellSetScreenSizeOption(0, 0);
    // The player delegate's steps: the launch with the views and the splash screen, the graphics,
    // the splash's launch image presented (the program's first frame).
    ShellLaunchApplication(false, nullptr);
    CreateMainDisplayView();
    CreateViewHierarchy();
    ShellStartApplicationGraphics();
    s_Marking = true;
    DrawSplashScreen();
    s_Marking = false;
    // The splash's picture, from the main display's system surface it was drawn into.
    ImageBuffer pixels(kWidth, kHeight, kTexFormatRGBA32);
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    bool read = main != nullptr && main->SurfaceGLES() != nullptr;
    if (read)
    {
        s_Real.glBindFramebuffer(GL_FRAMEBUFFER, main->SurfaceGLES()->systemFramebuffer);
        s_Real.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        for (int y = 0; y < kHeight; ++y)
            s_Real.glReadPixels(0, y, kWidth, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.RowPointer(y));
        read = s_Real.glGetError() == GL_NO_ERROR && EncodePNGToFile(pixels, picture);
        GetGfxDevice().InvalidateState();
    }
    const long splashDraws = s_MarkedDraws;
    // Then the first level and the engine's own first frame, which the player presents next.
    ShellLoadFirstLevel();
    ShellCreateDisplayLink();
    s_Marking = true;
    const bool ran = ShellRenderFirstFrame();
    s_Marking = false;
    const std::string level = GetLoadedLevelName();
    std::printf("the splash's launch image: %ld draws; the engine's first frame (scene \"%s\"): %ld draws\n",
                splashDraws, level.c_str(), s_MarkedDraws - splashDraws);
    std::vector<textures::Texture> drawn, uploaded;
    size_t uploadedBytes = 0;
    for (const auto& [name, texture] : s_Textures)
        if (s_Unsupported.count(name) == 0)
        {
            uploaded.push_back(texture);
            for (const textures::Upload& upload : texture.uploads)
            {
                uploadedBytes += upload.data.size();
                if (std::getenv("ORMEL_BENCH_LIST_TEXTURES") != nullptr && upload.kind != textures::kParameter)
                    std::printf("  texture %u: kind %u level %u %u x %u format 0x%x type 0x%x, %zu bytes\n", name,
                                upload.kind, upload.level, upload.width, upload.height,
                                upload.format != 0 ? upload.format : upload.internalFormat, upload.type,
                                upload.data.size());
            }
        }
    size_t bytes = 0;
    const long unsupported = s_UnsupportedDrawn;
    for (const auto& [name, texture] : s_Drawn)
    {
        drawn.push_back(texture);
        for (const textures::Upload& upload : texture.uploads)
            bytes += upload.data.size();
    }
    SetConsoleOutputHook(nullptr);
    std::printf("the first frames: %zu textures drawn with, %zu of them uploaded again by the bare program (%.2f MB), %ld "
                "it cannot carry; %zu textures uploaded by the engine's first frame (%.2f MB)\n",
                s_Drawn.size() + (size_t)unsupported, drawn.size(), (double)bytes / 1e6, unsupported, s_Textures.size(),
                (double)uploadedBytes / 1e6);
    int repeated = 0;
    for (const auto& [source, times] : s_Sources)
        repeated += times - 1;
    std::printf("before it: %ld programs linked, %ld shaders compiled (%zu distinct texts, %d compiled again)\n",
                s_Links, s_Compiles, s_Sources.size(), repeated);
    std::printf("the first frame's picture: %s\n", picture.c_str());
    ShellShutdown();
    ShellEndApplication();
    if (!ran || !read)
        return (error = "the engine's first frame did not run or cannot be read", false);
    return Write(drawn, path, error) && Write(uploaded, everyPath, error);
}

// A fresh save for a run: the device's preferences and documents in an empty folder.
std::vector<std::string> FreshSave(const std::filesystem::path& save)
{
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    return {"XDG_CONFIG_HOME=" + save.string(), "XDG_DATA_HOME=" + save.string(), "XDG_CACHE_HOME=" + save.string(),
            "LANGUAGE=en", "ORMEL_DRAW_EVERY_FRAME=1"};
}

// Stops at the first present of the level: any present when empty, the first with a level loaded
// (the engine's first frame, after the splash screen's) for "*".
std::function<bool(const ormel::bench::ProcessRun&, const std::string&)> PresentOf(const std::string& wanted)
{
    return [wanted](const ormel::bench::ProcessRun& run, const std::string& line) {
        double seconds = 0.0;
        std::string level;
        return ormel::bench::ReadPresentMark(line, run.startNanoseconds, seconds, level) &&
               (wanted.empty() || level == wanted || (wanted == "*" && !level.empty()));
    };
}

void Report(FILE* summary, const std::string& what, double value, double goal)
{
    ormel::bench::ReportValue(summary, kName, what, value, goal);
}
} // namespace gamestartup

int main(int argc, char** argv)
{
    using namespace gamestartup;
    namespace bench = ormel::bench;
    const int pairs = argc > 1 && argv[1][0] != '-' ? std::max(1, std::atoi(argv[1])) : 15;
    const int otherRuns = std::max(3, pairs / 2);
    const std::filesystem::path work = std::filesystem::temp_directory_path() / kName;
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const std::string bundle = (work / "bundle").string();
    const std::string builder = bench::ProgramBesideThisOne(ORMEL_DATABUILDER_PROGRAM);
    if (std::system(("'" + builder + "' -game '" + bundle + "' > /dev/null").c_str()) != 0)
    {
        std::fprintf(stderr, "%s: the data builder failed on %s\n", kName, bundle.c_str());
        return 1;
    }
    const std::string texturesFile = (work / "first_frame.textures").string();
    const std::string everyTextureFile = (work / "uploaded_before_first_frame.textures").string();
    std::string error;
    {
        // The capture's own save, as fresh as each run's.
        const std::vector<std::string> save = FreshSave(work / "capture_save");
        for (const std::string& variable : save)
        {
            const size_t equals = variable.find('=');
            setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
        if (!CaptureFirstFrameTextures(bundle, texturesFile, everyTextureFile,
                                       (std::filesystem::current_path() / (std::string(kName) + ".png")).string(),
                                       error))
        {
            std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
            return 1;
        }
    }
    const std::string player = bench::ProgramBesideThisOne(ORMEL_PLAYER_PROGRAM);
    const std::string bare = bench::ProgramBesideThisOne(ORMEL_STARTUP_BARE_PROGRAM);
    const std::filesystem::path save = work / "save";
    const double loadBefore = bench::LoadAverage();

    // Each start on a save of the run's own: a returning start keeps the folder its first start
    // filled (the game's preferences and the program-binary cache, as a device keeps them; a start
    // that presents one frame stays on the intro, so the game starts the same way every time), a
    // first start has an empty one. The bare program's runs take the kept folder too.
    const std::filesystem::path kept = work / "kept";
    const std::vector<std::string> keptSave = FreshSave(kept);
    auto start = [&](bool first, bool stopAtPresent) {
        return bench::RunMeasured({player, "-batchmode", "-bundle", bundle, "-frames", "1"},
                                  first ? FreshSave(save) : keptSave, kRunSeconds,
                                  stopAtPresent ? PresentOf("") : nullptr);
    };
    auto runBare = [&](const std::string& file, bool stopAtPresent) {
        return bench::RunMeasured({bare, file}, keptSave, kRunSeconds, stopAtPresent ? PresentOf("") : nullptr);
    };
    int failed = 0;
    auto check = [&](const bench::ProcessRun& run) {
        if (!run.ok)
        {
            std::fprintf(stderr, "%s: %s\n", kName, run.error.c_str());
            ++failed;
        }
        return run.ok;
    };
    // The subject against a bare program in pairs, the order swapped from pair to pair: the
    // pairs' ratios of the times to the present, and each side's times.
    struct Paired
    {
        std::vector<double> ratios, subject, baseline;
    };
    auto pairUp = [&](int count, const std::function<bench::ProcessRun()>& subject,
                      const std::function<bench::ProcessRun()>& baseline) {
        Paired paired;
        for (int pair = 0; pair < count; ++pair)
        {
            bench::ProcessRun first = pair % 2 == 0 ? subject() : baseline();
            bench::ProcessRun second = pair % 2 == 0 ? baseline() : subject();
            const bench::ProcessRun& engine = pair % 2 == 0 ? first : second;
            const bench::ProcessRun& plain = pair % 2 == 0 ? second : first;
            if (!check(engine) || !check(plain) || plain.markSeconds <= 0.0)
                continue;
            paired.ratios.push_back(engine.markSeconds / plain.markSeconds);
            paired.subject.push_back(engine.markSeconds);
            paired.baseline.push_back(plain.markSeconds);
        }
        return paired;
    };
    // The first start fills the kept folder; one of each first, untimed, puts the files' pages in
    // the system's cache.
    check(start(false, false));
    check(runBare(texturesFile, false));
    const Paired returning = pairUp(pairs, [&] { return start(false, true); }, [&] { return runBare(texturesFile, true); });
    const Paired firstStart = pairUp(otherRuns, [&] { return start(true, true); }, [&] { return runBare(texturesFile, true); });
    // The bare program uploading every texture the engine had uploaded by its first present (the
    // first frame draws with few or none of them).
    const Paired every =
        pairUp(otherRuns, [&] { return start(false, true); }, [&] { return runBare(everyTextureFile, true); });
    // The whole runs to their exits, and the engine's own first frame after the splash screen.
    std::vector<double> playerWhole, bareWhole, engineFrame;
    for (int run = 0; run < otherRuns; ++run)
    {
        bench::ProcessRun engine = start(false, false);
        bench::ProcessRun plain = runBare(texturesFile, false);
        bench::ProcessRun frame = bench::RunMeasured({player, "-batchmode", "-bundle", bundle, "-frames", "1"}, keptSave,
                                                     kRunSeconds, PresentOf("*"));
        if (check(engine) && check(plain) && check(frame))
        {
            playerWhole.push_back(engine.wholeSeconds);
            bareWhole.push_back(plain.wholeSeconds);
            engineFrame.push_back(frame.markSeconds);
        }
    }
    // The hub and a race, each from the process's start to its first presented frame, on the kept
    // folder (the race replay's driver leaves the game's preferences as they were).
    std::vector<double> hub, race;
    for (int run = 0; run < otherRuns; ++run)
        for (auto [level, times] : {std::pair{"InteractiveInterface", &hub}, std::pair{"StarRing", &race}})
        {
            bench::ProcessRun reached =
                bench::RunMeasured({player, "-batchmode", "-bundle", bundle, "-autopilot", "-level", level}, keptSave,
                                   kRunSeconds, PresentOf(level));
            if (check(reached))
                times->push_back(reached.markSeconds);
        }
    const double loadAfter = bench::LoadAverage();

    FILE* summary = nullptr;
    if (const char* path = std::getenv("ORMEL_BENCH_SUMMARY"); path != nullptr && *path != '\0')
        summary = std::fopen(path, "a");
    std::printf("\nstart-up, each a process (load %.1f before, %.1f after):\n", loadBefore, loadAfter);
    std::printf("  pairs' ratios: quartiles %.2f to %.2f over %zu pairs\n", bench::QuantileOf(returning.ratios, 0.25),
                bench::QuantileOf(returning.ratios, 0.75), returning.ratios.size());
    Report(summary, "StartupToFirstFrame / BareSurfaceTexturesAndPresent (paired processes)",
           bench::QuantileOf(returning.ratios, 0.5), 2.0);
    Report(summary, "StartupToFirstFrame (ms, median)", 1e3 * bench::QuantileOf(returning.subject, 0.5), 0.0);
    Report(summary, "BareSurfaceTexturesAndPresent (ms, median)", 1e3 * bench::QuantileOf(returning.baseline, 0.5), 0.0);
    Report(summary, "FirstEverStartToFirstFrame / BareSurfaceTexturesAndPresent (paired processes)",
           bench::QuantileOf(firstStart.ratios, 0.5), 0.0);
    Report(summary, "FirstEverStartToFirstFrame (ms, median)", 1e3 * bench::QuantileOf(firstStart.subject, 0.5), 0.0);
    Report(summary, "StartupToFirstFrame / BareUploadingEveryTextureUploadedBeforeIt (paired processes)",
           bench::QuantileOf(every.ratios, 0.5), 0.0);
    Report(summary, "StartupToTheEnginesFirstFrame (ms, median)", 1e3 * bench::QuantileOf(engineFrame, 0.5), 0.0);
    Report(summary, "StartupWholeRunOfOneFrame (ms, median)", 1e3 * bench::QuantileOf(playerWhole, 0.5), 0.0);
    Report(summary, "BareWholeRun (ms, median)", 1e3 * bench::QuantileOf(bareWhole, 0.5), 0.0);
    Report(summary, "StartupToHubFirstFrame (ms, median)", 1e3 * bench::QuantileOf(hub, 0.5), 0.0);
    Report(summary, "StartupToRaceFirstFrame (ms, median)", 1e3 * bench::QuantileOf(race, 0.5), 0.0);
    if (failed != 0)
        bench::Summarise(summary, kName, std::to_string(failed) + " run(s) failed", 0.0, true, "works", false);
    if (summary != nullptr)
        std::fclose(summary);
    if (failed != 0)
    {
        std::fprintf(stderr, "%d run(s) failed; the bundle and the textures are in %s\n", failed, work.c_str());
        return 1;
    }
    std::filesystem::remove_all(work);
    return 0;
}
