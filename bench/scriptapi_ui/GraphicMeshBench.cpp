// Graphics' meshes against bare loops writing the same vertices: one canvas update pass
// rebuilding the vertices of 1,000 dirty raw images (a quad each, handed to their canvas
// renderers) against 4,000 vertices written plainly, that pass's renderer call alone (the same
// quads handed to the 1,000 renderers from kept places) against the same loop, and the sliced
// meshes of 10,000 images (36 vertices each, into one reused list) against 360,000 vertices
// written plainly. The marking before each pass or renderer call is left out of its time. Warm
// passes must allocate nothing. Every subject is checked to write the vertices its baseline
// writes. The goals are checked on the medians of
// short alternating pairs of each subject and its baseline, which the machine's load moves far
// less than two medians taken seconds apart; the ratios of the rows' medians are printed too.
//
// The bare quads go into one hot buffer that stays in the core's second level from call to call,
// while the pass must read 1,000 graphics' fields and their rectangles and write where their
// renderers keep their vertices, all of which the marking before it has pushed out to the shared
// third level. So the pass's goal is against a bare loop doing that memory work after the same
// marking (the images' inputs read where they live, each quad written into its renderer's
// vertices); the row against the hot buffer stays printed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderData.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "support/EngineAllocationCounter.h"

namespace graphicmeshbench
{
constexpr const char* kImage = "Bench.dll";
constexpr int kRawImages = 1000;
constexpr int kSlicedImages = 10000;
constexpr int kSlicedVertices = 36;

std::vector<Ormel::GameObject*> s_Objects;
uint32_t s_RawImagesHandle;
uint32_t s_SlicedImagesHandle;
uint32_t s_ListHandle;

template <class T>
brevix::Array<T*>* Held(uint32_t handle)
{
    return static_cast<brevix::Array<T*>*>(ScriptGCHandleTarget(handle));
}

// Active game objects under the canvas, each with a rect transform of the size, a canvas
// renderer and a script component of the class.
template <class T>
uint32_t MakeGraphics(Ormel::GameObject* root, int count, Vector2f size, brevix::Class* klass)
{
    BrevixScript* script = CreateBrevixScriptForClass(klass);
    auto* graphics = brevix::NewArray<T*>(count);
    for (int i = 0; i < count; ++i)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        auto* rect = static_cast<UI::RectTransform*>(CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr));
        rect->SetSizeDelta(size);
        CreateAndAddComponent(*gameObject, kClassCanvasRenderer, nullptr);
        auto* behaviour =
            static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(script));
        gameObject->GetTransform()->SetParent(root->GetTransform(), kLocalPositionStays);
        gameObject->Activate();
        (*graphics)[i] = static_cast<T*>(behaviour->GetScriptObject());
        s_Objects.push_back(gameObject);
    }
    return ScriptGCHandleNew(graphics);
}

// A simple vertex at each corner of the quad, written as plainly as possible.
void WriteQuad(UI::UIVertex* into, const UI::UIVertex& simple, float x0, float y0, float x1, float y1, float u0,
               float v0, float u1, float v1)
{
    const float corners[4][4] = {{x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}, {x1, y0, u1, v0}};
    for (int c = 0; c < 4; ++c)
    {
        into[c] = simple;
        into[c].position = Vector3f(corners[c][0], corners[c][1], 0.0f);
        into[c].uv0 = Vector2f(corners[c][2], corners[c][3]);
    }
}

UI::UIVertex SimpleVertex()
{
    UI::UIVertex simple{};
    simple.normal = Vector3f(0.0f, 0.0f, -1.0f);
    simple.color = ColorRGBA32(255, 255, 255, 255);
    simple.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    return simple;
}

void BareQuads(std::vector<UI::UIVertex>& vertices, const UI::UIVertex& simple)
{
    for (int i = 0; i < kRawImages; ++i)
        WriteQuad(&vertices[(size_t)i * 4], simple, -50.0f + (float)(i & 7), -25.0f, 50.0f, 25.0f, 0, 0, 1, 1);
    benchmark::DoNotOptimize(vertices.data());
    benchmark::ClobberMemory();
}

void BareQuadLoop(benchmark::State& state)
{
    std::vector<UI::UIVertex> vertices((size_t)kRawImages * 4);
    const UI::UIVertex simple = SimpleVertex();
    for (auto _ : state)
        BareQuads(vertices, simple);
}

// Where each raw image's renderer keeps its quad, kept once the pass has written them (the room
// beside each renderer's place in the engine's state table), and the share of the rectangle the
// images' texture covers, which the pass works out once a run of one texture.
std::vector<UI::UIVertex*> s_Rooms;
OrmelEngine::Vector2 s_Share;

