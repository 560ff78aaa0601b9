#include "Runtime/Scene/CloneObject.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Core/Transfer/ReferenceRemapTransfer.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "Runtime/Scene/ScriptComponentHooks.h"
#include "Runtime/Scene/Transform.h"

using Ormel::Component;
using Ormel::GameObject;

void TempRemapTable::Sort()
{
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.first < b.first; });
    Pair* last = std::unique(m_Pairs.begin(), m_Pairs.end(),
                             [](const Pair& a, const Pair& b) { return a.first == b.first; });
    m_Pairs.erase(last, m_Pairs.end());
}

const InstanceID* TempRemapTable::Find(InstanceID source) const
{
    const Pair* found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                                         [](const Pair& pair, InstanceID key) { return pair.first < key; });
    return found != m_Pairs.end() && found->first == source ? &found->second : nullptr;
}

InstanceID RemapFunctorTempRemapTable::GenerateInstanceID(InstanceID identifier, TransferMetaFlags)
{
    const InstanceID* copy = m_Table->Find(identifier);
    return copy != nullptr ? *copy : identifier;
}

namespace
{
// An object of the source's class; a script component gets the source's script.
Object* CreateObjectLike(Object& source)
{
    Object* copy = CreateObjectOfClass(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefault);
    const ScriptComponentHooks* hooks = GetScriptComponentHooks();
    if (copy != nullptr && hooks != nullptr && copy->IsDerivedFrom(kClassBrevixBehaviour))
    {
        if (Object* script = hooks->componentScript(&source))
            hooks->setScript(copy, script);
        else if (ScriptingClassPtr klass = hooks->componentScriptClass(&source))
            hooks->setScriptClass(copy, klass);
    }
    return copy;
}

// The new game object with a copy of each component, in the same order, and the copies of
// the children under the new transform. The links are set directly: no hierarchy message
// is sent, and the new root has no father.
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    GameObject* clone = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    table.Insert(gameObject.GetInstanceID(), clone->GetInstanceID());

    GameObject::ComponentList& components = clone->GetComponentListInternal();
    components.reserve((size_t)gameObject.GetComponentCount());
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // A component that cannot be loaded or made has no copy.
        Component* component = gameObject.GetComponentAtIndex(i);
        Object* copy = component != nullptr ? CreateObjectLike(*component) : nullptr;
        if (copy == nullptr)
            continue;
        Component* copiedComponent = static_cast<Component*>(copy);
        components.push_back(GameObject::ComponentPair{gameObject.GetComponentClassIDAtIndex(i), copiedComponent});
        copiedComponent->SetGameObjectInternal(clone);
        table.Insert(component->GetInstanceID(), copy->GetInstanceID());
    }

    if (transform == nullptr)
        return nullptr;
    Transform* cloneTransform = clone->GetTransform();
    if (cloneTransform == nullptr)
        return nullptr;
    Transform::TransformChildren& children = cloneTransform->GetChildrenInternal();
    children.reserve((size_t)transform->GetChildCount());
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        GameObject* childGameObject = child != nullptr ? child->GetGameObject() : nullptr;
        if (childGameObject == nullptr)
            continue;
        Transform* childClone = CloneGameObjectHierarchy(*childGameObject, child, table);
        if (childClone == nullptr)
            continue;
        childClone->GetFatherInternal() = cloneTransform;
        children.push_back(childClone);
    }
    return cloneTransform;
}

void CollectObjectsToClone(Object& source, TempRemapTable& table)
{
    table.reserve(64);
    GameObject* root = dynamic_pptr_cast<GameObject>(&source);
    if (Component* component = dynamic_pptr_cast<Component>(&source))
        root = component->GetGameObject();
    if (root != nullptr)
        CloneGameObjectHierarchy(*root, root->GetTransform(), table);
    else if (Object* copy = CreateObjectLike(source))
        table.Insert(source.GetInstanceID(), copy->GetInstanceID());
    table.Sort();
}

void AppendCloneSuffix(Object& copy)
{
    std::string name = std::string(copy.GetName()) + "(Clone)";
    copy.SetName(name.c_str());
}
}

Object* CloneObjectGraph(Object& source, TempRemapTable& table)
{
    CollectObjectsToClone(source, table);

    // One writer for every object: each stream starts again at block 0, so the blocks of
    // the largest object are the only ones allocated.
    BlockMemoryCacheWriter blocks(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(table);
    ReferenceRemapTransfer remap(kTransferIgnoreHierarchyLinks, true);
    remap.SetGenerateIDFunctor(&functor);
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* original = PPtrToObject(pair.first);
        Object* copy = PPtrToObject(pair.second);
        if (original == nullptr || copy == nullptr)
            continue;
        BinaryWriteTransfer writer(kTransferIgnoreHierarchyLinks, kCurrentTargetPlatform);
        writer.GetCachedWriter().Begin(blocks);
        original->TransferWrite(writer);
        writer.GetCachedWriter().End();

        MemoryCacherReadBlocks stream(blocks.GetBlocks(), blocks.GetLength(), kMemoryCacheBlockSize);
        BinaryReadTransfer reader(kTransferIgnoreHierarchyLinks);
        reader.GetCachedReader().Begin(stream, 0, blocks.GetLength());
        copy->TransferRead(reader);
        reader.GetCachedReader().End();

        copy->TransferRemapPPtrs(remap);
    }
    const InstanceID* copy = table.Find(source.GetInstanceID());
    return copy != nullptr ? PPtrToObject(*copy) : nullptr;
}

void ActivateClonedObjects(const TempRemapTable& table)
{
    ObjectActivationQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const TempRemapTable::Pair& pair : table)
        if (Object* copy = PPtrToObject(pair.second))
        {
            copy->SetHideFlags(0);
            queue.Add(*copy);
        }
    queue.Run(kAfterLoadInstantiate);
}

Object* CloneObject(Object& source)
{
    TempRemapTable table;
    Object* copy = CloneObjectGraph(source, table);
    if (copy != nullptr)
        AppendCloneSuffix(*copy);
    ActivateClonedObjects(table);
    return copy;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* copy = CloneObjectGraph(source, table);
    if (copy == nullptr)
        return nullptr;
    Transform* transform = nullptr;
    if (Component* component = dynamic_pptr_cast<Component>(copy))
    {
        if (GameObject* gameObject = component->GetGameObject())
            transform = gameObject->GetTransform();
    }
    else if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(copy))
        transform = gameObject->GetTransform();
    AppendCloneSuffix(*copy);
    if (transform != nullptr)
    {
        if (transform->GetClassID() == kClassRectTransform)
            transform->AfterLoad(kAfterLoadDefault);
        transform->SetWorldPosition(position);
        transform->SetWorldRotation(rotation);
    }
    return copy;
}

Object* InstantiateObjectAt(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* copy = InstantiateObject(source, position, rotation, table);
    ActivateClonedObjects(table);
    return copy;
}
