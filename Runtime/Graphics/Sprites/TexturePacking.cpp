#include "Runtime/Graphics/Sprites/TexturePacking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace
{
// Shrink passes before the packer gives up.
constexpr int kMaxShrinks = 100;

enum AtlasCompression
{
    kAtlasDXT1,
    kAtlasDXT5,
    kAtlasUncompressed
};

// The smallest power of two not below value (1 for 0).
int64_t PowerOfTwoNotBelow(int64_t value)
{
    return (int64_t)std::bit_ceil((uint64_t)std::max<int64_t>(value, 1));
}

// A side above the maximum is halved until it is no longer (sides of 9 or less stop).
int PackingSide(int side, int maximum, bool& reduced)
{
    if (side <= maximum || side < 5)
        return side;
    reduced = true;
    int half = side / 2;
    while (half > maximum && side > 9)
    {
        side = half;
        half = side / 2;
    }
    return half;
}

void Place(AtlasNode& node, float x, float y, float width, float height)
{
    node.x = x;
    node.y = y;
    node.width = width;
    node.height = height;
}

int RoundUpToFour(int value)
{
    return (value + 3) & ~3;
}

struct PackedTexture
{
    Texture2D* texture;
    int width;
    int height;
    AtlasNode* node = nullptr;
};

// DXT blocks of every level a texture shares with the atlas, at the node's place.
void CopyCompressed(Texture2D& atlas, const PackedTexture& packed, AtlasCompression compression)
{
    Texture2D& texture = *packed.texture;
    const uint8_t* source = texture.GetRawImageData();
    if (source == nullptr)
    {
        ErrorString(FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access is "
                                 "enabled in the texture importer advanced settings\n",
                                 texture.GetName())
                        .c_str());
        return;
    }
    const TextureFormat sourceFormat = texture.GetTextureFormat();
    const TextureFormat atlasFormat = atlas.GetTextureFormat();
    const size_t blockBytes = compression == kAtlasDXT1 ? 8 : 16;
    const int levels = std::min(texture.CountDataMipmaps(), atlas.CountDataMipmaps());
    int x = (int)packed.node->x;
    int y = (int)packed.node->y;
    int nodeWidth = (int)packed.node->width;
    int nodeHeight = (int)packed.node->height;
    int sourceWidth = texture.GetDataWidth();
    int sourceHeight = texture.GetDataHeight();
    int atlasWidth = atlas.GetDataWidth();
    int atlasHeight = atlas.GetDataHeight();
    uint8_t* atlasLevel = atlas.GetRawImageData();
    for (int level = 0; level < levels; ++level)
    {
        // Blocks that would not lie inside the atlas level are not written.
        if (x / 4 + (sourceWidth + 3) / 4 > (atlasWidth + 3) / 4 || y / 4 + (sourceHeight + 3) / 4 > (atlasHeight + 3) / 4)
            break;
        uint8_t* destination = atlasLevel + (size_t)((atlasWidth * (y / 4)) / 4 + x / 4) * blockBytes;
        if (sourceFormat == atlasFormat)
            CopyBlockImagePadded(atlasFormat, source, sourceWidth, sourceHeight, destination, atlasWidth, atlasHeight,
                                 false);
        else if (sourceFormat == kTexFormatDXT1 && atlasFormat == kTexFormatDXT5)
            ExpandDXT1Blocks(source, sourceWidth, sourceHeight, destination, atlasWidth);
        source += ComputeCompressedImageSize(sourceWidth, sourceHeight, sourceFormat);
        atlasLevel += ComputeCompressedImageSize(atlasWidth, atlasHeight, atlasFormat);
        x /= 2;
        y /= 2;
        if (x % 4 != 0 || y % 4 != 0 || nodeWidth < 8 || nodeHeight < 8)
            break;
        nodeWidth /= 2;
        nodeHeight /= 2;
        sourceWidth = std::max(sourceWidth / 2, 4);
        sourceHeight = std::max(sourceHeight / 2, 4);
        atlasWidth = std::max(atlasWidth / 2, 4);
        atlasHeight = std::max(atlasHeight / 2, 4);
    }
}

// How much of a texture's node its pixels fill at level 0.
int CopySide(int packedSide, float nodeSide, int padding)
{
    return std::min(packedSide, std::max((int)nodeSide - padding, 1));
}

