#pragma once
// The OpenGL ES 2.0 device: renderer kind 8. Beside what the OpenGL ES devices share it
// keeps the colour mask off depth-only targets, widens partial masks on multisampled
// blending targets where the system needs it, blends with minimum and maximum only where
// the implementation has them, and drops an alpha test "greater" against a reference near
// zero on the GPUs whose fixed-function path has it.

#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

class GfxDeviceGLES20 : public GfxDeviceGLES
{
public:
    // The capabilities must be filled first (InitGLES20Caps).
    GfxDeviceGLES20();

    ~GfxDeviceGLES20() override;

    void SetBlendStateImpl(const DeviceBlendState* state, float alphaRef) override;
    // Marks the back buffer to be cleared when it is first bound and makes it the target.
    void BeginFrame() override;
    // Discards the back buffer's depth and stencil when it is bound; forgets the re-upload
    // finish of this frame.
    void EndFrame() override;
    // An external call draws into the target the engine chose: it is bound first.
    void BeginExternalCalls() override;
    // After a lost context, in this order: every vertex buffer forgets its GL buffers, the
    // dynamic vertex buffer makes its own anew, the textures, shaders and render textures are
    // reloaded (ReloadGraphicsResources), the generated programs, the framebuffer map and the
    // spare framebuffer names are forgotten, and the state is invalidated.
    void ReloadResources() override;
    // The two framebuffer names made before the first render-target operation on a device
    // that renders to textures; 0 before.
    GLuint GetSpareFramebuffer(int index) const { return m_SpareFramebuffers[index]; }

    // Render surfaces and targets (RenderSurfaceGLES20.cpp). Surfaces of formats the
    // device cannot render into are null.
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, RenderTextureFormat format,
                                                uint32_t createFlags, int further) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, DepthBufferFormat format,
                                                uint32_t createFlags) override;
    // Back-buffer surfaces are never destroyed. Destroying the active target's surface
    // makes the back buffer the target at once, with a warning.
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    // Records the targets; the framebuffer is bound by the next clear or draw. The same
    // targets again change and count nothing.
    void SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel,
                          CubemapFace face) override;
    // Only through APPLE's multisample resolve.
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    // Marks a surface of the active target: its contents are discarded when the target is
    // left and it is cleared when next bound. Other surfaces are left alone.
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    // Read-backs and grabs (ReadbackGLES20.cpp).
    bool ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;

    RenderSurfaceBase* CreateNativeSurface(RenderSurfaceBase* surface, bool color, GLuint texture,
                                           GLuint renderbuffer, int width, int height, bool is32Bit, int samples,
                                           bool backBuffer) override;
    void DestroyNativeSurface(RenderSurfaceBase* surface) override;
    void RegisterNativeFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, GLuint framebuffer) override;
    void UpdateNativeBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void SetNativeBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;

    // The surface's format; the back buffer's for null and back-buffer surfaces.
    RenderTextureFormat GetSurfaceFormat(const RenderSurfaceBase* surface);
    // The GL framebuffer of a set, made (and entered in the map) on first use.
    GLuint GetFramebuffer(const RenderTargetSetGLES20& set);
    // Binds the active set when it is not bound yet: its framebuffer, the saved viewport and
    // scissor, the clear marks of its surfaces; regenerates the mip chain of the colour
    // surface left when it asks for that.
    void BindActiveRenderTarget();
    const RenderTargetStateGLES20& GetTargetState() const { return m_Targets; }
    // After a lost context: every framebuffer name is dead; the map is emptied without a GL
    // call and the back buffer is framebuffer 0 again, to be bound anew.
    void ForgetFramebuffers();

    // Its vertex buffers (VBOGLES20.cpp).
    VBO* CreateVBO() override;

    // Textures (TexturesGLES20.cpp). A unit other than the selected one is selected even
    // when it already holds the texture; 2D and cube textures are bound, other dimensions
    // are recorded on the unit only. The mip bias is not used.
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    // Then binds texture 0 on unit 0 again.
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                          int anisoLevel, bool hasMipMap, int further) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    // Volume textures do not exist on OpenGL ES 2: reported.
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;
    // The active colour surface's format (the back buffer's from its colour bits) when
    // render textures take it, else ARGB32; ARGBHalf for HDR where it is supported.
    RenderTextureFormat GetDefaultRenderTextureFormat() override;
    RenderTextureFormat GetDefaultHDRRenderTextureFormat() override;

