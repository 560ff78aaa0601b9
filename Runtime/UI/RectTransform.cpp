#include "Runtime/UI/RectTransform.h"

#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"

ORMEL_IMPLEMENT_CLASS(UI::RectTransform, nullptr, nullptr, nullptr);

namespace UI
{
namespace
{
// The canvas layout's notification: position and the layout bit.
const uint32_t kLayoutChangeMask = kPositionChanged | kLoadAndLayoutChanged;

void RecordHook(Transform& transform, Vector3f& worldPosition, uint8_t state[16])
{
    static_cast<RectTransform&>(transform).RecordBeforeReparent(worldPosition, state);
}

void RestoreHook(Transform& transform, const Vector3f& worldPosition, const uint8_t state[16])
{
    static_cast<RectTransform&>(transform).RestoreAfterReparent(worldPosition, state);
}

void SetAnchoredPositionHook(Transform& transform, float x, float y)
{
    RectTransformSetAnchoredPosition(static_cast<RectTransform&>(transform), Vector2f(x, y));
}

const RectTransformHooks kHooks = {RecordHook, RestoreHook, SetAnchoredPositionHook};
const bool s_HooksInstalled = (SetRectTransformHooks(&kHooks), true);
}

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode), m_AnchorMin(0.5f, 0.5f), m_AnchorMax(0.5f, 0.5f), m_AnchoredPosition(0.0f, 0.0f)
{
    SetWantsTransformChanged(1);
}

void RectTransform::SupportedMessagesChanged(uint32_t)
{
    // The layout always listens, whatever the components want.
    SetWantsTransformChanged(1);
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (operation != kWillDestroySingleComponentDeactivate)
        return;
    MessageData data;
    SendMessageToHierarchy(kRectTransformRemoved, data);
}

void RectTransform::SetAnchors(const Vector2f& anchorMin, const Vector2f& anchorMax)
{
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    SendChanged(kLayoutChangeMask);
}

void RectTransform::RecordBeforeReparent(Vector3f& worldPosition, uint8_t state[16]) const
{
    worldPosition = GetWorldPosition();
    std::memcpy(state, &m_AnchorMin, 8);
    std::memcpy(state + 8, &m_AnchorMax, 8);
}

void RectTransform::RestoreAfterReparent(const Vector3f& worldPosition, const uint8_t state[16])
{
    std::memcpy(&m_AnchorMin, state, 8);
    std::memcpy(&m_AnchorMax, state + 8, 8);
    // The anchored position follows the local position that keeps the world position.
    const Transform* parent = GetParent();
    Vector3f local = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    m_AnchoredPosition = Vector2f(local.x, local.y);
    SendChanged(kLayoutChangeMask);
}

void RectTransformSetAnchoredPosition(RectTransform& rectTransform, const Vector2f& position)
{
    const Vector2f& current = rectTransform.m_AnchoredPosition;
    if (current.x == position.x && current.y == position.y)
        return;
    rectTransform.m_AnchoredPosition = position;
    rectTransform.SendChanged(kLayoutChangeMask);
}
}
