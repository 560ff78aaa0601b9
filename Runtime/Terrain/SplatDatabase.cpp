/*
 * Keeps the weight maps of a terrain's splats and bakes them with the splat textures into one base
 * map. AfterLoad fills in missing weight maps and marks the base map dirty; UpdateBasemapIfDirty
 * then calls RecalculateBasemap, which reads the weights through GetAlphamaps and blends the
 * splats texel by texel. The bake can also run on the loading thread, without preparation;
 * PrepareBasemapTexture must then follow on the main thread to register and upload the result.
 * GetAlphamaps may change the stored alpha map resolution, so that value is read after it.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Terrain/LoadingThreadTextures.h"
#include "Runtime/Terrain/TerrainData.h"

namespace splatdatabasedetail
{
// Alpha maps and base maps larger than this are not made: a stored resolution is outside data,
// and the weights of every splat at every texel are held at once.
constexpr int kMaxMapResolution = 4096;
constexpr int kClampWrapMode = 1;
constexpr int kHiddenFlags = 13;

bool IsSaneResolution(int resolution)
{
    return resolution >= 1 && resolution <= kMaxMapResolution;
}

// A float cut toward zero into an int; not a number is 0 and anything beyond the int range its
// nearest end.
int32_t ToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // This is the largest float below 2^31; casting anything larger to an int would be undefined,
    // so the limit is returned from here up.
    if (value >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return (int32_t)value;
}

uint8_t ToByte(float value)
{
    // Written as a negated comparison so that not-a-number gives 0 as well. Other values round to
    // nearest: 0.5 becomes 128.
    if (!(value > 0.0f))
        return 0;
    return (uint8_t)std::lround(std::min(value, 1.0f) * 255.0f);
}

// One splat's texture as the base map samples it, in 16.16 fixed point.
struct Sampler
{
    std::vector<uint8_t> texels;
    // The defaults describe a single texel with no movement, which is what a splat without a
    // texture uses.
    int width = 1;
    // The size in 16.16 minus one. Masking wraps a position around a power-of-two size: with 4
    // texels, 4.5 becomes 0.5. For other sizes the masked position still stays below the size, so
    // reads stay inside texels.
    uint32_t xMask = 0;
    uint32_t zMask = 0;
    uint32_t xStep = 0;
    uint32_t zStep = 0;
    uint32_t xStart = 0;
    uint32_t currentX = 0;
    uint32_t currentZ = 0;
    // The whole part of currentZ, taken once per base map row.
    uint32_t row = 0;
};

int SmallestMipSize(TextureFormat format)
{
    // Compressed mips are decoded in whole blocks, so the buffer must hold at least one: with
    // blocks of 4, a 2 x 2 mip needs 4 x 4 texels.
    return IsCompressedTextureFormat(format) ? GetDecompressionBlockSize(format) : 1;
}
} // namespace splatdatabasedetail

SplatDatabase::~SplatDatabase()
{
    // The base map is owned here; the alpha maps are references and are left alone.
    if (m_BaseMap != nullptr)
        DeleteObject(m_BaseMap);
    m_BaseMap = nullptr;
}

int SplatDatabase::GetSplatCount() const
{
    return std::min((int)m_Splats.size(), kMaxSplats);
}

void SplatDatabase::CheckStoredSplats()
{
    // Only reports: the extra splats stay in the list, and GetSplatCount keeps the loops from
    // reaching them.
    if ((int)m_Splats.size() <= kMaxSplats)
        return;
    ReportLogMessage(FormatString("Terrain data '%s' has %zu splats: only the first %d are drawn.",
                                  m_Owner != nullptr ? m_Owner->GetName() : "", m_Splats.size(), kMaxSplats)
                         .c_str(),
                     0, "", 0, kLogModeError, m_Owner != nullptr ? m_Owner->GetInstanceID() : 0, 0);
}

Texture2D* SplatDatabase::GetAlphaTexture(int index) const
{
    if (index < 0 || (size_t)index >= m_AlphaTextures.size())
        return nullptr;
    return m_AlphaTextures[(size_t)index].Resolve();
}

void SplatDatabase::ReportAlphamap(const char* format, int index, bool warning) const
{
    // The format may use one integer; a message without a placeholder ignores the index.
    ReportLogMessage(FormatString(format, index).c_str(), 0, "", 0, warning ? kLogModeWarning : kLogModeError,
                     m_Owner != nullptr ? m_Owner->GetInstanceID() : 0, 0);
}

void SplatDatabase::AfterLoad(int mode)
{
    // The maps are made with instance identifiers, which is work for the main thread, so the
    // threaded pass does nothing.
    if ((mode & kAfterLoadThreaded) != 0)
        return;
    // Four splats share a map, rounded up: 5 splats need 2 maps.
    const size_t maps = (size_t)(GetSplatCount() + 3) / 4;
    // A list shorter than the splats need is grown, so that every splat gets its map.
    if (m_AlphaTextures.size() < maps)
        m_AlphaTextures.resize(maps);
    for (size_t i = 0; i < maps; ++i)
    {
        if (m_AlphaTextures[i].Resolve() != nullptr)
            continue;
        // Red is the weight of a map's first splat, so new maps show splat 0 everywhere and give
        // the others nothing.
        const ColorRGBAf color = i == 0 ? ColorRGBAf(1.0f, 0.0f, 0.0f, 0.0f) : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
        if (Texture2D* map = CreateAlphaMap(color))
            m_AlphaTextures[i] = PPtr<Texture2D>(map);
    }
    m_BaseMapDirty = true;
}

// Makes a square map of one colour with its mip chain. Null comes back for a resolution out of
// range; when the pixels cannot be had, the error is reported and the texture is still returned.
Texture2D* SplatDatabase::CreateAlphaMap(const ColorRGBAf& color)
{
    if (!splatdatabasedetail::IsSaneResolution(m_AlphamapResolution))
    {
        ReportAlphamap("splatdatabase alphamap resolution %d is out of range", m_AlphamapResolution, false);
        return nullptr;
    }
    auto* map = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    map->Reset();
    const int r = m_AlphamapResolution;
    if (map->InitTexture(r, r, kTexFormatARGB32, Texture2D::kMipmapMask, 1) && map->GetRawImageData() != nullptr)
    {
        // ARGB32 holds alpha first.
        const uint8_t texel[4] = {splatdatabasedetail::ToByte(color.a), splatdatabasedetail::ToByte(color.r),
                                  splatdatabasedetail::ToByte(color.g), splatdatabasedetail::ToByte(color.b)};
        uint8_t* pixels = map->GetRawImageData();
        for (size_t i = 0; i < (size_t)r * r; ++i)
            std::copy(texel, texel + 4, pixels + 4 * i);
        map->SetWrapMode(splatdatabasedetail::kClampWrapMode);
        map->RebuildMipsAndUpload();
    }
    else
        ReportAlphamap("Unable to retrieve image reference", 0, false);
    map->SetName(FormatString("SplatAlpha %u", (unsigned)m_AlphaTextures.size()).c_str());
    return map;
}

// Fills weights with n bytes per texel, the weight of splat s at texel t being element t * n + s.
// The result is empty without splats or with a resolution out of range. Textures are resolved in
// the thread-safe way because the loading thread may call this.
void SplatDatabase::GetAlphamaps(std::vector<uint8_t>& weights)
{
    const int n = GetSplatCount();
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* map = ResolveTextureThreadSafe(m_AlphaTextures[i]);
        if (map == nullptr)
            ReportAlphamap("splatdatabase alphamap %d is null", (int)i, false);
        else if (map->GetDataWidth() != m_AlphamapResolution)
        {
            if (i > 0)
                ReportAlphamap("splatdatabase alphamap %d texture size doesn't match to other alphamap textures.",
                               (int)i, false);
            else
            {
                ReportAlphamap("splatdatabase alphamap %d texture size doesn't match alphamap resolution setting: "
                               "please resave the terrain asset.",
                               (int)i, true);
                // The first map overrules the stored setting, and the later maps are then compared
                // with the new value: a setting of 512 with two maps of 256 gives one warning and
                // continues at 256.
                m_AlphamapResolution = map->GetDataWidth();
            }
        }
    }
    const int r = m_AlphamapResolution;
    weights.assign(splatdatabasedetail::IsSaneResolution(r) ? (size_t)n * r * r : 0, 0);
    if (weights.empty())
        return;
    std::vector<uint8_t> texels((size_t)r * r * 4);
    for (size_t i = 0; i < m_AlphaTextures.size() && (int)(4 * i) < n; ++i)
    {
        Texture2D* map = ResolveTextureThreadSafe(m_AlphaTextures[i]);
        if (map == nullptr || map->GetDataWidth() != r || map->GetDataHeight() != r || !map->ReadMipAsRGBA32(0, texels.data()))
        {
            ReportAlphamap("splatdatabase alphamap %d is invalid", (int)i, false);
            // The splats of an unusable map keep weight 0.
            continue;
        }
        // The last map may have spare channels: with 6 splats, map 1 supplies only splats 4 and 5.
        for (int k = 0; k < 4 && (int)(4 * i) + k < n; ++k)
            for (size_t texel = 0; texel < (size_t)r * r; ++texel)
                weights[texel * n + 4 * i + k] = texels[texel * 4 + k];
    }
}

// Bakes the base map in three steps: get a texture of the right shape, set up a fixed-point
// sampler per splat, then sum the weighted colours of all splats for each texel. The dirty mark is
// cleared on the failing paths too, so UpdateBasemapIfDirty does not repeat the attempt and its
// error on every call.
void SplatDatabase::RecalculateBasemap(bool prepareTexture)
{
    using splatdatabasedetail::Sampler;
    using splatdatabasedetail::ToInt;
    const int R = m_BaseMapResolution;
    if (!splatdatabasedetail::IsSaneResolution(R))
    {
        ReportLogMessage(FormatString("Terrain data '%s' has a base map resolution of %d: no base map is made.",
                                      m_Owner != nullptr ? m_Owner->GetName() : "", R)
                             .c_str(),
                         0, "", 0, kLogModeError, m_Owner != nullptr ? m_Owner->GetInstanceID() : 0, 0);
        m_BaseMapDirty = false;
        return;
    }
    if (m_BaseMap == nullptr)
    {
        // On the loading thread (no preparation) the texture is made without an identifier;
        // PrepareBasemapTexture gives it one on the main thread.
        if (prepareTexture)
        {
            m_BaseMap = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
            if (m_BaseMap != nullptr)
                m_BaseMap->Reset();
        }
        else
            m_BaseMap = CreateTextureWithoutInstanceID();
        if (m_BaseMap == nullptr)
        {
            m_BaseMapDirty = false;
            return;
        }
        m_BaseMap->InitTexture(R, R, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
    }
    else if (m_BaseMap->GetDataWidth() != R || m_BaseMap->GetDataHeight() != R ||
             m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->HasMipMap() ||
             m_BaseMap->GetRawImageData() == nullptr)
        m_BaseMap->InitTexture(R, R, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
    // Fetched after InitTexture, which may have replaced the pixel storage.
    uint8_t* pixels = m_BaseMap->GetRawImageData();
    if (pixels == nullptr)
    {
        m_BaseMapDirty = false;
        return;
    }

    const int n = GetSplatCount();
    const Vector3f size = m_Owner != nullptr ? m_Owner->GetHeightmap().GetSize() : Vector3f(1.0f, 1.0f, 1.0f);
    std::vector<Sampler> samplers((size_t)n);
    int colorSpace = 0;
    for (int i = 0; i < n; ++i)
    {
        const SplatPrototype& splat = m_Splats[(size_t)i];
        Sampler& sampler = samplers[(size_t)i];
        Texture2D* texture = ResolveTextureThreadSafe(splat.texture);
        if (texture == nullptr)
        {
            ReportAlphamap("Terrain splat %d is null.", i, false);
            sampler.texels.assign(4, 255);
            continue;
        }
        // One splat with a non-zero colour space is enough to give the whole base map colour space
        // 1.
        if (texture->GetColorSpace() != 0)
            colorSpace = 1;
        // How often the tile repeats across the terrain: 1000 units with tiles of 10 give 100.
        const float tx = size.x / splat.tileSize.x;
        const float tz = size.z / splat.tileSize.y;
        // Base map texels per tile, at least 1 so that the division below is valid: 1024 / 100
        // gives 10.
        const int64_t px = std::max(1, ToInt((float)R / tx));
        const int64_t pz = std::max(1, ToInt((float)R / tz));
        const int width = texture->GetDataWidth();
        const int height = texture->GetDataHeight();
        // Source texels per base map texel, by area. Half its log2 is the mip where the two
        // densities roughly match: 512 x 512 over 10 x 10 is 2621, log2 is about 11.36, and the
        // mip is 5, of 16 x 16 texels.
        const int64_t ratio = (int64_t)width * height / (px * pz);
        int mip = ratio >= 1 ? ToInt((float)(std::log2((double)ratio) * 0.5)) : 0;
        const int mipCount = texture->HasMipMap() ? std::max(texture->CountDataMipmaps(), 1) : 1;
        mip = std::clamp(mip, 0, mipCount - 1);
        const int smallest = splatdatabasedetail::SmallestMipSize(texture->GetTextureFormat());
        const int w = std::max(std::max(width >> mip, 1), smallest);
        const int h = std::max(std::max(height >> mip, 1), smallest);
        sampler.texels.assign((size_t)w * h * 4, 0);
        if (!texture->ReadMipAsRGBA32(mip, sampler.texels.data()))
        {
            // A failed read may leave partial data; cleared to black, the splat adds nothing.
            std::fill(sampler.texels.begin(), sampler.texels.end(), 0);
            ReportAlphamap("Failed to get pixels of splat texture", i, false);
        }
        sampler.width = w;
        sampler.xMask = ((uint32_t)w << 16) - 1;
        sampler.zMask = ((uint32_t)h << 16) - 1;
        // Source texels per base map texel in 16.16: 100 * 16 / 1024 = 1.5625, stored as 102400.
        sampler.xStep = (uint32_t)ToInt(tx * (float)w / (float)R * 65536.0f);
        sampler.zStep = (uint32_t)ToInt(tz * (float)h / (float)R * 65536.0f);
        // The offset in source texels, as tx / size.x is one over the tile size: offset 5 on tiles
        // of 10 with 16 texels starts at texel 8.
        sampler.xStart = (uint32_t)ToInt(tx * (splat.tileOffset.x / size.x) * (float)w * 65536.0f);
        // Half a step moves the sample to the middle of the base map texel. Z runs on from row to
        // row, whereas x starts again in each row.
        sampler.currentZ = ((uint32_t)ToInt(tz * (splat.tileOffset.y / size.z) * (float)h * 65536.0f) +
                            sampler.zStep / 2) &
                           sampler.zMask;
    }
    m_BaseMap->SetColorSpaceNoApply(colorSpace);

    // Without splats the base map is plain white.
    if (n == 0)
        std::fill(pixels, pixels + (size_t)R * R * 4, 255);
    else
    {
        std::vector<uint8_t> weights;
        GetAlphamaps(weights);
        // Read after GetAlphamaps, which may have changed it; an older value would index the
        // weights wrongly.
        const int r = m_AlphamapResolution;
        // Alpha map texels per base map texel in 16.16: 512 over 1024 is 0.5, stored as 32768.
        // Rounding down keeps the last position below r, so the index stays inside the weights.
        const uint32_t alphaStep = weights.empty() ? 0 : (uint32_t)(((int64_t)r << 16) / R);
        uint32_t alphaZ = 0;
        for (int z = 0; z < R; ++z)
        {
            for (Sampler& sampler : samplers)
            {
                sampler.currentX = (sampler.xStart + sampler.xStep / 2) & sampler.xMask;
                sampler.row = sampler.currentZ >> 16;
            }
            uint32_t alphaX = 0;
            for (int x = 0; x < R; ++x)
            {
                uint32_t sum[3] = {0, 0, 0};
                // The nearest alpha texel is taken, without filtering. The factor n steps over the
                // interleaved weights.
                const size_t alphaTexel = weights.empty() ? 0 : ((size_t)(alphaZ >> 16) * r + (alphaX >> 16)) * n;
                for (int i = 0; i < n; ++i)
                {
                    Sampler& sampler = samplers[(size_t)i];
                    const uint32_t a = weights.empty() ? 0 : weights[alphaTexel + (size_t)i];
                    const uint8_t* texel =
                        sampler.texels.data() + ((size_t)sampler.row * sampler.width + (sampler.currentX >> 16)) * 4;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (texel[c] * a) >> 8;
                    sampler.currentX = (sampler.currentX + sampler.xStep) & sampler.xMask;
                }
                uint8_t* pixel = pixels + ((size_t)z * R + x) * 4;
                // Weights that add up to more than 255 saturate.
                for (int c = 0; c < 3; ++c)
                    pixel[c] = (uint8_t)std::min<uint32_t>(sum[c], 255);
                pixel[3] = 0;
                alphaX += alphaStep;
            }
            for (Sampler& sampler : samplers)
                sampler.currentZ = (sampler.currentZ + sampler.zStep) & sampler.zMask;
            alphaZ += alphaStep;
        }
    }
    // The loading thread only rebuilds the mip chain: the device gets the texture on the main
    // thread, in PrepareBasemapTexture.
    if (prepareTexture)
    {
        // Uploading comes first, then the registration that sets hide flags and wrap mode.
        m_BaseMap->RebuildMipsAndUpload();
        PrepareBasemapTexture();
    }
    else
        m_BaseMap->RebuildMipMap();
    m_BaseMapDirty = false;
}

void SplatDatabase::PrepareBasemapTexture()
{
    if (m_BaseMap == nullptr)
        return;
    // A map baked on the loading thread has no identifier yet and gets it here, before AfterLoad
    // runs on it.
    RegisterLoadedTexture(*m_BaseMap, splatdatabasedetail::kHiddenFlags, splatdatabasedetail::kClampWrapMode);
    m_BaseMap->AfterLoad(kAfterLoadDefault);
}

bool SplatDatabase::UpdateBasemapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    RecalculateBasemap(true);
    // True means that a bake was attempted; the base map can still be null.
    return true;
}
