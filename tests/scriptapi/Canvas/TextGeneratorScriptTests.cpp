// The script text generator over the native one and fixed glyph quads: its lists' capacities, the
// remembered result for equal text and settings (which settings count, how closely), the
// warnings for settings only dynamic fonts support, the lists filled once per generation, the
// visible characters, Invalidate, the null-list error and disposal before the finalizer.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/TextGenerator.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace textgeneratorscripttest
{
namespace oe = OrmelEngine;
using coretest::RaisedBy;
using coretest::S;

// The same text serves first to resolve the real function and then to register the counting one in
// its place, so both steps have to use this one constant. The parameter list after the name has to
// agree with PopulateCall below.
constexpr const char* kPopulateCall =
    "OrmelEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(OrmelEngine.TextGenerator,System.String,"
    "OrmelEngine.Font,OrmelEngine.Color&,System.Int32,System.Single,OrmelEngine.FontStyle,System.Boolean,"
    "System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,OrmelEngine.TextAnchor,"
    "System.Single,System.Single,System.Single,System.Single,System.Boolean)";
constexpr const char* kVertexCountCall = "OrmelEngine.TextGenerator::get_vertexCount()";
// Both warnings are looked for inside the logged text letter for letter, spelling included, so a
// change to one of these strings has to go together with the message that is logged.
constexpr const char* kSizeWarning = "Font size and style overrides are only supported for dynamic fonts.";
constexpr const char* kBestFitWarning = "BestFit is only suppoerted for dynamic fonts.";

// The resolved address is cast to this type unchecked, so a parameter added, dropped or moved here
// would compile and then pass wrong arguments. CountedPopulate must keep the same list.
typedef bool PopulateCall(oe::TextGenerator*, brevix::String*, oe::Font*, oe::Color&, int32_t, float, oe::FontStyle,
                          bool, bool, int32_t, int32_t, int32_t, int32_t, bool, oe::TextAnchor, float, float, float,
                          float, bool);
typedef int32_t VertexCountCall(oe::TextGenerator*);

// The native calls as the script side makes them: counted, with the size and best fit they got,
// and a vertex count the test may impose.
struct NativeCalls
{
    // The real functions, saved before their entries are replaced. A null value here also means
    // that nothing has been installed yet.
    PopulateCall* populate = nullptr;
    VertexCountCall* vertexCount = nullptr;
    int generations = 0;
    // This and lastBestFit are not reset between tests, so they mean something only after a
    // generation in the same test.
    int32_t lastSize = -1;
    bool lastBestFit = false;
    // Negative passes the question on to the real call. Zero is a count a test can impose, so it
    // cannot serve as the "off" value.
    int32_t imposedVertexCount = -1;
};

// The replacements are plain functions that get no fixture, so what they share with the tests
// lives in one static object. It outlasts each fixture, as the saved pointers must.
NativeCalls& Calls()
{
    static NativeCalls calls;
    return calls;
}

bool CountedPopulate(oe::TextGenerator* self, brevix::String* str, oe::Font* font, oe::Color& color, int32_t size,
                     float lineSpacing, oe::FontStyle style, bool richText, bool bestFit, int32_t minSize,
                     int32_t maxSize, int32_t vertical, int32_t horizontal, bool updateBounds, oe::TextAnchor anchor,
                     float extentsX, float extentsY, float pivotX, float pivotY, bool outOfBounds)
{
    // Counted and recorded before forwarding, so a generation that raises is counted too. The
    // arguments go on unchanged; what is recorded is what the script side decided to send.
    ++Calls().generations;
    Calls().lastSize = size;
    Calls().lastBestFit = bestFit;
    return Calls().populate(self, str, font, color, size, lineSpacing, style, richText, bestFit, minSize, maxSize,
                            vertical, horizontal, updateBounds, anchor, extentsX, extentsY, pivotX, pivotY,
                            outOfBounds);
}

int32_t ImposedVertexCount(oe::TextGenerator* self)
{
    return Calls().imposedVertexCount >= 0 ? Calls().imposedVertexCount : Calls().vertexCount(self);
}

class TextGeneratorScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the script side first resolves these calls, which it then keeps.
        if (Calls().populate == nullptr)
        {
            // Resolve first, register second: resolving after the registration would return
            // CountedPopulate itself, which would then call itself without end. The null check
            // around this block keeps a later test's SetUp from doing just that.
            Calls().populate = reinterpret_cast<PopulateCall*>(brevix::ResolveInternalCall(kPopulateCall));
            Calls().vertexCount = reinterpret_cast<VertexCountCall*>(brevix::ResolveInternalCall(kVertexCountCall));
            ASSERT_NE(Calls().populate, nullptr);
            brevix::RegisterInternalCall(kPopulateCall, reinterpret_cast<void*>(&CountedPopulate));
            brevix::RegisterInternalCall(kVertexCountCall, reinterpret_cast<void*>(&ImposedVertexCount));
        }
        // Needed for each test because the static object carries its values over from the test
        // before.
        Calls().generations = 0;
        Calls().imposedVertexCount = -1;
        m_Font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        m_Font->Reset();
        // Starts out dynamic so that sizes, styles and best fit pass through without a warning.
        // The test about dropped settings switches this off itself.
        m_Font->SetConvertCase(Font::kDynamicConvertCase);
        m_Generator = oe::TextGenerator::Create();
        // Holds the script object for the whole test, since the fixture's raw pointer is not
        // something a collector can be relied on to see.
        m_Handle = brevix::GCHandleNew(m_Generator);
    }
    void TearDown() override
    {
        // The native record is freed while the handle still holds the generator. Once the handle
        // is gone, nothing in the fixture keeps the object alive.
        m_Generator->Dispose_cpp();
        brevix::GCHandleFree(m_Handle);
        DestroyObjectHighLevel(m_Font);
    }

    oe::TextGenerationSettings Settings()
    {
        // The braces zero whatever is not set below: font size 0, which asks for the font's own
        // size, no best fit, no bounds update, and wrapping as the horizontal overflow. Several
        // tests rely on these zeros.
        oe::TextGenerationSettings settings{};
        settings.font = static_cast<oe::Font*>(ScriptObjectFor(m_Font));
        settings.color = oe::Color{1.0f, 1.0f, 1.0f, 1.0f};
        settings.lineSpacing = 1.0f;
        settings.generationExtents = oe::Vector2{200.0f, 100.0f};
        settings.pivot = oe::Vector2{0.5f, 0.5f};
        return settings;
    }

    // As a member it exists before SetUp and goes only after TearDown, so the fixed quads cover
    // each generation a test makes.
    FixedGlyphFonts m_Glyphs;
    Font* m_Font = nullptr;
    oe::TextGenerator* m_Generator = nullptr;
    uint32_t m_Handle = 0;
};

