// GUI text over fixed glyph quads (every glyph 10 wide, lines 16 high): where the layout is
// placed for each anchor and alignment with and without pixel correction, the rectangle it
// reports, the empty text, the missing built-in font and the stored form.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Shaders/Material.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GUI/GUITestSupport.h"
#include "tests/common/StoredFormBuilder.h"

namespace
{
// Checks the placement, rectangle, drawing, font fallback and stored form of GUI text by comparing
// it with numbers worked out by hand. SetUp gives the scene one font with a one-pass material, and
// MakeText puts that font on a fresh text element. DrawnView then draws the text on the recording
// device and reads its placement back from the recorded view matrices, which tests compare with
// GetScreenRect. The layout cache is shared beyond a single test, so it is cleared on both sides
// of each one.
class GUITextTest : public GUIScene
{
protected:
    void SetUp() override
    {
        GUIScene::SetUp();
        TextLayoutCache::Clear();
        font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        // A scale of 1 drops out of the expected numbers, so a layout unit is one pixel in
        // pixel-correct text. One test raises it to 2 to see it multiply in.
        font->SetPixelScale(1.0f);
        Track(font);
        // A single pass matters here: DrawnView expects exactly one DrawChunk. The material and
        // the shader made with it are tracked separately.
        material = Ormel::Material::CreateFromShaderSource("Shader \"Test/Text\" { SubShader { Pass { } } }", 0);
        Track(material);
        Track(material->GetShader());
        font->SetDefaultMaterial(material);
    }
    void TearDown() override
    {
        // Cleared before the base class takes the scene down, so that no cached layout is left
        // over from this test's font.
        TextLayoutCache::Clear();
        GUIScene::TearDown();
    }

    // MakeElement has already called Reset, so whatever a test does not set is at its default. The
    // default position is the middle of the viewport, pixel (512, 384) of 1024 x 768.
    GUIText* MakeText(const char* text, const Vector3f& position = Vector3f(0.5f, 0.5f, 0.0f))
    {
        GUIText* element = MakeElement<GUIText>("GUIText", position);
        element->SetText(text);
        element->SetFont(font);
        return element;
    }
    // The view matrix the text drew with: the one set between the pixel matrix's identity and
    // the matrices put back.
    Matrix4x4f DrawnView(GUIText& text)
    {
        Device().GetCalls().Clear();
        text.Draw(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
        const std::vector<GfxCall> views = Device().GetCalls().Calls("SetViewMatrix");
        EXPECT_EQ(1, Device().GetCalls().Count("DynamicVBO::DrawChunk"));
        Matrix4x4f none;
        Matrix4x4SetIdentity(none);
        for (const GfxCall& call : views)
        {
            const Matrix4x4f view = call.Matrix(0);
            // The pixel matrix's own view is an identity and is passed over; the first other
            // matrix is the placement. A text placed exactly at identity would therefore end in
            // the failure below.
            if (!Matrix4x4IsIdentity(view, 1e-6f))
                return view;
        }
        ADD_FAILURE() << "no placement";
        return none;
    }

    // A member, so it exists before SetUp makes the font. Each test gets a new fixture, so a
    // changed advance does not carry over.
    FixedGlyphFonts glyphs;
    Font* font = nullptr;
    Ormel::Material* material = nullptr;
};
} // namespace

TEST_F(GUITextTest, EmptyTextDrawsNothingAndHasNoRectangleEvenWithoutFont)
{
    LogRecorder log;
    GUIText* text = MakeText("");
    text->SetFont(nullptr);
    Device().GetCalls().Clear();
    text->Draw(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    EXPECT_EQ(0, Device().GetCalls().Count("DynamicVBO::GetChunk"));
    const Rectf rect = text->GetScreenRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), (std::vector<float>{rect.x, rect.y, rect.width, rect.height}));
    // The missing font would log a line, as the next test shows; an empty log means that empty
    // text returns before it asks for one.
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(GUITextTest, WithoutTheBuiltInFontALogLineAndNothingDrawn)
{
    // Drops any default font found earlier, so that the lookup really runs in this test.
    GUIText::ForgetDefaultFont();
    LogRecorder log;
    GUIText* text = MakeText("abc");
    text->SetFont(nullptr);
    Device().GetCalls().Clear();
    text->Draw(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    EXPECT_EQ(0, Device().GetCalls().Count("DynamicVBO::GetChunk"));
    EXPECT_EQ(0.0f, text->GetScreenRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f)).width);
    int lines = 0;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text == "Couldn't load default font!")
        {
            ++lines;
            EXPECT_EQ((uint32_t)kLogModeInfo, message.mode);
        }
    // Draw and GetScreenRect each need the font, and two lines show that a failed lookup is tried
    // again and not remembered.
    EXPECT_EQ(2, lines) << log.Texts();
}

