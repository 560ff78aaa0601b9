/*
 * Turns the quads gathered in verts, uvs and cols into one mesh, drawn with a private copy of the
 * base material. UpdateGeometry uploads the lists, makes filter and renderer on first need, calls
 * UpdateMaterials and empties the lists for the next fill. OnWillRenderObject then writes the clip
 * rectangles of the panel and its ancestors into that material. Objects come from Create and
 * return through Destroy, moving between a static active and inactive list while the game plays.
 * Create sets manager but not panel, which has to be set before UpdateGeometry because the clip
 * count is read from it.
 */
#include "game/uikit/UIDrawCall.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Material;
using OrmelEngine::Object;
using OrmelEngine::Shader;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

BetterList<UIDrawCall*>* UIDrawCall::mActiveList;
BetterList<UIDrawCall*>* UIDrawCall::mInactiveList;
// Index arrays shared between draw calls, looked up by length in GenerateCachedIndexBuffer.
brevix::List<brevix::Array<int32_t>*>* UIDrawCall::mCache;
// Shader property ids by clip level; slot 0 belongs to the drawing panel if it clips, otherwise to
// the nearest ancestor that does.
brevix::Array<int32_t>* UIDrawCall::ClipRange;
brevix::Array<int32_t>* UIDrawCall::ClipArgs;

namespace
{
const char kDefaultShaderName[] = "Unlit/Transparent Colored";

// The pools and the cache exist from the first use on; the property identifiers need the
// engine, which is up by the time any draw call runs.
void EnsureDrawCallStatics()
{
    if (UIDrawCall::mActiveList != nullptr)
        return;
    UIDrawCall::mActiveList = BetterList<UIDrawCall*>::Create();
    UIDrawCall::mInactiveList = BetterList<UIDrawCall*>::Create();
    UIDrawCall::mCache = brevix::List<brevix::Array<int32_t>*>::Create(UIDrawCall::maxIndexBufferCache);
    const char* const ranges[] = {"_ClipRange0", "_ClipRange1", "_ClipRange2", "_ClipRange4"};
    const char* const args[] = {"_ClipArgs0", "_ClipArgs1", "_ClipArgs2", "_ClipArgs3"};
    UIDrawCall::ClipRange = brevix::NewArray<int32_t>(4);
    UIDrawCall::ClipArgs = brevix::NewArray<int32_t>(4);
    for (int i = 0; i < 4; ++i)
    {
        (*UIDrawCall::ClipRange)[i] = Shader::PropertyToID(brevix::NewStringUtf8(ranges[i]));
        (*UIDrawCall::ClipArgs)[i] = Shader::PropertyToID(brevix::NewStringUtf8(args[i]));
    }
}

bool Exists(Object* object)
{
    return Object::op_Implicit(object);
}

std::string NameOf(Object* object)
{
    return brevix::ToUtf8(object->get_name());
}

Shader* FindShader(const std::string& name)
{
    return Shader::Find(brevix::NewStringUtf8(name));
}

// The search resumes behind the inserted text, so a replacement that contains the searched text
// isn't found again. The searched text must not be empty: an empty string matches at any position
// and the loop wouldn't end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

brevix::Array<Material*>* OneMaterial(Material* material)
{
    brevix::Array<Material*>* materials = brevix::NewArray<Material*>(1);
    (*materials)[0] = material;
    return materials;
}

// An angle difference in [-180, 180].
float WrapAngle(float angle)
{
    // Angles that lie close together can be nearly a full turn apart in value: 350 against 10
    // gives 340, which comes out as -20. Without this, a tilt of 359.9999 against 0 would fail the
    // 0.001 test in OnWillRenderObject although the panels are practically parallel.
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}
} // namespace

void UIDrawCall::ctor()
{
    BrevixBehaviour::ctor();
    // The largest and smallest integers swapped make an empty depth range: the first depth merged
    // in by minimum and maximum replaces both ends. OnDisable restores the same state before
    // reuse.
    depthStart = std::numeric_limits<int32_t>::max();
    depthEnd = std::numeric_limits<int32_t>::min();
    verts = BetterList<Vector3>::Create();
    norms = BetterList<Vector3>::Create();
    tans = BetterList<Vector4>::Create();
    uvs = BetterList<Vector2>::Create();
    cols = BetterList<OrmelEngine::Color32>::Create();
    mRebuildMat = true;
    mRenderQueue = 3000;
}

// ---- Properties --------------------------------------------------------------------------------

BetterList<UIDrawCall*>* UIDrawCall::get_activeList()
{
    EnsureDrawCallStatics();
    return mActiveList;
}

