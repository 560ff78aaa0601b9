/*
 * Chooses and builds the graphics device, and keeps the process-wide hooks and small calculations
 * that devices share. Start-up turns the shell's choice into a kind and flags, and CreateGfxDevice
 * then either makes the real device at once or puts a client with a worker in front of it. The
 * reload, window and clear routines sit in plain statics without a lock, and one that was not
 * installed is skipped. The light and texture-stage routines write through the device they are
 * given or the real one.
 */
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include <cmath>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
GraphicsResourceReloaders s_Reloaders;
bool s_RecordingDeviceCreation = false;
WindowRectSetter s_WindowRectSetter = nullptr;
ClearQuadRoutine s_ClearQuadRoutine = nullptr;

// v rotated by the view matrix without its translation.
Vector3f RotateByView(const Matrix4x4f& view, const Vector3f& v)
{
    // Get takes row, then column. Column 3 holds the translation, which ComputeVertexLight adds
    // itself for positions and leaves out for directions.
    return Vector3f(view.Get(0, 0) * v.x + view.Get(0, 1) * v.y + view.Get(0, 2) * v.z,
                    view.Get(1, 0) * v.x + view.Get(1, 1) * v.y + view.Get(1, 2) * v.z,
                    view.Get(2, 0) * v.x + view.Get(2, 1) * v.y + view.Get(2, 2) * v.z);
}

void Call(void (*function)())
{
    if (function != nullptr)
        function();
}
} // namespace

bool InitializeGfxDevice()
{
    // A repeated call ends here, so neither the device nor the pre-pass capability is worked out
    // again.
    if (IsGfxDevicePresent())
        return true;
    // The flags include kGfxCreateDirectly, so the zero ring size and null block passed below are
    // not used.
    int flags = ComputeGfxDeviceCreationFlags(apple::GetProcessorCount(), IsInteractiveSession());
    GfxRendererKind kind = RendererKindFromAPIChoice(apple::GetRenderingAPIChoice());
    GfxDevice* device = CreateGfxDevice(kind, flags, 0, nullptr);
    SetGfxDevice(device);
    // This must follow creation, because making a device fills the capabilities the test reads.
    gGraphicsCaps.hasPrePassRenderLoop = IsPrePassRenderLoopSupported(gGraphicsCaps, apple::GetPhysicalMemoryMB());
    return device != nullptr;
}

GfxRendererKind RendererKindFromAPIChoice(int choice)
{
    switch (choice)
    {
    case apple::kRenderingAPIOpenGLES2:
        return kGfxRendererOpenGLES20;
    case apple::kRenderingAPIOpenGLES3:
        return kGfxRendererOpenGLES30;
    case apple::kRenderingAPIMetal:
        return kGfxRendererMetal;
    // kGfxRendererNone makes CreateRealGfxDevice return null, which InitializeGfxDevice reports as
    // false.
    default:
        return kGfxRendererNone;
    }
}

int ComputeGfxDeviceCreationFlags(int processorCount, bool interactive)
{
    // Two processors in an interactive run give 4 | 1 = 5, one processor gives 4. CreateGfxDevice
    // tests the direct bit first, so with either value it makes no client.
    int flags = kGfxCreateDirectly;
    if (processorCount > 1 && interactive)
        flags |= kGfxCreateThreaded;
    return flags;
}

