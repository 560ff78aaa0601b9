// The UI kit's hot paths against their bare forms, measured in the same run:
// - BetterList<int>.Add a million times into a new list, against std::vector<int>::push_back
//   into a new vector (goal: at most 1.5 times its time);
// - a draw call's frame: 1,000 widgets' geometries of one quad each written into its streams by
//   the panel's writer and uploaded by UpdateGeometry, against a bare copy of the same quads into
//   arrays reserved at the streams' length followed by the same upload of those arrays into the
//   mesh (printed for reference), and against a bare gather of the same quads from the same
//   1,000 geometries' arrays followed by that upload (goal: at most 1.5 times, on the median of
//   short alternating pairs of the two, bench/common/PairedRatio.h);
// - the panel's per-frame questions to 10,000 unchanged widgets (UpdateTransform and
//   UpdateGeometry), against a bare loop reading their transforms' change flags (goal: at most 3
//   times), allocating nothing;
// - a panel's frame pass over 2,000 static widgets in 100 batches with one widget changed, which
//   refills that widget's draw call only, against the same pass forced to rebuild every draw
//   call (goal: at most 0.1 times its time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "game/uikit/BetterList.h"
#include "game/uikit/UIDrawCall.h"
#include "game/uikit/UIGeometry.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Core/Transform.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Mesh.h"
#include "support/GameProcess.h"
#include "tools/databuilder/UIKitShaders.h"
#include "game/GameScripts.h"

namespace uikitbench
{
// A widget that fills one quad of its size, drawn with the material it is given.
struct QuadWidget : Game::UIWidget
{
    OrmelEngine::Material* drawnWith;

    void ctor() { UIWidget::ctor(); }
    OrmelEngine::Material* get_material() { return drawnWith; }
    void OnFill(Game::BetterList<OrmelEngine::Vector3>* verts, Game::BetterList<OrmelEngine::Vector2>* uvs,
                Game::BetterList<OrmelEngine::Color32>* cols)
    {
        const OrmelEngine::Vector4 d = get_drawingDimensions();
        const OrmelEngine::Vector3 corners[4] = {{d.x, d.y, 0}, {d.x, d.w, 0}, {d.z, d.w, 0}, {d.z, d.y, 0}};
        for (const OrmelEngine::Vector3& corner : corners)
        {
            verts->Add(corner);
            uvs->Add(OrmelEngine::Vector2{0, 0});
            cols->Add(OrmelEngine::Color32{255, 255, 255, 255});
        }
    }
    BREVIX_CLASS(QuadWidget)
};

BREVIX_DEFINE_CLASS(QuadWidget, Game::UIWidget, Game::kGameImage, "UIKitBench", "QuadWidget", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("drawnWith", &QuadWidget::drawnWith);
    d.AddCtor<&QuadWidget::ctor>();
    d.AddMethod<&QuadWidget::get_material>("get_material", kMethodPublic | kMethodVirtual | kMethodSpecialName);
    d.AddMethod<&QuadWidget::OnFill>("OnFill", kMethodPublic | kMethodVirtual, {"verts", "uvs", "cols"});
}
} // namespace uikitbench

namespace
{
using OrmelEngine::Color32;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

constexpr int kAdds = 1000000;
constexpr int kQuads = 1000;

void BM_BetterListAdd(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto* list = Game::BetterList<int32_t>::Create();
        for (int32_t i = 0; i < kAdds; ++i)
            list->Add(i);
        benchmark::DoNotOptimize(list->buffer);
    }
}
BENCHMARK(BM_BetterListAdd)->Unit(benchmark::kMicrosecond);

void BM_VectorPushBack(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<int32_t> list;
        for (int32_t i = 0; i < kAdds; ++i)
            list.push_back(i);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_VectorPushBack)->Unit(benchmark::kMicrosecond);

// The quads a widget would have filled: positions, texture coordinates and colours.
struct Quads
{
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color32> colours;
};
Quads s_Source;
Game::UIDrawCall* s_DrawCall = nullptr;
OrmelEngine::Mesh* s_BareMesh = nullptr;
brevix::Array<Vector3>* s_BarePositions = nullptr;
brevix::Array<Vector2>* s_BareUVs = nullptr;
brevix::Array<Color32>* s_BareColours = nullptr;

void MakeQuads()
{
    for (int quad = 0; quad < kQuads; ++quad)
    {
        const float x = static_cast<float>(quad % 40) * 10.0f;
        const float y = static_cast<float>(quad / 40) * 10.0f;
        const Vector3 corners[4] = {{x, y, 0}, {x, y + 8, 0}, {x + 8, y + 8, 0}, {x + 8, y, 0}};
        const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int corner = 0; corner < 4; ++corner)
        {
            s_Source.positions.push_back(corners[corner]);
            s_Source.uvs.push_back(uv[corner]);
            s_Source.colours.push_back(Color32{255, 255, 255, static_cast<uint8_t>(quad)});
        }
    }
}

