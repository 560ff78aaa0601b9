#include "Runtime/Player/PlayerScripting.h"

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Brevix/UnusedAssetScriptWalk.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadManager.h"

namespace
{
bool ScriptObjectIsOf(Object* object, ScriptingClassPtr klass)
{
    ScriptingObject* scriptObject = ScriptObjectFor(object);
    return scriptObject != nullptr && ScriptClassIsSubclassOf(ScriptObjectClass(scriptObject), klass);
}

// The first component of the game object of the script type. A type that stands for a
// native class matches by the class registry; script classes and interfaces through the
// components' script objects.
Object* ComponentOfScriptClass(Ormel::GameObject& gameObject, ScriptingClassPtr klass)
{
    ClassID nativeClass = NativeClassIdForScriptClass(klass);
    bool byScriptObject = nativeClass == kNoClassID || nativeClass == kClassBrevixBehaviour;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ormel::Component* component = gameObject.GetComponentAtIndex(i);
        if (component == nullptr)
            continue;
        if (byScriptObject ? ScriptObjectIsOf(component, klass) : component->IsDerivedFrom(nativeClass))
            return component;
    }
    return nullptr;
}

void AttachLoadingThread()
{
    AttachNativeThreadToScripts();
}

void DetachLoadingThread()
{
    DetachNativeThreadFromScripts();
}
}

void AssetBundle::CollectMatches(range elements, ScriptingObject* type, std::vector<Object*>& result,
                                 bool stopAtFirst) const
{
    ScriptingClassPtr klass = ScriptClassOfTypeObject(type);
    if (klass == nullptr)
        return;
    for (Container::const_iterator it = elements.first; it != elements.second; ++it)
    {
        Object* asset = PPtrToObject(it->second.asset.GetInstanceID());
        if (asset == nullptr)
            continue;
        Object* match = nullptr;
        if (ScriptObjectIsOf(asset, klass))
            match = asset;
        else if (Ormel::GameObject* gameObject = dynamic_pptr_cast<Ormel::GameObject>(asset))
            match = ComponentOfScriptClass(*gameObject, klass);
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

void InstallPlayerScripting()
{
    SetUnusedAssetScriptWalk(GetBrevixUnusedAssetScriptWalk());
    PreloadManager::SetThreadAttachFunctions(AttachLoadingThread, DetachLoadingThread);
}

void RemovePlayerScripting()
{
    SetUnusedAssetScriptWalk(nullptr);
    PreloadManager::SetThreadAttachFunctions(nullptr, nullptr);
}
