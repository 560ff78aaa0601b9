// The render states of the OpenGL ES devices: one state object per distinct description,
// bound by pointer, with every GL call compared against what GL already has. Binding the
// same material twice costs no GL call; that is what the caches are for.

#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Indexed by the blend factor numbers of GfxBlendState, so the order is fixed: 1 gives GL_ONE, 5
// GL_SRC_ALPHA, 10 GL_ONE_MINUS_SRC_ALPHA.
const GLenum kBlendFactors[] = {GL_ZERO,
                                GL_ONE,
                                GL_DST_COLOR,
                                GL_SRC_COLOR,
                                GL_ONE_MINUS_DST_COLOR,
                                GL_SRC_ALPHA,
                                GL_ONE_MINUS_SRC_COLOR,
                                GL_DST_ALPHA,
                                GL_ONE_MINUS_DST_ALPHA,
                                GL_SRC_ALPHA_SATURATE,
                                GL_ONE_MINUS_SRC_ALPHA};
const GLenum kBlendEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT};
const GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP,
                                     GL_DECR_WRAP};
// Nine entries, 0 to 8. GLESCompareFunction answers 0 before it gets here, so the first entry only
// keeps the others at their index.
const GLenum kCompareFunctions[] = {GL_ALWAYS, GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

// The array's length is deduced from the argument, so a table can grow without a count to update.
// The sign is tested before the cast, which would turn -1 into a huge index.
template <size_t Count>
bool InTable(const GLenum (&)[Count], int index)
{
    return index >= 0 && (size_t)index < Count;
}

GLboolean Bit(int mask, int bit)
{
    return (mask >> bit) & 1 ? GL_TRUE : GL_FALSE;
}
} // namespace

// The caller names the fallback because it differs by side: CreateBlendState passes GL_ONE for
// sources and GL_ZERO for destinations, so unknown factors end up as plain overwriting.
GLenum GLESBlendFactor(int factor, GLenum outOfRange)
{
    return InTable(kBlendFactors, factor) ? kBlendFactors[factor] : outOfRange;
}

GLenum GLESBlendEquation(int operation)
{
    return InTable(kBlendEquations, operation) ? kBlendEquations[operation] : GL_FUNC_ADD;
}

GLenum GLESStencilOperation(int operation)
{
    return InTable(kStencilOperations, operation) ? kStencilOperations[operation] : GL_KEEP;
}

