/*
 * Keeps a bundle's name table and preload table, and owns two attachments: a counted decoder
 * reference and a string list. Transfer fills the tables; GetPathRange then finds the entries of a
 * name, and LoadPreloadRange loads what one entry needs. The destructor gives up both attachments
 * by setting them to null.
 */
#include "Runtime/Misc/AssetBundle.h"

#include <new>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // A bundle stays until it is unloaded as a bundle: level loads and unused-asset
    // collections keep it.
    SetHideFlags(kDontSave);
}

AssetBundle::~AssetBundle()
{
    SetDecoder(nullptr);
    SetStringList(nullptr);
}

// Retains the new decoder before releasing the old one, so that setting the same decoder again
// cannot drop its last reference in between.
void AssetBundle::SetDecoder(WebFileDecoder* decoder)
{
    if (decoder != nullptr)
        decoder->Retain();
    if (m_Decoder != nullptr)
        m_Decoder->Release();
    m_Decoder = decoder;
}

AssetBundle::StringList* AssetBundle::NewStringList()
{
    // The label here must match the one SetStringList frees with. A failed allocation answers
    // null.
    void* memory = MallocWithLabel(sizeof(StringList), alignof(StringList), kMemFile, kAllocateOptionNone, "", __LINE__);
    return memory != nullptr ? new (memory) StringList(kMemFile) : nullptr;
}

// Passing the list already held changes nothing. Any other list replaces it, and the old one is
// destroyed by hand because it was built with placement new.
void AssetBundle::SetStringList(StringList* list)
{
    if (m_StringList != nullptr && m_StringList != list)
    {
        m_StringList->~StringList();
        FreeWithLabel(m_StringList, kMemFile);
    }
    m_StringList = list;
}

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    // A stored form without the field is of a player that did not record it.
    if constexpr (TransferFunction::kIsReading)
        m_RuntimeCompatibility = 0;
    Super::Transfer(transfer);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
}

// Only the requested name is lowered, so a key stored with an ASCII capital is not reached. Bytes
// outside 'A' to 'Z' compare as they are.
AssetBundle::range AssetBundle::GetPathRange(const std::string& name) const
{
    std::string lowered(name);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return m_Container.equal_range(lowered);
}

bool AssetBundle::LoadPreloadRange(const AssetInfo& info) const
{
    // In 64 bits: index + size of two stored 32-bit values must not wrap.
    int64_t first = info.preloadIndex;
    int64_t size = info.preloadSize;
    if (first < 0 || size < 0 || first + size > (int64_t)m_PreloadTable.size())
        return false;
    // With a table of 10, index 8 and size 2 loads entries 8 and 9, while size 3 was refused
    // above. An entry that resolves to nothing does not change the answer.
    for (int64_t i = first; i < first + size; ++i)
        PPtrToObject(m_PreloadTable[(size_t)i].GetInstanceID());
    return true;
}

ORMEL_IMPLEMENT_TRANSFER(AssetBundle)
ORMEL_IMPLEMENT_CLASS(AssetBundle, nullptr, nullptr, nullptr);
