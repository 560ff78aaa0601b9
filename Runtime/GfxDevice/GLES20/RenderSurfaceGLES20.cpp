// The OpenGL ES 2 device's render surfaces: creation in textures and renderbuffers, one
// framebuffer per set of surfaces, lazy switching with its discard and clear marks, release,
// and the shell's own surfaces.

#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Meant for a colour surface's format only. A depth surface keeps a depth buffer format in the
// same field, where 1 is 16-bit depth and 2 is 24-bit.
bool IsDepthFormat(RenderTextureFormat format)
{
    return format == 1 || format == 3;
}

// Face -1 reads as +X and faces past 5 as -Z.
GLenum CubeFaceTarget(int face)
{
    // GL numbers the six face targets consecutively from +X, so the clamped index is simply added:
    // face 3 gives -Y.
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)std::clamp(face, 0, 5);
}

// A null record fills the place of an absent surface, so the pointers in a set can be followed
// without a null check. Its back buffer mark also makes DestroyRenderSurface ignore it.
void MakeNullRecord(RenderSurfaceGLES20& record, bool color)
{
    // The whole record is reset first, because UpdateNativeBackBuffer reuses records that held
    // another surface.
    record = RenderSurfaceGLES20();
    record.samples = 1;
    record.backBuffer = 1;
    record.colorSurface = color ? 1 : 0;
}

void MakeBackBufferRecord(RenderSurfaceGLES20& record, bool color)
{
    MakeNullRecord(record, color);
    // Until the default framebuffer is read: 32-bit colour and 24-bit depth.
    record.format = color ? 0 : 2;
}

// Asks GL instead of trusting boundSet, since framebuffers are also bound here without boundSet
// being changed.
GLint CurrentFramebuffer()
{
    GLint framebuffer = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
}
} // namespace

// The order that lets a set be a key of the framebuffer map. It must cover the same fields as
// operator==. Surfaces count by address, so a set containing a record has to leave the map before
// the record is deleted, or a new record at that address would find the old framebuffer.
bool RenderTargetSetGLES20::operator<(const RenderTargetSetGLES20& other) const
{
    return std::tie(colors[0], colors[1], colors[2], colors[3], depth, colorCount, mipLevel, face) <
           std::tie(other.colors[0], other.colors[1], other.colors[2], other.colors[3], other.depth, other.colorCount,
                    other.mipLevel, other.face);
}

bool RenderTargetSetGLES20::operator==(const RenderTargetSetGLES20& other) const
{
    return std::tie(colors[0], colors[1], colors[2], colors[3], depth, colorCount, mipLevel, face) ==
           std::tie(other.colors[0], other.colors[1], other.colors[2], other.colors[3], other.depth, other.colorCount,
                    other.mipLevel, other.face);
}

// Looks only at the slots within colorCount, so the null records that pad the others do not count
// as part of the set.
bool RenderTargetSetGLES20::Contains(const RenderSurfaceBase* surface) const
{
    if (surface == depth)
        return true;
    for (int i = 0; i < colorCount && i < 4; ++i)
        if (colors[i] == surface)
            return true;
    return false;
}

// The sets point at records inside this same object. A copied or moved state would still refer to
// the records of the old one.
RenderTargetStateGLES20::RenderTargetStateGLES20()
{
    MakeNullRecord(nullColor, true);
    MakeNullRecord(nullDepth, false);
    MakeBackBufferRecord(backBufferColor, true);
    MakeBackBufferRecord(backBufferDepth, false);
    backBufferSet.colors[0] = &backBufferColor;
    for (int i = 1; i < 4; ++i)
        backBufferSet.colors[i] = &nullColor;
    backBufferSet.depth = &backBufferDepth;
    // The active set is what was last asked for, the bound set what was last given to GL. They
    // differ between SetRenderTargets and the next BindActiveRenderTarget.
    activeSet = backBufferSet;
    boundSet = backBufferSet;
    // The back buffer's set needs an entry from the start, so that GetFramebuffer finds it and
    // does not build a framebuffer for it. DiscoverDefaultFramebuffer replaces the 0 by the name
    // it reads.
    framebuffers[backBufferSet] = 0;
}

// ES 2 wants the internal format and the pixel format of a texture to be the same, so one value
// serves for both. Formats without a colour layout, the depth formats among them, give 0.
GLenum RenderTextureFormatToGLES20(RenderTextureFormat format, bool srgb)
{
    // Only format 0 has an sRGB variant. For the others the flag is ignored and the linear format
    // is returned.
    if (srgb && format == 0)
        return GL_SRGB_ALPHA_EXT;
    switch (format)
    {
    case 0:
    case 2:
    case 5:
    case 6:
    case 11:
        return GL_RGBA;
    case 4:
        return GL_RGB;
    case 12:
    case 13:
        return GL_RG_EXT;
    case 14:
    case 15:
    case 16:
        return GL_RED_EXT;
    default:
        return 0;
    }
}