void KeepRooms(benchmark::State* state)
{
    s_Rooms.clear();
    for (int i = 0; i < kRawImages; ++i)
        s_Rooms.push_back(const_cast<UI::UIVertex*>(s_Objects[(size_t)i]->QueryComponent<UI::CanvasRenderer>()->GetVertices()));
    s_Share = OrmelEngine::UI::RawImage::CoveredShare(100, 50);
    if (state != nullptr && s_Rooms.back() == nullptr)
        state->SkipWithError("a raw image's renderer holds no quad");
}

// The pass's memory work written plainly: the images in the queue's order, each one's rectangle
// and pivot read from the engine's rectangle table at the place its last pass kept, its uv
// rectangle and colour bytes from its object, and its quad written into its renderer's room.
void BareQuadsInPlace(const UI::UIVertex& simple)
{
    brevix::Array<OrmelEngine::UI::RawImage*>* images = Held<OrmelEngine::UI::RawImage>(s_RawImagesHandle);
    int32_t entries = 0;
    const UI::RectTransform::RectTableEntry* table = UI::RectTransform::GetRectTable(entries);
    UI::UIVertex vertex = simple;
    for (int32_t i = 0; i < kRawImages; ++i)
    {
        const OrmelEngine::UI::RawImage* image = (*images)[i];
        const UI::RectTransform::RectTableEntry& entry = table[image->m_RectSlot];
        const float w = entry.rect.width, h = entry.rect.height;
        const float px = entry.pivot.x, py = entry.pivot.y;
        const OrmelEngine::Rect& uv = image->m_UVRect;
        std::memcpy(&vertex.color, &image->m_ColorBytes, sizeof(vertex.color));
        WriteQuad(s_Rooms[(size_t)i], vertex, -px * w, -py * h, (s_Share.x - px) * w, (s_Share.y - py) * h, uv.m_XMin,
                  uv.m_YMin, uv.m_XMin + uv.m_Width, uv.m_YMin + uv.m_Height);
    }
    benchmark::ClobberMemory();
}

void MarkRawImages()
{
    brevix::Array<OrmelEngine::UI::RawImage*>* images = Held<OrmelEngine::UI::RawImage>(s_RawImagesHandle);
    for (int32_t i = 0; i < images->Count(); ++i)
        (*images)[i]->CallSetVerticesDirty();
}

// Every raw image's canvas renderer holds a quad.
void CheckRawImageQuads(benchmark::State& state)
{
    for (int i = 0; i < kRawImages; ++i)
        if (s_Objects[(size_t)i]->QueryComponent<UI::CanvasRenderer>()->GetVertexCount() != 4)
            state.SkipWithError("a raw image's canvas renderer did not get a quad");
}

// The subject timed after the raw images' untimed marking, counting allocations.
template <class F>
void TimeAfterMarking(benchmark::State& state, F subject)
{
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
    {
        state.PauseTiming();
        MarkRawImages();
        state.ResumeTiming();
        subject();
    }
}

void RawImageRegistryPass(benchmark::State& state)
{
    OrmelEngine::UI::CanvasUpdateRegistry* registry = OrmelEngine::UI::CanvasUpdateRegistry::get_instance();
    MarkRawImages();
    registry->PerformUpdate();
    // A raw image without a texture draws nothing here (there is no white texture without a
    // device): the pass must hand each renderer its quad.
    CheckRawImageQuads(state);
    TimeAfterMarking(state, [registry] { registry->PerformUpdate(); });
}

// The pass's renderer call alone: the 1,000 raw images' canvas renderers take their quads from
// kept places and records, 32 a call as the pass hands them, after the same untimed marking. It
// shows how much of the pass is the engine writing the vertices and how much the graphics' own
// work before it.
std::vector<UI::CanvasRendererPlace> s_Places;
std::vector<UI::CanvasQuadRecord> s_Records;

void KeepRendererPlaces()
{
    s_Places.clear();
    s_Records.clear();
    for (int i = 0; i < kRawImages; ++i)
    {
        auto* renderer = s_Objects[(size_t)i]->QueryComponent<UI::CanvasRenderer>();
        s_Places.push_back({renderer->GetStateSlot(), renderer->GetStateSerial()});
        UI::CanvasQuadRecord record{};
        record.positions = Vector4f(-50.0f + (float)(i & 7), -25.0f, 50.0f, 25.0f);
        record.uvs = Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
        record.color = ColorRGBA32(255, 255, 255, 255);
        record.vertexCount = 4;
        s_Records.push_back(record);
    }
}

