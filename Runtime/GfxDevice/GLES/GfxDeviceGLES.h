#pragma once
// What the OpenGL ES 2 and OpenGL ES 3 devices share: the cached GL state, the state
// objects and their binding with redundant calls filtered, clears, viewport and scissor,
// the front-face rule and the state the other operations keep. The two devices differ in
// a few operations (GfxDeviceGLES20, GfxDeviceGLES30), which override them here.
//
// Both are created directly and driven from the main thread. Texture units, sampler
// settings and combiners are in GLESTextures.cpp; each device uploads in its own way
// (TexturesGLES20.cpp, TexturesGLES30.cpp). Frames, the lost context and the plug-in bracket
// are in GfxDeviceGLES.cpp, immediate mode in ImmediateModeGLES.cpp; each device has its own
// dynamic vertex buffer (DynamicVBOGLES20.h, DynamicVBOGLES30.h).

#include <GLES3/gl3.h>

#include <memory>

#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/ImmediateModeGLES.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

class FixedFunctionProgramGLES;
struct UniformValueCache;

// The GL values of the engine's enumerations; an index outside a table reads as the
// neutral value (one for sources, zero for destinations, add, always, keep).
GLenum GLESBlendFactor(int factor, GLenum outOfRange);
GLenum GLESBlendEquation(int operation);
GLenum GLESStencilOperation(int operation);
// Compare functions 0 (disabled) to 8: 0 is GL_ALWAYS on the OpenGL ES 2 device and
// GL_NEVER on the OpenGL ES 3 device.
GLenum GLESCompareFunction(int function, bool gles30);

// The first step of creating either device: the shell makes its OpenGL ES context current.
// False, with the reason logged, when it cannot.
bool PrepareGLESContext();

