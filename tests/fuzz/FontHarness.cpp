/*
 * Turns raw bytes into font work in four ways and reports what came of it. StartFontFuzzing must
 * run first, as it makes the shared texture, the scratch folder and the tiny font that change
 * lists are applied to. RunTaggedFontInput then takes the kind from the first byte and passes the
 * rest through RunFontInput to one runner. Font data and stored forms get a font of their own,
 * deleted after the run, while change lists share one font for the life of the process. The two
 * Make functions build well-formed input for seeds, and the tiny font also serves the harness
 * itself.
 */
#include "tests/fuzz/FontHarness.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/FontEngine.h"
#include "Runtime/Fonts/SystemFonts.h"
#include "Runtime/IMGUI/TextFormatStack.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "platform/apple/FontFolders.h"

namespace
{
// Lent to the short-lived fonts of RunFontFile and RunStoredForm. Being non-null also marks the
// harness as started.
Texture2D* s_Texture = nullptr;
// Kept from input to input, so its character count after a run may include characters of earlier
// change lists.
Font* s_ChangesFont = nullptr;
Texture2D* s_ChangesTexture = nullptr;
// Named after the process id, so that processes running side by side do not overwrite each other's
// font file.
std::string s_Folder;

// Builds font tables, whose numbers are stored high byte first.
class BigEndianWriter
{
public:
    // Only the low 16 bits are kept, so negative values are passed as their 16-bit form: 0xFF38
    // for -200.
    void U16(uint32_t value)
    {
        m_Bytes.push_back((uint8_t)(value >> 8));
        m_Bytes.push_back((uint8_t)value);
    }
    void U32(uint32_t value)
    {
        U16(value >> 16);
        U16(value & 0xFFFF);
    }
    // Aligns to the start of this buffer, which equals file alignment only when the whole file is
    // built in one writer.
    void Pad()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
    }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

std::vector<uint8_t> Table(std::initializer_list<uint32_t> halves)
{
    BigEndianWriter writer;
    for (uint32_t half : halves)
        writer.U16(half);
    return writer.Bytes();
}

// The caller owns the font. The runners delete theirs; s_ChangesFont is kept.
Font* NewFont()
{
    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    return font;
}

// Every code 0 to 255 at the size, one request.
void RequestAllCodes(Font& font, int32_t size, int32_t style)
{
    uint16_t codes[256];
    for (int i = 0; i < 256; ++i)
        codes[i] = (uint16_t)i;
    font.RequestCharactersInTexture(codes, 256, size, style);
    Rectf vert, uv;
    bool flipped;
    // Steps of 17 ask for 16 codes and hit both ends, 0 and 255.
    for (uint32_t code = 0; code < 256; code += 17)
    {
        font.GetCharacterInfo(code, size, style, vert, uv, flipped);
        font.GetCharacterAdvance(code, size, style);
    }
}

// The first byte sets the options and the rest is the font file. The size is 4 to 51, the top two
// bits are the rendering mode and bits 4 and 5 the style: 0xB5 (181) gives size 4 + 37 = 41, mode
// 2 and style 3.
FontFuzzReport RunFontFile(const uint8_t* data, size_t size)
{
    FontFuzzReport report;
    if (size == 0)
        return report;
    Font* font = NewFont();
    font->SetConvertCase(Font::kDynamicConvertCase);
    font->SetFontSize(4 + data[0] % 48);
    font->SetFontRenderingMode(data[0] >> 6);
    font->SetFontNames({"Fuzzed"});
    font->SetFontData(data + 1, size - 1);
    font->SetTexture(s_Texture);
    font->AfterLoad(kAfterLoadFromDisk);
    // Read before the characters are requested, so it tells what loading opened.
    report.faceOpened = !font->GetFaces().empty();
    RequestAllCodes(*font, 0, (data[0] >> 4) & 3);
    report.characters = font->GetCharacterRects().size();
    DeleteObject(font);
    return report;
}

FontFuzzReport RunStoredForm(const uint8_t* data, size_t size)
{
    FontFuzzReport report;
    Font* font = NewFont();
    dynamic_array<uint8_t> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, buffer.size());
    font->TransferRead(transfer);
    transfer.GetCachedReader().End();
    // References in memory are instance identifiers: none of them names an object here.
    font->SetTexture(font->IsDynamic() ? s_Texture : nullptr);
    font->SetFallbackFonts({});
    font->AfterLoad(kAfterLoadFromDisk);
    report.faceOpened = !font->GetFaces().empty();
    RequestAllCodes(*font, 0, 0);
    font->GetLineSpacing(32);
    font->GetFontSizeForLineSpacing(20.0f);
    // 0x10000 is the first code that does not fit in 16 bits.
    font->HasCharacter(0x10000, 0, 0);
    report.characters = font->GetCharacterRects().size();
    DeleteObject(font);
    return report;
}

