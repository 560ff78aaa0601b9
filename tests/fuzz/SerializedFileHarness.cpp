#include "tests/fuzz/SerializedFileHarness.h"

#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/RenderLoops/Projector.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/WindZone.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "Runtime/Graphics/RenderingCameraInterface.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "support/FixedGlyphFonts.h"
#include "tests/fuzz/AnimatorAssetSeeds.h"
#include "tests/fuzz/AudioSeeds.h"
#include "tests/fuzz/ScriptEventHarness.h"
#include "tests/fuzz/TerrainSeeds.h"

namespace
{
// The device meshes upload to while a file is read, keeping no calls.
RecordingGfxDevice& Device()
{
    static RecordingGfxDevice* device = [] {
        RecordingGfxDevice* made = new RecordingGfxDevice();
        made->SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        return made;
    }();
    return *device;
}

// A mesh read is used as a renderer would: its triangles, its bounds, its vertex buffer.
void UseMesh(Mesh& mesh)
{
    dynamic_array<uint32_t> triangles;
    mesh.GetTriangles(triangles);
    mesh.RecalculateBounds();
    mesh.GetSharedVBO(0x3F);
}

// A renderer read is drawn as a render loop would, after a filter handed it the file's last
// mesh: its bounds over every material's sub-mesh, a draw of each, and a batch of it twice.
void UseRenderer(Renderer& renderer, Mesh* mesh)
{
    MeshRenderer* meshRenderer = dynamic_pptr_cast<MeshRenderer>(&renderer);
    if (meshRenderer != nullptr && mesh != nullptr)
        meshRenderer->SetSharedMesh(mesh->GetInstanceID());
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    // A skinned renderer read becomes visible with every blend shape half on and one past the
    // channels, and goes through the frame's skinning pass.
    if (SkinnedMeshRenderer* skinned = dynamic_pptr_cast<SkinnedMeshRenderer>(&renderer))
    {
        if (skinned->GetMesh() == nullptr && mesh != nullptr)
            skinned->SetMesh(mesh->GetInstanceID());
        for (int i = 0; i <= skinned->GetBlendShapeChannelCount(); ++i)
            skinned->SetBlendShapeWeight((uint32_t)i, 60.0f);
        skinned->OnBecameVisibleHandler();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        skinned->OnBecameVisibleHandler();
        skinned->Render(0, VertexChannelMap());
        skinned->OnBecameInvisibleHandler();
    }
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        renderer.Render(renderer.GetSubsetIndex(i), channels);
    if (meshRenderer != nullptr && renderer.GetMaterialCount() > 0)
    {
        Matrix4x4f matrix;
        Matrix4x4SetIdentity(matrix);
        const BatchInstanceData items[2] = {{matrix, meshRenderer, renderer.GetSubsetIndex(0), 0},
                                            {matrix, meshRenderer, renderer.GetSubsetIndex(0), 1}};
        MeshRenderer::RenderMultiple(items, 2, channels);
    }
}

// A camera 10 units back from the origin looking along +z, rendering while a strip is drawn.
class FixedRenderingCamera : public IRenderingCamera
{
public:
    bool GetRenderingCameraMatrices(Matrix4x4f& worldToCamera, Matrix4x4f& cameraToWorld) const override
    {
        Matrix4x4SetIdentity(worldToCamera);
        worldToCamera.m_Data[10] = -1.0f;
        worldToCamera.m_Data[14] = -10.0f;
        Matrix4x4SetIdentity(cameraToWorld);
        cameraToWorld.m_Data[10] = -1.0f;
        cameraToWorld.m_Data[14] = -10.0f;
        return true;
    }
};

// A line or trail renderer read builds its strip for a camera; a trail is updated first, so
// that it expires and drops points by what it read.
void UseStripRenderer(Renderer& renderer)
{
    if (dynamic_pptr_cast<LineRenderer>(&renderer) == nullptr && dynamic_pptr_cast<TrailRenderer>(&renderer) == nullptr)
        return;
    IRenderingCamera* previous = GetIRenderingCamera();
    FixedRenderingCamera camera;
    SetIRenderingCamera(&camera);
    if (TrailRenderer* trail = dynamic_pptr_cast<TrailRenderer>(&renderer))
        trail->UpdateRenderer();
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    renderer.Render(0, channels);
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    SetIRenderingCamera(previous);
}

// A text mesh read lays its text out over fixed glyph quads and writes its mesh.
void UseTextMesh(Object& object)
{
    TextMesh* text = dynamic_pptr_cast<TextMesh>(&object);
    if (text == nullptr)
        return;
    FixedGlyphFonts fonts;
    text->ApplyToMesh();
    text->RebuildMesh();
    TextLayoutCache::Clear();
}

// A render texture read is used as a camera would: made the target (created on the way),
// grabbed into, discarded, released; with the capabilities of a device that makes render
// textures.
void UseRenderTexture(RenderTexture& texture)
{
    const GraphicsCaps saved = gGraphicsCaps;
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    RenderTexture::SetActive(&texture, 0, -1, 0);
    texture.GrabPixels(-1, 0, 16, 16);
    texture.DiscardContents();
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    texture.Release();
    gGraphicsCaps = saved;
}

// A LOD group read is registered as an active one would be, its levels chosen for a
// perspective and an orthographic camera, and let go; a wind zone read blows on a box; a
// portal read says whether it is open.
void UseCameraComponent(Object& object)
{
    if (LODGroup* group = dynamic_pptr_cast<LODGroup>(&object))
    {
        LODGroupManager* manager = GetLODGroupManagerPtr();
        if (manager == nullptr)
            return;
        group->RegisterWithManager();
        std::vector<uint8_t> masks((size_t)manager->GetLODGroupCount());
        std::vector<float> fades(masks.size());
        SceneCullingParameters parameters;
        parameters.fieldOfView = 60.0f;
        parameters.lodPosition = Vector3f(0.0f, 0.0f, -10.0f);
        manager->ComputeLODs(parameters, masks.data(), fades.data());
        parameters.isOrthographic = true;
        parameters.orthographicSize = 5.0f;
        manager->ComputeLODs(parameters, masks.data(), fades.data());
        group->UnregisterFromManager();
    }
    if (WindZone* zone = dynamic_pptr_cast<WindZone>(&object))
        zone->ComputeWindForce(AABB(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)), 3.0f);
    if (OcclusionPortal* portal = dynamic_pptr_cast<OcclusionPortal>(&object))
        portal->IsOpen();
    if (Halo* halo = dynamic_pptr_cast<Halo>(&object))
        halo->UpdateEntry();
    if (LensFlare* lens = dynamic_pptr_cast<LensFlare>(&object))
        lens->UpdateEntry();
    // A projector read works out its matrices.
    if (Projector* projector = dynamic_pptr_cast<Projector>(&object))
    {
        ProjectorMatrices matrices;
        projector->CalculateMatrices(matrices);
    }
    // A flare read is drawn once in front of the camera, with every element on its atlas.
    if (Flare* flare = dynamic_pptr_cast<Flare>(&object))
    {
        FlareManager::Entry entry;
        entry.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        VertexChannelMap channels;
        flare->Render(Vector3f(0.5f, -0.25f, -10.0f), entry, channels, 0.75f);
    }
}

