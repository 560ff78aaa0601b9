/*
 * Works out a UI element's rectangle and local position from its anchors, anchored position, size
 * delta and pivot, and turns outside moves back into an anchored position. A setter stores its
 * input and starts a pass that updates the element itself, then descends into its rect-transform
 * children, sending dimension messages on the way back up. Loading and a change of parent start
 * the same pass. A global change count, a dense rectangle table and a placement count on the
 * parent let readers detect stale copies, so code that writes a field without a setter has to move
 * them itself.
 */
#include "Runtime/UI/RectTransform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/UI/CanvasScripting.h"

ORMEL_IMPLEMENT_CLASS(UI::RectTransform, UI::RectTransform::InitializeClass, nullptr, nullptr);

namespace UI
{
namespace
{
// The layout's own position write: position and the layout bit, which the transform-changed
// handler does not take for an outside move.
const uint32_t kLayoutChangeMask = kPositionChanged | kLoadAndLayoutChanged;
// A move is carried into the anchored position only when neither the layout nor a sibling
// reorder made it.
const int kOutsideMoveMask = kPositionChanged | kLoadAndLayoutChanged | kSiblingOrderChanged;
const TransferMetaFlags kRectValueFlags = 0x200000;

// The rectangle travels as raw bytes, so the transform code can hold it without knowing the type;
// memcpy avoids any demand on the buffer's alignment.
void CaptureHook(Transform& transform, Vector3f& worldPosition, uint8_t state[16])
{
    Rectf rect;
    static_cast<RectTransform&>(transform).CaptureForReparent(rect, worldPosition);
    static_assert(sizeof(Rectf) == 16, "the re-parenting state holds one rectangle");
    std::memcpy(state, &rect, sizeof(rect));
}

void RestoreHook(Transform& transform, const Vector3f& worldPosition, const uint8_t state[16])
{
    Rectf rect;
    std::memcpy(&rect, state, sizeof(rect));
    static_cast<RectTransform&>(transform).RestoreAfterReparent(worldPosition, rect);
}

void SetAnchoredPositionHook(Transform& transform, float x, float y)
{
    static_cast<RectTransform&>(transform).SetAnchoredPositionQuiet(Vector2f(x, y));
}

const RectTransformHooks kRectTransformHooks = {CaptureHook, RestoreHook, SetAnchoredPositionHook};
// The comma expression installs the hooks while the program's static objects are initialised; the
// flag exists to give that call a place to run.
const bool s_RectTransformHooksInstalled = (SetRectTransformHooks(&kRectTransformHooks), true);

void OnRectTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<RectTransform*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

// Compares the exact class ID, so a plain Transform gives null, as does a null pointer. Callers
// can therefore pass GetParent() straight in, even for a root.
RectTransform* AsRectTransform(Transform* transform)
{
    return transform != nullptr && transform->GetClassID() == kClassRectTransform ? static_cast<RectTransform*>(transform)
                                                                                   : nullptr;
}

void SendDimensionsChange(Transform& transform)
{
    if (Ormel::GameObject* gameObject = transform.GetGameObject())
    {
        MessageData data;
        gameObject->SendMessageAny(kRectTransformDimensionsChange, data);
    }
}

// GetRectChangeCount's count; main thread only like the layout, atomic so that a reader on
// another thread sees a whole value.
std::atomic<uint64_t> s_RectChangeCount{1};

// Relaxed order is enough for a bare count: it orders no other memory, so a reader on another
// thread learns nothing about the rectangles themselves from it.
void CountRectChange()
{
    s_RectChangeCount.fetch_add(1, std::memory_order_relaxed);
}

// The rectangle table's places, and those given back (their serials even) to give again. Made on
// first use and never destroyed, so that an element destroyed late in the program's exit still
// finds them.
struct RectTableStorage
{
    // Elements keep an index into this vector, not a pointer, because growing it may move the
    // entries.
    std::vector<RectTransform::RectTableEntry> entries;
    std::vector<int32_t> free;
};
RectTableStorage& RectTableOf()
{
    static RectTableStorage* const storage = new RectTableStorage();
    return *storage;
}
// A bound far beyond any canvas, so that the serial and slot fit the script side's 32 bits each.
constexpr size_t kMostRectTableSlots = size_t(1) << 24;

// Exact comparison, unlike the setters' tolerance: even the smallest difference is stored and
// reported. A NaN component makes a rectangle differ from itself.
bool SameRect(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

// The absolute floor rules up to a magnitude of 80 and the relative part beyond it: near 1 the
// tolerance is 0.00008, near 1000 it is 0.001. Without the floor, values around zero would almost
// never match.
bool ApproximatelyEqualForLayout(float a, float b)
{
    float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 0.00008f);
    return std::fabs(b - a) < tolerance;
}

// The all-zero m_CachedRect marks the rectangle as not computed, so the first GetRect runs the
// layout.
RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode), m_AnchorMin(0.5f, 0.5f), m_AnchorMax(0.5f, 0.5f), m_AnchoredPosition(0.0f, 0.0f),
      m_SizeDelta(100.0f, 100.0f), m_Pivot(0.5f, 0.5f), m_CachedRect(0.0f, 0.0f, 0.0f, 0.0f)
{
    SetWantsTransformChanged(1);
}

// A kept copy of this element's rectangle must not outlive it, nor its table entry.
RectTransform::~RectTransform()
{
    CountRectChange();
    if (m_RectTableSlot >= 0)
    {
        RectTableEntry& entry = RectTableOf().entries[(size_t)m_RectTableSlot];
        // Turns the odd serial even, so a reader holding the old slot and serial sees a mismatch,
        // even after the place is given to another element.
        entry.serial += 1;
        entry.rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        RectTableOf().free.push_back(m_RectTableSlot);
    }
}

// Call it after m_CachedRect or m_Pivot has been written, since it copies both into the table as
// they stand.
void RectTransform::RectChanged()
{
    CountRectChange();
    if (m_RectTableSlot >= 0)
    {
        RectTableEntry& entry = RectTableOf().entries[(size_t)m_RectTableSlot];
        entry.rect = m_CachedRect;
        entry.pivot = m_Pivot;
    }
}

// Does nothing under a parent that is not a rect transform. It looks at the current parent, so
// after a re-parenting the new parent's count moves.
void RectTransform::CountPlacementChange()
{
    if (RectTransform* parent = AsRectTransform(GetParent()))
        ++parent->m_ChildPlacementChanges;
}

int32_t RectTransform::GetRectTableSlot()
{
    // Called for its side effect: it fills m_CachedRect, which is copied into the entry below.
    GetRect();
    RectTableStorage& table = RectTableOf();
    if (m_RectTableSlot < 0)
    {
        if (!table.free.empty())
        {
            m_RectTableSlot = table.free.back();
            table.free.pop_back();
        }
        else if (table.entries.size() < kMostRectTableSlots)
        {
            m_RectTableSlot = (int32_t)table.entries.size();
            table.entries.push_back(RectTableEntry{Rectf(0.0f, 0.0f, 0.0f, 0.0f), Vector2f(0.0f, 0.0f), 0, 0});
        }
        else
            return -1;
        // Makes the serial odd for the new holder. A fresh place goes from 0 to 1, its release
        // makes it 2, and the next holder gets 3, so no two holders of a place share a serial
        // until the 32 bits wrap.
        table.entries[(size_t)m_RectTableSlot].serial += 1;
    }
    RectTableEntry& entry = table.entries[(size_t)m_RectTableSlot];
    entry.rect = m_CachedRect;
    entry.pivot = m_Pivot;
    return m_RectTableSlot;
}

const RectTransform::RectTableEntry* RectTransform::GetRectTable(int32_t& count)
{
    count = (int32_t)RectTableOf().entries.size();
    return RectTableOf().entries.data();
}

uint64_t RectTransform::GetRectChangeCount()
{
    return s_RectChangeCount.load(std::memory_order_relaxed);
}

void RectTransform::InitializeClass()
{
    RegisterMessageHandler(kClassRectTransform, kTransformChanged, OnRectTransformChanged, kMessageParameterInt);
    RegisterRenamedField("RectTransform", "m_Position", "m_AnchoredPosition");
}

void RectTransform::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Read anew, made or activated: what a group placed here may no longer stand.
    CountPlacementChange();
    UpdateAndNotify();
    SendReapplyDrivenProperties();
}

