// Canvas texts over the text generator with fixed glyph quads: font data's defaults and the
// clamp of stored sizes, the font update tracker, what each setter dirties, the pixels per unit
// of dynamic and bitmap fonts with the sizes the generator is asked for, the pixel snapping by
// the alignment's edges, font texture rebuilds during and outside the text's own population, and
// characters written into the label's own string.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Fonts/Font.h"
#include "scriptapi/Core/OrmelAction.h"
#include "scriptapi/ui/FontData.h"
#include "scriptapi/ui/Text.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Brevix/ScriptFieldStreams.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace texttest
{
namespace oe = OrmelEngine;
using oe::UI::FontData;
using oe::UI::FontUpdateTracker;
using oe::UI::Text;

// Writes "layout" or "vertices" to the journal each time a text says that part is dirty.
struct DirtyNotes : brevix::Object
{
    static void Layout() { uitest::Journal().push_back("layout"); }
    static void Vertices() { uitest::Journal().push_back("vertices"); }
    BREVIX_CLASS(DirtyNotes)
};

BREVIX_DEFINE_CLASS(DirtyNotes, brevix::Object, bridgetest::kImage, "Tests", "DirtyNotes", brevix::kTypePublic)
{
    d.AddMethod<&DirtyNotes::Layout>("Layout", brevix::kMethodPublic | brevix::kMethodStatic);
    d.AddMethod<&DirtyNotes::Vertices>("Vertices", brevix::kMethodPublic | brevix::kMethodStatic);
}

// A text whose class fills its vertices through an override of its own, noting each fill.
struct NotedFillText : Text
{
    void OnFillVBO(oe::UI::VertexList* vbo)
    {
        uitest::Journal().push_back("fill");
        Text::OnFillVBO(vbo);
    }
    BREVIX_CLASS(NotedFillText)
};

BREVIX_DEFINE_CLASS(NotedFillText, Text, bridgetest::kImage, "Tests", "NotedFillText", brevix::kTypePublic)
{
    d.AddCtor<&Text::ctor>();
    d.AddMethod<&NotedFillText::OnFillVBO>("OnFillVBO", brevix::kMethodFamily | brevix::kMethodVirtual, {"vbo"});
}

// Whether a rebuild between two marks lent one of the graphics' rebuild lists: a lent list comes
// back with a new version, and with none waiting a new one is made.
struct RebuildListMark
{
    int32_t count = 0;
    int32_t topVersion = -1;

    static RebuildListMark Now()
    {
        RebuildListMark mark;
        brevix::List<oe::UI::VertexList*>* lists = oe::UI::Graphic::s_RebuildLists;
        if (lists != nullptr && lists->get_Count() > 0)
        {
            mark.count = lists->get_Count();
            mark.topVersion = lists->get_Item(mark.count - 1)->_version;
        }
        return mark;
    }
    bool operator!=(const RebuildListMark& other) const
    {
        return count != other.count || topVersion != other.topVersion;
    }
};

class Texts : public uitest::GraphicScene
{
protected:
    Texts()
    {
        m_Dynamic = MakeFont(true, 16);
        m_Bitmap = MakeFont(false, 32);
    }

    oe::Font* MakeFont(bool dynamic, int32_t size)
    {
        auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        if (dynamic)
            font->SetConvertCase(Font::kDynamicConvertCase);
        font->SetFontSize(size);
        m_Made.push_back(font->GetInstanceID());
        return static_cast<oe::Font*>(ScriptObjectFor(font));
    }

    Text* MakeText(const char* content, oe::Font* font, Vector2f size = Vector2f(200.0f, 50.0f))
    {
        Ormel::GameObject* element = Make("text", m_Root, {Text::StaticClass()}, size);
        Text* text = Script<Text>(element);
        m_Elements[text] = element;
        text->set_font(font);
        text->set_text(uitest::Text(content));
        return text;
    }

    static void NoteDirtying(Text* text)
    {
        text->RegisterDirtyLayoutCallback(brevix::NewDelegate<oe::Events::OrmelAction>(
            nullptr, brevix::ClassFindMethod(DirtyNotes::StaticClass(), "Layout", 0)));
        text->RegisterDirtyVerticesCallback(brevix::NewDelegate<oe::Events::OrmelAction>(
            nullptr, brevix::ClassFindMethod(DirtyNotes::StaticClass(), "Vertices", 0)));
        uitest::Journal().clear();
    }

    static std::string Notes()
    {
        std::string all;
        for (const std::string& note : uitest::Journal())
            all += (all.empty() ? "" : " ") + note;
        uitest::Journal().clear();
        return all;
    }

    const UI::CanvasRenderer* RendererOf(Text* text) { return Renderer(m_Elements.at(text)); }

    // Rebuilds the text's vertices; whether the rebuild went through a lent vertex list.
    static bool RebuildLentAList(Text* text)
    {
        text->CallSetVerticesDirty();
        const RebuildListMark before = RebuildListMark::Now();
        Frame();
        return RebuildListMark::Now() != before;
    }

    // The renderer holds exactly what the text's own fill writes into an empty list.
    void ExpectRendererHoldsTheFill(Text* text, const char* why)
    {
        oe::UI::VertexList* fill = oe::UI::VertexList::Create(0);
        text->Text::OnFillVBO(fill);
        const UI::CanvasRenderer* renderer = RendererOf(text);
        ASSERT_GT(fill->get_Count(), 0) << why;
        ASSERT_EQ(renderer->GetVertexCount(), fill->get_Count()) << why;
        EXPECT_EQ(std::memcmp(renderer->GetVertices(), fill->_items->data(), sizeof(UI::UIVertex) * fill->get_Count()), 0)
            << why;
    }

    // Two texts of the same rectangle draw the same vertices.
    void ExpectDrawnAlike(Text* text, Text* reference, const std::string& why)
    {
        const UI::CanvasRenderer* drawn = RendererOf(text);
        const UI::CanvasRenderer* expected = RendererOf(reference);
        ASSERT_GT(expected->GetVertexCount(), 0) << why;
        ASSERT_EQ(drawn->GetVertexCount(), expected->GetVertexCount()) << why;
        EXPECT_EQ(std::memcmp(drawn->GetVertices(), expected->GetVertices(),
                              sizeof(UI::UIVertex) * expected->GetVertexCount()),
                  0)
            << why;
    }

    FixedGlyphFonts m_Glyphs;
    std::map<Text*, Ormel::GameObject*> m_Elements;
    oe::Font* m_Dynamic = nullptr;
    oe::Font* m_Bitmap = nullptr;
};

// The font a character request rebuilds, and how often it was asked.
oe::Font* s_Rebuilt = nullptr;
int s_Told = 0;

void ExpectDefaults(const FontData& data)
{
    EXPECT_EQ(data.m_Font, nullptr);
    EXPECT_EQ(data.m_FontSize, 14);
    EXPECT_EQ(data.m_FontStyle, oe::FontStyle::Normal);
    EXPECT_FALSE(data.m_BestFit);
    EXPECT_EQ(data.m_MinSize, 10);
    EXPECT_EQ(data.m_MaxSize, 40);
    EXPECT_EQ(data.m_Alignment, oe::TextAnchor::UpperLeft);
    EXPECT_TRUE(data.m_RichText);
    EXPECT_EQ(data.m_HorizontalOverflow, oe::HorizontalWrapMode::Wrap);
    EXPECT_EQ(data.m_VerticalOverflow, oe::VerticalWrapMode::Truncate);
    EXPECT_EQ(data.m_LineSpacing, 1.0f);
}
} // namespace texttest

