#pragma once
// Assets by path and by bundle: OrmelEngine.Resources (the assets the build put in resources
// folders, the engine's built-in assets, unloading), OrmelEngine.AssetBundle (a bundle's
// assets by name), OrmelEngine.AssetBundleCreateRequest (the bundle a background creation
// made) and the requests of a background load by path or from a bundle, whose asset is looked
// up again when asked for. A null type raises System.NullReferenceException "(null)".
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Core/AsyncOperation.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Resources : brevix::Object
{
    // The first asset stored under the path (compared with ASCII A to Z lowered) whose
    // object is of the type, or for a game object its first component of the type; null
    // when none.
    static OrmelEngine::Object* Load(brevix::String* path, brevix::SystemType* systemTypeInstance);
    static OrmelEngine::Object* Load(brevix::String* path);
    // A strict cast of Load(path, typeof(T)): null when the path holds no T.
    template <class T>
    static T* Load(brevix::String* path)
    {
        return StrictCast<T>(Load(path, SystemTypeOf<T>()));
    }
    // Every loaded object of the type, assets and hidden ones included.
    static brevix::Array<OrmelEngine::Object*>* FindObjectsOfTypeAll(brevix::SystemType* type);
    // The built-in asset of that file name and type; an empty path raises
    // System.ArgumentException "Invalid path".
    static OrmelEngine::Object* GetBuiltinResource(brevix::SystemType* type, brevix::String* path);
    // Out of memory at once; a later use loads it again from its file. Null does nothing.
    static void UnloadAsset(OrmelEngine::Object* assetToUnload);
    // Starts the collection of assets nothing refers to.
    static AsyncOperation* UnloadUnusedAssets();
    BREVIX_CLASS(Resources)
};

struct AssetBundle : Object
{
    // The bundle's asset of that name (ASCII A to Z lowered) and type, or null. A destroyed
    // bundle raises System.NullReferenceException.
    OrmelEngine::Object* Load(brevix::String* name, brevix::SystemType* type);
    BREVIX_CLASS(AssetBundle)
};

// The native side makes requests and fills their fields; their constructors only run the
// operation's.
struct ResourceRequest : AsyncOperation
{
    brevix::String* m_Path;
    brevix::SystemType* m_Type;

    // Resources.Load of the request's path and type.
    OrmelEngine::Object* get_asset();
    BREVIX_CLASS(ResourceRequest)
};

struct AssetBundleRequest : AsyncOperation
{
    AssetBundle* m_AssetBundle;
    brevix::String* m_Path;
    brevix::SystemType* m_Type;

    // The bundle's asset of the request's name and type; a null bundle raises
    // System.NullReferenceException.
    OrmelEngine::Object* get_asset();
    BREVIX_CLASS(AssetBundleRequest)
};

struct AssetBundleCreateRequest : AsyncOperation
{
    // Null while the request has made no bundle.
    AssetBundle* get_assetBundle();
    void DisableCompatibilityChecks();
    BREVIX_CLASS(AssetBundleCreateRequest)
};
} // namespace OrmelEngine