GLenum GLESCompareFunction(int function, bool gles30)
{
    // 0 stands for no test. ApplyDepthState disables the depth test for it and never sends this
    // value, but the stencil functions made here do reach GL. Numbers past the table, such as 9,
    // compare as "always".
    if (function == 0)
        return gles30 ? GL_NEVER : GL_ALWAYS;
    return InTable(kCompareFunctions, function) ? kCompareFunctions[function] : GL_ALWAYS;
}

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& description)
{
    // The first request for a description leaves an empty slot, filled below; later ones return
    // the same object. The device owns it, and callers can compare states by pointer because equal
    // descriptions share one.
    std::unique_ptr<GLESBlendState>& slot = m_State.blendStates[description];
    if (slot == nullptr)
    {
        auto state = std::make_unique<GLESBlendState>();
        state->sourceState = description;
        state->srcFactor = GLESBlendFactor(description.srcBlend, GL_ONE);
        state->dstFactor = GLESBlendFactor(description.dstBlend, GL_ZERO);
        state->srcFactorAlpha = GLESBlendFactor(description.srcBlendAlpha, GL_ONE);
        state->dstFactorAlpha = GLESBlendFactor(description.dstBlendAlpha, GL_ZERO);
        state->equation = GLESBlendEquation(description.blendOp);
        state->equationAlpha = GLESBlendEquation(description.blendOpAlpha);
        auto minMax = [](GLenum equation) { return equation == GL_MIN_EXT || equation == GL_MAX_EXT; };
        // Noted once here, so that ApplyBlendState can tell without looking at both equations
        // whether the state needs minimum or maximum support.
        state->usesMinMax = minMax(state->equation) || minMax(state->equationAlpha);
        // For such a state ApplyBlendState only turns GL_BLEND off and leaves the factors and
        // equations in GL untouched.
        state->blendingOff = state->srcFactor == GL_ONE && state->dstFactor == GL_ZERO &&
                             state->srcFactorAlpha == GL_ONE && state->dstFactorAlpha == GL_ZERO;
        // An unknown compare function tests nothing, as "always" does.
        int alphaTest = description.alphaTest;
        // Keeps the number within 0 to 8, so it fits the uint8_t that ApplyBlendState stores it
        // in: -1 and 12 both become 8. 0 stays 0, which switches the test off.
        state->alphaFunction = alphaTest >= 0 && alphaTest <= 8 ? alphaTest : 8;
        slot = std::move(state);
    }
    return slot.get();
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& description)
{
    std::unique_ptr<GLESDepthState>& slot = m_State.depthStates[description];
    if (slot == nullptr)
    {
        auto state = std::make_unique<GLESDepthState>();
        state->sourceState = description;
        // Translated once, when the object is made. The description's own number is kept as well,
        // since ApplyDepthState needs it to tell "no test" from "always".
        state->depthFunc = GLESCompareFunction(description.depthFunc, IsGLES30());
        slot = std::move(state);
    }
    return slot.get();
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& description)
{
    std::unique_ptr<GLESStencilState>& slot = m_State.stencilStates[description];
    if (slot == nullptr)
    {
        auto state = std::make_unique<GLESStencilState>();
        state->sourceState = description;
        // The version matters only for compare function 0, which becomes GL_NEVER on OpenGL ES 3.0
        // and GL_ALWAYS otherwise.
        bool gles30 = IsGLES30();
        state->frontFunc = GLESCompareFunction(description.stencilFuncFront, gles30);
        state->frontFail = GLESStencilOperation(description.stencilFailOpFront);
        state->frontDepthFail = GLESStencilOperation(description.stencilZFailOpFront);
        state->frontPass = GLESStencilOperation(description.stencilPassOpFront);
        state->backFunc = GLESCompareFunction(description.stencilFuncBack, gles30);
        state->backFail = GLESStencilOperation(description.stencilFailOpBack);
        state->backDepthFail = GLESStencilOperation(description.stencilZFailOpBack);
        state->backPass = GLESStencilOperation(description.stencilPassOpBack);
        slot = std::move(state);
    }
    return slot.get();
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& description)
{
    std::unique_ptr<GLESRasterState>& slot = m_State.rasterStates[description];
    if (slot == nullptr)
    {
        // Nothing to translate: SetRasterState works from the description itself.
        slot = std::make_unique<GLESRasterState>();
        slot->sourceState = description;
    }
    return slot.get();
}

