// A GUI repaint of 100 labelled buttons (DoButton: a control identifier, the event filter, the
// look, the nine-sliced background, the label's cached layout placed in the padding, the clip
// rectangle) against the same DrawGUITexture calls and cached text draws made directly at the
// rectangles the buttons draw at (goal: at most 1.5 times its time, no engine allocation and no
// heap allocation beyond those of the same draws made directly).
// Both draw through the same materials of the built-in GUI shaders' texts into the dynamic
// vertex buffer of a recording device that keeps no calls, labels in a dynamic font of DejaVu
// Sans (fonts-dejavu-core). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Fonts/Font.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Shaders/Material.h"
#include "bench/common/DejaVuDynamicFont.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "support/EngineAllocationCounter.h"
#include "support/EngineStart.h"
#include "tools/databuilder/BuiltinShaders.h"

namespace
{
const int kButtons = 100;

Ormel::Material* MaterialOfBuiltinText(const char* name)
{
    for (const databuilder::BuiltinShaderText& text : databuilder::GetBuiltinShaderTexts())
        if (std::strcmp(text.resourceName, name) == 0)
            return Ormel::Material::CreateFromShaderSource(text.text, 13);
    return nullptr;
}

// What the engine's own drawing access does, over materials made from the shaders' texts.
class BenchStyleGraphics final : public GUIStyleGraphics
{
public:
    bool GetTextureSize(Object& object, Vector2f& size) override
    {
        Texture* texture = dynamic_pptr_cast<Texture>(&object);
        if (texture == nullptr)
            return false;
        size = Vector2f((float)texture->GetDataWidth(), (float)texture->GetDataHeight());
        return true;
    }
    void DrawTexture(const Rectf& rect, Object& object, const RectOffset& border, ColorRGBA32 color) override
    {
        DrawGUITexture(rect, static_cast<Texture*>(&object), Rectf(0.0f, 0.0f, 1.0f, 1.0f), border.m_Left,
                       border.m_Right, border.m_Top, border.m_Bottom, color, blend);
    }
    void DrawText(TextLayout& layout, Font&, const Vector2f& position) override { DrawLayout(layout, position); }
    Object* GetBlendMaterial() override { return blend; }
    Object* GetBlitMaterial() override { return nullptr; }
    Object* GetDefaultSkin() override { return nullptr; }

    void DrawLayout(TextLayout& layout, const Vector2f& position)
    {
        GfxDevice& device = GetGfxDevice();
        Matrix4x4f placed;
        Matrix4x4SetTranslate(placed, Vector3f(position.x, position.y, 0.0f));
        device.SetViewMatrix(placed);
        for (int pass = 0; pass < text->GetPassCount(); ++pass)
            if (const VertexChannelMap* channels = text->SetPass(pass))
                layout.Draw(*channels);
    }

    Ormel::Material* blend = nullptr;
    Ormel::Material* text = nullptr;
};

struct Fixture
{
    RecordingGfxDevice device{kGfxRendererOpenGLES30};
    BenchStyleGraphics graphics;
    Font* font = nullptr;
    Texture2D* background = nullptr;
    GUIStyle style;
    std::vector<UTF16String> labels;
    std::vector<Rectf> rects;
    // What the baseline draws: the background rectangles and the text positions.
    std::vector<Vector2f> textPositions;
    InputEvent repaint;
    ObjectGUIState ids;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        SetGUIStyleGraphics(&graphics);
        graphics.blend = MaterialOfBuiltinText("Internal-GUITextureClip.shader");
        graphics.text = MaterialOfBuiltinText("Internal-GUITextureClipText.shader");
        font = ormel::bench::MakeDejaVuDynamicFont(512);
        font->SetLineSpacing(19.0f);
        font->SetAscent(15.0f);
        background = CreateTexture2DObject(kMemTexture);
        background->InitTexture(16, 16, kTexFormatRGBA32, 0, 1);
        background->Apply(false, false);
        style.GetState(0).m_Background.reference = PPtr<Object>(background);
        style.GetState(0).m_TextColor = ColorRGBAf(0.9f, 0.9f, 0.9f, 1.0f);
        style.m_Font.reference = PPtr<Object>(font);
        style.m_Border = RectOffset{4, 4, 4, 4};
        style.m_Padding = RectOffset{6, 6, 3, 3};
        style.m_Alignment = kTextAnchorMiddleCenter;
        for (int i = 0; i < kButtons; ++i)
        {
            labels.emplace_back("Button " + std::to_string(i));
            rects.push_back(Rectf(10.0f + (float)(i % 5) * 120.0f, 10.0f + (float)(i / 5) * 30.0f, 110.0f, 26.0f));
        }
        CreateGUIState();
        repaint.type = kRepaint;
        repaint.mousePosition = Vector2f(-1000.0f, -1000.0f);
        // One repaint lays the labels out, and records where each text goes for the baseline.
        Repaint();
        for (int i = 0; i < kButtons; ++i)
        {
            TextLayout* layout = Lookup(i);
            const Rectf r = style.GetContentRect(rects[(size_t)i]);
            const float x = std::floor(r.x + 0.5f * (r.width - layout->GetWidth()) + 0.5f);
            const float y = std::floor(r.y + 0.5f * (r.height - layout->GetHeight()) + 0.5f);
            textPositions.push_back(
                layout->GetAlignedPosition(Rectf(x, y, layout->GetWidth(), layout->GetHeight())));
        }
    }

