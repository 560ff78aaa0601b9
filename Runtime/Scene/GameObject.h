#pragma once
// The node of a scene: a list of components, a name, a layer, a tag and its own active
// flag. Its Transform places it in the hierarchy, through which whole hierarchies are
// activated and deactivated. Components are found by class identifier from the identifier
// kept in each list entry, so a query never loads a component of another class.

#include <cstdint>

#include "Runtime/Core/BaseClasses/SharedNameString.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

class Transform;
class ObjectActivationQueue;

namespace Ormel
{
class GameObject;

// The link by which an active game object is in one of the two active lists; a list head
// is a node whose owner is null.
struct GameObjectListNode
{
    GameObjectListNode* previous = nullptr;
    GameObjectListNode* next = nullptr;
    GameObject* owner = nullptr;

    bool IsInList() const { return next != nullptr; }
    void RemoveFromList();
    // Appends this node before the head, at the tail of the head's circular list.
    void InsertBefore(GameObjectListNode& head);
};

// The game objects active in the hierarchy: those with a tag, and the untagged ones, each
// list in the order its members became active.
struct ActiveGameObjectLists
{
    GameObjectListNode tagged;
    GameObjectListNode untagged;
};
// Exists from the GameObject class's initialisation to its clean-up; null outside.
ActiveGameObjectLists* GetGameObjectList();

// Goes up by one whenever what a component query can answer changes anywhere: a component
// joins or leaves a game object (or the list is rebuilt by loading, repair or cloning), a
// behaviour enters or leaves its managers (it is "active and enabled" exactly while it is in
// them), or a script behaviour's script instance is replaced. Code that keeps the answers of
// queries may reuse them while it stays the same. Any thread may move it.
uint32_t GetComponentQueryGeneration();
void NoteComponentQueryChange();
// The part of it that ignores liveness: goes up whenever a component joins or leaves a game
// object (or the list is rebuilt) or a script instance is replaced, not when a behaviour enters
// or leaves its managers. What GetComponents answers (enabled or not) holds while it stays the
// same. Each such change moves the query generation too.
uint32_t GetComponentStructureGeneration();
void NoteComponentStructureChange();

class GameObject : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(GameObject, EditorExtension)
    ORMEL_DECLARE_SERIALIZE(GameObject)
public:
    // An entry of the component list: the component's class identifier when it was added,
    // and the component, possibly still an identifier. Stored as a "pair".
    struct ComponentPair
    {
        ClassID classID;
        LazyObjectPtr<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(classID, "first");
            transfer.Transfer(component, "second");
        }
    };
    typedef dynamic_array<ComponentPair> ComponentList;

    static constexpr uint8_t kActiveUnknown = 255;

    explicit GameObject(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~GameObject() override;

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;

    // ---- Queries ------------------------------------------------------------------------------
    Component* QueryComponentExactClass(ClassID classID);
    // The first component whose class is or derives from the class.
    Component* QueryComponent(ClassID classID);
    template <class T>
    T* QueryComponent()
    {
        return static_cast<T*>(QueryComponent(T::kClassID));
    }
    // The first Transform or RectTransform.
    Transform* GetTransform();
    int CountComponentsOfClass(ClassID classID) const;
    // The first component whose class is or derives from any of the classes, each component
    // tested against the whole list before the next.
    Component* QueryComponentByClassList(const ClassID* classes, int count);
    int GetComponentCount() const { return (int)m_Component.size(); }
    Component* GetComponentAtIndex(int index) { return m_Component[(size_t)index].component.Resolve(); }
    ClassID GetComponentClassIDAtIndex(int index) const { return m_Component[(size_t)index].classID; }
    // -1 when the component is not on this game object.
    int GetComponentIndex(Component* component);
    ComponentList& GetComponentListInternal() { return m_Component; }

    // ---- Component list edits -----------------------------------------------------------------
    // Appends the component, gives it the hide flags and the link, runs its AfterLoad (8 when
    // this game object is active in the hierarchy, else 0), sends "OnDidAddComponent" and
    // updates the supported messages.
    void AddComponentInternal(Component* component);
    // Appends the entry and sets the link; the caller does the rest.
    void AppendComponent(Component* component);
    // Removes the entry and clears the link; the component is not destroyed.
    void RemoveComponentAtIndex(int index);
    // Every game object keeps one transform, first in its list; see the source.
    void FixupComponents(bool addingTransform, bool force);

    // ---- Activation ---------------------------------------------------------------------------
    bool IsActive() const { return m_IsActive != 0; }
    // Inline while the answer is cached, as it is between activation changes.
    bool IsActiveInHierarchy() { return m_IsActiveCached != kActiveUnknown ? m_IsActiveCached != 0 : ComputeActiveInHierarchy(); }
    void Activate();
    void Deactivate(DeactivateOperation operation);
    void SetActive(bool active);
    // After the parent changed: activates or deactivates what changed below.
    void ReevaluateActivation();
    bool IsActivating() const { return m_IsActivating != 0; }
    bool IsDestroying() const { return m_IsDestroying != 0; }
    // Marks the game object as being destroyed and warns every component.
    void WillDestroyGameObject();

    // ---- Messages -----------------------------------------------------------------------------
    // To every component whose class handles the message, in list order; components of other
    // classes are not loaded.
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateSupportedMessages();

    // ---- Settings -----------------------------------------------------------------------------
    uint32_t GetLayer() const { return m_Layer; }
    // Layers of 32 and above are refused.
    void SetLayer(int layer);
    int GetTag() const { return m_Tag; }
    void SetTag(int tag);
    // The script API's static flag has no effect.
    void SetIsStatic(bool) {}

    // Moves the game object between the tagged and untagged active lists.
    void UpdateActiveList();
    const GameObjectListNode& GetActiveListNode() const { return m_ActiveGONode; }

private:
    // IsActiveInHierarchy's work while the answer is not cached; caches it up the chain.
    bool ComputeActiveInHierarchy();
    void ActivateHierarchy(DeactivateOperation operation);
    void ActivateRecursively(DeactivateOperation operation, ObjectActivationQueue& queue);
    // The activation walk's steps on one game object: marks it as activating and works out
    // its new state (whether it changed); then, once its children are done, queues or
    // deactivates its components and ends the mark.
    bool EnterActivation(bool& active);
    void LeaveActivation(bool changed, bool active, DeactivateOperation operation, ObjectActivationQueue& queue);
    void RemoveFromActiveList();

    // What the renderer update walk reads of each game object (the layer, the cached activity,
    // the supported messages and the list's start and size) lies together in 40 bytes.
    uint32_t m_Layer;
    uint16_t m_Tag;
    uint8_t m_IsActive;
    // 0 or 1 when known, kActiveUnknown until the next activation walk computes it.
    uint8_t m_IsActiveCached;
    uint8_t m_IsDestroying;
    uint8_t m_IsActivating;
    uint32_t m_SupportedMessages;
    ComponentList m_Component;
    SharedNameString m_Name;
    GameObjectListNode m_ActiveGONode;
};

}
