#pragma once
// System.IO.TextReader, the base of character readers, and System.IO.StringReader.
//
// C++ calls through a TextReader* reach the override of the object's script class. The
// base reads through Read() and Peek(), so a subclass needs only those two; lines end at
// "\n", "\r" or "\r\n".
#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Enumerator.h"

namespace brevix {

struct TextReader : Object {
    // The next character without taking it, or -1 at the end.
    int32_t Peek();
    // The next character, or -1 at the end.
    int32_t Read();
    // Up to `count` characters into buffer[index...]; 0 at the end.
    int32_t Read(Array<char16_t>* buffer, int32_t index, int32_t count);
    // The next line without its end, or null at the end.
    String* ReadLine();
    String* ReadToEnd();
    void Close();
    void Dispose();
    void Dispose(bool disposing);

    BREVIX_CLASS(TextReader)
};

struct StringReader : TextReader {
    String* _s;       // null once closed
    int32_t _pos;
    int32_t _length;

    // A new reader with its constructor run; ArgumentNullException for null.
    static StringReader* Create(String* s);
    void ctor(String* s);

    // After Close or Dispose these raise ObjectDisposedException.
    int32_t Peek();
    int32_t Read();
    int32_t Read(Array<char16_t>* buffer, int32_t index, int32_t count);
    String* ReadLine();
    String* ReadToEnd();
    using TextReader::Dispose;
    void Dispose(bool disposing);

    BREVIX_CLASS(StringReader)

private:
    void EnsureOpen() const;
};

} // namespace brevix