    TextLayout* Lookup(int i)
    {
        return TextLayoutCache::Get(labels[(size_t)i], font, kTextAnchorMiddleCenter, kTextAlignmentFromAnchor, true,
                                    true, ColorRGBA32(230, 230, 230, 255), 0, 0.0f, 16.0f, 1.0f, 0);
    }

    // The draws the repaint makes, made directly.
    void DrawDirectly()
    {
        const ColorRGBA32 white(255, 255, 255, 255);
        for (int i = 0; i < kButtons; ++i)
        {
            DrawGUITexture(rects[(size_t)i], background, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 4, 4, 4, 4, white,
                           graphics.blend);
            graphics.DrawLayout(*Lookup(i), textPositions[(size_t)i]);
        }
    }

    void Repaint()
    {
        GUIState& state = GetGUIState();
        state.SetCurrentEvent(&repaint);
        state.clip.BeginOnGUI(repaint);
        state.BeginOnGUI(ids);
        for (int i = 0; i < kButtons; ++i)
        {
            GUIContent content;
            content.text = labels[(size_t)i].text();
            content.textLength = labels[(size_t)i].length();
            benchmark::DoNotOptimize(DoButton(state, rects[(size_t)i], content, style));
        }
        state.EndOnGUI();
        state.clip.EndOnGUI(repaint);
        state.SetCurrentEvent(nullptr);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void RepaintOf100Buttons(benchmark::State& state)
{
    Fixture& f = GetFixture();
    size_t heap = 0;
    int64_t engine = 0;
    for (auto _ : state)
    {
        const size_t heapBefore = ormel::bench::HeapAllocationCount();
        const int64_t engineBefore = EngineAllocationCount();
        f.Repaint();
        heap += ormel::bench::HeapAllocationCount() - heapBefore;
        engine += EngineAllocationCount() - engineBefore;
        benchmark::ClobberMemory();
    }
    // The draws themselves allocate on the C heap (the recording device's programs): what the
    // repaint allocates beyond the same draws made directly is the GUI's own.
    const size_t drawsBefore = ormel::bench::HeapAllocationCount();
    f.DrawDirectly();
    const double draws = (double)(ormel::bench::HeapAllocationCount() - drawsBefore);
    const double iterations = state.iterations() > 0 ? (double)state.iterations() : 1.0;
    state.counters["heap_allocations_per_iteration"] = (double)heap / iterations;
    state.counters["heap_allocations_beyond_the_draws"] = (double)heap / iterations - draws;
    state.counters["engine_allocations_per_iteration"] = (double)engine / iterations;
    state.SetItemsProcessed(state.iterations() * kButtons);
}

void SameTextureAndCachedTextDraws(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        f.DrawDirectly();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}

BENCHMARK(RepaintOf100Buttons);
BENCHMARK(SameTextureAndCachedTextDraws);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"RepaintOf100Buttons", "SameTextureAndCachedTextDraws", 1.5}},
                                       {{"RepaintOf100Buttons", "heap_allocations_beyond_the_draws", 0},
                                        {"RepaintOf100Buttons", "engine_allocations_per_iteration", 0}});
}