// A light read is used as the render loops would: its fixed-function record, its shader values
// and light matrix.
void UseLight(Light& light)
{
    GfxVertexLight record;
    light.GetVertexLightParams(record);
    light.SetVertexLight(0, 0.5f);
    light.SetPixelLightParams(1.0f);
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    light.GetLightMatrix(light.GetWorldToLightMatrix(), matrix);
    light.AttenuateSquaredDistance(4.0f);
}

// Light probes read are looked up at positions spread over and beyond the probes, each walk
// starting where the one before ended, as a moving object's would, and from cells past the
// table.
void UseLightProbes(LightProbes& probes)
{
    uint32_t state = 0x9E3779B9u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (float)(state >> 8) / (float)(1u << 24) * 8.0f - 4.0f;
    };
    float coefficients[LightProbeCoefficients::kCount];
    float weights[4];
    int cell = -1;
    for (int i = 0; i < 64; ++i)
    {
        const Vector3f position(next(), next(), next());
        if (i % 16 == 0)
            cell = 1 << 20;
        probes.GetInterpolatedProbe(position, nullptr, coefficients, cell, weights);
    }
}

// Render settings read write the ambient and fog; lightmap settings take their own lightmaps
// appended, up to the limit.
void UseLightingSettings(Object& object)
{
    if (RenderSettings* settings = dynamic_pptr_cast<RenderSettings>(&object))
    {
        settings->ApplyAmbient();
        settings->ApplyFog();
        settings->CalcFogFactor(100.0f);
    }
    if (LightmapSettings* lightmaps = dynamic_pptr_cast<LightmapSettings>(&object))
    {
        const std::vector<LightmapData> entries = lightmaps->GetLightmaps();
        lightmaps->AppendLightmaps(entries);
        lightmaps->UseDualLightmapsInForward();
    }
}

// A GUI element read reports its screen rectangle and draws for a camera; a text is laid out
// over fixed glyph quads in a font of the harness's own, so that what it stored (its text,
// anchor, alignment, spacing, sizes) reaches the layout.
void UseGUIElement(Object& object)
{
    GUIElement* element = dynamic_pptr_cast<GUIElement>(&object);
    if (element == nullptr)
        return;
    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    Ormel::Material* material =
        Ormel::Material::CreateFromShaderSource("Shader \"Fuzz/Text\" { SubShader { Pass { } } }", 0);
    font->SetDefaultMaterial(material);
    FixedGlyphFonts glyphs;
    if (GUIText* text = dynamic_pptr_cast<GUIText>(element))
        text->SetFont(font);
    const Rectf camera(0.0f, 0.0f, 1024.0f, 768.0f);
    element->GetScreenRect(camera);
    element->Draw(camera);
    if (GUIText* text = dynamic_pptr_cast<GUIText>(element))
        text->SetFont(nullptr);
    DeleteObject(material->GetShader());
    DeleteObject(material);
    DeleteObject(font);
}

