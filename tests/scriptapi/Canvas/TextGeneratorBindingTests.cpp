// The text generator's internal calls through their full texts, on a script object with the
// generator's m_Ptr and fixed glyph quads for the layout (every character advancing 10): the
// record made once and freed once, the "GetRef" and null-list errors, lists that keep a long
// enough items array and get one of exactly the native length otherwise, and what a population
// without font leaves to each kind of call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/TextGenerator.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/UICharInfo.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace textgeneratortest
{
// What the script text generator holds: the record's address right after the header.
struct GeneratorShell : brevix::Object
{
    void* m_Ptr;
    BREVIX_CLASS(GeneratorShell)
};
} // namespace textgeneratortest

BREVIX_DEFINE_CLASS(textgeneratortest::GeneratorShell, brevix::Object, bridgetest::kImage, "Tests", "GeneratorShell",
                    brevix::kTypePublic)
{
    d.AddField("m_Ptr", &textgeneratortest::GeneratorShell::m_Ptr, brevix::kFieldAssembly);
}

namespace textgeneratortest
{
using coretest::RaisedBy;

template <class F>
F* Call(const char* name)
{
    void* function = brevix::ResolveInternalCall(std::string("OrmelEngine.TextGenerator::") + name);
    EXPECT_NE(function, nullptr) << name;
    return reinterpret_cast<F*>(function);
}

typedef bool PopulateCall(ScriptingObject*, ScriptingString*, ScriptingObject*, ColorRGBAf&, int32_t, float, int32_t,
                          bool, bool, int32_t, int32_t, int32_t, int32_t, bool, int32_t, float, float, float, float,
                          bool);

class TextGeneratorBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        m_Font->Reset();
        m_Generator = brevix::New<GeneratorShell>();
        Call<void(ScriptingObject*)>("Init")(m_Generator);
    }
    void TearDown() override
    {
        Call<void(ScriptingObject*)>("Dispose_cpp")(m_Generator);
        DestroyObjectHighLevel(m_Font);
    }

    // Lays the text out in a box 200 x 100; best fit between 8 and 20 when asked.
    bool Populate(const char* text, bool withFont, bool bestFit = false) { return PopulateOn(m_Generator, text, withFont, bestFit); }
    bool PopulateOn(ScriptingObject* generator, const char* text, bool withFont, bool bestFit)
    {
        ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
        return Call<PopulateCall>("INTERNAL_CALL_Populate_Internal_cpp")(
            generator, ScriptStringNew(text), withFont ? ScriptObjectFor(m_Font) : nullptr, white, 16, 1.0f, 0,
            false, bestFit, 8, 20, 0, 0, false, 0, 200.0f, 100.0f, 0.5f, 0.5f, false);
    }

    FixedGlyphFonts m_Glyphs;
    Font* m_Font = nullptr;
    GeneratorShell* m_Generator = nullptr;
};

