#pragma once
// UIWidget: the kit's drawable rectangle. On top of the anchored rectangle it keeps a colour and
// alpha, a pivot, an integer width and height, a depth, its own geometry and its membership in
// the nearest panel. It turns its anchors into position and size, tracks whether it moved or
// changed, and answers the panel's per-frame questions: UpdateTransform (did it move relative to
// the panel), UpdateGeometry (must its part of the draw call be rewritten: a change refills
// through OnFill, a pure move only re-applies the matrix) and WriteToBuffers. A plain widget has
// no geometry and serves as an anchorable, sizable container; subclasses fill it.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "game/uikit/UIDrawCall.h"
#include "game/uikit/UIGeometry.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIRect.h"
#include "game/uikit/UIWidgetTypes.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Vector4.h"

namespace Game
{
enum class UIWidgetAspectRatioSource : int32_t
{
    Free = 0,
    BasedOnWidth = 1,
    BasedOnHeight = 2
};

struct UIWidget : UIRect
{
    using Pivot = UIWidgetPivot;
    using AspectRatioSource = UIWidgetAspectRatioSource;

    struct OnDimensionsChanged : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnDimensionsChanged)
    };
    struct OnPostFillCallback
        : brevix::DelegateOf<void(UIWidget*, int32_t, BetterList<OrmelEngine::Vector3>*, BetterList<OrmelEngine::Vector2>*,
                                  BetterList<OrmelEngine::Color32>*)>
    {
        BREVIX_CLASS(OnPostFillCallback)
    };
    struct HitCheck : brevix::DelegateOf<bool(OrmelEngine::Vector3)>
    {
        BREVIX_CLASS(HitCheck)
    };

    OrmelEngine::Color mColor;
    UIWidgetPivot mPivot;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mDepth;
    OnDimensionsChanged* onChange;
    OnPostFillCallback* onPostFill;
    bool autoResizeBoxCollider;
    bool hideIfOffScreen;
    UIWidgetAspectRatioSource keepAspectRatio;
    float aspectRatio;
    HitCheck* hitCheck;
    UIPanel* panel;
    UIGeometry* geometry;
    bool fillGeometry;
    bool mPlayMode;
    OrmelEngine::Vector4 mDrawRegion;
    OrmelEngine::Matrix4x4 mLocalToPanel;
    bool mIsVisibleByAlpha;
    bool mIsVisibleByPanel;
    bool mIsInFront;
    float mLastAlpha;
    bool mMoved;
    UIDrawCall* drawCall;
    brevix::Array<OrmelEngine::Vector3>* mCorners;
    int32_t mAlphaFrameID;
    int32_t mMatrixFrame;
    OrmelEngine::Vector3 mOldV0;
    OrmelEngine::Vector3 mOldV1;

    void ctor();

    // ---- Properties -------------------------------------------------------------------------
    OrmelEngine::Color get_color() { return mColor; }
    void set_color(OrmelEngine::Color value);
    float get_alpha() { return mColor.a; }
    void set_alpha(float value);
    int32_t get_width() { return mWidth; }
    void set_width(int32_t value);
    int32_t get_height() { return mHeight; }
    void set_height(int32_t value);
    UIWidgetPivot get_pivot() { return mPivot; }
    void set_pivot(UIWidgetPivot value);
    UIWidgetPivot get_rawPivot() { return mPivot; }
    void set_rawPivot(UIWidgetPivot value);
    OrmelEngine::Vector2 get_pivotOffset();
    int32_t get_depth() { return mDepth; }
    void set_depth(int32_t value);
    int32_t get_raycastDepth();
    OrmelEngine::Vector4 get_drawRegion() { return mDrawRegion; }
    void set_drawRegion(OrmelEngine::Vector4 value);
    bool get_isVisible();
    bool get_hasVertices() { return geometry != nullptr && geometry->get_hasVertices(); }
    brevix::Array<OrmelEngine::Vector3>* get_localCorners();
    OrmelEngine::Vector2 get_localSize();
    OrmelEngine::Vector3 get_localCenter();
    brevix::Array<OrmelEngine::Vector3>* get_worldCorners();
    OrmelEngine::Vector3 get_worldCenter();
    OrmelEngine::Vector4 get_drawingDimensions();
    // A plain widget has no material; the setters raise NotImplementedException.
    OrmelEngine::Material* get_material() { return nullptr; }
    void set_material(OrmelEngine::Material* value);
    OrmelEngine::Texture* get_mainTexture();
    void set_mainTexture(OrmelEngine::Texture* value);
    OrmelEngine::Shader* get_shader();
    void set_shader(OrmelEngine::Shader* value);
    OrmelEngine::Vector2 get_relativeSize() { return OrmelEngine::Vector2{1.0f, 1.0f}; }
    bool get_hasBoxCollider();
    int32_t get_minWidth() { return 2; }
    int32_t get_minHeight() { return 2; }
    OrmelEngine::Vector4 get_border() { return OrmelEngine::Vector4{0, 0, 0, 0}; }
    void set_border(OrmelEngine::Vector4) {}

    // ---- Operations -------------------------------------------------------------------------
    // Direct: no anchors, no minimum sizes. Under Free a height of 0 keeps the aspect ratio.
    void SetDimensions(int32_t w, int32_t h);
    void SetRect(float x, float y, float width, float height);
    brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Transform* relativeTo);
    float CalculateFinalAlpha(int32_t frameID);
    void UpdateFinalAlpha(int32_t frameID);
    float CalculateCumulativeAlpha(int32_t frameID);
    void Invalidate(bool includeChildren);
    bool UpdateVisibility(bool visibleByAlpha, bool visibleByPanel);
    void MarkAsChanged();
    void SetDirty();
    UIPanel* CreatePanel();
    void RemoveFromPanel();
    // Logs and moves the widget to its panel's layer when they differ.
    void CheckLayer();
    void ParentHasChanged();
    void ResizeCollider();
    OrmelEngine::Bounds CalculateBounds();
    OrmelEngine::Bounds CalculateBounds(OrmelEngine::Transform* relativeParent);
    bool UpdateTransform(int32_t frame);
    bool UpdateGeometry(int32_t frame);
    void WriteToBuffers(BetterList<OrmelEngine::Vector3>* v, BetterList<OrmelEngine::Vector2>* u,
                        BetterList<OrmelEngine::Color32>* c, BetterList<OrmelEngine::Vector3>* n,
                        BetterList<OrmelEngine::Vector4>* t);
    void MakePixelPerfect();
    void OnFill(BetterList<OrmelEngine::Vector3>*, BetterList<OrmelEngine::Vector2>*, BetterList<OrmelEngine::Color32>*) {}
    void UpgradeFrom265();
    static int32_t FullCompareFunc(UIWidget* left, UIWidget* right);
    static int32_t PanelCompareFunc(UIWidget* left, UIWidget* right);

    // ---- Lifecycle --------------------------------------------------------------------------
    void Awake();
    void OnInit();
    void OnStart() { CreatePanel(); }
    void OnAnchor();
    void OnUpdate();
    void OnDisable();
    void OnDestroy() { RemoveFromPanel(); }
    void OnApplicationPause(bool paused);

    // ---- Virtual dispatch of the widget's own slots -----------------------------------------
    OrmelEngine::Material* CallGetMaterial();
    OrmelEngine::Shader* CallGetShader();
    int32_t CallMinWidth();
    int32_t CallMinHeight();
    void CallMarkAsChanged();
    void CallOnFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                    BetterList<OrmelEngine::Color32>* cols);
    OrmelEngine::Texture* CallGetMainTexture();
    OrmelEngine::Vector4 CallDrawingDimensions();
    OrmelEngine::Vector4 CallGetBorder();
    void CallMakePixelPerfect();
    void CallUpgradeFrom265();

    BREVIX_CLASS(UIWidget)

private:
    void UpdateLocalToPanel(int32_t frame);
    void Corners(float& x0, float& y0, float& x1, float& y1);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIWidgetAspectRatioSource)
