#pragma once
// UIGeometry: the quads of one widget. The widget fills `verts`, `uvs` and `cols` in its own
// space, four vertices per quad; ApplyTransform copies the vertices into its panel's space once,
// with one normal and one tangent for the whole widget, and WriteToBuffers appends that copy to
// the streams of the draw call that batches the widget. Clearing keeps every list's storage.
#include "game/uikit/BetterList.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Math/Vector4.h"

namespace Game
{
struct UIGeometry : brevix::Object
{
    BetterList<OrmelEngine::Vector3>* verts;
    BetterList<OrmelEngine::Vector2>* uvs;
    BetterList<OrmelEngine::Color32>* cols;
    BetterList<OrmelEngine::Vector3>* mRtpVerts;
    OrmelEngine::Vector3 mRtpNormal;
    OrmelEngine::Vector4 mRtpTan;

    void ctor();
    static UIGeometry* Create() { return NewObject<UIGeometry>(); }

    bool get_hasVertices() { return verts->size > 0; }
    // Transformed since the last refill: as many panel-space vertices as local ones.
    bool get_hasTransformed();
    // The normal and tangent keep their values.
    void Clear();
    // An empty geometry only empties the transformed copy; its normal and tangent stay.
    void ApplyTransform(OrmelEngine::Matrix4x4 widgetToPanel);
    // Appends the transformed copy (nothing before ApplyTransform); `n` and `t` come together
    // or not at all.
    void WriteToBuffers(BetterList<OrmelEngine::Vector3>* v, BetterList<OrmelEngine::Vector2>* u,
                        BetterList<OrmelEngine::Color32>* c, BetterList<OrmelEngine::Vector3>* n,
                        BetterList<OrmelEngine::Vector4>* t);
    BREVIX_CLASS(UIGeometry)
};
} // namespace Game