TEST_F(TextGeneratorBindings, TheRecordIsMadeByInitAndFreedOnceByDispose)
{
    void* record = m_Generator->m_Ptr;
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(IsLiveNativeRecord(record));
    Call<void(ScriptingObject*)>("Dispose_cpp")(m_Generator);
    EXPECT_EQ(m_Generator->m_Ptr, nullptr);
    EXPECT_FALSE(IsLiveNativeRecord(record));
    // The second call finds no record and frees nothing (the sanitizer would see a second free).
    Call<void(ScriptingObject*)>("Dispose_cpp")(m_Generator);
    Call<void(ScriptingObject*)>("Dispose_cpp")(nullptr);

    // Every call on a generator without record, and on no generator, raises "GetRef".
    for (ScriptingObject* generator : {static_cast<ScriptingObject*>(m_Generator), static_cast<ScriptingObject*>(nullptr)})
    {
        EXPECT_EQ(RaisedBy([&] { Call<int32_t(ScriptingObject*)>("get_vertexCount")(generator); }),
                  "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] { Call<int32_t(ScriptingObject*)>("get_fontSizeUsedForBestFit")(generator); }),
                  "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] { Call<Rectf(ScriptingObject*)>("get_rectExtents")(generator); }),
                  "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] { Call<ScriptingArray*(ScriptingObject*)>("GetLinesArray")(generator); }),
                  "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] { PopulateOn(generator, "x", true, false); }), "NullReferenceException: GetRef");
    }
    EXPECT_EQ(RaisedBy([] { Call<void(ScriptingObject*)>("Init")(nullptr); }), "NullReferenceException: GetRef");
    // Made again for the fixture's own Dispose.
    Call<void(ScriptingObject*)>("Init")(m_Generator);
}

TEST_F(TextGeneratorBindings, ListsKeepALongEnoughArrayAndGetOneOfTheNativeLengthOtherwise)
{
    ASSERT_TRUE(Populate("ab\ncd", true));
    const NativeTextGenerator& native = *static_cast<NativeTextGenerator*>(m_Generator->m_Ptr);
    ASSERT_GT(native.GetVertices().size(), 0u);
    ASSERT_EQ(native.GetLines().size(), 2u);

    // Every list is viewed through the leading fields all instances of the generic list share.
    typedef brevix::List<brevix::Object*> ListView;
    struct Case
    {
        const char* call;
        size_t nativeLength;
        size_t recordSize;
        const void* records;
        ScriptingObject* (*makeList)();
    };
    const Case cases[] = {
        {"GetVerticesInternal", native.GetVertices().size(), sizeof(UIVertex), native.GetVertices().data(),
         [] { return static_cast<ScriptingObject*>(brevix::List<OrmelEngine::UIVertex>::Create(1)); }},
        {"GetCharactersInternal", native.GetCharacters().size(), sizeof(UICharInfo), native.GetCharacters().data(),
         [] { return static_cast<ScriptingObject*>(brevix::List<OrmelEngine::UICharInfo>::Create(1)); }},
        {"GetLinesInternal", native.GetLines().size(), sizeof(UILineInfo), native.GetLines().data(),
         [] { return static_cast<ScriptingObject*>(brevix::List<OrmelEngine::UILineInfo>::Create(1)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        auto* fill = Call<void(ScriptingObject*, ScriptingObject*)>(c.call);
        EXPECT_EQ(RaisedBy([&] { fill(m_Generator, nullptr); }), "ArgumentException: The results list cannot be null");

        // Too short: replaced by an array of exactly the native length, count and version set.
        ScriptingObject* list = c.makeList();
        auto* view = reinterpret_cast<ListView*>(list);
        ScriptingArray* before = view->_items;
        const int32_t version = view->_version;
        fill(m_Generator, list);
        ScriptingArray* items = view->_items;
        ASSERT_NE(items, before);
        EXPECT_EQ(ScriptArrayLength(items), c.nativeLength);
        EXPECT_EQ(ScriptClassArrayElementSize(items->klass->elementClass), c.recordSize);
        EXPECT_EQ((size_t)view->_size, c.nativeLength);
        EXPECT_EQ(view->_version, version + 1);
        EXPECT_EQ(memcmp(ScriptArrayElementAddress(items, 0, (int)c.recordSize), c.records,
                         c.nativeLength * c.recordSize),
                  0);

        // Long enough: the same array, the records at its front.
        view->_size = 0;
        fill(m_Generator, list);
        EXPECT_EQ(view->_items, items);
        EXPECT_EQ((size_t)view->_size, c.nativeLength);
        EXPECT_EQ(view->_version, version + 2);
    }
    // A longer array is kept too.
    auto* lines = brevix::List<OrmelEngine::UILineInfo>::Create(10);
    auto* items = lines->_items;
    Call<void(ScriptingObject*, ScriptingObject*)>("GetLinesInternal")(m_Generator, lines);
    EXPECT_EQ(lines->_items, items);
    EXPECT_EQ(lines->_size, 2);
    EXPECT_EQ((*lines->_items)[1].startCharIdx, 3);
}

TEST_F(TextGeneratorBindings, APopulationWithoutFontReportsNothingButTheListsAndTheBestFitSize)
{
    ASSERT_TRUE(Populate("abcdefghijklmnopqrstuvwxyz", true, true));
    const int32_t bestFit = Call<int32_t(ScriptingObject*)>("get_fontSizeUsedForBestFit")(m_Generator);
    EXPECT_GE(bestFit, 8);
    EXPECT_LE(bestFit, 20);
    EXPECT_GT(Call<int32_t(ScriptingObject*)>("get_vertexCount")(m_Generator), 0);
    const Rectf extents = Call<Rectf(ScriptingObject*)>("get_rectExtents")(m_Generator);
    EXPECT_EQ(extents.x, 0.0f);
    EXPECT_EQ(extents.width, 200.0f);
    EXPECT_EQ(extents.height, 100.0f);
    ScriptingArray* vertices = Call<ScriptingArray*(ScriptingObject*)>("GetVerticesArray")(m_Generator);
    EXPECT_EQ((int32_t)ScriptArrayLength(vertices), Call<int32_t(ScriptingObject*)>("get_vertexCount")(m_Generator));

    EXPECT_FALSE(Populate("abc", false));
    const char* counts[] = {"get_vertexCount", "get_characterCount", "get_lineCount"};
    for (const char* count : counts)
        EXPECT_EQ(Call<int32_t(ScriptingObject*)>(count)(m_Generator), 0) << count;
    const char* arrays[] = {"GetVerticesArray", "GetCharactersArray", "GetLinesArray"};
    for (const char* array : arrays)
        EXPECT_EQ(ScriptArrayLength(Call<ScriptingArray*(ScriptingObject*)>(array)(m_Generator)), 0u) << array;
    // Not gated by validity: the last best fit still reads.
    EXPECT_EQ(Call<int32_t(ScriptingObject*)>("get_fontSizeUsedForBestFit")(m_Generator), bestFit);
    // The list still gets whatever the vertex array holds.
    const NativeTextGenerator& native = *static_cast<NativeTextGenerator*>(m_Generator->m_Ptr);
    ASSERT_GT(native.GetVertices().size(), 0u);
    auto* list = brevix::List<OrmelEngine::UIVertex>::Create(0);
    Call<void(ScriptingObject*, ScriptingObject*)>("GetVerticesInternal")(m_Generator, list);
    EXPECT_EQ((size_t)list->_size, native.GetVertices().size());
}
} // namespace textgeneratortest
