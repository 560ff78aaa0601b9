#pragma once
// What the stored-form fuzz targets share: reading an object's stored form from bytes, the
// tag byte that picks the form, and the corpus test's reading of every cut and changed
// copy of each corpus file.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

// Reads the bytes into the object as its stored form; whether the read ran out of bounds.
inline bool ReadStoredForm(Object& object, const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, buffer.size());
    object.TransferRead(transfer);
    bool outOfBounds = transfer.IsOutOfBounds();
    transfer.GetCachedReader().End();
    return outOfBounds;
}

// The tag byte, then the form.
template <class Bytes>
Bytes TaggedStoredForm(uint8_t tag, const Bytes& form)
{
    Bytes tagged;
    tagged.push_back(tag);
    for (uint8_t byte : form)
        tagged.push_back(byte);
    return tagged;
}

// Each corpus file of the folder, every prefix of it and every copy with one byte (after
// the tag) changed by each of the flips, through read(data, size).
template <class Read>
void ReadCutAndChangedCorpus(const char* folder, std::initializer_list<uint8_t> flips, Read read)
{
    std::set<std::string> entries;
    GetDirectoryEntries(folder, entries);
    ASSERT_FALSE(entries.empty()) << folder;
    for (const std::string& path : entries)
    {
        SCOPED_TRACE(path);
        std::string text;
        ASSERT_TRUE(ReadFileToString(path, text));
        std::vector<uint8_t> bytes(text.begin(), text.end());
        for (size_t length = 0; length < bytes.size(); ++length)
            read(bytes.data(), length);
        for (size_t at = 1; at < bytes.size(); ++at)
            for (uint8_t flip : flips)
            {
                std::vector<uint8_t> changed = bytes;
                changed[at] = (uint8_t)(changed[at] ^ flip);
                read(changed.data(), changed.size());
            }
    }
}
