#pragma once
// UIDrawCall: one batch of UI quads on a game object of its own, with one dynamic mesh, a mesh
// filter, a mesh renderer and a private material instance. Its panel fills the five streams and
// calls UpdateGeometry, which uploads them in one go (handing the lists' own buffers to the mesh
// while they are consistent and at least half used) and empties them. The material instance
// takes the clip variant of its shader for the number of soft-clipping panels above it, and the
// clip rectangles are written into it just before the renderer draws.
//
// Draw calls are pooled for the whole process: released ones are deactivated into the inactive
// list and taken from there first; their game objects survive level loads. Triangle index
// buffers are shared among draw calls through a cache of at most 11 arrays.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "game/uikit/UIDrawCallTypes.h"
#include "game/uikit/UIPanel.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Mesh.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Math/Vector4.h"

namespace Game
{
struct UIDrawCall : OrmelEngine::BrevixBehaviour
{
    using Clipping = UIDrawCallClipping;
    static constexpr int32_t maxIndexBufferCache = 10;

    int32_t depthStart;
    int32_t depthEnd;
    UIPanel* manager;
    UIPanel* panel;
    bool alwaysOnScreen;
    BetterList<OrmelEngine::Vector3>* verts;
    BetterList<OrmelEngine::Vector3>* norms;
    BetterList<OrmelEngine::Vector4>* tans;
    BetterList<OrmelEngine::Vector2>* uvs;
    BetterList<OrmelEngine::Color32>* cols;
    OrmelEngine::Material* mMaterial;
    OrmelEngine::Texture* mTexture;
    OrmelEngine::Shader* mShader;
    int32_t mClipCount;
    OrmelEngine::Transform* mTrans;
    OrmelEngine::Mesh* mMesh;
    OrmelEngine::MeshFilter* mFilter;
    OrmelEngine::MeshRenderer* mRenderer;
    OrmelEngine::Material* mDynamicMat;
    brevix::Array<int32_t>* mIndices;
    bool mRebuildMat;
    bool mLegacyShader;
    int32_t mRenderQueue;
    int32_t mTriangles;
    bool isDirty;

    // Registered with the runtime: the collector sees them as roots.
    static BetterList<UIDrawCall*>* mActiveList;
    static BetterList<UIDrawCall*>* mInactiveList;
    static brevix::List<brevix::Array<int32_t>*>* mCache;
    // Property identifiers of "_ClipRange0", "_ClipRange1", "_ClipRange2", "_ClipRange4" (the
    // fourth level's name ends in 4) and "_ClipArgs0" to "_ClipArgs3".
    static brevix::Array<int32_t>* ClipRange;
    static brevix::Array<int32_t>* ClipArgs;

    void ctor();

    static BetterList<UIDrawCall*>* get_activeList();
    static BetterList<UIDrawCall*>* get_list() { return get_activeList(); }
    static BetterList<UIDrawCall*>* get_inactiveList();
    int32_t get_renderQueue() { return mRenderQueue; }
    void set_renderQueue(int32_t value);
    // 0 without a renderer.
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
    int32_t get_finalRenderQueue();
    OrmelEngine::Transform* get_cachedTransform();
    OrmelEngine::Material* get_baseMaterial() { return mMaterial; }
    void set_baseMaterial(OrmelEngine::Material* value);
    OrmelEngine::Material* get_dynamicMaterial() { return mDynamicMat; }
    OrmelEngine::Texture* get_mainTexture() { return mTexture; }
    void set_mainTexture(OrmelEngine::Texture* value);
    OrmelEngine::Shader* get_shader() { return mShader; }
    void set_shader(OrmelEngine::Shader* value);
    int32_t get_triangles();
    bool get_isClipped() { return mClipCount != 0; }

    // Uploads the filled streams to the mesh and empties them; streams that are not four
    // vertices per quad, or 65000 vertices and more, draw nothing and are logged.
    void UpdateGeometry();

    static UIDrawCall* Create(UIPanel* panel, OrmelEngine::Material* mat, OrmelEngine::Texture* tex,
                              OrmelEngine::Shader* shader);
    static UIDrawCall* Create(brevix::String* name, UIPanel* pan, OrmelEngine::Material* mat,
                              OrmelEngine::Texture* tex, OrmelEngine::Shader* shader);
    // While playing, a draw call of the active list goes back to the pool, deactivated.
    static void Destroy(UIDrawCall* dc);
    // While playing the active ones are only deactivated, and go into neither list.
    static void ClearAll();
    static void ReleaseInactive();
    static void ReleaseAll();
    static int32_t Count(UIPanel* panel);

    void OnEnable() { mRebuildMat = true; }
    void OnDisable();
    void OnDestroy();
    void OnWillRenderObject();

    // The steps, public for the kit's own callers.
    void CreateMaterial();
    OrmelEngine::Material* RebuildMaterial();
    void UpdateMaterials();
    void SetClipping(int32_t index, OrmelEngine::Vector4 cr, OrmelEngine::Vector2 soft, float angle);
    static brevix::Array<int32_t>* GenerateCachedIndexBuffer(int32_t vertexCount, int32_t indexCount);
    static UIDrawCall* Create(brevix::String* name);

    BREVIX_CLASS(UIDrawCall)
};
} // namespace Game
