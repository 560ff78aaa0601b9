// The OpenGL ES 3 device's surface classes, their format tables and the cache of
// framebuffers that combine them.

#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"

#include <algorithm>
#include <tuple>

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES30/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// GL numbers the six cube face targets consecutively from +X, so the face is simply added: face 3
// gives -Y. The clamp turns the key's default face of -1 into +X, and anything above 5 into -Z, so
// the result is a valid target for every input.
GLenum CubeFaceTargetGLES30(int face)
{
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)std::clamp(face, 0, 5);
}

// True for the packed formats that hold depth and stencil in one image. The attach helpers use it
// to decide whether that image must also go to the stencil attachment point.
bool HasStencil(GLenum format)
{
    return format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
}

// Looked up at each attach instead of being kept in the surface, so a surface holds no GL name of
// its own that could go stale when its texture is made again.
GLuint TextureName(TextureID texture)
{
    return (GLuint)QueryTextureIdMapEntry(texture);
}

// Acts on whatever framebuffer is bound to GL_FRAMEBUFFER, so the caller binds first. Mip level 0
// is always the one attached.
void AttachTextureDepth(GLenum target, GLuint name, GLenum format)
{
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, name, 0);
    // GL keeps depth and stencil as separate attachment points; without this second call a packed
    // image would serve depth only, and stencil tests would have no buffer.
    if (HasStencil(format))
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, name, 0);
}

