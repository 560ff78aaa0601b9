// System.IO.TextReader and StringReader.
#include "platform/script_runtime/corlib/IO/TextReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"

namespace brevix {

namespace {

// A line from a source of characters (`read` and `peek` answer -1 at the end): null when
// the source is already at its end.
template <class ReadChar, class PeekChar>
String* ReadLineFrom(ReadChar read, PeekChar peek) {
    std::u16string line;
    // The first read tells an empty line from the end of the source: "\n" gives "" and then null.
    // Text without a closing line end still counts as a line, so "a\nb" gives "a", "b" and null.
    int32_t c = read();
    if (c < 0) return nullptr;
    for (; c >= 0; c = read()) {
        if (c == u'\r' || c == u'\n') {
            // Takes the second half of "\r\n" too, so "a\r\nb" gives "a" and "b". With a peek that
            // answers -1, as the base Peek does, the '\n' stays behind and the next call returns
            // an empty line.
            if (c == u'\r' && peek() == u'\n') read();
            break;
        }
        line.push_back(static_cast<char16_t>(c));
    }
    return NewString(line);
}

void CheckBuffer(Array<char16_t>* buffer, int32_t index, int32_t count) {
    if (buffer == nullptr) RaiseArgumentNull("buffer");
    CheckRange(buffer->Count(), index, count);
}

// The bodies of TextReader's own virtual members, which subclasses may override.
struct TextReaderDefaults {
    // Without overrides the reader behaves as an empty source.
    static int32_t Peek(TextReader*) { return -1; }
    static int32_t Read(TextReader*) { return -1; }
    static int32_t ReadBlock(TextReader* self, Array<char16_t>* buffer, int32_t index, int32_t count) {
        CheckBuffer(buffer, index, count);
        int32_t n = 0;
        // n < count is tested first, so no character is taken from the source once the range is
        // full. A result below count means that Read answered -1.
        for (int32_t c; n < count && (c = self->Read()) >= 0; ++n) (*buffer)[index + n] = static_cast<char16_t>(c);
        return n;
    }
    static String* ReadLine(TextReader* self) {
        return ReadLineFrom([self] { return self->Read(); }, [self] { return self->Peek(); });
    }
    static String* ReadToEnd(TextReader* self) {
        std::u16string text;
        Array<char16_t>* chunk = NewArray<char16_t>(4096);
        // Goes through the block Read, so a subclass that overrides it has its version used here.
        // A result of 0 ends the loop, so an override must not return 0 while characters remain.
        // At the end of the source the outcome is an empty string, where ReadLine gives null.
        for (int32_t n; (n = self->Read(chunk, 0, chunk->Count())) > 0;) text.append(chunk->data(), n);
        return NewString(text);
    }
    // Unlike in Stream, Dispose() does not pass through Close, so an override of Close is not
    // reached by it. Cleanup belongs in Dispose(bool), which both call.
    static void Close(TextReader* self) { self->Dispose(true); }
    static void Dispose(TextReader* self) { self->Dispose(true); }
    static void DisposeCore(TextReader*, bool) {}
};

} // namespace

// ---- TextReader: calls that reach the object's class ---------------------------------

int32_t TextReader::Peek() { return CallVirtual<int32_t>(this, BREVIX_METHOD(TextReader, "Peek", 0)); }
int32_t TextReader::Read() { return CallVirtual<int32_t>(this, BREVIX_METHOD(TextReader, "Read", 0)); }
// The parameter count, 3 against 0, tells this Read from the single-character one.
int32_t TextReader::Read(Array<char16_t>* buffer, int32_t index, int32_t count) {
    return CallVirtual<int32_t>(this, BREVIX_METHOD(TextReader, "Read", 3), buffer, index, count);
}
String* TextReader::ReadLine() { return CallVirtual<String*>(this, BREVIX_METHOD(TextReader, "ReadLine", 0)); }
String* TextReader::ReadToEnd() { return CallVirtual<String*>(this, BREVIX_METHOD(TextReader, "ReadToEnd", 0)); }
void TextReader::Close() { CallVirtual<void>(this, BREVIX_METHOD(TextReader, "Close", 0)); }
void TextReader::Dispose() { CallVirtual<void>(this, BREVIX_METHOD(TextReader, "Dispose", 0)); }
void TextReader::Dispose(bool disposing) {
    CallVirtual<void>(this, BREVIX_METHOD(TextReader, "Dispose", 1), disposing);
}

// ---- StringReader ----------------------------------------------------------------------

StringReader* StringReader::Create(String* s) {
    auto* reader = New<StringReader>();
    reader->ctor(s);
    return reader;
}

void StringReader::ctor(String* s) {
    if (s == nullptr) RaiseArgumentNull("s");
    _s = s;
    _length = s->length;
}

void StringReader::EnsureOpen() const {
    if (_s == nullptr) Raise(ObjectDisposedException::StaticClass(), "Cannot read from a closed TextReader.");
}

int32_t StringReader::Peek() {
    EnsureOpen();
    // A char16_t widens to 0...65535, so -1 can't be mistaken for a character.
    return _pos < _length ? _s->chars[_pos] : -1;
}

int32_t StringReader::Read() {
    EnsureOpen();
    return _pos < _length ? _s->chars[_pos++] : -1;
}

int32_t StringReader::Read(Array<char16_t>* buffer, int32_t index, int32_t count) {
    CheckBuffer(buffer, index, count);
    // Comes after the argument checks, so a bad range is reported on a closed reader too.
    EnsureOpen();
    int32_t n = std::min(_length - _pos, count);
    if (n <= 0) return 0;
    std::memcpy(buffer->data() + index, _s->chars + _pos, static_cast<size_t>(n) * sizeof(char16_t));
    _pos += n;
    return n;
}

String* StringReader::ReadLine() {
    EnsureOpen();
    // Reads the fields directly and not through Peek and Read, so a script subclass that overrides
    // those two does not change what this returns.
    return ReadLineFrom([this] { return _pos < _length ? int32_t{_s->chars[_pos++]} : -1; },
                        [this] { return _pos < _length ? int32_t{_s->chars[_pos]} : -1; });
}

String* StringReader::ReadToEnd() {
    EnsureOpen();
    // At position 0 the original string object is returned without a copy. At the end _pos equals
    // the length, where substr is still valid and gives an empty string.
    String* rest = _pos == 0 ? _s : NewString(_s->View().substr(static_cast<size_t>(_pos)));
    _pos = _length;
    return rest;
}

// A null _s is the closed mark that EnsureOpen tests. The zeroed position and length agree with
// having no text, and a second call changes nothing.
void StringReader::Dispose(bool) {
    _s = nullptr;
    _pos = _length = 0;
}

// ---- Descriptions ----------------------------------------------------------------------

BREVIX_DEFINE_CLASS(TextReader, Object, kCorlibImageName, "System.IO", "TextReader",
                    kTypePublic | kTypeAbstract | kTypeSerializable) {
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual;
    d.AddInterface(IDisposable::StaticClass());
    d.AddInstanceMethod<&TextReaderDefaults::Peek>("Peek", kVirtual);
    d.AddInstanceMethod<&TextReaderDefaults::Read>("Read", kVirtual);
    // Described under the name Read with three parameters, which is what the C++ call looks up;
    // ReadBlock is its name just in C++.
    d.AddInstanceMethod<&TextReaderDefaults::ReadBlock>("Read", kVirtual, {"buffer", "index", "count"});
    d.AddInstanceMethod<&TextReaderDefaults::ReadLine>("ReadLine", kVirtual);
    d.AddInstanceMethod<&TextReaderDefaults::ReadToEnd>("ReadToEnd", kVirtual);
    d.AddInstanceMethod<&TextReaderDefaults::Close>("Close", kVirtual);
    d.AddInstanceMethod<&TextReaderDefaults::Dispose>("Dispose", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.AddInstanceMethod<&TextReaderDefaults::DisposeCore>("Dispose", kMethodFamily | kMethodVirtual, {"disposing"});
}

// Close and the parameterless Dispose are inherited from TextReader and arrive at the
// Dispose(bool) described here.
BREVIX_DEFINE_CLASS(StringReader, TextReader, kCorlibImageName, "System.IO", "StringReader", kTypePublic | kTypeSerializable) {
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddField("_s", &StringReader::_s, kFieldPrivate);
    d.AddField("_pos", &StringReader::_pos, kFieldPrivate);
    d.AddField("_length", &StringReader::_length, kFieldPrivate);
    d.AddCtor<&StringReader::ctor>(kMethodPublic, {"s"});
    d.AddMethod<static_cast<int32_t (StringReader::*)()>(&StringReader::Peek)>("Peek", kOverride);
    // The casts choose between the two C++ overloads of Read, whose bare name would be ambiguous
    // as a template argument.
    d.AddMethod<static_cast<int32_t (StringReader::*)()>(&StringReader::Read)>("Read", kOverride);
    d.AddMethod<static_cast<int32_t (StringReader::*)(Array<char16_t>*, int32_t, int32_t)>(&StringReader::Read)>(
        "Read", kOverride, {"buffer", "index", "count"});
    d.AddMethod<&StringReader::ReadLine>("ReadLine", kOverride);
    d.AddMethod<&StringReader::ReadToEnd>("ReadToEnd", kOverride);
    d.AddMethod<static_cast<void (StringReader::*)(bool)>(&StringReader::Dispose)>("Dispose", kMethodFamily | kMethodVirtual,
                                                                                  {"disposing"});
}

} // namespace brevix