void RectTransform::Reset()
{
    Super::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
    // No layout runs here; this call publishes the new pivot to the table and makes kept copies
    // stale.
    RectChanged();
    CountPlacementChange();
}

void RectTransform::ResetDefaults()
{
    Super::ResetDefaults();
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    SpriteRenderer* renderer = static_cast<SpriteRenderer*>(gameObject->QueryComponentExactClass(kClassSpriteRenderer));
    if (renderer == nullptr)
        return;
    Sprite* sprite = renderer->GetSprite();
    if (sprite == nullptr)
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    const Rectf& rect = sprite->GetRect();
    float pixelsToUnits = sprite->GetPixelsToUnits();
    // Pixels become units: a 200 by 100 sprite at 100 pixels to a unit gives (2, 1).
    Vector2f size(rect.width / pixelsToUnits, rect.height / pixelsToUnits);
    SetSizeDelta(size);
    // A zero size would be a divisor below, so the pivot then stays as it is.
    if (size.x != 0.0f && size.y != 0.0f)
    {
        AABB bounds = sprite->GetBounds();
        Vector3f minimum = bounds.GetMin();
        // The sprite's origin becomes the pivot, as a fraction of the size from the lower corner:
        // a minimum of (-1, -0.5) with size (2, 1) gives (0.5, 0.5).
        SetPivot(Vector2f(-minimum.x / size.x, -minimum.y / size.y));
    }
}

