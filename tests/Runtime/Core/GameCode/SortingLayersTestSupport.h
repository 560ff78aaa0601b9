#pragma once
// A tag manager in context slot 2 that lists the given sorting layers, read from its stored form
// as a loaded project's would be; the previous manager and the built-in tags and layers come back
// when the scope ends.

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

class SortingLayersScope
{
public:
    // Each layer's user and unique identifiers are the same number.
    struct Layer
    {
        const char* name;
        uint32_t identifier;
    };
    explicit SortingLayersScope(std::initializer_list<Layer> layers)
        : m_Previous(GetManagerFromContext(kTagManagerSlot)),
          m_Tags(static_cast<TagManager*>(CreateObjectOfClass(kClassTagManager, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        m_Tags->ResetSortingLayers();
        SetManagerInContext(kTagManagerSlot, m_Tags);
        Stored stored;
        for (const Layer& layer : layers)
            stored.sortingLayers.push_back(
                SortingLayerEntry{EngineString(layer.name), layer.identifier, layer.identifier, false});
        ByteBuffer bytes = WriteStream(stored);
        ReadStream(*m_Tags, bytes);
    }
    ~SortingLayersScope()
    {
        SetManagerInContext(kTagManagerSlot, m_Previous);
        DeleteObject(m_Tags);
        ResetTagsAndLayers();
    }
    SortingLayersScope(const SortingLayersScope&) = delete;
    SortingLayersScope& operator=(const SortingLayersScope&) = delete;

private:
    // The tag manager's stored form: tags, the 32 layer names, the sorting layers.
    struct Stored
    {
        std::vector<std::string> tags;
        std::string layers[kNumLayers];
        std::vector<SortingLayerEntry> sortingLayers;
        static const char* GetTypeString() { return "StoredSortingLayers"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(tags, "tags");
            for (std::string& layer : layers)
                transfer.Transfer(layer, "layer");
            transfer.Transfer(sortingLayers, "m_SortingLayers");
        }
    };

    Object* m_Previous;
    TagManager* m_Tags;
};
