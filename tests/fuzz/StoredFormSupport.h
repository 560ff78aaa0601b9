#pragma once
// What the stored-form fuzz targets share: reading an object's stored form from bytes, the
// tag byte that picks the form, and the corpus test's reading of every cut and changed
// copy of each corpus file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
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
// the tag) changed by each of the flips, through read(data, size). As in ReplayCorpusFiles,
// one buffer of the file's size holds every input: a prefix at its end, a flip in place.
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
        const size_t size = text.size();
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
        uint8_t* const end = buffer.get() + size;
        for (size_t length = 0; length < size; ++length)
        {
            std::copy_n(text.data(), length, end - length);
            read(end - length, length);
        }
        std::copy_n(text.data(), size, buffer.get());
        for (size_t at = 1; at < size; ++at)
        {
            for (uint8_t flip : flips)
            {
                buffer[at] = static_cast<uint8_t>(text[at] ^ flip);
                read(buffer.get(), size);
            }
            buffer[at] = static_cast<uint8_t>(text[at]);
        }
    }
}
