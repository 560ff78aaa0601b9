/*
 * Keeps the memory of buffers and textures in ordinary heap storage and moves pixel data in and
 * out of it. A texture allocates one zeroed byte image per slice and mip level when it is built,
 * and the level functions answer sizes and pointers from that layout. Writes and reads both record
 * the call, then pass through CheckRegion and copy once it accepts, so a refused call leaves
 * memory untouched. A library finds the entry points of its source at construction and hands out
 * function objects that share the same source text.
 */
#include "platform/metal/MetalResources.h"

#include <algorithm>
#include <cstring>

#include "platform/metal/MetalCallLog.h"
#include "platform/metal/MetalLibrarySource.h"

namespace mtl
{
namespace
{
// Halves a side once per level and stops at 1: a side of 20 is 5 at level 2 and 1 at level 5. The
// comparison with 64 comes first because shifting a 64-bit value by 64 or more is undefined.
uint64_t LevelSide(uint64_t side, uint64_t level)
{
    return level >= 64 ? 1 : std::max<uint64_t>(side >> level, 1);
}

std::string RegionText(const Region& region)
{
    return "(" + std::to_string(region.origin.x) + ", " + std::to_string(region.origin.y) + ", " +
           std::to_string(region.origin.z) + ", " + std::to_string(region.size.width) + ", " +
           std::to_string(region.size.height) + ", " + std::to_string(region.size.depth) + ")";
}

// Origin before size, the same order RegionText prints, so a logged region and an error text can
// be compared number by number.
void RecordRegion(CallRecord& record, const Region& region)
{
    record.Int((int64_t)region.origin.x)
        .Int((int64_t)region.origin.y)
        .Int((int64_t)region.origin.z)
        .Int((int64_t)region.size.width)
        .Int((int64_t)region.size.height)
        .Int((int64_t)region.size.depth);
}
} // namespace

// The trailing () zeroes the array. A length of 0 still allocates one byte, while GetLength goes
// on reporting 0.
Buffer::Buffer(uint64_t length, ResourceOptions options)
    : m_Memory(new uint8_t[std::max<uint64_t>(length, 1)]()), m_Length(length), m_Options(options)
{
}

Texture::Texture(const TextureDescriptor& descriptor, const PixelFormatInfo& info)
    : m_Type(descriptor.textureType),
      m_Format(descriptor.pixelFormat),
      m_Info(info),
      m_Width(descriptor.width),
      m_Height(descriptor.height),
      m_Depth(descriptor.depth),
      m_LevelCount(descriptor.mipmapLevelCount),
      m_SampleCount(descriptor.sampleCount),
      m_ArrayLength(descriptor.arrayLength)
{
    // The size functions used here read m_Type, m_LevelCount and the sides, which the initializer
    // list has already set. Images are indexed by slice * m_LevelCount + level: a cube with 3
    // levels and an array length of 1 has 18 images, and slice 2, level 1 is image 7.
    uint64_t slices = GetSliceCount();
    m_Images.resize(slices * m_LevelCount);
    for (uint64_t slice = 0; slice < slices; ++slice)
        for (uint64_t level = 0; level < m_LevelCount; ++level)
            m_Images[slice * m_LevelCount + level].assign(
                ImageBytes(m_Info, LevelWidth(level), LevelHeight(level)) * LevelDepth(level), 0);
}

uint64_t Texture::GetSliceCount() const
{
    return m_Type == kTextureTypeCube ? 6 * m_ArrayLength : m_ArrayLength;
}

uint64_t Texture::LevelWidth(uint64_t level) const
{
    return level < m_LevelCount ? LevelSide(m_Width, level) : 0;
}

uint64_t Texture::LevelHeight(uint64_t level) const
{
    return level < m_LevelCount ? LevelSide(m_Height, level) : 0;
}

uint64_t Texture::LevelDepth(uint64_t level) const
{
    if (level >= m_LevelCount)
        return 0;
    // Only volume textures lose depth from level to level. Array layers and cube faces are slices,
    // whose number is the same at each level.
    return m_Type == kTextureType3D ? LevelSide(m_Depth, level) : 1;
}

uint8_t* Texture::LevelData(uint64_t level, uint64_t slice)
{
    if (level >= m_LevelCount || slice >= GetSliceCount())
        return nullptr;
    return m_Images[slice * m_LevelCount + level].data();
}

const uint8_t* Texture::LevelData(uint64_t level, uint64_t slice) const
{
    return const_cast<Texture*>(this)->LevelData(level, slice);
}

uint64_t Texture::LevelByteCount(uint64_t level) const
{
    // Indexing by level alone reads slice 0, which stands for the others because the constructor
    // gives a level the same size in each slice.
    return level < m_LevelCount ? m_Images[level].size() : 0;
}

std::vector<uint8_t> Texture::ReadLevel(uint64_t level, uint64_t slice) const
{
    const uint8_t* data = LevelData(level, slice);
    return data != nullptr ? std::vector<uint8_t>(data, data + LevelByteCount(level)) : std::vector<uint8_t>();
}

bool Texture::CheckRegion(const char* method, const Region& region, uint64_t level, uint64_t slice,
                          uint64_t bytesPerRow, uint64_t bytesPerImage) const
{
    // Reports the reason under the caller's method name and yields false, so that each test below
    // can refuse in a single return.
    auto refuse = [&](const std::string& reason) {
        ReportValidationError(this, method, reason);
        return false;
    };
    // Level and slice are tested before the region, since the level functions answer 0 for a
    // missing level and the region message would then mislead.
    if (level >= m_LevelCount)
        return refuse("level " + std::to_string(level) + " of " + std::to_string(m_LevelCount));
    if (slice >= GetSliceCount())
        return refuse("slice " + std::to_string(slice) + " of " + std::to_string(GetSliceCount()));
    uint64_t width = LevelWidth(level);
    uint64_t height = LevelHeight(level);
    uint64_t depth = LevelDepth(level);
    const Origin& o = region.origin;
    const Size& s = region.size;
    // Comparing the size with what is left after the origin avoids a sum that could wrap. In a
    // level 16 wide, x = 8 with width 12 fails because 12 > 16 - 8. The origin test must stay
    // first, or the subtraction itself would wrap.
    if (s.width == 0 || s.height == 0 || s.depth == 0 || o.x > width || s.width > width - o.x || o.y > height ||
        s.height > height - o.y || o.z > depth || s.depth > depth - o.z)
        return refuse("region " + RegionText(region) + " outside the level of " + std::to_string(width) + " x " +
                      std::to_string(height) + " x " + std::to_string(depth));
    if (m_Info.pvrtc)
    {
        // PVRTC blocks are not stored row by row: only whole levels, with no row size.
        if (o.x != 0 || o.y != 0 || s.width != width || s.height != height)
            return refuse("PVRTC regions cover whole levels");
        if (bytesPerRow != 0 || bytesPerImage != 0)
            return refuse("PVRTC takes 0 bytes per row and per image, not " + std::to_string(bytesPerRow));
        return true;
    }
    // The origin must lie on a block edge, but the size may end inside a block where the level
    // itself ends. With blocks 4 wide and a level 10 wide, x = 8 with width 2 passes, as 8 + 2 is
    // 10; x = 4 with width 2 is refused.
    if (o.x % m_Info.blockWidth != 0 || o.y % m_Info.blockHeight != 0 ||
        (s.width % m_Info.blockWidth != 0 && o.x + s.width != width) ||
        (s.height % m_Info.blockHeight != 0 && o.y + s.height != height))
        return refuse("region " + RegionText(region) + " not on block edges");
    uint64_t rowBytes = BlocksAcross(s.width, m_Info.blockWidth, 1) * m_Info.bytesPerBlock;
    if (bytesPerRow < rowBytes)
        return refuse("bytes per row " + std::to_string(bytesPerRow) + " below " + std::to_string(rowBytes));
    uint64_t rows = BlocksAcross(s.height, m_Info.blockHeight, 1);
    // A single plane needs no image stride, which lets the short ReplaceRegion pass 0 for it.
    if (s.depth > 1 && bytesPerImage < bytesPerRow * rows)
        return refuse("bytes per image " + std::to_string(bytesPerImage) + " below " +
                      std::to_string(bytesPerRow * rows));
    return true;
}

void Texture::ReplaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes,
                            uint64_t bytesPerRow, uint64_t bytesPerImage)
{
    // The arguments are recorded ahead of the checks, so a refused call is logged with the same
    // fields as an accepted one.
    CallRecord record(this, "replaceRegion");
    RecordRegion(record, region);
    record.Int((int64_t)level).Int((int64_t)slice).Int((int64_t)bytesPerRow).Int((int64_t)bytesPerImage);
    record.Int((int64_t)m_Format);
    if (bytes == nullptr)
    {
        ReportValidationError(this, "replaceRegion", "no bytes");
        return;
    }
    if (!CheckRegion("replaceRegion", region, level, slice, bytesPerRow, bytesPerImage))
        return;
    uint8_t* image = LevelData(level, slice);
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    if (m_Info.pvrtc)
    {
        // No stride applies here: the source must hold LevelByteCount(level) bytes in the level's
        // own layout.
        std::memcpy(image, source, LevelByteCount(level));
        return;
    }
    uint64_t width = LevelWidth(level);
    uint64_t levelRowBytes = BlockRowBytes(m_Info, width);
    // The level's rows honour the format's minimum block count, while the region's rows below use
    // a minimum of 1: one describes the storage, the other just the blocks to copy.
    uint64_t levelRows = BlocksAcross(LevelHeight(level), m_Info.blockHeight, m_Info.minBlocks);
    uint64_t copyBytes = BlocksAcross(region.size.width, m_Info.blockWidth, 1) * m_Info.bytesPerBlock;
    uint64_t rows = BlocksAcross(region.size.height, m_Info.blockHeight, 1);
    // A byte offset, not a block index: x = 8 with 4-wide blocks of 8 bytes gives 16. Dividing
    // before multiplying is exact because CheckRegion has put the origin on a block edge.
    uint64_t firstColumn = region.origin.x / m_Info.blockWidth * m_Info.bytesPerBlock;
    uint64_t firstRow = region.origin.y / m_Info.blockHeight;
    for (uint64_t z = 0; z < region.size.depth; ++z)
    {
        // The origin's z moves the destination alone; the source's first image is always the
        // region's first plane.
        uint8_t* plane = image + (region.origin.z + z) * levelRowBytes * levelRows;
        for (uint64_t row = 0; row < rows; ++row)
            std::memcpy(plane + (firstRow + row) * levelRowBytes + firstColumn,
                        source + z * bytesPerImage + row * bytesPerRow, copyBytes);
    }
}

