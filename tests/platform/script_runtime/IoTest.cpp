// System.IO: MemoryStream over growable and given buffers, Stream's defaults through
// script subclasses, reading text with StringReader and TextReader, and whole files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/script_runtime/corlib/IO/File.h"
#include "platform/script_runtime/corlib/IO/MemoryStream.h"
#include "platform/script_runtime/corlib/IO/TextReader.h"
#include "tests/platform/script_runtime/CollectionsTestSupport.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

// A stream that overrides only Read and Write: its bytes count up from `next`, and what
// is written adds up in `sum`.
struct CountingStream : Stream {
    // The next byte to hand out; reading stops before `end`, so 250 and 252 give two bytes.
    int32_t next;
    int32_t end;
    // Not set by the tests before writing, which rely on New leaving it at zero.
    int32_t sum;
    // Gives fewer bytes than asked for when the range runs out, and 0 once it is used up. The
    // base's ReadByte turns that 0 into -1.
    int32_t Read(Array<uint8_t>* buffer, int32_t offset, int32_t count) {
        int32_t n = 0;
        for (; n < count && next < end; ++n) (*buffer)[offset + n] = static_cast<uint8_t>(next++);
        return n;
    }
    void Write(Array<uint8_t>* buffer, int32_t offset, int32_t count) {
        for (int32_t i = 0; i < count; ++i) sum += (*buffer)[offset + i];
    }
    BREVIX_CLASS(CountingStream)
};

// The base's method names together with kMethodVirtual let calls made through a Stream pointer
// arrive here. Members that are not described keep the base's behaviour.
BREVIX_DEFINE_CLASS(CountingStream, Stream, kImage, "Tests.IO", "CountingStream", kTypePublic) {
    d.AddMethod<&CountingStream::Read>("Read", kMethodPublic | kMethodVirtual, {"buffer", "offset", "count"});
    d.AddMethod<&CountingStream::Write>("Write", kMethodPublic | kMethodVirtual, {"buffer", "offset", "count"});
}

// A reader that overrides only Peek and Read, over a string.
struct CharSource : TextReader {
    // Must be set before the first Peek or Read, since both use its length straight away.
    String* text;
    // Index of the next character. It belongs to the current text, so it has to go back to 0 when
    // the text is replaced.
    int32_t pos;
    // Looks without advancing. UTF-16 units are never negative, so -1 is free to mean the end.
    int32_t Peek() { return pos < text->length ? text->chars[pos] : -1; }
    // Advances only when there is a character, so reading at the end again and again keeps giving
    // -1.
    int32_t Read() { return pos < text->length ? text->chars[pos++] : -1; }
    BREVIX_CLASS(CharSource)
};

BREVIX_DEFINE_CLASS(CharSource, TextReader, kImage, "Tests.IO", "CharSource", kTypePublic) {
    d.AddMethod<&CharSource::Peek>("Peek", kMethodPublic | kMethodVirtual);
    d.AddMethod<&CharSource::Read>("Read", kMethodPublic | kMethodVirtual);
}

namespace {

// An empty list gives an array of length 0, not null; the File test writes an empty file that way.
Array<uint8_t>* Bytes(std::initializer_list<uint8_t> values) {
    Array<uint8_t>* array = NewArray<uint8_t>(values.size());
    std::copy(values.begin(), values.end(), array->begin());
    return array;
}

// Copies into a vector, so that expectations compare by value and print the bytes when they
// differ. The array must not be null.
std::vector<uint8_t> Contents(Array<uint8_t>* array) { return {array->begin(), array->end()}; }

} // namespace