// One row of the lookup below: a sized internal format with the pixel format and component type
// that GL accepts beside it.
struct TexImageFormat
{
    GLenum internalFormat, format, type;
};
// The sized internal formats of OpenGL ES 3.0 that take texture images, with their format
// and type.
const TexImageFormat kTexImageFormats[] = {
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {GL_R8_SNORM, GL_RED, GL_BYTE},
    {GL_R16F, GL_RED, GL_HALF_FLOAT},
    {GL_R32F, GL_RED, GL_FLOAT},
    {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE},
    {GL_R8I, GL_RED_INTEGER, GL_BYTE},
    {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT},
    {GL_R16I, GL_RED_INTEGER, GL_SHORT},
    {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT},
    {GL_R32I, GL_RED_INTEGER, GL_INT},
    {GL_RG8, GL_RG, GL_UNSIGNED_BYTE},
    {GL_RG8_SNORM, GL_RG, GL_BYTE},
    {GL_RG16F, GL_RG, GL_HALF_FLOAT},
    {GL_RG32F, GL_RG, GL_FLOAT},
    {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE},
    {GL_RG8I, GL_RG_INTEGER, GL_BYTE},
    {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT},
    {GL_RG16I, GL_RG_INTEGER, GL_SHORT},
    {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT},
    {GL_RG32I, GL_RG_INTEGER, GL_INT},
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
    {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {GL_RGB8_SNORM, GL_RGB, GL_BYTE},
    {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
    {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV},
    {GL_RGB16F, GL_RGB, GL_HALF_FLOAT},
    {GL_RGB32F, GL_RGB, GL_FLOAT},
    {GL_RGB8UI, GL_RGB_INTEGER, GL_UNSIGNED_BYTE},
    {GL_RGB8I, GL_RGB_INTEGER, GL_BYTE},
    {GL_RGB16UI, GL_RGB_INTEGER, GL_UNSIGNED_SHORT},
    {GL_RGB16I, GL_RGB_INTEGER, GL_SHORT},
    {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT},
    {GL_RGB32I, GL_RGB_INTEGER, GL_INT},
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE},
    {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
    {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
    {GL_RGBA32F, GL_RGBA, GL_FLOAT},
    {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE},
    {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE},
    {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV},
    {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT},
    {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT},
    {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
    {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT},
    {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
    {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
    {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT},
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
    {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV},
};
} // namespace

GLenum RenderTextureFormatToGLES30(RenderTextureFormat format)
{
    // Indexed by the enum's value, so the order of the rows is fixed. Values 1 and 3 hold 0,
    // meaning that no GL format is given: 4 yields GL_RGB565, but 3 yields 0.
    static const GLenum kFormats[] = {
        GL_RGBA8,   0,      GL_RGBA16F, 0,       GL_RGB565, GL_RGBA4, GL_RGB5_A1, GL_RGBA8,  GL_RGB10_A2, GL_R11F_G11F_B10F,
        GL_RGBA8,   GL_RGBA32F, GL_RG32F, GL_RG16F, GL_R32F, GL_R16F, GL_R8,     GL_RGBA32I, GL_RG32I,    GL_R32I,
    };
    // A value outside the 20 entries falls back to GL_RGBA8, unlike the gaps inside the table,
    // which a caller must recognise by their 0.
    if (format < 0 || format >= (RenderTextureFormat)(sizeof(kFormats) / sizeof(kFormats[0])))
        return GL_RGBA8;
    return kFormats[format];
}

// Depth textures carry no stencil: value 2 gives GL_DEPTH_COMPONENT24 here but a packed format in
// the renderbuffer version. Value 0 and unknown values give 0.
GLenum DepthFormatToGLES30Texture(DepthBufferFormat format)
{
    switch (format)
    {
    case 1:
        return GL_DEPTH_COMPONENT16;
    case 2:
        return GL_DEPTH_COMPONENT24;
    default:
        return 0;
    }
}

GLenum DepthFormatToGLES30Buffer(DepthBufferFormat format)
{
    switch (format)
    {
    case 0:
        return GL_STENCIL_INDEX8;
    // Both depth sizes share one packed format, so a 16-bit request gets 24 bits and a stencil,
    // and AttachDepth fills both attachment points.
    case 1:
    case 2:
        return GL_DEPTH24_STENCIL8;
    default:
        return 0;
    }
}

// A linear search by internal format: GL_RGB565 yields GL_RGB and GL_UNSIGNED_SHORT_5_6_5. A
// format without a row, such as GL_STENCIL_INDEX8, returns false.
bool GLES30TexImageFormat(GLenum internalFormat, GLenum& format, GLenum& type)
{
    for (const TexImageFormat& entry : kTexImageFormats)
        if (entry.internalFormat == internalFormat)
        {
            format = entry.format;
            type = entry.type;
            return true;
        }
    // Both outputs are written on a miss too, so a caller never reads leftovers.
    format = 0;
    type = 0;
    return false;
}

// ---- The classes -----------------------------------------------------------------------------

RenderSurfaceGLES30::RenderSurfaceGLES30(Kind inKind, int inWidth, int inHeight, int inSamples, GLenum inFormat,
                                         bool color)
    : kind(inKind), internalFormat(inFormat)
{
    // These members belong to the base class, so they are assigned here and cannot stand in the
    // initialiser list.
    width = inWidth;
    height = inHeight;
    // Sample counts of 0 and 1 both mean one sample; later code need only ask whether the count
    // exceeds 1.
    samples = std::max(1, inSamples);
    colorSurface = color ? 1 : 0;
    dimension = inKind == kTextureCube || inKind == kRenderBufferCube ? kTexDimCube : kTexDim2D;
}

RenderTexture2DGLES30::RenderTexture2DGLES30(GfxDevice& device, TextureID texture, int inWidth, int inHeight,
                                             GLenum format, bool color, bool ownsTexture)
    : RenderSurfaceGLES30(kTexture2D, inWidth, inHeight, 1, format, color), m_Device(device),
      m_OwnsTexture(ownsTexture)
{
    textureID = texture;
}

RenderTexture2DGLES30::~RenderTexture2DGLES30()
{
    // An owned texture is deleted through the device, which must therefore outlive the surface.
    if (m_OwnsTexture)
        m_Device.DeleteTexture(textureID);
}

void RenderTexture2DGLES30::AttachColor(int index, int)
{
    // The attachment points are consecutive: index 2 is GL_COLOR_ATTACHMENT2. The face argument
    // has no meaning for a 2D texture and is ignored.
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + (GLenum)index, GL_TEXTURE_2D,
                               TextureName(textureID), 0);
}

void RenderTexture2DGLES30::AttachDepth(int)
{
    AttachTextureDepth(GL_TEXTURE_2D, TextureName(textureID), internalFormat);
}

RenderTextureCubeGLES30::RenderTextureCubeGLES30(TextureID texture, int size, GLenum format, bool color)
    : RenderSurfaceGLES30(kTextureCube, size, size, 1, format, color)
{
    textureID = texture;
}

void RenderTextureCubeGLES30::AttachColor(int index, int face)
{
    // A framebuffer sees a single face of the cube, which is why the cache key includes the face.
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + (GLenum)index, CubeFaceTargetGLES30(face),
                               TextureName(textureID), 0);
}

void RenderTextureCubeGLES30::AttachDepth(int face)
{
    AttachTextureDepth(CubeFaceTargetGLES30(face), TextureName(textureID), internalFormat);
}

// Makes GL storage at once, so the context must be current.
RenderBufferGLES30::RenderBufferGLES30(int inWidth, int inHeight, int inSamples, GLenum format, bool color)
    : RenderSurfaceGLES30(kRenderBuffer, inWidth, inHeight, inSamples, format, color)
{
    gGL.glGenRenderbuffers(1, &m_Name);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, m_Name);
    // Tests the clamped member, not the argument, so a count of 0 takes the one-sample path.
    if (samples > 1)
        gGL.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, inWidth, inHeight);
    else
        gGL.glRenderbufferStorage(GL_RENDERBUFFER, format, inWidth, inHeight);
    // Leaves no renderbuffer bound; an earlier binding is not restored.
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// Wraps a name made elsewhere: no GL call is made and the destructor leaves the name alone.
RenderBufferGLES30::RenderBufferGLES30(GLuint renderbuffer, int inWidth, int inHeight, int inSamples, GLenum format,
                                       bool color)
    : RenderSurfaceGLES30(kRenderBuffer, inWidth, inHeight, inSamples, format, color), m_Name(renderbuffer),
      m_OwnsName(false)
{
}

RenderBufferGLES30::~RenderBufferGLES30()
{
    if (m_OwnsName && m_Name != 0)
        gGL.glDeleteRenderbuffers(1, &m_Name);
}

void RenderBufferGLES30::AttachColor(int index, int)
{
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + (GLenum)index, GL_RENDERBUFFER, m_Name);
}

void RenderBufferGLES30::AttachDepth(int)
{
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Name);
    if (HasStencil(internalFormat))
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Name);
}