// The same quads as 1,000 widgets' geometries in the panel's space, one quad each, held where
// the collector sees them.
brevix::Array<Game::UIGeometry*>* s_Geometries = nullptr;

void MakeGeometries()
{
    s_Geometries = brevix::NewArray<Game::UIGeometry*>(kQuads);
    for (int quad = 0; quad < kQuads; ++quad)
    {
        Game::UIGeometry* geometry = Game::UIGeometry::Create();
        for (int corner = quad * 4; corner < quad * 4 + 4; ++corner)
        {
            geometry->verts->Add(s_Source.positions[corner]);
            geometry->uvs->Add(s_Source.uvs[corner]);
            geometry->cols->Add(s_Source.colours[corner]);
        }
        geometry->ApplyTransform(OrmelEngine::Matrix4x4::get_identity());
        (*s_Geometries)[quad] = geometry;
    }
}

// As the panel fills a draw call: each widget's geometry written into the streams.
void FillDrawCall()
{
    Game::UIDrawCall* dc = s_DrawCall;
    for (int quad = 0; quad < kQuads; ++quad)
        (*s_Geometries)[quad]->WriteToBuffers(dc->verts, dc->uvs, dc->cols, nullptr, nullptr);
}

bool MakeDrawCalls()
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewStringUtf8("Panel"));
    Game::UIPanel* panel = go->AddComponent<Game::UIPanel>();
    // A base material on the kit's unclipped shader, made from its text: this process has no
    // data folder to find shaders in.
    auto* material = brevix::New<OrmelEngine::Material>();
    material->ctor_contents(
        brevix::NewStringUtf8(databuilder::MakeUIKitShaderText("Unlit/Transparent Colored", 0)));
    s_DrawCall = Game::UIDrawCall::Create(panel, material, nullptr, nullptr);
    s_DrawCall->panel = panel;
    // The first frames grow the streams and make the mesh, the filter and the renderer.
    for (int frame = 0; frame < 3; ++frame)
    {
        FillDrawCall();
        s_DrawCall->UpdateGeometry();
    }
    if (s_DrawCall->mMesh == nullptr || s_DrawCall->get_triangles() != kQuads * 2)
        return false;
    // The geometries' quads reached the mesh, in order.
    brevix::Array<Vector3>* uploaded = s_DrawCall->mMesh->get_vertices();
    if (uploaded == nullptr || uploaded->Count() < kQuads * 4 ||
        !std::equal(s_Source.positions.begin(), s_Source.positions.end(), uploaded->begin(),
                    [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }))
        return false;

    // The bare form: arrays of the streams' length and a mesh with the same indices.
    const int32_t length = s_DrawCall->verts->buffer->Count();
    s_BarePositions = brevix::NewArray<Vector3>(length);
    s_BareUVs = brevix::NewArray<Vector2>(length);
    s_BareColours = brevix::NewArray<Color32>(length);
    s_BareMesh = brevix::New<OrmelEngine::Mesh>();
    s_BareMesh->ctor();
    s_BareMesh->MarkDynamic();
    s_BareMesh->set_vertices(s_BarePositions);
    s_BareMesh->set_uv(s_BareUVs);
    s_BareMesh->set_colors32(s_BareColours);
    s_BareMesh->set_triangles(s_DrawCall->mIndices);
    return true;
}

void FillAndUpload()
{
    FillDrawCall();
    s_DrawCall->UpdateGeometry();
    benchmark::DoNotOptimize(s_DrawCall->mTriangles);
}

void BM_DrawCallFillAndUpload(benchmark::State& state)
{
    for (auto _ : state)
        FillAndUpload();
    if (s_DrawCall->get_triangles() != kQuads * 2)
        state.SkipWithError("the draw call did not upload its quads");
}
BENCHMARK(BM_DrawCallFillAndUpload)->Unit(benchmark::kMicrosecond);

void BM_BareCopyAndUpload(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::copy(s_Source.positions.begin(), s_Source.positions.end(), s_BarePositions->begin());
        std::copy(s_Source.uvs.begin(), s_Source.uvs.end(), s_BareUVs->begin());
        std::copy(s_Source.colours.begin(), s_Source.colours.end(), s_BareColours->begin());
        s_BareMesh->set_vertices(s_BarePositions);
        s_BareMesh->set_uv(s_BareUVs);
        s_BareMesh->set_colors32(s_BareColours);
        s_BareMesh->RecalculateBounds();
        benchmark::DoNotOptimize(s_BarePositions);
    }
}
BENCHMARK(BM_BareCopyAndUpload)->Unit(benchmark::kMicrosecond);