BetterList<UIDrawCall*>* UIDrawCall::get_inactiveList()
{
    EnsureDrawCallStatics();
    return mInactiveList;
}

void UIDrawCall::set_renderQueue(int32_t value)
{
    if (mRenderQueue == value)
        return;
    mRenderQueue = value;
    // Changing the queue needs no rebuild. Without a material the stored value waits for
    // RebuildMaterial, which applies it.
    if (Exists(mDynamicMat))
        mDynamicMat->set_renderQueue(value);
}

int32_t UIDrawCall::get_sortingOrder()
{
    return Exists(mRenderer) ? mRenderer->get_sortingOrder() : 0;
}

void UIDrawCall::set_sortingOrder(int32_t value)
{
    // Nothing is stored here while there is no renderer, and the getter then reports 0.
    if (Exists(mRenderer) && mRenderer->get_sortingOrder() != value)
        mRenderer->set_sortingOrder(value);
}

int32_t UIDrawCall::get_finalRenderQueue()
{
    return Exists(mDynamicMat) ? mDynamicMat->get_renderQueue() : mRenderQueue;
}

OrmelEngine::Transform* UIDrawCall::get_cachedTransform()
{
    if (!Exists(mTrans))
        mTrans = get_transform();
    return mTrans;
}

void UIDrawCall::set_baseMaterial(Material* value)
{
    if (Object::op_Inequality(mMaterial, value))
    {
        mMaterial = value;
        // The rebuild is just flagged, so several changes before the next UpdateMaterials cost one
        // rebuild.
        mRebuildMat = true;
    }
}

void UIDrawCall::set_mainTexture(OrmelEngine::Texture* value)
{
    mTexture = value;
    if (Exists(mDynamicMat))
        mDynamicMat->set_mainTexture(value);
}

void UIDrawCall::set_shader(Shader* value)
{
    if (Object::op_Inequality(mShader, value))
    {
        mShader = value;
        mRebuildMat = true;
    }
}

int32_t UIDrawCall::get_triangles()
{
    return Exists(mMesh) ? mTriangles : 0;
}

// ---- Materials -----------------------------------------------------------------------------------

void UIDrawCall::CreateMaterial()
{
    // Works out the plain shader name, finds the variant for the panel's clip count and builds
    // mDynamicMat from it. Because set_shader stores the variant in mShader, the next call may
    // start from a variant's name, which is why the name is reduced first. It doesn't destroy the
    // previous material; RebuildMaterial does that before calling.
    mLegacyShader = false;
    mClipCount = brevix::NotNull(panel)->get_clipCount();

    std::string shaderName = Exists(mShader)     ? NameOf(mShader)
                             : Exists(mMaterial) ? NameOf(mMaterial->get_shader())
                                                 : std::string(kDefaultShaderName);
    ReplaceAll(shaderName, "GUI/Text Shader", "Unlit/Text");
    // A clip variant's level suffix, " 1" to " 9", goes first, then the variants' prefix.
    if (shaderName.size() > 2 && shaderName[shaderName.size() - 2] == ' ')
    {
        const char level = shaderName.back();
        if (level > '0' && level <= '9')
            shaderName.resize(shaderName.size() - 2);
    }
    // Hidden/Unlit/Transparent Colored 2 loses its last two characters above and the seven of
    // Hidden/ here, leaving Unlit/Transparent Colored. The prefix is tested at the start of the
    // name alone.
    if (shaderName.rfind("Hidden/", 0) == 0)
        shaderName.erase(0, 7);
    ReplaceAll(shaderName, " (SoftClip)", "");

    // For a clip count of 1 and the default shader the order is Hidden/Unlit/Transparent Colored
    // 1, then Unlit/Transparent Colored 1, then Unlit/Transparent Colored (SoftClip). The last one
    // covers a single level, so with 2 or more it isn't tried and mShader may stay null.
    if (mClipCount != 0)
    {
        const std::string level = " " + std::to_string(mClipCount);
        set_shader(FindShader("Hidden/" + shaderName + level));
        if (!Exists(mShader))
            if (Shader* unprefixed = FindShader(shaderName + level); Exists(unprefixed))
                set_shader(unprefixed);
        if (!Exists(mShader) && mClipCount == 1)
        {
            mLegacyShader = true;
            set_shader(FindShader(shaderName + " (SoftClip)"));
        }
    }
    else
        set_shader(FindShader(shaderName));

    constexpr auto kInstanceFlags = static_cast<OrmelEngine::HideFlags>(
        static_cast<int32_t>(OrmelEngine::HideFlags::DontSave) | static_cast<int32_t>(OrmelEngine::HideFlags::NotEditable));
    if (Exists(mMaterial))
    {
        // The base material is copied because queue, texture and clip values are written per draw
        // call; writing them to mMaterial would change whatever else uses it.
        mDynamicMat = brevix::New<Material>();
        mDynamicMat->ctor_source(mMaterial);
        mDynamicMat->set_hideFlags(kInstanceFlags);
        mDynamicMat->CopyPropertiesFromMaterial(mMaterial);
        if (brevix::Array<brevix::String*>* keywords = mMaterial->get_shaderKeywords())
            for (brevix::String* keyword : *keywords)
                mDynamicMat->EnableKeyword(keyword);
        // With no shader found, the copy keeps the one it took from mMaterial.
        if (Exists(mShader))
            mDynamicMat->set_shader(mShader);
        else if (mClipCount != 0)
            OrmelEngine::Debug::LogError(brevix::NewStringUtf8(shaderName + " shader doesn't have a clipped shader version for " +
                                                               std::to_string(mClipCount) + " clip regions"));
    }
    else
    {
        // A shader asked for with no clipped version draws unclipped, as it does with a base
        // material, rather than leaving a material on no shader.
        if (!Exists(mShader) && mClipCount != 0)
        {
            OrmelEngine::Debug::LogError(brevix::NewStringUtf8(shaderName + " shader doesn't have a clipped shader version for " +
                                                               std::to_string(mClipCount) + " clip regions"));
            // The search above may have set the flag before failing; the plain shader isn't the
            // legacy one, so the flag is taken back.
            mLegacyShader = false;
            set_shader(FindShader(shaderName));
        }
        if (!Exists(mShader))
        {
            OrmelEngine::Debug::LogError(
                brevix::NewStringUtf8("UIDrawCall cannot find the shader " + shaderName + "; it draws with the default UI shader"));
            set_shader(FindShader(kDefaultShaderName));
        }
        Material* made = brevix::New<Material>();
        made->ctor_shader(mShader);
        made->set_hideFlags(kInstanceFlags);
        mDynamicMat = made;
    }
}