TEST_F(TextGeneratorScript, TheConstructorSizesItsListsForTheTextAndMakesTheNativeGenerator)
{
    struct Case
    {
        oe::TextGenerator* generator;
        int32_t vertices, characters;
    };
    // Room is made for one character more than asked, at four vertices each: 9 gives 10 characters
    // and 40 vertices. The plain constructor's 51 and 204 match a length of 50. The line capacity
    // is 20 in both cases.
    auto* sized = oe::TextGenerator::Create(9);
    auto* plain = brevix::New<oe::TextGenerator>();
    plain->ctor();
    for (const Case& c : {Case{sized, 40, 10}, Case{plain, 204, 51}})
    {
        EXPECT_EQ(c.generator->m_Verts->get_Capacity(), c.vertices);
        EXPECT_EQ(c.generator->m_Characters->get_Capacity(), c.characters);
        EXPECT_EQ(c.generator->m_Lines->get_Capacity(), 20);
        EXPECT_TRUE(IsLiveNativeRecord(c.generator->m_Ptr));
        EXPECT_FALSE(c.generator->m_HasGenerated);
        // TearDown disposes of m_Generator only, so the generators made in this test have to free
        // their own records.
        c.generator->Dispose_cpp();
    }
}

TEST_F(TextGeneratorScript, EqualTextAndSettingsAnswerTheRememberedResult)
{
    // Each change is applied to a copy of the settings just generated with, so a case differs from
    // the remembered state in that one setting alone.
    struct Case
    {
        const char* what;
        void (*change)(oe::TextGenerationSettings&);
        bool regenerates;
    };
    // The "within Approximately" values are each one float step away from the original, so an
    // exact comparison would generate and fail the case. The reds show that the fraction is
    // dropped: 0.5 * 255 = 127.5 and 0.501 * 255 = 127.755 give 127, while 0.503 * 255 = 128.265
    // gives 128. Rounding would turn 0.5 into 128 too, and the 0.503 case would no longer
    // generate.
    const Case cases[] = {
        {"nothing", [](oe::TextGenerationSettings&) {}, false},
        {"generateOutOfBounds", [](oe::TextGenerationSettings& s) { s.generateOutOfBounds = true; }, false},
        // 0.5 and 0.501 both make 127, 0.503 makes 128.
        {"red 0.501", [](oe::TextGenerationSettings& s) { s.color.r = 0.501f; }, false},
        {"red 0.503", [](oe::TextGenerationSettings& s) { s.color.r = 0.503f; }, true},
        {"line spacing within Approximately", [](oe::TextGenerationSettings& s) { s.lineSpacing = 1.0000001f; },
         false},
        {"line spacing", [](oe::TextGenerationSettings& s) { s.lineSpacing = 1.01f; }, true},
        {"extents within Approximately", [](oe::TextGenerationSettings& s) { s.generationExtents.x = 200.00001f; },
         false},
        {"extents", [](oe::TextGenerationSettings& s) { s.generationExtents.y = 101.0f; }, true},
        {"pivot within Approximately", [](oe::TextGenerationSettings& s) { s.pivot.y = 0.50000003f; }, false},
        {"pivot", [](oe::TextGenerationSettings& s) { s.pivot.x = 0.0f; }, true},
        {"font size", [](oe::TextGenerationSettings& s) { s.fontSize = 20; }, true},
        {"anchor", [](oe::TextGenerationSettings& s) { s.textAnchor = oe::TextAnchor::LowerRight; }, true},
        {"wrapping", [](oe::TextGenerationSettings& s) { s.horizontalOverflow = oe::HorizontalWrapMode::Overflow; },
         true},
        {"bounds", [](oe::TextGenerationSettings& s) { s.updateBounds = true; }, true},
        {"no font", [](oe::TextGenerationSettings& s) { s.font = nullptr; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        oe::TextGenerationSettings first = Settings();
        first.color.r = 0.5f;
        // PopulateAlways sets the remembered state anew whatever the case before left there, which
        // keeps the cases independent of their order. The counter is cleared after it so that this
        // generation does not count.
        ASSERT_TRUE(m_Generator->PopulateAlways(S("Hello"), first));
        Calls().generations = 0;
        oe::TextGenerationSettings second = first;
        c.change(second);
        // The result is not checked, because the case without font is not expected to succeed;
        // only the number of native calls matters.
        m_Generator->Populate(S("Hello"), second);
        EXPECT_EQ(Calls().generations, c.regenerates ? 1 : 0);
    }

    // Another text, even one differing only in case, generates; the same text in another string
    // object does not.
    m_Generator->PopulateAlways(S("Hello"), Settings());
    Calls().generations = 0;
    m_Generator->Populate(S("Hello"), Settings());
    EXPECT_EQ(Calls().generations, 0);
    m_Generator->Populate(S("hello"), Settings());
    EXPECT_EQ(Calls().generations, 1);
    // The first null differs from "hello" and generates, taking the count from 1 to 2. The second
    // finds null remembered and adds nothing.
    m_Generator->Populate(nullptr, Settings());
    m_Generator->Populate(nullptr, Settings());
    EXPECT_EQ(Calls().generations, 2) << "null equals null";

    // Invalidate makes the next equal call generate.
    m_Generator->Invalidate();
    // Text and settings equal the remembered ones here, so only Invalidate can account for the
    // third generation.
    m_Generator->Populate(nullptr, Settings());
    EXPECT_EQ(Calls().generations, 3);
}

TEST_F(TextGeneratorScript, SettingsOnlyDynamicFontsHaveAreDroppedWithAWarningOnEachRealGeneration)
{
    // Undoes the dynamic setting made in SetUp; from here on the font counts as one of fixed size
    // and style.
    m_Font->SetConvertCase(0);
    LogRecorder log;
    oe::TextGenerationSettings settings = Settings();
    settings.fontSize = 12;
    m_Generator->Populate(S("abc"), settings);
    EXPECT_EQ(log.CountContaining(kSizeWarning), 1) << log.Texts();
    EXPECT_EQ(Calls().lastSize, 0) << "generated at the font's own size";
    // Remembering 12 and not the 0 sent to the native side is what lets the repeat below match.
    // With 0 remembered, the caller's 12 would differ each time, generating and warning again.
    EXPECT_EQ(m_Generator->m_LastSettings.fontSize, 12) << "the caller's settings are remembered";
    // The repeat answers from memory: no second warning.
    m_Generator->Populate(S("abc"), settings);
    EXPECT_EQ(log.CountContaining(kSizeWarning), 1);
    EXPECT_EQ(Calls().generations, 1);
    // A real generation warns again.
    m_Generator->PopulateAlways(S("abc"), settings);
    EXPECT_EQ(log.CountContaining(kSizeWarning), 2);

    // Best fit, with a style but no size, and with no font at all.
    log.Clear();
    // Size 0 with a style set shows that the style alone is enough for the size warning.
    settings.fontSize = 0;
    settings.fontStyle = oe::FontStyle::Italic;
    settings.resizeTextForBestFit = true;
    m_Generator->Populate(S("abc"), settings);
    EXPECT_EQ(log.CountContaining(kSizeWarning), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining(kBestFitWarning), 1) << log.Texts();
    EXPECT_FALSE(Calls().lastBestFit);
    log.Clear();
    // A missing font is treated like one that is not dynamic. Style and size are both at their
    // defaults now, so only the best fit warning is left.
    settings.font = nullptr;
    settings.fontStyle = oe::FontStyle::Normal;
    m_Generator->Populate(S("abc"), settings);
    EXPECT_EQ(log.CountContaining(kBestFitWarning), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining(kSizeWarning), 0) << log.Texts();

    // A dynamic font keeps every setting and warns of nothing.
    m_Font->SetConvertCase(Font::kDynamicConvertCase);
    log.Clear();
    // Fresh settings bring the font back, which the step before had set to null.
    settings = Settings();
    settings.fontSize = 12;
    settings.resizeTextForBestFit = true;
    m_Generator->Populate(S("abc"), settings);
    EXPECT_EQ(log.Count(), 0u) << log.Texts();
    EXPECT_EQ(Calls().lastSize, 12);
    EXPECT_TRUE(Calls().lastBestFit);
}

TEST_F(TextGeneratorScript, APreferredSizeRemembersItsOwnSettingsSoTheCallersNextPopulateGenerates)
{
    oe::TextGenerationSettings settings = Settings();
    // With characters 10 wide, "abc def" needs far more than 15, so the text has to wrap.
    settings.generationExtents = oe::Vector2{15.0f, 100.0f};
    m_Generator->Populate(S("abc def"), settings);
    // Read now, because GetPreferredWidth generates again without wrapping and the line count then
    // changes to 1.
    const int32_t wrappedLines = m_Generator->get_lineCount();
    const float width = m_Generator->GetPreferredWidth(S("abc def"), settings);
    EXPECT_EQ(m_Generator->m_LastSettings.horizontalOverflow, oe::HorizontalWrapMode::Overflow);
    EXPECT_TRUE(m_Generator->m_LastSettings.updateBounds);
    EXPECT_GT(width, 15.0f) << "one line, not wrapped at the box";
    EXPECT_EQ(m_Generator->get_lineCount(), 1);
    Calls().generations = 0;
    // The remembered settings hold Overflow and the bounds update from the width query, the
    // caller's do not, so the comparison fails and the wrapped layout is made again.
    m_Generator->Populate(S("abc def"), settings);
    EXPECT_EQ(Calls().generations, 1);
    EXPECT_EQ(m_Generator->get_lineCount(), wrappedLines);
    // Guards the comparison above: if the text had fitted on one line, equal line counts would
    // prove nothing.
    EXPECT_GT(wrappedLines, 1);

    // The height keeps the caller's wrapping.
    m_Generator->GetPreferredHeight(S("abc def"), settings);
    EXPECT_EQ(m_Generator->m_LastSettings.horizontalOverflow, oe::HorizontalWrapMode::Wrap);
    EXPECT_EQ(m_Generator->m_LastSettings.verticalOverflow, oe::VerticalWrapMode::Overflow);
    EXPECT_EQ(m_Generator->get_lineCount(), wrappedLines);
}

TEST_F(TextGeneratorScript, ListsAreFilledAtTheFirstReadAfterAGenerationAndKeptInPlace)
{
    m_Generator->Populate(S("ab\ncd"), Settings());
    brevix::List<oe::UIVertex>* verts = m_Generator->get_verts();
    // Each native fill raises the list's version by one, so the version serves as a counter of
    // fills. It is taken after the first read, which has already filled the list.
    const int32_t version = verts->_version;
    EXPECT_EQ(verts, m_Generator->m_Verts);
    EXPECT_EQ(verts->_size, m_Generator->get_vertexCount());
    EXPECT_EQ(m_Generator->get_verts(), verts);
    EXPECT_EQ(verts->_version, version) << "the second read fills nothing";
    EXPECT_EQ(m_Generator->get_lines()->_size, 2);
    EXPECT_EQ(m_Generator->get_characters()->_size, m_Generator->get_characterCount());

    // A remembered result keeps the lists; a new generation refills them on the next read.
    m_Generator->Populate(S("ab\ncd"), Settings());
    // The read is needed for the check: filling waits for a read, so without it the version would
    // stay the same even if the lists had been marked stale.
    m_Generator->get_verts();
    EXPECT_EQ(verts->_version, version);
    m_Generator->Populate(S("a"), Settings());
    // The same list object comes back with new contents, so a caller that kept the earlier one
    // sees its records replaced.
    EXPECT_EQ(m_Generator->get_verts(), verts);
    EXPECT_EQ(verts->_version, version + 1);
    EXPECT_EQ(m_Generator->get_lines()->_size, 1);

    // The plus turns each lambda into a plain function pointer. Without it the three would have
    // different types and the braced list could not be deduced.
    for (auto fill : {+[](oe::TextGenerator* g) { g->GetVertices(nullptr); },
                      +[](oe::TextGenerator* g) { g->GetCharacters(nullptr); },
                      +[](oe::TextGenerator* g) { g->GetLines(nullptr); }})
        EXPECT_EQ(RaisedBy([&] { fill(m_Generator); }), "ArgumentException: The results list cannot be null");
}

TEST_F(TextGeneratorScript, VisibleCharactersLeaveOutTheLastQuadAndNeverGoBelowZero)
{
    struct Case
    {
        const char* text;
        int32_t vertices;
        int32_t visible;
    };
    // The expected values follow from vertices / 4 - 1, held between 0 and the text length: 0
    // vertices give -1 and so 0, 4 give 0, 8 give 1, and 400 give 99, cut to the 3 characters of
    // "abc". Null text counts as length 0.
    const Case cases[] = {{"abcdefghij", 0, 0}, {"abcdefghij", 4, 0},   {"abcdefghij", 8, 1},
                          {"abc", 400, 3},      {"", 40, 0},            {nullptr, 40, 0}};
    for (const Case& c : cases)
    {
        // Generates with the real vertex count; the imposed one applies only to the query and is
        // withdrawn before the next case.
        m_Generator->PopulateAlways(c.text != nullptr ? S(c.text) : nullptr, Settings());
        Calls().imposedVertexCount = c.vertices;
        EXPECT_EQ(m_Generator->get_characterCountVisible(), c.visible) << (c.text ? c.text : "null") << " " << c.vertices;
        Calls().imposedVertexCount = -1;
    }
}

TEST_F(TextGeneratorScript, DisposingFreesTheNativeGeneratorOnceAndLaterCallsRaise)
{
    // A generator of its own, so that the fixture's one stays intact for TearDown.
    auto* generator = oe::TextGenerator::Create(4);
    void* record = generator->m_Ptr;
    ASSERT_TRUE(IsLiveNativeRecord(record));
    brevix::DisposeObject(generator);
    // The cleared pointer is what tells the finalizer, and the calls further down, that there is
    // no record any more.
    EXPECT_EQ(generator->m_Ptr, nullptr);
    EXPECT_FALSE(IsLiveNativeRecord(record));
    // The finalizer after Dispose frees nothing (the sanitizer would see a second free).
    generator->Finalize();
    // This generator has never generated, so no remembered result can answer; the call goes
    // through to the native side and raises there.
    EXPECT_EQ(RaisedBy([&] { generator->Populate(S("x"), Settings()); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { generator->get_lineCount(); }), "NullReferenceException: GetRef");
}
} // namespace textgeneratorscripttest