// Has to be kept in step with RenderTextureFormatToGLES20, as the two results are passed to
// glTexImage2D as a pair: format 13 is GL_RG_EXT with the half-float type, format 12 the same
// channels with GL_FLOAT.
GLenum RenderTextureTypeGLES20(RenderTextureFormat format)
{
    switch (format)
    {
    case 0:
    case 16:
        return GL_UNSIGNED_BYTE;
    case 2:
    case 13:
    case 15:
        // The half-float type comes from the capabilities because its enum value in the OES
        // extension is not that of ES 3.
        return gGraphicsCaps.halfFloatType;
    case 4:
        return GL_UNSIGNED_SHORT_5_6_5;
    case 5:
        return GL_UNSIGNED_SHORT_4_4_4_4;
    case 6:
        return GL_UNSIGNED_SHORT_5_5_5_1;
    case 11:
    case 12:
    case 14:
        return GL_FLOAT;
    default:
        return 0;
    }
}

// Renderbuffers need sized formats, unlike the textures above. Only formats 0 and 4 have one here,
// and 0 is returned for the others.
GLenum RenderTextureRenderbufferFormatGLES20(RenderTextureFormat format)
{
    if (format == 0)
        return GL_RGBA8_OES;
    if (format == 4)
        return GL_RGB565;
    return 0;
}

// All four channel sizes must match: 5, 6, 5, 0 gives format 4. Whatever is not in the table, 8,
// 8, 8, 8 as well as 8, 8, 8, 0, counts as format 0.
RenderTextureFormat RenderTextureFormatFromBitsGLES20(int red, int green, int blue, int alpha)
{
    struct Bits
    {
        int red, green, blue, alpha;
        RenderTextureFormat format;
    };
    const Bits kFormats[] = {{4, 4, 4, 4, 5}, {5, 5, 5, 1, 6}, {5, 6, 5, 0, 4}};
    for (const Bits& bits : kFormats)
        if (bits.red == red && bits.green == green && bits.blue == blue && bits.alpha == alpha)
            return bits.format;
    return 0;
}

// ---- Creation --------------------------------------------------------------------------------

void GfxDeviceGLES20::FillColorSurface(RenderSurfaceGLES20& surface, TextureID texture, int width, int height,
                                       int samples, TextureDimension dimension, RenderTextureFormat format,
                                       uint32_t createFlags)
{
    // Only the record is filled and no GL object is made, so this serves both surfaces created
    // here and those wrapped by CreateNativeSurface.
    surface.textureID = texture;
    surface.width = width;
    surface.height = height;
    // Without multisampling the maximum is 0: such a surface has one sample.
    surface.samples = std::max(1, std::min(samples, gGraphicsCaps.maxSamples));
    surface.flags = createFlags;
    surface.dimension = dimension;
    surface.colorSurface = 1;
    surface.format = format;
    // Callers that have a renderbuffer set it after this call.
    surface.renderbuffer = 0;
}

// An identifier of 0 asks for a renderbuffer, any other for a texture under that identifier. Null
// is returned when the device cannot render to the format. The record is allocated with new and is
// released by DestroyRenderSurface.
RenderSurfaceBase* GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, RenderTextureFormat format,
                                                             uint32_t createFlags, int)
{
    // The range is tested before the format is used as an index into the capability array.
    if (!gGraphicsCaps.hasRenderToTexture || format < 0 || format >= kRenderTextureFormatCount ||
        !gGraphicsCaps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    FillColorSurface(*surface, texture, width, height, samples, dimension, format, createFlags);
    // The GL texture must exist from here on, because GetFramebuffer looks it up by identifier to
    // choose between a texture and a renderbuffer attachment.
    if (texture != 0)
        GetOrCreateGLTexture(texture);
    // A depth format's colour surface holds nothing: the depth surface carries the storage.
    if (IsDepthFormat(format))
        return surface;

    if (texture == 0)
    {
        gGL.glGenRenderbuffers(1, &surface->renderbuffer);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        GLenum storage = RenderTextureRenderbufferFormatGLES20(format);
        const GLESExtensionFunctions* table = gGLESExtensions;
        // Multisampled storage needs more than one sample, the capability and the entry point
        // together. If one is missing, ordinary storage is allocated.
        if (surface->samples > 1 && gGraphicsCaps.hasMultiSample && table != nullptr &&
            table->glRenderbufferStorageMultisample != nullptr)
            table->glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->samples, storage, width, height);
        else
            gGL.glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
        return surface;
    }

    BindTextureOnUnit0(texture, dimension);
    const GLenum pixelFormat = RenderTextureFormatToGLES20(format, (createFlags & kSurfaceCreateSRGB) != 0);
    const GLenum type = RenderTextureTypeGLES20(format);
    GLenum target = GL_TEXTURE_2D;
    if (dimension == kTexDimCube)
    {
        // Cube faces are square, so the width is also the height. Each of the six must be given
        // the same size and format before the cube map is complete.
        target = GL_TEXTURE_CUBE_MAP;
        for (int face = 0; face < 6; ++face)
            gGL.glTexImage2D(CubeFaceTarget(face), 0, (GLint)pixelFormat, width, width, 0, pixelFormat, type,
                             nullptr);
    }
    else
    {
        // GL's default minifying filter needs mipmaps, and a texture without them would be
        // incomplete. Clamping is what ES 2 demands of sizes that are not powers of two.
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)pixelFormat, width, height, 0, pixelFormat, type, nullptr);
    }
    // Nothing has been drawn yet, so this call serves to allocate the smaller levels. Their
    // contents are generated later, when BindActiveRenderTarget leaves the surface.
    if (createFlags & kSurfaceCreateMipmap)
        gGL.glGenerateMipmap(target);
    return surface;
}

