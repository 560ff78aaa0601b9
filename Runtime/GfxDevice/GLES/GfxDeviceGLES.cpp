/*
 * Runs the life of an OpenGL ES device: it registers the device state that the GL helpers share,
 * brings that record and GL into agreement, and hands context and presentation work to the
 * platform layer. FinishCreation and RecoverInvalidState both go through InvalidateState, which
 * issues GL calls and so needs a current context. Operations this device does not offer, such as
 * GPU skinning, are empty or return a fixed answer.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
const Vector4f kOnes(1.0f, 1.0f, 1.0f, 1.0f);
const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
} // namespace

bool PrepareGLESContext()
{
    // The shell ignores the version: its context runs both devices.
    if (apple::CreateGLESContext(2, false))
        return true;
    ErrorString((std::string("No OpenGL ES context: ") + apple::GetGLESContextFailure()).c_str());
    return false;
}

// Fills in the engine's record of the state; GL itself is brought in line later, when
// FinishCreation calls InvalidateState.
GfxDeviceGLES::GfxDeviceGLES(GfxRendererKind kind, int immediateTexCoords) : m_Immediate(immediateTexCoords)
{
    m_Renderer = kind;
    // Clip-space depth runs from -1 to 1 on OpenGL ES: the projection goes to GL as it is.
    m_UsesOpenGLDepthRange = true;
    m_TexturesStartAtBottom = true;
    // The interface filters unchanged blend and depth states against what the device binds.
    KeepBoundStatesAt(&m_State.blendState, &m_State.alphaTestRef, &m_State.depthState);
    Matrix4x4SetIdentity(m_State.worldMatrix);
    Matrix4x4SetIdentity(m_State.viewMatrix);
    Matrix4x4SetIdentity(m_State.projectionMatrix);
    Matrix4x4SetIdentity(m_State.deviceProjectionMatrix);
    Matrix4x4SetIdentity(m_State.worldViewMatrix);
    // Helpers such as UseProgramGLES reach this member through a global pointer, so the destructor
    // has to withdraw it.
    SetGLESDeviceState(&m_State);
    m_GpuProgramMaker = GlslGpuProgramGLES::Make;
}

// The buffers and generated programs are released while the state is still registered, and the
// pointer is withdrawn last.
GfxDeviceGLES::~GfxDeviceGLES()
{
    m_DynamicVBO.reset();
    // The generated programs belong to this device's context.
    ClearFixedFunctionCaches(m_Renderer);
    m_State.uniformBuffers.Clear();
    // If another device has registered its own state meanwhile, that one stays in place.
    if (GetGLESDeviceState() == &m_State)
        SetGLESDeviceState(nullptr);
}

void GfxDeviceGLES::FinishCreation(const char* creationLine)
{
    // The line is passed as an argument, so a percent sign in it is not read as a format.
    PrintConsole("%s", creationLine);
    InvalidateState();
    // With null here no state counts as bound, and the first one set cannot be taken for
    // unchanged. The depth state is left alone, because InvalidateState has just recorded one and
    // applied it to GL.
    m_State.blendState = nullptr;
    m_State.stencilState = nullptr;
    m_State.rasterState = nullptr;
}

// Call this whenever GL's state may no longer match the record, as after creation or a lost
// context.
void GfxDeviceGLES::InvalidateState()
{
    // Fog applies again on the next EnableFog or DisableFog.
    m_FogParams.mode = kFogUnknown;
    m_FogParams.color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = -1.0f;
    m_FogParams.end = -1.0f;
    m_FogParams.density = -1.0f;

    // The reset comes before the assignments to m_State below, so it cannot undo them.
    ResetGLESDeviceState(m_State);
    m_State.matrixDirty = 7;
    ReleaseImmediateQuadIndices(false);
    InvalidateRenderTarget();

    GfxDepthState noTestNoWrite;
    noTestNoWrite.depthWrite = 0;
    noTestNoWrite.depthFunc = 0;
    m_State.depthState = static_cast<const GLESDepthState*>(CreateDepthState(noTestNoWrite));
    // These calls put GL in the state just recorded in depthState. The two must change together,
    // or a later request for that depth state would be filtered out while GL holds something else.
    gGL.glDepthFunc(GL_NEVER);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDepthMask(GL_FALSE);

    BuiltinParamValues& values = m_BuiltinParamValues;
    values.SetVectorParam(kShaderVecFFColor, kOnes);
    // Relies on the constants of the eight stages being consecutive.
    for (int stage = 0; stage < 8; ++stage)
        values.SetVectorParam(kShaderVecTextureEnvColor0 + stage, kZeroVector);
    for (int param : {kShaderVecFFMatEmission, kShaderVecFFMatAmbient, kShaderVecFFMatDiffuse,
                      kShaderVecFFMatSpecular, kShaderVecFFMatShininess})
        values.SetVectorParam(param, kOnes);
    for (int param : {kShaderVecFFAlphaTestRef, kShaderVecFFFogColor, kShaderVecFFFogParams})
        values.SetVectorParam(param, kZeroVector);
}

void GfxDeviceGLES::DestroySubProgram(Glintmark::SubProgram* subProgram)
{
    DestroyShaderSubProgram(subProgram);
}

// Null is accepted. The buffer is unlinked while it still exists, and the caller's pointer is
// invalid afterwards.
void GfxDeviceGLES::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnlinkVBO(vbo);
    delete vbo;
}

// Created on the first request; the device keeps ownership, so callers must not delete it.
DynamicVBO& GfxDeviceGLES::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO.reset(CreateDynamicVBO());
    return *m_DynamicVBO;
}

// Null tells the caller there is no GPU skinning here, and the skinning methods below do nothing.
GPUSkinningInfo* GfxDeviceGLES::CreateGPUSkinningInfo()
{
    return nullptr;
}

void GfxDeviceGLES::DeleteGPUSkinningInfo(GPUSkinningInfo*) {}
void GfxDeviceGLES::SkinOnGPU(GPUSkinningInfo*, bool) {}
void GfxDeviceGLES::UpdateSkinSourceData(GPUSkinningInfo*, const void*, const BoneInfluence*, bool) {}
void GfxDeviceGLES::UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) {}

void GfxDeviceGLES::SetSurfaceFlags(RenderSurfaceBase*, uint32_t, uint32_t) {}

bool GfxDeviceGLES::PresentsAtFrameEnd()
{
    return true;
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
}

void GfxDeviceGLES::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentBackBuffer()
{
    apple::ShellPresentFrame();
}

bool GfxDeviceGLES::IsValidState()
{
    return true;
}

// False means that no loss was found and nothing was changed. After a loss, resources are reloaded
// first and the state is reset last, so bindings changed by the reload are covered too.
bool GfxDeviceGLES::RecoverInvalidState()
{
    bool resetNeeded = false;
    if (!apple::CheckGLESDeviceLost(resetNeeded))
        return false;
    if (resetNeeded)
        ReloadResources();
    InvalidateState();
    return true;
}

// Blocks until GL has completed all commands issued so far.
void GfxDeviceGLES::FinishRendering()
{
    gGL.glFinish();
}

// A context is current on one thread at a time, so the previous thread must call
// GiveUpThreadOwnership first.
void GfxDeviceGLES::TakeThreadOwnership()
{
    apple::MakeGLESContextCurrent();
}

void GfxDeviceGLES::GiveUpThreadOwnership()
{
    apple::ClearCurrentGLESContext();
}

void GfxDeviceGLES::BeginExternalCalls() {}

// False tells the caller that the pixel buffer was not filled.
bool GfxDeviceGLES::CaptureScreenshot(int, int, int, int, uint8_t*)
{
    return false;
}

void GfxDeviceGLES::SetOnWorkerThread(bool) {}

// Every combiner a stage can hold is drawn by the generated programs.
bool GfxDeviceGLES::IsCombinerStageSupported(uint32_t)
{
    return true;
}

// Prepares the parameter list of one fog mode. The kind check at the top is what makes the later
// cast to GlslGpuProgramGLES valid.
void GfxDeviceGLES::CreateShaderParameters(GpuProgram* program, FogMode fogMode)
{
    if (program == nullptr || program->GetProgramKind() != GlslGpuProgramGLES::kProgramKind)
        return;
    // Disabled fog, and any value ordered below it, uses list 0.
    const int mode = fogMode > kFogDisabled ? (int)fogMode : 0;
    GpuProgramParamList* list = program->GetFogModeParams(mode);
    VertexChannelMap* channels = program->GetFogModeChannels();
    if (list == nullptr || channels == nullptr)
        return;
    // GetFogVariant comes first in the condition, so it runs for mode 0 as well. The fallback is
    // reached only when it answers 0 for a real fog mode whose list is not prepared yet.
    if (static_cast<GlslGpuProgramGLES*>(program)->GetFogVariant(mode, *list, *channels) != 0 || mode == 0 ||
        list->GetState() == GpuProgramParamList::kStatePrepared)
        return;
    // The variant cannot be built: its draws use the variant without fog, whose list this
    // mode's takes, so that the material's values still reach it.
    if (const GpuProgramParamList* first = program->GetFogModeParams(0); first != nullptr && first != list)
        *list = *first;
    list->PrepareValues();
}

intptr_t GfxDeviceGLES::SetNativeTexture(TextureID, intptr_t)
{
    return 0;
}
