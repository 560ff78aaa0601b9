#pragma once
// The transfer kind that visits every object reference of an object: each identifier goes
// to the functor with the meta flags of its field, and the answer replaces it when the
// transfer writes back. Fields that cannot hold references are skipped without a look.

#include <set>
#include <vector>

#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Core/Transfer/TransferBase.h"

class ReferenceRemapTransfer : public TransferBase
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;

    ReferenceRemapTransfer(uint32_t flags, bool writeBack) : TransferBase(flags, writeBack) {}

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        if constexpr (IsReferenceField<T>::value)
            RemapReference(data, metaFlags);
        else if constexpr (SerializeTraits<T>::kMightContainReferences)
        {
            if (metaFlags != kNoTransferMetaFlags)
                PushMetaFlags(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != kNoTransferMetaFlags)
                PopMetaFlags();
        }
    }

    template <class T>
    void TransferBasicData(T&)
    {
    }
    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags)
    {
        typedef typename Container::value_type Element;
        if constexpr (!SerializeTraits<Element>::kMightContainReferences)
            return;
        else if constexpr (IsSetContainer<Container>::value)
        {
            // Set elements are constant: remap copies and put them back.
            std::vector<Element> elements(data.begin(), data.end());
            for (Element& element : elements)
                Transfer(element, "data");
            if (IsWritingBack())
                data = Container(elements.begin(), elements.end(), data.key_comp());
        }
        else
            for (Element& element : data)
                Transfer(element, "data");
    }
    template <class Map>
    void TransferSTLStyleMap(Map& data, TransferMetaFlags)
    {
        if constexpr (SerializeTraits<typename Map::mapped_type>::kMightContainReferences)
            for (auto& element : data)
                Transfer(element.second, "second");
    }
    template <class Reference>
    void TransferPPtr(Reference& data)
    {
        RemapReference(data, kNoTransferMetaFlags);
    }
    void Align() {}
    void SetVersion(int32_t) {}
    void TransferTypeless(uint32_t*, const char*, TransferMetaFlags = kNoTransferMetaFlags) {}
    void TransferTypelessData(uint32_t, void*) {}

private:
    template <class T>
    void RemapReference(PPtr<T>& data, TransferMetaFlags metaFlags)
    {
        InstanceID remapped = Remap(data.GetInstanceID(), metaFlags);
        if (IsWritingBack())
            data.SetInstanceID(remapped);
    }
    // The answer is stored tagged, so that the field resolves it again on its next use; a
    // null reference becomes the tagged identifier 0, still no object.
    template <class T>
    void RemapReference(LazyObjectPtr<T>& data, TransferMetaFlags metaFlags)
    {
        InstanceID remapped = Remap(data.GetInstanceID(), metaFlags);
        if (IsWritingBack())
            data.SetTaggedInstanceID(remapped);
    }
    InstanceID Remap(InstanceID identifier, TransferMetaFlags metaFlags)
    {
        if (metaFlags != kNoTransferMetaFlags)
            PushMetaFlags(metaFlags);
        InstanceID remapped = m_Functor->GenerateInstanceID(identifier, m_MetaFlags);
        if (metaFlags != kNoTransferMetaFlags)
            PopMetaFlags();
        return remapped;
    }
};
