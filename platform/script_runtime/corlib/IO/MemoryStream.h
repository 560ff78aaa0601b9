#pragma once
// System.IO.MemoryStream: a stream over a script byte array, growable when the stream
// owns its buffer. After Close or Dispose every member but ToArray and GetBuffer raises
// ObjectDisposedException.
//
//   brevix::MemoryStream* s = brevix::MemoryStream::Create();
//   s->Write(bytes, 0, bytes->Count());
//   s->set_Position(0);
//   int32_t first = s->ReadByte();
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/IO/Stream.h"

namespace brevix {

BREVIX_DECLARE_EXCEPTION(UnauthorizedAccessException, SystemException)

struct MemoryStream : Stream {
    Array<uint8_t>* _buffer;
    int32_t _origin;
    int32_t _position;
    int32_t _length;
    int32_t _capacity;
    bool _expandable;
    bool _writable;
    bool _exposable;
    bool _isOpen;

    // A new stream with its constructor run: empty and growable, or over `buffer`
    // (writable in place, not growable, its buffer not handed out by GetBuffer).
    static MemoryStream* Create(int32_t capacity = 0);
    static MemoryStream* Create(Array<uint8_t>* buffer);
    void ctor() { ctor_capacity(0); }
    void ctor_capacity(int32_t capacity);
    void ctor_buffer(Array<uint8_t>* buffer);

    bool get_CanRead() { return _isOpen; }
    bool get_CanSeek() { return _isOpen; }
    bool get_CanWrite() { return _isOpen && _writable; }
    int64_t get_Length();
    int64_t get_Position();
    void set_Position(int64_t value);
    int32_t get_Capacity();
    // NotSupportedException for a stream that cannot grow; ArgumentOutOfRangeException
    // below the length.
    void set_Capacity(int32_t value);

    int32_t Read(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    int32_t ReadByte();
    void Write(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    void WriteByte(uint8_t value);
    // IOException before the start; past the end is allowed, and a write there fills the
    // gap with zeros.
    int64_t Seek(int64_t offset, SeekOrigin origin);
    void SetLength(int64_t value);
    void Flush() {}
    // A copy of the bytes from the start to the length.
    Array<uint8_t>* ToArray();
    // The buffer itself; UnauthorizedAccessException for a stream made over a given array.
    Array<uint8_t>* GetBuffer();
    using Stream::Dispose;
    void Dispose(bool disposing);

    BREVIX_CLASS(MemoryStream)

private:
    void EnsureOpen() const;
    void EnsureWritable() const;
    // Grows the buffer to hold `value` bytes; true when it made a new (zeroed) one.
    bool EnsureCapacity(int32_t value);
    // Makes the stream `end` bytes long for a write at the position, zeroing any gap
    // between the old end and the position.
    void ExtendForWrite(int32_t end);
};

} // namespace brevix
