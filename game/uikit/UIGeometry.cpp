#include "game/uikit/UIGeometry.h"

namespace Game
{
void UIGeometry::ctor()
{
    verts = BetterList<OrmelEngine::Vector3>::Create();
    uvs = BetterList<OrmelEngine::Vector2>::Create();
    cols = BetterList<OrmelEngine::Color32>::Create();
    mRtpVerts = BetterList<OrmelEngine::Vector3>::Create();
}

bool UIGeometry::get_hasTransformed()
{
    return mRtpVerts != nullptr && mRtpVerts->size > 0 && mRtpVerts->size == verts->size;
}

void UIGeometry::Clear()
{
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    mRtpVerts->Clear();
}

void UIGeometry::ApplyTransform(OrmelEngine::Matrix4x4 widgetToPanel)
{
    const int32_t count = verts->size;
    mRtpVerts->Clear();
    if (count <= 0)
        return;
    for (int32_t i = 0; i < count; ++i)
        mRtpVerts->Add(widgetToPanel.MultiplyPoint3x4((*verts->buffer)[i]));
    mRtpNormal = widgetToPanel.MultiplyVector(OrmelEngine::Vector3::get_back()).get_normalized();
    const OrmelEngine::Vector3 tangent = widgetToPanel.MultiplyVector(OrmelEngine::Vector3::get_right()).get_normalized();
    mRtpTan = OrmelEngine::Vector4{tangent.x, tangent.y, tangent.z, -1.0f};
}

void UIGeometry::WriteToBuffers(BetterList<OrmelEngine::Vector3>* v, BetterList<OrmelEngine::Vector2>* u,
                                BetterList<OrmelEngine::Color32>* c, BetterList<OrmelEngine::Vector3>* n,
                                BetterList<OrmelEngine::Vector4>* t)
{
    if (mRtpVerts == nullptr || mRtpVerts->size <= 0)
        return;
    if (n == nullptr)
    {
        for (int32_t i = 0; i < mRtpVerts->size; ++i)
        {
            v->Add((*mRtpVerts->buffer)[i]);
            u->Add((*uvs->buffer)[i]);
            c->Add((*cols->buffer)[i]);
        }
        return;
    }
    for (int32_t i = 0; i < mRtpVerts->size; ++i)
    {
        v->Add((*mRtpVerts->buffer)[i]);
        u->Add((*uvs->buffer)[i]);
        c->Add((*cols->buffer)[i]);
        n->Add(mRtpNormal);
        t->Add(mRtpTan);
    }
}

BREVIX_DEFINE_CLASS(UIGeometry, brevix::Object, kGameImage, "", "UIGeometry", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("verts", &UIGeometry::verts);
    d.AddField("uvs", &UIGeometry::uvs);
    d.AddField("cols", &UIGeometry::cols);
    d.AddField("mRtpVerts", &UIGeometry::mRtpVerts, kFieldPrivate);
    d.AddField("mRtpNormal", &UIGeometry::mRtpNormal, kFieldPrivate);
    d.AddField("mRtpTan", &UIGeometry::mRtpTan, kFieldPrivate);
    d.AddCtor<&UIGeometry::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&UIGeometry::get_hasVertices>("get_hasVertices", kProperty);
    d.AddMethod<&UIGeometry::get_hasTransformed>("get_hasTransformed", kProperty);
    d.AddMethod<&UIGeometry::Clear>("Clear");
    d.AddMethod<&UIGeometry::ApplyTransform>("ApplyTransform", kMethodPublic, {"widgetToPanel"});
    d.AddMethod<&UIGeometry::WriteToBuffers>("WriteToBuffers", kMethodPublic, {"v", "u", "c", "n", "t"});
}
} // namespace Game
