#pragma once
// The OpenGL ES 3 device's render surfaces: a small class family whose members know how to
// attach themselves to the bound framebuffer. A surface lives in a 2D or cube texture (through
// its texture identifier), in a renderbuffer (six for a cube), or nowhere (a dummy: the
// back buffer's stand-ins and placeholders without storage).

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

class RenderSurfaceGLES30 : public RenderSurfaceBase
{
public:
    enum Kind : int32_t
    {
        kTexture2D = 0,
        kTextureCube = 1,
        kRenderBuffer = 2,
        kRenderBufferCube = 3,
        kDummy = 4
    };
    // Bit 0 of the flags word: invalidate the contents when the surface is next bound.
    static const uint32_t kInvalidateOnBind = 1;

    RenderSurfaceGLES30(Kind inKind, int inWidth, int inHeight, int inSamples, GLenum inFormat, bool color);
    ~RenderSurfaceGLES30() override = default;

    // To the bound framebuffer: colour at GL_COLOR_ATTACHMENT0 + index, depth at
    // GL_DEPTH_ATTACHMENT (and the stencil attachment for formats with stencil). Cube
    // surfaces attach the face clamped to 0..5.
    virtual void AttachColor(int index, int face) = 0;
    virtual void AttachDepth(int face) = 0;

    Kind kind;
    // The sized internal format (0 for dummies).
    GLenum internalFormat;
    uint32_t invalidateFlags = 0;
};

// A 2D texture surface. Its destructor deletes the texture through the device, unless the
// texture is the shell's.
class RenderTexture2DGLES30 : public RenderSurfaceGLES30
{
public:
    RenderTexture2DGLES30(GfxDevice& device, TextureID texture, int width, int height, GLenum format, bool color,
                          bool ownsTexture);
    ~RenderTexture2DGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

private:
    GfxDevice& m_Device;
    bool m_OwnsTexture;
};

// A cube texture surface; the texture stays its owner's.
class RenderTextureCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderTextureCubeGLES30(TextureID texture, int size, GLenum format, bool color);
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;
};

class RenderBufferGLES30 : public RenderSurfaceGLES30
{
public:
    // Makes and sizes a renderbuffer (multisampled for more than one sample).
    RenderBufferGLES30(int width, int height, int samples, GLenum format, bool color);
    // Around the shell's renderbuffer, which stays the shell's.
    RenderBufferGLES30(GLuint renderbuffer, int width, int height, int samples, GLenum format, bool color);
    ~RenderBufferGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    GLuint GetName() const { return m_Name; }
    // After a lost context: the name is dead and is not deleted.
    void ForgetName() { m_Name = 0; }

private:
    GLuint m_Name = 0;
    bool m_OwnsName = true;
};

class RenderBufferCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderBufferCubeGLES30(int size, int samples, GLenum format, bool color);
    ~RenderBufferCubeGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

private:
    RenderBufferGLES30* m_Faces[6] = {};
};

class DummyRenderSurfaceGLES30 : public RenderSurfaceGLES30
{
public:
    DummyRenderSurfaceGLES30(int width, int height, bool color);
    void AttachColor(int, int) override {}
    void AttachDepth(int) override {}
};

// The sized formats of render-texture formats 0 to 19 (GL_RGBA8 past the table).
GLenum RenderTextureFormatToGLES30(RenderTextureFormat format);
// Depth formats 0, 1, 2: none, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24 for shadow-map
// textures; GL_STENCIL_INDEX8, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8 otherwise.
GLenum DepthFormatToGLES30Texture(DepthBufferFormat format);
GLenum DepthFormatToGLES30Buffer(DepthBufferFormat format);
// The unsized format and type OpenGL ES 3.0 pairs with a sized internal format; false (and
// zeros) for formats it does not know.
bool GLES30TexImageFormat(GLenum internalFormat, GLenum& format, GLenum& type);