void GfxDeviceGLES20::FillDepthSurface(RenderSurfaceGLES20& surface, TextureID texture, int width, int height,
                                       int samples, DepthBufferFormat format, uint32_t createFlags)
{
    surface.textureID = texture;
    surface.width = width;
    surface.height = height;
    // The request is limited to the device's maximum and never falls below one: 8 samples with a
    // maximum of 4 give 4, and 0 gives 1.
    surface.samples = std::max(1, std::min(samples, gGraphicsCaps.maxSamples));
    surface.flags = createFlags;
    surface.dimension = kTexDim2D;
    surface.colorSurface = 0;
    surface.format = format;
    // Stays false until the storage is known to have stencil bits. CreateRenderDepthSurface and
    // CreateNativeSurface set it afterwards.
    surface.hasStencil = false;
    surface.renderbuffer = 0;
}

// Picks the best depth storage the device offers, then allocates it as a texture or a
// renderbuffer. Null is returned only when rendering to textures is not supported at all.
RenderSurfaceBase* GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension, DepthBufferFormat format,
                                                             uint32_t createFlags)
{
    if (!gGraphicsCaps.hasRenderToTexture)
        return nullptr;
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    FillDepthSurface(*surface, texture, width, height, samples, format, createFlags);

    // The three values must agree: storage sizes a renderbuffer, while pixelFormat and type
    // describe the same layout for a texture.
    GLenum storage, pixelFormat, type;
    if (format == 2 && gGraphicsCaps.hasPackedDepthStencil)
    {
        storage = GL_DEPTH24_STENCIL8_OES;
        pixelFormat = GL_DEPTH_STENCIL_OES;
        type = GL_UNSIGNED_INT_24_8_OES;
        surface->hasStencil = true;
    }
    else if (format == 2 && gGraphicsCaps.hasDepth24)
    {
        storage = GL_DEPTH_COMPONENT24_OES;
        pixelFormat = GL_DEPTH_COMPONENT;
        type = GL_UNSIGNED_INT;
    }
    else
    {
        // Format 1 ends here, and so does format 2 on a device with neither packed nor 24-bit
        // depth. The record then still says 2 although the storage has 16 bits.
        storage = gGraphicsCaps.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
        pixelFormat = GL_DEPTH_COMPONENT;
        type = GL_UNSIGNED_SHORT;
    }

    // A surface with a texture identifier is a depth texture, so that it can be sampled: its
    // GL texture is made here when the identifier has none yet.
    if (texture != 0)
    {
        GetOrCreateGLTexture(texture);
        BindTextureOnUnit0(texture, kTexDim2D);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)pixelFormat, width, height, 0, pixelFormat, type, nullptr);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (createFlags & kSurfaceCreateShadowMap)
        {
            // With comparison on, a shadow sampler returns the result of the test instead of the
            // depth: it passes where the reference is less than or equal to the stored value.
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        BindTextureOnUnit0(0, kTexDim2D);
    }
    else if (format != 0)
    {
        // Depth format 0 without a texture skips this and yields a record with no storage.
        // GetFramebuffer then attaches renderbuffer 0, which is no depth buffer.
        gGL.glGenRenderbuffers(1, &surface->renderbuffer);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        const GLESExtensionFunctions* table = gGLESExtensions;
        if (surface->samples > 1 && gGraphicsCaps.hasMultiSample && table != nullptr &&
            table->glRenderbufferStorageMultisample != nullptr)
            table->glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->samples, storage, width, height);
        else
            gGL.glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    return surface;
}

// ---- Framebuffers ----------------------------------------------------------------------------

