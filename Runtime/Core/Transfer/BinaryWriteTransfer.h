#pragma once
// The transfer kind that writes an object's fields as a byte stream through a
// CachedWriter: no names, no type tags, no per-field lengths, values in the running
// platform's byte order. Strings and containers are a 32-bit count and their elements;
// arrays of plain numbers go in one copy.

#include <cstdint>
#include <string>

#include "Runtime/Core/Transfer/CachedWriter.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Core/Transfer/TransferBase.h"

// The platform the program runs on: every write that does not target a file of another.
const int kCurrentTargetPlatform = -2;

class BinaryWriteTransfer : public TransferCommon
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;

    explicit BinaryWriteTransfer(uint32_t flags = kNoTransferFlags, int targetPlatform = kCurrentTargetPlatform)
        : TransferCommon(flags), m_TargetPlatform(targetPlatform)
    {
    }

    CachedWriter& GetCachedWriter() { return m_Cache; }
    int GetTargetPlatform() const { return m_TargetPlatform; }

    // Zero bytes up to the next multiple of 4.
    void Align() { m_Cache.Align(); }
    void SetVersion(int32_t) {}
    void WriteTypelessDataSize(uint32_t size) { m_Cache.Write(size); }
    // The bytes, then an alignment point.
    void WriteTypelessData(uint32_t size, const void* data)
    {
        if (size > 0)
            m_Cache.Write(data, size);
        Align();
    }

    // ---- The calls of transfer routines and SerializeTraits ---------------------------------
    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Write(data);
    }
    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags)
    {
        typedef typename Container::value_type Element;
        int32_t count = (int32_t)data.size();
        m_Cache.Write(count);
        if constexpr (IsContiguousContainer<Container>::value && kIsPlainNumber<Element>)
        {
            if (count > 0)
                m_Cache.Write(data.data(), data.size() * sizeof(Element));
        }
        else
            for (auto& element : data)
                Transfer(const_cast<Element&>(element), "data");
    }
    template <class Map>
    void TransferSTLStyleMap(Map& data, TransferMetaFlags)
    {
        int32_t count = (int32_t)data.size();
        m_Cache.Write(count);
        for (auto& element : data)
        {
            typename Map::key_type key = element.first;
            Transfer(key, "first");
            Transfer(element.second, "second");
        }
    }
    template <class Reference>
    void TransferPPtr(Reference& data)
    {
        WriteReference(data.GetInstanceID());
    }
    void TransferTypeless(uint32_t* size, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        WriteTypelessDataSize(*size);
    }
    void TransferTypelessData(uint32_t size, void* data) { WriteTypelessData(size, data); }

private:
    // In a file, the persistent manager names the target as (file identifier, path
    // identifier); in memory the first word is the instance identifier and the second 0.
    void WriteReference(InstanceID identifier);

    CachedWriter m_Cache;
    int m_TargetPlatform;
};