class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    ~GfxDeviceGLES() override;

    GLESDeviceState& GetState() { return m_State; }
    const GLESDeviceState& GetState() const { return m_State; }
    bool IsGLES30() const { return m_Renderer == kGfxRendererOpenGLES30; }

    // 2 to 21: states, clears and the front face. InvalidateState also lets the immediate
    // quad indices go (made again at the next quad draw).
    void InvalidateState() override;
    // A plug-in draws into the target the engine chose (the OpenGL ES 2 device binds the one
    // a switch left pending); afterwards every cache is unknown, as the plug-in may have
    // changed any GL state.
    void BeginExternalCalls() override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthStateImpl(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    // The user's inversion of the front face.
    void SetFlipWinding(bool flip) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override;
    // 23 to 37: matrices and fixed-function values.
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    const float* GetWorldMatrix() const override;
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override;
    const float* GetDeviceProjectionMatrix() const override;
    // Stores the normalisation mode; the mirrored flag takes part in the front-face rule.
    void SetNormalizeAndFlip(int normalization, bool backface) override;
    void SetFixedLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    // 38 to 43
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int outRect[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    void GetScissorRect(int outRect[4]) const override;
    // 44 to 66: textures, programs, lights, fog and buffers (GLESTextures.cpp). Null when
    // the stages and the position, normal and colour attributes would not fit the vertex
    // attributes; the combiners keep the stage descriptions' pointer.
    TextureCombiners* CreateTextureCombiners(int stageCount, const Glintmark::TextureBinding* stages,
                                             const Glintmark::PropertySheet* properties, bool vertexColorOrLighting,
                                             bool addSpecular) override;
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    // Resolves each stage's texture and constant colour from the sheet, then binds them
    // (SetTextureCombinersThreadable).
    void SetTextureCombiners(TextureCombiners* combiners, const Glintmark::PropertySheet* properties) override;
    // Creates the GL texture when the identifier has none, binds it to unit 0 and sets its
    // wrap, filters and anisotropy.
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                          int anisoLevel, bool hasMipMap, int further) override;
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const float matrix[16]) override;
    void SetTextureName(TextureID texture, const char* name) override;
    bool IsShaderActive(ShaderType stage) const override;
    void DestroySubProgram(Glintmark::SubProgram* subProgram) override;
    void DisableLights(int firstLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    // Each device makes its own kind of buffer (CreateVBO); deletion is shared.
    void DeleteVBO(VBO* vbo) override;
    // Made on first use (CreateDynamicVBO), kept until the device goes.
    DynamicVBO& GetDynamicVBO() override;
    // 78 to 100: skinning and render surfaces. The OpenGL ES 2 device cannot skin on the GPU
    // (null, and the others do nothing); the OpenGL ES 3 device forwards to its records.
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* weights,
                              bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;
    // Render surfaces and targets are each device's (RenderSurfaceGLES20.h,
    // RenderSurfaceGLES30.h); both ignore surface flags.
    void SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t keepMask) override;
    // 109: deletes the GL texture, forgets it on every unit that held it and takes the
    // identifier out of the map. The uploads (105 to 108) are each device's.
    void DeleteTexture(TextureID texture) override;
    // 112 to 143: frames, presentation, immediate mode, read-backs.
    bool PresentsAtFrameEnd() override;
    void BeginFrame() override;
    void EndFrame() override;
    // Asks the shell to present: a swap in a window, nothing headless.
    void PresentBackBuffer() override;
    // A lost context is found by RecoverInvalidState, never here: true.
    bool IsValidState() override;
    // Asks the shell whether the context can be used (false: nothing is rendered this frame)
    // and whether the device must rebuild what it made (ReloadResources); then every cache is
    // unknown, and the answer true.
    bool RecoverInvalidState() override;
    void FinishRendering() override;
    // The shell's context made current on the calling thread, or on none.
    void TakeThreadOwnership() override;
    void GiveUpThreadOwnership() override;
    // Immediate mode (ImmediateModeGLES.cpp). A texture-coordinate unit outside 0 to 7 is
    // reported ("Invalid unit for texcoord") and changes nothing; colours are stored as
    // bytes; a primitive type above lines is gathered and not drawn.
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;
    const ImmediateModeBufferGLES& GetImmediateBuffer() const { return m_Immediate; }
    // No screenshots on the OpenGL ES 2 device: false.
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    // BeforeDrawCall: the render target left pending, derived matrices, the fixed-function
    // values, the program (the GPU program set, or the generated one of the fixed-function
    // state), the per-draw matrices, the queued renderer properties and, on OpenGL ES 3, the
    // uniform buffers (GLESDrawSetup.cpp).
    void PrepareDrawState(bool immediateMode) override;
    bool TexGenNeedsPosition(int unit) override;
    bool TexGenNeedsNormal(int unit) override;
    bool AnyTexGenNeedsPosition() override;
    bool AnyTexGenNeedsNormal() override;
    // After a lost context: every object the device made is forgotten or made anew, the
    // graphics resources are reloaded and the state is invalidated (each device's order).
    void ReloadResources() override = 0;
    // 183 to 188
    void SetOnWorkerThread(bool onWorkerThread) override;
    bool IsCombinerStageSupported(uint32_t combiner) override;
    void SetTextureCombinersThreadable(TextureCombiners* combiners, const TextureStageRecord* stages,
                                       const Vector4f* stageColors) override;
    void SetShadersThreadable(const VertexChannelMap& channels, GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParamList* const params[kShaderTypeCount],
                              const uint8_t* const paramBuffers[kShaderTypeCount]) override;
    // Builds the fog variant of a GLSL program into the parameter list its shader keeps for
    // that mode (the first list for no fog).
    void CreateShaderParameters(GpuProgram* program, FogMode fogMode) override;
    // The OpenGL ES devices keep no native texture of their own here: 0.
    intptr_t SetNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    // The GL texture name in the map, as a pointer; null when absent.
    void* GetNativeTexturePointer(TextureID texture) override;

    // The shell's own surfaces and framebuffers (GLESRenderTargets.h). A null pair given as
    // the back buffer makes framebuffer 0 the back buffer again.
    virtual RenderSurfaceBase* CreateNativeSurface(RenderSurfaceBase* surface, bool color, GLuint texture,
                                                   GLuint renderbuffer, int width, int height, bool is32Bit,
                                                   int samples, bool backBuffer) = 0;
    virtual void DestroyNativeSurface(RenderSurfaceBase* surface) = 0;
    virtual void RegisterNativeFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, GLuint framebuffer) = 0;
    virtual void UpdateNativeBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;
    virtual void SetNativeBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;

    // Draw-time set-up (GLESDrawSetup.cpp). The vertex buffers tell whether the next draw's
    // vertices carry colours and its primitive type: both enter the fixed-function key.
    void SetVertexHasColors(bool hasColors) { m_State.vertexHasColors = hasColors; }
    void SetPrimitiveType(GfxPrimitiveType type) { m_State.primitiveType = type; }
    // The GLSL version of the generated programs: 200 on OpenGL ES 2, 300 on OpenGL ES 3.
    int GetFixedFunctionVersion() const { return IsGLES30() ? 300 : 200; }
    // A texture of the device's own work (the skinning bone textures) bound on a unit: the
    // unit's record takes its name, so that the engine's next texture there binds again.
    void BindInternalTextureGLES(int unit, GLuint name);
    // Before such a texture is deleted: units that hold it forget it.
    void ForgetInternalTextureGLES(GLuint name);
    // The generated program the last draw without a GPU program used; null before one.
    FixedFunctionProgramGLES* GetLastFixedFunctionProgram() const { return m_LastFixedFunctionProgram; }