Material* UIDrawCall::RebuildMaterial()
{
    // The old instance goes first, since CreateMaterial overwrites mDynamicMat. The new one starts
    // without the queue and texture set on this draw call, so both are applied again, and the
    // renderer is switched over to it.
    VEXATools::DestroyImmediate(mDynamicMat);
    CreateMaterial();
    mDynamicMat->set_renderQueue(mRenderQueue);
    if (Exists(mTexture))
        mDynamicMat->set_mainTexture(mTexture);
    if (Exists(mRenderer))
        mRenderer->set_sharedMaterials(OneMaterial(mDynamicMat));
    return mDynamicMat;
}

void UIDrawCall::UpdateMaterials()
{
    if (mRebuildMat || !Exists(mDynamicMat) || mClipCount != brevix::NotNull(panel)->get_clipCount())
    {
        RebuildMaterial();
        // Cleared after the rebuild, not before: CreateMaterial goes through set_shader, which
        // raises the flag again whenever the variant differs from mShader. Cleared first, it could
        // cause another rebuild at the next call.
        mRebuildMat = false;
    }
    else if (Object::op_Inequality(brevix::NotNull(mRenderer)->get_sharedMaterial(), mDynamicMat))
        mRenderer->set_sharedMaterials(OneMaterial(mDynamicMat));
}

// ---- Geometry --------------------------------------------------------------------------------------