GLuint GfxDeviceGLES20::GetFramebuffer(const RenderTargetSetGLES20& set)
{
    // Each distinct set gets one framebuffer, built at its first use and kept in the map until one
    // of its surfaces is released or the map is cleared.
    auto found = m_Targets.framebuffers.find(set);
    if (found != m_Targets.framebuffers.end())
        return found->second;

    // The caller may be in the middle of its own binds, so the framebuffer bound on entry is
    // remembered and put back at the end.
    const GLint previous = CurrentFramebuffer();
    GLuint framebuffer = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    const int count = std::clamp((int)set.colorCount, 0, 4);
    for (int i = 0; i < count; ++i)
    {
        const RenderSurfaceGLES20& color = *set.colors[i];
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + (GLenum)i;
        drawBuffers[i] = attachment;
        const GLuint texture = FindGLTexture(color.textureID);
        // A surface without a GL texture is attached by its renderbuffer. A depth format has no
        // colour storage even if its identifier has a texture, so it takes this path too, with
        // renderbuffer 0 and its draw buffer switched off.
        if (texture == 0 || IsDepthFormat(color.format))
        {
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color.renderbuffer);
            if (color.renderbuffer == 0)
                drawBuffers[i] = GL_NONE;
        }
        else if (color.dimension == kTexDimCube)
        {
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, CubeFaceTarget(set.face), texture, set.mipLevel);
        }
        else if (color.samples > 1 && gGraphicsCaps.hasMultisampledRenderToTexture &&
                 gGLESExtra.framebufferTexture2DMultisample != nullptr)
        {
            // The texture itself has one sample. The extension renders to it multisampled and
            // resolves implicitly, so no separate resolve is needed.
            gGLESExtra.framebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                                       set.mipLevel, color.samples);
        }
        else
        {
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel);
        }
    }
    // The draw buffer list is part of the framebuffer's own state, so setting it once while
    // building is enough.
    if (gGraphicsCaps.hasNVDrawBuffers && gGLESExtra.drawBuffers != nullptr)
        gGLESExtra.drawBuffers(count, drawBuffers);

    const RenderSurfaceGLES20& depth = *set.depth;
    const GLuint depthTexture = FindGLTexture(depth.textureID);
    if (depthTexture != 0)
    {
        // Depth is attached at level 0 whatever level the colours use.
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        // Stencil shares the depth texture when the storage is packed and the device can use it
        // from a texture. Otherwise 0 detaches it.
        const bool stencil = gGraphicsCaps.hasStencilInDepthTexture && depth.hasStencil;
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stencil ? depthTexture : 0,
                                   0);
    }
    else
    {
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.renderbuffer);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      depth.hasStencil ? depth.renderbuffer : 0);
    }
    // An incomplete framebuffer is reported and used all the same.
    CheckFramebufferCompleteGLES();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
    m_Targets.framebuffers[set] = framebuffer;
    return framebuffer;
}

// Builds the key for the framebuffer map. Two requests for the same targets must give equal sets,
// so the count is clamped and every absent surface is replaced by the same null record.
RenderTargetSetGLES20 GfxDeviceGLES20::MakeSet(int colorCount, RenderSurfaceBase* const* colors,
                                              RenderSurfaceBase* depth, int mipLevel, int face) const
{
    RenderTargetSetGLES20 set;
    // The sets hold pointers to records that can be changed, which a const method could not
    // otherwise take from m_Targets. Nothing is modified here.
    RenderTargetStateGLES20& targets = const_cast<RenderTargetStateGLES20&>(m_Targets);
    set.colorCount = std::clamp(colorCount, 0, 4);
    for (int i = 0; i < 4; ++i)
    {
        // With a count of 1, slots 1 to 3 get the null record even if the caller's array is
        // longer, and colors is not read beyond the count.
        RenderSurfaceBase* color = i < set.colorCount && colors != nullptr ? colors[i] : nullptr;
        set.colors[i] = color != nullptr ? AsGLES20(color) : &targets.nullColor;
    }
    set.depth = depth != nullptr ? AsGLES20(depth) : &targets.nullDepth;
    set.mipLevel = mipLevel;
    set.face = face;
    return set;
}

// ---- Switching -------------------------------------------------------------------------------

void GfxDeviceGLES20::DiscoverDefaultFramebuffer()
{
    // Takes whatever framebuffer is bound at this moment as the back buffer, so it has to run
    // before the first switch to another target. The name need not be 0: on iOS the application
    // creates its own.
    m_Targets.defaultFramebufferKnown = true;
    m_Targets.framebuffers[m_Targets.backBufferSet] = (GLuint)CurrentFramebuffer();
    // GL reports the bit counts of the bound framebuffer, here still the back buffer.
    GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
    gGL.glGetIntegerv(GL_RED_BITS, &red);
    gGL.glGetIntegerv(GL_GREEN_BITS, &green);
    gGL.glGetIntegerv(GL_BLUE_BITS, &blue);
    gGL.glGetIntegerv(GL_ALPHA_BITS, &alpha);
    gGL.glGetIntegerv(GL_DEPTH_BITS, &depth);
    m_Targets.backBufferFormat = RenderTextureFormatFromBitsGLES20(red, green, blue, alpha);
    m_Targets.backBufferColor.format = m_Targets.backBufferFormat;
    // No depth bits give 0, 16 bits give 1 and any other count, such as 24 or 32, gives 2.
    m_Targets.backBufferDepth.format = depth == 0 ? 0 : depth == 16 ? 1 : 2;
}

