/*
 * Turns stored per-sample object counts into patch meshes for a terrain. CheckStoredPatches marks
 * what may be read, RefreshPrototypes gathers each prototype's geometry and maps its UVs into one
 * shared atlas, and BuildPatchMesh then copies that geometry once per placed object. The atlas may
 * also be packed earlier, on the loading thread, by PreparePreloadedAtlas; the refresh then adopts
 * it with its rectangles. BuildPatchMesh does not refresh by itself: until a refresh has run,
 * prototypes have no vertices and each patch yields null.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/PerlinNoise.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Sprites/TexturePacking.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/LoadingThreadTextures.h"
#include "Runtime/Terrain/TerrainData.h"

namespace detaildatabasedetail
{
constexpr int kHiddenFlags = 13;
constexpr int kClampWrapMode = 1;
constexpr int kMaxAtlasSize = 2048;

const uint8_t kDither[8][8] = {{1, 49, 13, 61, 4, 52, 16, 64}, {33, 17, 45, 29, 36, 20, 48, 32},
                               {9, 57, 5, 53, 12, 60, 8, 56},   {41, 25, 37, 21, 44, 28, 40, 24},
                               {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
                               {11, 59, 7, 55, 10, 58, 6, 54},  {43, 27, 39, 23, 42, 26, 38, 22}};

// Marsaglia's xorshift128, seeded per sample.
struct Random
{
    uint32_t x, y, z, w;
    explicit Random(uint32_t seed)
    {
        x = seed;
        // The added 1 keeps the state from being all zero, where xorshift would return zero
        // forever: seed 0 gives x = 0 but y = 1.
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    // Keeps 23 bits and divides by 2^23, so the float is exact and lies in [0, 1), never 1. A
    // position drawn with it stays within its sample's cell.
    float NextFraction() { return (float)(Next() & 0x7FFFFF) * (1.0f / 8388608.0f); }
};

// How many instances a sample of value v places, n vertices each, with placed already made.
int Instances(int v, int placed, int n, float density, int sx, int sz)
{
    // The limit is on vertices, not instances: with 49990 placed and n = 4 there is room for 2
    // more. A prototype with more than kMaxVertices vertices gets no room at all.
    const int room = (DetailDatabase::kMaxVertices - placed) / n;
    // Table values 1 to 64 become about 0.008 to 0.992. Being below 1, the offset can't lift the
    // result above min(v, room) while density is at most 1.
    const float dither = ((float)kDither[sx & 7][sz & 7] - 0.5f) / 64.0f;
    // The cast drops the fraction, so the dither decides which samples round up. With v = 3 and
    // density 0.5 the sum is 1.5 plus the dither: table value 1 gives 1 instance, 64 gives 2. At
    // density 1 the result is exactly min(v, room).
    return (int)((float)std::min(v, room) * density + dither);
}

uint8_t ToByte(float value)
{
    // Written as a negated test so that NaN also ends up as 0 and doesn't reach lround.
    if (!(value > 0.0f))
        return 0;
    return (uint8_t)std::lround(std::min(value, 1.0f) * 255.0f);
}
} // namespace detaildatabasedetail

DetailDatabase::~DetailDatabase()
{
    if (m_Atlas != nullptr)
        DeleteObject(m_Atlas);
    m_Atlas = nullptr;
}

bool DetailDatabase::HasSoundPatches() const
{
    // The size is compared again on each call because SetPatchCount and GetPatches can change
    // either side after the stored check. The product is taken in 64 bits, since a large count
    // squared overflows an int.
    return !m_PatchesUnsound && m_PatchCount > 0 && m_PatchSamples > 0 &&
           (uint64_t)m_PatchCount * (uint64_t)m_PatchCount == m_Patches.size();
}

void DetailDatabase::CheckStoredPatches()
{
    const char* name = m_Owner != nullptr ? m_Owner->GetName() : "";
    const InstanceID owner = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    m_PatchesUnsound = false;
    // The sign is tested on its own because the unsigned square hides it: a count of -2 would
    // match 4 patches.
    if (m_PatchCount < 0 || (uint64_t)m_PatchCount * (uint64_t)m_PatchCount != m_Patches.size() ||
        (m_PatchCount > 0 && m_PatchSamples <= 0))
    {
        m_PatchesUnsound = !m_Patches.empty() || m_PatchCount != 0;
        if (m_PatchesUnsound)
            ReportLogMessage(FormatString("Terrain data '%s' has %zu detail patches for a patch count of %d and %d "
                                          "samples: its details are not drawn.",
                                          name, m_Patches.size(), m_PatchCount, m_PatchSamples)
                                 .c_str(),
                             0, "", 0, kLogModeError, owner, 0);
        // With the grid itself unsound, GetPatch returns null for all coordinates, so the patches'
        // own invalid flags are not brought up to date here.
        return;
    }
    for (size_t i = 0; i < m_Patches.size(); ++i)
    {
        DetailPatch& patch = m_Patches[i];
        const bool fits = Fits(patch);
        // Assigned both ways, so a repeated check also clears the flag of a patch that fits by
        // now.
        patch.invalid = !fits;
        if (!fits)
            ReportLogMessage(FormatString("Terrain data '%s': detail patch %zu does not fit its %zu layers of %d "
                                          "samples: it is not drawn.",
                                          name, i, patch.layerIndices.size(), m_PatchSamples)
                                 .c_str(),
                             0, "", 0, kLogModeError, owner, 0);
    }
}

const DetailPatch* DetailDatabase::GetPatch(int x, int z) const
{
    if (!HasSoundPatches() || x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return nullptr;
    // Patches lie row by row along x: with a patch count of 4, x = 1 and z = 2 is patch 9. The
    // pointer goes into m_Patches and is stale once that vector reallocates.
    return &m_Patches[(size_t)z * m_PatchCount + x];
}

bool DetailDatabase::Fits(const DetailPatch& patch) const
{
    // Two layers at 8 samples need 2 x 8 x 8 = 128 counts. No layers with no counts fits as well.
    if ((uint64_t)patch.layerIndices.size() * (uint64_t)m_PatchSamples * (uint64_t)m_PatchSamples !=
        patch.numberOfObjects.size())
        return false;
    for (uint8_t layer : patch.layerIndices)
        if (layer >= m_DetailPrototypes.size())
            return false;
    return true;
}

bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    const DetailPatch* patch = GetPatch(x, z);
    // Looks at whether counts are stored, not at their values: a patch holding only zeros is not
    // empty here, yet BuildPatchMesh returns null for it.
    return patch == nullptr || patch->invalid || patch->numberOfObjects.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int z) const
{
    const DetailPatch* patch = GetPatch(x, z);
    return patch != nullptr && patch->dirty;
}

void DetailDatabase::RefreshPrototypes()
{
    // One slot per prototype, left null where there is no texture, so that rectangle i of the
    // atlas belongs to prototype i.
    std::vector<Texture2D*> textures(m_DetailPrototypes.size(), nullptr);
    static const FastPropertyName mainTex("_MainTex");
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        // Cleared before anything can skip the prototype: each continue below leaves it without
        // vertices, which is how BuildPatchMesh knows to pass over it. A prototype set to use a
        // mesh whose object doesn't resolve also stays empty.
        prototype.vertices.clear();
        prototype.normals.clear();
        prototype.uvs.clear();
        prototype.colors.clear();
        prototype.triangles.clear();
        Ormel::GameObject* source = prototype.prototype.Resolve();
        if (prototype.usePrototypeMesh != 0 && source != nullptr)
        {
            Renderer* renderer = source->QueryComponent<Renderer>();
            // Only a source with exactly one material is taken, as a prototype has a single atlas
            // rectangle.
            Ormel::Material* material =
                renderer != nullptr && renderer->GetMaterialCount() == 1 ? renderer->GetMaterial(0).Resolve() : nullptr;
            MeshFilter* filter = source->QueryComponent<MeshFilter>();
            Mesh* mesh = filter != nullptr ? filter->GetSharedMeshPointer() : nullptr;
            if (material == nullptr || mesh == nullptr || mesh->GetVertexCount() == 0)
                continue;
            const uint32_t count = mesh->GetVertexCount();
            const uint32_t channels = mesh->GetAvailableChannels();
            prototype.vertices.resize(count);
            mesh->GetVertices(prototype.vertices.data());
            // Colours and normals get defaults (white, straight up) that the mesh overwrites if it
            // has the channel, so both arrays match the vertex count. UVs have no default: without
            // them the prototype is dropped below.
            prototype.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
            if ((channels & (1u << kShaderChannelColor)) != 0)
                mesh->GetColors32(prototype.colors.data());
            prototype.normals.assign(count, Vector3f(0.0f, 1.0f, 0.0f));
            if ((channels & (1u << kShaderChannelNormal)) != 0)
                mesh->GetNormals(prototype.normals.data());
            if ((channels & (1u << kShaderChannelTexCoord0)) != 0)
            {
                prototype.uvs.resize(count);
                mesh->GetUV(0, prototype.uvs.data());
                dynamic_array<uint32_t> indices(kMemTempAlloc);
                mesh->GetTriangles(indices);
                // Sixteen bits are enough for whatever can be placed: Instances gives no room to a
                // prototype with more than 50000 vertices.
                for (uint32_t index : indices)
                    prototype.triangles.push_back((uint16_t)index);
            }
            if (prototype.uvs.empty() || prototype.triangles.empty())
            {
                prototype.vertices.clear();
                prototype.normals.clear();
                prototype.uvs.clear();
                prototype.colors.clear();
                prototype.triangles.clear();
                continue;
            }
            textures[i] = dynamic_pptr_cast<Texture2D>(material->GetTexture(mainTex));
        }
        else if (prototype.usePrototypeMesh == 0)
        {
            Texture2D* texture = prototype.prototypeTexture.Resolve();
            if (texture == nullptr)
                continue;
            // A unit quad standing on y = 0 and centred in x. Colours, UVs and the corner offsets
            // in BuildPatchMesh follow this same order: lower left, upper left, upper right, lower
            // right.
            prototype.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)};
            const ColorRGBA32 lower(160, 160, 160, 0);
            const ColorRGBA32 upper(255, 255, 255, 255);
            prototype.colors = {lower, upper, upper, lower};
            prototype.normals.assign(4, Vector3f(0.0f, 1.0f, 0.0f));
            prototype.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
            prototype.triangles = {0, 1, 2, 2, 3, 0};
            textures[i] = texture;
        }
    }

    // An instance identifier of 0 marks the atlas from PreparePreloadedAtlas. Its rectangles are
    // already in m_AtlasRectangles, so only the UVs are mapped and the textures gathered above go
    // unused.
    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0)
    {
        // Packed on the loading thread: registered, then uploaded with its mip chain.
        RegisterLoadedTexture(*m_Atlas, detaildatabasedetail::kHiddenFlags, detaildatabasedetail::kClampWrapMode);
        MapIntoAtlas();
        m_Atlas->AfterLoad(kAfterLoadDefault);
        m_IsPrototypesDirty = false;
        return;
    }
    // Created once and repacked on later refreshes, so the pointer from GetAtlas stays the same
    // object.
    if (m_Atlas == nullptr)
    {
        m_Atlas = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Atlas->Reset();
        m_Atlas->SetHideFlags(detaildatabasedetail::kHiddenFlags);
        m_Atlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipmapMask, 1);
        m_Atlas->SetWrapMode(detaildatabasedetail::kClampWrapMode);
        m_Atlas->AfterLoad(kAfterLoadInstantiate);
    }
    PackAtlas(*m_Atlas, textures, true);
    // Must follow the packing, which sets the rectangles, and run once per refresh: it rewrites
    // the UVs in place, and a second run would map mapped values again.
    MapIntoAtlas();
    m_IsPrototypesDirty = false;
}

void DetailDatabase::PackAtlas(Texture2D& atlas, const std::vector<Texture2D*>& textures, bool upload)
{
    int colorSpace = 0;
    // One texture with a nonzero colour space is enough to set the whole atlas to 1; null entries
    // have no say.
    for (Texture2D* texture : textures)
        if (texture != nullptr && texture->GetColorSpace() != 0)
            colorSpace = 1;
    atlas.SetColorSpaceNoApply(colorSpace);
    // Sized before the call because PackTextures writes through the raw pointer. Slots it does not
    // fill stay empty rectangles.
    m_AtlasRectangles.assign(textures.size(), Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    if (!textures.empty())
        PackTextures(atlas, detaildatabasedetail::kMaxAtlasSize, (int)textures.size(), textures.data(),
                     m_AtlasRectangles.data(), 0, upload, false);
}

void DetailDatabase::MapIntoAtlas()
{
    // A stored preload list of another length than the prototypes leaves the ones without a
    // rectangle at a point of the atlas.
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        const Rectf rectangle = i < m_AtlasRectangles.size() ? m_AtlasRectangles[i] : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        // A rectangle at (0.5, 0) of size 0.25 x 0.5 takes UV (1, 1) to (0.75, 0.5).
        for (Vector2f& uv : m_DetailPrototypes[i].uvs)
            uv = Vector2f(rectangle.x + rectangle.width * uv.x, rectangle.y + rectangle.height * uv.y);
    }
}

void DetailDatabase::PreparePreloadedAtlas()
{
    if (m_PreloadTextureAtlasData.empty() || m_Atlas != nullptr)
        return;
    std::vector<Texture2D*> textures;
    textures.reserve(m_PreloadTextureAtlasData.size());
    for (const PPtr<Texture2D>& reference : m_PreloadTextureAtlasData)
    {
        Texture2D* texture = ResolveTextureThreadSafe(reference);
        // A single texture that doesn't resolve gives up the whole preload. m_Atlas stays null and
        // RefreshPrototypes later packs from the prototypes' own textures.
        if (texture == nullptr)
            return;
        textures.push_back(texture);
    }
    m_Atlas = CreateTextureWithoutInstanceID();
    if (m_Atlas == nullptr)
        return;
    // The mip chain and the upload follow when the main thread registers it.
    PackAtlas(*m_Atlas, textures, false);
}

Mesh* DetailDatabase::BuildPatchMesh(int x, int z, int mode, float sizeX, float sizeZ, float density)
{
    using detaildatabasedetail::Instances;
    const DetailPatch* patch = GetPatch(x, z);
    // Fits is asked again because the patches and prototypes are open to change through their
    // getters after the stored check; the loops below index both without further tests. The
    // returned mesh is not kept here, so it is the caller's to delete.
    if (patch == nullptr || patch->invalid || m_Owner == nullptr || !Fits(*patch))
        return nullptr;
    const int S = m_PatchSamples;
    const int P = m_PatchCount;
    const uint32_t samples = (uint32_t)S * (uint32_t)S;

    // Counting first: the mesh is made only when something stands on the patch.
    int vertexCount = 0;
    int indexCount = 0;
    for (size_t layer = 0; layer < patch->layerIndices.size(); ++layer)
    {
        const DetailPrototype& prototype = m_DetailPrototypes[patch->layerIndices[layer]];
        if (prototype.renderMode != mode || prototype.vertices.empty())
            continue;
        const int n = (int)prototype.vertices.size();
        for (int sz = 0; sz < S; ++sz)
            for (int sx = 0; sx < S; ++sx)
            {
                const int v = patch->numberOfObjects[layer * samples + (size_t)sz * S + sx];
                if (v == 0)
                    continue;
                // The room left depends on what was placed before, so this pass must visit layers
                // and samples in the same order, with the same skips, as the placing pass. Only
                // then do both arrive at the same counts.
                const int c = Instances(v, vertexCount, n, density, sx, sz);
                if (c < 1)
                    continue;
                vertexCount += c * n;
                indexCount += c * (int)prototype.triangles.size();
            }
    }
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;

    const Heightmap& heightmap = m_Owner->GetHeightmap();
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uv0;
    std::vector<Vector2f> uv1;
    std::vector<uint16_t> indices;
    positions.reserve((size_t)vertexCount);
    float largestWidth = 0.0f;
    float largestHeight = 0.0f;
    // The width of one sample as a fraction of the terrain: 8 samples in each of 16 patches give
    // 1/128.
    const float cell = 1.0f / ((float)S * (float)P);
    for (size_t layer = 0; layer < patch->layerIndices.size(); ++layer)
    {
        const DetailPrototype& prototype = m_DetailPrototypes[patch->layerIndices[layer]];
        if (prototype.renderMode != mode || prototype.vertices.empty())
            continue;
        const int n = (int)prototype.vertices.size();
        for (int sz = 0; sz < S; ++sz)
            for (int sx = 0; sx < S; ++sx)
            {
                // Counts are stored layer by layer, then row by row: with S = 8, layer 1, sz = 2,
                // sx = 3 is entry 64 + 16 + 3 = 83.
                const uint32_t sample = (uint32_t)layer * samples + (uint32_t)sz * (uint32_t)S + (uint32_t)sx;
                const int v = patch->numberOfObjects[sample];
                if (v == 0)
                    continue;
                // Depends only on patch, layer slot and sample, so a rebuilt patch puts its
                // objects back where they were. With P = 16, x = 2, z = 3 and sample 83 it is 35 *
                // 1013 + 83 = 35538. Changing the formula moves all details on existing terrains.
                const uint32_t seed = ((uint32_t)P * (uint32_t)x + (uint32_t)z) * 1013u + sample;
                detaildatabasedetail::Random random(seed);
                const int c = Instances(v, (int)positions.size(), n, density, sx, sz);
                // Instances draw from the sample's sequence in turn, so a lower density drops the
                // last ones and leaves the others in place.
                for (int instance = 0; instance < c; ++instance)
                {
                    // Drawn into named values to fix the order, first along x, then along z.
                    const float r1 = random.NextFraction();
                    const float r2 = random.NextFraction();
                    const float u = (float)x / (float)P + (float)sx * cell + r1 * cell;
                    const float w = (float)z / (float)P + (float)sz * cell + r2 * cell;
                    const Vector3f position(u * sizeX, heightmap.GetInterpolatedHeight(u, w), w * sizeZ);
                    const float noise =
                        PerlinNoise2D(prototype.noiseSpread * position.x, prototype.noiseSpread * position.z);
                    // Noise of -0.69 gives 0 and 0.793 gives 1. The same t blends both colour and
                    // size, from dry and smallest to healthy and largest. It is not clamped: noise
                    // outside that range carries sizes slightly past their limits, while ToByte
                    // clamps the colours.
                    const float t = (noise + 0.69f) / 1.483f;
                    const ColorRGBA32 tint(
                        detaildatabasedetail::ToByte(prototype.healthyColor.r * t + prototype.dryColor.r * (1.0f - t)),
                        detaildatabasedetail::ToByte(prototype.healthyColor.g * t + prototype.dryColor.g * (1.0f - t)),
                        detaildatabasedetail::ToByte(prototype.healthyColor.b * t + prototype.dryColor.b * (1.0f - t)),
                        detaildatabasedetail::ToByte(prototype.healthyColor.a * t + prototype.dryColor.a * (1.0f - t)));
                    // Fits 16 bits because Instances keeps the mesh within 50000 vertices.
                    const uint16_t first = (uint16_t)positions.size();
                    if (mode == 0)
                    {
                        // Half the width, as corners are measured from the middle: widths 1 to 2
                        // at t = 0.5 give 0.75, a quad 1.5 wide.
                        const float halfWidth =
                            prototype.minWidth * 0.5f + (prototype.maxWidth - prototype.minWidth) * 0.5f * t;
                        const float height = prototype.minHeight + (prototype.maxHeight - prototype.minHeight) * t;
                        largestWidth = std::max(largestWidth, halfWidth);
                        largestHeight = std::max(largestHeight, height);
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, w);
                        const Vector4f corners[4] = {Vector4f(-halfWidth, 0, 0, 0), Vector4f(-halfWidth, height, 0, 0),
                                                     Vector4f(halfWidth, height, 0, 0), Vector4f(halfWidth, 0, 0, 0)};
                        for (int j = 0; j < n; ++j)
                        {
                            // All vertices of the instance share the root position; the corner
                            // offset travels in the tangent. The positions alone therefore span no
                            // area, which the bounds at the end have to make up for.
                            positions.push_back(position);
                            normals.push_back(normal);
                            tangents.push_back(corners[j & 3]);
                        }
                    }
                    else
                    {
                        // This is the half angle a quaternion takes, in [0, pi), so the turn about
                        // y covers a full circle: a draw of 0.25 gives pi/4 and turns the object
                        // by 90 degrees.
                        const float angle = random.NextFraction() * 2.0f * 3.1415927f * 0.5f;
                        const Quaternionf rotation(0.0f, std::sin(angle), 0.0f, std::cos(angle));
                        const float width = (1.0f - t) * prototype.minWidth + t * prototype.maxWidth;
                        const float height = (1.0f - t) * prototype.minHeight + t * prototype.maxHeight;
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, w);
                        for (int j = 0; j < n; ++j)
                        {
                            const Vector3f& source = prototype.vertices[(size_t)j];
                            const Vector3f scaled(source.x * width, source.y * height, source.z * width);
                            positions.push_back(position + RotateVectorByQuat(rotation, scaled));
                            // Mode 2 takes the ground's normal for the whole object; otherwise the
                            // prototype's own normals turn with it.
                            normals.push_back(mode == 2 ? normal : RotateVectorByQuat(rotation, prototype.normals[(size_t)j]));
                        }
                    }
                    for (int j = 0; j < n; ++j)
                    {
                        const ColorRGBA32& p = prototype.colors[(size_t)j];
                        // Adding 1 to the tint lets a shift stand in for dividing by 255: tint 255
                        // leaves 160 at 160, 127 makes it 80 and 0 makes it 0.
                        colors.push_back(ColorRGBA32((uint8_t)((p.r * (tint.r + 1)) >> 8), (uint8_t)((p.g * (tint.g + 1)) >> 8),
                                                     (uint8_t)((p.b * (tint.b + 1)) >> 8), (uint8_t)((p.a * (tint.a + 1)) >> 8)));
                        uv0.push_back(prototype.uvs[(size_t)j]);
                        uv1.push_back(Vector2f(u, w));
                    }
                    for (uint16_t index : prototype.triangles)
                        indices.push_back((uint16_t)(index + first));
                }
            }
    }

    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AfterLoad(kAfterLoadInstantiate);
    mesh->SetHideFlags(detaildatabasedetail::kHiddenFlags);
    const uint32_t count = (uint32_t)positions.size();
    mesh->SetVertices(positions.data(), count);
    mesh->SetNormals(normals.data(), count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetUV(0, uv0.data(), count);
    mesh->SetUV(1, uv1.data(), count);
    // Tangents are filled in mode 0 only; in other modes the vector is empty while count is not.
    if (mode == 0)
        mesh->SetTangents(tangents.data(), count);
    mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles, Mesh::kIndices16Bit);
    mesh->RecalculateBounds();
    if (mode == 0)
    {
        // RecalculateBounds saw only the root points, so this has to come after it. Raising both
        // centre and extent by half the height keeps the bottom and lifts the top: roots from y =
        // 10 to 12 with height 2 give 10 to 14. Sideways the box grows by the larger of half width
        // and height.
        const float widest = std::max(largestWidth, largestHeight);
        AABB bounds = mesh->GetBounds();
        bounds.m_Extent += Vector3f(widest, largestHeight * 0.5f, widest);
        bounds.m_Center.y += largestHeight * 0.5f;
        mesh->SetBounds(bounds);
    }
    return mesh;
}
