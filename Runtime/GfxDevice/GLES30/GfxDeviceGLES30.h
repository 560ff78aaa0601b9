#pragma once
// The OpenGL ES 3.0 device: renderer kind 11. Its GL buffers come from the process's data
// buffer pool, whose frame it advances at the end of every frame.

#include <memory>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES30/FramebufferGLES30.h"

class DataBufferGLES30;

class GfxDeviceGLES30 : public GfxDeviceGLES
{
public:
    // The capabilities must be filled first (InitGLES30Caps).
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void SetBlendStateImpl(const DeviceBlendState* state, float alphaRef) override;
    // Where the implementation wants it (always here), the back buffer is bound and cleared
    // whole at the frame's start: black, depth 1, stencil 0, with the scissor test off for
    // the clear and the viewport given back afterwards.
    void BeginFrame() override;
    // Invalidates the back buffer's depth when it is bound, and moves the buffer pool's frame
    // on.
    void EndFrame() override;
    // After a lost context, in this order: the buffer pool forgets every buffer, every vertex
    // buffer and the dynamic one make theirs anew, the textures, shaders and render textures
    // are reloaded, the generated programs and the framebuffer cache are forgotten, and the
    // state is invalidated.
    void ReloadResources() override;
    // GPU skinning through transform feedback (TransformFeedbackSkinningGLES30.h): records
    // only where the capabilities allow it, null otherwise.
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* weights,
                              bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;
    // Its vertex buffers, from the buffer pool (VBOGLES30.cpp).
    VBO* CreateVBO() override;
    // A uniform buffer for each distinct block a program declares.
    void DeclareConstantBuffer(int id, int size) override;

    // Render surfaces and targets (RenderTargetsGLES30.cpp). Targets are bound at once; the
    // back buffer is current while no framebuffer of the cache is.
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, RenderTextureFormat format,
                                                uint32_t createFlags, int further) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                TextureDimension dimension, DepthBufferFormat format,
                                                uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel,
                          CubemapFace face) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    // A surface of the current framebuffer is invalidated at once; any other is marked and
    // invalidated when it is next bound.
    void DiscardContents(RenderSurfaceBase*& surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    // Null while the back buffer is current.
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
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

    // The framebuffer of the key, made on first use; the shell's name when one is given.
    FramebufferGLES30* GetFramebuffer(const FramebufferKeyGLES30& key, GLuint shellFramebuffer = 0);
    // One-sample scratch renderbuffers of the formats that are not 0, in a framebuffer.
    FramebufferGLES30* GetScratchFramebuffer(GLenum colorFormat, GLenum depthFormat, int width, int height);
    // Null while the back buffer is current.
    FramebufferGLES30* GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }
    // The back buffer's colour format from its bits: GL_RGBA4, GL_RGB5_A1, GL_RGB565, GL_RGB8,
    // GL_RGBA8, else 0.
    GLenum DefaultFramebufferFormat() const;
    // After a lost context: every framebuffer and scratch name is forgotten without a GL call.
    void ForgetFramebuffers();

    // Textures (TexturesGLES30.cpp). Dimension 1 and identifiers without a GL texture bind
    // nothing; a unit in use that holds the texture makes no call at all. A mip bias other
    // than positive infinity is kept on the unit.
    void SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;

protected:
    DynamicVBO* CreateDynamicVBO() override;
    // Immediate vertices of 2,048 bytes or more go into a pooled buffer, smaller ones are read
    // where they were gathered; quads read a pooled buffer of 512 quads made on the first
    // quad draw. The buffers a draw read are marked drawn and the vertex buffer goes back.
    bool PlaceImmediateVertices(const uint8_t* data, size_t bytes, GLuint& outBuffer, uintptr_t& outBase) override;
    GLuint GetImmediateQuadIndexBuffer() override;
    void FinishImmediateDraw() override;
    void ReleaseImmediateQuadIndices(bool forgetOnly) override;
    bool ActiveColorSurfaceTakesColor() const override;
    bool ActiveColorSurfaceIsMultisampled() const override;

private:
    // SetBlendState past its early return.
    [[gnu::noinline]] void BindBlendState(const GLESBlendState* state, float alphaRef);

    FramebufferCacheGLES30& Cache();
    // Binds with its draw buffers, invalidating marked surfaces once.
    void BindFramebuffer(FramebufferGLES30& framebuffer);
    void BindBackBuffer();
    GLuint BackBufferFramebufferName() const;
    GLuint CurrentFramebufferName() const;
    // Binds the current framebuffer (or the back buffer's) as GL_FRAMEBUFFER again.
    void RebindCurrent();
    // A blit with the scissor test off: GL clips blits to the scissor rectangle.
    void Blit(GLuint read, GLuint draw, int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1,
              int dstY1, GLbitfield mask);
    RenderSurfaceGLES30* MakeTextureSurface(TextureID texture, int width, int height, TextureDimension dimension,
                                            GLenum format, bool color);
    RenderSurfaceGLES30* MakeRenderBufferSurface(int width, int height, int samples, TextureDimension dimension,
                                                 GLenum format, bool color);
    // Forgets every framebuffer that uses the surface, deleting those the device made.
    void ForgetFramebuffersOf(const RenderSurfaceBase* surface);

    DataBufferGLES30* m_ImmediateVertexBuffer = nullptr;
    DataBufferGLES30* m_ImmediateQuadBuffer = nullptr;
    std::unique_ptr<FramebufferCacheGLES30> m_FramebufferCache;
    FramebufferGLES30* m_CurrentFramebuffer = nullptr;
    // The shell's back buffer; null: framebuffer 0.
    FramebufferGLES30* m_BackBufferFramebuffer = nullptr;
    std::unique_ptr<RenderSurfaceGLES30> m_BackBufferColorDummy;
    std::unique_ptr<RenderSurfaceGLES30> m_BackBufferDepthDummy;
};

// Makes the shell's OpenGL ES context current, fills the capabilities and makes the device;
// null when no context can be made.
GfxDevice* CreateGfxDeviceGLES30();
