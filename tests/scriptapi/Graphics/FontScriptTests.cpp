// OrmelEngine.Font: the calls registered under their script names, a dynamic font asked for its
// characters from a script and described in a script CharacterInfo, a bitmap font answering from
// its table, and the script's rebuild callback heard once when the font rebuilds its texture.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/SystemFonts.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/apple/FontFolders.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Font.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;

namespace
{
// The listeners are static script methods with no object to keep a count in, so it lives at file
// level. It outlasts a single test, so a test that reads it sets it to zero first.
int s_Rebuilds = 0;
// Each listener appends its own name and a space, so one comparison checks who was called, how
// often and in what order.
std::string s_Heard;

brevix::String* S(const char* text)
{
    return brevix::NewStringUtf8(text);
}

// A script class of the test image, there so that a delegate can be bound to a method looked up by
// name.
struct FontListeners : brevix::Object
{
    static void Rebuilt() { ++s_Rebuilds; }
    static void First() { s_Heard += "first "; }
    static void Second() { s_Heard += "second "; }
    BREVIX_CLASS(FontListeners)
};
} // namespace

BREVIX_DEFINE_CLASS(FontListeners, brevix::Object, bridgetest::kImage, "Tests", "FontListeners", brevix::kTypePublic)
{
    // ClassFindMethod looks methods up by these names with a parameter count of 0. Renaming one
    // here means changing the string in the test that binds it.
    d.AddMethod<&FontListeners::Rebuilt>("Rebuilt", brevix::kMethodPublic);
    d.AddMethod<&FontListeners::First>("First", brevix::kMethodPublic);
    d.AddMethod<&FontListeners::Second>("Second", brevix::kMethodPublic);
}

namespace
{
// Builds a dynamic font from a font file on disk with its own texture, and leaves the script
// wrapper to be fetched on demand. The bitmap tests turn this same font into a table-driven one
// instead of building another.
class FontScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No device here: the largest texture side of the devices the game runs on.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.maxTextureSize = 4096;
        // An empty folder list replaces the default one, so the outcome does not hang on fonts
        // that happen to be installed there. TearDown puts the default back.
        apple::SetLinuxFontFolders({});
        m_Texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Texture->Reset();
        m_Font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        m_Font->Reset();
        // This is what makes get_dynamic() answer true. The bitmap tests undo it with
        // SetConvertCase(0).
        m_Font->SetConvertCase(Font::kDynamicConvertCase);
        m_Font->SetFontSize(16);
        m_Font->SetFontNames({"Arial"});
        std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file that cannot be opened yields no bytes and stops here. GoogleTest then skips the
        // test body but still runs TearDown, which is why both objects are created before this
        // point.
        ASSERT_FALSE(bytes.empty());
        m_Font->SetFontData(bytes.data(), bytes.size());
        m_Font->SetTexture(m_Texture);
        // Comes last, once size, names, data and texture are all in place for the font to load
        // from.
        m_Font->AfterLoad(kAfterLoadFromDisk);
    }
    void TearDown() override
    {
        // The font goes before the texture it draws into. The global state changed in SetUp is put
        // back after both objects are gone.
        DestroyObjectHighLevel(m_Font);
        DestroyObjectHighLevel(m_Texture);
        apple::ResetLinuxFontFolders();
        DestroySystemFontMap();
        gGraphicsCaps = m_SavedCaps;
    }

    // The wrapper stands for the same native font, so changes made through m_Font show up in the
    // script's answers. The cast is unchecked and relies on m_Font being a Font.
    OrmelEngine::Font* Script() { return static_cast<OrmelEngine::Font*>(ScriptObjectFor(m_Font)); }

    Font* m_Font = nullptr;
    Texture2D* m_Texture = nullptr;
    GraphicsCaps m_SavedCaps;
};
} // namespace

TEST_F(FontScript, EveryCallIsRegisteredUnderItsScriptName)
{
    const std::set<std::string> expected = {
        "OrmelEngine.Font::get_material()",
        "OrmelEngine.Font::get_fontNames()",
        "OrmelEngine.Font::HasCharacter(System.Char)",
        "OrmelEngine.Font::get_dynamic()",
        "OrmelEngine.Font::get_fontSize()",
        "OrmelEngine.Font::RequestCharactersInTexture(System.String,System.Int32,OrmelEngine.FontStyle)",
        "OrmelEngine.Font::GetCharacterInfo(System.Char,OrmelEngine.CharacterInfo&,System.Int32,OrmelEngine.FontStyle)",
    };
    // Comparing whole sets catches both a missing call and an extra one, whatever the order of
    // registration.
    EXPECT_EQ(ormel::support::DescribedInternalCalls({OrmelEngine::Font::StaticClass()}), expected);
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
    // The resolved call takes the receiver as its first parameter, so a null one can be passed
    // without calling a member function through a null pointer, which C++ leaves undefined.
    auto dynamic = reinterpret_cast<bool (*)(OrmelEngine::Font*)>(
        brevix::ResolveInternalCall("OrmelEngine.Font::get_dynamic()"));
    // The text is the exception's class, a colon and a space, then the message, which is empty
    // here.
    EXPECT_EQ(RaisedBy([&] { dynamic(nullptr); }), "NullReferenceException: ");
}

