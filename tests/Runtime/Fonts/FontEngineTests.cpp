// The font engine: FreeType takes its memory on the label "Font" alone, and a start-up whose
// memory record cannot be had reports it and goes on without a library, so that dynamic fonts
// render nothing instead of failing the start.

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Fonts/DynamicFontGlyphs.h"
#include "Runtime/Fonts/FontEngine.h"
#include "support/EngineAllocationCounter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Fonts/FontTestSupport.h"

namespace
{
using FontEngineTest = FontTest;

// The allocations of every label but "Font", "TempAlloc" (the glyph buffers) and the test's own
// containers ("NewDelete", "DynamicArray").
int64_t OtherAllocations()
{
    int64_t others = EngineAllocationCount();
    for (MemoryLabel label : {kMemFont, kMemTempAlloc, kMemNewDelete, kMemDynamicArray})
        others -= EngineAllocationCount(label);
    return others;
}
} // namespace

TEST_F(FontEngineTest, FreeTypeAllocatesOnTheFontLabelOnly)
{
    ASSERT_NE(GetFontLibrary(), nullptr);
    Font* font = MakeDynamicFont(16);
    const int64_t fontBefore = EngineAllocationCount(kMemFont);
    const int64_t othersBefore = OtherAllocations();
    FT_Face face = font->GetFaces().begin()->second;
    for (uint32_t code = 'A'; code <= 'Z'; ++code)
    {
        FT_Set_Char_Size(face, 0, 40 * 64, 72, 72);
        ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_RENDER), 0);
    }
    FT_Face second = nullptr;
    ASSERT_EQ(FT_New_Face(GetFontLibrary(), kDejaVuSansBold.c_str(), 0, &second), 0);
    FT_Done_Face(second);
    EXPECT_GT(EngineAllocationCount(kMemFont) - fontBefore, 10);
    EXPECT_EQ(OtherAllocations(), othersBefore);
}

TEST_F(FontEngineTest, AStartWithoutAMemoryRecordIsReportedAndGoesOn)
{
    CleanupFontEngine();
    ASSERT_EQ(GetFontLibrary(), nullptr);
    {
        LogRecorder log;
        FailEngineAllocations(kMemFont, 1);
        InitializeFontEngine();
        FailEngineAllocations(kMemFont, 0);
        ASSERT_EQ(log.Count(), 2u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, "FT_Init_FreeType: cannot allocate memory manager");
        EXPECT_EQ(log.GetMessages()[1].text, "Could not initialize FreeType");
        EXPECT_EQ(GetFontLibrary(), nullptr);

        // A dynamic font then has no faces and renders nothing; nothing fails harder.
        Font* font = MakeDynamicFont(16);
        EXPECT_TRUE(font->GetFaces().empty());
        EXPECT_EQ(log.CountContaining("Failed to load font from memory"), 1);
        GlyphBitmap glyph;
        Rectf vert;
        float advance = 1.0f;
        EXPECT_FALSE(RenderGlyphBitmap(*font, 'A', 16, 0, glyph, vert, advance));
        EXPECT_EQ(advance, 0.0f);
        m_Fonts.clear();
    }
    CleanupFontEngine();
    InitializeFontEngine();
    EXPECT_NE(GetFontLibrary(), nullptr);
}

TEST_F(FontEngineTest, TheLibraryAndItsMemoryRecordGoBackAtTheStop)
{
    const FT_MemoryRec_ record = {nullptr, &FontMemoryAlloc, &FontMemoryFree, &FontMemoryRealloc};
    FT_Library library = nullptr;
    ASSERT_EQ(CreateFontLibrary(record, library), 0);
    ASSERT_NE(library, nullptr);
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Face(library, kDejaVuSans.c_str(), 0, &face), 0);
    FT_Done_Face(face);
    EXPECT_EQ(DestroyFontLibrary(library), 0);
    EXPECT_EQ(DestroyFontLibrary(nullptr), 0);
}
