// System.IO.MemoryStream.
#include "platform/script_runtime/corlib/IO/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"

namespace brevix {

namespace {
constexpr int32_t kMaxLength = std::numeric_limits<int32_t>::max();
const char* const kTooLong = "Stream length must be non-negative and less than 2^31 - 1 - origin.";

[[noreturn]] void RaiseStreamTooLong() { Raise(IOException::StaticClass(), "Stream was too long."); }
} // namespace

MemoryStream* MemoryStream::Create(int32_t capacity) { return NewWithCapacity<MemoryStream>(capacity); }

MemoryStream* MemoryStream::Create(Array<uint8_t>* buffer) {
    auto* stream = New<MemoryStream>();
    stream->ctor_buffer(buffer);
    return stream;
}

// The stream makes its own array here, so it may grow and GetBuffer may hand the array out.
// Capacity is not length: a stream made with capacity 100 still has length 0.
void MemoryStream::ctor_capacity(int32_t capacity) {
    if (capacity < 0) RaiseNeedNonNegative("capacity");
    _buffer = NewArray<uint8_t>(capacity);
    _capacity = capacity;
    _expandable = _writable = _exposable = _isOpen = true;
}

// Works on the caller's array itself, so writes through the stream show up in it. The length
// starts at the full count: over a 10-byte array, a write that would end past byte 10 raises
// NotSupportedException from set_Capacity. _expandable and _exposable are left unset, which is
// what blocks growth and GetBuffer.
void MemoryStream::ctor_buffer(Array<uint8_t>* buffer) {
    if (buffer == nullptr) RaiseArgumentNull("buffer");
    _buffer = buffer;
    _length = _capacity = buffer->Count();
    _writable = _isOpen = true;
}

void MemoryStream::EnsureOpen() const {
    if (!_isOpen) Raise(ObjectDisposedException::StaticClass(), "Cannot access a closed Stream.");
}

void MemoryStream::EnsureWritable() const {
    // Comes first because Dispose clears _writable too: in the other order a closed stream would
    // be reported as one without write support.
    EnsureOpen();
    if (!_writable) Raise(NotSupportedException::StaticClass(), "Stream does not support writing.");
}

int64_t MemoryStream::get_Length() {
    EnsureOpen();
    return _length - _origin;
}

int64_t MemoryStream::get_Position() {
    EnsureOpen();
    return _position - _origin;
}

void MemoryStream::set_Position(int64_t value) {
    EnsureOpen();
    if (value < 0) RaiseNeedNonNegative("value");
    // The length is no limit here. A position past it reads as the end of the stream, and
    // ExtendForWrite fills the gap at the next write.
    if (value > kMaxLength - _origin) RaiseArgumentOutOfRange("value", kTooLong);
    _position = _origin + static_cast<int32_t>(value);
}

int32_t MemoryStream::get_Capacity() {
    EnsureOpen();
    return _capacity - _origin;
}

void MemoryStream::set_Capacity(int32_t value) {
    EnsureOpen();
    // Tested before _expandable, so a value below the length raises ArgumentOutOfRangeException
    // for a fixed stream as well. Setting a fixed stream to the capacity it already has passes
    // both tests and does nothing.
    if (value < _length - _origin) RaiseArgumentOutOfRange("value", "capacity was less than the current size.");
    if (!_expandable && value != get_Capacity()) Raise(NotSupportedException::StaticClass(), "Memory stream is not expandable.");
    if (!_expandable || value == _capacity) return;
    // The bytes move to a new array, also when the capacity shrinks, so an array obtained earlier
    // from GetBuffer stops following the stream.
    Array<uint8_t>* buffer = NewArray<uint8_t>(value);
    if (_length > 0) std::memcpy(buffer->data(), _buffer->data(), static_cast<size_t>(_length));
    _buffer = buffer;
    _capacity = value;
}

bool MemoryStream::EnsureCapacity(int32_t value) {
    if (value < 0) RaiseStreamTooLong();
    if (value <= _capacity) return false;
    // Double, so that writing byte by byte stays linear.
    int64_t grown = std::max<int64_t>({value, 256, int64_t{_capacity} * 2});
    // With capacity 0 a request for 1 byte gives 256; with 256 a request for 257 gives 512; from
    // 1,500,000,000 the doubled 3,000,000,000 is cut to 2^31 - 1. The doubling is done in 64 bits
    // so that it can't wrap.
    set_Capacity(static_cast<int32_t>(std::min<int64_t>(grown, kMaxLength)));
    return true;
}

void MemoryStream::ExtendForWrite(int32_t end) {
    bool gap = _position > _length;
    // A new buffer comes zeroed; an old one may hold bytes from before a SetLength.
    bool fresh = end > _capacity && EnsureCapacity(end);
    // With length 2 and position 5, a one-byte write arrives with end 6, and bytes 2 to 4 are
    // cleared here.
    if (gap && !fresh) std::memset(_buffer->data() + _length, 0, static_cast<size_t>(_position - _length));
    // Set last: set_Capacity copies _length bytes from the old buffer, and the gap is measured
    // from the old length.
    _length = end;
}

int32_t MemoryStream::Read(Array<uint8_t>* buffer, int32_t offset, int32_t count) {
    if (buffer == nullptr) RaiseArgumentNull("buffer");
    CheckRange(buffer->Count(), offset, count, "offset", "count");
    EnsureOpen();
    // Negative when the position lies past the end, which then counts as 0 bytes read.
    int32_t n = std::min(_length - _position, count);
    if (n <= 0) return 0;
    // memmove, because the caller may pass the stream's own array, so the two ranges can overlap.
    std::memmove(buffer->data() + offset, _buffer->data() + _position, static_cast<size_t>(n));
    _position += n;
    return n;
}

int32_t MemoryStream::ReadByte() {
    EnsureOpen();
    if (_position >= _length) return -1;
    return (*_buffer)[_position++];
}

void MemoryStream::Write(Array<uint8_t>* buffer, int32_t offset, int32_t count) {
    if (buffer == nullptr) RaiseArgumentNull("buffer");
    CheckRange(buffer->Count(), offset, count, "offset", "count");
    EnsureWritable();
    // In 64 bits, since position plus count can pass 2^31 - 1. A write inside the length leaves
    // the length as it is; a count of 0 with the position past the end still extends the stream to
    // the position.
    int64_t end = int64_t{_position} + count;
    if (end > kMaxLength) RaiseStreamTooLong();
    if (end > _length) ExtendForWrite(static_cast<int32_t>(end));
    std::memmove(_buffer->data() + _position, buffer->data() + offset, static_cast<size_t>(count));
    _position = static_cast<int32_t>(end);
}

void MemoryStream::WriteByte(uint8_t value) {
    EnsureWritable();
    if (_position >= _length) {
        // Tested before the addition below, which would overflow int32_t.
        if (_position == kMaxLength) RaiseStreamTooLong();
        ExtendForWrite(_position + 1);
    }
    (*_buffer)[_position++] = value;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    EnsureOpen();
    // Bounding the offset first keeps base + offset inside int64_t. A large negative offset can't
    // wrap either, because base is not negative.
    if (offset > kMaxLength) RaiseArgumentOutOfRange("offset", kTooLong);
    int64_t base;
    switch (origin) {
    case SeekOrigin::Begin: base = _origin; break;
    case SeekOrigin::Current: base = _position; break;
    case SeekOrigin::End: base = _length; break;
    default: RaiseArgument("Invalid seek origin.");
    }
    int64_t target = base + offset;
    if (target < _origin) {
        Raise(IOException::StaticClass(), "An attempt was made to move the position before the beginning of the stream.");
    }
    if (target > kMaxLength) RaiseArgumentOutOfRange("offset", kTooLong);
    _position = static_cast<int32_t>(target);
    return target - _origin;
}

void MemoryStream::SetLength(int64_t value) {
    if (value < 0 || value > kMaxLength - _origin) RaiseArgumentOutOfRange("value", kTooLong);
    EnsureWritable();
    int32_t length = _origin + static_cast<int32_t>(value);
    // A new buffer is already zero past the copied bytes, so clearing is left to the second case,
    // where the old buffer may hold bytes from before an earlier shrink: length 8, SetLength(3),
    // SetLength(8) must give zeros in bytes 3 to 7.
    if (length > _capacity) {
        if (!_expandable) Raise(NotSupportedException::StaticClass(), "Memory stream is not expandable.");
        EnsureCapacity(length);
    } else if (length > _length) {
        std::memset(_buffer->data() + _length, 0, static_cast<size_t>(length - _length));
    }
    _length = length;
    // A position beyond the new end is pulled back to it, even when the stream grew: length 2,
    // position 10 and SetLength(5) give position 5.
    if (_position > length) _position = length;
}

// There is no open check: Dispose keeps _buffer and _length, so the content can still be taken
// from a closed stream.
Array<uint8_t>* MemoryStream::ToArray() {
    int32_t count = _length - _origin;
    Array<uint8_t>* copy = NewArray<uint8_t>(count > 0 ? count : 0);
    if (count > 0) std::memcpy(copy->data(), _buffer->data() + _origin, static_cast<size_t>(count));
    return copy;
}

Array<uint8_t>* MemoryStream::GetBuffer() {
    if (!_exposable) Raise(UnauthorizedAccessException::StaticClass(), "MemoryStream's internal buffer cannot be accessed.");
    return _buffer;
}

void MemoryStream::Dispose(bool) {
    _isOpen = false;
    _writable = false;
    _expandable = false;
}

BREVIX_DEFINE_CLASS(UnauthorizedAccessException, SystemException, kCorlibImageName, "System", "UnauthorizedAccessException",
                    kTypePublic | kTypeSerializable) {}

// Close and the parameterless Dispose are not described here; Stream's own versions lead to the
// Dispose(bool) below.
BREVIX_DEFINE_CLASS(MemoryStream, Stream, kCorlibImageName, "System.IO", "MemoryStream", kTypePublic | kTypeSerializable) {
    d.AddField("_buffer", &MemoryStream::_buffer, kFieldPrivate);
    d.AddField("_origin", &MemoryStream::_origin, kFieldPrivate);
    d.AddField("_position", &MemoryStream::_position, kFieldPrivate);
    d.AddField("_length", &MemoryStream::_length, kFieldPrivate);
    d.AddField("_capacity", &MemoryStream::_capacity, kFieldPrivate);
    d.AddField("_expandable", &MemoryStream::_expandable, kFieldPrivate);
    d.AddField("_writable", &MemoryStream::_writable, kFieldPrivate);
    d.AddField("_exposable", &MemoryStream::_exposable, kFieldPrivate);
    d.AddField("_isOpen", &MemoryStream::_isOpen, kFieldPrivate);
    d.AddCtor<&MemoryStream::ctor>();
    d.AddCtor<&MemoryStream::ctor_capacity>(kMethodPublic, {"capacity"});
    d.AddCtor<&MemoryStream::ctor_buffer>(kMethodPublic, {"buffer"});
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddMethod<&MemoryStream::get_CanRead>("get_CanRead", kOverride);
    d.AddMethod<&MemoryStream::get_CanSeek>("get_CanSeek", kOverride);
    d.AddMethod<&MemoryStream::get_CanWrite>("get_CanWrite", kOverride);
    d.AddMethod<&MemoryStream::get_Length>("get_Length", kOverride);
    d.AddMethod<&MemoryStream::get_Position>("get_Position", kOverride);
    d.AddMethod<&MemoryStream::set_Position>("set_Position", kOverride, {"value"});
    d.AddMethod<&MemoryStream::get_Capacity>("get_Capacity", kOverride);
    d.AddMethod<&MemoryStream::set_Capacity>("set_Capacity", kOverride, {"value"});
    d.AddMethod<&MemoryStream::Read>("Read", kOverride, {"buffer", "offset", "count"});
    d.AddMethod<&MemoryStream::ReadByte>("ReadByte", kOverride);
    d.AddMethod<&MemoryStream::Write>("Write", kOverride, {"buffer", "offset", "count"});
    d.AddMethod<&MemoryStream::WriteByte>("WriteByte", kOverride, {"value"});
    d.AddMethod<&MemoryStream::Seek>("Seek", kOverride, {"offset", "loc"});
    d.AddMethod<&MemoryStream::SetLength>("SetLength", kOverride, {"value"});
    d.AddMethod<&MemoryStream::Flush>("Flush", kOverride);
    d.AddMethod<&MemoryStream::ToArray>("ToArray", kOverride);
    d.AddMethod<&MemoryStream::GetBuffer>("GetBuffer", kOverride);
    // The cast picks the bool overload, since the using declaration brings the parameterless
    // Dispose into the class as well.
    d.AddMethod<static_cast<void (MemoryStream::*)(bool)>(&MemoryStream::Dispose)>("Dispose", kMethodFamily | kMethodVirtual,
                                                                                  {"disposing"});
}

} // namespace brevix
