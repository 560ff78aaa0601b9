#pragma once
// The table of contents of an asset bundle: for every asset a script may ask for by name,
// its reference and the stretch of the shared preload table that holds what it needs, so
// that one asset loads its dependencies in a known order. A bundle is never collected as
// an unused asset and may not be destroyed directly.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "AssetBundleScriptInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(className, "className");
        transfer.Transfer(nameSpace, "nameSpace");
        transfer.Transfer(assemblyName, "assemblyName");
        transfer.Transfer(hash, "hash");
    }
};

class WebFileDecoder;

class AssetBundle : public NamedObject
{
    ORMEL_DECLARE_OBJECT(AssetBundle, NamedObject)
    ORMEL_DECLARE_SERIALIZE(AssetBundle)
public:
    struct AssetInfo
    {
        int32_t preloadIndex = 0;
        int32_t preloadSize = 0;
        PPtr<Object> asset;

        static const char* GetTypeString() { return "AssetInfo"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(preloadIndex, "preloadIndex");
            transfer.Transfer(preloadSize, "preloadSize");
            transfer.Transfer(asset, "asset");
        }
    };
    // Keys compare byte-wise; equal names keep their file order.
    typedef std::multimap<std::string, AssetInfo> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> range;

    // A list of strings the bundle owns, on the file memory label.
    typedef dynamic_array<std::string> StringList;

    explicit AssetBundle(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Drops the decoder reference and frees the string list.
    ~AssetBundle() override;

    // The streamed web-file decoder the bundle was made from: the bundle takes one
    // reference and gives it back when it dies (a reference it held before is given back
    // at once). Null for a bundle that was not streamed.
    void SetDecoder(WebFileDecoder* decoder);
    WebFileDecoder* GetDecoder() const { return m_Decoder; }
    // The bundle owns the list from then on (a list it held before is freed); null for none.
    void SetStringList(StringList* list);
    StringList* GetStringList() const { return m_StringList; }
    // A new, empty list on the file memory label, for SetStringList.
    static StringList* NewStringList();

    // The bundle keeps its assets through its own tables: following them would keep them all.
    bool SkipInUnusedAssetScan() const override { return true; }

    // The elements stored under the name with only ASCII 'A' to 'Z' lowered.
    range GetPathRange(const std::string& name) const;
    // Resolves, and so loads, each entry of the asset's preload stretch in order. A stretch
    // that does not lie inside the table (negative index or size, or index + size past its
    // end) comes from a damaged file: nothing is loaded and false is answered.
    bool LoadPreloadRange(const AssetInfo& info) const;

    // The script look-up by name (defined with the internal calls that use it,
    // Runtime/ScriptBindings/ResourcesBindings.cpp, above the scripting bridge):
    // the first element under the lowered name whose asset is of the script type (or
    // derives from it), else whose game object carries a component of that type; its
    // preload stretch is loaded first. Null when none matches; nothing is logged.
    Object* LoadNamed(const std::string& name, ScriptingObject* type) const;
    // Appends, in range order, the asset (or the component) of each element that matches
    // the type, loading the element's preload stretch first; stops after the first when
    // asked.
    void CollectMatches(range elements, ScriptingObject* type, std::vector<Object*>& result, bool stopAtFirst) const;

    // Stored.
    uint32_t m_RuntimeCompatibility = 1;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int32_t, uint32_t>> m_ClassCompatibility;
    AssetInfo m_MainAsset;
    std::vector<PPtr<Object>> m_PreloadTable;
    Container m_Container;

private:
    WebFileDecoder* m_Decoder = nullptr;
    StringList* m_StringList = nullptr;
};