void Texture::ReplaceRegion(const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow)
{
    ReplaceRegion(region, level, 0, bytes, bytesPerRow, 0);
}

void Texture::GetBytes(void* destination, uint64_t bytesPerRow, uint64_t bytesPerImage, const Region& region,
                       uint64_t level, uint64_t slice) const
{
    CallRecord record(this, "getBytes");
    record.Int((int64_t)bytesPerRow).Int((int64_t)bytesPerImage);
    RecordRegion(record, region);
    record.Int((int64_t)level).Int((int64_t)slice);
    // Compressed formats are turned away before CheckRegion, so the copy below can treat rows of
    // blocks as rows of texels.
    if (destination == nullptr || m_Info.compressed)
    {
        ReportValidationError(this, "getBytes", destination == nullptr ? "no destination" : "block formats");
        return;
    }
    if (!CheckRegion("getBytes", region, level, slice, bytesPerRow, bytesPerImage))
        return;
    const uint8_t* image = LevelData(level, slice);
    uint8_t* target = static_cast<uint8_t*>(destination);
    uint64_t levelRowBytes = BlockRowBytes(m_Info, LevelWidth(level));
    uint64_t planeBytes = levelRowBytes * LevelHeight(level);
    // Only the region's own bytes are written. At 4 bytes per texel, a region 2 wide fills 8 bytes
    // of each row, and with bytesPerRow at 16 the other 8 keep their old content.
    uint64_t copyBytes = region.size.width * m_Info.bytesPerBlock;
    for (uint64_t z = 0; z < region.size.depth; ++z)
        for (uint64_t row = 0; row < region.size.height; ++row)
            std::memcpy(target + z * bytesPerImage + row * bytesPerRow,
                        image + (region.origin.z + z) * planeBytes + (region.origin.y + row) * levelRowBytes +
                            region.origin.x * m_Info.bytesPerBlock,
                        copyBytes);
}

// The source is held through a shared pointer that each function copies, so a function's GetSource
// stays valid after the library is gone.
Library::Library(const std::string& source)
    : m_Source(std::make_shared<const std::string>(source)), m_Functions(FindEntryPoints(source))
{
}

// Compares names exactly and takes the first match. Each call makes a separate Function object,
// even for a name asked for before.
Ref<Function> Library::NewFunctionWithName(const std::string& name)
{
    CallRecord(this, "newFunctionWithName").Text(name);
    for (const auto& [declared, type] : m_Functions)
        if (declared == name)
            return MakeRef<Function>(name, type, m_Source);
    return nullptr;
}
} // namespace mtl