TEST_F(GUITextTest, PixelCorrectTextHangsFromItsAnchorOnWholePixels)
{
    // "abc" is 30 wide and 16 high; (0.5, 0.5) of 1024 x 768 with offset (0.3, 0) is pixel
    // (512, 384).
    struct Case
    {
        int16_t anchor;
        float ox, oy; // the block's origin from the anchor point
    } cases[] = {{0, 0, 0}, {4, -15, 8}, {8, -30, 16}, {2, -30, 0}, {6, 0, 16}};
    // For anchor 4 the origin is (512 - 15, 384 + 8) = (497, 392), and the rectangle is (497, 376,
    // 30, 16): its y is the bottom edge, 16 below the origin. The offset of 0.3 would give 512.3,
    // which is rounded to 512.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.anchor);
        GUIText* text = MakeText("abc");
        text->SetPixelOffset(Vector2f(0.3f, 0.0f));
        text->SetAnchor(c.anchor);
        const Matrix4x4f view = DrawnView(*text);
        EXPECT_EQ(512.0f + c.ox, view.Get(0, 3));
        EXPECT_EQ(384.0f + c.oy, view.Get(1, 3));
        EXPECT_EQ(1.0f, view.Get(0, 0));
        EXPECT_EQ(-1.0f, view.Get(1, 1)) << "layout y runs down the screen";
        // The 10 x 10 rectangle passed in leaves the result at 512 and 384, so pixel-correct text
        // does not take its placement from this argument.
        const Rectf rect = text->GetScreenRect(Rectf(0.0f, 0.0f, 10.0f, 10.0f));
        EXPECT_EQ((std::vector<float>{512.0f + c.ox, 384.0f + c.oy - 16.0f, 30.0f, 16.0f}),
                  (std::vector<float>{rect.x, rect.y, rect.width, rect.height}));
    }
}

TEST_F(GUITextTest, CentredTextDrawsHalfItsWidthOverButItsRectangleKeepsTheAnchor)
{
    glyphs.glyph.advance = 5.0f; // "abc" is 15 wide
    struct Case
    {
        int16_t alignment;
        bool pixelCorrect;
        float shift;
    } cases[] = {{1, true, 8.0f}, {1, false, 7.5f}, {2, true, 15.0f}, {0, true, 0.0f}};
    // Centring shifts by half of 15, which is 7.5: pixel correction rounds it to 8, otherwise it
    // stays and gives 0.5 + 7.5 * 0.05 = 0.875. Right alignment shifts by the full 15.
    for (const Case& c : cases)
    {
        // Tells the cases apart in a failure: 11 is alignment 1 with pixel correction, 10 the same
        // without.
        SCOPED_TRACE(c.alignment * 10 + c.pixelCorrect);
        GUIText* text = MakeText("abc");
        text->SetAlignment(c.alignment);
        text->SetPixelCorrect(c.pixelCorrect);
        const Matrix4x4f view = DrawnView(*text);
        const Rectf rect = text->GetScreenRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
        if (c.pixelCorrect)
        {
            EXPECT_EQ(512.0f + c.shift, view.Get(0, 3));
            EXPECT_EQ(512.0f, rect.x);
        }
        else
        {
            EXPECT_FLOAT_EQ(0.5f + c.shift * 0.05f, view.Get(0, 3));
            EXPECT_FLOAT_EQ(512.0f, rect.x);
        }
    }
}