// Acts on the framebuffer GL has bound, so it must be called before a switch. Without the
// extension nothing happens, which is correct since a discard is only a hint.
void GfxDeviceGLES20::DiscardAttachments(bool color, bool depth, bool defaultFramebuffer)
{
    if (!gGraphicsCaps.hasDiscardFramebuffer || gGLESExtra.discardFramebuffer == nullptr || (!color && !depth))
        return;
    // Three entries are enough: colour takes one, and depth always brings stencil along as the
    // other.
    GLenum attachments[3];
    GLsizei count = 0;
    if (color)
        attachments[count++] = defaultFramebuffer ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (depth)
    {
        // The extension has separate names for the default framebuffer's buffers. Attachment names
        // are valid only for framebuffer objects.
        attachments[count++] = defaultFramebuffer ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        attachments[count++] = defaultFramebuffer ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    gGLESExtra.discardFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

// Turns the marks left by DiscardContents into a real discard just before the target is left. Only
// the first colour surface and the depth surface of the bound set are looked at.
void GfxDeviceGLES20::DiscardBoundMarks()
{
    RenderSurfaceGLES20* color = m_Targets.boundSet.colors[0];
    RenderSurfaceGLES20* depth = m_Targets.boundSet.depth;
    const bool discardColor = color->discardPending != 0;
    const bool discardDepth = depth->discardPending != 0;
    // The marks are cleared even when the device cannot discard, so that none survives to a later
    // use of the surface.
    color->discardPending = 0;
    depth->discardPending = 0;
    if (!discardColor && !discardDepth)
        return;
    // A back buffer supplied by the shell can be an ordinary framebuffer object. Only name 0 is
    // GL's default framebuffer.
    const bool defaultFramebuffer = color->backBuffer && GetFramebuffer(m_Targets.boundSet) == 0;
    DiscardAttachments(discardColor, discardDepth, defaultFramebuffer);
}

// Records the new targets without binding them. The GL switch waits for BindActiveRenderTarget, so
// several changes in a row without a draw cost a single bind.
void GfxDeviceGLES20::SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                       int mipLevel, CubemapFace face)
{
    MakeSpareFramebuffers();
    const RenderTargetSetGLES20 set = MakeSet(colorCount, colors, depth, mipLevel, face);
    if (set == m_Targets.activeSet)
        return;
    m_Stats.AddRenderTargetChange();
    // The default framebuffer is read before the active set changes, while it can still be the one
    // bound.
    if (!m_Targets.defaultFramebufferKnown)
        DiscoverDefaultFramebuffer();
    // The old contents are given up now, as after the next bind GL would discard from the new
    // framebuffer.
    DiscardBoundMarks();
    m_Targets.activeSet = set;
    m_Targets.bindingCurrent = false;
    // The colour mask depends on the target (depth-only, multisampled): applied again.
    m_State.blendState = nullptr;
}

// Brings GL in line with the active set, then performs the clears that were put off and generates
// the mipmaps of the target just left. It returns at once when the binding is current, so it is
// cheap to call before each use.
void GfxDeviceGLES20::BindActiveRenderTarget()
{
    if (m_Targets.bindingCurrent)
        return;
    if (!m_Targets.defaultFramebufferKnown)
        DiscoverDefaultFramebuffer();
    // Set before the work below, so that a nested call returns at once instead of starting over.
    m_Targets.bindingCurrent = true;
    // Kept before boundSet is overwritten. The mipmap step at the end needs the surface that was
    // drawn to until now.
    RenderSurfaceGLES20* previousColor = m_Targets.boundSet.colors[0];
    m_Targets.boundSet = m_Targets.activeSet;
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(m_Targets.activeSet));
    const int* viewport = m_State.viewport;
    gGL.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    const int* scissor = m_State.scissorRect;
    gGL.glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);

    RenderSurfaceGLES20* color = m_Targets.activeSet.colors[0];
    RenderSurfaceGLES20* depth = m_Targets.activeSet.depth;
    // Pending clears wait for the bind because GL clears only the bound framebuffer. Depth and
    // stencil share one mark and are cleared together.
    uint32_t clearFlags = 0;
    if (color->clearPending)
        clearFlags |= kGfxClearColor;
    if (depth->clearPending)
        clearFlags |= kGfxClearDepth | kGfxClearStencil;
    // The marks are dropped before the clear runs, so each one leads to a single clear.
    color->clearPending = 0;
    depth->clearPending = 0;
    if (clearFlags != 0)
        Clear(clearFlags, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);

    // Mipmaps are generated once on leaving the surface, not after each draw. If only the depth,
    // level or face changed, the colour surface is still in use and the step is skipped.
    // Renderbuffers, with identifier 0, have no levels to generate.
    if (previousColor != color && previousColor->textureID != 0 && (previousColor->flags & kSurfaceCreateMipmap) &&
        (previousColor->flags & kSurfaceCreateAutoGenMips))
    {
        BindTextureOnUnit0(previousColor->textureID, previousColor->dimension);
        gGL.glGenerateMipmap(previousColor->dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    }
}