using texttest::Texts;
using OrmelEngine::UI::FontData;
using OrmelEngine::UI::FontUpdateTracker;
using OrmelEngine::UI::Text;

TEST_F(Texts, FontDataStartsFromItsDefaultsAndStoredSizesAreClampedOnLoad)
{
    texttest::ExpectDefaults(FontData::get_defaultFontData());
    Text* stored = MakeText("abc", nullptr);
    texttest::ExpectDefaults(stored->m_FontData);
    EXPECT_EQ(brevix::ToUtf8(stored->get_text()), "abc");

    stored->m_FontData.m_FontSize = 500;
    stored->m_FontData.m_MinSize = -5;
    stored->m_FontData.m_MaxSize = 300;
    TypeTree tree;
    scriptfields::BuildFieldTree(stored, tree);
    scriptfields::Bytes bytes = scriptfields::WriteFields(stored);
    Text* loaded = MakeText("", nullptr);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, bytes.size());
    ReadScriptFieldsByStoredTree(transfer, tree, loaded, Text::StaticClass(), nullptr);
    transfer.GetCachedReader().End();
    EXPECT_EQ(loaded->m_FontData.m_FontSize, 300);
    EXPECT_EQ(loaded->m_FontData.m_MinSize, 0);
    EXPECT_EQ(loaded->m_FontData.m_MaxSize, 300);
    EXPECT_EQ(brevix::ToUtf8(loaded->get_text()), "abc");
    // Through the property a size is not clamped.
    loaded->set_fontSize(500);
    EXPECT_EQ(loaded->get_fontSize(), 500);
}