protected:
    DynamicVBO* CreateDynamicVBO() override;
    // Immediate vertices go into a chunk of the dynamic vertex buffer; quads read the first
    // 1,024 quads of the device's quad table, put in a GL buffer on the first quad draw.
    bool PlaceImmediateVertices(const uint8_t* data, size_t bytes, GLuint& outBuffer, uintptr_t& outBase) override;
    GLuint GetImmediateQuadIndexBuffer() override;
    void ReleaseImmediateQuadIndices(bool forgetOnly) override;
    void InvalidateRenderTarget() override;
    void BindPendingRenderTarget() override { BindActiveRenderTarget(); }
    // Viewport and scissor reach GL once the active target is bound; the bind applies them.
    bool IsActiveTargetBound() const override { return m_Targets.bindingCurrent; }
    bool ActiveColorSurfaceTakesColor() const override;
    bool ActiveColorSurfaceIsMultisampled() const override;

private:
    // Where the implementation needs it, one glFinish a frame before the first upload into
    // a texture that exists already.
    void FinishBeforeReupload(TextureID texture);
    // The back buffer's format from the default framebuffer's colour bits, read once.
    RenderTextureFormat GetBackBufferFormat();

    // Render-target steps (RenderSurfaceGLES20.cpp).
    RenderTargetSetGLES20 MakeSet(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                  int mipLevel, int face) const;
    // Reads the default framebuffer's binding, colour and depth formats once.
    void DiscoverDefaultFramebuffer();
    // Consumes the discard marks of the bound set's first colour and depth surfaces.
    void DiscardBoundMarks();
    void DiscardAttachments(bool color, bool depth, bool backBufferOnZero);
    void ReleaseRenderSurface(RenderSurfaceGLES20* surface);
    // Forgets every framebuffer whose set holds the surface: detached and deleted unless the
    // shell owns it.
    void ForgetFramebuffersOf(const RenderSurfaceBase* surface);
    void FillColorSurface(RenderSurfaceGLES20& surface, TextureID texture, int width, int height, int samples,
                          TextureDimension dimension, RenderTextureFormat format, uint32_t createFlags);
    void FillDepthSurface(RenderSurfaceGLES20& surface, TextureID texture, int width, int height, int samples,
                          DepthBufferFormat format, uint32_t createFlags);
    // APPLE's resolve of the bound framebuffer into the destination's texture.
    void ResolveIntoSurface(RenderSurfaceGLES20& destination);
    // A single-sample copy of the active multisampled colour surface, resolved and bound;
    // null when the active surface is not multisampled or APPLE's resolve is missing.
    RenderSurfaceGLES20* CreateResolvedCopy();

    // Made lazily before the render-target operations that may want them.
    void MakeSpareFramebuffers();

    GLuint m_SpareFramebuffers[2] = {};
    // The quad table of 2,048 quads, and the GL buffer of its first 1,024.
    std::vector<uint16_t> m_ImmediateQuadTable;
    GLuint m_ImmediateQuadBuffer = 0;
    bool m_ReuploadFinished = false;
    RenderTargetStateGLES20 m_Targets;
    // Set once creation has made the back-buffer records: InvalidateState binds from then on.
    bool m_TargetsReady = false;

    // SetBlendState past its early return.
    [[gnu::noinline]] void BindBlendState(const GLESBlendState* state, float alphaRef);
};

// Makes the shell's OpenGL ES context current, fills the capabilities and makes the device;
// null when no context can be made.
GfxDevice* CreateGfxDeviceGLES20();
