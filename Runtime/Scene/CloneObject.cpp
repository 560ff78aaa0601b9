/*
 * Copies an object, or a whole game object hierarchy, in two passes over one table of identifier
 * pairs. The first pass creates the copies, links their hierarchy directly and records each source
 * with its copy; the table is then sorted, because later lookups use binary search. The second
 * pass streams each source's state into its copy and redirects the references the copy received.
 * Activation is a separate last step over the same table, so the name and placement are set before
 * the activation queue runs.
 */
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
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/HierarchyWalk.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "Runtime/Scene/ScriptComponentHooks.h"
#include "Runtime/Scene/Transform.h"

using Ormel::Component;
using Ormel::GameObject;

void TempRemapTable::Sort()
{
    // The sort has to be stable: pairs with equal sources stay in insertion order, and unique
    // keeps the first of each run. (7, -2), (3, -4), (7, -6) becomes (3, -4), (7, -2).
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.first < b.first; });
    Pair* last = std::unique(m_Pairs.begin(), m_Pairs.end(),
                             [](const Pair& a, const Pair& b) { return a.first == b.first; });
    m_Pairs.erase(last, m_Pairs.end());
}

const InstanceID* TempRemapTable::Find(InstanceID source) const
{
    // Binary search, so Sort must have run after the last Insert. lower_bound gives the first pair
    // not below the source, which may belong to a larger identifier; hence the equality test.
    const Pair* found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                                         [](const Pair& pair, InstanceID key) { return pair.first < key; });
    return found != m_Pairs.end() && found->first == source ? &found->second : nullptr;
}

InstanceID RemapFunctorTempRemapTable::GenerateInstanceID(InstanceID identifier, TransferMetaFlags)
{
    const InstanceID* copy = m_Table->Find(identifier);
    // An identifier without a pair is returned unchanged, which keeps references to objects
    // outside the clone pointing where they did.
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
        // The script object comes first and the bare script class is used only without one. Either
        // is set in the first pass, so it is in place before CloneObjectGraph reads the stored
        // state into the copy.
        if (Object* script = hooks->componentScript(&source))
            hooks->setScript(copy, script);
        else if (ScriptingClassPtr klass = hooks->componentScriptClass(&source))
            hooks->setScriptClass(copy, klass);
    }
    return copy;
}

// The new game object with a copy of each component, in the same order; null, reported,
// when the game object cannot be made.
GameObject* CloneGameObjectAlone(GameObject& gameObject, TempRemapTable& table)
{
    GameObject* clone = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    if (clone == nullptr)
    {
        ErrorString(FormatString("The game object '%s' could not be made for a clone: it and its children are left out",
                                 gameObject.GetName())
                        .c_str());
        return nullptr;
    }
    table.Insert(gameObject.GetInstanceID(), clone->GetInstanceID());

    GameObject::ComponentList& components = clone->GetComponentListInternal();
    components.reserve((size_t)gameObject.GetComponentCount());
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // A component that cannot be loaded or made has no copy.
        Component* component = gameObject.GetComponentAtIndex(i);
        Object* copy = component != nullptr ? CreateObjectLike(*component) : nullptr;
        // A skipped component leaves no gap: a source list of A, B, C where B has no copy gives A,
        // C.
        if (copy == nullptr)
            continue;
        Component* copiedComponent = static_cast<Component*>(copy);
        // The entry is appended directly instead of through AddComponentInternal, so no AfterLoad
        // runs and no message is sent while the copy is still blank.
        components.push_back(GameObject::ComponentPair{gameObject.GetComponentClassIDAtIndex(i), copiedComponent});
        Ormel::NoteComponentStructureChange();
        copiedComponent->SetGameObjectInternal(clone);
        table.Insert(component->GetInstanceID(), copy->GetInstanceID());
    }
    // Counted again once the last link is set, since the count in the loop comes before that
    // component's link is written.
    Ormel::NoteComponentStructureChange();
    return clone;
}

