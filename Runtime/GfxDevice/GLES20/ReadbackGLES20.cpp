// The OpenGL ES 2 device's resolves, grabs and read-backs. A multisampled colour surface is
// a renderbuffer that only APPLE's resolve turns into texels: grabs and read-backs of part of
// it go through a resolved single-sample copy.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
// The image formats a read-back serves, with the GL layout of each (format 0: GL has none
// and the pixels are converted).
struct ReadbackFormat
{
    // The format of the caller's image, and the key FindReadbackFormat searches by.
    TextureFormat format;
    int bytesPerPixel;
    GLenum glFormat;
    GLenum glType;
};
// A format missing here cannot be read back: FindReadbackFormat gives null for it and
// ReadbackImage returns false.
const ReadbackFormat kReadbackFormats[] = {
    {kTexFormatAlpha8, 1, GL_ALPHA, GL_UNSIGNED_BYTE},  {kTexFormatRGB24, 3, GL_RGB, GL_UNSIGNED_BYTE},
    {kTexFormatRGBA32, 4, GL_RGBA, GL_UNSIGNED_BYTE},   {kTexFormatARGB32, 4, 0, 0},
    {kTexFormatRGB565, 2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
};

const ReadbackFormat* FindReadbackFormat(TextureFormat format)
{
    for (const ReadbackFormat& entry : kReadbackFormats)
        if (entry.format == format)
            return &entry;
    return nullptr;
}
} // namespace

// Checks both surfaces before any resolve starts: each must exist and be a colour surface, the
// source must own a renderbuffer and the destination a GL texture. A failed check logs an error
// and leaves the destination as it was.
void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    MakeSpareFramebuffers();
    if (source == nullptr || destination == nullptr)
    {
        ErrorString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    if (!source->colorSurface || !destination->colorSurface)
    {
        ErrorString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    if (AsGLES20(source)->renderbuffer == 0 || FindGLTexture(destination->textureID) == 0)
    {
        ErrorString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    ResolveIntoSurface(*AsGLES20(destination));
}

// Resolves the colour of the bound set into the destination through separate read and draw
// framebuffers. Without APPLE's extension it returns with nothing done. Callers either bind a
// framebuffer themselves afterwards or rely on bindingCurrent being false.
void GfxDeviceGLES20::ResolveIntoSurface(RenderSurfaceGLES20& destination)
{
    if (!gGraphicsCaps.hasAppleMultisample || gGLESExtra.resolveMultisampleFramebuffer == nullptr)
        return;
    RenderTargetSetGLES20& bound = m_Targets.boundSet;
    // A depth discard that DiscardContents only marked is carried out now, while the bound set's
    // framebuffer is still the one GL discards from.
    if (bound.depth->discardPending)
    {
        DiscardAttachments(false, true, bound.colors[0]->backBuffer && GetFramebuffer(bound) == 0);
        bound.depth->discardPending = 0;
    }
    RenderSurfaceBase* target = &destination;
    // Both framebuffer names are fetched before either is bound. GetFramebuffer may have to build
    // one, and it does so through GL_FRAMEBUFFER, which would replace the read and the draw
    // binding together.
    const GLuint drawFramebuffer = GetFramebuffer(MakeSet(1, &target, nullptr, 0, -1));
    const GLuint readFramebuffer = GetFramebuffer(bound);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, drawFramebuffer);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, readFramebuffer);
    gGLESExtra.resolveMultisampleFramebuffer();
    // The multisampled colour has been resolved and is not needed any more: the read side's
    // is discarded (the draw side holds the result).
    if (gGraphicsCaps.hasDiscardFramebuffer && gGLESExtra.discardFramebuffer != nullptr)
    {
        const GLenum attachment = GL_COLOR_ATTACHMENT0;
        gGLESExtra.discardFramebuffer(GL_READ_FRAMEBUFFER_APPLE, 1, &attachment);
    }
    // The colour's discard has been dealt with here, so DiscardBoundMarks must not repeat it at
    // the next switch.
    bound.colors[0]->discardPending = 0;
    // GL's draw framebuffer is the destination's now: the bound set is bound again before
    // the next draw.
    m_Targets.bindingCurrent = false;
}

