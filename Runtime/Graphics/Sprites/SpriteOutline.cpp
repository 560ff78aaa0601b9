/*
 * Cuts the rectangle to whole texture pixels, copies that crop out of a full read of mip level 0,
 * has the generator trace it and converts the traced points from crop pixels to units. One crop
 * sizes the small buffer, drives the row copy and enters the point conversion, so these steps must
 * agree on it. Each early return comes before the first path is added, so a failure leaves the
 * caller's paths as they were.
 */
#include "Runtime/Graphics/Sprites/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/SpriteOutlineGenerator.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace
{
// The largest growth of the opaque area, in pixels.
const unsigned kMaxOutlineExtrude = 32;

// Pixel buffers of the outline step: 16-byte aligned, freed when the step ends.
struct PixelBuffer
{
    uint8_t* data = nullptr;
    explicit PixelBuffer(size_t bytes)
    {
        if (bytes > 0)
            data = static_cast<uint8_t*>(MallocWithLabel(bytes, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    }
    ~PixelBuffer() { Free(); }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    void Free()
    {
        FreeWithLabel(data, kMemTempAlloc);
        // The destructor calls Free again after an early release; the null keeps it from handing
        // back the same block twice.
        data = nullptr;
    }
};
} // namespace

SpriteCropRect ComputeSpriteCropRect(int textureWidth, int textureHeight, const Rectf& rect)
{
    SpriteCropRect crop;
    // An x of 2.5 and a width of 4 give x0 2 and x1 7, five columns with x1 exclusive. The casts
    // need finite values that fit 32 bits: GenerateSpriteOutline lets through at most 1e9 each for
    // position and size, so their sum stays within 2e9.
    crop.x0 = std::max((int32_t)std::floor(rect.x), 0);
    crop.y0 = std::max((int32_t)std::floor(rect.y), 0);
    crop.x1 = std::min((int32_t)std::ceil(rect.x + rect.width), (int32_t)textureWidth);
    crop.y1 = std::min((int32_t)std::ceil(rect.y + rect.height), (int32_t)textureHeight);
    return crop;
}

void GenerateSpriteOutline(const PPtr<Texture2D>& texture, const Rectf& rect, const Vector2f& pivotOffset,
                           unsigned alphaThreshold, unsigned holeFlag, unsigned extrude, float pixelsToUnits,
                           float detail, Polygon2D::Paths& paths)
{
    Texture2D* source = texture.Resolve();
    if (source == nullptr)
        return;
    // A rectangle that is no number, or far outside any texture, has no pixels to trace.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height) ||
        std::fabs(rect.x) > 1e9f || std::fabs(rect.y) > 1e9f || std::fabs(rect.width) > 1e9f ||
        std::fabs(rect.height) > 1e9f)
        return;
    const int textureWidth = source->GetDataWidth();
    const int textureHeight = source->GetDataHeight();
    const SpriteCropRect crop = ComputeSpriteCropRect(textureWidth, textureHeight, rect);
    const int w = crop.x1 - crop.x0;
    const int h = crop.y1 - crop.y0;
    if (textureWidth <= 0 || textureHeight <= 0 || w <= 0 || h <= 0)
        return;

    PixelBuffer cropped((size_t)w * h * 4);
    PixelBuffer whole((size_t)textureWidth * textureHeight * 4);
    if (cropped.data == nullptr || whole.data == nullptr || !source->ReadMipAsRGBA32(0, whole.data))
    {
        ErrorString("Sprite outline generation failed - could not read texture pixel data. Did you forget to make the "
                    "texture readable?");
        return;
    }
    // Cropped row 0 is texture row crop.y0: with x0 3, y0 2 and a texture 10 wide it starts at
    // pixel 23, byte 92.
    for (int row = 0; row < h; ++row)
        memcpy(cropped.data + (size_t)row * w * 4,
               whole.data + ((size_t)(crop.y0 + row) * textureWidth + crop.x0) * 4, (size_t)w * 4);
    whole.Free();

    const unsigned generatorExtrude = extrude == 0 ? 1u : std::min(extrude, kMaxOutlineExtrude);
    // A detail of 0.25 gives a reduction of 0.75, and 1 or more gives 0; a negative detail reaches
    // the generator unchanged.
    const float reduction = detail >= 0.0f ? 1.0f - std::clamp(detail, 0.0f, 1.0f) : detail;
    SpriteOutlineGenerator generator;
    generator.Generate(cropped.data, w, h, alphaThreshold, (holeFlag & 1) != 0, generatorExtrude,
                       SpriteOutlineGenerator::kModeCostRemoval, reduction, 1.0f);
    cropped.Free();

    const float px = (float)w / 2.0f + pivotOffset.x - (rect.x - (float)crop.x0);
    const float py = (float)h / 2.0f + pivotOffset.y - (rect.y - (float)crop.y0);
    for (int i = 0; i < generator.GetOutlineCount(); ++i)
    {
        const SpriteOutline outline = generator.GetOutline((size_t)i);
        // With pixelsToUnits 100, a point 50 pixels right of px lands at x 0.5.
        Polygon2D::Path path;
        path.reserve(outline.points.size());
        for (const SpriteOutlinePoint& point : outline.points)
            path.push_back(Vector2f((point.x - px) / pixelsToUnits, (point.y - py) / pixelsToUnits));
        paths.push_back(std::move(path));
    }
}
