#pragma once
// UIRect: the kit's anchored rectangle, the base of widgets and panels. Each of its four sides
// may be tied to another rectangle, a camera's view or a plain transform seen through the camera
// that draws it. Once a frame (or once after each enable and each reset, by choice) the
// rectangle first brings the rectangles it depends on up to date and then lets its subclass
// place itself from the anchors (OnAnchor). It also keeps the parent and child links between
// rectangles and caches its game object, transform, root and camera.
//
// The virtual members dispatch through the object's class: the Call forms are what C++ callers
// use, the plain forms are the base's own bodies.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "game/uikit/UIRoot.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct UIRect;

enum class UIRectAnchorUpdate : int32_t
{
    OnEnable = 0,
    OnUpdate = 1
};

// One side's tie to a target.
struct UIRectAnchorPoint : brevix::Object
{
    OrmelEngine::Transform* target;
    // Where on the target's span the side sits: 0 its left or bottom, 1 its right or top.
    float relative;
    // Pixels of the rectangle's parent added after the relative position.
    int32_t absolute;
    UIRect* rect;
    OrmelEngine::Camera* targetCam;

    void ctor() {}
    void ctor_relative(float value) { relative = value; }
    static UIRectAnchorPoint* Create(float relative);

    // The absolute value pixel-snapped (floor of v + 0.5).
    void Set(float rel, float abs);
    void Set(OrmelEngine::Transform* t, float rel, float abs);
    // The candidate of the smallest absolute offset; ties go to the later candidate.
    void SetToNearest(float abs0, float abs1, float abs2);
    void SetToNearest(float rel0, float rel1, float rel2, float abs0, float abs1, float abs2);
    // Recomputes the absolute value so that the side lands on localPos of the parent's space.
    void SetHorizontal(OrmelEngine::Transform* parent, float localPos);
    void SetVertical(OrmelEngine::Transform* parent, float localPos);
    // The target's sides in relativeTo's space, or null when it has none.
    brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Transform* relativeTo);
    BREVIX_CLASS(UIRectAnchorPoint)
};

struct UIRect : OrmelEngine::BrevixBehaviour
{
    using AnchorPoint = UIRectAnchorPoint;
    using AnchorUpdate = UIRectAnchorUpdate;

    UIRectAnchorPoint* leftAnchor;
    UIRectAnchorPoint* rightAnchor;
    UIRectAnchorPoint* bottomAnchor;
    UIRectAnchorPoint* topAnchor;
    UIRectAnchorUpdate updateAnchors;
    OrmelEngine::GameObject* mGo;
    OrmelEngine::Transform* mTrans;
    BetterList<UIRect*>* mChildren;
    bool mChanged;
    bool mStarted;
    bool mParentFound;
    bool mUpdateAnchors;
    float finalAlpha;
    UIRoot* mRoot;
    UIRect* mParent;
    OrmelEngine::Camera* mMyCam;
    int32_t mUpdateFrame;
    bool mAnchorsCached;
    bool mRootSet;

    // Shared by every rectangle: the next GetSides of any rectangle overwrites it.
    static brevix::Array<OrmelEngine::Vector3>* mSides;

    void ctor();

    OrmelEngine::GameObject* get_cachedGameObject();
    OrmelEngine::Transform* get_cachedTransform();
    OrmelEngine::Camera* get_anchorCamera();
    bool get_isFullyAnchored();
    bool get_isAnchoredHorizontally();
    bool get_isAnchoredVertically();
    bool get_canBeAnchored() { return true; }
    bool get_isAnchored();
    UIRect* get_parent();
    UIRoot* get_root();

    void ResetAnchors();
    void UpdateAnchors();
    void ResetAndUpdateAnchors();
    void SetAnchor(OrmelEngine::Transform* t);
    void SetAnchor(OrmelEngine::GameObject* go);
    void SetAnchor(OrmelEngine::GameObject* go, int32_t left, int32_t bottom, int32_t right, int32_t top);
    void Invalidate(bool includeChildren);
    brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Transform* relativeTo);
    OrmelEngine::Vector3 GetLocalPos(UIRectAnchorPoint* ac, OrmelEngine::Transform* trans);
    void ParentHasChanged();

    // Engine messages and the steps subclasses extend.
    void OnEnable();
    void Start();
    void Update();
    void OnDisable();
    void OnInit();
    void OnUpdate() {}

    // Virtual dispatch.
    bool CallIsAnchoredHorizontally();
    bool CallIsAnchoredVertically();
    bool CallCanBeAnchored();
    void CallInvalidate(bool includeChildren);
    brevix::Array<OrmelEngine::Vector3>* CallGetSides(OrmelEngine::Transform* relativeTo);
    void CallOnEnable();
    void CallOnInit();
    void CallOnDisable();
    void CallOnAnchor();
    void CallOnStart();
    void CallOnUpdate();
    void CallParentHasChanged();
    void CallSetRect(float x, float y, float width, float height);
    float CallCalculateFinalAlpha(int32_t frameID);

    BREVIX_CLASS(UIRect)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIRectAnchorUpdate)