// Copies the bytes because a record may start at an address not aligned for an int32_t. The caller
// must make sure that four bytes are there.
int32_t Word(const uint8_t* data)
{
    int32_t value;
    memcpy(&value, data, 4);
    return value;
}

FontFuzzReport RunFormatChanges(const uint8_t* data, size_t size)
{
    FontFuzzReport report;
    if (size < 2 || s_ChangesFont == nullptr)
        return report;
    const int32_t fontSize = data[0];
    // The length byte gives 0 to 64 units, cut to the whole units present: with 70 in an input of
    // 8 bytes, 70 % 65 = 5 is cut to (8 - 2) / 2 = 3.
    const size_t length = std::min<size_t>(data[1] % 65, (size - 2) / 2);
    std::vector<uint16_t> text(length);
    for (size_t i = 0; i < length; ++i)
        text[i] = (uint16_t)(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    std::vector<TextFormatChange> changes;
    // Takes whole records only and drops a shorter tail. Positions and lengths are passed on
    // unchecked, so they may be negative or out of order.
    for (size_t at = 2 + 2 * length; at + 24 <= size && changes.size() < 16; at += 24)
    {
        TextFormatChange change;
        change.position = Word(data + at);
        change.length = Word(data + at + 4);
        const uint32_t color = (uint32_t)Word(data + at + 8);
        change.color = ColorRGBA32((uint8_t)color, (uint8_t)(color >> 8), (uint8_t)(color >> 16), (uint8_t)(color >> 24));
        change.size = Word(data + at + 12);
        change.material = Word(data + at + 16);
        change.flags = (uint32_t)Word(data + at + 20);
        changes.push_back(change);
    }
    s_ChangesFont->RequestCharactersInTexture(text.data(), (int32_t)text.size(), fontSize, 0, changes.data(),
                                              (int32_t)changes.size());
    // Applies the same records to a format stack directly, whatever positions they name.
    TextFormatStack stack;
    stack.Init(ColorRGBA32(255, 255, 255, 255), fontSize, 0);
    for (const TextFormatChange& change : changes)
        stack.Apply(change);
    report.faceOpened = true;
    report.characters = s_ChangesFont->GetCharacterRects().size();
    return report;
}

FontFuzzReport RunFolderFile(const uint8_t* data, size_t size)
{
    FontFuzzReport report;
    // One name for every input, overwritten each time; a single font is stored under it as well as
    // a collection.
    const std::string path = s_Folder + "/Fuzzed.ttc";
    {
        // The inner block closes the stream, so the bytes are in the file before the folder is
        // scanned.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), (std::streamsize)size);
    }
    apple::SetLinuxFontFolders({s_Folder});
    BuildSystemFontMap();
    const SystemFontMap* map = GetSystemFontMap();
    // Copied here because the map is destroyed before the return.
    report.systemFaces = map->size();
    FontFaceMap faces;
    for (const auto& entry : *map)
    {
        // The face is not released in this loop; the loop over faces below does that once for each
        // entry.
        FT_FaceRec_* face = FindFace(faces, entry.first, {});
        report.faceOpened |= face != nullptr;
        if (face != nullptr)
            FT_Get_Char_Index(face, 'A');
    }
    for (auto& face : faces)
        if (face.second != nullptr)
            FT_Done_Face(face.second);
    // Back to no folders, not to the machine's: the next inputs' lookups would otherwise build the
    // map of the machine's fonts and search it for every character their own faces lack.
    DestroySystemFontMap();
    apple::SetLinuxFontFolders({});
    return report;
}
} // namespace