TEST_F(Texts, TheTrackerListsATextOnceHooksAFontOnceAndTellsOnlyTrackedTexts)
{
    Text* first = MakeText("a", m_Dynamic);
    Text* second = MakeText("b", m_Dynamic);
    Text* fontless = MakeText("c", nullptr);
    FontUpdateTracker::TrackText(first);
    FontUpdateTracker::TrackText(fontless);
    FontUpdateTracker::TextList* texts = nullptr;
    ASSERT_TRUE(FontUpdateTracker::Tracked()->TryGetValue(m_Dynamic, texts));
    EXPECT_EQ(texts->get_Count(), 2) << "enabled texts track themselves; a second track adds nothing";
    EXPECT_EQ(m_Dynamic->get_textureRebuildCallback()->m_invocationList, nullptr) << "one callback for the font";

    Frame();
    ASSERT_FALSE(first->m_VertsDirty || second->m_VertsDirty);
    FontUpdateTracker::UntrackText(first);
    m_Dynamic->InvokeTextureRebuilt_Internal();
    EXPECT_FALSE(QueuedForGraphics(first)) << "an untracked text is not told";
    EXPECT_TRUE(QueuedForGraphics(second));
    EXPECT_FALSE(second->get_cachedTextGenerator()->m_HasGenerated) << "told outside a rebuild: invalidated";
    EXPECT_FALSE(QueuedForGraphics(fontless));

    // A font change moves the text to the new font's list.
    second->set_font(m_Bitmap);
    EXPECT_EQ(texts->get_Count(), 0);
    ASSERT_TRUE(FontUpdateTracker::Tracked()->TryGetValue(m_Bitmap, texts));
    EXPECT_EQ(texts->get_Count(), 1);
    EXPECT_EQ(texts->get_Item(0), second);
}

TEST_F(Texts, SettersDirtyOnlyOnARealChange)
{
    Text* text = MakeText("abc", m_Dynamic);
    Frame();
    NoteDirtying(text);
    text->set_text(nullptr);
    EXPECT_EQ(Notes(), "vertices") << "emptied: vertices only";
    EXPECT_EQ(brevix::ToUtf8(text->get_text()), "");
    text->set_text(nullptr);
    text->set_text(uitest::Text(""));
    EXPECT_EQ(Notes(), "") << "empty over empty";
    text->set_text(uitest::Text("abd"));
    EXPECT_EQ(Notes(), "vertices layout");
    text->set_text(uitest::Text("abd"));
    EXPECT_EQ(Notes(), "");

    const FontData data = text->m_FontData;
    text->set_fontSize(data.m_FontSize);
    text->set_fontStyle(data.m_FontStyle);
    text->set_lineSpacing(data.m_LineSpacing);
    text->set_supportRichText(data.m_RichText);
    text->set_resizeTextForBestFit(data.m_BestFit);
    text->set_resizeTextMinSize(data.m_MinSize);
    text->set_resizeTextMaxSize(data.m_MaxSize);
    text->set_alignment(data.m_Alignment);
    text->set_horizontalOverflow(data.m_HorizontalOverflow);
    text->set_verticalOverflow(data.m_VerticalOverflow);
    text->set_font(m_Dynamic);
    EXPECT_EQ(Notes(), "") << "every property set to its value";
    text->set_alignment(OrmelEngine::TextAnchor::LowerRight);
    EXPECT_EQ(Notes(), "vertices layout");
}