// Canvas objects read from a file are checked and laid out, and canvases collect and flush
// their renderers, as a scene's are.
void UseCanvasObject(Object& object)
{
    if (auto* rect = dynamic_pptr_cast<UI::RectTransform>(&object))
    {
        rect->CheckConsistency();
        rect->GetRect();
        rect->UpdateAndNotify();
    }
    else if (auto* canvas = dynamic_pptr_cast<UI::Canvas>(&object))
    {
        canvas->CheckConsistency();
        canvas->UpdateRectTransform(true);
        canvas->GetBounds();
        canvas->Collect();
        GetCanvasRenderingManager().FlushRenderers(*canvas);
        UI::CanvasGetAlpha(*canvas);
    }
    else if (auto* group = dynamic_pptr_cast<UI::CanvasGroup>(&object))
        group->CheckConsistency();
    else if (auto* renderer = dynamic_pptr_cast<UI::CanvasRenderer>(&object))
    {
        renderer->CheckConsistency();
        renderer->Flush();
    }
}

SerializedFileReadReport ReadEveryObject(SerializedFile& file)
{
    GfxDevice* previousDevice = PeekGfxDevice();
    SetGfxDevice(&Device());
    SerializedFileReadReport report;
    report.opened = true;
    dynamic_array<LocalIdentifierInFile> identifiers;
    file.ListLoadableObjectIds(identifiers);
    report.objects = (int)identifiers.size();
    fuzzevents::ReservedReferences references;
    std::vector<Object*> objects;
    Mesh* lastMesh = nullptr;
    for (LocalIdentifierInFile identifier : identifiers)
    {
        Object* object = nullptr;
        if (file.ReadObject(identifier, 0, kCreateObjectDefault, true, &object))
            ++report.objectsRead;
        if (object != nullptr)
        {
            // As the persistent manager finishes a load: the classes check what they read.
            object->AfterLoad(kAfterLoadFromDisk);
            objects.push_back(object);
            // Events a script behaviour stored bind what they name, as on their first use.
            if (BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(object))
            {
                report.eventCalls += fuzzevents::InvokeEventsOf(behaviour->GetScriptObject());
                report.nonFiniteStyleResults += fuzzevents::UseStylesOf(behaviour->GetScriptObject());
                report.skinStyles += fuzzevents::UseSkinOf(behaviour->GetScriptObject());
                report.atlasSprites += fuzzevents::UseAtlasOf(behaviour->GetScriptObject());
                report.spriteWidgets += fuzzevents::UseSpriteWidgetOf(behaviour->GetScriptObject(), report.spriteVertices);
                report.fonts += fuzzevents::UseFontOf(behaviour->GetScriptObject(), report.fontGlyphs);
            }
            if (Mesh* mesh = dynamic_pptr_cast<Mesh>(object))
            {
                UseMesh(*mesh);
                lastMesh = mesh;
            }
            if (Renderer* renderer = dynamic_pptr_cast<Renderer>(object))
            {
                UseRenderer(*renderer, lastMesh);
                UseStripRenderer(*renderer);
            }
            if (RenderTexture* texture = dynamic_pptr_cast<RenderTexture>(object))
                UseRenderTexture(*texture);
            UseCameraComponent(*object);
            UseTextMesh(*object);
            if (Light* light = dynamic_pptr_cast<Light>(object))
                UseLight(*light);
            if (LightProbes* probes = dynamic_pptr_cast<LightProbes>(object))
                UseLightProbes(*probes);
            UseLightingSettings(*object);
            UseGUIElement(*object);
            UseAudioObject(*object);
            UseCanvasObject(*object);
            UseTerrainObject(*object);
            UseAnimatorAsset(*object);
        }
    }
    for (Object* object : objects)
        DeleteObject(object);
    SetGfxDevice(previousDevice);
    return report;
}
}

SerializedFileReadReport ReadSerializedFileFromMemory(const uint8_t* data, size_t size)
{
    std::vector<const uint8_t*> blocks;
    for (size_t offset = 0; offset < size; offset += kSerializedFileMemoryBlockSize)
        blocks.push_back(data + offset);
    if (blocks.empty())
        blocks.push_back(data);
    SerializedFile file;
    if (!file.OpenFromMemoryBlocks(blocks.data(), size, 0, 0))
        return SerializedFileReadReport();
    return ReadEveryObject(file);
}

SerializedFileReadReport ReadSerializedFileFromDisk(const std::string& path)
{
    ResourceImage* noImages[kResourceImageGroupCount] = {nullptr, nullptr, nullptr};
    SerializedFile file;
    if (!file.OpenFromFile(path, noImages, kSerializedFileCacheBlockSize, kSerializedFileCacheBlockCount, 0))
        return SerializedFileReadReport();
    return ReadEveryObject(file);
}

void StartEngineForSerializedFiles()
{
    fuzzevents::StartEngineWithEvents();
}