// Zeroes the pixels of an area (clamped to the image), row by row.
void ClearArea(const ImageDescription& image, int x, int y, int width, int height)
{
    ImageDescription area = GetSubImage(image, x, y, width, height);
    if (area.pixels == nullptr)
        return;
    const size_t bytes = (size_t)area.width * (size_t)area.BytesPerPixel();
    for (int row = 0; row < area.height; ++row)
        memset(area.RowPointer(row), 0, bytes);
}

// Whether the texture's first level goes into the atlas as a plain row copy, which writes
// every pixel of its copy area: the same format and the same size, its pixels at hand.
bool IsPlainCopy(Texture2D& texture, TextureFormat atlasFormat, int copyWidth, int copyHeight)
{
    ImageDescription source;
    return texture.GetWritableImage(source, 0, 0) && source.format == atlasFormat && source.width == copyWidth &&
           source.height == copyHeight;
}

// Clears an uncompressed atlas before the copies, but only where they will not write:
// level 0 outside the plain copies (the leaves no texture took, the parts of a taken leaf
// past its copy, and the whole leaf of a texture converted, resized or extracted, which may
// write less or nothing), and every further level whole. The leaves of an unaligned packing
// tile the atlas, so nothing else is left uncleared. A third of an atlas two thirds full is
// cleared instead of all of it.
void ClearOutsideThePlainCopies(Texture2D& atlas, const AtlasNode& root, const std::vector<PackedTexture>& packed,
                                int padding)
{
    uint8_t* pixels = atlas.GetRawImageData();
    const size_t complete = (size_t)atlas.GetCompleteImageSize();
    ImageDescription level0;
    if (!atlas.GetWritableImage(level0, 0, 0) || level0.pixels != pixels)
    {
        memset(pixels, 0, complete);
        return;
    }
    const size_t level0Bytes = (size_t)level0.rowBytes * (size_t)level0.height;
    if (complete > level0Bytes)
        memset(pixels + level0Bytes, 0, complete - level0Bytes);

    std::vector<const AtlasNode*> pending = {&root};
    while (!pending.empty())
    {
        const AtlasNode* node = pending.back();
        pending.pop_back();
        if (node->left != nullptr)
        {
            pending.push_back(node->right);
            pending.push_back(node->left);
        }
        else if (!node->used)
            ClearArea(level0, (int)node->x, (int)node->y, (int)node->width, (int)node->height);
    }
    for (const PackedTexture& texture : packed)
    {
        const AtlasNode& node = *texture.node;
        const int x = (int)node.x;
        const int y = (int)node.y;
        const int width = (int)node.width;
        const int height = (int)node.height;
        const int copyWidth = CopySide(texture.width, node.width, padding);
        const int copyHeight = CopySide(texture.height, node.height, padding);
        if (!IsPlainCopy(*texture.texture, level0.format, copyWidth, copyHeight))
        {
            ClearArea(level0, x, y, width, height);
            continue;
        }
        ClearArea(level0, x + copyWidth, y, width - copyWidth, height);
        ClearArea(level0, x, y + copyHeight, copyWidth, height - copyHeight);
    }
}

// Every level a texture shares with the atlas through the blitter; textures whose levels
// cannot be written in place (compressed, unreadable) are extracted first, and a level that
// cannot be extracted either stays black.
void CopyUncompressed(Texture2D& atlas, const PackedTexture& packed, int padding, ImageBuffer& extracted)
{
    Texture2D& texture = *packed.texture;
    const int levels = std::min(atlas.CountDataMipmaps(), texture.CountDataMipmaps());
    int copyWidth = CopySide(packed.width, packed.node->width, padding);
    int copyHeight = CopySide(packed.height, packed.node->height, padding);
    int x = (int)packed.node->x;
    int y = (int)packed.node->y;
    int packWidth = packed.width;
    int packHeight = packed.height;
    for (int level = 0; level < levels; ++level)
    {
        ImageDescription atlasLevel;
        if (!atlas.GetWritableImage(atlasLevel, 0, level))
            break;
        ImageDescription destination = GetSubImage(atlasLevel, x, y, copyWidth, copyHeight);
        ImageDescription source;
        if (!texture.GetWritableImage(source, 0, level))
        {
            extracted.SetDimensions(packWidth, packHeight, kTexFormatRGBA32, false);
            // Without pixels to extract the scratch image holds nothing of the texture: the
            // place stays black.
            if (texture.ExtractImage(extracted, 0))
                source = extracted;
        }
        bool sameSize = copyWidth == source.width && copyHeight == source.height;
        BlitImage(destination, source, sameSize ? kImageBlitCopy : kImageBlitFiltered);
        x /= 2;
        y /= 2;
        copyWidth /= 2;
        copyHeight /= 2;
        packWidth = std::max(packWidth / 2, 1);
        packHeight = std::max(packHeight / 2, 1);
    }
}
} // namespace

