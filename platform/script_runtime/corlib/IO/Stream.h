#pragma once
// System.IO.Stream, the abstract base of byte streams, and System.IO.SeekOrigin.
//
// C++ calls through a Stream* reach the override of the object's script class, so code
// that takes any stream works with script subclasses too. The byte-at-a-time members
// default to the block ones, and Close and Dispose to Dispose(bool).
#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Enumerator.h"

namespace brevix {

// System.IO.SeekOrigin.
enum class SeekOrigin : int32_t { Begin = 0, Current = 1, End = 2 };

struct Stream : Object {
    bool get_CanRead();
    bool get_CanSeek();
    bool get_CanWrite();
    int64_t get_Length();
    int64_t get_Position();
    void set_Position(int64_t value);
    // Up to `count` bytes into buffer[offset...]; 0 at the end of the stream.
    int32_t Read(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    void Write(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    int64_t Seek(int64_t offset, SeekOrigin origin);
    void SetLength(int64_t value);
    void Flush();
    // The next byte, or -1 at the end.
    int32_t ReadByte();
    void WriteByte(uint8_t value);
    void Close();
    void Dispose();
    void Dispose(bool disposing);

    BREVIX_CLASS(Stream)
};

} // namespace brevix

BREVIX_ENUM_DECL(brevix::SeekOrigin)
