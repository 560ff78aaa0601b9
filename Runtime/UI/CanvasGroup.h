#pragma once
// The behaviour that fades and gates a whole subtree of UI elements at once: its alpha
// multiplies the alpha of every element below it; its interactable, blocks-raycasts and
// ignore-parent-groups flags are read by the script side's events and controls.

#include "Runtime/Scene/Behaviour.h"

class Transform;

namespace UI
{
class Canvas;

class CanvasGroup : public Behaviour
{
    ORMEL_DECLARE_OBJECT(CanvasGroup, Behaviour)
    // "m_Alpha" (meta flag 0x800), "m_Interactable", "m_BlocksRaycasts",
    // "m_IgnoreParentGroups", aligned.
    ORMEL_DECLARE_SERIALIZE(CanvasGroup)
public:
    explicit CanvasGroup(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~CanvasGroup() override;

    static void InitializeClass();

    // Notifies unless the mode has both kAfterLoadFromDisk and kAfterLoadInstantiate.
    void AfterLoad(AfterLoadMode mode) override;
    // Alpha into 0 to 1; NaN stays.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    float GetAlpha() const { return m_Alpha; }
    // The stored field only (the loaders, the data builder).
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    // A script's change: kept within 0 to 1 as a loaded value is (NaN stays); a changed value
    // notifies the subtree.
    void ChangeAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

    // "OnCanvasGroupChanged" to the game object and every descendant, while it is active.
    void Notify();

private:
    float m_Alpha;
    bool m_Interactable;
    bool m_BlocksRaycasts;
    bool m_IgnoreParentGroups;
};

// The product of the enabled groups' alphas from the transform up to (not including) the
// stop transform, times the factor; a group that ignores parent groups ends the walk and
// its product is returned without the factor.
float CanvasGroupAlphaBetween(Transform* transform, const Transform* stop, float factor);
// A canvas's alpha: the groups up to its parent canvas times the parent's alpha; for a root
// the groups up to the top of the hierarchy.
float CanvasGetAlpha(Canvas& canvas);
} // namespace UI
