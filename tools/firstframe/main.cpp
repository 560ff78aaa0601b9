// The first frame: the engine's graphics started headless draw a picture and read it back.
//
//   ormel_firstframe [-gles2] [-size <width>x<height>] [-color <r>,<g>,<b>,<a>] <input.png> <output.png>
//
// The PNG becomes a Texture2D, drawn over the whole viewport as one immediate-mode quad
// through the fixed-function path: the texture point-filtered, times the constant colour
// (white unless given, each channel 0 to 1). The back buffer (the picture's size unless
// given, at most 4096 a side) is read and written as a PNG. The OpenGL ES 3 device draws it,
// or with -gles2 the OpenGL ES 2 device. Status 0 when the file is written, 1 when the
// picture cannot be read or the frame not drawn or written (with the reason), 2 for wrong
// arguments.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/CombinerWord.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
const int kLargestSide = 4096;

struct Request
{
    bool gles2 = false;
    int width = 0;
    int height = 0;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string input;
    std::string output;
};

// Whole text as a number within the range; false for anything else.
bool ParseInt(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || parsed < low || parsed > high)
        return false;
    value = (int)parsed;
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    return ParseInt(text.substr(0, x).c_str(), 1, kLargestSide, width) &&
           ParseInt(text.substr(x + 1).c_str(), 1, kLargestSide, height);
}

bool ParseColor(const std::string& text, float color[4])
{
    size_t start = 0;
    for (int channel = 0; channel < 4; ++channel)
    {
        const size_t comma = text.find(',', start);
        if ((channel < 3) != (comma != std::string::npos))
            return false;
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const float value = std::strtof(part.c_str(), &end);
        if (part.empty() || *end != 0 || !(value >= 0.0f && value <= 1.0f))
            return false;
        color[channel] = value;
        start = comma + 1;
    }
    return true;
}

bool ParseArguments(int argc, char** argv, Request& request)
{
    int files = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "-gles2")
            request.gles2 = true;
        else if (argument == "-size" && i + 1 < argc)
        {
            if (!ParseSize(argv[++i], request.width, request.height))
                return false;
        }
        else if (argument == "-color" && i + 1 < argc)
        {
            if (!ParseColor(argv[++i], request.color))
                return false;
        }
        else if (!argument.empty() && argument[0] != '-' && files < 2)
            (files++ == 0 ? request.input : request.output) = argument;
        else
            return false;
    }
    return files == 2;
}

void Fail(const std::string& what)
{
    std::fprintf(stderr, "ormel_firstframe: %s\n", what.c_str());
}

struct ObjectDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};

// The picture drawn over the viewport and read back: false with the reason printed when it
// cannot be.
bool DrawFirstFrame(const Request& request)
{
    std::string bytes;
    if (!ReadFileToString(request.input, bytes))
    {
        Fail(request.input + ": cannot be read");
        return false;
    }
    std::unique_ptr<Texture2D, ObjectDeleter> texture(CreateTexture2DObject(kMemTexture));
    std::string failure;
    if (!DecodePNGIntoTexture(*texture, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &failure))
    {
        Fail(request.input + ": " + failure);
        return false;
    }
    const int width = request.width != 0 ? request.width : texture->GetDataWidth();
    const int height = request.height != 0 ? request.height : texture->GetDataHeight();
    if (width > kLargestSide || height > kLargestSide)
    {
        Fail(request.input + ": a picture of " + std::to_string(width) + " x " + std::to_string(height) +
             " is larger than the frame may be");
        return false;
    }

    apple::SetHeadlessGLESSurfaceSize(width, height);
    apple::SetRenderingAPIChoice(request.gles2 ? apple::kRenderingAPIOpenGLES2 : apple::kRenderingAPIOpenGLES3);
    if (!InitializeGfxDevice())
    {
        Fail(std::string("no graphics device: ") + apple::GetGLESContextFailure());
        return false;
    }
    bool written = false;
    {
        // A context without a surface of its own draws into a back buffer of the device's.
        std::unique_ptr<GLESOffscreenBackBuffer> backBuffer;
        if (!apple::HasGLESSurface())
            backBuffer = std::make_unique<GLESOffscreenBackBuffer>(width, height);

        GfxDevice& device = GetGfxDevice();
        texture->Apply(false, false);
        texture->SetFilterMode(kTexFilterNearest);
        texture->SetWrapMode(kTexWrapClamp);

        device.BeginFrame();
        device.SetViewport(0, 0, width, height);
        device.DisableScissor();
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        device.SetColor(request.color);

        // One stage: the texture times the stage's constant colour.
        Glintmark::TextureBinding stage;
        stage.colorCombiner = stage.alphaCombiner =
            (1u << 24) | ((uint32_t)kCombinerSourceTexture << 16) | ((uint32_t)kCombinerModulate << 8) |
            (uint32_t)kCombinerSourceConstant;
        TextureCombiners* combiners = device.CreateTextureCombiners(1, &stage, nullptr, false, false);
        TextureStageRecord record;
        record.textureID = texture->GetTextureID();
        record.flags = (uint32_t)kTexDim2D | kTextureStageIdentityMatrix;
        Matrix4x4SetIdentity(record.matrix);
        const Vector4f stageColor(request.color[0], request.color[1], request.color[2], request.color[3]);
        static_cast<GfxThreadableDevice&>(device).SetTextureCombinersThreadable(combiners, &record, &stageColor);

        // The quad's corners in clip space; the picture's first row is its bottom.
        const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const float* corner : corners)
        {
            device.ImmediateTexCoordAll(corner[2], corner[3], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
        device.ImmediateEnd();

        ImageBuffer frame(width, height, kTexFormatRGBA32);
        if (!device.ReadbackImage(frame, 0, 0, width, height, 0, 0))
            Fail("the back buffer cannot be read");
        else if (!(written = EncodePNGToFile(frame, request.output)))
            Fail(request.output + ": cannot be written");
        device.EndFrame();
        device.PresentFrame(nullptr);
        device.DeleteTextureCombiners(combiners);
        texture.reset();
    }
    DestroyGfxDevice();
    return written;
}
} // namespace

int main(int argc, char** argv)
{
    // Before the engine's memory manager: the graphics driver's libraries keep what they
    // allocate as they load until after the manager has ended.
    apple::LoadGLESDriver();
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    RunClassInitHooks();
    int status = 0;
    {
        Request request;
        if (!ParseArguments(argc, argv, request))
        {
            std::fprintf(stderr, "usage: %s [-gles2] [-size <width>x<height>] [-color <r>,<g>,<b>,<a>] "
                                 "<input.png> <output.png>\n",
                         argc > 0 ? argv[0] : "ormel_firstframe");
            status = 2;
        }
        else if (!DrawFirstFrame(request))
        {
            status = 1;
        }
    }
    apple::DestroyGLESContext();
    EngineProcessTeardown();
    return status;
}