void RectTransform::SupportedMessagesChanged(uint32_t)
{
    // The layout always listens, whatever the components want.
    SetWantsTransformChanged(1);
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    CountPlacementChange();
    if (operation == kWillDestroySingleComponentDeactivate)
    {
        MessageData data;
        SendMessageToHierarchy(kRectTransformRemoved, data);
    }
    SendReapplyDrivenProperties();
}

// ---- Setters -------------------------------------------------------------------------------------

void RectTransform::SetVector(Vector2f& stored, const Vector2f& value)
{
    // The comparison is with the stored value, so ignored small steps do not add up unnoticed:
    // once the requested value has drifted beyond the tolerance, it is stored.
    if (ApproximatelyEqualForLayout(stored.x, value.x) && ApproximatelyEqualForLayout(stored.y, value.y))
        return;
    stored = value;
    // Counted before the layout, so that message handlers run by UpdateAndNotify already see the
    // parent's count moved.
    CountPlacementChange();
    UpdateAndNotify();
}

void RectTransform::SetAnchorMin(const Vector2f& value)
{
    SetVector(m_AnchorMin, value);
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    SetVector(m_AnchorMax, value);
}

void RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    SetVector(m_AnchoredPosition, value);
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    SetVector(m_SizeDelta, value);
}

void RectTransform::SetPivot(const Vector2f& value)
{
    // A copy, not a reference: SetVector overwrites m_Pivot, and the comparison afterwards needs
    // the old value.
    const Vector2f before = m_Pivot;
    SetVector(m_Pivot, value);
    // The rectangle of an element without width (or height) stays as it is when the pivot moves
    // along that axis, so the pivot is counted on its own.
    if (!(m_Pivot.x == before.x && m_Pivot.y == before.y))
        RectChanged();
}

// ---- Layout --------------------------------------------------------------------------------------

Rectf RectTransform::GetRectInParentSpace(Vector2f& pivotPosition)
{
    Rectf parentRect(0.0f, 0.0f, 0.0f, 0.0f);
    if (RectTransform* parent = AsRectTransform(GetParent()))
        parentRect = parent->GetRect();

    Rectf rect;
    // The anchors are fractions of the parent's rectangle. With a parent x of -400 and width 800,
    // anchors at 0.5 put both edges at 0; an anchored x of 10, size 100 and pivot 0.5 then give x
    // = -40 and width 100, with the pivot at 10. Anchors 0 and 1 with a size delta of -20 give a
    // width of 780, so a stretched element's delta is relative to its parent.
    float lowX = parentRect.x + parentRect.width * m_AnchorMin.x;
    float highX = parentRect.x + parentRect.width * m_AnchorMax.x;
    rect.x = lowX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    rect.width = highX - lowX + m_SizeDelta.x;
    float lowY = parentRect.y + parentRect.height * m_AnchorMin.y;
    float highY = parentRect.y + parentRect.height * m_AnchorMax.y;
    rect.y = lowY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    rect.height = highY - lowY + m_SizeDelta.y;
    pivotPosition = Vector2f(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y);
    return rect;
}

// Changes this element alone and sends no dimension message; the caller decides from the returned
// bits whether the children need a layout.
int RectTransform::UpdateRectAndPosition()
{
    Vector2f pivot;
    Rectf rect = GetRectInParentSpace(pivot);
    int result = 0;
    const Vector3f& local = GetLocalPosition();
    if (local.x != pivot.x || local.y != pivot.y)
    {
        // The local z is kept, as the layout owns x and y only. The quiet write sends nothing
        // itself, so the pending mask and the message follow; the layout bit in that message keeps
        // OnTransformChanged from treating it as an outside move.
        SetLocalPositionQuiet(Vector3f(pivot.x, pivot.y, local.z));
        AddPendingChangeMask(kPositionChanged);
        SendChanged(kLayoutChangeMask);
        result |= kLocalPositionChanged;
    }
    // Relative to the pivot, so a pure move leaves this rectangle equal: x = -40 with the pivot at
    // 10 gives -50, and moving both by 5 still gives -50. Children then need no new layout.
    Rectf own(rect.x - pivot.x, rect.y - pivot.y, rect.width, rect.height);
    if (!SameRect(own, m_CachedRect))
    {
        m_CachedRect = own;
        RectChanged();
        result |= kRectChanged;
    }
    return result;
}