RenderBufferCubeGLES30::RenderBufferCubeGLES30(int size, int inSamples, GLenum format, bool color)
    : RenderSurfaceGLES30(kRenderBufferCube, size, size, inSamples, format, color)
{
    // GL has no cube renderbuffers, so each face is a renderbuffer of its own, owned here through
    // a raw pointer and deleted in the destructor.
    for (RenderBufferGLES30*& face : m_Faces)
        face = new RenderBufferGLES30(size, size, inSamples, format, color);
}

RenderBufferCubeGLES30::~RenderBufferCubeGLES30()
{
    for (RenderBufferGLES30* face : m_Faces)
        delete face;
}

void RenderBufferCubeGLES30::AttachColor(int index, int face)
{
    // A face of -1 selects the first renderbuffer, matching the clamp used for cube textures.
    m_Faces[std::clamp(face, 0, 5)]->AttachColor(index, face);
}

void RenderBufferCubeGLES30::AttachDepth(int face)
{
    m_Faces[std::clamp(face, 0, 5)]->AttachDepth(face);
}

// Has format 0 and one sample, and makes no GL object. FirstColor passes over this kind.
DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int inWidth, int inHeight, bool color)
    : RenderSurfaceGLES30(kDummy, inWidth, inHeight, 1, 0, color)
{
}

// ---- The framebuffer cache -------------------------------------------------------------------

bool FramebufferKeyGLES30::operator<(const FramebufferKeyGLES30& other) const
{
    // All four colour slots are compared, even those past colorCount, so unused slots must be
    // null: a leftover pointer in slot 1 of a one-colour key would make a second framebuffer for
    // the same surfaces. Surfaces are compared by address, so entries must go before a surface is
    // freed, or a new one at that address would find the old framebuffer.
    return std::tie(colorCount, depth, face, colors[0], colors[1], colors[2], colors[3]) <
           std::tie(other.colorCount, other.depth, other.face, other.colors[0], other.colors[1], other.colors[2],
                    other.colors[3]);
}

bool FramebufferKeyGLES30::Uses(const RenderSurfaceBase* surface) const
{
    // An absent depth surface is null, so without this test null would match every key that has no
    // depth.
    if (surface == nullptr)
        return false;
    if (surface == depth)
        return true;
    for (int i = 0; i < colorCount && i < 4; ++i)
        if (colors[i] == surface)
            return true;
    return false;
}

RenderSurfaceGLES30* FramebufferKeyGLES30::FirstColor() const
{
    // The lowest slot wins: with null, a dummy and a renderbuffer in slots 0 to 2, the
    // renderbuffer is returned.
    for (int i = 0; i < colorCount && i < 4; ++i)
        if (colors[i] != nullptr && colors[i]->kind != RenderSurfaceGLES30::kDummy)
            return colors[i];
    return nullptr;
}

FramebufferCacheGLES30::~FramebufferCacheGLES30()
{
    // FramebufferGLES30 has no destructor to free its name, so that happens here, with the context
    // still current. The scratch renderbuffers free themselves afterwards, when their map is
    // destroyed.
    for (auto& entry : framebuffers)
    {
        FramebufferGLES30& framebuffer = *entry.second;
        if (framebuffer.name != 0 && !framebuffer.shellOwned)
            gGL.glDeleteFramebuffers(1, &framebuffer.name);
    }
}

void FramebufferCacheGLES30::ForgetAll()
{
    for (auto& entry : framebuffers)
        entry.second->name = 0;
    // Must come before the clear, which runs the renderbuffers' destructors: a name still held
    // would be deleted in the new context, where it may belong to another object.
    for (auto& entry : scratchBuffers)
        entry.second->ForgetName();
    // Pointers to cached framebuffers dangle from here on, so whoever holds one must drop it as
    // well.
    framebuffers.clear();
    scratchBuffers.clear();
}