void GfxDeviceGLES::ApplyBlendState(const GLESBlendState& state, int colorMask, bool allowMinMax, int alphaFunction,
                                    float alphaRef)
{
    GLESDeviceState& cache = m_State;
    if (colorMask != cache.colorMask)
    {
        // Bit 3 is red, 2 green, 1 blue and 0 alpha: a mask of 14 (binary 1110) writes the colours
        // and keeps the alpha, 15 writes all four.
        gGL.glColorMask(Bit(colorMask, 3), Bit(colorMask, 2), Bit(colorMask, 1), Bit(colorMask, 0));
        cache.colorMask = colorMask;
    }

    if (state.blendingOff)
    {
        // Compared with 0 here and with 1 below, so a cached value that is neither makes both
        // branches send their call.
        if (cache.blendEnabled != 0)
        {
            gGL.glDisable(GL_BLEND);
            cache.blendEnabled = 0;
        }
    }
    else
    {
        // The factors are cached apart from the enable flag. A state without blending leaves them
        // alone, so returning to the earlier blended state costs one glEnable.
        if ((int)state.srcFactor != cache.blendSrc || (int)state.dstFactor != cache.blendDst ||
            (int)state.srcFactorAlpha != cache.blendSrcAlpha || (int)state.dstFactorAlpha != cache.blendDstAlpha)
        {
            gGL.glBlendFuncSeparate(state.srcFactor, state.dstFactor, state.srcFactorAlpha, state.dstFactorAlpha);
            cache.blendSrc = (int)state.srcFactor;
            cache.blendDst = (int)state.dstFactor;
            cache.blendSrcAlpha = (int)state.srcFactorAlpha;
            cache.blendDstAlpha = (int)state.dstFactorAlpha;
        }
        bool equationsDiffer =
            (int)state.equation != cache.blendEquation || (int)state.equationAlpha != cache.blendEquationAlpha;
        // Without minimum and maximum the previous equations stay: the nearest the
        // implementation can draw.
        if (equationsDiffer && (allowMinMax || !state.usesMinMax))
        {
            // The cache changes only together with GL. When the call is held back, the cached
            // equations still name what GL has, and the next state is compared with the truth.
            gGL.glBlendEquationSeparate(state.equation, state.equationAlpha);
            cache.blendEquation = (int)state.equation;
            cache.blendEquationAlpha = (int)state.equationAlpha;
        }
        if (cache.blendEnabled != 1)
        {
            gGL.glEnable(GL_BLEND);
            cache.blendEnabled = 1;
        }
    }

    // Without QCOM's alpha test the shaders do it: the fixed-function programs read the
    // cached function.
    if (gGraphicsCaps.hasAlphaTestQCOM && (alphaFunction != cache.alphaTestFunc || alphaRef != cache.alphaTestRef))
    {
        if (alphaFunction != 0)
        {
            // The function is not 0 here, so the version passed to GLESCompareFunction makes no
            // difference to the result.
            gGLESExtensions->glAlphaFuncQCOM(GLESCompareFunction(alphaFunction, IsGLES30()), alphaRef);
            gGL.glEnable(GL_ALPHA_TEST_QCOM);
        }
        else
        {
            gGL.glDisable(GL_ALPHA_TEST_QCOM);
        }
    }
    // Stored outside the test above, because the values are needed without the extension too.
    cache.alphaTestFunc = (uint8_t)alphaFunction;
    cache.alphaTestRef = alphaRef;
}

// Comparing pointers is enough, since CreateDepthState hands out one object per description.
// ClearBuffers keeps to this by recording a state from the same cache.
void GfxDeviceGLES::SetDepthStateImpl(const DeviceDepthState* deviceState)
{
    // The common case, an unchanged state, returns after one compare; null waits for the
    // out-of-line part.
    if (deviceState != m_State.depthState) [[unlikely]]
        ApplyDepthState(static_cast<const GLESDepthState*>(deviceState));
}

