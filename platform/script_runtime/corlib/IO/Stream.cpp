// System.IO.Stream: the abstract members, the defaults of the virtual ones, and the C++
// calls that dispatch to the object's class.
#include "platform/script_runtime/corlib/IO/Stream.h"

namespace brevix {

namespace {
// The bodies of Stream's own virtual members, which subclasses may override.
struct StreamDefaults {
    // Makes a one-element array per call and goes through Read, so a subclass that defines Read
    // gets this at the price of an allocation. A byte widens to 0...255, which keeps -1 free to
    // mean the end.
    static int32_t ReadByte(Stream* self) {
        Array<uint8_t>* one = NewArray<uint8_t>(1);
        return self->Read(one, 0, 1) == 0 ? -1 : (*one)[0];
    }
    static void WriteByte(Stream* self, uint8_t value) {
        Array<uint8_t>* one = NewArray<uint8_t>(1);
        (*one)[0] = value;
        self->Write(one, 0, 1);
    }
    // Dispose() goes by way of Close, so a subclass that overrides Close is reached by both calls.
    // An override of Dispose(bool) must not call this Close, or the two would call each other
    // without end.
    static void Close(Stream* self) { self->Dispose(true); }
    static void Dispose(Stream* self) { self->Close(); }
    // The end of the chain: the base has nothing of its own to release.
    static void DisposeCore(Stream*, bool) {}
};
} // namespace

// These members do no stream work themselves: each names a method by its name and parameter count
// and runs the version of the object's class. The count is what tells Dispose() from
// Dispose(bool). Names and counts here must agree with the description at the end of the class.
bool Stream::get_CanRead() { return CallVirtual<bool>(this, BREVIX_METHOD(Stream, "get_CanRead", 0)); }
bool Stream::get_CanSeek() { return CallVirtual<bool>(this, BREVIX_METHOD(Stream, "get_CanSeek", 0)); }
bool Stream::get_CanWrite() { return CallVirtual<bool>(this, BREVIX_METHOD(Stream, "get_CanWrite", 0)); }
int64_t Stream::get_Length() { return CallVirtual<int64_t>(this, BREVIX_METHOD(Stream, "get_Length", 0)); }
int64_t Stream::get_Position() { return CallVirtual<int64_t>(this, BREVIX_METHOD(Stream, "get_Position", 0)); }
void Stream::set_Position(int64_t value) { CallVirtual<void>(this, BREVIX_METHOD(Stream, "set_Position", 1), value); }
int32_t Stream::Read(Array<uint8_t>* buffer, int32_t offset, int32_t count) {
    return CallVirtual<int32_t>(this, BREVIX_METHOD(Stream, "Read", 3), buffer, offset, count);
}
void Stream::Write(Array<uint8_t>* buffer, int32_t offset, int32_t count) {
    CallVirtual<void>(this, BREVIX_METHOD(Stream, "Write", 3), buffer, offset, count);
}
int64_t Stream::Seek(int64_t offset, SeekOrigin origin) {
    return CallVirtual<int64_t>(this, BREVIX_METHOD(Stream, "Seek", 2), offset, origin);
}
void Stream::SetLength(int64_t value) { CallVirtual<void>(this, BREVIX_METHOD(Stream, "SetLength", 1), value); }
void Stream::Flush() { CallVirtual<void>(this, BREVIX_METHOD(Stream, "Flush", 0)); }
int32_t Stream::ReadByte() { return CallVirtual<int32_t>(this, BREVIX_METHOD(Stream, "ReadByte", 0)); }
void Stream::WriteByte(uint8_t value) { CallVirtual<void>(this, BREVIX_METHOD(Stream, "WriteByte", 1), value); }
void Stream::Close() { CallVirtual<void>(this, BREVIX_METHOD(Stream, "Close", 0)); }
void Stream::Dispose() { CallVirtual<void>(this, BREVIX_METHOD(Stream, "Dispose", 0)); }
void Stream::Dispose(bool disposing) { CallVirtual<void>(this, BREVIX_METHOD(Stream, "Dispose", 1), disposing); }

BREVIX_DEFINE_CLASS(Stream, Object, kCorlibImageName, "System.IO", "Stream", kTypePublic | kTypeAbstract | kTypeSerializable) {
    d.AddInterface(IDisposable::StaticClass());
    // Abstract members have no body to point at, so the signature is spelled out as a function
    // type and must match the C++ declaration.
    d.AddAbstractMethod<bool()>("get_CanRead");
    d.AddAbstractMethod<bool()>("get_CanSeek");
    d.AddAbstractMethod<bool()>("get_CanWrite");
    d.AddAbstractMethod<int64_t()>("get_Length");
    d.AddAbstractMethod<int64_t()>("get_Position");
    d.AddAbstractMethod<void(int64_t)>("set_Position", {"value"});
    d.AddAbstractMethod<int32_t(Array<uint8_t>*, int32_t, int32_t)>("Read", {"buffer", "offset", "count"});
    d.AddAbstractMethod<void(Array<uint8_t>*, int32_t, int32_t)>("Write", {"buffer", "offset", "count"});
    d.AddAbstractMethod<int64_t(int64_t, SeekOrigin)>("Seek", {"offset", "origin"});
    d.AddAbstractMethod<void(int64_t)>("SetLength", {"value"});
    d.AddAbstractMethod<void()>("Flush");
    // The StreamDefaults bodies are described, not Stream::ReadByte and its like: those dispatch
    // to the described method and would end up calling themselves.
    d.AddInstanceMethod<&StreamDefaults::ReadByte>("ReadByte", kMethodPublic | kMethodVirtual);
    d.AddInstanceMethod<&StreamDefaults::WriteByte>("WriteByte", kMethodPublic | kMethodVirtual, {"value"});
    d.AddInstanceMethod<&StreamDefaults::Close>("Close", kMethodPublic | kMethodVirtual);
    // Final, so subclasses hook into closing through Close or Dispose(bool) instead.
    d.AddInstanceMethod<&StreamDefaults::Dispose>("Dispose", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.AddInstanceMethod<&StreamDefaults::DisposeCore>("Dispose", kMethodFamily | kMethodVirtual, {"disposing"});
}

} // namespace brevix

// The names are listed by hand, so a new enumerator needs a line here as well as in the enum.
BREVIX_DEFINE_ENUM(brevix::SeekOrigin, brevix::kCorlibImageName, "System.IO", "SeekOrigin") {
    BREVIX_ENUM_VALUE(brevix::SeekOrigin, Begin);
    BREVIX_ENUM_VALUE(brevix::SeekOrigin, Current);
    BREVIX_ENUM_VALUE(brevix::SeekOrigin, End);
}