GfxDevice* CreateGfxDevice(GfxRendererKind kind, int flags, size_t ringSize, void* sharedBlock)
{
    // The direct path leaves before the threading mode is touched and before the ring arguments
    // are checked.
    if (flags & kGfxCreateDirectly)
        return CreateRealGfxDevice(kind, (flags & kGfxCreatePassedOn) != 0);

    const bool threaded = (flags & kGfxCreateThreaded) != 0;
    const bool noLocalWorker = (flags & kGfxCreateNoLocalWorker) != 0;
    // Commands in a ring that nothing reads would wait for room for ever; without a worker
    // and without a ring there is nothing to forward to.
    if (threaded && !noLocalWorker && (flags & kGfxCreateWorkerWithoutThread))
    {
        ErrorString("GfxDevice: a threaded device client needs its worker's thread");
        return nullptr;
    }
    if (noLocalWorker && (!threaded || sharedBlock == nullptr))
    {
        ErrorString("GfxDevice: a device client without a worker of its own needs a threaded ring in a shared block");
        return nullptr;
    }
    // The ring size is narrowed to 32 bits below. 0x7fffffff still passes and 0x80000000 is
    // refused, so the cast cannot change the value.
    if (ringSize > 0x7fffffffu)
    {
        ErrorString(FormatString("GfxDevice: a ring of %zu bytes is larger than a ring can be", ringSize).c_str());
        return nullptr;
    }

    PrintConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    // The refusals above return before this, so they leave the mode as it was. From here on, a
    // failure has to put it back to 0.
    SetGfxThreadingMode(threaded ? 1 : 2);
    GfxDeviceClient* client = new GfxDeviceClient(threaded, noLocalWorker, (uint32_t)ringSize, sharedBlock);
    // This client has no worker to start, so the kind plays no part. The caller makes the client
    // current.
    if (noLocalWorker)
    {
        client->RequestCapabilities();
        return client;
    }
    // The OpenGL ES 3 device finds the client current while it is made.
    if (kind == kGfxRendererOpenGLES30)
        SetGfxDevice(client);
    // A threaded client with a threadless worker was refused above, so the second argument equals
    // threaded here.
    if (!client->StartWorker(kind, threaded && (flags & kGfxCreateWorkerWithoutThread) == 0))
    {
        // The client must stop being current before it is deleted, or the global device pointer
        // would dangle. The comparison leaves any other current device in place.
        if (PeekGfxDevice() == client)
            SetGfxDevice(nullptr);
        SetGfxThreadingMode(0);
        delete client;
        return nullptr;
    }
    return client;
}

GfxDevice* CreateRealGfxDevice(GfxRendererKind kind, bool)
{
    // The kinds are listed so that kGfxRendererNone still yields null while recording, as it does
    // for real devices.
    if (s_RecordingDeviceCreation && (kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES30 ||
                                      kind == kGfxRendererMetal))
    {
        // The device fills the capabilities before it is made, as a device does.
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        RecordingGfxDevice* device = new RecordingGfxDevice(kind);
        // It runs for the whole process: the log keeps the calls of the frame under way.
        device->SetCallKeeping(RecordingGfxDevice::kKeepFrameCalls);
        return device;
    }
    switch (kind)
    {
    case kGfxRendererOpenGLES20:
        return CreateGfxDeviceGLES20();
    case kGfxRendererOpenGLES30:
        return CreateGfxDeviceGLES30();
    case kGfxRendererMetal:
        return CreateGfxDeviceMetal();
    default:
        return nullptr;
    }
}

void SetRecordingDeviceCreation(bool recording)
{
    s_RecordingDeviceCreation = recording;
}

bool GetRecordingDeviceCreation()
{
    return s_RecordingDeviceCreation;
}

void SetWindowRectSetter(WindowRectSetter setter)
{
    s_WindowRectSetter = setter;
}

void SetDeviceWindowRect(int x, int y, int width, int height)
{
    if (s_WindowRectSetter != nullptr)
        s_WindowRectSetter(x, y, width, height);
}

void SetClearQuadRoutine(ClearQuadRoutine routine)
{
    s_ClearQuadRoutine = routine;
}

void ClearRenderTargetWithQuad(uint32_t clearFlags, const ColorRGBAf& color)
{
    if (s_ClearQuadRoutine != nullptr)
        s_ClearQuadRoutine(clearFlags, color);
}

bool IsPrePassRenderLoopSupported(const GraphicsCaps& caps, int systemMemoryMB)
{
    bool renderTextures = caps.hasRenderToTexture && caps.hasNativeDepthTexture && caps.hasPackedDepthStencil &&
                          caps.hasDepthStencilRenderTargets;
    // 0: the size was not available, which refuses nothing.
    bool memory = systemMemoryMB >= 450 || systemMemoryMB == 0;
    // At shader level 30 with all four capabilities, 450 MB passes, 449 MB fails and an unknown
    // size of 0 passes.
    return caps.shaderCaps >= 30 && renderTextures && memory;
}

void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invert)
{
    if (usesOpenGLDepthRange)
        return;
    if (invert)
        for (int column = 0; column < 4; ++column)
            matrix.Get(1, column) = -matrix.Get(1, column);
    // The new depth is 0.5z + 0.5w: a point at z = -w gets 0 and one at z = w gets w, so after the
    // divide -1..1 becomes 0..1. Calling this twice on one matrix would squeeze the range again.
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = matrix.Get(2, column) * 0.5f + matrix.Get(3, column) * 0.5f;
}

