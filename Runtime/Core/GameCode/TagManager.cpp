#include "Runtime/Core/GameCode/TagManager.h"

#include <functional>
#include <map>
#include <new>
#include <string>

#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
// The stored type trees of the tag manager carry these meta flags on the tag list and on
// the eight built-in layers' names.
const TransferMetaFlags kTagListMetaFlags = 0x800;
const TransferMetaFlags kBuiltinLayerMetaFlags = 0x10;
const int kFirstUserLayer = 8;

typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemPermanent>> TableString;
template <class Key, class Value>
using TableMap = std::map<Key, Value, std::less<>, stl_allocator<std::pair<const Key, Value>, kMemPermanent>>;

struct TagTables
{
    TableMap<TableString, int32_t> tagByName;
    // In unsigned order.
    TableMap<uint32_t, TableString> nameByTag;
    TableMap<TableString, int32_t> layerByName;
    TableString layerNames[kNumLayers];
};
TagTables* s_Tables = nullptr;
uint32_t s_TagsGeneration = 0;

struct BuiltinName
{
    uint32_t number;
    const char* name;
};
const BuiltinName kBuiltinTags[] = {{0, "Untagged"}, {1, "Respawn"},    {2, "Finish"},        {3, "EditorOnly"},
                                    {5, "MainCamera"}, {7, "GameController"}, {6, "Player"}};
const BuiltinName kBuiltinLayers[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};

// Plain messages naming the tag manager, when there is one.
void LogTagMessage(const std::string& text)
{
    Object* manager = GetManagerFromContext(kTagManagerSlot);
    ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeInfo, manager != nullptr ? manager->GetInstanceID() : 0, 0);
}

void CreateTagTables()
{
    void* memory = MallocWithLabel(sizeof(TagTables), 16, kMemResource, kAllocateOptionNone, "", __LINE__);
    s_Tables = new (memory) TagTables();
    ResetTagsAndLayers();
}

void DestroyTagTables()
{
    if (s_Tables == nullptr)
        return;
    s_Tables->~TagTables();
    FreeWithLabel(s_Tables, kMemResource);
    s_Tables = nullptr;
}

const bool s_TagTableCallbacks = (AddStartupCallback(CreateTagTables, DestroyTagTables, 0), true);
}

// ---- Tags and layers --------------------------------------------------------------------------------

int StringToTag(const char* name)
{
    if (s_Tables == nullptr || name == nullptr)
        return -1;
    auto found = s_Tables->tagByName.find(name);
    return found != s_Tables->tagByName.end() ? found->second : -1;
}

const char* TagToString(uint32_t tag)
{
    if (s_Tables == nullptr)
        return "";
    auto found = s_Tables->nameByTag.find(tag);
    return found != s_Tables->nameByTag.end() ? found->second.c_str() : "";
}

int LayerNameToLayer(const char* name)
{
    if (s_Tables == nullptr || name == nullptr)
        return -1;
    auto found = s_Tables->layerByName.find(name);
    return found != s_Tables->layerByName.end() ? found->second : -1;
}

const char* LayerToLayerName(int layer)
{
    if (layer < 0 || layer >= kNumLayers)
    {
        ErrorString("Layer index out of bounds");
        return "";
    }
    return s_Tables != nullptr ? s_Tables->layerNames[layer].c_str() : "";
}

void RegisterTag(uint32_t tag, const char* name)
{
    if (s_Tables == nullptr || name == nullptr)
        return;
    if (!s_Tables->tagByName.emplace(TableString(name), (int32_t)tag).second && name[0] != '\0')
        LogTagMessage(std::string("Default GameObject Tag: ") + name + " already registered");
    if (!s_Tables->nameByTag.emplace(tag, TableString(name)).second)
        LogTagMessage(std::string("Default GameObject Tag for name: ") + name + " already registered");
    ++s_TagsGeneration;
}

void ForEachTagName(void (*visit)(const char* name, void* context), void* context)
{
    if (s_Tables == nullptr)
        return;
    for (const auto& [tag, name] : s_Tables->nameByTag)
        visit(name.c_str(), context);
}

uint32_t GetTagsGeneration()
{
    return s_TagsGeneration;
}

void RegisterLayer(uint32_t layer, const char* name)
{
    if (s_Tables == nullptr || name == nullptr || layer >= (uint32_t)kNumLayers)
        return;
    if (!s_Tables->layerByName.emplace(TableString(name), (int32_t)layer).second && name[0] != '\0')
        LogTagMessage(std::string("Default GameObject BitMask: ") + name + " already registered");
    if (!s_Tables->layerNames[layer].empty())
        LogTagMessage(std::string("Default GameObject BitMask for name: ") + name + " already registered");
    else
        s_Tables->layerNames[layer] = name;
}