TEST_F(GUITextTest, WithoutPixelCorrectionALayoutUnitIsAFifthOfATenthOfTheViewport)
{
    GUIText* text = MakeText("abc", Vector3f(0.25f, 0.75f, 0.0f));
    text->SetPixelCorrect(false);
    text->SetPixelOffset(Vector2f(100.0f, 100.0f)); // plays no part
    const Matrix4x4f view = DrawnView(*text);
    EXPECT_FLOAT_EQ(0.05f, view.Get(0, 0));
    EXPECT_FLOAT_EQ(-0.05f, view.Get(1, 1));
    EXPECT_FLOAT_EQ(0.25f, view.Get(0, 3));
    EXPECT_FLOAT_EQ(0.75f, view.Get(1, 3));
    const Rectf rect = text->GetScreenRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    // Worked out, the rectangle is 1536 wide and 614.4 high, with its bottom at 768 * (0.75 - 0.8)
    // = -38.4. It may reach past the viewport and is not clipped.
    EXPECT_FLOAT_EQ(1024.0f * 30.0f * 0.05f, rect.width);
    EXPECT_FLOAT_EQ(768.0f * 16.0f * 0.05f, rect.height) << "positive, although y runs down";
    EXPECT_FLOAT_EQ(768.0f * (0.75f - 16.0f * 0.05f), rect.y);
    EXPECT_FLOAT_EQ(256.0f, rect.x);

    // The font's pixel scale and the world scale multiply in.
    font->SetPixelScale(2.0f);
    text->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(3.0f, 1.0f, 1.0f));
    const Matrix4x4f scaled = DrawnView(*text);
    // 0.05 * 2 * 3 = 0.3 across; the y scale is 1, so down it is 0.05 * 2 = 0.1, negated.
    EXPECT_FLOAT_EQ(0.3f, scaled.Get(0, 0));
    EXPECT_FLOAT_EQ(-0.1f, scaled.Get(1, 1));
}