// The bare form of the same gather: each of the 1,000 geometries' transformed positions,
// texture coordinates and colours read straight from its own arrays (no checks, no lists) into
// the bare arrays, then the same upload. The copy above reads three contiguous arrays; a panel
// reads every widget's geometry where the collector put it, and this form pays for those reads.
void BareGatherAndUpload()
{
    Vector3* positions = s_BarePositions->data();
    Vector2* uvs = s_BareUVs->data();
    Color32* colours = s_BareColours->data();
    for (Game::UIGeometry* geometry : *s_Geometries)
    {
        const int32_t count = geometry->mRtpVerts->size;
        positions = std::copy_n(geometry->mRtpVerts->buffer->data(), count, positions);
        uvs = std::copy_n(geometry->uvs->buffer->data(), count, uvs);
        colours = std::copy_n(geometry->cols->buffer->data(), count, colours);
    }
    s_BareMesh->set_vertices(s_BarePositions);
    s_BareMesh->set_uv(s_BareUVs);
    s_BareMesh->set_colors32(s_BareColours);
    s_BareMesh->RecalculateBounds();
    benchmark::DoNotOptimize(s_BarePositions);
}

// Whether the gather copied the geometries' quads in order (each quad's colour has its number).
bool GatheredInOrder()
{
    return std::equal(s_Source.colours.begin(), s_Source.colours.end(), s_BareColours->begin(),
                      [](const Color32& a, const Color32& b) { return a.a == b.a; });
}

void BM_BareGatherAndUpload(benchmark::State& state)
{
    for (auto _ : state)
        BareGatherAndUpload();
    if (!GatheredInOrder())
        state.SkipWithError("the gather did not copy the geometries' quads in order");
}
BENCHMARK(BM_BareGatherAndUpload)->Unit(benchmark::kMicrosecond);
constexpr int kWidgets = 10000;
// The widgets and their transforms, held where the collector sees them.
brevix::Array<Game::UIWidget*>* s_Widgets = nullptr;
brevix::Array<OrmelEngine::Transform*>* s_Transforms = nullptr;
constexpr int32_t kFrame = 1000000;

bool MakeWidgets()
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewStringUtf8("Widget Panel"));
    Game::UIPanel* panel = go->AddComponent<Game::UIPanel>();
    s_Widgets = brevix::NewArray<Game::UIWidget*>(kWidgets);
    s_Transforms = brevix::NewArray<OrmelEngine::Transform*>(kWidgets);
    for (int i = 0; i < kWidgets; ++i)
    {
        auto* holder = brevix::New<OrmelEngine::GameObject>();
        holder->ctor_name(brevix::NewStringUtf8("Widget"));
        Game::UIWidget* widget = holder->AddComponent<Game::UIWidget>();
        if (widget == nullptr)
            return false;
        widget->panel = panel;
        (*s_Widgets)[i] = widget;
        (*s_Transforms)[i] = holder->get_transform();
    }
    // One pass takes the moves and changes of their making; then nothing changes.
    for (Game::UIWidget* widget : *s_Widgets)
    {
        widget->UpdateTransform(kFrame - 1);
        widget->UpdateGeometry(kFrame - 1);
    }
    for (Game::UIWidget* widget : *s_Widgets)
        if (widget->UpdateTransform(kFrame) || widget->UpdateGeometry(kFrame))
            return false;
    return true;
}

void BM_UnchangedWidgets(benchmark::State& state)
{
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state)
    {
        int changed = 0;
        for (Game::UIWidget* widget : *s_Widgets)
        {
            changed += widget->UpdateTransform(kFrame) ? 1 : 0;
            changed += widget->UpdateGeometry(kFrame) ? 1 : 0;
        }
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_UnchangedWidgets)->Unit(benchmark::kMicrosecond);

