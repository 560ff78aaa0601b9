// A canvas text of 200 characters rebuilt while nothing about it changed: the generator answers
// from its last result, and the text turns its 800 vertices (and the generator's closing empty
// quad) into canvas units and hands them to its canvas renderer. Against a plain copy of the
// same vertices; on a canvas of scale 1, where the vertices stay as generated (the goal), and,
// measured alone, on one of scale 2, where the renderer scales each on the way in. Warm rebuilds
// must allocate nothing, and the subject is checked to hand the renderer all of them.
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/ui/Text.h"
#include "support/EngineAllocationCounter.h"
#include "support/FixedGlyphFonts.h"

namespace textrebuildbench
{
constexpr const char* kImage = "Bench.dll";
constexpr int kCharacters = 200;

// The canvases and the text under each: [0] of scale 1, [1] of scale 2.
Ormel::GameObject* s_Roots[2];
Ormel::GameObject* s_Elements[2];
uint32_t s_TextHandles[2];

OrmelEngine::UI::Text* TheText(int canvas)
{
    return static_cast<OrmelEngine::UI::Text*>(ScriptGCHandleTarget(s_TextHandles[canvas]));
}

void BareVertexCopy(benchmark::State& state)
{
    const UI::CanvasRenderer* renderer = s_Elements[0]->QueryComponent<UI::CanvasRenderer>();
    std::vector<UI::UIVertex> source(renderer->GetVertices(), renderer->GetVertices() + renderer->GetVertexCount());
    std::vector<UI::UIVertex> copy(source.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), source.data(), source.size() * sizeof(UI::UIVertex));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

void Rebuild(benchmark::State& state, int canvas)
{
    OrmelEngine::UI::Text* text = TheText(canvas);
    const UI::CanvasRenderer* renderer = s_Elements[canvas]->QueryComponent<UI::CanvasRenderer>();
    auto rebuild = [&] {
        text->m_VertsDirty = true;
        text->Rebuild(OrmelEngine::UI::CanvasUpdate::PreRender);
    };
    rebuild();
    // The generator ends every text with one empty quad of its own.
    OrmelEngine::TextGenerator* generator = text->get_cachedTextGenerator();
    if (generator->get_characterCountVisible() != kCharacters || renderer->GetVertexCount() != (kCharacters + 1) * 4)
        state.SkipWithError("the text did not hand its renderer the vertices of its 200 characters");
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        rebuild();
}

void UnchangedTextRebuild(benchmark::State& state)
{
    Rebuild(state, 0);
}

void UnchangedScaledTextRebuild(benchmark::State& state)
{
    Rebuild(state, 1);
}

// A canvas of the scale with a text of 200 characters on one line.
void MakeCanvasWithText(int index, float scale, OrmelEngine::Font* font)
{
    auto* root = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    root->Reset();
    CreateAndAddComponent(*root, kClassRectTransform, nullptr);
    static_cast<UI::Canvas*>(CreateAndAddComponent(*root, kClassCanvas, nullptr))->SetScaleFactor(scale);
    root->Activate();
    s_Roots[index] = root;

    auto* element = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    element->Reset();
    auto* rect = static_cast<UI::RectTransform*>(CreateAndAddComponent(*element, kClassRectTransform, nullptr));
    // Wide enough for the whole line: every character is drawn.
    rect->SetSizeDelta(Vector2f(4000.0f, 40.0f));
    CreateAndAddComponent(*element, kClassCanvasRenderer, nullptr);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*element, kClassBrevixBehaviour, nullptr));
    behaviour->SetScript(PPtr<BrevixScript>(CreateBrevixScriptForClass(OrmelEngine::UI::Text::StaticClass())));
    element->GetTransform()->SetParent(root->GetTransform(), kLocalPositionStays);
    element->Activate();
    auto* text = static_cast<OrmelEngine::UI::Text*>(behaviour->GetScriptObject());
    s_Elements[index] = element;
    s_TextHandles[index] = ScriptGCHandleNew(text);
    text->set_font(font);
    std::string content;
    for (int i = 0; i < kCharacters; ++i)
        content += (char)('a' + i % 26);
    text->set_text(brevix::NewStringUtf8(content.c_str()));
    text->set_horizontalOverflow(OrmelEngine::HorizontalWrapMode::Overflow);
}

BENCHMARK(BareVertexCopy);
BENCHMARK(UnchangedTextRebuild);
BENCHMARK(UnchangedScaledTextRebuild);
} // namespace textrebuildbench

int main(int argc, char** argv)
{
    using namespace textrebuildbench;
    ormel::bench::StartEngineWithScripts(kImage);
    FixedGlyphFonts glyphs;
    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicConvertCase);
    font->SetFontSize(16);

    auto* scriptFont = static_cast<OrmelEngine::Font*>(ScriptObjectFor(font));
    MakeCanvasWithText(0, 1.0f, scriptFont);
    MakeCanvasWithText(1, 2.0f, scriptFont);
    OrmelEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();

    const int result = ormel::bench::RunWithRatios(
        argc, argv, {{"UnchangedTextRebuild", "BareVertexCopy", 2.0}, {"UnchangedScaledTextRebuild", "BareVertexCopy", 0.0}},
        {{"UnchangedTextRebuild", "heap_allocations_per_iteration", 0},
         {"UnchangedTextRebuild", "engine_allocations_per_iteration", 0},
         {"UnchangedTextRebuild", "collector_bytes_per_iteration", 0},
         {"UnchangedScaledTextRebuild", "heap_allocations_per_iteration", 0},
         {"UnchangedScaledTextRebuild", "engine_allocations_per_iteration", 0},
         {"UnchangedScaledTextRebuild", "collector_bytes_per_iteration", 0}});
    for (int i = 0; i < 2; ++i)
    {
        DestroyObjectHighLevel(s_Elements[i]);
        DestroyObjectHighLevel(s_Roots[i]);
    }
    DestroyObjectHighLevel(font);
    return result;
}