void GfxDeviceGLES::ApplyDepthState(const GLESDepthState* state)
{
    // Null is no state to bind: GL keeps what it has.
    if (state == nullptr)
        return;
    const DeviceDepthState* previous = m_State.depthState;
    m_State.depthState = state;
    int function = state->sourceState.depthFunc;
    int previousFunction = previous != nullptr ? previous->sourceState.depthFunc : -1;
    // Compares the description's numbers, not the GL functions: on OpenGL ES 2.0 both 0 and 8
    // translate to GL_ALWAYS, yet 0 needs the test disabled and 8 needs it on.
    if (function != previousFunction)
    {
        if (function != 0)
        {
            if (previousFunction == 0)
                gGL.glEnable(GL_DEPTH_TEST);
            gGL.glDepthFunc(state->depthFunc);
        }
        else
        {
            gGL.glDisable(GL_DEPTH_TEST);
        }
    }
    // The mask is compared on its own, so two states that differ only in writing cost one call.
    // With no previous state it is sent in any case.
    if (previous == nullptr || state->sourceState.depthWrite != previous->sourceState.depthWrite)
        gGL.glDepthMask(state->sourceState.depthWrite ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* deviceState, int stencilRef)
{
    const GLESStencilState* state = static_cast<const GLESStencilState*>(deviceState);
    // State and reference value are checked together: the reference is an argument of the GL
    // stencil function, so a new one alone means sending the functions again.
    if (state == m_State.stencilState && stencilRef == m_State.stencilRef)
        return;
    // A null state is recorded, though GL keeps its settings. The next real state then differs
    // from the record and is sent in full.
    m_State.stencilState = state;
    if (state == nullptr)
        return;
    const GfxStencilState& description = state->sourceState;
    if (description.stencilEnable)
        gGL.glEnable(GL_STENCIL_TEST);
    else
        gGL.glDisable(GL_STENCIL_TEST);
    // Sent even with the test off, so that enabling it later finds them in place.
    if (gGraphicsCaps.hasTwoSidedStencil)
    {
        gGL.glStencilFuncSeparate(GL_FRONT, state->frontFunc, stencilRef, description.readMask);
        gGL.glStencilOpSeparate(GL_FRONT, state->frontFail, state->frontDepthFail, state->frontPass);
        gGL.glStencilFuncSeparate(GL_BACK, state->backFunc, stencilRef, description.readMask);
        gGL.glStencilOpSeparate(GL_BACK, state->backFail, state->backDepthFail, state->backPass);
    }
    else
    {
        // One set of values serves both faces here, and it is the front's; the back's are not
        // used.
        gGL.glStencilFunc(state->frontFunc, stencilRef, description.readMask);
        gGL.glStencilOp(state->frontFail, state->frontDepthFail, state->frontPass);
    }
    // glStencilMask sets the write mask of both faces, so it is shared by the two branches above.
    gGL.glStencilMask(description.writeMask);
    m_State.stencilRef = stencilRef;
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* deviceState)
{
    const GLESRasterState* state = static_cast<const GLESRasterState*>(deviceState);
    m_State.rasterState = state;
    if (state == nullptr)
        return;
    const GfxRasterState& description = state->sourceState;
    // Compared with the cached mode, not with the previous state object, so different raster
    // states with the same culling send nothing.
    if (description.cullMode != m_State.cullMode)
    {
        switch (description.cullMode)
        {
        case 0:
            gGL.glDisable(GL_CULL_FACE);
            break;
        case 1:
            gGL.glCullFace(GL_FRONT);
            gGL.glEnable(GL_CULL_FACE);
            break;
        case 2:
            gGL.glCullFace(GL_BACK);
            gGL.glEnable(GL_CULL_FACE);
            break;
        default:
            // An unknown mode leaves GL as it is.
            break;
        }
        // An unknown mode is recorded too. Going from 2 to 7 leaves GL culling back faces, and a
        // return to 2 then differs from 7 and sends the same calls again, which does no harm.
        m_State.cullMode = description.cullMode;
    }
    if (description.slopeScaledDepthBias != m_State.polygonOffsetFactor ||
        description.depthBias != m_State.polygonOffsetUnits)
    {
        gGL.glPolygonOffset(description.slopeScaledDepthBias, description.depthBias);
        // Either value alone is enough to need the offset: a factor of 0 with 1 unit enables it,
        // and only 0 with 0 turns it off.
        if (description.slopeScaledDepthBias != 0.0f || description.depthBias != 0.0f)
            gGL.glEnable(GL_POLYGON_OFFSET_FILL);
        else
            gGL.glDisable(GL_POLYGON_OFFSET_FILL);
        m_State.polygonOffsetFactor = description.slopeScaledDepthBias;
        m_State.polygonOffsetUnits = description.depthBias;
    }
}

// glClear obeys the write masks, so each buffer asked for first has its mask opened. Every such
// change is also recorded in m_State, or the next state would be compared against settings GL no
// longer has.
void GfxDeviceGLES::ClearBuffers(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    GLbitfield bits = 0;
    if (clearFlags & kGfxClearColor)
    {
        if (m_State.colorMask != 15)
        {
            gGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorMask = 15;
            // The blend state's mask is no longer GL's: the next SetBlendState applies it again.
            m_State.blendState = nullptr;
        }
        gGL.glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth)
    {
        GfxDepthState writeWithoutTest;
        writeWithoutTest.depthWrite = 1;
        writeWithoutTest.depthFunc = 0;
        // Records the cached object that matches the calls below. Its function is 0, so the next
        // state with a test finds a previous function of 0, enables GL_DEPTH_TEST and sends its
        // own function.
        m_State.depthState = static_cast<const GLESDepthState*>(CreateDepthState(writeWithoutTest));
        gGL.glDepthFunc(GL_NEVER);
        gGL.glDisable(GL_DEPTH_TEST);
        // The mask has to be open for the clear to reach the depth buffer; whether the depth test
        // is on does not matter to glClear.
        gGL.glDepthMask(GL_TRUE);
        gGL.glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil)
    {
        // No state object describes the settings below, so the record is dropped and the next
        // SetStencilState with a state sends everything, the write mask included.
        m_State.stencilState = nullptr;
        m_State.stencilRef = -1;
        gGL.glDisable(GL_STENCIL_TEST);
        gGL.glStencilMask(255);
        gGL.glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // One call clears all the buffers asked for. With no flag set the bits are 0 and GL clears
    // nothing.
    gGL.glClear(bits);
}

void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    // Comes first because glClear works on the framebuffer bound at that moment, and the colour
    // flag is dropped before ClearBuffers so that the colour mask and blend record stay untouched
    // as well.
    BindPendingRenderTarget();
    // A depth-only target has no colour to clear.
    if (!ActiveColorSurfaceTakesColor())
        clearFlags &= ~(uint32_t)kGfxClearColor;
    ClearBuffers(clearFlags, color, depth, stencil);
}

void GfxDeviceGLES::SetFlipWinding(bool flip)
{
    if (flip == m_State.userBackface)
        return;
    // Stored before the call, because ApplyFrontFace is given m_State. This flag and
    // normalizationBackface are kept apart, so that each caller changes only its own.
    m_State.userBackface = flip;
    ApplyFrontFace(m_State);
}

void GfxDeviceGLES::SetNormalizeAndFlip(int normalization, bool backface)
{
    // Stored before the early return: the mode can change while the winding stays the same, and
    // then no GL call is due.
    m_State.normalizationMode = normalization;
    if (backface == m_State.normalizationBackface)
        return;
    m_State.normalizationBackface = backface;
    ApplyFrontFace(m_State);
}

void GfxDeviceGLES::SetViewport(int x, int y, int width, int height)
{
    // The rectangle is kept whether or not it is sent, so GetViewport returns the last one asked
    // for even while the active target is not bound.
    m_State.viewport[0] = x;
    m_State.viewport[1] = y;
    m_State.viewport[2] = width;
    m_State.viewport[3] = height;
    if (IsActiveTargetBound())
        gGL.glViewport(x, y, width, height);
}

void GfxDeviceGLES::GetViewport(int outRect[4]) const
{
    for (int i = 0; i < 4; ++i)
        outRect[i] = m_State.viewport[i];
}

void GfxDeviceGLES::SetScissorRect(int x, int y, int width, int height)
{
    // Enabling does not wait for the target, unlike the rectangle below: the scissor test is a
    // switch of the context, not of a framebuffer.
    if (m_State.scissorEnabled != 1)
    {
        gGL.glEnable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 1;
    }
    m_State.scissorRect[0] = x;
    m_State.scissorRect[1] = y;
    m_State.scissorRect[2] = width;
    m_State.scissorRect[3] = height;
    if (IsActiveTargetBound())
        gGL.glScissor(x, y, width, height);
}

void GfxDeviceGLES::DisableScissor()
{
    // Only the switch changes. The rectangle stays in m_State, and GetScissorRect goes on
    // returning it.
    if (m_State.scissorEnabled != 0)
    {
        gGL.glDisable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 0;
    }
}

bool GfxDeviceGLES::IsScissorEnabled() const
{
    // Compared with 1 because the cached value is not a plain bool: anything but a recorded enable
    // counts as off.
    return m_State.scissorEnabled == 1;
}

void GfxDeviceGLES::GetScissorRect(int outRect[4]) const
{
    for (int i = 0; i < 4; ++i)
        outRect[i] = m_State.scissorRect[i];
}

// What the OpenGL ES devices ignore: an inverted projection (the flag stays false), sRGB
// writes and wireframe.
void GfxDeviceGLES::SetInvertProjectionMatrix(bool) {}
void GfxDeviceGLES::SetSRGBWrite(bool) {}

// False whatever SetSRGBWrite was given, since that call stores nothing.
bool GfxDeviceGLES::GetSRGBWrite()
{
    return false;
}

void GfxDeviceGLES::SetWireframe(bool) {}

bool GfxDeviceGLES::GetWireframe() const
{
    return false;
}
