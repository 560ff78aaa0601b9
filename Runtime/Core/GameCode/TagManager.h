#pragma once
// The project's names for three small vocabularies: tags (a number per game object),
// layers (0 to 31, used as bit masks by cameras, physics and ray casts) and sorting layers
// (the drawing order of 2D renderers and canvases).
//
// Tags and layers live in process-wide tables, made with the built-in vocabulary by a
// start-up callback and refilled whenever the tag manager is read; the sorting layers live
// in the tag manager, the global manager of context slot 2. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Utilities/EngineString.h"

const int kNumLayers = 32;
// Project tags are numbered from here, in the order they are stored.
const uint32_t kFirstUserTag = 20000;
const uint32_t kLastUserTag = 30000;
// The built-in tags of the scripts' own use.
const uint32_t kUntagged = 0;
const uint32_t kPlayerTag = 6;

struct SortingLayerEntry
{
    EngineString name;
    uint32_t userID = 0;
    uint32_t uniqueID = 0;
    // Copied with the entry, never stored.
    bool flag = false;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

class TagManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(TagManager, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(TagManager)
public:
    // No sorting layers until it is read or reset.
    explicit TagManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // The unused-asset collection does not follow the manager's references.
    bool SkipInUnusedAssetScan() const override { return true; }

    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    // The position of the first sorting layer whose user identifier is 0.
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }
    // One layer, "Default" (0, 0), at index 0.
    void ResetSortingLayers();
    // Without a layer of user identifier 0, "Default" (0, 0) goes in front and becomes the
    // default layer.
    void EnsureDefaultSortingLayer();

    // The user identifier of the layer at order index + default index; 0 outside.
    uint32_t SortingLayerIndexToUserID(int orderIndex) const;
    // The position of the first layer with this unique identifier, less the default
    // index; 0 for identifier 0 and for one no layer has.
    int SortingLayerIDToIndex(uint32_t uniqueID) const;

private:
    std::vector<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex;
};

// The tag manager of context slot 2; null when there is none.
TagManager* GetTagManagerPtr();

// The tag's number; -1 when no tag has the name.
int StringToTag(const char* name);
// The tag's name; "" for a number without a tag.
const char* TagToString(uint32_t tag);
// The layer's index; -1 when no layer has the name.
int LayerNameToLayer(const char* name);
// The layer's name ("" for a layer without one); an index outside 0 to 31 is reported
// ("Layer index out of bounds") and gives "".
const char* LayerToLayerName(int layer);
// A name or number registered already keeps its first registration, reported.
void RegisterTag(uint32_t tag, const char* name);
// Every tag's name, in the tags' number order.
void ForEachTagName(void (*visit)(const char* name, void* context), void* context);
// A number that changes whenever a tag is registered or the tables are emptied.
uint32_t GetTagsGeneration();
void RegisterLayer(uint32_t layer, const char* name);
// Empties the tables, resets the tag manager's sorting layers, then registers the
// built-in tags and layers.
void ResetTagsAndLayers();

// Through the tag manager of slot 2; 0 without one.
uint32_t SortingLayerIndexToUserID(int orderIndex);
int SortingLayerIDToIndex(uint32_t uniqueID);