// Drops the names without deleting the GL objects, including the shell's registrations.
// GetFramebuffer builds each set anew at its next use, except the back buffer's, whose entry is
// put back at once with name 0.
void GfxDeviceGLES20::ForgetFramebuffers()
{
    m_Targets.framebuffers.clear();
    m_Targets.shellFramebuffers.clear();
    m_Targets.framebuffers[m_Targets.backBufferSet] = 0;
    m_Targets.bindingCurrent = false;
}

// Applies a waiting switch immediately. Before the targets are ready there is nothing that could
// be bound.
void GfxDeviceGLES20::InvalidateRenderTarget()
{
    if (m_TargetsReady)
        BindActiveRenderTarget();
}

// Only leaves marks: the discard happens when the target is left or resolved, the clear at the
// next full bind. A surface outside the active set is ignored, and the caller's pointer is not
// changed.
void GfxDeviceGLES20::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    RenderSurfaceGLES20* record = AsGLES20(surface);
    const RenderTargetSetGLES20& active = m_Targets.activeSet;
    bool isActive = false;
    if (record->colorSurface)
    {
        for (int i = 0; i < active.colorCount && i < 4; ++i)
            isActive = isActive || active.colors[i] == record;
    }
    else
    {
        isActive = active.depth == record;
    }
    if (!isActive)
        return;
    if (gGraphicsCaps.hasDiscardFramebuffer)
        record->discardPending = 1;
    record->clearPending = gGraphicsCaps.clearsBackBufferAtFrameStart ? 1 : 0;
}

// An index out of range and an empty slot both give null, so the internal null record is not
// handed out. The back buffer is returned as a surface of its own.
RenderSurfaceBase* GfxDeviceGLES20::GetActiveRenderColorSurface(int index)
{
    if (index < 0 || index >= 4)
        return nullptr;
    RenderSurfaceGLES20* color = m_Targets.activeSet.colors[index];
    return color == &m_Targets.nullColor ? nullptr : color;
}

RenderSurfaceBase* GfxDeviceGLES20::GetActiveRenderDepthSurface()
{
    RenderSurfaceGLES20* depth = m_Targets.activeSet.depth;
    return depth == &m_Targets.nullDepth ? nullptr : depth;
}

// A null surface stands for the back buffer. A depth surface returns its depth buffer format,
// which has a numbering of its own.
RenderTextureFormat GfxDeviceGLES20::GetSurfaceFormat(const RenderSurfaceBase* surface)
{
    if (surface == nullptr || surface->backBuffer)
        return GetBackBufferFormat();
    return static_cast<const RenderSurfaceGLES20*>(surface)->format;
}

// The colour surface of a depth format has no storage, so there is nothing for colour writes to
// reach.
bool GfxDeviceGLES20::ActiveColorSurfaceTakesColor() const
{
    const RenderSurfaceGLES20* color = m_Targets.activeSet.colors[0];
    return color->backBuffer || (color->colorSurface && !IsDepthFormat(color->format));
}

bool GfxDeviceGLES20::ActiveColorSurfaceIsMultisampled() const
{
    return m_Targets.activeSet.colors[0]->samples > 1;
}

void GfxDeviceGLES20::BeginFrame()
{
    GfxDeviceGLES::BeginFrame();
    // Only marked here. The clear takes place when the back buffer is first bound, so a frame that
    // starts with other targets does not bind it just to clear it.
    m_Targets.backBufferColor.clearPending = 1;
    m_Targets.backBufferDepth.clearPending = 1;
    m_Targets.activeSet = m_Targets.backBufferSet;
    m_Targets.bindingCurrent = false;
}

void GfxDeviceGLES20::EndFrame()
{
    // Back buffer depth is not needed once the frame is finished, and discarding it spares
    // tile-based GPUs from writing it to memory. It applies only while that buffer is still the
    // bound one.
    if (m_Targets.boundSet.depth == &m_Targets.backBufferDepth)
        DiscardAttachments(false, true, GetFramebuffer(m_Targets.boundSet) == 0);
    GfxDeviceGLES::EndFrame();
    m_ReuploadFinished = false;
}

void GfxDeviceGLES20::BeginExternalCalls()
{
    // Outside code issues GL calls directly and knows nothing of the lazy switch, so the active
    // target must really be bound before it runs.
    BindActiveRenderTarget();
}

// ---- Release ---------------------------------------------------------------------------------

