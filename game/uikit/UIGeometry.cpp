#include "game/uikit/UIGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

namespace
{
// Whether the list's storage holds the run of `count` elements a writer reads from it.
template <class T>
bool HoldsRun(const BetterList<T>* list, int32_t count)
{
    return list != nullptr && list->buffer != nullptr && list->buffer->Count() >= count;
}

// Copies a run of a widget's stream. Most widgets are one quad: its four elements go as one
// fixed-size copy that the compiler makes a few moves, where a call to the library's copy for
// each stream of each widget costs more than the copy. Runs that overlap (a script may hand a
// geometry its own list as a stream) take the moving copy.
template <class T>
[[gnu::always_inline]] inline void CopyRun(const T* from, int32_t count, T* to)
{
    const auto source = reinterpret_cast<uintptr_t>(from);
    const auto target = reinterpret_cast<uintptr_t>(to);
    if (count == 4 && (target + 4 * sizeof(T) <= source || source + 4 * sizeof(T) <= target))
        std::memcpy(to, from, 4 * sizeof(T));
    else
        std::copy_n(from, count, to);
}
} // namespace

void UIGeometry::WriteToBuffers(BetterList<OrmelEngine::Vector3>* v, BetterList<OrmelEngine::Vector2>* u,
                                BetterList<OrmelEngine::Color32>* c, BetterList<OrmelEngine::Vector3>* n,
                                BetterList<OrmelEngine::Vector4>* t)
{
    BetterList<OrmelEngine::Vector3>* const source = mRtpVerts;
    if (source == nullptr || source->size <= 0)
        return;
    const int32_t count = source->size;
    // Each stream takes its room once a widget and a copy of the run, the same elements as one add
    // each; a short source, one without storage (a null access, raised), a missing stream or a
    // stream that is a source goes element by element and raises where its element is read.
    const bool withNormals = n != nullptr;
    if (v != nullptr && u != nullptr && c != nullptr && (!withNormals || t != nullptr) && v != source &&
        HoldsRun(uvs, count) && HoldsRun(cols, count) && (!withNormals || n != source))
    {
        CopyRun(source->buffer->data(), count, v->Extend(count));
        CopyRun(uvs->buffer->data(), count, u->Extend(count));
        CopyRun(cols->buffer->data(), count, c->Extend(count));
        if (withNormals)
        {
            std::fill_n(n->Extend(count), count, mRtpNormal);
            std::fill_n(t->Extend(count), count, mRtpTan);
        }
        return;
    }
    if (!withNormals)
    {
        for (int32_t i = 0; i < source->size; ++i)
        {
            v->Add(source->get_Item(i));
            u->Add(uvs->get_Item(i));
            c->Add(cols->get_Item(i));
        }
        return;
    }
    for (int32_t i = 0; i < source->size; ++i)
    {
        v->Add(source->get_Item(i));
        u->Add(uvs->get_Item(i));
        c->Add(cols->get_Item(i));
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