// Characters written into the label's own string draw and measure as the same text set as a
// string does (its generators remember that very string); a text handed out or given keeps its
// characters.
TEST_F(Texts, CharactersSetInPlaceDrawAndMeasureAsTheirTextAndLeaveTextsHandedOutAlone)
{
    // A wide glyph, so that texts of one length differ in their vertices and their width.
    TextLayoutGlyph wide = m_Glyphs.glyph;
    wide.vert = Rectf(0.0f, -2.0f, 28.0f, -10.0f);
    wide.advance = 30.0f;
    m_Glyphs.glyphs[u'w'] = wide;
    Text* text = MakeText("", m_Dynamic);
    Text* reference = MakeText("", m_Dynamic);
    NoteDirtying(text);
    text->SetCharacters(u"ab");
    EXPECT_EQ(Notes(), "vertices layout");
    text->SetCharacters(u"ab");
    EXPECT_EQ(Notes(), "") << "the same characters";
    Frame();
    const float narrow = text->get_preferredWidth();
    for (const char16_t* next : {u"ww", u"aw", u"wwww", u"ab"})
    {
        const std::string why = brevix::ToUtf8(std::u16string_view(next));
        text->SetCharacters(next);
        EXPECT_EQ(Notes(), "vertices layout") << why;
        reference->set_text(brevix::NewString(next));
        Frame();
        EXPECT_EQ(brevix::ToUtf8(text->GetCharacters()), why);
        EXPECT_FLOAT_EQ(text->get_preferredWidth(), reference->get_preferredWidth()) << why;
        ExpectDrawnAlike(text, reference, why);
    }
    EXPECT_FLOAT_EQ(text->get_preferredWidth(), narrow);

    brevix::String* handed = text->get_text();
    text->SetCharacters(u"wb");
    EXPECT_EQ(brevix::ToUtf8(handed), "ab") << "a text handed out changed";
    EXPECT_EQ(brevix::ToUtf8(text->get_text()), "wb");
    text->SetCharacters(u"ww");
    brevix::String* given = uitest::Text("zz");
    text->set_text(given);
    Frame();
    text->SetCharacters(u"aa");
    reference->set_text(uitest::Text("aa"));
    Frame();
    EXPECT_EQ(brevix::ToUtf8(given), "zz") << "a text given changed";
    ExpectDrawnAlike(text, reference, "after a text given");
    Notes();
    text->SetCharacters(u"");
    EXPECT_EQ(Notes(), "vertices") << "emptied: vertices only";
    EXPECT_TRUE(text->GetCharacters().empty());
}

TEST_F(Texts, DynamicFontsFollowTheCanvasScaleAndBitmapFontsTheirOwnSize)
{
    NativeCanvas(m_Root)->SetScaleFactor(2.0f);
    Text* text = MakeText("ab", m_Dynamic);
    text->set_fontSize(14);
    EXPECT_EQ(text->get_pixelsPerUnit(), 2.0f);
    OrmelEngine::TextGenerationSettings settings = text->GetGenerationSettings(OrmelEngine::Vector2{100.0f, 20.0f});
    EXPECT_EQ(settings.fontSize, 28);
    EXPECT_EQ(settings.resizeTextMinSize, 20);
    EXPECT_EQ(settings.resizeTextMaxSize, 80);
    EXPECT_FLOAT_EQ(settings.generationExtents.x, 200.0001f);
    EXPECT_FLOAT_EQ(settings.generationExtents.y, 40.0001f);
    text->set_fontSize(600);
    EXPECT_EQ(text->GetGenerationSettings(OrmelEngine::Vector2{}).fontSize, 1000);
    text->set_fontSize(14);

    Frame();
    brevix::List<OrmelEngine::UIVertex>* generated = text->get_cachedTextGenerator()->get_verts();
    const UI::CanvasRenderer* renderer = RendererOf(text);
    ASSERT_GT(generated->get_Count(), 0);
    ASSERT_EQ(renderer->GetVertexCount(), generated->get_Count());
    for (int32_t i = 0; i < generated->get_Count(); ++i)
    {
        EXPECT_FLOAT_EQ(renderer->GetVertices()[i].position.x, generated->get_Item(i).position.x / 2.0f) << i;
        EXPECT_FLOAT_EQ(renderer->GetVertices()[i].position.y, generated->get_Item(i).position.y / 2.0f) << i;
    }

    m_Glyphs.dynamic = false;
    Text* bitmap = MakeText("ab", m_Bitmap);
    bitmap->set_fontSize(16);
    EXPECT_EQ(bitmap->get_pixelsPerUnit(), 2.0f) << "32 over 16, whatever the canvas scale";
    settings = bitmap->GetGenerationSettings(OrmelEngine::Vector2{10.0f, 10.0f});
    EXPECT_EQ(settings.fontSize, 0);
    EXPECT_EQ(settings.resizeTextMinSize, 0);
    EXPECT_EQ(settings.resizeTextMaxSize, 0);
    bitmap->set_fontSize(0);
    EXPECT_EQ(bitmap->get_pixelsPerUnit(), 1.0f);
    bitmap->set_font(nullptr);
    EXPECT_EQ(bitmap->get_pixelsPerUnit(), 2.0f) << "no font: the canvas scale";
}

