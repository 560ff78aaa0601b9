#pragma once
// The transfer kind that reads an object's fields back from the byte stream that
// BinaryWriteTransfer makes, through a CachedReader. A short or corrupt stream never
// crashes the read: missing bytes read as zeros, and every count and length the stream
// holds is checked against the bytes that remain before anything is sized from it, so a
// false count leaves its container empty and marks the read out of bounds.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "Runtime/Core/Transfer/CachedReader.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Core/Transfer/TransferBase.h"

// Bools copied in as stored bytes become 0 or 1, looked at as bytes only.
inline void NormalizeBools(void* bools, size_t count)
{
    uint8_t* bytes = static_cast<uint8_t*>(bools);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = bytes[i] != 0 ? 1 : 0;
}

class BinaryReadTransfer : public TransferCommon
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;

    explicit BinaryReadTransfer(uint32_t flags = kNoTransferFlags) : TransferCommon(flags) {}

    CachedReader& GetCachedReader() { return m_Cache; }
    bool IsOutOfBounds() const { return m_Cache.IsOutOfBounds(); }
    // The number of entries in the external-reference table of the file being read, set by
    // the file's reader: a reference naming a file outside the table reads as no object
    // and is reported. -1 (no file) leaves the mapping to the persistent manager alone.
    void SetExternalReferenceCount(int32_t count) { m_ExternalReferenceCount = count; }

    void ReadRaw(void* destination, size_t size) { m_Cache.Read(destination, size); }
    // Moves up to the next multiple of 4.
    void Align() { m_Cache.Align(); }
    void SetVersion(int32_t) {}
    // The 32-bit length of a raw byte block; 0 when the stream cannot hold that many bytes.
    uint32_t ReadTypelessDataSize();
    // A length of 0 reads nothing; otherwise the bytes (skipped when destination is null)
    // and an alignment point.
    void ReadTypelessData(uint32_t size, void* destination);

    // ---- The calls of transfer routines and SerializeTraits ---------------------------------
    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferBasicData(T& data)
    {
        // A stored byte other than 0 or 1 is no valid bool: it reads as true.
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte = 0;
            m_Cache.Read(byte);
            data = byte != 0;
        }
        else
            m_Cache.Read(data);
    }
    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags);
    template <class Map>
    void TransferSTLStyleMap(Map& data, TransferMetaFlags);
    template <class T>
    void TransferPPtr(PPtr<T>& data)
    {
        data.SetInstanceID(ReadReference());
    }
    // Stored tagged: the field resolves it on its first use.
    template <class T>
    void TransferPPtr(LazyObjectPtr<T>& data)
    {
        data.SetInstanceID(ReadReference());
    }
    void TransferTypeless(uint32_t* size, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        *size = ReadTypelessDataSize();
    }
    void TransferTypelessData(uint32_t size, void* data) { ReadTypelessData(size, data); }

    // The count of a container whose elements take at least minimumElementSize bytes each;
    // -1 when the stream cannot hold them (negative counts included), which marks the read
    // out of bounds. Elements that take no bytes cannot be bounded by the bytes behind
    // them: up to kFreeEmptyElements of them pass, and a larger count must be covered by
    // the bytes that remain, one each, so that a short stream cannot claim millions.
    int32_t ReadCount(size_t minimumElementSize);
    static constexpr int32_t kFreeEmptyElements = 4096;
    // The most elements an array of structured elements is given room for before they are read.
    static constexpr int32_t kReservedElements = 64;

private:
    InstanceID ReadReference();
    // The resource-image form of an array: the count, then the byte offset of the elements
    // in the active image. Arrays of plain numbers are filled from the image; the image is
    // no longer active afterwards.
    template <class Container>
    void ReadArrayFromResourceImage(Container& data);

    CachedReader m_Cache;
    int32_t m_ExternalReferenceCount = -1;
};

template <class Container>
void BinaryReadTransfer::TransferSTLStyleArray(Container& data, TransferMetaFlags)
{
    typedef typename Container::value_type Element;
    if (m_Cache.GetActiveResourceImage() != nullptr)
    {
        ReadArrayFromResourceImage(data);
        return;
    }
    int32_t count = ReadCount(SerializeTraits<Element>::kMinimumStreamSize);
    if (count < 0)
    {
        data.clear();
        return;
    }
    if constexpr (IsContiguousContainer<Container>::value && kIsPlainNumber<Element>)
    {
        ResizeForRead(data, (size_t)count);
        if (count > 0)
            m_Cache.Read(data.data(), (size_t)count * sizeof(Element));
        if constexpr (std::is_same_v<Element, bool>)
            NormalizeBools(data.data(), (size_t)count);
    }
    else
    {
        // Element by element, so that memory grows only with what the stream really holds;
        // a stream that runs out ends the array. The room of a short array (a game object's
        // components) is made once rather than grown element by element; a longer one grows
        // past that as its elements arrive.
        data.clear();
        if constexpr (requires { data.reserve((size_t)count); })
            data.reserve((size_t)std::min<int32_t>(count, kReservedElements));
        for (int32_t i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
        {
            Element element{};
            Transfer(element, "data");
            if constexpr (IsSetContainer<Container>::value)
                data.insert(std::move(element));
            else
                data.push_back(std::move(element));
        }
    }
}

template <class Map>
void BinaryReadTransfer::TransferSTLStyleMap(Map& data, TransferMetaFlags)
{
    typedef std::pair<typename Map::key_type, typename Map::mapped_type> Element;
    data.clear();
    int32_t count = ReadCount(SerializeTraits<Element>::kMinimumStreamSize);
    for (int32_t i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
    {
        Element element{};
        Transfer(element.first, "first");
        Transfer(element.second, "second");
        data.insert(std::move(element));
    }
}

template <class Container>
void BinaryReadTransfer::ReadArrayFromResourceImage(Container& data)
{
    typedef typename Container::value_type Element;
    int32_t count = 0;
    uint32_t offset = 0;
    m_Cache.Read(count);
    m_Cache.Read(offset);
    if constexpr (IsContiguousContainer<Container>::value && kIsPlainNumber<Element>)
    {
        const uint8_t* bytes =
            count >= 0 ? m_Cache.FetchResourceImageData(offset, (uint64_t)count * sizeof(Element)) : nullptr;
        if (bytes != nullptr)
        {
            ResizeForRead(data, (size_t)count);
            if (count > 0)
                memcpy(data.data(), bytes, (size_t)count * sizeof(Element));
            if constexpr (std::is_same_v<Element, bool>)
                NormalizeBools(data.data(), (size_t)count);
        }
        else
            data.clear();
    }
    m_Cache.ClearActiveResourceImage();
}

// The text up to the first zero byte or the end of the data, whichever comes first; the
// cursor moves past the zero byte, never past the end.
bool ReadCString(std::string& text, const uint8_t*& cursor, const uint8_t* end);