TEST(MemoryStream, WritesReadsSeeksAndGrows) {
    MemoryStream* s = MemoryStream::Create();
    EXPECT_TRUE(s->get_CanRead() && s->get_CanWrite() && s->get_CanSeek());
    // Offset 1 and count 3 refer to the source array, so 2, 3 and 4 are written at the start of
    // the stream.
    s->Write(Bytes({1, 2, 3, 4, 5}), 1, 3);
    EXPECT_EQ(s->get_Length(), 3);
    EXPECT_EQ(s->get_Position(), 3);
    EXPECT_EQ(s->get_Capacity(), 256); // the first growth
    s->WriteByte(9);
    EXPECT_EQ(Contents(s->ToArray()), (std::vector<uint8_t>{2, 3, 4, 9}));

    // Four bytes are stored, so three back from the end is index 1, where the 3 lies.
    EXPECT_EQ(s->Seek(-3, SeekOrigin::End), 1);
    EXPECT_EQ(s->ReadByte(), 3);
    // The read above moved the position to 2, and one further is 3, the last byte.
    EXPECT_EQ(s->Seek(1, SeekOrigin::Current), 3);
    EXPECT_EQ(s->ReadByte(), 9);
    EXPECT_EQ(s->ReadByte(), -1);
    s->set_Position(0);
    Array<uint8_t>* into = NewArray<uint8_t>(6);
    // The offset shifts the target, not the source: four bytes land in slots 1 to 4, while slots 0
    // and 5 keep their zeros.
    EXPECT_EQ(s->Read(into, 1, 5), 4); // only what there is
    EXPECT_EQ(Contents(into), (std::vector<uint8_t>{0, 2, 3, 4, 9, 0}));
    // At the end a block read gives 0 and raises nothing, unlike ReadByte, which marks the end
    // with -1.
    EXPECT_EQ(s->Read(into, 0, 6), 0);

    // Writing past the end leaves zeros in the gap, also where old bytes were.
    s->SetLength(1);
    // Shortening pulls a position that now lies past the end back to the new length, here from 4
    // to 1.
    EXPECT_EQ(s->get_Position(), 1);
    // Seeking past the end is allowed. The write that follows is what extends the stream, from
    // length 1 to 4.
    s->Seek(3, SeekOrigin::Begin);
    s->WriteByte(7);
    // Indexes 1 and 2 held 3 and 4 before the stream was shortened. They must read as zero now, so
    // stale buffer contents may not show through.
    EXPECT_EQ(Contents(s->ToArray()), (std::vector<uint8_t>{2, 0, 0, 7}));
    s->SetLength(6);
    EXPECT_EQ(Contents(s->ToArray()), (std::vector<uint8_t>{2, 0, 0, 7, 0, 0}));

    // Growth past the first buffer keeps everything; byte by byte stays cheap.
    EXPECT_EQ(s->get_Position(), 4); // a longer length leaves the position
    // Without this the position would still be 4, and the loop would overwrite the last two zeros
    // and end at length 5004 instead of 5006.
    s->Seek(0, SeekOrigin::End);
    for (int i = 0; i < 5000; ++i) s->WriteByte(static_cast<uint8_t>(i));
    EXPECT_EQ(s->get_Length(), 5006);
    EXPECT_GE(s->get_Capacity(), 5006);
    // Six bytes came before the loop, so index 5005 holds the value of i = 4999, cut to a byte:
    // 4999 - 19 * 256 = 135.
    EXPECT_EQ((*s->ToArray())[5005], static_cast<uint8_t>(4999));
    EXPECT_EQ(s->GetBuffer(), s->_buffer);
    // A capacity equal to the length is the smallest one accepted. The buffer then has exactly
    // that size, so it is fetched anew below, and the 7 written earlier must still be at index 3.
    s->set_Capacity(5006);
    EXPECT_EQ(s->GetBuffer()->Count(), 5006);
    EXPECT_EQ((*s->GetBuffer())[3], 7);
}