TEST_F(Texts, PixelSnappingGoesByTheEdgesTheAlignmentNames)
{
    NativeCanvas(m_Root)->SetPixelPerfect(true);
    // Odd quarter sizes and a fractional place: each edge needs its own rounding.
    Text* text = MakeText("ab", m_Dynamic, Vector2f(100.5f, 50.5f));
    static_cast<UI::RectTransform*>(m_Elements.at(text)->GetTransform())->SetAnchoredPosition(Vector2f(0.3f, 0.2f));
    struct Case
    {
        OrmelEngine::TextAnchor anchor;
        bool byRight, byBottom;
    };
    for (const Case& c : {Case{OrmelEngine::TextAnchor::UpperCenter, false, false},
                          Case{OrmelEngine::TextAnchor::LowerRight, true, true},
                          Case{OrmelEngine::TextAnchor::MiddleLeft, false, false}})
    {
        text->set_alignment(c.anchor);
        Frame();
        const OrmelEngine::Rect r = text->get_rectTransform()->get_rect();
        auto offsetAt = [&](float x, float y) {
            const OrmelEngine::Vector2 adjusted = text->PixelAdjustPoint(OrmelEngine::Vector2{x, y});
            return OrmelEngine::Vector2{adjusted.x - x, adjusted.y - y};
        };
        const OrmelEngine::Vector2 expected =
            offsetAt(c.byRight ? r.get_xMax() : r.get_xMin(), c.byBottom ? r.get_yMin() : r.get_yMax());
        const OrmelEngine::Vector2 other =
            offsetAt(c.byRight ? r.get_xMin() : r.get_xMax(), c.byBottom ? r.get_yMax() : r.get_yMin());
        ASSERT_NE(expected.x, other.x) << "the case tells the edges apart";
        ASSERT_NE(expected.y, other.y);
        brevix::List<OrmelEngine::UIVertex>* generated = text->get_cachedTextGenerator()->get_verts();
        ASSERT_GT(generated->get_Count(), 0);
        const UI::UIVertex& drawn = RendererOf(text)->GetVertices()[0];
        EXPECT_FLOAT_EQ(drawn.position.x, generated->get_Item(0).position.x + expected.x) << (int)c.anchor;
        EXPECT_FLOAT_EQ(drawn.position.y, generated->get_Item(0).position.y + expected.y) << (int)c.anchor;
    }
}

TEST_F(Texts, AFontRebuildDuringItsOwnPopulationNeitherInvalidatesNorDirtiesIt)
{
    Text* text = MakeText("abc", m_Dynamic);
    Frame();
    texttest::s_Rebuilt = m_Dynamic;
    texttest::s_Told = 0;
    m_Glyphs.onRequest = [] {
        ++texttest::s_Told;
        texttest::s_Rebuilt->InvokeTextureRebuilt_Internal();
    };
    text->set_text(uitest::Text("abcd"));
    Frame();
    m_Glyphs.onRequest = nullptr;
    ASSERT_GT(texttest::s_Told, 0) << "the population asked for characters";
    EXPECT_FALSE(text->m_VertsDirty);
    EXPECT_FALSE(QueuedForGraphics(text));
    EXPECT_TRUE(text->get_cachedTextGenerator()->m_HasGenerated);
    EXPECT_EQ(RendererOf(text)->GetVertexCount(), text->get_cachedTextGenerator()->get_vertexCount());

    // While the registry rebuilds graphics a rebuild outside the population redraws at once.
    text->m_DisableFontTextureChangedCallback = false;
    text->get_cachedTextGenerator()->m_HasGenerated = true;
    m_Dynamic->InvokeTextureRebuilt_Internal();
    EXPECT_FALSE(text->get_cachedTextGenerator()->m_HasGenerated);
    EXPECT_TRUE(QueuedForGraphics(text));

    // Without a font nothing is drawn.
    Text* fontless = MakeText("abc", nullptr);
    Frame();
    EXPECT_EQ(RendererOf(fontless)->GetVertexCount(), 0);
}