TEST_F(FontScript, ADynamicFontRendersWhatAScriptAsksFor)
{
    OrmelEngine::Font* font = Script();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->get_dynamic());
    EXPECT_EQ(font->get_fontSize(), 16);
    EXPECT_EQ(font->get_material(), nullptr);
    brevix::Array<brevix::String*>* names = font->get_fontNames();
    // SetUp gave one name, yet two come back: the family name of the loaded font data stands first
    // and the requested "Arial" follows.
    ASSERT_EQ(names->Length(), 2u);
    EXPECT_EQ(brevix::ToUtf8((*names)[0]), "DejaVu Sans");
    EXPECT_EQ(brevix::ToUtf8((*names)[1]), "Arial");
    EXPECT_TRUE(font->HasCharacter(u'Q'));
    EXPECT_FALSE(font->HasCharacter(u'\n'));

    OrmelEngine::CharacterInfo info{};
    // Nothing has been rendered yet at size 24 in bold, so the lookup fails although HasCharacter
    // would accept the letter.
    EXPECT_FALSE(font->GetCharacterInfo(u'H', info, 24, OrmelEngine::FontStyle::Bold));
    font->RequestCharactersInTexture(S("H\u00e9"), 24, OrmelEngine::FontStyle::Bold);
    ASSERT_TRUE(font->GetCharacterInfo(u'H', info, 24, OrmelEngine::FontStyle::Bold));
    EXPECT_EQ(info.index, 'H');
    EXPECT_EQ(info.size, 24);
    EXPECT_EQ(info.style, OrmelEngine::FontStyle::Bold);
    EXPECT_GT(info.width, 10.0f);
    // The height is negative because vert runs downwards from its top edge. A bold H at size 24 is
    // more than 10 units tall, so the value lies below -10.
    EXPECT_LT(info.vert.m_Height, -10.0f);
    EXPECT_GT(info.uv.m_Width, 0.0f);
    EXPECT_TRUE(font->GetCharacterInfo(u'\u00e9', info, 24, OrmelEngine::FontStyle::Bold));
    // A null text asks for nothing.
    font->RequestCharactersInTexture(nullptr, 24, OrmelEngine::FontStyle::Normal);
}

TEST_F(FontScript, ABitmapFontAnswersFromItsTable)
{
    m_Font->SetConvertCase(0);
    m_Font->GetCharacterRects().clear();
    // The first rectangle is the place in the texture, the second the quad to draw, 8 wide and 8
    // down. The 9.0 after them is what info.width reports, not the quad's 8.
    m_Font->AddCharacter('A', Rectf(0, 0, 0.5f, 0.5f), Rectf(0, 0, 8, -8), 9.0f, 0, 0, false);
    OrmelEngine::Font* font = Script();
    EXPECT_FALSE(font->get_dynamic());
    EXPECT_TRUE(font->HasCharacter(u'A'));
    EXPECT_FALSE(font->HasCharacter(u'B'));
    OrmelEngine::CharacterInfo info{};
    // Size 0 and the normal style ask for no override, so the table entry answers as it is.
    ASSERT_TRUE(font->GetCharacterInfo(u'A', info, 0, OrmelEngine::FontStyle::Normal));
    EXPECT_EQ(info.width, 9.0f);
    EXPECT_EQ(info.uv.m_Width, 0.5f);
}

TEST_F(FontScript, TheRebuildCallbackIsHeardOncePerRebuild)
{
    OrmelEngine::Font* font = Script();
    s_Rebuilds = 0;
    // The target is null because Rebuilt is static.
    font->set_textureRebuildCallback(brevix::NewDelegate<OrmelEngine::Font::FontTextureRebuildCallback>(
        nullptr, brevix::ClassFindMethod(FontListeners::StaticClass(), "Rebuilt", 0)));
    m_Font->SetCharacterPadding(4);
    // Ever larger characters until the texture must be made again.
    for (int size = 48; size < 300 && s_Rebuilds == 0; ++size)
        font->RequestCharactersInTexture(S("W"), size, OrmelEngine::FontStyle::Normal);
    // The loop stops at the first request that raised the count, so 1 means one call for that
    // rebuild. A count of 0 would mean that no size up to 299 forced a rebuild, and fails as well.
    EXPECT_EQ(s_Rebuilds, 1);
    font->set_textureRebuildCallback(nullptr);
}

TEST_F(FontScript, ARebuildRunsEveryCombinedListenerInOrderAndNoneIsNoError)
{
    OrmelEngine::Font* font = Script();
    typedef OrmelEngine::Font::FontTextureRebuildCallback Callback;
    // Binds a static listener by its registered name, with no target object.
    auto listener = [](const char* name) {
        return brevix::NewDelegate<Callback>(nullptr, brevix::ClassFindMethod(FontListeners::StaticClass(), name, 0));
    };
    // Nobody listening: the engine's call does nothing, and a rebuild goes on.
    ASSERT_EQ(font->get_textureRebuildCallback(), nullptr);
    font->InvokeTextureRebuilt_Internal();
    m_Font->SetCharacterPadding(4);
    // Sizes 48, 56 and so on up to 192 make 19 requests with no callback set. Nothing is compared
    // afterwards: the step passes if no request raises.
    for (int size = 48; size < 200; size += 8)
        font->RequestCharactersInTexture(S("M"), size, OrmelEngine::FontStyle::Normal);

    s_Heard.clear();
    // For the first listener the left side is still null, and Combine then yields the right side
    // alone. The cast is needed because Combine returns the base Delegate type.
    font->set_textureRebuildCallback(static_cast<Callback*>(
        brevix::Delegate::Combine(font->get_textureRebuildCallback(), listener("First"))));
    font->set_textureRebuildCallback(static_cast<Callback*>(
        brevix::Delegate::Combine(font->get_textureRebuildCallback(), listener("Second"))));
    font->InvokeTextureRebuilt_Internal();
    EXPECT_EQ(s_Heard, "first second ");
    font->set_textureRebuildCallback(nullptr);
}

TEST_F(FontScript, CharactersAnswerByCodeSizeAndStyle)
{
    OrmelEngine::Font* font = Script();
    // A dynamic font has every code from 32 up and none below.
    const struct
    {
        // 31 and 32 sit on either side of the limit. 0xFFFF is not a character in Unicode and is
        // still accepted, so the answer follows from the code and not from the glyphs in the font
        // file.
        char16_t code;
        bool present;
    } codes[] = {{u'\t', false}, {31, false}, {u' ', true}, {u'~', true}, {0x4E00, true}, {0xFFFF, true}};
    for (const auto& c : codes)
        EXPECT_EQ(font->HasCharacter(c.code), c.present) << (int)c.code;

    // Rendered at one size and style: only that pair answers.
    font->RequestCharactersInTexture(S("K"), 20, OrmelEngine::FontStyle::Italic);
    const struct
    {
        int32_t size;
        OrmelEngine::FontStyle style;
        bool found;
    } requests[] = {{20, OrmelEngine::FontStyle::Italic, true}, {0, OrmelEngine::FontStyle::Normal, false},
                    {20, OrmelEngine::FontStyle::Normal, false},
                    {21, OrmelEngine::FontStyle::Italic, false}};
    for (const auto& r : requests)
    {
        OrmelEngine::CharacterInfo info{};
        // No character has the code -7, so a lookup that wrote to info despite failing would show.
        info.index = -7;
        EXPECT_EQ(font->GetCharacterInfo(u'K', info, r.size, r.style), r.found) << r.size;
        // A miss writes nothing.
        EXPECT_EQ(info.index, r.found ? 'K' : -7) << r.size;
    }
}

TEST_F(FontScript, ABitmapFontDropsSizeAndStyleOverridesWithAWarning)
{
    m_Font->SetConvertCase(0);
    m_Font->GetCharacterRects().clear();
    m_Font->AddCharacter('A', Rectf(0, 0, 0.5f, 0.5f), Rectf(0, 0, 8, -8), 9.0f, 0, 0, false);
    OrmelEngine::Font* font = Script();
    LogRecorder log;
    OrmelEngine::CharacterInfo info{};
    // The unsupported override does not make the lookup fail; the entry for 'A' is still found.
    ASSERT_TRUE(font->GetCharacterInfo(u'A', info, 30, OrmelEngine::FontStyle::Bold));
    EXPECT_GE(log.CountContaining("Font size and style overrides are only supported for dynamic fonts."), 1)
        << log.Texts();
    EXPECT_EQ(info.width, 9.0f);
    // The size asked for is echoed back although the width stays the table's 9.0, so info.size
    // does not prove that anything was scaled.
    EXPECT_EQ(info.size, 30);
    // Its own size is no override.
    log.Clear();
    // 16 is the size set in SetUp, so together with the normal style nothing is overridden and the
    // log stays empty.
    ASSERT_TRUE(font->GetCharacterInfo(u'A', info, 16, OrmelEngine::FontStyle::Normal));
    EXPECT_EQ(log.Count(), 0u) << log.Texts();
}

TEST_F(FontScript, ADestroyedFontRaisesWithAnEmptyMessage)
{
    // A font of its own is destroyed here, because TearDown still has to destroy m_Font.
    auto* other = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    other->Reset();
    // Deliberately unsorted, so the checks below show that the order given is the order returned.
    other->SetFontNames({"B", "A", "C"});
    auto* font = static_cast<OrmelEngine::Font*>(ScriptObjectFor(other));
    brevix::Array<brevix::String*>* names = font->get_fontNames();
    ASSERT_EQ(names->Length(), 3u);
    EXPECT_EQ(brevix::ToUtf8((*names)[0]), "B");
    EXPECT_EQ(brevix::ToUtf8((*names)[2]), "C");
    // The script wrapper outlives the native font. From here on each call through it finds no font
    // behind it and raises.
    DestroyObjectHighLevel(other);
    EXPECT_EQ(RaisedBy([&] { font->get_fontSize(); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedBy([&] { font->HasCharacter(u'a'); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedBy([&] { font->get_fontNames(); }), "NullReferenceException: ");
}
