#pragma once
// The transfer kind that records a class's stored layout as a TypeTree: each field visit
// opens a node under the current one, describes the value (its byte size, or its children)
// and closes the node again, so the tree has the shape of the transfer routine.

#include <cstdint>

#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Core/Transfer/TransferBase.h"
#include "Runtime/Core/Transfer/TypeTree.h"

class Object;

class TypeTreeBuilder : public TransferCommon
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;

    // The root is filled by the first field opened (an object's "Base"). With the object's
    // address and size, fields that lie inside the object record their byte offset.
    TypeTreeBuilder(TypeTree& root, uint32_t flags, const void* objectAddress = nullptr, int32_t objectSize = 0);

    void BeginField(const char* name, const char* type, const void* address, TransferMetaFlags metaFlags);
    void EndField();
    // Opens the "Array" node of a container with its "size" child; the caller describes
    // the element as "data", then calls EndArray.
    void BeginArray(const char* name, const char* type, const void* sizeAddress, TransferMetaFlags metaFlags);
    void EndArray();
    void SetVersion(int32_t version);
    // The stream is aligned after the last closed child of the current node.
    void Align();
    // A raw byte block: type "TypelessData" with "size" and "data" ("UInt8"), then alignment.
    void TransferTypelessData(const char* name, TransferMetaFlags metaFlags);
    TypeTree* GetCurrentNode() const { return m_Current; }

    // ---- The calls of transfer routines and SerializeTraits ---------------------------------
    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        BeginField(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }
    template <class T>
    void TransferBasicData(T&)
    {
        m_Current->m_ByteSize = (int32_t)sizeof(T);
    }
    template <class Container>
    void TransferSTLStyleArray(Container&, TransferMetaFlags metaFlags)
    {
        BeginArray("Array", "Array", nullptr, metaFlags);
        typename Container::value_type element{};
        Transfer(element, "data");
        EndArray();
    }
    template <class Map>
    void TransferSTLStyleMap(Map&, TransferMetaFlags metaFlags)
    {
        BeginArray("Array", "Array", nullptr, metaFlags);
        std::pair<typename Map::key_type, typename Map::mapped_type> element{};
        Transfer(element, "data");
        EndArray();
    }
    template <class Reference>
    void TransferPPtr(Reference&)
    {
        int32_t identifier = 0;
        Transfer(identifier, "m_FileID", kHideInEditorMask);
        Transfer(identifier, "m_PathID", kHideInEditorMask);
    }
    // A raw byte block in two calls, so that readers can make room between them.
    void TransferTypeless(uint32_t*, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        TransferTypelessData(name, metaFlags);
    }
    // The block was described whole by TransferTypeless.
    void TransferTypelessData(uint32_t, void*) {}

private:
    TypeTree* m_Root;
    TypeTree* m_Current;
    const uint8_t* m_ObjectAddress;
    int32_t m_ObjectSize;
    int32_t m_NextIndex;
};

// Resets the tree and fills it with the object's layout under the root "Base".
void BuildTypeTreeOfObject(Object& object, TypeTree& tree, uint32_t flags);