void AtlasNode::DestroyChildren()
{
    delete left;
    delete right;
    left = nullptr;
    right = nullptr;
}

void AtlasNode::Reset()
{
    DestroyChildren();
    used = false;
}

AtlasNode* AtlasNode::Insert(AtlasNode* node, bool alignToFour, int width, int height, int padding)
{
    const float w = (float)width;
    const float h = (float)height;
    const float p = (float)padding;
    std::vector<AtlasNode*> pending = {node};
    while (!pending.empty())
    {
        AtlasNode* at = pending.back();
        pending.pop_back();
        if (at->left != nullptr)
        {
            pending.push_back(at->right);
            pending.push_back(at->left);
            continue;
        }
        if (at->used || at->width - p + 0.5f < w || at->height - p + 0.5f < h)
            continue;
        const float dw = at->width - w;
        const float dh = at->height - h;
        if ((dw <= 2.0f * p && dh <= 2.0f * p) || (alignToFour && dw < 4.0f && dh < 4.0f))
        {
            at->used = true;
            return at;
        }
        at->left = new AtlasNode();
        at->right = new AtlasNode();
        if (dw > dh)
        {
            int advance = (int)(w + p);
            if (alignToFour)
                advance = RoundUpToFour(advance);
            Place(*at->left, at->x, at->y, w + p, at->height);
            Place(*at->right, at->x + (float)advance, at->y, at->width - (float)advance, at->height);
        }
        else
        {
            int advance = (int)(h + p);
            if (alignToFour)
                advance = RoundUpToFour(advance);
            Place(*at->left, at->x, at->y, at->width, h + p);
            Place(*at->right, at->x, at->y + (float)advance, at->width, at->height - (float)advance);
        }
        // The search goes on in the new left leaf; the right one is free space for later.
        pending.push_back(at->left);
    }
    return nullptr;
}