void GfxDeviceGLES20::ForgetFramebuffersOf(const RenderSurfaceBase* surface)
{
    // Removes each framebuffer that refers to the surface. The value -1 means the current binding
    // has not been asked for yet: the query is made at most once, and not at all if nothing has to
    // be deleted.
    GLint previous = -1;
    for (auto it = m_Targets.framebuffers.begin(); it != m_Targets.framebuffers.end();)
    {
        if (!it->first.Contains(surface))
        {
            ++it;
            continue;
        }
        GLuint framebuffer = it->second;
        // Framebuffer 0 and those registered by the shell are not this device's to delete. Only
        // their map entries go.
        if (framebuffer != 0 && m_Targets.shellFramebuffers.count(framebuffer) == 0)
        {
            if (previous < 0)
                previous = CurrentFramebuffer();
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            // The attachments are taken off while the framebuffer is still bound, before it is
            // deleted.
            for (int i = 0; i < it->first.colorCount && i < 4; ++i)
                gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + (GLenum)i, GL_RENDERBUFFER, 0);
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            // If the framebuffer to be deleted was the bound one, 0 is bound instead. With 7 bound
            // and 7 deleted, previous becomes 0, so that a later round does not bind the dead name
            // again.
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, previous == (GLint)framebuffer ? 0 : (GLuint)previous);
            gGL.glDeleteFramebuffers(1, &framebuffer);
            if (previous == (GLint)framebuffer)
                previous = 0;
        }
        // Erasing returns the next entry, which keeps the loop's iterator valid.
        it = m_Targets.framebuffers.erase(it);
    }
}

// Frees the GL objects but not the record. Framebuffers go before the renderbuffer they refer to,
// and both sets must have let go of the surface before DestroyRenderSurface deletes it.
void GfxDeviceGLES20::ReleaseRenderSurface(RenderSurfaceGLES20* surface)
{
    DeleteTexture(surface->textureID);
    ForgetFramebuffersOf(surface);
    if (m_Targets.activeSet.Contains(surface))
    {
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        m_Targets.activeSet = m_Targets.backBufferSet;
        m_Targets.bindingCurrent = false;
        // Binding right away instead of at the next draw moves boundSet off the surface while its
        // record still exists, because BindActiveRenderTarget reads the previous colour surface.
        BindActiveRenderTarget();
    }
    else if (m_Targets.boundSet.Contains(surface))
    {
        // The surface was bound but a switch away from it is already waiting. The active set stays
        // as requested, and the back buffer fills the gap until that switch is made.
        m_Targets.boundSet = m_Targets.backBufferSet;
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(m_Targets.backBufferSet));
    }
    if (surface->renderbuffer != 0)
    {
        gGL.glDeleteRenderbuffers(1, &surface->renderbuffer);
        surface->renderbuffer = 0;
    }
}

// Null and back buffer surfaces are ignored, the latter because their records belong to the target
// state or the shell. On success the caller's pointer becomes null.
void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    RenderSurfaceGLES20* record = AsGLES20(surface);
    ReleaseRenderSurface(record);
    delete record;
    surface = nullptr;
    InvalidateState();
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    DestroyDynamicVBO();
    ReleaseImmediateQuadIndices(false);
    // The two spare names are handled as a pair, so the first tells whether there is anything to
    // delete.
    if (m_SpareFramebuffers[0] != 0)
        gGL.glDeleteFramebuffers(2, m_SpareFramebuffers);
    for (const auto& entry : m_Targets.framebuffers)
    {
        GLuint framebuffer = entry.second;
        // The same rule as in ForgetFramebuffersOf: 0 and the shell's framebuffers are left to
        // their owner.
        if (framebuffer != 0 && m_Targets.shellFramebuffers.count(framebuffer) == 0)
            gGL.glDeleteFramebuffers(1, &framebuffer);
    }
    m_BackBufferColor = nullptr;
    m_BackBufferDepth = nullptr;
}

// ---- The shell's surfaces --------------------------------------------------------------------

RenderSurfaceBase* GfxDeviceGLES20::CreateNativeSurface(RenderSurfaceBase* surface, bool color, GLuint texture,
                                                        GLuint renderbuffer, int width, int height, bool is32Bit,
                                                        int samples, bool backBuffer)
{
    // Wraps GL objects that the shell made. A surface passed in is updated in place and keeps its
    // address and identifier, so sets already holding it stay valid as keys.
    RenderSurfaceGLES20* record = surface != nullptr ? AsGLES20(surface) : new RenderSurfaceGLES20();
    const TextureID identifier = surface != nullptr ? surface->textureID : CreateTextureID();
    if (color)
        FillColorSurface(*record, identifier, width, height, samples, kTexDim2D, is32Bit ? 0 : 4, 0);
    else
        FillDepthSurface(*record, identifier, width, height, samples, is32Bit ? 2 : 1, 0);
    // The storage already exists, so its sample count is taken as given and replaces the value
    // that the fill limited to the device's maximum.
    record->samples = std::max(1, samples);
    // These fields are set after the fill functions, which reset the renderbuffer and, for depth,
    // the stencil flag.
    record->hasStencil = !color && is32Bit && gGraphicsCaps.hasPackedDepthStencil;
    record->renderbuffer = renderbuffer;
    record->backBuffer = backBuffer ? 1 : 0;
    // The map entry decides how GetFramebuffer attaches the surface: by texture if there is one,
    // else by renderbuffer. An update from a texture to a renderbuffer must therefore remove the
    // old entry.
    if (texture != 0)
        RegisterTextureIdMapEntry(identifier, (intptr_t)texture);
    else
        RemoveTextureIdMapEntry(identifier);
    return record;
}