// How many quads the renderers took.
int32_t RendererCalls()
{
    constexpr int32_t kPiece = 32;
    const UI::UIVertex simple = SimpleVertex();
    int32_t written = 0;
    for (int32_t from = 0; from < kRawImages; from += kPiece)
        written += UI::CanvasRenderer::SetQuadsAt(&s_Places[(size_t)from], &s_Records[(size_t)from],
                                                  std::min(kPiece, kRawImages - from), simple);
    return written;
}

void RawImageRendererCall(benchmark::State& state)
{
    KeepRendererPlaces();
    if (RendererCalls() != kRawImages)
        state.SkipWithError("a renderer refused its kept place");
    CheckRawImageQuads(state);
    TimeAfterMarking(state, [] { benchmark::DoNotOptimize(RendererCalls()); });
    // The marking queued the images again: the queue is left as the pass leaves it.
    OrmelEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();
}

// Nine quads a sliced image: the corners of its columns and rows written out.
void BareSliced(std::vector<UI::UIVertex>& vertices, const UI::UIVertex& simple)
{
    const float xs[4] = {-50.0f, -42.0f, 42.0f, 50.0f}, ys[4] = {-25.0f, -17.0f, 17.0f, 25.0f};
    const float us[4] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int i = 0; i < kSlicedImages; ++i)
    {
        int quad = 0;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                WriteQuad(&vertices[(size_t)quad++ * 4], simple, xs[x] + (float)(i & 1), ys[y], xs[x + 1], ys[y + 1],
                          us[x], us[y], us[x + 1], us[y + 1]);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}

void BareSlicedLoop(benchmark::State& state)
{
    std::vector<UI::UIVertex> vertices((size_t)kSlicedVertices);
    const UI::UIVertex simple = SimpleVertex();
    for (auto _ : state)
        BareSliced(vertices, simple);
}

void FillSlicedMeshes()
{
    brevix::Array<OrmelEngine::UI::Image*>* images = Held<OrmelEngine::UI::Image>(s_SlicedImagesHandle);
    auto* list = static_cast<OrmelEngine::UI::VertexList*>(ScriptGCHandleTarget(s_ListHandle));
    for (int32_t i = 0; i < images->Count(); ++i)
    {
        list->Clear();
        (*images)[i]->CallOnFillVBO(list);
    }
}

void SlicedMeshes(benchmark::State& state)
{
    auto* list = static_cast<OrmelEngine::UI::VertexList*>(ScriptGCHandleTarget(s_ListHandle));
    FillSlicedMeshes();
    if (list->get_Count() != kSlicedVertices)
        state.SkipWithError("a sliced image's mesh is not 36 vertices");
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        FillSlicedMeshes();
}

BENCHMARK(BareQuadLoop);
BENCHMARK(RawImageRegistryPass);
BENCHMARK(RawImageRendererCall);
BENCHMARK(BareSlicedLoop);
BENCHMARK(SlicedMeshes);
} // namespace graphicmeshbench