void UIDrawCall::UpdateGeometry()
{
    // Builds the mesh from the filled lists and leaves them empty. The three required lists must
    // have equal lengths, a multiple of 4; anything else, an empty fill included, clears the shown
    // mesh and logs an error.
    const int32_t count = verts->size;
    OrmelEngine::GameObject* owner = get_gameObject();
    if (count > 0 && count == uvs->size && count == cols->size && count % 4 == 0)
    {
        if (!Exists(mFilter))
            mFilter = owner->GetComponent<OrmelEngine::MeshFilter>();
        if (!Exists(mFilter))
            mFilter = owner->AddComponent<OrmelEngine::MeshFilter>();

        if (verts->size < 65000)
        {
            // 8 vertices are 2 quads, giving 4 times 3 = 12 indices here and, further down, 8 >> 1
            // = 4 triangles.
            const int32_t indexCount = (count >> 1) * 3;
            // The triangles depend on the vertex count alone, so they are kept while it's
            // unchanged. A new mesh has none and a Clear below loses them, so both force them to
            // be set again.
            bool setIndices = mIndices == nullptr || mIndices->Count() != indexCount;
            if (!Exists(mMesh))
            {
                mMesh = brevix::New<OrmelEngine::Mesh>();
                mMesh->ctor();
                mMesh->set_hideFlags(OrmelEngine::HideFlags::DontSave);
                mMesh->set_name(Exists(mMaterial) ? mMaterial->get_name() : brevix::Intern(u"Mesh"));
                mMesh->MarkDynamic();
                setIndices = true;
            }

            const int32_t length = verts->buffer->Count();
            // The quick path uploads whole buffers, and one mesh needs its channels equally long,
            // so differing capacities force exact copies.
            bool trim = uvs->buffer->Count() != length || cols->buffer->Count() != length ||
                        (norms->buffer != nullptr && norms->buffer->Count() != length) ||
                        (tans->buffer != nullptr && tans->buffer->Count() != length);
            if (!trim && panel->renderQueue != UIPanel::RenderQueue::Automatic)
                trim = !Exists(mMesh) || mMesh->get_vertexCount() != length;
            // A buffer less than half used is trimmed as well: 100 vertices in 256 slots are
            // copied out, since 200 is below 256, while 128 in 256 can go up whole.
            if (!trim && (verts->size << 1) < length)
                trim = true;

            mTriangles = verts->size >> 1;
            // A buffer can be larger than 65000 even though its used part is below the limit, so
            // it's copied to size too.
            if (trim || length > 65000)
            {
                if (trim || mMesh->get_vertexCount() != verts->size)
                {
                    // Clear goes before the upload because the old triangles could point past the
                    // end of a shorter vertex array.
                    mMesh->Clear();
                    setIndices = true;
                }
                mMesh->set_vertices(verts->ToArray());
                mMesh->set_uv(uvs->ToArray());
                mMesh->set_colors32(cols->ToArray());
                // A list the panel did not fill has no storage: the mesh keeps no such channel.
                if (norms->size > 0)
                    mMesh->set_normals(norms->ToArray());
                if (tans->size > 0)
                    mMesh->set_tangents(tans->ToArray());
            }
            else
            {
                if (mMesh->get_vertexCount() != length)
                {
                    mMesh->Clear();
                    setIndices = true;
                }
                // The whole buffers as they are: slots past `size` hold stale data that no
                // triangle reaches.
                mMesh->set_vertices(verts->buffer);
                mMesh->set_uv(uvs->buffer);
                mMesh->set_colors32(cols->buffer);
                if (norms->buffer != nullptr)
                    mMesh->set_normals(norms->buffer);
                if (tans->buffer != nullptr)
                    mMesh->set_tangents(tans->buffer);
            }

            if (setIndices)
            {
                mIndices = GenerateCachedIndexBuffer(count, indexCount);
                mMesh->set_triangles(mIndices);
            }
            // With alwaysOnScreen the bounds are left alone, saving the pass over the vertices,
            // unless the mesh was uploaded trimmed.
            if (trim || !alwaysOnScreen)
                mMesh->RecalculateBounds();
            mFilter->set_mesh(mMesh);
        }
        else
        {
            mTriangles = 0;
            if (OrmelEngine::Mesh* shown = mFilter->get_sharedMesh(); Exists(shown))
                shown->Clear();
            OrmelEngine::Debug::LogError(
                brevix::NewStringUtf8("Too many vertices on one panel: " + std::to_string(verts->size)));
        }

        if (!Exists(mRenderer))
            mRenderer = owner->GetComponent<OrmelEngine::MeshRenderer>();
        if (!Exists(mRenderer))
            mRenderer = owner->AddComponent<OrmelEngine::MeshRenderer>();
        // Comes after the renderer is made, since UpdateMaterials requires it and hands the
        // material to it.
        UpdateMaterials();
    }
    else
    {
        if (Exists(mFilter))
            if (OrmelEngine::Mesh* shown = mFilter->get_sharedMesh(); Exists(shown))
                shown->Clear();
        OrmelEngine::Debug::LogError(
            brevix::NewStringUtf8("UIWidgets must fill the buffer with 4 vertices per quad. Found " + std::to_string(count)));
    }

    // Emptied after a failed fill too, so that bad data can't mix with the next one.
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    norms->Clear();
    tans->Clear();
}