// Deletes the record and this device's framebuffers for it. The texture and the renderbuffer
// belong to the shell and are left alone.
void GfxDeviceGLES20::DestroyNativeSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // Done first: the back buffer's entry may name a framebuffer that ForgetFramebuffersOf is
    // about to delete, and that entry is not found by searching for this surface.
    if (surface == m_Targets.nativeColor || surface == m_Targets.nativeDepth)
        UpdateNativeBackBuffer(nullptr, nullptr);
    ForgetFramebuffersOf(surface);
    RemoveTextureIdMapEntry(surface->textureID);
    delete AsGLES20(surface);
}

void GfxDeviceGLES20::RegisterNativeFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, GLuint framebuffer)
{
    // Stores the shell's framebuffer under the key UpdateNativeBackBuffer later looks up, so
    // GetFramebuffer returns it and builds none. Level 0 and face -1 must be the same in both
    // places.
    m_Targets.framebuffers[MakeSet(1, &color, depth, 0, -1)] = framebuffer;
    // Being listed here is what protects the name from deletion in ForgetFramebuffersOf and the
    // destructor.
    ++m_Targets.shellFramebuffers[framebuffer];
}

// Makes the given surfaces the back buffer, or GL's framebuffer 0 when both are null. The back
// buffer's set keeps its own two records throughout; only their contents and the framebuffer it
// maps to change.
void GfxDeviceGLES20::UpdateNativeBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    RenderTargetStateGLES20& targets = m_Targets;
    const bool activeIsBackBuffer = targets.activeSet == targets.backBufferSet;
    const bool boundIsBackBuffer = targets.boundSet == targets.backBufferSet;
    if (color == nullptr && depth == nullptr)
    {
        // Framebuffer 0 is the back buffer again; its formats are read anew.
        MakeBackBufferRecord(targets.backBufferColor, true);
        MakeBackBufferRecord(targets.backBufferDepth, false);
        targets.framebuffers[targets.backBufferSet] = 0;
        targets.backBufferFormat = -1;
    }
    else
    {
        // Gives the framebuffer registered for these surfaces, or builds one if none was.
        const GLuint framebuffer = GetFramebuffer(MakeSet(1, &color, depth, 0, -1));
        // The fields are copied instead of the pointer being swapped, so that backBufferSet stays
        // the same key and sets equal to it remain so. A later change to the shell's surface
        // reaches the copy only through another call.
        if (color != nullptr)
            static_cast<RenderSurfaceGLES20&>(targets.backBufferColor) = *AsGLES20(color);
        else
            MakeNullRecord(targets.backBufferColor, true);
        if (depth != nullptr)
            static_cast<RenderSurfaceGLES20&>(targets.backBufferDepth) = *AsGLES20(depth);
        else
            MakeNullRecord(targets.backBufferDepth, false);
        // The copy overwrote these flags with the source's, which need not be marked as a back
        // buffer.
        targets.backBufferColor.backBuffer = 1;
        targets.backBufferColor.colorSurface = 1;
        targets.backBufferDepth.backBuffer = 1;
        targets.backBufferDepth.colorSurface = 0;
        targets.framebuffers[targets.backBufferSet] = framebuffer;
        targets.backBufferFormat = targets.backBufferColor.format;
    }
    // Remembered so that DestroyNativeSurface can tell when a surface in use as the back buffer
    // goes away.
    targets.nativeColor = color;
    targets.nativeDepth = depth;
    // A bound back buffer must be bound again: its framebuffer changed.
    if (activeIsBackBuffer || boundIsBackBuffer)
        targets.bindingCurrent = false;
}

void GfxDeviceGLES20::SetNativeBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    UpdateNativeBackBuffer(color, depth);
    // The back buffer is now given explicitly. Without this, DiscoverDefaultFramebuffer would
    // replace its entry by whatever framebuffer happens to be bound.
    m_Targets.defaultFramebufferKnown = true;
    // Set after the update, which overwrites both records and would lose the marks.
    m_Targets.backBufferColor.clearPending = 1;
    m_Targets.backBufferDepth.clearPending = 1;
    m_Targets.activeSet = m_Targets.backBufferSet;
    m_Targets.bindingCurrent = false;
}