TEST_F(GUITextTest, DrawsOncePerPassWithItsOwnMaterialOverTheFonts)
{
    Ormel::Material* twoPasses =
        Ormel::Material::CreateFromShaderSource("Shader \"Test/Two\" { SubShader { Pass { } Pass { } } }", 0);
    Track(twoPasses);
    Track(twoPasses->GetShader());
    GUIText* text = MakeText("ab");
    EXPECT_EQ(material, text->GetMaterial()) << "the font's default material";
    text->SetMaterial(twoPasses);
    EXPECT_EQ(twoPasses, text->GetMaterial());
    Device().GetCalls().Clear();
    text->Draw(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    EXPECT_EQ(2, Device().GetCalls().Count("DynamicVBO::DrawChunk"));
    // The quads are the layout's: 2 glyphs and the closing line end, 2 glyphs' triangles.
    EXPECT_EQ(12, Device().GetCalls().Calls("DynamicVBO::GetChunk").back().Int(1));
    // The two counts agree by chance: 3 quads of 4 vertices make 12, and 2 glyphs of 2 triangles
    // with 3 indices each make 12.
    EXPECT_EQ(12, Device().GetCalls().Calls("DynamicVBO::GetChunk").back().Int(2));
}

TEST_F(GUITextTest, StoredFormIsVersionThreeEndingRightAfterTheRichTextByte)
{
    GUIText* text = MakeText("hey");
    text->SetAnchor(4);
    text->SetAlignment(1);
    text->SetPixelOffset(Vector2f(1.5f, -2.0f));
    text->SetFontSize(12);
    text->SetFontStyle(2);
    text->SetColor(ColorRGBA32(1, 2, 3, 4));
    text->SetPixelCorrect(false);
    text->SetRichText(true);
    text->SetFont(nullptr);

    StoredFormBuilder expected;
    expected.Reference(text->GetGameObject()->GetInstanceID()).Byte(1).Align().String("hey");
    const int16_t anchorAndAlignment[2] = {4, 1};
    uint32_t packed;
    // The two 16-bit fields lie side by side without padding, so they are compared as one 32-bit
    // value.
    std::memcpy(&packed, anchorAndAlignment, sizeof(packed));
    expected.UInt(packed).Floats({1.5f, -2.0f, 1.0f, 4.0f}).Reference().Reference().Int(12).Int(2);
    // Stored little-endian, the colour's bytes are 1, 2, 3, 4 in the order red, green, blue,
    // alpha. No alignment follows the last two bytes, so padding added at the end would fail the
    // comparison.
    expected.UInt(0x04030201u).Byte(0).Byte(1);
    const ByteBuffer stored = WriteStream(*text);
    EXPECT_EQ(std::vector<uint8_t>(expected.Bytes().begin(), expected.Bytes().end()), ToVector(stored));

    TypeTree tree;
    BuildTypeTreeOfObject(*text, tree, 0);
    EXPECT_EQ(3, tree.m_Version);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str() + ":" +
                         std::to_string(child.m_MetaFlag & 0x800));
    // The number after each name is the 0x800 bit of its flags, 2048 when set; only the text,
    // anchor and alignment carry it.
    EXPECT_EQ((std::vector<std::string>{"m_GameObject:PPtr<GameObject>:0", "m_Enabled:UInt8:0", "m_Text:string:2048",
                                        "m_Anchor:SInt16:2048", "m_Alignment:SInt16:2048", "m_PixelOffset:Vector2f:0",
                                        "m_LineSpacing:float:0", "m_TabSize:float:0", "m_Font:PPtr<Font>:0",
                                        "m_Material:PPtr<Material>:0", "m_FontSize:int:0", "m_FontStyle:int:0",
                                        "m_Color:ColorRGBA:0", "m_PixelCorrect:bool:0", "m_RichText:bool:0"}),
              fields);
}

TEST_F(GUITextTest, TheScriptMaterialOfATextWithoutAnyIsItsOwnCopyOfFontMat)
{
    // No font, and the built-in font is missing: the material falls back to "Font.mat".
    GUIText::ForgetDefaultFont();
    LogRecorder log;
    GUIText* text = MakeText("abc");
    text->SetFont(nullptr);
    Ormel::Material* copy = text->GetMaterialForScripts();
    ASSERT_NE(nullptr, copy);
    Track(copy);
    Ormel::Material* builtin = GetBuiltinResource<Ormel::Material>("Font.mat");
    ASSERT_NE(nullptr, builtin);
    EXPECT_NE(builtin, copy);
    EXPECT_EQ("Font Material (Instance)", std::string(copy->GetName()));
    // The copy records which text it was made for.
    EXPECT_EQ(text->GetInstanceID(), copy->GetInstantiatedFor());
    // Stored as the text's material, and made once (also while the built-in font is missing).
    EXPECT_EQ(copy->GetInstanceID(), text->GetMaterialPPtr().GetInstanceID());
    // Asking again must return the same copy: a new one each time would lose what a script had set
    // on it.
    EXPECT_EQ(copy, text->GetMaterialForScripts());
    EXPECT_EQ(copy, text->GetMaterialForScripts());

    // With a material of its own, that one's copy.
    GUIText* other = MakeText("abc");
    other->SetMaterial(material);
    Ormel::Material* own = other->GetMaterialForScripts();
    Track(own);
    EXPECT_NE(material, own);
    // The copy has replaced the shared material on this text, so later changes to it leave the
    // original alone.
    EXPECT_EQ(own, other->GetMaterial());
}