// The pattern depends on nothing but the quad count, so an array of the right length has the right
// contents and can be shared. Callers must therefore leave the returned array unchanged. For
// vertexCount 8 it is 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, two triangles per quad.
brevix::Array<int32_t>* UIDrawCall::GenerateCachedIndexBuffer(int32_t vertexCount, int32_t indexCount)
{
    EnsureDrawCallStatics();
    for (int32_t i = 0, n = mCache->get_Count(); i < n; ++i)
    {
        brevix::Array<int32_t>* cached = (*mCache->_items)[i];
        if (cached != nullptr && cached->Count() == indexCount)
            return cached;
    }
    brevix::Array<int32_t>* indices = brevix::NewArray<int32_t>(static_cast<uint64_t>(indexCount));
    int32_t index = 0;
    for (int32_t i = 0; i < vertexCount; i += 4)
    {
        (*indices)[index++] = i;
        (*indices)[index++] = i + 1;
        (*indices)[index++] = i + 2;
        (*indices)[index++] = i + 2;
        (*indices)[index++] = i + 3;
        (*indices)[index++] = i;
    }
    // The cache drops its oldest array first. A draw call still using that array has its own
    // reference in mIndices.
    if (mCache->get_Count() > maxIndexBufferCache)
        mCache->RemoveAt(0);
    mCache->Add(indices);
    return indices;
}

// ---- Clipping --------------------------------------------------------------------------------------

void UIDrawCall::OnWillRenderObject()
{
    // The material is refreshed first because a changed clip count calls for another shader, and
    // the values below must go to the material that will be drawn.
    UpdateMaterials();
    if (!Exists(mDynamicMat) || mClipCount == 0)
        return;

    if (!mLegacyShader)
    {
        // Walks from the panel up through its ancestors and gives a slot to those that clip, so
        // level 0 is the innermost clip and panels without clipping leave no gap.
        int32_t level = 0;
        for (UIPanel* p = panel; Exists(p); p = p->get_parentPanel())
        {
            if (!p->get_hasClipping())
                continue;
            float angle = 0.0f;
            Vector4 cr = p->drawCallClipRange;
            if (p != panel)
            {
                // An ancestor's rectangle is in its own space. Subtracting the drawing panel's
                // position there makes it relative to that panel: an x of 100 with the panel at x
                // 30 becomes 70. The turn between the two is passed on separately as the angle.
                const Vector3 pos = p->get_transform()->InverseTransformPoint(panel->get_transform()->get_position());
                cr.x -= pos.x;
                cr.y -= pos.y;
                const Vector3 own = panel->get_transform()->get_rotation().get_eulerAngles();
                const Vector3 other = p->get_transform()->get_rotation().get_eulerAngles();
                const Vector3 difference{WrapAngle(other.x - own.x), WrapAngle(other.y - own.y),
                                         WrapAngle(other.z - own.z)};
                // The values sent to the shader carry a turn about z alone, so a tilt about x or y
                // can't be expressed and is reported.
                if (std::fabs(difference.x) > 0.001f || std::fabs(difference.y) > 0.001f)
                    OrmelEngine::Debug::LogWarning(
                        brevix::Intern(u"Panel can only be clipped properly if X and Y rotation is left at 0"), panel);
                angle = difference.z;
            }
            SetClipping(level++, cr, p->get_clipSoftness(), angle);
        }
        return;
    }

    // The legacy one-level shader reads the own panel's rectangle through the main texture's
    // offset and scale.
    const Vector4 cr = panel->drawCallClipRange;
    const Vector2 soft = panel->get_clipSoftness();
    Vector2 sharpness{1000.0f, 1000.0f};
    if (soft.x > 0.0f)
        sharpness.x = cr.z / soft.x;
    if (soft.y > 0.0f)
        sharpness.y = cr.w / soft.y;
    mDynamicMat->set_mainTextureOffset(Vector2{-cr.x / cr.z, -cr.y / cr.w});
    mDynamicMat->set_mainTextureScale(Vector2{1.0f / cr.z, 1.0f / cr.w});
    mDynamicMat->SetVector(brevix::Intern(u"_ClipSharpness"), Vector4{sharpness.x, sharpness.y, 0.0f, 0.0f});
}

void UIDrawCall::SetClipping(int32_t index, Vector4 cr, Vector2 soft, float angle)
{
    EnsureDrawCallStatics();
    // Sharpness is the rectangle's measure divided by the soft border: 200 with a softness of 10
    // gives 20. Zero softness would divide by zero, so 1000 stands in for a hard edge.
    Vector2 sharpness{1000.0f, 1000.0f};
    if (soft.x > 0.0f)
        sharpness.x = cr.z / soft.x;
    if (soft.y > 0.0f)
        sharpness.y = cr.w / soft.y;
    // There are four slots; a clip at level 4 or deeper is left out.
    if (index >= ClipRange->Count())
        return;
    // Offset first, then scale: a cr of (50, 20, 100, 40) gives (-0.5, -0.5, 0.01, 0.025). A
    // position times the scale plus the offset is then its distance from cr.x and cr.y in units of
    // cr.z and cr.w.
    mDynamicMat->SetVector((*ClipRange)[index], Vector4{-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w});
    // Degrees to radians, with the sign turned: an angle of 90 gives a sine of -1 and a cosine of
    // about 0.
    const float radians = -angle * 0.017453292f;
    mDynamicMat->SetVector((*ClipArgs)[index], Vector4{sharpness.x, sharpness.y, std::sin(radians), std::cos(radians)});
}

