/*
 * Holds a group's opacity, reports when it may have changed, and works out the opacity of a whole
 * canvas. Alpha changes, loading, a new parent and joining or leaving the manager lead to Notify,
 * which sends a message from the object's own transform. Canvas alpha is not stored here: it is
 * multiplied afresh from the groups between a canvas and its parent canvas, then by the parent's
 * result.
 */
#include "Runtime/UI/CanvasGroup.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"

ORMEL_IMPLEMENT_CLASS(UI::CanvasGroup, UI::CanvasGroup::InitializeClass, nullptr, nullptr);

namespace UI
{
namespace
{
void OnCanvasGroupParentChanged(Object* receiver, int, MessageData&)
{
    // The handler is registered for kClassCanvasGroup, so the receiver is cast without a check.
    static_cast<CanvasGroup*>(receiver)->Notify();
}
} // namespace

CanvasGroup::CanvasGroup(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Alpha(1.0f), m_Interactable(true), m_BlocksRaycasts(true), m_IgnoreParentGroups(false)
{
}

CanvasGroup::~CanvasGroup() = default;

void CanvasGroup::InitializeClass()
{
    RegisterMessageHandler(kClassCanvasGroup, kTransformParentChanged, OnCanvasGroupParentChanged,
                           kMessageParameterNone);
}

void CanvasGroup::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    const int quiet = kAfterLoadFromDisk | kAfterLoadInstantiate;
    // Only a load with both bits set stays silent; one bit alone still notifies.
    if ((mode & quiet) != quiet)
        Notify();
}

// Clamps the stored value without sending a message.
void CanvasGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // Comparisons keep NaN as it is.
    if (m_Alpha < 0.0f)
        m_Alpha = 0.0f;
    if (m_Alpha > 1.0f)
        m_Alpha = 1.0f;
}

void CanvasGroup::ChangeAlpha(float alpha)
{
    // Clamping before the comparison means that 1.5 on a group already at 1 counts as no change.
    if (alpha < 0.0f)
        alpha = 0.0f;
    if (alpha > 1.0f)
        alpha = 1.0f;
    // NaN differs from everything, so it is stored and notified like any change.
    if (alpha == m_Alpha)
        return;
    m_Alpha = alpha;
    Notify();
}

void CanvasGroup::AddToManager()
{
    Notify();
}

void CanvasGroup::RemoveFromManager()
{
    Notify();
}

void CanvasGroup::Notify()
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    if (Transform* transform = gameObject->GetTransform())
    {
        MessageData data;
        transform->SendMessageToHierarchy(kCanvasGroupChanged, data);
    }
}

float CanvasGroupAlphaBetween(Transform* transform, const Transform* stop, float factor)
{
    float product = 1.0f;
    // The walk includes the starting transform but not stop, whose groups are already part of
    // factor.
    for (Transform* t = transform; t != nullptr && t != stop; t = t->GetParent())
    {
        Ormel::GameObject* gameObject = t->GetGameObject();
        if (gameObject == nullptr)
            continue;
        CanvasGroup* group = static_cast<CanvasGroup*>(gameObject->QueryComponentExactClass(kClassCanvasGroup));
        if (group == nullptr || !group->GetEnabled())
            continue;
        product *= group->GetAlpha();
        // Returns without factor, cutting off everything above. Alphas 0.5 and 0.8 with factor 0.5
        // give 0.2, but 0.4 if the second group ignores its parents.
        if (group->GetIgnoreParentGroups())
            return product;
    }
    return product * factor;
}

float CanvasGetAlpha(Canvas& canvas)
{
    Ormel::GameObject* gameObject = canvas.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Canvas* parent = canvas.GetParentCanvas();
    if (parent == nullptr)
        return CanvasGroupAlphaBetween(transform, nullptr, 1.0f);
    Ormel::GameObject* parentObject = parent->GetGameObject();
    Transform* stop = parentObject != nullptr ? parentObject->GetTransform() : nullptr;
    // Recurses up to the canvas without a parent, which starts from 1.
    return CanvasGroupAlphaBetween(transform, stop, CanvasGetAlpha(*parent));
}

template <class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", 0x800);
    transfer.Transfer(m_Interactable, "m_Interactable");
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts");
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups");
    transfer.Align();
}

ORMEL_IMPLEMENT_TRANSFER(CanvasGroup)
} // namespace UI