// Returns null when the active colour can be read directly: it has one sample, or APPLE's resolve
// is missing. Otherwise the copy's framebuffer is left bound in GL without boundSet knowing, so
// the caller must bind its previous framebuffer again and then destroy the copy.
RenderSurfaceGLES20* GfxDeviceGLES20::CreateResolvedCopy()
{
    RenderSurfaceGLES20* active = m_Targets.activeSet.colors[0];
    if (active->samples <= 1 || !gGraphicsCaps.hasAppleMultisample)
        return nullptr;
    // A fresh texture identifier makes the copy a texture rather than a renderbuffer, as
    // FindGLTexture and the framebuffer attachment need. Size and format follow the active
    // surface, with one sample.
    RenderSurfaceBase* copy = CreateRenderColorSurface(CreateTextureID(), active->width, active->height, 1, kTexDim2D,
                                                       GetSurfaceFormat(active), 0, 0);
    if (copy == nullptr)
        return nullptr;
    ResolveIntoSurface(*AsGLES20(copy));
    // The resolve left separate read and draw bindings. Binding GL_FRAMEBUFFER joins them, so the
    // caller's copy or read takes its pixels from the resolved texels.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(MakeSet(1, &copy, nullptr, 0, -1)));
    return AsGLES20(copy);
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                                           int height)
{
    MakeSpareFramebuffers();
    if (color == nullptr || color->backBuffer)
        return;
    RenderSurfaceGLES20* destination = AsGLES20(color);
    // Switching is lazy, so the active set may not have reached GL yet. The grab has to read what
    // was last asked for, with its pending clear done.
    BindActiveRenderTarget();
    const GLuint previous = GetFramebuffer(m_Targets.boundSet);
    const RenderSurfaceGLES20* active = m_Targets.activeSet.colors[0];

    RenderSurfaceGLES20* copy = nullptr;
    if (active->samples > 1 && gGraphicsCaps.hasAppleMultisample)
    {
        if (x == 0 && y == 0 && width == active->width && height == active->height)
        {
            // The whole surface: the resolve is the grab.
            ResolveIntoSurface(*destination);
            // ResolveIntoSurface marked the binding as stale. With the bound set's framebuffer
            // back in place that mark is withdrawn, which spares a full bind at the next draw.
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, previous);
            m_Targets.bindingCurrent = true;
            return;
        }
        copy = CreateResolvedCopy();
    }
    // Only a 2D destination that already has a GL texture is filled. For others nothing is copied,
    // but the framebuffer is still restored and the copy destroyed.
    if (destination->dimension == kTexDim2D && FindGLTexture(destination->textureID) != 0)
    {
        BindTextureOnUnit0(destination->textureID, kTexDim2D);
        gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Reads from the framebuffer bound now, the resolved copy's if there is one. The rectangle
        // at x, y lands at 0, 0 of the destination's level 0.
        gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    }
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, previous);
    m_Targets.bindingCurrent = true;
    if (copy != nullptr)
    {
        // DestroyRenderSurface takes its pointer by reference and nulls it, hence a variable of
        // the base type. It runs after the previous framebuffer is bound again, so the copy's
        // framebuffer is not deleted while in use.
        RenderSurfaceBase* destroyed = copy;
        DestroyRenderSurface(destroyed);
    }
}

// Reads a rectangle of the active colour target into the image at destX, destY. An unserved format
// or a rectangle that does not fit returns false before the target is bound, with the image
// untouched.
bool GfxDeviceGLES20::ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX,
                                    int destY)
{
    MakeSpareFramebuffers();
    const ReadbackFormat* format = FindReadbackFormat(image.format);
    if (format == nullptr)
        return false;
    // The rectangle must lie inside the image: GL writes every pixel of it.
    if (image.pixels == nullptr || width <= 0 || height <= 0 || destX < 0 || destY < 0 ||
        (int64_t)destX + width > image.width || (int64_t)destY + height > image.height)
        return false;

    BindActiveRenderTarget();
    const GLuint previous = GetFramebuffer(m_Targets.boundSet);
    RenderSurfaceGLES20* copy = CreateResolvedCopy();
    // Rows are written without padding. With GL's default alignment of 4, a row of five RGB24
    // pixels would take 16 bytes instead of 15.
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t* destination = image.RowPointer(destY) + (intptr_t)destX * format->bytesPerPixel;

    // Besides RGBA bytes, ES 2 reads one further format and type pair that depends on the bound
    // framebuffer. It is therefore asked for only after the resolved copy may have been bound.
    GLint readFormat = 0, readType = 0;
    gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    // ES 2 has no pack row length, so GL can write straight into the image only if the rectangle
    // spans its full width without row padding: 64 pixels of RGB24 need rowBytes of 192. In that
    // case destX is 0 as well.
    const bool packedRows = image.width == width && (int64_t)image.rowBytes == (int64_t)width * format->bytesPerPixel;
    if (format->glFormat != 0 && (GLint)format->glFormat == readFormat && (GLint)format->glType == readType &&
        packedRows)
    {
        gGL.glReadPixels(x, y, width, height, format->glFormat, format->glType, destination);
    }
    else
    {
        // Every other case reads RGBA bytes, a pair ES 2 always accepts, into a temporary block.
        // BlitImageAt then converts them and honours the image's own row size.
        dynamic_array<uint8_t> pixels(kMemTempAlloc);
        pixels.resize_uninitialized((size_t)width * (size_t)height * 4);
        gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        ImageDescription source(width, height, width * 4, kTexFormatRGBA32, pixels.data());
        BlitImageAt(image, destX, destY, source);
    }

    gGL.glBindFramebuffer(GL_FRAMEBUFFER, previous);
    m_Targets.bindingCurrent = true;
    if (copy != nullptr)
    {
        RenderSurfaceBase* destroyed = copy;
        DestroyRenderSurface(destroyed);
    }
    return true;
}