// ---- The pool ----------------------------------------------------------------------------------------

UIDrawCall* UIDrawCall::Create(UIPanel* panel, Material* mat, OrmelEngine::Texture* tex, Shader* shader)
{
    return Create(nullptr, panel, mat, tex, shader);
}

UIDrawCall* UIDrawCall::Create(brevix::String* name, UIPanel* pan, Material* mat, OrmelEngine::Texture* tex,
                               Shader* shader)
{
    // A draw call from the pool was last set up for another use, so layer, material, texture,
    // shader, queue and order are set again here, and manager too, which OnDisable had cleared.
    UIDrawCall* dc = Create(name);
    dc->get_gameObject()->set_layer(brevix::NotNull(pan)->get_gameObject()->get_layer());
    dc->set_baseMaterial(mat);
    dc->set_mainTexture(tex);
    dc->set_shader(shader);
    dc->set_renderQueue(pan->startingRenderQueue);
    dc->set_sortingOrder(pan->get_sortingOrder());
    dc->manager = pan;
    return dc;
}

UIDrawCall* UIDrawCall::Create(brevix::String* name)
{
    EnsureDrawCallStatics();
    if (mInactiveList->size > 0)
    {
        // A pooled object that has drawn before still has its mesh, filter and renderer, so taking
        // one saves making them. A null name leaves the old one in place.
        UIDrawCall* dc = mInactiveList->Pop();
        mActiveList->Add(dc);
        if (name != nullptr)
            dc->set_name(name);
        VEXATools::SetActive(dc->get_gameObject(), true);
        return dc;
    }
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(name != nullptr ? name : brevix::Intern(u"DrawCall"));
    // Kept across scene loads, because the static lists go on pointing to it.
    Object::DontDestroyOnLoad(go);
    UIDrawCall* made = go->AddComponent<UIDrawCall>();
    mActiveList->Add(made);
    return made;
}

void UIDrawCall::Destroy(UIDrawCall* dc)
{
    if (!Exists(dc))
        return;
    EnsureDrawCallStatics();
    if (OrmelEngine::Application::get_isPlaying())
    {
        // Removal decides: a second Destroy of the same draw call finds nothing in the active list
        // and so can't put it into the pool twice. Deactivating it triggers OnDisable, which drops
        // its panel and material.
        if (mActiveList->Remove(dc))
        {
            VEXATools::SetActive(dc->get_gameObject(), false);
            mInactiveList->Add(dc);
        }
        return;
    }
    mActiveList->Remove(dc);
    VEXATools::DestroyImmediate(dc->get_gameObject());
}

void UIDrawCall::ClearAll()
{
    EnsureDrawCallStatics();
    const bool playing = OrmelEngine::Application::get_isPlaying();
    for (int32_t i = mActiveList->size; i > 0;)
    {
        UIDrawCall* dc = (*mActiveList->buffer)[--i];
        if (!Exists(dc))
            continue;
        if (playing)
            VEXATools::SetActive(dc->get_gameObject(), false);
        else
            VEXATools::DestroyImmediate(dc->get_gameObject());
    }
    mActiveList->Clear();
}

void UIDrawCall::ReleaseInactive()
{
    // Destroys the pooled objects, so the next Create has to make a new one.
    EnsureDrawCallStatics();
    for (int32_t i = mInactiveList->size; i > 0;)
    {
        UIDrawCall* dc = (*mInactiveList->buffer)[--i];
        if (Exists(dc))
            VEXATools::DestroyImmediate(dc->get_gameObject());
    }
    mInactiveList->Clear();
}

void UIDrawCall::ReleaseAll()
{
    ClearAll();
    ReleaseInactive();
}

int32_t UIDrawCall::Count(UIPanel* panel)
{
    EnsureDrawCallStatics();
    int32_t count = 0;
    // Ownership is judged by manager, which Create sets, not by panel.
    for (int32_t i = 0; i < mActiveList->size; ++i)
        if ((*mActiveList->buffer)[i]->manager == panel)
            ++count;
    return count;
}