TEST(MemoryStream, OverAGivenBufferWritesInPlaceAndCannotGrow) {
    Array<uint8_t>* data = Bytes({10, 20, 30});
    MemoryStream* s = MemoryStream::Create(data);
    EXPECT_EQ(s->get_Length(), 3);
    EXPECT_EQ(s->ReadByte(), 10);
    // The read before it left the position at 1, so this replaces the 20 in the middle.
    s->WriteByte(99);
    EXPECT_EQ((*data)[1], 99); // the caller's array
    // A fixed buffer may be shortened; just growing it is refused. The position stays at 2, the
    // new end.
    s->SetLength(2);
    EXPECT_EQ(Contents(s->ToArray()), (std::vector<uint8_t>{10, 99}));
    struct Case {
        const char* what;
        std::function<void()> call;
        Class* klass;
    };
    Class* notSupported = NotSupportedException::StaticClass();
    // The position is 2 and the array holds 3, so three more bytes would need room for 5, and a
    // length of 4 is one too many. GetBuffer is refused with another exception class, because this
    // stream was made over a caller's array.
    const Case cases[] = {
        {"write past the buffer", [&] { s->Write(Bytes({1, 2, 3}), 0, 3); }, notSupported},
        {"length past the buffer", [&] { s->SetLength(4); }, notSupported},
        {"other capacity", [&] { s->set_Capacity(10); }, notSupported},
        {"buffer", [&] { s->GetBuffer(); }, UnauthorizedAccessException::StaticClass()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The calls are stored as functions and run only inside RaisedBy, which catches the script
        // exception and reports its class, message and parameter name.
        EXPECT_EQ(RaisedBy(c.call).klass, c.klass);
    }
    EXPECT_EQ(RaisedBy([&] { s->Write(Bytes({1, 2, 3}), 0, 3); }).message, "Memory stream is not expandable.");
    EXPECT_EQ(RaisedBy([] { MemoryStream::Create(nullptr); }).klass, ArgumentNullException::StaticClass());
}

TEST(MemoryStream, BadArgumentsAndClosedStreams) {
    MemoryStream* s = MemoryStream::Create(Bytes({1, 2, 3}));
    Array<uint8_t>* buffer = NewArray<uint8_t>(4);
    struct Case {
        const char* what;
        std::function<void()> call;
        Class* klass;
        const char* paramName;
    };
    Class* outOfRange = ArgumentOutOfRangeException::StaticClass();
    // Bad single values are reported as out of range. Offset 2 and count 3 are each acceptable for
    // an array of 4 but reach 5 together, which is a plain ArgumentException. Seeking before the
    // start is an IOException, although setting a negative position is out of range. The stream
    // holds three bytes, so a capacity of 2 would cut off data.
    const Case cases[] = {
        {"null buffer", [&] { s->Read(nullptr, 0, 1); }, ArgumentNullException::StaticClass(), "buffer"},
        {"negative offset", [&] { s->Read(buffer, -1, 1); }, outOfRange, "offset"},
        {"negative count", [&] { s->Write(buffer, 0, -1); }, outOfRange, "count"},
        {"count past the array", [&] { s->Read(buffer, 2, 3); }, ArgumentException::StaticClass(), ""},
        {"before the start", [&] { s->Seek(-1, SeekOrigin::Begin); }, IOException::StaticClass(), ""},
        {"back past the start", [&] { s->Seek(-10, SeekOrigin::Current); }, IOException::StaticClass(), ""},
        {"unknown origin", [&] { s->Seek(0, static_cast<SeekOrigin>(7)); }, ArgumentException::StaticClass(), ""},
        {"negative position", [&] { s->set_Position(-1); }, outOfRange, "value"},
        {"huge length", [&] { s->SetLength(int64_t{1} << 40); }, outOfRange, "value"},
        {"capacity below length", [&] { s->set_Capacity(2); }, outOfRange, "value"},
        {"negative capacity", [] { MemoryStream::Create(-1); }, outOfRange, "capacity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raised r = RaisedBy(c.call);
        EXPECT_EQ(r.klass, c.klass);
        EXPECT_EQ(r.paramName, c.paramName);
    }

    s->Close();
    EXPECT_FALSE(s->get_CanRead() || s->get_CanWrite() || s->get_CanSeek());
    // Even members that merely report state raise once the stream is closed, apart from the three
    // Can properties above, which turn false.
    const std::function<void()> closed[] = {
        [&] { s->Read(buffer, 0, 1); },  [&] { s->ReadByte(); },    [&] { s->Write(buffer, 0, 1); },
        [&] { s->WriteByte(1); },        [&] { s->get_Length(); },  [&] { s->get_Position(); },
        [&] { s->set_Position(0); },     [&] { s->Seek(0, SeekOrigin::Begin); }, [&] { s->SetLength(0); },
        [&] { s->get_Capacity(); },
    };
    for (const auto& call : closed) {
        Raised r = RaisedBy(call);
        EXPECT_EQ(r.klass, ObjectDisposedException::StaticClass());
        EXPECT_EQ(r.message, "Cannot access a closed Stream.");
    }
    EXPECT_EQ(Contents(s->ToArray()), (std::vector<uint8_t>{1, 2, 3})); // still answers

    // Disposing through IDisposable closes too.
    MemoryStream* other = MemoryStream::Create();
    // Goes through the interface rather than through Close, and must leave the stream in the same
    // state.
    DisposeObject(other);
    EXPECT_EQ(RaisedBy([&] { other->WriteByte(1); }).klass, ObjectDisposedException::StaticClass());
}

TEST(Stream, CallsReachTheOverridesAndTheDefaults) {
    // Through the base, a MemoryStream answers as itself.
    Stream* stream = MemoryStream::Create();
    stream->Write(Bytes({4, 5, 6}), 0, 3);
    // Writing left the position at 3, so without going back the next read would find the end.
    EXPECT_EQ(stream->Seek(0, SeekOrigin::Begin), 0);
    EXPECT_EQ(stream->ReadByte(), 4);
    EXPECT_EQ(stream->get_Length(), 3);
    stream->set_Position(2);
    EXPECT_EQ(stream->get_Position(), 2);
    stream->Dispose();
    EXPECT_EQ(RaisedBy([&] { stream->ReadByte(); }).klass, ObjectDisposedException::StaticClass());

    // A subclass with only Read and Write gets ReadByte and WriteByte from them.
    auto* counting = New<CountingStream>();
    // Values above 127 show that ReadByte returns the byte unsigned: 250 must not become -6.
    counting->next = 250;
    counting->end = 252;
    Stream* base = counting;
    EXPECT_EQ(base->ReadByte(), 250);
    EXPECT_EQ(base->ReadByte(), 251);
    // Read now returns 0, and the default ReadByte reports that as the end.
    EXPECT_EQ(base->ReadByte(), -1);
    // The default WriteByte passes its byte to Write, so 40 and 2 add up to 42 in the override.
    base->WriteByte(40);
    base->WriteByte(2);
    EXPECT_EQ(counting->sum, 42);
    base->Close(); // the default Dispose(bool) does nothing, and nothing fails
    // What it does not override is reported, not followed into nothing.
    EXPECT_EQ(RaisedBy([&] { base->get_Length(); }).klass, NotImplementedException::StaticClass());
    EXPECT_TRUE(ClassIsSubclassOf(MemoryStream::StaticClass(), IDisposable::StaticClass()));
    EXPECT_TRUE(Stream::StaticClass()->flags & kTypeAbstract);
}

TEST(StringReader, ReadsLinesWithEveryLineEnd) {
    // Three kinds of line end appear: \n, \r\n and a lone \r. The pair \r\n ends one line, while
    // \n\n leaves an empty line between d and e.
    StringReader* reader = StringReader::Create(NewStringUtf8("a\nb\r\nc\rd\n\ne"));
    // The loop below ends on null. An empty line is a string of length 0 and not null, so it does
    // not stop the reading early.
    std::vector<std::string> lines;
    while (String* line = reader->ReadLine()) lines.push_back(ToUtf8(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    EXPECT_EQ(reader->Peek(), -1);
    EXPECT_EQ(reader->ReadLine(), nullptr);
    // At the end ReadToEnd gives an empty string where ReadLine gives null.
    EXPECT_EQ(ToUtf8(reader->ReadToEnd()), "");

    // The same text through the base's own line reading, over a source that has only
    // Peek and Read; a trailing line end makes no extra empty line.
    auto* source = New<CharSource>();
    // Ends in \r\n where the text above does not, yet must yield the same six lines.
    source->text = NewStringUtf8("a\nb\r\nc\rd\n\ne\r\n");
    TextReader* base = source;
    std::vector<std::string> baseLines;
    while (String* line = base->ReadLine()) baseLines.push_back(ToUtf8(line));
    EXPECT_EQ(baseLines, lines);
    source->text = NewStringUtf8("xyz");
    // The source keeps its own index, which stands at the end of the previous text.
    source->pos = 0;
    Array<char16_t>* chars = NewArray<char16_t>(2);
    // The base fills a block by way of the source's single-character reading. Taking x and y
    // leaves z for ReadToEnd.
    EXPECT_EQ(base->Read(chars, 0, 2), 2);
    EXPECT_EQ((*chars)[1], u'y');
    EXPECT_EQ(ToUtf8(base->ReadToEnd()), "z");
}

TEST(StringReader, ReadsCharactersAndBlocksUntilClosed) {
    // The accented letter is a single UTF-16 unit, so the text has five characters.
    String* text = NewStringUtf8("kart\u00e9");
    StringReader* reader = StringReader::Create(text);
    // Peek leaves the k in place, so the Read after it returns the same character.
    EXPECT_EQ(reader->Peek(), u'k');
    EXPECT_EQ(reader->Read(), u'k');
    Array<char16_t>* buffer = NewArray<char16_t>(8);
    // Two characters go to slots 1 and 2, leaving the last two of the text unread.
    EXPECT_EQ(reader->Read(buffer, 1, 2), 2);
    EXPECT_EQ((*buffer)[1], u'a');
    EXPECT_EQ((*buffer)[2], u'r');
    EXPECT_EQ(ToUtf8(reader->ReadToEnd()), "t\u00e9");
    EXPECT_EQ(reader->Read(), -1);
    // A block read marks the end with 0, a single read with -1.
    EXPECT_EQ(reader->Read(buffer, 0, 8), 0);
    // Compares pointers: reading all of an untouched reader returns the given string object and
    // not a copy.
    EXPECT_EQ(StringReader::Create(text)->ReadToEnd(), text); // the whole string is itself

    TextReader* base = StringReader::Create(NewStringUtf8("line"));
    EXPECT_EQ(ToUtf8(base->ReadLine()), "line"); // through the base, the override answers
    // Offset 5 plus count 4 makes 9, more than the buffer's 8.
    EXPECT_EQ(RaisedBy([&] { reader->Read(buffer, 5, 4); }).klass, ArgumentException::StaticClass());
    // A count of 0 does not excuse a null buffer; the null check applies regardless.
    EXPECT_EQ(RaisedBy([&] { reader->Read(nullptr, 0, 0); }).klass, ArgumentNullException::StaticClass());
    EXPECT_EQ(RaisedBy([] { StringReader::Create(nullptr); }).klass, ArgumentNullException::StaticClass());

    reader->Close();
    // Lambdas have a type of their own each, so they are wrapped in std::function to share one
    // list.
    for (const std::function<void()>& call : {std::function<void()>([&] { reader->Peek(); }),
                                              std::function<void()>([&] { reader->Read(); }),
                                              std::function<void()>([&] { reader->ReadLine(); }),
                                              std::function<void()>([&] { reader->ReadToEnd(); }),
                                              std::function<void()>([&] { reader->Read(buffer, 0, 1); })}) {
        Raised r = RaisedBy(call);
        EXPECT_EQ(r.klass, ObjectDisposedException::StaticClass());
        EXPECT_EQ(r.message, "Cannot read from a closed TextReader.");
    }
    StringReader* disposed = StringReader::Create(text);
    // Disposing through the interface has to close the reader just as Close does.
    DisposeObject(disposed);
    EXPECT_EQ(RaisedBy([&] { disposed->Read(); }).klass, ObjectDisposedException::StaticClass());
}

TEST(File, WritesReadsMovesAndReportsWhatFails) {
    // Must be a writable array: mkdtemp replaces the X's in place with the name of the folder it
    // creates.
    char pattern[] = "/tmp/brevix-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Builds a new script string on each call, so the names used below all lie in this test's own
    // folder.
    auto path = [&](const char* name) { return NewStringUtf8(folder + "/" + name); };

    File::WriteAllBytes(path("a"), Bytes({1, 2, 3}));
    EXPECT_TRUE(File::Exists(path("a")));
    EXPECT_FALSE(File::Exists(NewStringUtf8(folder))) << "a folder is no file";
    // A null path is answered with false, whereas reading from an empty path raises.
    EXPECT_FALSE(File::Exists(nullptr));
    EXPECT_EQ(Contents(File::ReadAllBytes(path("a"))), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(FileInfo::Create(path("a"))->get_Length(), 3);
    File::WriteAllBytes(path("b"), Bytes({9}));
    // The last argument allows replacing. File b held the single byte 9 and must afterwards hold
    // a's three bytes, with nothing left of its own.
    File::Move(path("a"), path("b"), true);
    EXPECT_FALSE(File::Exists(path("a")));
    EXPECT_EQ(Contents(File::ReadAllBytes(path("b"))), (std::vector<uint8_t>{1, 2, 3})) << "replaced whole";
    File::Delete(path("a"));  // gone already: no error

    struct Case {
        const char* what;
        std::function<void()> call;
        Class* klass;
    };
    // An empty file is the target of the refused move below. Its contents are read once more at
    // the end, so a move that replaced it before failing would show.
    File::WriteAllBytes(path("c"), Bytes({}));
    // The names none, d and e are never created. A folder that exists but is read as a file is an
    // access error, while a missing folder on the way to a file is reported as a missing file.
    // Moving b onto c leaves out the replace argument, so the existing target makes it fail; a
    // missing source fails even with replacing allowed.
    const Case cases[] = {
        {"read a missing file", [&] { File::ReadAllBytes(path("none")); }, FileNotFoundException::StaticClass()},
        {"read a folder", [&] { File::ReadAllBytes(NewStringUtf8(folder)); }, UnauthorizedAccessException::StaticClass()},
        {"write into a missing folder", [&] { File::WriteAllBytes(path("none/x"), Bytes({1})); },
         FileNotFoundException::StaticClass()},
        {"write null bytes", [&] { File::WriteAllBytes(path("d"), nullptr); }, ArgumentNullException::StaticClass()},
        {"move onto a file", [&] { File::Move(path("b"), path("c")); }, IOException::StaticClass()},
        {"move a missing file", [&] { File::Move(path("none"), path("e"), true); }, FileNotFoundException::StaticClass()},
        {"length of a missing file", [&] { FileInfo::Create(path("none"))->get_Length(); },
         FileNotFoundException::StaticClass()},
        {"empty path", [&] { File::ReadAllBytes(NewStringUtf8("")); }, ArgumentException::StaticClass()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RaisedBy(c.call).klass, c.klass);
    }
    EXPECT_EQ(Contents(File::ReadAllBytes(path("c"))), (std::vector<uint8_t>{})) << "a refused move leaves the target";
    // Takes the leftover files b and c along with the folder.
    std::filesystem::remove_all(folder);
}
} // namespace rtest
