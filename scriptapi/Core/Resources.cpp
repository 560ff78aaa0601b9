/*
 * Loads, finds and unloads assets for scripts, and gives access to asset bundles and to the
 * results of asynchronous loads. Most functions forward to an engine slot. The two request types
 * that carry a path and a type work differently: reading their asset runs an ordinary load with
 * those stored values, through Resources or through the bundle. The class descriptions at the end
 * also record how a call's result type follows from its type argument.
 */
#include "scriptapi/Core/Resources.h"

#include "platform/script_runtime/Exception.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Object*(brevix::String*, brevix::SystemType*)> s_Load(
    "OrmelEngine.Resources::Load(System.String,System.Type)");
InternalCallSlot<brevix::Array<Object*>*(brevix::SystemType*)> s_FindObjectsOfTypeAll(
    "OrmelEngine.Resources::FindObjectsOfTypeAll(System.Type)");
// Takes the type before the path, the reverse of Load. The signature string, the C++ types and the
// inference rule registered below all depend on that order.
InternalCallSlot<Object*(brevix::SystemType*, brevix::String*)> s_GetBuiltinResource(
    "OrmelEngine.Resources::GetBuiltinResource(System.Type,System.String)");
InternalCallSlot<void(Object*)> s_UnloadAsset("OrmelEngine.Resources::UnloadAsset(OrmelEngine.Object)");
InternalCallSlot<AsyncOperation*()> s_UnloadUnusedAssets("OrmelEngine.Resources::UnloadUnusedAssets()");
// An instance call: the bundle is the first C++ parameter and is left out of the signature string,
// which lists only the name and the type.
InternalCallSlot<Object*(AssetBundle*, brevix::String*, brevix::SystemType*)> s_AssetBundleLoad(
    "OrmelEngine.AssetBundle::Load(System.String,System.Type)");
InternalCallSlot<AssetBundle*(AssetBundleCreateRequest*)> s_GetAssetBundle(
    "OrmelEngine.AssetBundleCreateRequest::get_assetBundle()");
InternalCallSlot<void(AssetBundleCreateRequest*)> s_DisableCompatibilityChecks(
    "OrmelEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()");
} // namespace

Object* Resources::Load(brevix::String* path, brevix::SystemType* systemTypeInstance)
{
    return s_Load.Get()(path, systemTypeInstance);
}

Object* Resources::Load(brevix::String* path)
{
    // Asks for the engine's base object type, so the caller names no particular kind of asset. The
    // name is qualified because a plain Object inside a member of Resources would be looked up
    // through its base class and mean brevix::Object.
    return Load(path, SystemTypeOf<OrmelEngine::Object>());
}

brevix::Array<OrmelEngine::Object*>* Resources::FindObjectsOfTypeAll(brevix::SystemType* type)
{
    return s_FindObjectsOfTypeAll.Get()(type);
}

Object* Resources::GetBuiltinResource(brevix::SystemType* type, brevix::String* path)
{
    return s_GetBuiltinResource.Get()(type, path);
}

void Resources::UnloadAsset(OrmelEngine::Object* assetToUnload)
{
    s_UnloadAsset.Get()(assetToUnload);
}

AsyncOperation* Resources::UnloadUnusedAssets()
{
    return s_UnloadUnusedAssets.Get()();
}

Object* AssetBundle::Load(brevix::String* name, brevix::SystemType* type)
{
    return s_AssetBundleLoad.Get()(this, name, type);
}

// Keeps no asset of its own. Every read calls Resources::Load again with the stored path and type,
// so both fields must be set before the asset is read.
OrmelEngine::Object* ResourceRequest::get_asset()
{
    return Resources::Load(m_Path, m_Type);
}

OrmelEngine::Object* AssetBundleRequest::get_asset()
{
    // The bundle goes through NotNull first because Load is a member call that hands its instance
    // on to the engine.
    return brevix::NotNull(m_AssetBundle)->Load(m_Path, m_Type);
}

// Unlike the two requests above, this one asks the engine for its result and passes itself as the
// key.
AssetBundle* AssetBundleCreateRequest::get_assetBundle()
{
    return s_GetAssetBundle.Get()(this);
}

