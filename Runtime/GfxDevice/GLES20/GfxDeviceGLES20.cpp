#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const int kCompareGreater = 5;
} // namespace

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES(kGfxRendererOpenGLES20)
{
    FinishCreation("Creating OpenGLES2.0 graphics device\n");
    // Last, the back buffer's surfaces: the records of the target state.
    m_BackBufferColor = &m_Targets.backBufferColor;
    m_BackBufferDepth = &m_Targets.backBufferDepth;
    m_TargetsReady = true;
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* deviceState, float alphaRef)
{
    if (IsBlendStateBound(deviceState, alphaRef)) [[likely]]
        return;
    BindBlendState(static_cast<const GLESBlendState*>(deviceState), alphaRef);
}

void GfxDeviceGLES20::BindBlendState(const GLESBlendState* state, float alphaRef)
{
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
        if (mask != 0 && mask != 15 && gGraphicsCaps.needsFullColorMaskWithMSAA && !applied->blendingOff &&
            ActiveColorSurfaceIsMultisampled())
            mask = 15;
    }

    int alphaFunction = state->alphaFunction;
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
