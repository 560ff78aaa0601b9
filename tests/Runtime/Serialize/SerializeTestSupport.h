/*
 * Runs one value through a cached binary writer or reader set over a byte buffer, so that a test
 * can write a stream, compare its bytes and read it back. Both directions bracket the transfer
 * with Begin and End and choose at compile time between an Object's own entry point and a plain
 * field named "value". Bytes, ToVector and AppendValue help to build and compare streams by hand,
 * and TemporaryDirectory holds the files of tests that need a disk.
 */
#pragma once
// Round trips through the binary transfers over memory buffers, and a compound value with
// one field of each kind the transfers tell apart.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/LazyObjectPtr.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

typedef dynamic_array<uint8_t> ByteBuffer;

// Writes value (an object or any transferable value) and returns the stream.
template <class T>
ByteBuffer WriteStream(T& value, uint32_t flags = kNoTransferFlags)
{
    ByteBuffer buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().Begin(sink);
    if constexpr (std::is_base_of_v<Object, T>)
        value.TransferWrite(transfer);
    else
        transfer.Transfer(value, "value");
    // The sink fills buffer by reference, so the writer has to be ended before buffer is returned.
    transfer.GetCachedWriter().End();
    return buffer;
}

// Reads value back from the stream and answers the position the read ended at.
template <class T>
size_t ReadStream(T& value, const ByteBuffer& buffer, uint32_t flags = kNoTransferFlags, bool* outOfBounds = nullptr)
{
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().Begin(source, 0, buffer.size());
    if constexpr (std::is_base_of_v<Object, T>)
        value.TransferRead(transfer);
    else
        transfer.Transfer(value, "value");
    if (outOfBounds != nullptr)
        *outOfBounds = transfer.IsOutOfBounds();
    // Comparing this with buffer.size() shows whether the read took the whole stream.
    return transfer.GetCachedReader().End();
}

inline ByteBuffer Bytes(std::initializer_list<uint8_t> bytes)
{
    ByteBuffer buffer;
    buffer.assign(bytes.begin(), bytes.end());
    return buffer;
}

inline std::vector<uint8_t> ToVector(const ByteBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

template <class T>
void AppendValue(ByteBuffer& buffer, T value)
{
    // Copies the bytes of value as they lie in memory, so the order is the host's: on a
    // little-endian machine a uint32_t of 10 is appended as 0A 00 00 00.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i)
        buffer.push_back(bytes[i]);
}

// One field of each kind.
struct StoredSample
{
    int32_t number = 0;
    uint8_t flag = 0;
    std::string text;
    std::vector<float> values;
    std::vector<std::string> names;
    std::map<int32_t, std::string> table;
    PPtr<Object> target;
    LazyObjectPtr<Object> lazy;
    std::vector<PPtr<Object>> targets;

    static const char* GetTypeString() { return "StoredSample"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(number, "number");
        transfer.Transfer(flag, "flag", kTreatIntegerValueAsBoolean);
        // flag ends at byte 5 of the sample, after the four bytes of number; the padding keeps
        // text from starting there.
        transfer.Align();
        transfer.Transfer(text, "text");
        transfer.Transfer(values, "values");
        transfer.Transfer(names, "names");
        transfer.Transfer(table, "table");
        transfer.Transfer(target, "target");
        transfer.Transfer(lazy, "lazy", kStrongPPtrMask);
        transfer.Transfer(targets, "targets", kStrongPPtrMask | kHierarchyLinkFlag);
    }
};

// A folder of its own under /tmp, deleted with everything in it.
class TemporaryDirectory
{
public:
    TemporaryDirectory()
    {
        // mkdtemp replaces the six X characters in place, so pattern has to be a writable array.
        // When it fails, path is left empty and the destructor deletes nothing.
        char pattern[] = "/tmp/ormel-serialize-XXXXXX";
        path = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TemporaryDirectory()
    {
        if (!path.empty())
            DeleteFileOrDirectory(path);
    }
    std::string Write(const std::string& name, const ByteBuffer& bytes) const
    {
        std::string file = JoinPath(path, name);
        WriteBytesToFile(bytes.data(), bytes.size(), file);
        return file;
    }
    std::string path;
};