// ---- Engine messages ---------------------------------------------------------------------------------

void UIDrawCall::OnDisable()
{
    depthStart = std::numeric_limits<int32_t>::max();
    depthEnd = std::numeric_limits<int32_t>::min();
    panel = nullptr;
    manager = nullptr;
    mMaterial = nullptr;
    mTexture = nullptr;
    VEXATools::DestroyImmediate(mDynamicMat);
    // The missing material makes the next UpdateMaterials rebuild it, whatever mRebuildMat says.
    // The mesh, filter and renderer stay for reuse, and the renderer gets an empty list so that it
    // doesn't hold on to the destroyed material.
    mDynamicMat = nullptr;
    if (Exists(mRenderer))
        mRenderer->set_sharedMaterials(brevix::NewArray<Material*>(0));
}

void UIDrawCall::OnDestroy()
{
    VEXATools::DestroyImmediate(mMesh);
}

BREVIX_DEFINE_CLASS(UIDrawCall, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDrawCall", brevix::kTypePublic)
{
    using namespace brevix;
    auto hidden = [](Field& field) {
        field.customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Internal/Draw Call"}, {}, {}, {}});
    d.AddConstant("maxIndexBufferCache", TypeOf<int32_t>(), maxIndexBufferCache, kFieldPrivate);
    d.AddStaticField("mActiveList", &UIDrawCall::mActiveList, kFieldPrivate);
    d.AddStaticField("mInactiveList", &UIDrawCall::mInactiveList, kFieldPrivate);
    d.AddStaticField("mCache", &UIDrawCall::mCache, kFieldPrivate);
    d.AddStaticField("ClipRange", &UIDrawCall::ClipRange, kFieldPrivate);
    d.AddStaticField("ClipArgs", &UIDrawCall::ClipArgs, kFieldPrivate);
    hidden(d.AddField("depthStart", &UIDrawCall::depthStart));
    hidden(d.AddField("depthEnd", &UIDrawCall::depthEnd));
    hidden(d.AddField("manager", &UIDrawCall::manager));
    hidden(d.AddField("panel", &UIDrawCall::panel));
    hidden(d.AddField("alwaysOnScreen", &UIDrawCall::alwaysOnScreen));
    hidden(d.AddField("verts", &UIDrawCall::verts));
    hidden(d.AddField("norms", &UIDrawCall::norms));
    hidden(d.AddField("tans", &UIDrawCall::tans));
    hidden(d.AddField("uvs", &UIDrawCall::uvs));
    hidden(d.AddField("cols", &UIDrawCall::cols));
    d.AddField("mMaterial", &UIDrawCall::mMaterial, kFieldPrivate);
    d.AddField("mTexture", &UIDrawCall::mTexture, kFieldPrivate);
    d.AddField("mShader", &UIDrawCall::mShader, kFieldPrivate);
    d.AddField("mClipCount", &UIDrawCall::mClipCount, kFieldPrivate);
    d.AddField("mTrans", &UIDrawCall::mTrans, kFieldPrivate);
    d.AddField("mMesh", &UIDrawCall::mMesh, kFieldPrivate);
    d.AddField("mFilter", &UIDrawCall::mFilter, kFieldPrivate);
    d.AddField("mRenderer", &UIDrawCall::mRenderer, kFieldPrivate);
    d.AddField("mDynamicMat", &UIDrawCall::mDynamicMat, kFieldPrivate);
    d.AddField("mIndices", &UIDrawCall::mIndices, kFieldPrivate);
    d.AddField("mRebuildMat", &UIDrawCall::mRebuildMat, kFieldPrivate);
    d.AddField("mLegacyShader", &UIDrawCall::mLegacyShader, kFieldPrivate);
    d.AddField("mRenderQueue", &UIDrawCall::mRenderQueue, kFieldPrivate);
    d.AddField("mTriangles", &UIDrawCall::mTriangles, kFieldPrivate);
    d.AddField("isDirty", &UIDrawCall::isDirty, kFieldPublic | kFieldNotSerialized);

    d.AddCtor<&UIDrawCall::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kStaticProperty = kProperty | kMethodStatic;
    d.AddMethod<&UIDrawCall::get_activeList>("get_activeList", kStaticProperty);
    d.AddMethod<&UIDrawCall::get_list>("get_list", kStaticProperty)
        .customAttributes.push_back(
            CustomAttribute{ObsoleteAttribute::StaticClass(), {"Use UIDrawCall.activeList"}, {}, {}, {}});
    d.AddMethod<&UIDrawCall::get_inactiveList>("get_inactiveList", kStaticProperty);
    d.AddMethod<&UIDrawCall::get_renderQueue>("get_renderQueue", kProperty);
    d.AddMethod<&UIDrawCall::set_renderQueue>("set_renderQueue", kProperty, {"value"});
    d.AddMethod<&UIDrawCall::get_sortingOrder>("get_sortingOrder", kProperty);
    d.AddMethod<&UIDrawCall::set_sortingOrder>("set_sortingOrder", kProperty, {"value"});
    d.AddMethod<&UIDrawCall::get_finalRenderQueue>("get_finalRenderQueue", kProperty);
    d.AddMethod<&UIDrawCall::get_cachedTransform>("get_cachedTransform", kProperty);
    d.AddMethod<&UIDrawCall::get_baseMaterial>("get_baseMaterial", kProperty);
    d.AddMethod<&UIDrawCall::set_baseMaterial>("set_baseMaterial", kProperty, {"value"});
    d.AddMethod<&UIDrawCall::get_dynamicMaterial>("get_dynamicMaterial", kProperty);
    d.AddMethod<&UIDrawCall::get_mainTexture>("get_mainTexture", kProperty);
    d.AddMethod<&UIDrawCall::set_mainTexture>("set_mainTexture", kProperty, {"value"});
    d.AddMethod<&UIDrawCall::get_shader>("get_shader", kProperty);
    d.AddMethod<&UIDrawCall::set_shader>("set_shader", kProperty, {"value"});
    d.AddMethod<&UIDrawCall::get_triangles>("get_triangles", kProperty);
    d.AddMethod<&UIDrawCall::get_isClipped>("get_isClipped", kProperty);
    d.AddMethod<&UIDrawCall::UpdateGeometry>("UpdateGeometry");
    // Create has three overloads under one registered name, so the casts pick which function is
    // meant.
    d.AddMethod<static_cast<UIDrawCall* (*)(UIPanel*, Material*, OrmelEngine::Texture*, Shader*)>(&UIDrawCall::Create)>(
        "Create", kMethodPublic, {"panel", "mat", "tex", "shader"});
    d.AddMethod<static_cast<UIDrawCall* (*)(brevix::String*, UIPanel*, Material*, OrmelEngine::Texture*, Shader*)>(
        &UIDrawCall::Create)>("Create", kMethodPublic, {"name", "pan", "mat", "tex", "shader"});
    d.AddMethod<static_cast<UIDrawCall* (*)(brevix::String*)>(&UIDrawCall::Create)>("Create", kMethodPrivate, {"name"});
    d.AddMethod<static_cast<void (*)(UIDrawCall*)>(&UIDrawCall::Destroy)>("Destroy", kMethodPublic, {"dc"});
    d.AddMethod<&UIDrawCall::ClearAll>("ClearAll");
    d.AddMethod<&UIDrawCall::ReleaseInactive>("ReleaseInactive");
    d.AddMethod<&UIDrawCall::ReleaseAll>("ReleaseAll");
    d.AddMethod<&UIDrawCall::Count>("Count", kMethodPublic, {"panel"});
    d.AddMethod<&UIDrawCall::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&UIDrawCall::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&UIDrawCall::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&UIDrawCall::OnWillRenderObject>("OnWillRenderObject", kMethodPrivate);
    d.AddMethod<&UIDrawCall::CreateMaterial>("CreateMaterial", kMethodPrivate);
    d.AddMethod<&UIDrawCall::RebuildMaterial>("RebuildMaterial", kMethodPrivate);
    d.AddMethod<&UIDrawCall::UpdateMaterials>("UpdateMaterials", kMethodPrivate);
    d.AddMethod<&UIDrawCall::SetClipping>("SetClipping", kMethodPrivate, {"index", "cr", "soft", "angle"});
    d.AddMethod<&UIDrawCall::GenerateCachedIndexBuffer>("GenerateCachedIndexBuffer", kMethodPrivate,
                                                       {"vertexCount", "indexCount"});
}

BREVIX_GENERIC_INSTANCE(BetterList<UIDrawCall*>)
} // namespace Game

// The plus sign is how reflection spells a nested type, so scripts see Clipping inside UIDrawCall
// although C++ declares it at namespace level.
BREVIX_DEFINE_ENUM(Game::UIDrawCallClipping, Game::kGameImage, "", "UIDrawCall+Clipping")
{
    BREVIX_ENUM_VALUE(Game::UIDrawCallClipping, None);
    BREVIX_ENUM_VALUE(Game::UIDrawCallClipping, SoftClip);
    BREVIX_ENUM_VALUE(Game::UIDrawCallClipping, ConstrainButDontClip);
}