void BM_TransformChangeFlags(benchmark::State& state)
{
    for (auto _ : state)
    {
        int changed = 0;
        for (OrmelEngine::Transform* transform : *s_Transforms)
            changed += transform->get_hasChanged() ? 1 : 0;
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_TransformChangeFlags)->Unit(benchmark::kMicrosecond);
constexpr int kStaticWidgets = 2000;
constexpr int kPerBatch = 20;
Game::UIPanel* s_Panel = nullptr;
Game::UIWidget* s_Changed = nullptr;
// The widgets and their materials, held where the collector sees them.
brevix::Array<Game::UIWidget*>* s_StaticWidgets = nullptr;
brevix::Array<OrmelEngine::Material*>* s_Materials = nullptr;

// The frame pass as LateUpdate runs it once a frame; the guard is reset, the frame stays.
void RunPanelPass()
{
    Game::UIPanel::mUpdateFrame = -1;
    s_Panel->LateUpdate();
}

bool MakeStaticPanel()
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewStringUtf8("Static Panel"));
    s_Panel = go->AddComponent<Game::UIPanel>();
    s_Panel->widgetsAreStatic = true;
    s_Panel->Start();
    s_Materials = brevix::NewArray<OrmelEngine::Material*>(2);
    for (OrmelEngine::Material*& material : *s_Materials)
    {
        material = brevix::New<OrmelEngine::Material>();
        material->ctor_contents(
            brevix::NewStringUtf8(databuilder::MakeUIKitShaderText("Unlit/Transparent Colored", 0)));
    }
    s_StaticWidgets = brevix::NewArray<Game::UIWidget*>(kStaticWidgets);
    for (int i = 0; i < kStaticWidgets; ++i)
    {
        auto* holder = brevix::New<OrmelEngine::GameObject>();
        holder->ctor_name(brevix::NewStringUtf8("Quad"));
        holder->get_transform()->set_parent(go->get_transform());
        holder->get_transform()->set_localPosition(Vector3{static_cast<float>(i % 50) * 10.0f,
                                                           static_cast<float>(i / 50) * 10.0f, 0});
        auto* widget = holder->AddComponent<uikitbench::QuadWidget>();
        // Batches of 20 alternate between the two materials.
        widget->drawnWith = (*s_Materials)[(i / kPerBatch) % 2];
        widget->set_depth(i);
        widget->SetDimensions(8, 8);
        widget->Start();
        (*s_StaticWidgets)[i] = widget;
    }
    s_Changed = (*s_StaticWidgets)[kStaticWidgets / 2 + kPerBatch / 2];
    RunPanelPass();
    if (s_Panel->drawCalls->size != kStaticWidgets / kPerBatch)
        return false;
    // One changed widget refills its own call: the same calls stay and nothing is rebuilt.
    std::vector<Game::UIDrawCall*> before(&(*s_Panel->drawCalls->buffer)[0],
                                          &(*s_Panel->drawCalls->buffer)[0] + s_Panel->drawCalls->size);
    s_Changed->MarkAsChanged();
    RunPanelPass();
    return !s_Panel->mRebuild && !s_Changed->drawCall->isDirty &&
           std::equal(before.begin(), before.end(), &(*s_Panel->drawCalls->buffer)[0]);
}

void BM_PanelPassOneChanged(benchmark::State& state)
{
    for (auto _ : state)
    {
        s_Changed->MarkAsChanged();
        RunPanelPass();
        benchmark::DoNotOptimize(s_Panel->drawCalls->size);
    }
}
BENCHMARK(BM_PanelPassOneChanged)->Unit(benchmark::kMicrosecond);

void BM_PanelPassRebuildAll(benchmark::State& state)
{
    for (auto _ : state)
    {
        s_Panel->RebuildAllDrawCalls();
        RunPanelPass();
        benchmark::DoNotOptimize(s_Panel->drawCalls->size);
    }
}
BENCHMARK(BM_PanelPassRebuildAll)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    MakeQuads();
    MakeGeometries();
    if (!MakeDrawCalls())
    {
        std::fprintf(stderr, "the draw call did not upload its %d quads\n", kQuads);
        return 1;
    }
    if (!MakeWidgets())
    {
        std::fprintf(stderr, "the %d widgets did not come to rest\n", kWidgets);
        return 1;
    }
    if (!MakeStaticPanel())
    {
        std::fprintf(stderr, "the panel of %d static widgets did not refill just the changed one's call\n",
                     kStaticWidgets);
        return 1;
    }
    const int result = ormel::bench::RunWithRatios(argc, argv,
                                       {{"BM_BetterListAdd", "BM_VectorPushBack", 1.5},
                                        {"BM_DrawCallFillAndUpload", "BM_BareCopyAndUpload", 0},
                                        {"BM_DrawCallFillAndUpload", "BM_BareGatherAndUpload", 0},
                                        {"BM_UnchangedWidgets", "BM_TransformChangeFlags", 3.0},
                                        {"BM_PanelPassOneChanged", "BM_PanelPassRebuildAll", 0.1}},
                                       {{"BM_UnchangedWidgets", "heap_allocations_per_iteration", 0},
                                        {"BM_UnchangedWidgets", "collector_bytes_per_iteration", 0}});
    // The fill's goal on short alternating pairs: both sides read the 1,000 geometries where the
    // collector put them, and other programs' use of the shared cache moves such reads more
    // than the load moves a copy; the two halves of a pair see nearly the same cache.
    const ormel::bench::PairedTiming paired = ormel::bench::MeasurePairs(FillAndUpload, BareGatherAndUpload, 500);
    if (s_DrawCall->get_triangles() != kQuads * 2 || !GatheredInOrder())
    {
        std::fprintf(stderr, "the pairs' draw call or gather did not write the %d quads\n", kQuads);
        return 1;
    }
    ormel::bench::ReportPairedRatio(argv[0], "BM_DrawCallFillAndUpload", "BM_BareGatherAndUpload", paired, 1.5);
    return result;
}
