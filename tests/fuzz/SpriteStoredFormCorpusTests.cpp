// The sprite fuzz target's corpus as an ordinary test: seeds written by the engine (and one
// resource-image form laid out by hand) read back whole and trace their outlines, and every
// corpus file, every prefix of it and every copy with one byte changed reads and is used
// without a fault, and what the engine writes again reads back.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/SpriteStoredFormHarness.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace sprite_stored_form_corpus
{
namespace
{
// Drops console messages while forms are being read. Both tests install it at their start and take
// it off with nullptr at their end.
int Swallow(int, const char*, va_list)
{
    return 0;
}

// One case with its expected outcome. bytes holds the form without its leading tag, which the test
// adds from form; vertices is the exact count after reading, and traced says whether the outline
// must have at least one path.
struct Seed
{
    std::string name;
    SpriteArrayForm form;
    ByteBuffer bytes;
    size_t vertices;
    bool traced;
};

// Builds a real sprite through its setters and lets the engine serialize it, so these seeds follow
// the engine's own layout. The sprite is temporary: it is deleted once its bytes are written, and
// only the buffer goes to the caller.
ByteBuffer Stored(const Rectf& rect, const Vector2f& offset, float pixelsToUnits, uint32_t extrude, int quads)
{
    Sprite* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->SetName("Seed");
    sprite->SetRect(rect);
    sprite->SetOffset(offset);
    sprite->SetBorder(Vector4f(1, 2, 3, 4));
    sprite->SetPixelsToUnits(pixelsToUnits);
    sprite->SetExtrude(extrude);
    SpriteRenderData& data = sprite->GetRenderData();
    for (int i = 0; i < quads; ++i)
    {
        // Quads stand side by side, 4 units wide, and share no vertices. Quad 1 spans x from 4 to
        // 8, owns vertices 4 to 7 and has the indices 4, 5, 6, 6, 7, 4. Two quads therefore store
        // 8 vertices, the count that the inline_quads seed expects.
        float x = (float)(i * 4);
        for (Vector3f corner : {Vector3f(x, 0, 0), Vector3f(x, 4, 0), Vector3f(x + 4, 4, 0), Vector3f(x + 4, 0, 0)})
            data.vertices.push_back({corner, Vector2f(0, 0)});
        for (int index : {0, 1, 2, 2, 3, 0})
            data.indices.push_back((uint16_t)(i * 4 + index));
    }
    data.textureRect = rect;
    data.settingsRaw = SpriteRenderData::kSettingsUVFromTransform | SpriteRenderData::kSettingsPacked;
    ByteBuffer bytes = WriteStream(*sprite);
    DeleteObject(sprite);
    return bytes;
}

// The stored form with its two arrays as counts and offsets into the resource image.
ByteBuffer ResourceForm()
{
    // The stream carries no field names, so the order and width of these values are the format: a
    // value added, dropped or resized shifts everything after it.
    ByteBuffer stream;
    AppendValue<int32_t>(stream, 0);
    for (float value : {0.0f, 0.0f, 16.0f, 16.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 8.0f})
        AppendValue<float>(stream, value);
    AppendValue<uint32_t>(stream, 2);
    AppendValue<int32_t>(stream, 0);
    AppendValue<int32_t>(stream, 0);
    // Count 6 at offset 0, then count 12 at offset 120. Six vertices of five floats take 6 * 20 =
    // 120 bytes, so the second array starts right behind the first.
    AppendValue<int32_t>(stream, 6);
    AppendValue<uint32_t>(stream, 0);
    AppendValue<int32_t>(stream, 12);
    AppendValue<uint32_t>(stream, 120);
    for (float value : {0.0f, 0.0f, 16.0f, 16.0f, 0.0f, 0.0f})
        AppendValue<float>(stream, value);
    AppendValue<uint32_t>(stream, 0x83);
    for (float value : {1.0f, 0.0f, 1.0f, 0.0f})
        AppendValue<float>(stream, value);
    return stream;
}

std::vector<Seed> MakeSeeds()
{
    // traced follows from the harness texture, which is opaque for x 4 to 11 and y 3 to 12. The
    // rectangle of past_the_texture starts at (10, 12) and still meets pixels 10 and 11 of row 12,
    // so it has a path. clear_corner covers x 0 to 2 and y 0 to 1, where nothing is opaque, so it
    // has none. resource_image expects no vertices because reading that form leaves the sprite's
    // arrays as they were.
    return {{"inline_quads", kSpriteArraysInline, Stored(Rectf(0, 0, 16, 16), Vector2f(0, 0), 100, 0, 2), 8, true},
            {"before_the_texture", kSpriteArraysInline, Stored(Rectf(-6.5f, -3, 20, 12), Vector2f(2, 1), 16, 3, 1), 4,
             true},
            {"past_the_texture", kSpriteArraysInline, Stored(Rectf(10, 12, 40, 40), Vector2f(0, 0), 1, 40, 0), 0, true},
            {"clear_corner", kSpriteArraysInline, Stored(Rectf(0, 0, 3, 2), Vector2f(0, 0), 100, 0, 1), 4, false},
            {"resource_image", kSpriteArraysInResourceImage, ResourceForm(), 0, true}};
}
} // namespace

TEST(SpriteStoredFormSeeds, EverySeedReadsWholeAndTracesItsOutline)
{
    // Null when the variable is unset; the seeds are then checked but not written.
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    SetConsoleOutputHook(Swallow);
    for (const Seed& seed : MakeSeeds())
    {
        SCOPED_TRACE(seed.name);
        // The tag byte goes in front here, and ReadTaggedSpriteStoredForm takes it off again to
        // pick the form.
        ByteBuffer tagged = TaggedStoredForm((uint8_t)seed.form, seed.bytes);
        SpriteStoredFormReport report = ReadTaggedSpriteStoredForm(tagged.data(), tagged.size());
        EXPECT_FALSE(report.outOfBounds);
        EXPECT_EQ(report.vertices, seed.vertices);
        // Compares whether there are paths, not how many, so a change in how outlines are split
        // does not fail the seed.
        EXPECT_EQ(report.paths > 0, seed.traced);
        EXPECT_TRUE(report.rewrittenReadsBack);
        if (folder != nullptr)
        {
            // Writes the tagged bytes, so a seed file can be fed to the fuzz target or the corpus
            // test unchanged.
            EXPECT_TRUE(WriteBytesToFile(tagged.data(), tagged.size(), JoinPath(folder, seed.name + ".stored")));
        }
    }
    // Reached even after a failed check, because EXPECT macros record the failure and carry on,
    // whereas ASSERT would return with the hook still installed.
    SetConsoleOutputHook(nullptr);
}

TEST(SpriteStoredFormCorpus, CutAndChangedFormsReadAndTraceSafely)
{
    SetConsoleOutputHook(Swallow);
    ReadCutAndChangedCorpus(ORMEL_SPRITE_STORED_FORM_CORPUS, {0x01, 0x5a, 0x80, 0xff},
                            [](const uint8_t* data, size_t size) {
                                // outOfBounds is not checked, since a form cut short may well run
                                // past its end. What must hold is that the sprite left by such a
                                // read can be written and read again. An empty prefix passes too:
                                // its default report has rewrittenReadsBack set.
                                SpriteStoredFormReport report = ReadTaggedSpriteStoredForm(data, size);
                                EXPECT_TRUE(report.rewrittenReadsBack);
                            });
    SetConsoleOutputHook(nullptr);
}

} // namespace sprite_stored_form_corpus