protected:
    // Registers the state as the GLES state in use.
    GfxDeviceGLES(GfxRendererKind kind, int immediateTexCoords);
    virtual DynamicVBO* CreateDynamicVBO() = 0;
    // Immediate-mode draws (ImmediateModeGLES.cpp): where the gathered vertices are read
    // from, a buffer (with the base as a byte offset) or client memory (false: nowhere, and
    // nothing is drawn); the quad index buffer, made on first use; what follows the draw.
    virtual bool PlaceImmediateVertices(const uint8_t* data, size_t bytes, GLuint& outBuffer, uintptr_t& outBase) = 0;
    virtual GLuint GetImmediateQuadIndexBuffer() = 0;
    virtual void FinishImmediateDraw() {}
    // Lets the quad index buffer go: deleted (or back to the pool), or after a lost context
    // only forgotten.
    virtual void ReleaseImmediateQuadIndices(bool forgetOnly) = 0;
    // The steps of creation after the base part: the log line, the state invalidated, the
    // renderer kind and the cached state pointers cleared.
    void FinishCreation(const char* creationLine);

    // SetBlendState with the state and reference that are bound does nothing: the interface
    // compares them with the device's bound state and reference (KeepBoundStatesAt), so
    // binding the same material again costs two compares and no call; the device's own
    // override repeats the test, each its own compare that falls through.
    // Binds a blend state whose colour mask the device has worked out (the early return
    // for an unchanged state and reference has been taken): the mask, blending with its
    // factors and equations, then the alpha test with the function the device decided.
    void ApplyBlendState(const GLESBlendState& state, int colorMask, bool allowMinMax, int alphaFunction,
                         float alphaRef);
    // SetDepthState past its early return: the state differs from the current one (null
    // changes nothing).
    [[gnu::noinline]] void ApplyDepthState(const GLESDepthState* state);
    // The device's own part of InvalidateState, between the reset and the depth state.
    virtual void InvalidateRenderTarget() {}
    // Whether viewport and scissor rectangles go to GL when set: a device that binds its
    // target late keeps them in the state until the bind applies them.
    virtual bool IsActiveTargetBound() const { return true; }
    // Binds the target that switching left pending, before a clear or draw; the OpenGL ES 3
    // device binds at once and has nothing pending.
    virtual void BindPendingRenderTarget() {}
    // Whether the active colour surface takes colour (not a depth-only target).
    virtual bool ActiveColorSurfaceTakesColor() const = 0;
    virtual bool ActiveColorSurfaceIsMultisampled() const = 0;
    // Clear's common part: the colour, depth and stencil steps and glClear.
    void ClearBuffers(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);

    // Texture units (GLESTextures.cpp). The unit's bits in the two generation masks, from
    // its flags.
    void UpdateTexGenMasks(int unit);
    // After a texture was bound to a unit: its name and dimension, the unit counted in use,
    // the generation mode known, the masks.
    void RecordTextureBinding(int unit, GLint name, TextureDimension dimension);
    // Selects the unit unless glActiveTexture selected it last.
    void SelectTextureUnit(int unit);
    // The identifier's GL texture, generated and entered in the map when it has none.
    static GLuint GetOrCreateGLTexture(TextureID texture);
    // The identifier's GL texture; 0 when it has none.
    static GLuint FindGLTexture(TextureID texture);
    // Binds the identifier's texture on unit 0 as SetTexture does, without a mip bias.
    void BindTextureOnUnit0(TextureID texture, TextureDimension dimension);

    // Draw-time set-up (GLESDrawSetup.cpp): the per-draw matrices the program's parameter
    // list has a place for, each sent only when it changed; the queued renderer properties
    // the current GPU program declares.
    void SetBuiltinMatrices(const GpuProgramParamList& params, UniformValueCache& cache);
    void ApplyRendererProperties(const GpuProgramParamList& params, UniformValueCache& cache);

    // The dynamic vertex buffer goes first: its GL buffers belong to the context.
    void DestroyDynamicVBO() { m_DynamicVBO.reset(); }

    GLESDeviceState m_State;
    FixedFunctionProgramGLES* m_LastFixedFunctionProgram = nullptr;
    std::unique_ptr<DynamicVBO> m_DynamicVBO;
    ImmediateModeBufferGLES m_Immediate;
};