// The copies of the game object and of every game object below it, each child copied
// under its parent's copy. The links are set directly: no hierarchy message is sent, and
// the new root has no father. The walk keeps its own stack: hierarchies of any depth.
void CloneGameObjectHierarchy(GameObject& root, TempRemapTable& table)
{
    GameObject* rootClone = CloneGameObjectAlone(root, table);
    Transform* rootTransform = root.GetTransform();
    Transform* rootCloneTransform = rootClone != nullptr ? rootClone->GetTransform() : nullptr;
    // Without both transforms there is no hierarchy to follow. A root copy that was made stays in
    // the table with its components.
    if (rootTransform == nullptr || rootCloneTransform == nullptr)
        return;
    // One level of the walk: a source transform, its copy, and the index of the next child to
    // visit.
    struct Frame
    {
        Transform* source;
        Transform* clone;
        int next;
    };
    HierarchyWalkStack<Frame> stack;
    stack.push({rootTransform, rootCloneTransform, 0});
    while (!stack.empty())
    {
        Frame& frame = stack.top();
        if (frame.next >= frame.source->GetChildCount())
        {
            stack.pop();
            continue;
        }
        // Everything needed from the frame is read before the push below, after which it is no
        // longer the top of the stack.
        Transform* parentClone = frame.clone;
        // The index advances before the child is examined, so a child that is skipped is not met
        // again.
        Transform* child = frame.source->GetChild(frame.next++);
        GameObject* childGameObject = child != nullptr ? child->GetGameObject() : nullptr;
        if (childGameObject == nullptr)
            continue;
        GameObject* childClone = CloneGameObjectAlone(*childGameObject, table);
        Transform* childCloneTransform = childClone != nullptr ? childClone->GetTransform() : nullptr;
        // With no transform to hang them on, the descendants of this child are not visited either.
        if (childCloneTransform == nullptr)
            continue;
        // Both directions are written by hand because the transfer leaves hierarchy links out.
        // Appending in visiting order keeps the order of the source's children.
        childCloneTransform->GetFatherInternal() = parentClone;
        parentClone->GetChildrenInternal().push_back(childCloneTransform);
        stack.push({child, childCloneTransform, 0});
    }
}

void CollectObjectsToClone(Object& source, TempRemapTable& table)
{
    table.reserve(64);
    GameObject* root = dynamic_pptr_cast<GameObject>(&source);
    // A component leads to its game object. One that is on no game object leaves root null and is
    // copied alone, like an asset.
    if (Component* component = dynamic_pptr_cast<Component>(&source))
        root = component->GetGameObject();
    if (root != nullptr)
        CloneGameObjectHierarchy(*root, table);
    else if (Object* copy = CreateObjectLike(source))
        table.Insert(source.GetInstanceID(), copy->GetInstanceID());
    // Comes after the last Insert and before the first Find, which relies on the order.
    table.Sort();
}

void AppendCloneSuffix(Object& copy)
{
    // For a component both calls reach the game object: cloning a component of "Door" names the
    // copied game object "Door(Clone)".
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
    // Starts only when every copy exists and the table is sorted, so a reference can be redirected
    // whichever of the two objects comes first in the table.
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* original = PPtrToObject(pair.first);
        Object* copy = PPtrToObject(pair.second);
        // Either object may fail to resolve; that pair is passed over and the others are still
        // filled.
        if (original == nullptr || copy == nullptr)
            continue;
        BinaryWriteTransfer writer(kTransferIgnoreHierarchyLinks, kCurrentTargetPlatform);
        writer.GetCachedWriter().Begin(blocks);
        original->TransferWrite(writer);
        writer.GetCachedWriter().End();

        MemoryCacherReadBlocks stream(blocks.GetBlocks(), blocks.GetLength(), kMemoryCacheBlockSize);
        BinaryReadTransfer reader(kTransferIgnoreHierarchyLinks);
        // The written length bounds the read to this object's bytes, as its last block may be
        // filled only in part.
        reader.GetCachedReader().Begin(stream, 0, blocks.GetLength());
        copy->TransferRead(reader);
        reader.GetCachedReader().End();

        // Must follow the read, which has just put the source's references into the copy. With the
        // pair (40, -12) a reference to 40 becomes -12, while a reference to 99 without a pair
        // stays 99.
        copy->TransferRemapPPtrs(remap);
    }
    // For a component source this is the copy of that component, not of its game object; null if
    // it has no copy.
    const InstanceID* copy = table.Find(source.GetInstanceID());
    return copy != nullptr ? PPtrToObject(*copy) : nullptr;
}

void ActivateClonedObjects(const TempRemapTable& table)
{
    ObjectActivationQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    // Every copy is queued before the queue runs, so no AfterLoad starts while hide flags of other
    // copies are still to be cleared.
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
    // The name is set before activation, so each AfterLoad already sees the suffix.
    if (copy != nullptr)
        AppendCloneSuffix(*copy);
    // Runs even when the result is null, since the table may still hold other copies.
    ActivateClonedObjects(table);
    return copy;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* copy = CloneObjectGraph(source, table);
    if (copy == nullptr)
        return nullptr;
    // Stays null for an asset that is neither a component nor a game object; position and rotation
    // are then unused.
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
        // A RectTransform gets an AfterLoad before it is placed; the activation that follows runs
        // AfterLoad on it again in its own mode.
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