std::vector<uint8_t> MakeTinyTrueTypeFont()
{
    // The head table: 1000 units per em, then zero dates.
    BigEndianWriter head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0);
    head.U32(0x5F0F3CF5);
    head.U16(3);
    head.U16(1000);
    for (int i = 0; i < 4; ++i)
        head.U32(0);
    // 0xFF38 is -200, the lowest y. The 0 before the last selects the short loca form, which
    // stores offsets halved.
    for (uint32_t value : {0u, 0xFF38u, 600u, 800u, 0u, 8u, 2u, 0u, 0u})
        head.U16(value);
    // The closing 2 is the number of advance and bearing pairs in hmtx and must match it.
    const std::vector<uint8_t> hhea =
        Table({1, 0, 800, 0xFF38, 0, 600, 0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, 2});
    const std::vector<uint8_t> maxp = Table({1, 0, 2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<uint8_t> hmtx = Table({500, 0, 600, 100});
    // A format 4 map with one real segment for code 65 and the required end segment at 0xFFFF.
    // Adding the delta modulo 65536 gives the glyph: 65 + 0xFFC0 is 1, and 0xFFFF + 1 is 0, the
    // missing glyph.
    const std::vector<uint8_t> cmap =
        Table({0, 1, 3, 1, 0, 12, 4, 32, 0, 4, 4, 1, 0, 65, 0xFFFF, 0, 65, 0xFFFF, 0xFFC0, 1, 0, 0});
    // One contour of four points on the curve: a square from (100, 0) to (600, 700).
    std::vector<uint8_t> glyf = Table({1, 100, 0, 600, 700, 3, 0});
    // Flag 1 means a point on the curve with full 16-bit coordinates, so the deltas below take two
    // bytes each.
    for (int i = 0; i < 4; ++i)
        glyf.push_back(1);
    // Four x steps, then four y steps, each from the previous point: x runs 100, 100, 600, 600 and
    // y runs 0, 700, 700, 0.
    for (uint32_t delta : {100u, 0u, 500u, 0u, 0u, 700u, 0u, (uint32_t)(uint16_t)-700})
    {
        glyf.push_back((uint8_t)(delta >> 8));
        glyf.push_back((uint8_t)delta);
    }
    // 14 bytes of header, 4 flags and 16 of coordinates make 34; two zeros bring it to 36, the end
    // that loca gives.
    glyf.resize(36, 0);
    // Halved offsets: glyph 0 is empty (0 to 0) and glyph 1 spans bytes 0 to 36.
    const std::vector<uint8_t> loca = Table({0, 0, 18});
    // The strings start at 6 + 2 * 12 = 30. "Tiny" takes 8 bytes in UTF-16 and "Regular" 14,
    // starting at 8; a changed text needs new lengths here.
    std::vector<uint8_t> name = Table({0, 2, 30, 3, 1, 0x409, 1, 8, 0, 3, 1, 0x409, 2, 14, 8});
    for (const char* text : {"Tiny", "Regular"})
        for (const char* c = text; *c != 0; ++c)
        {
            name.push_back(0);
            name.push_back((uint8_t)*c);
        }

    struct Entry
    {
        const char* tag;
        const std::vector<uint8_t>* bytes;
    };
    // In order of tag, as the directory requires. The count 8 is repeated in the header fields and
    // in the first offset below.
    const Entry tables[] = {{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head.Bytes()}, {"hhea", &hhea},
                            {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp},        {"name", &name}};
    BigEndianWriter file;
    file.U32(0x00010000);
    file.U16(8);
    // The search fields follow from eight tables: 8 * 16 = 128, log2 of 8 = 3, and nothing left
    // over.
    file.U16(128);
    file.U16(3);
    file.U16(0);
    uint32_t offset = 12 + 16 * 8;
    for (const Entry& table : tables)
    {
        // Sum of the table's big-endian 32-bit words, wrapping on overflow. It runs over a
        // zero-padded copy so that the last word is whole: the 54 bytes of head become 56.
        uint32_t checksum = 0;
        std::vector<uint8_t> padded = *table.bytes;
        padded.resize((padded.size() + 3) & ~(size_t)3, 0);
        for (size_t i = 0; i < padded.size(); i += 4)
            checksum += (uint32_t)padded[i] << 24 | (uint32_t)padded[i + 1] << 16 | (uint32_t)padded[i + 2] << 8 |
                        padded[i + 3];
        file.U32((uint32_t)table.tag[0] << 24 | (uint32_t)table.tag[1] << 16 | (uint32_t)table.tag[2] << 8 |
                 (uint32_t)table.tag[3]);
        file.U32(checksum);
        file.U32(offset);
        file.U32((uint32_t)table.bytes->size());
        // The directory holds the unpadded length, but the offset moves by the padded one. The
        // loop below must pad in the same way and keep the same order, or the offsets miss their
        // tables.
        offset += (uint32_t)padded.size();
    }
    for (const Entry& table : tables)
    {
        file.Bytes().insert(file.Bytes().end(), table.bytes->begin(), table.bytes->end());
        file.Pad();
    }
    return file.Bytes();
}

std::vector<uint8_t> MakeFormatChangesInput(uint8_t size, const std::vector<uint16_t>& text,
                                            const std::vector<std::vector<int32_t>>& changes)
{
    // The text must have at most 64 units. The reader takes this byte modulo 65, so 70 would be
    // read as 5 and the remaining units as change records.
    std::vector<uint8_t> input = {size, (uint8_t)text.size()};
    for (uint16_t unit : text)
    {
        input.push_back((uint8_t)unit);
        input.push_back((uint8_t)(unit >> 8));
    }
    for (const std::vector<int32_t>& change : changes)
        for (size_t i = 0; i < 6; ++i)
        {
            // A short record is filled up with zeros; words after the sixth are ignored.
            const int32_t word = i < change.size() ? change[i] : 0;
            uint8_t bytes[4];
            memcpy(bytes, &word, 4);
            input.insert(input.end(), bytes, bytes + 4);
        }
    return input;
}

void StartFontFuzzing()
{
    if (s_Texture != nullptr)
        return;
    // The classes must be registered before the textures and the font below are created.
    if (!IsEngineProcessSetUp())
    {
        EngineProcessSetup();
        RegisterAllClasses();
        RunClassRegistrations();
        RunClassInitHooks();
    }
    s_Texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    s_Texture->Reset();
    s_Folder = (std::filesystem::temp_directory_path() / ("ormel-font-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(s_Folder);
    // The machine's fonts stay out of every lookup.
    apple::SetLinuxFontFolders({});

    const std::vector<uint8_t> tiny = MakeTinyTrueTypeFont();
    s_ChangesFont = NewFont();
    s_ChangesFont->SetConvertCase(Font::kDynamicConvertCase);
    s_ChangesFont->SetFontSize(12);
    s_ChangesFont->SetFontNames({"Tiny"});
    s_ChangesFont->SetFontData(tiny.data(), tiny.size());
    s_ChangesTexture =
        static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    s_ChangesTexture->Reset();
    // A texture of its own keeps this lasting font's glyphs apart from what the other runners
    // draw.
    s_ChangesFont->SetTexture(s_ChangesTexture);
    s_ChangesFont->AfterLoad(kAfterLoadFromDisk);
}

FontFuzzReport RunFontInput(FontFuzzInput input, const uint8_t* data, size_t size)
{
    switch (input)
    {
        case kFontFileBytes:
            return RunFontFile(data, size);
        case kFontStoredForm:
            return RunStoredForm(data, size);
        case kFontFormatChanges:
            return RunFormatChanges(data, size);
        case kFontFolderFile:
            return RunFolderFile(data, size);
        // Reached only by a direct call with another value; the tagged form reduces its byte below
        // the count first.
        default:
            return FontFuzzReport();
    }
}

FontFuzzReport RunTaggedFontInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return FontFuzzReport();
    // A first byte of 6 picks 6 % 4 = 2, the change list. A lone tag byte still runs its kind,
    // with an empty input.
    return RunFontInput((FontFuzzInput)(data[0] % kFontFuzzInputCount), data + 1, size - 1);
}
