// Template quads against vertices written field by field: every byte of the 60-byte records, the
// template's odd words (NaN payloads, negative zeros) carried as they are, nothing written past
// the quads, and storage that is not 16-byte aligned.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Math/TemplateQuads.h"

namespace templatequadtests
{
constexpr int kWords = 15;
constexpr uint8_t kGuard = 0xCD;

struct Corners
{
    float positions[4];
    float uvs[4];
};

// A template whose words are all different, some of them NaNs with payloads and negative zeros.
std::vector<uint32_t> OddTemplate(std::mt19937& random)
{
    std::vector<uint32_t> words(kWords);
    for (uint32_t& word : words)
        word = random();
    words[3] = 0x7FC01234u;  // a NaN with a payload, in the normal
    words[10] = 0x80000000u; // -0, in the second texture coordinate
    words[14] = 0xFFA00001u; // a signalling NaN, in the tangent
    return words;
}

// One vertex as a list would hold it: the template with its own x, y, z 0, colour, u and v.
void ReferenceVertex(uint32_t* out, const std::vector<uint32_t>& record, uint32_t colour, float x, float y, float u,
                     float v)
{
    std::memcpy(out, record.data(), sizeof(uint32_t) * kWords);
    const float zero = 0.0f;
    std::memcpy(out + 0, &x, 4);
    std::memcpy(out + 1, &y, 4);
    std::memcpy(out + 2, &zero, 4);
    out[6] = colour;
    std::memcpy(out + 7, &u, 4);
    std::memcpy(out + 8, &v, 4);
}

void ReferenceQuad(uint32_t* out, const std::vector<uint32_t>& record, uint32_t colour, const Corners& c)
{
    const float* p = c.positions;
    const float* t = c.uvs;
    ReferenceVertex(out, record, colour, p[0], p[1], t[0], t[1]);
    ReferenceVertex(out + kWords, record, colour, p[0], p[3], t[0], t[3]);
    ReferenceVertex(out + 2 * kWords, record, colour, p[2], p[3], t[2], t[3]);
    ReferenceVertex(out + 3 * kWords, record, colour, p[2], p[1], t[2], t[1]);
}

Corners RandomCorners(std::mt19937& random)
{
    std::uniform_real_distribution<float> value(-500.0f, 500.0f);
    Corners c{};
    for (int i = 0; i < 4; ++i)
    {
        c.positions[i] = value(random);
        c.uvs[i] = value(random);
    }
    c.positions[1] = -0.0f;
    return c;
}

// Storage for count quads starting offset bytes into a guarded buffer.
struct Guarded
{
    std::vector<uint8_t> bytes;
    size_t offset;
    size_t size;
    Guarded(size_t quads, size_t offsetBytes) : bytes(quads * 240 + offsetBytes + 64, kGuard), offset(offsetBytes), size(quads * 240)
    {
    }
    uint8_t* data() { return bytes.data() + offset; }
    bool GuardsKept() const
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            if ((i < offset || i >= offset + size) && bytes[i] != kGuard)
                return false;
        return true;
    }
};
} // namespace templatequadtests

TEST(TemplateQuads, QuadsMatchVerticesWrittenFieldByFieldAtAnyAlignmentAndInEveryColour)
{
    using namespace templatequadtests;
    std::mt19937 random(11);
    const std::vector<uint32_t> record = OddTemplate(random);
    // The template's colour word is never used: each quad takes the colour given.
    const uint32_t colours[3] = {0xFFFFFFFFu, 0x80402010u, 0x00000000u};
    for (size_t offset : {0u, 4u, 8u, 12u})
    {
        Guarded out(3, offset);
        TemplateQuad quad;
        MakeTemplateQuad(quad, record.data(), colours[0]);
        std::vector<uint32_t> expected(3 * 4 * kWords);
        for (int q = 0; q < 3; ++q)
        {
            if (q > 0)
                RepaintTemplateQuad(quad, colours[q]);
            const Corners c = RandomCorners(random);
            WriteTemplateQuad(out.data() + 240 * q, quad, c.positions, c.uvs);
            ReferenceQuad(expected.data() + 4 * kWords * q, record, colours[q], c);
        }
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size), 0) << "offset " << offset;
        EXPECT_TRUE(out.GuardsKept()) << "offset " << offset;
    }
}

TEST(TemplateQuads, GridWritesItsColumnsBottomToTopWithOrWithoutTheCentre)
{
    using namespace templatequadtests;
    std::mt19937 random(5);
    const std::vector<uint32_t> record = OddTemplate(random);
    const uint32_t colour = 0x11223344u;
    const float xs[4] = {-50.0f, -42.0f, 42.0f, 50.0f}, ys[4] = {-25.0f, -17.0f, -0.0f, 25.0f};
    const float us[4] = {0.0f, 0.25f, 0.75f, 1.0f}, vs[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    for (bool centre : {true, false})
    {
        const int quads = centre ? 9 : 8;
        Guarded out((size_t)quads, 4);
        TemplateQuad quad;
        MakeTemplateQuad(quad, record.data(), colour);
        EXPECT_EQ(WriteTemplateQuadGrid(out.data(), quad, xs, ys, us, vs, centre), quads);
        std::vector<uint32_t> expected((size_t)quads * 4 * kWords);
        int q = 0;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
            {
                if (!centre && x == 1 && y == 1)
                    continue;
                const Corners c{{xs[x], ys[y], xs[x + 1], ys[y + 1]}, {us[x], vs[y], us[x + 1], vs[y + 1]}};
                ReferenceQuad(expected.data() + 4 * kWords * q++, record, colour, c);
            }
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size), 0) << (centre ? "with" : "without") << " centre";
        EXPECT_TRUE(out.GuardsKept());
    }
}

TEST(TemplateQuads, AKeptTemplateIsMadeAgainWhenAnyBitOfItsRecordOrColourChanges)
{
    using namespace templatequadtests;
    std::mt19937 random(7);
    std::vector<uint32_t> record = OddTemplate(random);
    uint32_t colour = 0x80402010u;
    const Corners c = RandomCorners(random);
    KeptTemplateQuad kept;
    auto writesAsMadeAnew = [&](const std::string& after) {
        TemplateQuad fresh;
        MakeTemplateQuad(fresh, record.data(), colour);
        Guarded fromKept(1, 0), fromFresh(1, 0);
        WriteTemplateQuad(fromKept.data(), KeptTemplateQuadFor(kept, record.data(), colour), c.positions, c.uvs);
        WriteTemplateQuad(fromFresh.data(), fresh, c.positions, c.uvs);
        EXPECT_EQ(std::memcmp(fromKept.data(), fromFresh.data(), 240), 0) << after;
    };
    writesAsMadeAnew("the first use");
    writesAsMadeAnew("the same record and colour");
    colour = 0x80402011u;
    writesAsMadeAnew("a colour one bit apart");
    // One bit of each word of the record in turn, the last one included (the compared pieces
    // overlap there).
    for (int word = 0; word < kWords; ++word)
    {
        record[(size_t)word] ^= 0x00010000u;
        writesAsMadeAnew("word " + std::to_string(word));
    }
    record[4] = 0x80000000u;
    writesAsMadeAnew("-0 in the normal");
    record[4] = 0x00000000u;
    writesAsMadeAnew("+0 in the normal");
    record[14] = 0x7FC00001u;
    writesAsMadeAnew("a NaN of another payload in the tangent");
}