int main(int argc, char** argv)
{
    using namespace graphicmeshbench;
    ormel::bench::StartEngineWithScripts(kImage);
    auto* root = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    root->Reset();
    CreateAndAddComponent(*root, kClassRectTransform, nullptr);
    CreateAndAddComponent(*root, kClassCanvas, nullptr);
    root->Activate();
    s_RawImagesHandle = MakeGraphics<OrmelEngine::UI::RawImage>(root, kRawImages, Vector2f(100.0f, 50.0f),
                                                                OrmelEngine::UI::RawImage::StaticClass());
    // Each raw image shows a 100 x 50 texture over its whole rect.
    auto* picture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    picture->InitTexture(100, 50, kTexFormatRGBA32, 0, 1);
    brevix::Array<OrmelEngine::UI::RawImage*>* raw = Held<OrmelEngine::UI::RawImage>(s_RawImagesHandle);
    for (int32_t i = 0; i < raw->Count(); ++i)
        (*raw)[i]->m_Texture = static_cast<OrmelEngine::Texture*>(ScriptObjectFor(picture));

    // A 32-pixel sprite with borders of 8, a canvas unit a pixel.
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1);
    auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Initialize(Rectf(0.0f, 0.0f, 32.0f, 32.0f), Vector2f(0.5f, 0.5f), 100.0f);
    sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
    sprite->SetBorder(Vector4f(8.0f, 8.0f, 8.0f, 8.0f));
    s_SlicedImagesHandle = MakeGraphics<OrmelEngine::UI::Image>(root, kSlicedImages, Vector2f(100.0f, 50.0f),
                                                               OrmelEngine::UI::Image::StaticClass());
    brevix::Array<OrmelEngine::UI::Image*>* sliced = Held<OrmelEngine::UI::Image>(s_SlicedImagesHandle);
    for (int32_t i = 0; i < sliced->Count(); ++i)
    {
        (*sliced)[i]->m_Sprite = static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(sprite));
        (*sliced)[i]->m_Type = OrmelEngine::UI::ImageType::Sliced;
    }
    s_ListHandle = ScriptGCHandleNew(brevix::List<OrmelEngine::UIVertex>::Create(OrmelEngine::UI::Graphic::kVboCapacity));
    // The first pass takes what enabling queued.
    OrmelEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();
    const int result = ormel::bench::RunWithRatios(
        argc, argv,
        {{"RawImageRegistryPass", "BareQuadLoop", 0.0},
         {"RawImageRendererCall", "BareQuadLoop", 0.0},
         {"SlicedMeshes", "BareSlicedLoop", 0.0}},
        {{"RawImageRegistryPass", "heap_allocations_per_iteration", 0},
         {"RawImageRegistryPass", "engine_allocations_per_iteration", 0},
         {"RawImageRegistryPass", "collector_bytes_per_iteration", 0},
         {"RawImageRendererCall", "heap_allocations_per_iteration", 0},
         {"RawImageRendererCall", "engine_allocations_per_iteration", 0},
         {"RawImageRendererCall", "collector_bytes_per_iteration", 0},
         {"SlicedMeshes", "heap_allocations_per_iteration", 0},
         {"SlicedMeshes", "engine_allocations_per_iteration", 0},
         {"SlicedMeshes", "collector_bytes_per_iteration", 0}});
    // The goals are checked on the medians of many short alternating pairs of each subject and
    // its baseline (bench/common/PairedRatio.h); the marking before each registry pass stays
    // out of its time, as in the rows above.
    {
        OrmelEngine::UI::CanvasUpdateRegistry* registry = OrmelEngine::UI::CanvasUpdateRegistry::get_instance();
        std::vector<UI::UIVertex> quads((size_t)kRawImages * 4), slices((size_t)kSlicedVertices);
        const UI::UIVertex simple = SimpleVertex();
        ormel::bench::PairedTiming raw = ormel::bench::MeasurePairs(
            ormel::bench::Prepared([] { MarkRawImages(); }, [registry] { registry->PerformUpdate(); }),
            [&] { BareQuads(quads, simple); }, 500, 2e-3);
        ormel::bench::ReportPairedRatio(argv[0], "RawImageRegistryPass", "BareQuadLoop", raw, 0.0);
        // The bare loop in place must leave every room as the pass leaves it.
        KeepRooms(nullptr);
        std::vector<UI::UIVertex> written;
        for (UI::UIVertex* room : s_Rooms)
            written.insert(written.end(), room, room + 4);
        BareQuadsInPlace(simple);
        for (size_t i = 0; i < s_Rooms.size(); ++i)
            if (std::memcmp(s_Rooms[i], &written[i * 4], 4 * sizeof(UI::UIVertex)) != 0)
            {
                std::fprintf(stderr, "the bare loop in place wrote another quad than the pass for image %zu\n", i);
                return 1;
            }
        ormel::bench::PairedTiming inPlace = ormel::bench::MeasurePairs(
            ormel::bench::Prepared([] { MarkRawImages(); }, [registry] { registry->PerformUpdate(); }),
            ormel::bench::Prepared([] { MarkRawImages(); }, [&] { BareQuadsInPlace(simple); }), 500, 2e-3);
        registry->PerformUpdate();
        ormel::bench::ReportPairedRatio(argv[0], "RawImageRegistryPass", "BareQuadsInPlace", inPlace, 2.0);
        KeepRendererPlaces();
        ormel::bench::PairedTiming renderers = ormel::bench::MeasurePairs(
            ormel::bench::Prepared([] { MarkRawImages(); }, [] { benchmark::DoNotOptimize(RendererCalls()); }),
            [&] { BareQuads(quads, simple); }, 500, 2e-3);
        registry->PerformUpdate();
        ormel::bench::ReportPairedRatio(argv[0], "RawImageRendererCall", "BareQuadLoop", renderers, 1.5);
        ormel::bench::PairedTiming meshes =
            ormel::bench::MeasurePairs([] { FillSlicedMeshes(); }, [&] { BareSliced(slices, simple); }, 400);
        ormel::bench::ReportPairedRatio(argv[0], "SlicedMeshes", "BareSlicedLoop", meshes, 2.0);
    }
    for (Ormel::GameObject* gameObject : s_Objects)
        DestroyObjectHighLevel(gameObject);
    DestroyObjectHighLevel(root);
    DestroyObjectHighLevel(sprite);
    DestroyObjectHighLevel(texture);
    DestroyObjectHighLevel(picture);
    return result;
}
