/*
 * Walks a byte array of UTF-8 text from front to back and hands it out as single lines, as a
 * dictionary of key=value lines, or as one table row per call. ReadLine does the stepping: it
 * moves mOffset, and ReadDictionary and ReadCSV draw their lines through it, so mixed calls
 * continue where the last one stopped. ReadCSV gathers its row in the static mTemp, which the
 * readers share, so a row must be used or copied before the next ReadCSV call on whichever reader.
 * Damage in a table is kept in mError with its line number, and ReadCSV answers null while it is
 * set.
 */
#include "game/uikit/ByteReader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/Encoding.h"

namespace Game
{
namespace bytereader_detail
{
// Backslash and n become a line feed, as the tables write line breaks.
std::u16string Unescaped(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A backslash cannot itself be escaped: two backslashes and an n give one backslash and a
        // line feed. One at the very end of the text is copied as it is.
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n')
        {
            out += u'\n';
            ++i;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

// Text made only of white space gives an empty string, because the second loop stops at begin.
std::u16string Trimmed(std::u16string_view text)
{
    auto space = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0; };
    size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    return std::u16string(text.substr(begin, end - begin));
}

// A quoted cell: every doubled quote made single.
std::u16string Unquoted(std::u16string_view cell)
{
    std::u16string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i)
    {
        // Of a pair the first quote is kept and the second skipped, so a""b becomes a"b.
        out += cell[i];
        if (cell[i] == u'"' && i + 1 < cell.size() && cell[i + 1] == u'"')
            ++i;
    }
    return out;
}
} // namespace bytereader_detail

BetterList<brevix::String*>* ByteReader::mTemp;

void ByteReader::ctor_asset(OrmelEngine::TextAsset* asset)
{
    mBuffer = brevix::NotNull(asset)->get_bytes();
}

ByteReader* ByteReader::Create(brevix::Array<uint8_t>* bytes)
{
    auto* reader = brevix::New<ByteReader>();
    reader->ctor(bytes);
    return reader;
}

ByteReader* ByteReader::Open(brevix::String* path)
{
    // Null stands for a missing path as well as for a file that cannot be opened.
    if (path == nullptr)
        return nullptr;
    // Binary mode keeps the bytes as stored, line breaks included, since ReadLine and LineAt look
    // for both kinds of break themselves.
    std::ifstream in(brevix::ToUtf8(path), std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* buffer = brevix::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer->begin());
    return Create(buffer);
}

// Null means the end of the data, while an empty line read without skipping is an empty string.
// Looking at single bytes cannot cut a character in two: in UTF-8 the bytes of a multi-byte
// character are 128 or more.
brevix::String* ByteReader::ReadLine(bool skipEmptyLines)
{
    if (mBuffer == nullptr)
        return nullptr;
    const int32_t max = mBuffer->Count();
    // Skips more than line breaks: tabs and other control bytes at the start of a line go too, but
    // a space (32) stays.
    if (skipEmptyLines)
        while (mOffset < max && (*mBuffer)[mOffset] < 32)
            ++mOffset;
    if (mOffset >= max)
    {
        mOffset = max;
        return nullptr;
    }
    // Set after the skipping, so that LineAt(mLineStart) names the line the text is on and not a
    // blank one before it.
    mLineStart = mOffset;
    int32_t end = mOffset;
    while (end < max && (*mBuffer)[end] != '\n' && (*mBuffer)[end] != '\r')
        ++end;
    brevix::String* line = brevix::Encoding::get_UTF8()->GetString(mBuffer, mOffset, end - mOffset);
    // Steps over one break byte: in "ab\ncd" end is 2 and the next read starts at 3. A last line
    // without a break leaves the offset at max.
    mOffset = end < max ? end + 1 : max;
    return line;
}

brevix::Dictionary<brevix::String*, brevix::String*>* ByteReader::ReadDictionary()
{
    using namespace bytereader_detail;
    auto* dict = brevix::Dictionary<brevix::String*, brevix::String*>::Create();
    while (get_canRead())
    {
        brevix::String* line = ReadLine();
        if (line == nullptr)
            break;
        std::u16string_view text = line->View();
        if (text.starts_with(u"//"))
            continue;
        const size_t equals = text.find(u'=');
        // Lines without an equals sign, or with their first one at either end, are passed over.
        // Only the first one splits, so a=b=c gives the key a and the value b=c.
        if (equals == std::u16string_view::npos || equals == 0 || equals + 1 == text.size())
            continue;
        std::u16string key = Trimmed(text.substr(0, equals));
        // Trimming comes before unescaping, so a line feed written as an escape at the end of a
        // value survives.
        std::u16string value = Unescaped(Trimmed(text.substr(equals + 1)));
        // A key that comes again replaces the earlier value.
        dict->set_Item(brevix::NewString(key), brevix::NewString(value));
    }
    return dict;
}

int32_t ByteReader::LineAt(int32_t offset)
{
    int32_t line = 1;
    const int32_t end = mBuffer == nullptr ? 0 : std::min(offset, mBuffer->Count());
    for (int32_t i = 0; i < end; ++i)
    {
        const uint8_t b = (*mBuffer)[i];
        // A carriage return and line feed pair is one line break; either alone is one too.
        if (b == '\n' || (b == '\r' && (i + 1 >= mBuffer->Count() || (*mBuffer)[i + 1] != '\n')))
            ++line;
    }
    return line;
}

BetterList<brevix::String*>* ByteReader::ReadCSV()
{
    using namespace bytereader_detail;
    if (mTemp == nullptr)
        mTemp = BetterList<brevix::String*>::Create();
    // Emptied before the error check, so a row handed out earlier is gone even when this call
    // answers null.
    mTemp->Clear();
    if (mError != nullptr)
        return nullptr;
    std::u16string line;
    bool insideQuotes = false;
    size_t wordStart = 0;
    int32_t quoteLine = 0; // the line where the open quoted cell began
    // Called only after a line has been read, so mBuffer is not null here. Drops the cells
    // gathered so far and moves to the end, so that no half row gets out and no later read starts
    // in the middle of the damage.
    auto damaged = [&](int32_t atLine, const char* what) -> BetterList<brevix::String*>* {
        mTemp->Clear();
        mError = brevix::NewStringUtf8("line " + std::to_string(atLine) + ": " + what);
        mOffset = mBuffer->Count();
        return nullptr;
    };
    while (get_canRead())
    {
        if (insideQuotes)
        {
            brevix::String* next = ReadLine(false);
            if (next == nullptr)
                return damaged(quoteLine, "a quoted cell is never closed");
            line += u'\n';
            // The line joins the open cell and wordStart stays, so the scan below goes over the
            // cell again from its first character.
            line += Unescaped(next->View());
        }
        else
        {
            brevix::String* next = ReadLine(true);
            // Only bytes below 32 were left: the table ends here without an error.
            if (next == nullptr)
                return nullptr;
            line = Unescaped(next->View());
            wordStart = 0;
        }
        for (size_t i = wordStart, imax = line.size(); i < imax; ++i)
        {
            const char16_t ch = line[i];
            if (ch == u',')
            {
                if (!insideQuotes)
                {
                    // Two commas in a row give an empty cell.
                    mTemp->Add(brevix::NewString(std::u16string_view(line).substr(wordStart, i - wordStart)));
                    wordStart = i + 1;
                }
            }
            else if (ch == u'"')
            {
                if (insideQuotes)
                {
                    // A closing quote at the end of the text ends the row as well.
                    if (i + 1 >= imax)
                    {
                        mTemp->Add(brevix::NewString(Unquoted(std::u16string_view(line).substr(wordStart, i - wordStart))));
                        return mTemp;
                    }
                    if (line[i + 1] != u'"')
                    {
                        if (line[i + 1] != u',')
                            return damaged(LineAt(mLineStart), "text follows a closing quote");
                        mTemp->Add(brevix::NewString(Unquoted(std::u16string_view(line).substr(wordStart, i - wordStart))));
                        insideQuotes = false;
                        // Skips the comma after the closing quote. In "a",b the quote is at 2, i
                        // moves to 3 and wordStart to 4, where b begins.
                        ++i;
                        wordStart = i + 1;
                    }
                    else
                    {
                        // A doubled quote belongs to the cell; its second half is skipped here so
                        // it is not taken for the closing one, and Unquoted joins the two later.
                        ++i;
                    }
                }
                else
                {
                    // Only a cell's first character may open a quote; one further in would
                    // swallow the rest of the table as one cell.
                    if (i != wordStart)
                        return damaged(LineAt(mLineStart), "a quote inside an unquoted cell");
                    wordStart = i + 1;
                    insideQuotes = true;
                    // Kept apart because mLineStart moves on with every further line of the cell,
                    // while the error should name the line where it opened.
                    quoteLine = LineAt(mLineStart);
                }
            }
        }
        if (insideQuotes && get_canRead())
            continue;
        if (insideQuotes)
            return damaged(quoteLine, "a quoted cell is never closed");
        // Nothing is added after a last comma: "a,b," gives two cells, so rows of one table can
        // differ in length.
        if (wordStart < line.size())
        {
            mTemp->Add(brevix::NewString(std::u16string_view(line).substr(wordStart)));
        }
        return mTemp;
    }
    return nullptr;
}

BREVIX_DEFINE_CLASS(ByteReader, brevix::Object, kGameImage, "", "ByteReader", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ByteReader;
    d.AddField("mBuffer", &Self::mBuffer, kFieldPrivate);
    d.AddField("mOffset", &Self::mOffset, kFieldPrivate);
    d.AddField("mError", &Self::mError, kFieldPrivate);
    d.AddStaticField("mTemp", &Self::mTemp, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPublic, {"bytes"});
    d.AddCtor<&Self::ctor_asset>(kMethodPublic, {"asset"});
    d.AddMethod<&Self::Open>("Open", kMethodPublic | kMethodStatic, {"path"});
    d.AddMethod<&Self::get_canRead>("get_canRead", kMethodPublic | kMethodSpecialName);
    // The casts pick one of the two ReadLine overloads, whose bare name would be ambiguous;
    // scripts see both under the same name.
    d.AddMethod<static_cast<String* (Self::*)()>(&Self::ReadLine)>("ReadLine", kMethodPublic);
    d.AddMethod<static_cast<String* (Self::*)(bool)>(&Self::ReadLine)>("ReadLine", kMethodPublic, {"skipEmptyLines"});
    d.AddMethod<&Self::ReadDictionary>("ReadDictionary", kMethodPublic);
    d.AddMethod<&Self::ReadCSV>("ReadCSV", kMethodPublic);
}
} // namespace Game