// A text nothing modifies hands the generator's own vertices to its renderer without a lent list,
// the renderer scaling and snapping them on the way in; the vertices are the text's own fill's
// in every case. A vertex modifier, an override of the fill and a renderer that is gone take the
// list.
TEST_F(Texts, TheGeneratorsVerticesGoStraightToTheRendererUnlessSomethingElseFillsOrModifiesThem)
{
    Ormel::GameObject* canvas = m_Root;
    Text* text = MakeText("abc", m_Dynamic);
    Frame();
    EXPECT_FALSE(RebuildLentAList(text)) << "scale 1, no snapping, no modifier";
    ExpectRendererHoldsTheFill(text, "straight from the generator");
    const float unscaledFirstX = RendererOf(text)->GetVertices()[0].position.x;

    NativeCanvas(canvas)->SetScaleFactor(2.0f);
    EXPECT_FALSE(RebuildLentAList(text)) << "canvas scale 2";
    ExpectRendererHoldsTheFill(text, "scaled");
    // Pixel-perfect at a fractional place the snapping moves the vertices too.
    NativeCanvas(canvas)->SetPixelPerfect(true);
    auto* rect = static_cast<UI::RectTransform*>(m_Elements.at(text)->GetTransform());
    rect->SetAnchoredPosition(Vector2f(0.3f, 0.2f));
    EXPECT_FALSE(RebuildLentAList(text)) << "scaled and snapped";
    ExpectRendererHoldsTheFill(text, "scaled and snapped");
    NativeCanvas(canvas)->SetScaleFactor(1.0f);
    EXPECT_FALSE(RebuildLentAList(text)) << "snapped";
    ExpectRendererHoldsTheFill(text, "snapped");

    // A renderer replaced since the last rebuild is found again through the list.
    DestroyObjectHighLevel(Renderer(m_Elements.at(text)));
    CreateAndAddComponent(*m_Elements.at(text), kClassCanvasRenderer, nullptr);
    EXPECT_TRUE(RebuildLentAList(text)) << "the renderer replaced";
    ExpectRendererHoldsTheFill(text, "the new renderer");
    NativeCanvas(canvas)->SetPixelPerfect(false);
    rect->SetAnchoredPosition(Vector2f(0.0f, 0.0f));
    EXPECT_FALSE(RebuildLentAList(text)) << "unmoved again";
    EXPECT_EQ(RendererOf(text)->GetVertices()[0].position.x, unscaledFirstX);

    // A vertex modifier added after a straight rebuild is heard at the next one.
    auto* probe =
        static_cast<BrevixBehaviour*>(CreateAndAddComponent(*m_Elements.at(text), kClassBrevixBehaviour, nullptr));
    probe->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(uitest::VertexProbe::StaticClass())));
    uitest::Journal().clear();
    EXPECT_TRUE(RebuildLentAList(text)) << "a modifier";
    EXPECT_EQ(Notes(), "modify 16") << "three characters and the closing quad";
    ExpectRendererHoldsTheFill(text, "modified by a probe that changes nothing");
    DestroyObjectHighLevel(probe);
    EXPECT_TRUE(RebuildLentAList(text)) << "the first rebuild after a component change asks again";
    EXPECT_FALSE(RebuildLentAList(text)) << "the modifier gone, once the query found none";
    EXPECT_EQ(Notes(), "");

    // A class of its own filling the vertices is asked every time.
    Ormel::GameObject* element = Make("noted", m_Root, {texttest::NotedFillText::StaticClass()});
    auto* noted = Script<texttest::NotedFillText>(element);
    m_Elements[noted] = element;
    noted->set_font(m_Dynamic);
    noted->set_text(uitest::Text("abc"));
    Frame();
    uitest::Journal().clear();
    EXPECT_TRUE(RebuildLentAList(noted)) << "an overridden fill";
    EXPECT_TRUE(RebuildLentAList(noted));
    EXPECT_EQ(Notes(), "fill fill");
    ExpectRendererHoldsTheFill(noted, "overridden fill");
}