// The index is added to the first parameter of each group without a range check, so the caller
// must keep it within the group. The view matrix is read at the call, so a later view change needs
// the lights computed again.
void ComputeVertexLight(GfxDevice& device, int index, const GfxVertexLight& light)
{
    BuiltinParamValues& values = device.GetBuiltinParamValues();
    const Matrix4x4f& view = values.GetMatrixParam(kShaderMatView);
    values.SetVectorParam(kShaderVecLightColor0 + index,
                          Vector4f(light.color.r, light.color.g, light.color.b, light.color.a));

    if (light.type == kLightDirectional)
    {
        // For a directional light the position field holds a direction. It is only rotated and
        // then negated, and w = 0 keeps translation out of later use.
        Vector3f direction = RotateByView(view, light.position);
        values.SetVectorParam(kShaderVecLightPosition0 + index, Vector4f(-direction.x, -direction.y, -direction.z, 0.0f));
    }
    else
    {
        // Rotation plus column 3 is the whole view transform of a point, hence w = 1.
        Vector3f position = RotateByView(view, light.position);
        values.SetVectorParam(kShaderVecLightPosition0 + index,
                              Vector4f(position.x + view.Get(0, 3), position.y + view.Get(1, 3),
                                       position.z + view.Get(2, 3), 1.0f));
    }

    float rangeSquared = light.range * light.range;
    if (light.spotAngle > 0.0f)
    {
        Vector3f spot = RotateByView(view, light.spotDirection);
        values.SetVectorParam(kShaderVecSpotDirection0 + index, Vector4f(-spot.x, -spot.y, -spot.z, 0.0f));
        // Degrees become radians. A 60 degree spot gives cosHalf = cos 30 = 0.866, cosQuarter =
        // cos 15 = 0.966 and a spread of about 10. For a cosine c from the axis, (c - cosHalf) *
        // spread is then 0 at the cone's edge and 1 halfway in.
        float angle = light.spotAngle / 360.0f * 2.0f * 3.1415927f;
        float cosQuarter = std::cos(angle * 0.25f);
        float cosHalf = std::cos(angle * 0.5f);
        // For a very narrow angle both cosines round to the same float, and the division would be
        // by zero.
        float spread = cosQuarter == cosHalf ? 1.0f : 1.0f / (cosQuarter - cosHalf);
        values.SetVectorParam(kShaderVecLightAtten0 + index, Vector4f(cosHalf, spread, light.quadAtten, rangeSquared));
    }
    else
    {
        values.SetVectorParam(kShaderVecSpotDirection0 + index, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        // No cosine lies below -1, so these values cut off no direction for a light that is not a
        // spot.
        values.SetVectorParam(kShaderVecLightAtten0 + index, Vector4f(-1.0f, 1.0f, light.quadAtten, rangeSquared));
    }
}

void ApplyTextureStage(int unit, int samplerUnit, const TextureStageRecord& stage)
{
    ApplyTextureStage(GetRealGfxDevice(), unit, samplerUnit, stage);
}

void ApplyTextureStage(GfxDevice& device, int unit, int samplerUnit, const TextureStageRecord& stage)
{
    device.SetTexture(kShaderFragment, unit, samplerUnit, stage.textureID, stage.GetDimension(), stage.mipBias);
    if (unit < 8)
        device.SetTextureTransform(unit, stage.GetDimension(), stage.GetTexGen(), stage.IsIdentityMatrix(),
                                   stage.matrix.m_Data);
}

void ResolveTextureStage(const Glintmark::TextureBinding& binding, const Glintmark::PropertySheet* sheet,
                         TextureStageRecord& outStage, Vector4f& outColor)
{
    ShaderPropertySource source;
    // The call needs somewhere to report the source, which is not read afterwards.
    const TexturePropertyRecord* record = ResolveProgramTexture(sheet, binding.textureProperty, kTexDimAny, source);
    WriteProgramTextureRecord(*record, binding.textureProperty, sheet, outStage);
    ColorRGBAf color = ResolveColorRef(binding.constantColor, sheet);
    outColor = Vector4f(color.r, color.g, color.b, color.a);
}

void SetGraphicsResourceReloaders(const GraphicsResourceReloaders& reloaders)
{
    // All three routines are replaced at once, so a field left null unregisters that area.
    s_Reloaders = reloaders;
}

const GraphicsResourceReloaders& GetGraphicsResourceReloaders()
{
    return s_Reloaders;
}

void ReloadGraphicsResources(int flags)
{
    // Flags of 5 reload the textures and then recreate the render textures, leaving the shaders
    // alone.
    if (flags & kReloadTextures)
        Call(s_Reloaders.reloadTextures);
    if (flags & kReloadShaders)
        Call(s_Reloaders.reloadShaders);
    if (flags & kReloadRenderTextures)
        Call(s_Reloaders.recreateRenderTextures);
}

std::string CheckGPUSupported()
{
    return std::string();
}
