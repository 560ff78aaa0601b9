// The level "Terrain demo": a hilly terrain of 257 x 257 samples (256 units a side, 36 high)
// under a sun from the left, seen from its south edge by a camera looking north and a little
// down. Four splats (grass on the flats, bare earth on the slopes, sand in the low valley
// before the camera and rock on the tops) weighed by height and slope; waving grass billboards
// on the grassy flats near the camera; trees of one prefab scattered over the terrain, the
// nearest drawn as meshes, the farther ones as billboards from the imposter texture.
//
// The terrain's game object carries the script Terrain, whose stored settings build its terrain
// instance when it is enabled at load.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics/Terrain.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/NavMeshBake.h"
#include "tools/databuilder/TerrainDemoHeights.h"
#include "tools/databuilder/TerrainShaders.h"

namespace databuilder
{
namespace terraindemolevel
{
constexpr int kLevels = 4;               // 16 * 2^4 + 1 = 257 samples a side
constexpr int kSide = (16 << kLevels) + 1;
constexpr int kAlphamapResolution = 128;
constexpr int kDetailPatches = 16;
constexpr int kDetailSamples = 16;

// A fixed sequence, so that the level is the same every time it is built.
struct Random
{
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Unit() { return (float)(Next() & 0xffffff) / (float)0x1000000; }
};

// The slope's steepness (0 flat) from the height's change over about one sample.
float Steepness(float x, float z)
{
    const float d = 1.0f / (kSide - 1);
    const float dx = (Height01(x + d, z) - Height01(x - d, z)) * kHeight / (2.0f * d * kSize);
    const float dz = (Height01(x, z + d) - Height01(x, z - d)) * kHeight / (2.0f * d * kSize);
    return std::sqrt(dx * dx + dz * dz);
}

// The four splats' weights at x, z: grass, earth, sand, rock; they sum to 1.
void SplatWeights(float x, float z, float weights[4])
{
    const float h = Height01(x, z), steep = Steepness(x, z);
    float sand = std::clamp((0.12f - h) / 0.06f, 0.0f, 1.0f);
    float rock = std::clamp((h - 0.62f) / 0.08f, 0.0f, 1.0f);
    float earth = std::clamp((steep - 0.25f) / 0.2f, 0.0f, 1.0f) * (1.0f - rock);
    float grass = std::max(0.0f, 1.0f - sand - rock - earth);
    const float sum = grass + earth + sand + rock;
    weights[0] = grass / sum;
    weights[1] = earth / sum;
    weights[2] = sand / sum;
    weights[3] = rock / sum;
}

uint8_t ToByte(float value)
{
    return (uint8_t)std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

// A splat texture of 32 x 32: the base colour speckled by a seeded noise.
Texture2D* MakeSplatTexture(const char* name, ColorRGBA32 base, int spread, uint32_t seed, MadeObjects& made,
                            std::string& error)
{
    Texture2D* texture = MakeDemoTexture(name, 32, 32, made, error);
    if (texture == nullptr)
        return nullptr;
    Random random{seed};
    FillTexels(*texture, [&](int, int) {
        const int shift = (int)(random.Next() % (uint32_t)(2 * spread + 1)) - spread;
        auto channel = [&](uint8_t c) { return (uint8_t)std::clamp((int)c + shift, 0, 255); };
        return ColorRGBA32(channel(base.r), channel(base.g), channel(base.b), 255);
    });
    return texture;
}

// The grass blades of a billboard: three tapering green blades on transparent, 16 x 32.
Texture2D* MakeGrassTexture(MadeObjects& made, std::string& error)
{
    Texture2D* texture = MakeDemoTexture("Grass Blades", 16, 32, made, error);
    if (texture == nullptr)
        return nullptr;
    FillTexels(*texture, [](int x, int y) {
        const float top = (float)y / 31.0f;
        for (float centre : {3.5f, 8.0f, 12.5f})
        {
            const float lean = (centre - 8.0f) * 0.35f * top;
            if (std::fabs((float)x - centre - lean) < 1.6f * (1.0f - top) + 0.3f)
                return ColorRGBA32((uint8_t)(60 + 80 * top), (uint8_t)(140 + 80 * top), 40, 255);
        }
        return ColorRGBA32(0, 0, 0, 0);
    });
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}

// The tree's texture: the lower quarter a brown trunk, the rest dark green leaves with lighter
// flecks, on transparent outside the crown's outline (the tree mesh maps v along its height).
Texture2D* MakeTreeTexture(MadeObjects& made, std::string& error)
{
    Texture2D* texture = MakeDemoTexture("Tree Bark And Leaves", 32, 64, made, error);
    if (texture == nullptr)
        return nullptr;
    Random random{977};
    FillTexels(*texture, [&](int x, int y) {
        const bool fleck = random.Next() % 7 == 0;
        if (y < 16)
            return std::abs(x - 16) < 3 ? ColorRGBA32(110, 70, 35, 255) : ColorRGBA32(0, 0, 0, 0);
        const float up = (float)(y - 16) / 47.0f;
        if (std::fabs((float)x - 15.5f) > 15.5f * (1.0f - up) + 1.0f)
            return ColorRGBA32(0, 0, 0, 0);
        return fleck ? ColorRGBA32(70, 150, 60, 255) : ColorRGBA32(30, 100, 35, 255);
    });
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}

// A tree of two crossed quads, 2 wide and 6 high, its root at the origin: the trunk up to 1.5,
// the crown above.
Mesh* MakeTreeMesh(MadeObjects& made, std::string& error)
{
    auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    mesh->SetName("Crossed Tree");
    const Vector3f corners[8] = {{-2, 0, 0}, {2, 0, 0}, {2, 6, 0}, {-2, 6, 0},
                                 {0, 0, -2}, {0, 0, 2}, {0, 6, 2}, {0, 6, -2}};
    const Vector3f normals[8] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1},
                                 {1, 0, 0},  {1, 0, 0},  {1, 0, 0},  {1, 0, 0}};
    const Vector2f uvs[8] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint32_t triangles[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    mesh->SetVertices(corners, 8);
    mesh->SetNormals(normals, 8);
    mesh->SetUV(0, uvs, 8);
    if (!mesh->SetTriangles(triangles, 12, 0, kPrimitiveTriangles, 0))
    {
        error = "the tree's triangles cannot be set";
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace terraindemolevel

bool PlaceTerrainDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    using namespace terraindemolevel;
    std::vector<Object*> assets;
    // The preload list takes local identifier 1 before the prefab's objects are placed.
    auto* preload = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    writer.Place(*preload, files.assets, 1);

    // The heightmap.
    auto* data = static_cast<TerrainData*>(MakeObject(kClassTerrainData, made));
    data->SetName("Hills");
    std::vector<int16_t> heights((size_t)kSide * kSide);
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z)
            heights[(size_t)x * kSide + z] =
                (int16_t)std::lround(Height01((float)x / (kSide - 1), (float)z / (kSide - 1)) * 32766.0f);
    const float step = kSize / (kSide - 1);
    data->GetHeightmap().SetHeights(kLevels, heights, Vector3f(step, kHeight, step));

    // The splats and their weights, one control map of four channels (ARGB32 holds alpha first).
    const struct
    {
        const char* name;
        ColorRGBA32 colour;
        int spread;
        float tile;
    } splats[4] = {{"Grass Splat", ColorRGBA32(70, 135, 45, 255), 18, 8.0f},
                   {"Earth Splat", ColorRGBA32(120, 90, 60, 255), 20, 10.0f},
                   {"Sand Splat", ColorRGBA32(205, 185, 130, 255), 12, 6.0f},
                   {"Rock Splat", ColorRGBA32(128, 126, 122, 255), 30, 12.0f}};
    SplatDatabase& splatDatabase = data->GetSplatDatabase();
    for (int i = 0; i < 4; ++i)
    {
        Texture2D* texture = MakeSplatTexture(splats[i].name, splats[i].colour, splats[i].spread, 101u + 37u * i,
                                              made, error);
        if (texture == nullptr)
            return false;
        SplatPrototype splat;
        splat.texture = PPtr<Texture2D>(texture);
        splat.tileSize = Vector2f(splats[i].tile, splats[i].tile);
        splatDatabase.GetSplatPrototypes().push_back(splat);
        assets.push_back(texture);
    }
    auto* control = static_cast<Texture2D*>(MakeObject(kClassTexture2D, made));
    control->SetName("SplatAlpha 0");
    if (!control->InitTexture(kAlphamapResolution, kAlphamapResolution, kTexFormatARGB32, 0, 1))
    {
        error = "the terrain's control map cannot be made";
        return false;
    }
    uint8_t* texel = control->GetRawImageData();
    for (int y = 0; y < kAlphamapResolution; ++y)
        for (int x = 0; x < kAlphamapResolution; ++x, texel += 4)
        {
            float weights[4];
            SplatWeights(((float)x + 0.5f) / kAlphamapResolution, ((float)y + 0.5f) / kAlphamapResolution, weights);
            texel[0] = ToByte(weights[3]);
            texel[1] = ToByte(weights[0]);
            texel[2] = ToByte(weights[1]);
            texel[3] = ToByte(weights[2]);
        }
    control->SetWrapMode(kTexWrapClamp);
    splatDatabase.GetAlphaTextures().push_back(PPtr<Texture2D>(control));
    splatDatabase.SetAlphamapResolution(kAlphamapResolution);
    splatDatabase.SetBaseMapResolution(256);
    splatDatabase.SetBaseMapDirty();
    assets.push_back(control);

    // Grass billboards on the grassy flats of the southern half, where the camera's detail
    // distance reaches.
    Texture2D* grass = MakeGrassTexture(made, error);
    if (grass == nullptr)
        return false;
    assets.push_back(grass);

    // The navigation mesh baked over the same ground, its heights topped by the terrain's.
    {
        NavMeshBakeResult bake;
        if (!BakeNavMesh(TerrainDemoNavMeshGeometry(), NavMeshBakeSettings(), bake, error))
            return false;
        auto* navMesh = static_cast<NavMesh*>(MakeObject(kClassNavMesh, made));
        navMesh->SetName("Hills NavMesh");
        navMesh->SetMeshData(bake.set.data(), bake.set.size());
        HeightmapData hills;
        hills.terrainData = PPtr<Object>(data);
        navMesh->GetHeightmaps().push_back(hills);
        assets.push_back(navMesh);
    }
    DetailDatabase& details = data->GetDetailDatabase();
    DetailPrototype blades;
    blades.prototypeTexture = PPtr<Texture2D>(grass);
    blades.renderMode = 0;
    blades.minWidth = 0.8f;
    blades.maxWidth = 1.2f;
    blades.minHeight = 0.8f;
    blades.maxHeight = 1.4f;
    details.GetDetailPrototypes().push_back(blades);
    details.SetPatchCount(kDetailPatches);
    details.SetPatchSamples(kDetailSamples);
    details.GetPatches().resize((size_t)kDetailPatches * kDetailPatches);
    const int detailSide = kDetailPatches * kDetailSamples;
    Random scatter{4242};
    for (int pz = 0; pz < kDetailPatches; ++pz)
        for (int px = 0; px < kDetailPatches; ++px)
        {
            DetailPatch& patch = details.GetPatches()[(size_t)pz * kDetailPatches + px];
            patch.layerIndices = {0};
            patch.numberOfObjects.assign((size_t)kDetailSamples * kDetailSamples, 0);
            for (int sz = 0; sz < kDetailSamples; ++sz)
                for (int sx = 0; sx < kDetailSamples; ++sx)
                {
                    const float u = ((float)(px * kDetailSamples + sx) + 0.5f) / detailSide;
                    const float v = ((float)(pz * kDetailSamples + sz) + 0.5f) / detailSide;
                    float weights[4];
                    SplatWeights(u, v, weights);
                    if (v < 0.6f && weights[0] > 0.7f && scatter.Unit() < 0.2f)
                        patch.numberOfObjects[(size_t)sx * kDetailSamples + sz] = 1;
                }
        }

    // The tree prefab (an asset): the crossed quads with the terrain's tree shader.
    Mesh* treeMesh = MakeTreeMesh(made, error);
    Texture2D* treeTexture = MakeTreeTexture(made, error);
    if (treeMesh == nullptr || treeTexture == nullptr)
        return false;
    // The tree's shader and the one it names to draw the tree into the imposter texture, listed
    // among its dependencies as a stored shader finds it.
    Shader* treeShader = MakeShader("Nature/Terrain/Tree", FindTerrainShaderText("Nature/Terrain/Tree"), made);
    Shader* imposterShader = MakeShader("Hidden/TerrainEngine/TreeImposter",
                                        FindTerrainShaderText("Hidden/TerrainEngine/TreeImposter"), made);
    treeShader->GetDependencies().push_back(PPtr<Shader>(imposterShader));
    Ormel::Material* treeMaterial = MakeMaterial("Tree", *treeShader, made);
    treeMaterial->GetWritableSavedProperties().m_TexEnvs[FastPropertyName("_MainTex")].texture = treeTexture;
    treeMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    treeMaterial->SetFloat(FastPropertyName("_Cutoff"), 0.5f);
    SceneBuilder prefabs(writer, made);
    prefabs.SetFile(files.assets);
    Ormel::GameObject* prefab = prefabs.Make("Tree Prefab", Vector3f(0.0f, 0.0f, 0.0f));
    auto* treeFilter = prefabs.Add<MeshFilter>(prefab, kClassMeshFilter);
    auto* treeRenderer = prefabs.Add<MeshRenderer>(prefab, kClassMeshRenderer);
    if (treeFilter == nullptr || treeRenderer == nullptr)
        return (error = prefabs.GetError(), false);
    treeFilter->SetSharedMesh(treeMesh->GetInstanceID());
    treeRenderer->SetMaterialAt(treeMaterial->GetInstanceID(), 0);
    TreePrototype treePrototype;
    treePrototype.prefab = PPtr<Ormel::GameObject>(prefab);
    data->GetTreeDatabase().GetTreePrototypes().push_back(treePrototype);
    // A few near the camera (meshes), many farther off (billboards), off the sand and the rock.
    Random planting{1234};
    auto plant = [&](float u, float v) {
        float weights[4];
        SplatWeights(u, v, weights);
        if (weights[2] > 0.3f || weights[3] > 0.3f)
            return;
        TreeInstance tree;
        tree.position = Vector3f(u, data->GetHeightmap().GetInterpolatedHeight(u, v) / kHeight, v);
        tree.widthScale = tree.heightScale = 0.8f + 0.5f * planting.Unit();
        const uint8_t shade = (uint8_t)(200 + planting.Next() % 56);
        tree.color = ColorRGBA32(shade, shade, shade, 255);
        data->GetTreeDatabase().GetInstances().push_back(tree);
    };
    // Within a band, v is drawn before u: the order the reference pictures were planted in,
    // spelled out, since the order a call's arguments are evaluated in is the compiler's.
    auto plantIn = [&](float u0, float uRange, float v0, float vRange) {
        const float v = v0 + vRange * planting.Unit();
        const float u = u0 + uRange * planting.Unit();
        plant(u, v);
    };
    for (int i = 0; i < 10; ++i)
        plantIn(0.4f, 0.2f, 0.07f, 0.06f);
    for (int i = 0; i < 14; ++i)
        plantIn(0.3f, 0.4f, 0.25f, 0.12f);
    for (int i = 0; i < 160; ++i)
        plantIn(0.05f, 0.9f, 0.45f, 0.53f);

    assets.insert(assets.end(),
                  {data, treeMesh, treeTexture, imposterShader, treeShader, treeMaterial, prefab, treeFilter, treeRenderer});

    // The scene: the terrain with its script component, the sun and the camera.
    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* terrainObject = builder.Make("Terrain", Vector3f(0.0f, 0.0f, 0.0f));
    auto* terrain = builder.EngineScript<OrmelEngine::Terrain>(terrainObject, "Terrain", "OrmelEngine");
    Ormel::GameObject* sunObject = builder.Make("Sun", Vector3f(0.0f, 60.0f, 0.0f));
    auto* sun = builder.Add<Light>(sunObject, kClassLight);
    Ormel::GameObject* cameraObject = builder.Make("Terrain Camera", Vector3f(128.0f, 0.0f, 8.0f));
    auto* camera = builder.Add<Camera>(cameraObject, kClassCamera);
    if (terrain == nullptr || sun == nullptr || camera == nullptr)
        return (error = builder.GetError(), false);
    terrain->m_TerrainData = Twin<OrmelEngine::TerrainData>(data);
    sunObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.85f, -0.45f, 0.3f)));
    sun->SetType(Light::kDirectional);
    sun->SetColor(ColorRGBAf(1.0f, 0.96f, 0.86f, 1.0f));
    sun->SetIntensity(1.1f);
    const float ground = data->GetHeightmap().GetInterpolatedHeight(0.5f, 8.0f / kSize);
    cameraObject->GetTransform()->SetWorldPosition(Vector3f(128.0f, ground + 20.0f, 8.0f));
    cameraObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.0f, -0.3f, 1.0f)));
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.55f, 0.72f, 0.9f, 1.0f));
    camera->SetFar(600.0f);
    camera->SetFov(55.0f);
    if (builder.Failed())
        return (error = builder.GetError(), false);

    std::vector<Object*> listed(assets.begin(), assets.end());
    listed.insert(listed.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    // The prefab and its components are already placed in the shared assets.
    std::vector<Object*> toPlace;
    for (Object* asset : listed)
        if (asset != prefab && asset != treeFilter && asset != treeRenderer)
            toPlace.push_back(asset);
    for (Object* asset : listed)
        preload->m_Assets.push_back(PPtr<Object>(asset));
    for (Object* asset : toPlace)
        writer.Place(*asset, files.assets);
    return true;
}
} // namespace databuilder