void RectTransform::UpdateChildren()
{
    // The count is read again after every child: a message handler may re-parent.
    for (int i = 0; i < GetChildCount(); ++i)
    {
        // A child that is not a rect transform is skipped together with everything beneath it.
        RectTransform* child = AsRectTransform(GetChild(i));
        if (child == nullptr)
            continue;
        if ((child->UpdateRectAndPosition() & kRectChanged) == 0)
            continue;
        child->UpdateChildren();
        SendDimensionsChange(*child);
    }
}

void RectTransform::UpdateAndNotify()
{
    if ((UpdateRectAndPosition() & kRectChanged) == 0)
        return;
    UpdateChildren();
    SendDimensionsChange(*this);
}

void RectTransform::OnTransformChanged(int mask)
{
    // Tested first, because a new parent changes the rectangle the anchors refer to: the stored
    // inputs are kept and the position is derived again, even if the mask also reports a move.
    if (mask & kParentChanged)
    {
        CountPlacementChange();
        UpdateAndNotify();
        return;
    }
    if ((mask & kOutsideMoveMask) != kPositionChanged)
        return;
    Vector2f pivot;
    GetRectInParentSpace(pivot);
    const Vector3f& local = GetLocalPosition();
    // Adds the distance between the actual position and the one the inputs give. With an anchored
    // x of 10 and the pivot at 10, a move to 25 stores 25, and the layout that follows finds the
    // transform already in place.
    SetAnchoredPosition(
        Vector2f(local.x + m_AnchoredPosition.x - pivot.x, local.y + m_AnchoredPosition.y - pivot.y));
}

// ---- Re-parenting --------------------------------------------------------------------------------

void RectTransform::CaptureForReparent(Rectf& rect, Vector3f& worldPosition)
{
    // The rectangle comes first: GetRect may run a pending layout that moves the transform, and
    // the world position has to be read after that.
    rect = GetRect();
    worldPosition = GetWorldPosition();
}

void RectTransform::RestoreAfterReparent(const Vector3f& worldPosition, const Rectf& rect)
{
    UpdateRectAndPosition();
    // The width is the anchor span plus the size delta, so adding the lost width restores it under
    // any anchors: a stretched element going from 800 to 500 gets 300 more. The layout before this
    // has to run first, to give the size under the new parent.
    m_SizeDelta.x += rect.width - m_CachedRect.width;
    m_SizeDelta.y += rect.height - m_CachedRect.height;
    UpdateRectAndPosition();

    Vector3f d = worldPosition - GetWorldPosition();
    Transform* parent = GetParent();
    Matrix4x4f worldToLocal = parent != nullptr ? parent->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    // The remaining world offset is turned into the parent's space with the matrix's upper 3x3
    // part alone; its translation is left out because d is a difference of two points, not a
    // position.
    m_AnchoredPosition.x += worldToLocal.Get(0, 0) * d.x + worldToLocal.Get(0, 1) * d.y + worldToLocal.Get(0, 2) * d.z;
    m_AnchoredPosition.y += worldToLocal.Get(1, 0) * d.x + worldToLocal.Get(1, 1) * d.y + worldToLocal.Get(1, 2) * d.z;
    // The fields above were written directly, so the count that SetVector would have moved is
    // moved here.
    CountPlacementChange();
    UpdateAndNotify();
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (ICanvasScripting* scripting = GetCanvasScripting())
        scripting->SendReapplyDrivenProperties(*this);
}

// ---- Stored form ---------------------------------------------------------------------------------

template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    // Reading fills the members directly, bypassing the setters and their tolerance, so no layout
    // or message starts here; AfterLoad does that once the values are in.
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", kRectValueFlags);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", kRectValueFlags);
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition", kRectValueFlags);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", kRectValueFlags);
    transfer.Transfer(m_Pivot, "m_Pivot", kRectValueFlags);
    // A read may have changed the pivot (the layout on loading works out the rectangle).
    // (The parent's count moves in AfterLoad: a read may run on the loading thread, where the
    // parent must not be looked up.)
    if constexpr (TransferFunction::kIsReading)
        RectChanged();
}

ORMEL_IMPLEMENT_TRANSFER(RectTransform)
} // namespace UI
