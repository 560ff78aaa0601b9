/*
 * Creates the OpenGL ES 2 device, adapts blend states to the limits in gGraphicsCaps, and feeds
 * immediate-mode draws. Creation goes context, capabilities, device, since each step relies on the
 * one before. Immediate vertices pass through a chunk of the dynamic vertex buffer, while quad
 * indices come from a table kept in memory and copied to GL on demand. GL names made here count as
 * absent at 0, which is how a lost context leads to their being made again.
 */
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

#include <cstring>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const int kCompareGreater = 5;
const uint32_t kImmediateQuadTableQuads = 2048;
// The quads the GL buffer holds: 12,288 bytes.
const uint32_t kImmediateQuadBufferQuads = 1024;
} // namespace

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES(kGfxRendererOpenGLES20, ImmediateModeBufferGLES::kDrawnTexCoords)
{
    // Six indices a quad, 12,288 in all. The table outlives the upload, so the GL buffer can be
    // refilled after a lost context.
    m_ImmediateQuadTable.resize((size_t)kImmediateQuadTableQuads * 6);
    FillQuadIndexPattern(m_ImmediateQuadTable.data(), kImmediateQuadTableQuads);
    FinishCreation("Creating OpenGLES2.0 graphics device\n");
    // Last, the back buffer's surfaces: the records of the target state.
    m_BackBufferColor = &m_Targets.backBufferColor;
    m_BackBufferDepth = &m_Targets.backBufferDepth;
    m_TargetsReady = true;
}

void GfxDeviceGLES20::SetBlendStateImpl(const DeviceBlendState* deviceState, float alphaRef)
{
    // States are compared by address, not by content.
    if (deviceState != m_State.blendState) [[unlikely]]
        return BindBlendState(static_cast<const GLESBlendState*>(deviceState), alphaRef);
    if (alphaRef != m_State.alphaTestRef) [[unlikely]]
        return BindBlendState(static_cast<const GLESBlendState*>(deviceState), alphaRef);
}

void GfxDeviceGLES20::BindBlendState(const GLESBlendState* state, float alphaRef)
{
    // The requested state is recorded, even when null or replaced below, because SetBlendStateImpl
    // compares against what the caller passed.
    m_State.blendState = state;
    if (state == nullptr)
        return;

    const GLESBlendState* applied = state;
    int mask = (int)(state->sourceState.renderTargetWriteMask & 15);
    if (!ActiveColorSurfaceTakesColor())
    {
        mask = 0;
    }
    else
    {
        if (mask == 0 && gGraphicsCaps.emulateZeroColorMask)
        {
            // Writing nothing as blending that keeps the destination.
            GfxBlendState keep;
            keep.renderTargetWriteMask = 15;
            keep.srcBlend = keep.srcBlendAlpha = 0;
            keep.dstBlend = keep.dstBlendAlpha = 1;
            keep.blendOp = keep.blendOpAlpha = 0;
            keep.alphaTest = state->sourceState.alphaTest;
            applied = static_cast<const GLESBlendState*>(CreateBlendState(keep));
            mask = 15;
        }
        // A partial mask such as 7 becomes 15 here, so alpha is written too; a mask of 0 stays 0.
        if (mask != 0 && mask != 15 && gGraphicsCaps.needsFullColorMaskWithMSAA && !applied->blendingOff &&
            ActiveColorSurfaceIsMultisampled())
            mask = 15;
    }

    int alphaFunction = state->alphaFunction;
    // The comparison is in double: 0.01f widens to about 0.00999999978, so a reference of 0.01f
    // still drops the test.
    if (gGraphicsCaps.dropAlphaGreaterNearZero && alphaFunction == kCompareGreater && (double)alphaRef <= 0.01)
        alphaFunction = 0;
    ApplyBlendState(*applied, mask, gGraphicsCaps.hasBlendMinMax, alphaFunction, alphaRef);
}

GfxDevice* CreateGfxDeviceGLES20()
{
    if (!PrepareGLESContext())
        return nullptr;
    InitGLES20Caps(gGraphicsCaps);
    return new GfxDeviceGLES20();
}

DynamicVBO* GfxDeviceGLES20::CreateDynamicVBO()
{
    return new DynamicGLES2VBO();
}

bool GfxDeviceGLES20::PlaceImmediateVertices(const uint8_t* data, size_t bytes, GLuint& outBuffer, uintptr_t& outBase)
{
    void* chunk = AcquireDynamicChunkGLES20(GL_ARRAY_BUFFER, (uint32_t)bytes, false);
    if (chunk == nullptr)
        return false;
    // The copy must precede the release, which sends the bytes to GL and may unmap the chunk.
    std::memcpy(chunk, data, bytes);
    // Buffer 0 means client memory, so the base is the chunk's address; in a GL buffer the data
    // starts at offset 0.
    outBuffer = ReleaseDynamicChunkGLES20((uint32_t)bytes);
    outBase = outBuffer != 0 ? 0 : reinterpret_cast<uintptr_t>(chunk);
    return true;
}

GLuint GfxDeviceGLES20::GetImmediateQuadIndexBuffer()
{
    if (m_ImmediateQuadBuffer == 0)
    {
        gGL.glGenBuffers(1, &m_ImmediateQuadBuffer);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ImmediateQuadBuffer);
        gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(kImmediateQuadBufferQuads * 12),
                         m_ImmediateQuadTable.data(), GL_STATIC_DRAW);
        // Leaves no index buffer bound after the first call, so the caller has to bind the
        // returned name itself.
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    return m_ImmediateQuadBuffer;
}

void GfxDeviceGLES20::ReleaseImmediateQuadIndices(bool forgetOnly)
{
    if (m_ImmediateQuadBuffer != 0 && !forgetOnly)
        gGL.glDeleteBuffers(1, &m_ImmediateQuadBuffer);
    m_ImmediateQuadBuffer = 0;
}

void GfxDeviceGLES20::MakeSpareFramebuffers()
{
    // Both names are made and zeroed together, so testing the first is enough.
    if (m_SpareFramebuffers[0] == 0 && gGraphicsCaps.hasRenderToTexture)
        gGL.glGenFramebuffers(2, m_SpareFramebuffers);
}

void GfxDeviceGLES20::ReloadResources()
{
    // The old context's names are dead: everything is forgotten without a GL call, so that
    // no name of the new context is deleted by mistake.
    ReleaseImmediateQuadIndices(true);
    MarkAllVBOsLost();
    GetDynamicVBO().Recreate();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    ForgetFixedFunctionCaches(m_Renderer);
    ForgetFramebuffers();
    m_SpareFramebuffers[0] = m_SpareFramebuffers[1] = 0;
    // Comes last because it binds the target again, which must not find framebuffer names of the
    // old context.
    InvalidateState();
}