void ResetTagsAndLayers()
{
    if (s_Tables == nullptr)
        return;
    s_Tables->tagByName.clear();
    s_Tables->nameByTag.clear();
    ++s_TagsGeneration;
    s_Tables->layerByName.clear();
    for (TableString& name : s_Tables->layerNames)
        name.clear();
    if (TagManager* manager = GetTagManagerPtr())
        manager->ResetSortingLayers();
    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}

// ---- Sorting layers -----------------------------------------------------------------------------------

TagManager* GetTagManagerPtr()
{
    return dynamic_pptr_cast<TagManager>(GetManagerFromContext(kTagManagerSlot));
}

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_DefaultSortingLayerIndex(0)
{
}

void TagManager::ResetSortingLayers()
{
    m_SortingLayers.clear();
    m_SortingLayers.push_back(SortingLayerEntry{EngineString("Default"), 0, 0, false});
    m_DefaultSortingLayerIndex = 0;
}

void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
        if (entry.userID == 0)
            return;
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{EngineString("Default"), 0, 0, false});
    m_DefaultSortingLayerIndex = 0;
}

uint32_t TagManager::SortingLayerIndexToUserID(int orderIndex) const
{
    int64_t position = (int64_t)orderIndex + m_DefaultSortingLayerIndex;
    if (position < 0 || position >= (int64_t)m_SortingLayers.size())
        return 0;
    return m_SortingLayers[(size_t)position].userID;
}

int TagManager::SortingLayerIDToIndex(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return (int)i - m_DefaultSortingLayerIndex;
    return 0;
}

uint32_t SortingLayerIndexToUserID(int orderIndex)
{
    TagManager* manager = GetTagManagerPtr();
    return manager != nullptr ? manager->SortingLayerIndexToUserID(orderIndex) : 0;
}

int SortingLayerIDToIndex(uint32_t uniqueID)
{
    TagManager* manager = GetTagManagerPtr();
    return manager != nullptr ? manager->SortingLayerIDToIndex(uniqueID) : 0;
}

// ---- Stored form -----------------------------------------------------------------------------------------

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);

    std::vector<std::string> tags;
    std::string layers[kNumLayers];
    if constexpr (TransferFunction::kIsWriting)
    {
        if (s_Tables != nullptr)
        {
            for (auto it = s_Tables->nameByTag.lower_bound(kFirstUserTag);
                 it != s_Tables->nameByTag.end() && it->first <= kLastUserTag; ++it)
                tags.emplace_back(it->second.c_str());
            for (int layer = 0; layer < kNumLayers; ++layer)
                layers[layer] = s_Tables->layerNames[layer].c_str();
        }
        // The list always ends in an empty name.
        if (tags.empty() || !tags.back().empty())
            tags.emplace_back();
    }

    transfer.Transfer(tags, "tags", kTagListMetaFlags);
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        std::string field = layer < kFirstUserLayer ? FormatString("Builtin Layer %d", layer)
                                                    : FormatString("User Layer %d", layer);
        transfer.Transfer(layers[layer], field.c_str(), layer < kFirstUserLayer ? kBuiltinLayerMetaFlags : 0);
    }
    if constexpr (TransferFunction::kIsReading)
    {
        // Reading starts from the built-in vocabulary (which also resets the sorting layers
        // of the manager in the context, perhaps this one, before they are read); the stored
        // names of the built-in layers are not the project's to change.
        ResetTagsAndLayers();
        for (size_t i = 0; i < tags.size(); ++i)
            RegisterTag(kFirstUserTag + (uint32_t)i, tags[i].c_str());
        for (int layer = kFirstUserLayer; layer < kNumLayers; ++layer)
            RegisterLayer((uint32_t)layer, layers[layer].c_str());
    }
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    if constexpr (TransferFunction::kIsReading)
    {
        EnsureDefaultSortingLayer();
        m_DefaultSortingLayerIndex = 0;
        for (size_t i = 0; i < m_SortingLayers.size(); ++i)
            if (m_SortingLayers[i].userID == 0)
            {
                m_DefaultSortingLayerIndex = (int32_t)i;
                break;
            }
    }
}

ORMEL_IMPLEMENT_TRANSFER(TagManager)
ORMEL_IMPLEMENT_CLASS(TagManager, nullptr, nullptr, nullptr);
