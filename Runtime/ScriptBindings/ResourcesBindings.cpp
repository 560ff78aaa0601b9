// The internal calls of OrmelEngine.Resources (assets by path from the resource manager,
// the engine's built-in assets, unloading) and OrmelEngine.AssetBundle (a bundle's assets by
// name), with the bundle's look-up by script type. Types arrive as System.Type objects and
// are tested against script classes.

#include "Runtime/Brevix/ScriptComponentQueries.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/ScriptBindings/AsyncOperationBindings.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
bool IsOfClass(ScriptingObject* scriptObject, ScriptingClassPtr klass)
{
    return scriptObject != nullptr && ScriptClassIsSubclassOf(ScriptObjectClass(scriptObject), klass);
}

// The asset when its script object is of the class (or derives from it), else for a game
// object its first component of the class; null when neither.
Object* AssetOrComponentOfClass(Object* asset, ScriptingClassPtr klass)
{
    if (IsOfClass(ScriptObjectFor(asset), klass))
        return asset;
    if (Ormel::GameObject* gameObject = dynamic_pptr_cast<Ormel::GameObject>(asset))
        return ScriptObjectCachedPtr(GetComponentOfScriptClass(*gameObject, klass));
    return nullptr;
}

ScriptingObject* Resources_Load(ScriptingString* path, ScriptingObject* systemTypeInstance)
{
    ScriptingClassPtr klass = ScriptClassOfTypeObject(NullCheckOrRaise(systemTypeInstance));
    ResourceManager* resources = GetResourceManagerPtr();
    if (resources == nullptr)
        return nullptr;
    ResourceManager::range entries = resources->GetPathRange(ToLowerAscii(ScriptStringToUtf8(path)));
    for (ResourceManager::iterator it = entries.first; it != entries.second; ++it)
    {
        Object* object = PPtrToObject(it->second.GetInstanceID());
        if (object == nullptr)
            continue;
        resources->PreloadDependencies(object->GetInstanceID());
        if (Object* match = AssetOrComponentOfClass(object, klass))
            return ScriptObjectFor(match);
    }
    return nullptr;
}

ScriptingArray* Resources_FindObjectsOfTypeAll(ScriptingObject* type)
{
    return FindAllObjectsOfType(type, kFindAnyObject);
}

// The built-in asset of the type's native class under the path, as its script object when
// that is of the type (or derives from it).
ScriptingObject* Resources_GetBuiltinResource(ScriptingObject* type, ScriptingString* path)
{
    ScriptingClassPtr klass = ScriptClassOfTypeObject(NullCheckOrRaise(type));
    std::string name = ScriptStringToUtf8(path);
    if (name.empty())
        RaiseArgumentException("Invalid path");
    Object* asset = GetBuiltinResource(NativeClassIdForScriptClass(klass), name);
    if (asset == nullptr)
        return nullptr;
    ScriptingObject* scriptObject = ScriptObjectFor(asset);
    return IsOfClass(scriptObject, klass) ? scriptObject : nullptr;
}

void Resources_UnloadAsset(ScriptingObject* assetToUnload)
{
    if (Object* object = GetNativeObject(assetToUnload, kClassObject))
        ScriptUnloadAsset(object);
}

ScriptingObject* Resources_UnloadUnusedAssets()
{
    return NewScriptAsyncOperation(CreateUnloadUnusedAssetsOperation());
}

ScriptingObject* AssetBundle_Load(ScriptingObject* self, ScriptingString* name, ScriptingObject* type)
{
    NullCheckOrRaise(type);
    AssetBundle* bundle = GetNativeObjectOrThrow<AssetBundle>(self);
    return ScriptObjectFor(bundle->LoadNamed(ScriptStringToUtf8(name), type));
}

} // namespace

void AssetBundle::CollectMatches(range elements, ScriptingObject* type, std::vector<Object*>& result,
                                 bool stopAtFirst) const
{
    ScriptingClassPtr klass = ScriptClassOfTypeObject(type);
    if (klass == nullptr)
        return;
    for (Container::const_iterator it = elements.first; it != elements.second; ++it)
    {
        Object* asset = PPtrToObject(it->second.asset.GetInstanceID());
        Object* match = asset != nullptr ? AssetOrComponentOfClass(asset, klass) : nullptr;
        if (match == nullptr)
            continue;
        LoadPreloadRange(it->second);
        result.push_back(match);
        if (stopAtFirst)
            return;
    }
}

Object* AssetBundle::LoadNamed(const std::string& name, ScriptingObject* type) const
{
    std::vector<Object*> found;
    CollectMatches(GetPathRange(name), type, found, true);
    return found.empty() ? nullptr : found.front();
}

namespace
{
const InternalCallRegistration kResourcesInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Resources, Load),
    ORMEL_INTERNAL_CALL(Resources, FindObjectsOfTypeAll),
    ORMEL_INTERNAL_CALL(Resources, GetBuiltinResource),
    ORMEL_INTERNAL_CALL(Resources, UnloadAsset),
    ORMEL_INTERNAL_CALL(Resources, UnloadUnusedAssets),
    ORMEL_INTERNAL_CALL(AssetBundle, Load),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kResourcesInternalCalls);
} // namespace