void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    s_DisableCompatibilityChecks.Get()(this);
}

BREVIX_DEFINE_CLASS(Resources, brevix::Object, kEngineImage, kEngineNamespace, "Resources", kStaticClassFlags)
{
    using namespace brevix;
    using OrmelEngineInternal::TypeInferenceRules;
    using LoadTyped = OrmelEngine::Object* (*)(String*, SystemType*);
    using LoadAny = OrmelEngine::Object* (*)(String*);
    // The rule says which argument names the type of the result: for Load("a", T) it is the
    // second, so the result can be treated as a T. If the parameters are reordered, the rule has
    // to change with them.
    AddBinding<static_cast<LoadTyped>(&Resources::Load)>(d, "Load", kMethodPublic, {"path", "systemTypeInstance"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedBySecondArgument));
    d.AddMethod<static_cast<LoadAny>(&Resources::Load)>("Load", kMethodPublic, {"path"});
    // Here the type is the first argument and the result is an array of it, so the rule is the
    // array form.
    AddBinding<&Resources::FindObjectsOfTypeAll>(d, "FindObjectsOfTypeAll", kMethodPublic, {"type"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument));
    AddBinding<&Resources::GetBuiltinResource>(d, "GetBuiltinResource", kMethodPublic, {"type", "path"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedByFirstArgument));
    AddBinding<&Resources::UnloadAsset>(d, "UnloadAsset", kMethodPublic, {"assetToUnload"});
    AddBinding<&Resources::UnloadUnusedAssets>(d, "UnloadUnusedAssets", kMethodPublic);
}

// Derives from the engine's Object, while Resources has the runtime's brevix::Object as its base
// and only static functions.
BREVIX_DEFINE_CLASS(AssetBundle, Object, kEngineImage, kEngineNamespace, "AssetBundle", kSealedClassFlags)
{
    using namespace brevix;
    using OrmelEngineInternal::TypeInferenceRules;
    AddBinding<&AssetBundle::Load>(d, "Load", kMethodPublic, {"name", "type"})
        .customAttributes.push_back(TypeInferenceRuleOf(TypeInferenceRules::TypeReferencedBySecondArgument));
}

BREVIX_DEFINE_CLASS(ResourceRequest, AsyncOperation, kEngineImage, kEngineNamespace, "ResourceRequest",
                    kSealedClassFlags)
{
    using namespace brevix;
    // The fields are registered by name and member address with assembly access, so script code
    // outside the engine's assembly reads the asset property instead.
    d.AddField("m_Path", &ResourceRequest::m_Path, kFieldAssembly);
    d.AddField("m_Type", &ResourceRequest::m_Type, kFieldAssembly);
    d.AddCtor<&ResourceRequest::ctor>();
    d.AddMethod<&ResourceRequest::get_asset>("get_asset", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(AssetBundleRequest, AsyncOperation, kEngineImage, kEngineNamespace, "AssetBundleRequest",
                    kSealedClassFlags)
{
    using namespace brevix;
    // Holds the bundle beside the path and type, since a path here has meaning only within that
    // bundle.
    d.AddField("m_AssetBundle", &AssetBundleRequest::m_AssetBundle, kFieldAssembly);
    d.AddField("m_Path", &AssetBundleRequest::m_Path, kFieldAssembly);
    d.AddField("m_Type", &AssetBundleRequest::m_Type, kFieldAssembly);
    d.AddCtor<&AssetBundleRequest::ctor>();
    d.AddMethod<&AssetBundleRequest::get_asset>("get_asset", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(AssetBundleCreateRequest, AsyncOperation, kEngineImage, kEngineNamespace,
                    "AssetBundleCreateRequest", kSealedClassFlags)
{
    using namespace brevix;
    AddBinding<&AssetBundleCreateRequest::get_assetBundle>(d, "get_assetBundle", kMethodPublic | kMethodSpecialName);
    // Assembly access keeps this switch for the engine's own script code, while get_assetBundle
    // above is public.
    AddBinding<&AssetBundleCreateRequest::DisableCompatibilityChecks>(d, "DisableCompatibilityChecks", kMethodAssembly);
}
} // namespace OrmelEngine