bool PackUniqueTextures(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles,
                        int padding, int creationFlags)
{
    maximumSize = std::max(maximumSize, 8);
    std::vector<PackedTexture> packed;
    packed.reserve((size_t)std::max(count, 0));
    AtlasCompression compression = kAtlasDXT1;
    bool anyMipMaps = false;
    bool allMipMaps = true;
    bool all4444 = true;
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = textures[i];
        bool reduced = false;
        int width = PackingSide(texture->GetDataWidth(), maximumSize, reduced);
        int height = PackingSide(texture->GetDataHeight(), maximumSize, reduced);
        packed.push_back({texture, width, height});
        TextureFormat format = texture->GetTextureFormat();
        if (reduced)
            compression = kAtlasUncompressed;
        else if (format == kTexFormatDXT5)
            compression = compression == kAtlasDXT1 ? kAtlasDXT5 : compression;
        else if (format != kTexFormatDXT1)
            compression = kAtlasUncompressed;
        anyMipMaps = anyMipMaps || texture->HasMipMap();
        allMipMaps = allMipMaps && texture->HasMipMap();
        all4444 = all4444 && (format == kTexFormatARGB4444 || format == kTexFormatRGBA4444);
    }
    if (anyMipMaps && !allMipMaps)
        compression = kAtlasUncompressed;

    // Largest first; textures of equal area keep their order.
    std::vector<int> order((size_t)packed.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return (int64_t)packed[a].width * packed[a].height > (int64_t)packed[b].width * packed[b].height;
    });

    int64_t total = 0;
    for (const PackedTexture& texture : packed)
        total += (int64_t)texture.width * texture.height;
    int atlasWidth = (int)std::min<int64_t>(maximumSize, PowerOfTwoNotBelow((int64_t)std::floor(std::sqrt((double)total))));
    int atlasHeight = (int)std::min<int64_t>(maximumSize, PowerOfTwoNotBelow(total / atlasWidth));

    AtlasNode root;
    int shrinks = 0;
    for (;;)
    {
        root.Reset();
        Place(root, 0.0f, 0.0f, (float)atlasWidth, (float)atlasHeight);
        const bool align = compression != kAtlasUncompressed;
        bool allFit = true;
        for (int index : order)
        {
            packed[index].node = AtlasNode::Insert(&root, align, packed[index].width, packed[index].height, padding);
            if (packed[index].node == nullptr)
            {
                allFit = false;
                break;
            }
        }
        if (allFit)
            break;
        // Growing stops at the maximum, which need not be a power of two.
        if (atlasWidth == maximumSize && atlasHeight == maximumSize)
        {
            for (PackedTexture& texture : packed)
                if (texture.width >= 5 && texture.height >= 5)
                {
                    texture.width = texture.width * 3 / 4;
                    texture.height = texture.height * 3 / 4;
                }
            compression = kAtlasUncompressed;
            if (++shrinks >= kMaxShrinks)
                return false;
        }
        else if (atlasWidth == maximumSize)
            atlasHeight = std::min(atlasHeight * 2, maximumSize);
        else if (atlasHeight == maximumSize)
            atlasWidth = std::min(atlasWidth * 2, maximumSize);
        else if (atlasWidth >= atlasHeight)
            atlasHeight = std::min(atlasHeight * 2, maximumSize);
        else
            atlasWidth = std::min(atlasWidth * 2, maximumSize);
    }

    TextureFormat format = kTexFormatARGB32;
    if (compression == kAtlasDXT1)
        format = kTexFormatDXT1;
    else if (compression == kAtlasDXT5)
        format = kTexFormatDXT5;
    else if (all4444 && gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444])
        format = kTexFormatARGB4444;
    else if (all4444 && gGraphicsCaps.supportsTextureFormat[kTexFormatRGBA4444])
        format = kTexFormatRGBA4444;

    // The atlas is taken unfilled; each byte is cleared once or copied into once.
    int flags = creationFlags | (anyMipMaps ? Texture2D::kMipmapMask : 0) | Texture2D::kUnfilledImageBufferMask;
    if (!atlas.InitTexture(atlasWidth, atlasHeight, format, flags, 1))
        return false;
    if (compression != kAtlasUncompressed)
        memset(atlas.GetRawImageData(), 0, (size_t)atlas.GetCompleteImageSize());
    else
        ClearOutsideThePlainCopies(atlas, root, packed, padding);

    for (size_t i = 0; i < packed.size(); ++i)
    {
        const PackedTexture& texture = packed[i];
        float x = texture.node->x / (float)atlasWidth;
        float y = texture.node->y / (float)atlasHeight;
        rectangles[i] = Rectf(x, y, ((float)texture.width + texture.node->x) / (float)atlasWidth - x,
                              ((float)texture.height + texture.node->y) / (float)atlasHeight - y);
    }

    if (compression != kAtlasUncompressed)
    {
        for (int index : order)
            CopyCompressed(atlas, packed[index], compression);
    }
    else
    {
        ImageBuffer extracted;
        for (int index : order)
            CopyUncompressed(atlas, packed[index], padding, extracted);
    }
    return true;
}

bool PackTextures(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles,
                  int padding, bool upload, bool makeNotReadable)
{
    maximumSize = std::min(maximumSize, gGraphicsCaps.maxTextureSize);
    std::vector<Texture2D*> unique;
    std::vector<int> uniqueIndex((size_t)std::max(count, 0), -1);
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = textures[i];
        if (texture == nullptr)
        {
            rectangles[i] = Rectf(0, 0, 0, 0);
            continue;
        }
        auto found = std::find(unique.begin(), unique.end(), texture);
        uniqueIndex[i] = (int)(found - unique.begin());
        if (found == unique.end())
            unique.push_back(texture);
    }
    if (!unique.empty())
    {
        std::vector<Rectf> uniqueRectangles(unique.size(), Rectf(0, 0, 0, 0));
        // Without upload the atlas keeps what the device holds of it; but pixels it already
        // has would be lost rather than kept, so they are freed with it.
        int flags = upload || atlas.GetRawImageData() != nullptr ? 0 : Texture2D::kKeepImageBufferMask;
        if (!PackUniqueTextures(atlas, maximumSize, (int)unique.size(), unique.data(), uniqueRectangles.data(), padding,
                                flags))
            return false;
        for (int i = 0; i < count; ++i)
            if (uniqueIndex[i] >= 0)
                rectangles[i] = uniqueRectangles[(size_t)uniqueIndex[i]];
    }
    if (upload)
    {
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        if (makeNotReadable)
        {
            atlas.SetIsReadable(false);
            atlas.SetDataReleased(false);
        }
        atlas.AfterLoad(kAfterLoadDefault);
    }
    return true;
}
