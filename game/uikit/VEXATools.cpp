// VEXATools: objects and the hierarchy, activation, depth renumbering, the UI made from nothing
// and calls by name; the class's description for the runtime.
#include "game/uikit/VEXATools.h"

#include <climits>
#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/LayerMask.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Math/Color.h"

namespace Game
{
using OrmelEngine::Camera;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
// A plain pointer test would let a destroyed engine object through, since its reference is still
// not null; op_Implicit turns both cases into false. Most methods here test their engine objects
// this way before touching them.
bool ToolPresent(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Below the parent at its origin, unturned and unscaled, on its layer.
void PlaceBelow(GameObject* go, GameObject* parent)
{
    Transform* t = go->get_transform();
    // The parent goes first, because the local position, rotation and scale set next are measured
    // against it. Set before the move, they would describe a place under the old parent.
    t->set_parent(parent->get_transform());
    t->set_localPosition(Vector3{0, 0, 0});
    t->set_localRotation(OrmelEngine::Quaternion::get_identity());
    t->set_localScale(Vector3{1, 1, 1});
    go->set_layer(parent->get_layer());
}

// Depths 0, 1, 2, ... over elements already sorted; equal depths stay equal.
template <class T>
void Renumber(brevix::Array<T*>* list)
{
    // The first element is read below, so an empty list must leave here.
    if (list == nullptr || list->Count() == 0)
        return;
    // current holds the old depth of the group being numbered and next its new one. Sorted depths
    // -5, -5, 3, 1000 become 0, 0, 1, 2. Only neighbours are compared, so equal depths end up
    // equal only where the sort has placed them side by side.
    int32_t current = (*list)[0]->get_depth();
    int32_t next = 0;
    for (T* item : *list)
    {
        // The old depth has to be read before set_depth overwrites it; comparing against the new
        // number would start a group at the wrong element.
        if (item->get_depth() != current)
        {
            current = item->get_depth();
            ++next;
        }
        item->set_depth(next);
    }
}

template <class T>
void SortBy(brevix::Array<T*>* list, int32_t (*compare)(T*, T*))
{
    // The sort is stable: elements that compare as equal keep the order in which the search
    // returned them, so a repeated run over the same list does not shuffle them. The compare
    // function must be a consistent ordering, negative when a comes before b.
    std::stable_sort(list->begin(), list->end(), [compare](T* a, T* b) { return compare(a, b) < 0; });
}
} // namespace

// ---- Objects and the hierarchy ------------------------------------------------------------------

GameObject* VEXATools::AddChild(GameObject* parent)
{
    return AddChild(parent, false);
}

GameObject* VEXATools::AddChild(GameObject* parent, bool)
{
    // New and ctor are two separate steps; the constructor has to run before any other call on the
    // object.
    auto* go = brevix::New<GameObject>();
    go->ctor();
    // Without a parent the object stays at the top of the hierarchy with the transform and layer
    // it was made with. CreateUI relies on this for a new root.
    if (ToolPresent(parent))
        PlaceBelow(go, parent);
    return go;
}

GameObject* VEXATools::AddChild(GameObject* parent, GameObject* prefab)
{
    // The soft cast gives null when the copy is of another type, so the result is tested before it
    // is placed. Without a parent the copy is returned as Instantiate left it.
    auto* go = OrmelEngine::SoftCast<GameObject>(OrmelEngine::Object::Instantiate(prefab));
    if (ToolPresent(go) && ToolPresent(parent))
        PlaceBelow(go, parent);
    return go;
}

GameObject* VEXATools::GetRoot(GameObject* go)
{
    // The object must exist. One that has no parent is its own root, because the loop then never
    // runs.
    Transform* t = brevix::NotNull(go)->get_transform();
    while (Transform* parent = t->get_parent())
        t = parent;
    return t->get_gameObject();
}

bool VEXATools::IsChild(Transform* parent, Transform* child)
{
    if (!ToolPresent(parent) || !ToolPresent(child))
        return false;
    // The walk goes up from the child, so its cost is the child's depth and not the size of the
    // parent's branch. It starts at the child itself, which is why a transform counts as its own
    // child.
    for (Transform* t = child; ToolPresent(t); t = t->get_parent())
        if (t == parent)
            return true;
    return false;
}

brevix::String* VEXATools::GetHierarchy(GameObject* obj)
{
    if (!ToolPresent(obj))
        return brevix::Intern(u"");
    // The path grows from the bottom up, each ancestor's name going in front. For C below B below
    // A it is "C", then "B\C", then "A\B\C".
    std::u16string path(obj->get_name()->View());
    for (Transform* t = obj->get_transform()->get_parent(); ToolPresent(t); t = t->get_parent())
        path = std::u16string(t->get_name()->View()) + u"\\" + path;
    return brevix::NewString(path);
}

void VEXATools::SetLayer(GameObject* go, int32_t layer)
{
    // The object's own layer is set here because SetChildLayer leaves the transform it is given
    // alone.
    brevix::NotNull(go)->set_layer(layer);
    SetChildLayer(go->get_transform(), layer);
}

void VEXATools::SetChildLayer(Transform* t, int32_t layer)
{
    for (int32_t i = 0; i < brevix::NotNull(t)->get_childCount(); ++i)
    {
        Transform* child = t->GetChild(i);
        // Inactive children are reached too, as the walk goes by child index and not by a
        // component search.
        child->get_gameObject()->set_layer(layer);
        SetChildLayer(child, layer);
    }
}

void VEXATools::Destroy(OrmelEngine::Object* obj)
{
    // This also makes a second call on an object already destroyed harmless.
    if (!ToolPresent(obj))
        return;
    // A transform cannot go without its game object.
    if (auto* transform = OrmelEngine::SoftCast<Transform>(obj))
        obj = transform->get_gameObject();
    if (!OrmelEngine::Application::get_isPlaying())
    {
        OrmelEngine::Object::DestroyImmediate(obj);
        return;
    }
    // Out of its parent at once, so that the rest of the frame no longer finds it there.
    if (auto* go = OrmelEngine::SoftCast<GameObject>(obj))
        go->get_transform()->set_parent(nullptr);
    // Anything that is neither a transform nor a game object, a single component for instance,
    // gets here without a change to the hierarchy, and only that object is destroyed.
    OrmelEngine::Object::Destroy(obj);
}

// Unlike Destroy, this asks for the editor and not for play mode, so while playing in the editor
// it still destroys at once. It neither swaps a transform for its game object nor detaches
// anything first.
void VEXATools::DestroyImmediate(OrmelEngine::Object* obj)
{
    if (!ToolPresent(obj))
        return;
    if (OrmelEngine::Application::get_isEditor())
        OrmelEngine::Object::DestroyImmediate(obj);
    else
        OrmelEngine::Object::Destroy(obj);
}

void VEXATools::Broadcast(brevix::String* funcName)
{
    // The search result is a fresh array taken before the first message goes out, so objects that
    // a receiver creates during the loop do not get the message.
    if (brevix::Array<GameObject*>* all = FindActive<GameObject>())
        for (GameObject* go : *all)
            go->SendMessage(funcName, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

void VEXATools::Broadcast(brevix::String* funcName, brevix::Object* param)
{
    if (brevix::Array<GameObject*>* all = FindActive<GameObject>())
        for (GameObject* go : *all)
            go->SendMessage(funcName, param, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

void VEXATools::MarkParentAsChanged(GameObject* go)
{
    // The search includes the object itself as well as what lies below it, so a rect on go is told
    // too.
    for (UIRect* rect : *brevix::NotNull(go)->GetComponentsInChildren<UIRect>())
        rect->CallParentHasChanged();
}

void VEXATools::MakePixelPerfect(Transform* t)
{
    brevix::NotNull(t);
    // The widget's own adjustment runs before the rounding, so whatever position and scale it
    // leaves are rounded below.
    if (UIWidget* w = t->GetComponent<UIWidget>())
        w->CallMakePixelPerfect();
    // Anchors are looked up by name: they place their objects themselves.
    if (!ToolPresent(t->GetComponent(brevix::Intern(u"UIAnchor"))) && !ToolPresent(t->GetComponent<UIRoot>()))
    {
        // These are local values, so the result is whole numbers relative to the parent: (10.6,
        // -3.2, 0) becomes (11, -3, 0).
        t->set_localPosition(Round(t->get_localPosition()));
        t->set_localScale(Round(t->get_localScale()));
    }
    // The children are visited even when this object was an anchor or a root; only its own
    // transform is exempt from the rounding.
    for (int32_t i = 0, count = t->get_childCount(); i < count; ++i)
        MakePixelPerfect(t->GetChild(i));
}

Vector3 VEXATools::Round(Vector3 v)
{
    // std::round takes 2.5 to 3 and -2.5 to -3, whatever the floating-point rounding mode.
    // std::nearbyint would give 2 and -2 in the default mode.
    return Vector3{std::round(v.x), std::round(v.y), std::round(v.z)};
}

// ---- Activation ---------------------------------------------------------------------------------

void VEXATools::Activate(Transform* t)
{
    Activate(t, false);
}

void VEXATools::Activate(Transform* t, bool compatibilityMode)
{
    // The object itself is switched on in either mode; only what happens to its children depends
    // on the flag.
    SetActiveSelf(brevix::NotNull(t)->get_gameObject(), true);
    if (!compatibilityMode)
        return;
    const int32_t count = t->get_childCount();
    // A single child that is on by itself ends the work and leaves its siblings as they are. With
    // B on and C off, C stays off; with both off, the loop below switches on both and treats their
    // children the same way.
    for (int32_t i = 0; i < count; ++i)
        if (t->GetChild(i)->get_gameObject()->get_activeSelf())
            return;
    for (int32_t i = 0; i < count; ++i)
        Activate(t->GetChild(i), true);
}

void VEXATools::Deactivate(Transform* t)
{
    // Only this object's own flag changes. The children keep theirs, so switching the object on
    // again brings back the same set of active children.
    SetActiveSelf(brevix::NotNull(t)->get_gameObject(), false);
}

void VEXATools::SetActiveSelf(GameObject* go, bool state)
{
    brevix::NotNull(go)->SetActive(state);
}

void VEXATools::SetActiveChildren(GameObject* go, bool state)
{
    // The object's own state is not touched. The children are switched without compatibility mode,
    // so the grandchildren keep their own flags.
    Transform* t = brevix::NotNull(go)->get_transform();
    for (int32_t i = 0, count = t->get_childCount(); i < count; ++i)
    {
        if (state)
            Activate(t->GetChild(i));
        else
            Deactivate(t->GetChild(i));
    }
}

bool VEXATools::IsActive(OrmelEngine::Behaviour* mb)
{
    return GetActive(mb);
}

void VEXATools::CallCreatePanel(Transform* t)
{
    // A transform without a widget is passed over, but its children are still visited, so widgets
    // below plain grouping objects are reached.
    if (UIWidget* w = brevix::NotNull(t)->GetComponent<UIWidget>())
        w->CreatePanel();
    for (int32_t i = 0, count = t->get_childCount(); i < count; ++i)
        CallCreatePanel(t->GetChild(i));
}

void VEXATools::SetActive(GameObject* go, bool state)
{
    SetActive(go, state, true);
}

void VEXATools::SetActive(GameObject* go, bool state, bool compatibilityMode)
{
    if (!ToolPresent(go))
        return;
    if (state)
    {
        // Activation comes first, so that CreatePanel runs on widgets whose object is already
        // switched on. The second walk covers the whole branch, including children that are still
        // off.
        Activate(go->get_transform(), compatibilityMode);
        CallCreatePanel(go->get_transform());
    }
    else
        Deactivate(go->get_transform());
}

bool VEXATools::GetActive(GameObject* go)
{
    // The order of the tests matters: the object is asked for its state only once it is known to
    // be there.
    return ToolPresent(go) && go->get_activeInHierarchy();
}

bool VEXATools::GetActive(OrmelEngine::Behaviour* mb)
{
    return ToolPresent(mb) && mb->get_enabled() && mb->get_gameObject()->get_activeInHierarchy();
}

// ---- Depth --------------------------------------------------------------------------------------

int32_t VEXATools::CalculateRaycastDepth(GameObject* go)
{
    // A widget on the object itself decides alone. Its children are not looked at, and neither is
    // its own enabled flag.
    if (UIWidget* w = brevix::NotNull(go)->GetComponent<UIWidget>())
        return w->get_raycastDepth();
    brevix::Array<UIWidget*>* widgets = go->GetComponentsInChildren<UIWidget>();
    if (widgets->Count() == 0)
        return 0;
    // The largest int is the starting point of the minimum, so the first enabled widget always
    // replaces it or equals it. Enabled widgets at 12 and 7 with a disabled one at 3 give 7.
    int32_t depth = INT_MAX;
    for (UIWidget* w : *widgets)
        if (w->get_enabled())
            depth = std::min(depth, w->get_raycastDepth());
    return depth;
}

int32_t VEXATools::CalculateNextDepth(GameObject* go)
{
    return CalculateNextDepth(go, false);
}

int32_t VEXATools::CalculateNextDepth(GameObject* go, bool ignoreChildrenWithColliders)
{
    // Starting at -1 makes a branch without widgets give 0. It is also a floor: depths 3 and 8
    // give 9, while a branch with only -5 gives 0 and not -4.
    int32_t depth = -1;
    for (UIWidget* w : *brevix::NotNull(go)->GetComponentsInChildren<UIWidget>())
    {
        GameObject* owner = w->get_gameObject();
        // Widgets on go itself count even when it has a collider. The test looks at the widget's
        // own object only, so a widget below a child with a collider is still counted unless it
        // has one of its own.
        if (ignoreChildrenWithColliders && owner != go &&
            (ToolPresent(owner->GetComponent<OrmelEngine::Collider>()) || ToolPresent(owner->GetComponent<OrmelEngine::Collider2D>())))
            continue;
        // AddWidget calls this before it makes its child, so the new widget's own depth does not
        // take part in the maximum.
        depth = std::max(depth, w->get_depth());
    }
    return depth + 1;
}

int32_t VEXATools::AdjustDepth(GameObject* go, int32_t adjustment)
{
    if (!ToolPresent(go))
        return 0;
    // A panel on the object makes this a move of panels: nested panels shift along and every
    // widget keeps its depth.
    if (ToolPresent(go->GetComponent<UIPanel>()))
    {
        for (UIPanel* p : *go->GetComponentsInChildren<UIPanel>(true))
            p->set_depth(p->get_depth() + adjustment);
        return 1;
    }
    // All widgets shift by the same amount, so their order among themselves stays as it was.
    for (UIWidget* w : *go->GetComponentsInChildren<UIWidget>(true))
        w->set_depth(w->get_depth() + adjustment);
    // BringForward and PushBack use this number to choose which kind of depth to renumber; a new
    // result needs a branch in both.
    return 2;
}

void VEXATools::BringForward(GameObject* go)
{
    // The large step puts the branch past the others, and the renumbering then closes the gap.
    // Moving the first of depths 0, 1, 2 gives 1000, 1, 2, which sorts to 1, 2, 1000 and ends as
    // 0, 1, 2. Where the order goes by depth, the branch passes everything less than 1000 above
    // it.
    const int32_t result = AdjustDepth(go, 1000);
    if (result == 1)
        NormalizePanelDepths();
    else if (result == 2)
        NormalizeWidgetDepths();
}

void VEXATools::PushBack(GameObject* go)
{
    // The mirror of BringForward: moving the last of 0, 1, 2 gives 0, 1, -998, and after sorting
    // and renumbering the moved one has 0 and the others 1 and 2.
    const int32_t result = AdjustDepth(go, -1000);
    if (result == 1)
        NormalizePanelDepths();
    else if (result == 2)
        NormalizeWidgetDepths();
}

void VEXATools::NormalizeDepths()
{
    // Widget and panel depths are two separate number series, so each one starts again at 0.
    NormalizeWidgetDepths();
    NormalizePanelDepths();
}

void VEXATools::NormalizeWidgetDepths()
{
    // Only what the search returns is renumbered; a widget it does not find keeps its present
    // depth, including a shift that AdjustDepth has just given it.
    brevix::Array<UIWidget*>* list = FindActive<UIWidget>();
    if (list == nullptr || list->Count() == 0)
        return;
    // Sorting must come first, as Renumber only compares neighbours. It happens in place, which is
    // harmless here because FindActive returns an array made for this call.
    SortBy(list, &UIWidget::FullCompareFunc);
    Renumber(list);
}

void VEXATools::NormalizePanelDepths()
{
    brevix::Array<UIPanel*>* list = FindActive<UIPanel>();
    if (list == nullptr || list->Count() == 0)
        return;
    // Same steps as for the widgets, with the panels' own compare function deciding the order.
    SortBy(list, &UIPanel::CompareFunc);
    Renumber(list);
}

// ---- A UI from nothing --------------------------------------------------------------------------

UIPanel* VEXATools::CreateUI(bool advanced3D)
{
    // No transform means nothing is moved below the panel, and -1 asks for the layer to be looked
    // up by name if a root has to be built.
    return CreateUI(nullptr, advanced3D, -1);
}

UIPanel* VEXATools::CreateUI(bool advanced3D, int32_t layer)
{
    return CreateUI(nullptr, advanced3D, layer);
}

UIPanel* VEXATools::CreateUI(Transform* trans, bool advanced3D, int32_t layer)
{
    // A root above trans has precedence; the first listed root is only the fallback. With no trans
    // the fallback is the only source.
    UIRoot* root = ToolPresent(trans) ? FindInParents<UIRoot>(trans->get_gameObject()) : nullptr;
    if (root == nullptr && UIRoot::list != nullptr && UIRoot::list->get_Count() > 0)
        root = UIRoot::list->get_Item(0);

    if (ToolPresent(root))
    {
        // A root whose input camera is of the other kind is no root for this UI.
        UICamera* cam = root->get_gameObject()->GetComponentInChildren<UICamera>();
        // orthographic equal to advanced3D means the kinds differ: an orthographic camera for a 3D
        // request, or a perspective one for a 2D request. A root without an input camera is
        // accepted as it is.
        if (ToolPresent(cam) && cam->get_cachedCamera()->get_orthographic() == advanced3D)
        {
            // Dropping trans as well leaves its hierarchy where it is: the move at the end is
            // skipped and the new UI starts empty.
            trans = nullptr;
            root = nullptr;
        }
    }

    if (!ToolPresent(root))
    {
        // The root is made without a parent, so it stands at the top of the scene.
        GameObject* go = AddChild(nullptr, false);
        root = go->AddComponent<UIRoot>();
        // NameToLayer also answers -1 for a name it does not know, so the same test serves for "no
        // layer given" and for "first name not found". The layer argument matters only for a new
        // root; an existing one keeps its own.
        if (layer == -1)
            layer = OrmelEngine::LayerMask::NameToLayer(brevix::Intern(u"UI"));
        if (layer == -1)
            layer = OrmelEngine::LayerMask::NameToLayer(brevix::Intern(u"2D UI"));
        // Without either layer the engine refuses -1 and logs it; the object stays on 0.
        go->set_layer(layer);
        if (advanced3D)
        {
            go->set_name(brevix::Intern(u"UI Root (3D)"));
            root->scalingStyle = UIRootScaling::FixedSize;
        }
        else
        {
            go->set_name(brevix::Intern(u"UI Root"));
            root->scalingStyle = UIRootScaling::PixelPerfect;
        }
    }

    // An existing panel anywhere below the root is taken as proof that the UI is complete, and
    // then no camera or listener is made.
    UIPanel* panel = root->get_gameObject()->GetComponentInChildren<UIPanel>();
    if (!ToolPresent(panel))
    {
        GameObject* rootGo = root->get_gameObject();
        // The mask has one bit for the root's layer: layer 5 gives 32. The shift is done unsigned
        // and limited to 31, which keeps layer 31 well defined.
        const int32_t mask = static_cast<int32_t>(1u << (static_cast<uint32_t>(rootGo->get_layer()) & 31u));
        bool clears = false;
        // The seed for the highest camera depth. Without cameras the new one gets 0; with cameras
        // at -1 and 2 it gets 3, and so draws after them.
        float depth = -1.0f;
        if (brevix::Array<Camera*>* cameras = FindActive<Camera>())
            for (Camera* c : *cameras)
            {
                // Remembers whether any camera already fills the screen, which decides how the new
                // one clears.
                const OrmelEngine::CameraClearFlags flags = c->get_clearFlags();
                if (flags == OrmelEngine::CameraClearFlags::SolidColor || flags == OrmelEngine::CameraClearFlags::Skybox)
                    clears = true;
                depth = std::max(depth, c->get_depth());
                // The new camera alone draws the UI's layer.
                c->set_cullingMask(c->get_cullingMask() & ~mask);
            }

        // The new camera is made after the loop has taken the layer away from the existing ones.
        // Made earlier, it would be found by that search as well and affect the highest depth.
        Camera* cam = AddChild<Camera>(rootGo, false);
        cam->get_gameObject()->AddComponent<UICamera>();
        // When another camera fills the background, clearing only the depth buffer keeps its
        // picture visible behind the UI. Otherwise this camera has to fill the screen itself, with
        // grey.
        cam->set_clearFlags(clears ? OrmelEngine::CameraClearFlags::Depth : OrmelEngine::CameraClearFlags::SolidColor);
        cam->set_backgroundColor(OrmelEngine::Color::get_grey());
        cam->set_cullingMask(mask);
        cam->set_depth(depth + 1.0f);
        if (advanced3D)
        {
            cam->set_nearClipPlane(0.1f);
            cam->set_farClipPlane(4.0f);
            // The clip planes are world distances, while -700 is in the root's local units, so the
            // root's scale decides whether the UI falls between them. At a scale of 1/360, for
            // instance, 700 units are about 1.94 in the world, inside 0.1 to 4.
            cam->get_transform()->set_localPosition(Vector3{0, 0, -700});
        }
        else
        {
            cam->set_orthographic(true);
            // The orthographic size is half the height of the view, so the camera sees two world
            // units from bottom to top. The negative near plane also lets it draw what lies behind
            // its own position.
            cam->set_orthographicSize(1.0f);
            cam->set_nearClipPlane(-10.0f);
            cam->set_farClipPlane(10.0f);
        }
        // A listener is added only when the search finds none, so that the scene does not get a
        // second one.
        brevix::Array<OrmelEngine::AudioListener*>* listeners = FindActive<OrmelEngine::AudioListener>();
        if (listeners == nullptr || listeners->Count() == 0)
            cam->get_gameObject()->AddComponent<OrmelEngine::AudioListener>();

        panel = rootGo->AddComponent<UIPanel>();
    }

    if (ToolPresent(trans))
    {
        // The climb goes to the topmost object, so the whole hierarchy around trans is moved and
        // not just trans.
        while (ToolPresent(trans->get_parent()))
            trans = trans->get_parent();
        // If the panel already lies in that hierarchy, hanging the top below it would make a loop.
        // The top object gets a panel of its own instead, and that one is returned.
        if (IsChild(trans, panel->get_transform()))
            panel = trans->get_gameObject()->AddComponent<UIPanel>();
        else
        {
            // As in PlaceBelow, the parent comes before the local values. The rotation is not
            // reset here.
            trans->set_parent(panel->get_transform());
            trans->set_localScale(Vector3{1, 1, 1});
            trans->set_localPosition(Vector3{0, 0, 0});
            // This sets the layer of everything below the panel, what was there before as well as
            // the newcomers, so that the UI camera, which draws the root's layer, can show them.
            SetChildLayer(panel->get_cachedTransform(), panel->get_cachedGameObject()->get_layer());
        }
    }
    return panel;
}

UISprite* VEXATools::AddSprite(GameObject* go, UIAtlas* atlas, brevix::String* spriteName)
{
    brevix::NotNull(go);
    // The atlas is tested before it is asked, so a missing one simply leads to the simple type. An
    // unknown name does the same when GetSprite returns null.
    UISpriteData* sp = OrmelEngine::Object::op_Implicit(atlas) ? atlas->GetSprite(spriteName) : nullptr;
    // AddWidget supplies the depth above the branch, the size of 100 × 100 and the layer; only the
    // sprite's own settings remain to be made.
    UISprite* sprite = AddWidget<UISprite>(go);
    sprite->set_type(sp != nullptr && sp->get_hasBorder() ? UIBasicSpriteType::Sliced : UIBasicSpriteType::Simple);
    sprite->set_atlas(atlas);
    sprite->set_spriteName(spriteName);
    return sprite;
}

void VEXATools::ImmediatelyCreateDrawCalls(GameObject* root)
{
    // Each call walks the whole branch before the next begins, so every widget has had its Start
    // before any panel has, and every Update is over before the first LateUpdate. Merging the
    // walks would lose that order.
    ExecuteAll<UIWidget>(root, brevix::Intern(u"Start"));
    ExecuteAll<UIPanel>(root, brevix::Intern(u"Start"));
    ExecuteAll<UIWidget>(root, brevix::Intern(u"Update"));
    ExecuteAll<UIPanel>(root, brevix::Intern(u"Update"));
    ExecuteAll<UIPanel>(root, brevix::Intern(u"LateUpdate"));
}

namespace
{
bool DrawsLayer(Camera* camera, int32_t layer)
{
    // Tests the layer's bit in the mask: layer 8 needs bit value 256. Only the low five bits of
    // the layer count, so 33 tests the same bit as 1. A missing camera draws nothing.
    return ToolPresent(camera) && (static_cast<uint32_t>(camera->get_cullingMask()) & (1u << (static_cast<uint32_t>(layer) & 31u))) != 0;
}
} // namespace

Camera* VEXATools::FindCameraForLayer(int32_t layer)
{
    // size limits the loop, not the length of the buffer behind it. The cameras of this list and
    // the main camera are taken without asking whether they are enabled; only the last search asks
    // that.
    if (BetterList<UICamera*>* inputs = UICamera::list)
        for (int32_t i = 0; i < inputs->size; ++i)
        {
            Camera* cam = (*inputs->buffer)[i]->get_cachedCamera();
            if (DrawsLayer(cam, layer))
                return cam;
        }
    Camera* main = Camera::get_main();
    if (DrawsLayer(main, layer))
        return main;
    // GetAllCameras writes into the array it is given, so the array must first be made as long as
    // the camera count.
    brevix::Array<Camera*>* cameras = brevix::NewArray<Camera*>(static_cast<uint64_t>(Camera::get_allCamerasCount()));
    Camera::GetAllCameras(cameras);
    for (Camera* camera : *cameras)
        if (DrawsLayer(camera, layer) && camera->get_enabled())
            return camera;
    return nullptr;
}

// ---- Calls by name ------------------------------------------------------------------------------

void VEXATools::CallByName(brevix::Object* target, brevix::String* funcName)
{
    // The target may be any runtime object, so this is a plain null test and does not recognise a
    // destroyed engine object.
    if (target == nullptr)
        return;
    // Only instance methods with no parameters match. An overload that takes arguments is not
    // found, even if it has the same name.
    const brevix::Method* method = brevix::ClassFindMethodInHierarchy(
        target->klass, brevix::ToUtf8(brevix::NotNull(funcName)), 0, brevix::kFilterRejectStatic);
    // A missing method is no error, which lets ExecuteAll ask for "Start" or "LateUpdate" on
    // classes that do not have one.
    if (method == nullptr)
        return;
    // Invoke hands an exception back through this pointer instead of throwing it, so without the
    // check below it would be lost.
    brevix::Object* exception = nullptr;
    // VirtualMethod picks the override that belongs to the target's real class, so a derived
    // widget runs its own version.
    brevix::Invoke(brevix::VirtualMethod(target, method), target, nullptr, &exception);
    if (exception != nullptr)
        brevix::Throw(static_cast<brevix::Exception*>(exception));
}

// ---- Description --------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(VEXATools, brevix::Object, kGameImage, "", "VEXATools", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::AudioClip;
    using OrmelEngine::AudioSource;
    using OrmelEngine::Behaviour;
    using OrmelEngine::BoxCollider;
    using OrmelEngine::BoxCollider2D;
    using Points = Array<Vector3>*;
    // Every method of the class is static and public to scripts; the second constant adds the
    // special-name mark for property accessors.
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    constexpr uint32_t kStaticProperty = kStatic | kMethodSpecialName;

    // The fields are registered by the address of the C++ statics, so the runtime and the native
    // code share the same storage.
    d.AddStaticField("mListener", &VEXATools::mListener, kFieldPrivate);
    d.AddStaticField("mLoaded", &VEXATools::mLoaded, kFieldPrivate);
    d.AddStaticField("mGlobalVolume", &VEXATools::mGlobalVolume, kFieldPrivate);
    d.AddStaticField("mSides", &VEXATools::mSides, kFieldPrivate);

    // An overloaded name needs the cast to select one function as the template argument. The names
    // in braces follow the parameter order, so a changed signature must be changed here as well.
    d.AddMethod<static_cast<GameObject* (*)(GameObject*)>(&VEXATools::AddChild)>("AddChild", kStatic, {"parent"});
    d.AddMethod<static_cast<GameObject* (*)(GameObject*, bool)>(&VEXATools::AddChild)>("AddChild", kStatic,
                                                                                     {"parent", "undo"});
    d.AddMethod<static_cast<GameObject* (*)(GameObject*, GameObject*)>(&VEXATools::AddChild)>("AddChild", kStatic,
                                                                                            {"parent", "prefab"});
    d.AddMethod<&VEXATools::GetRoot>("GetRoot", kStatic, {"go"});
    d.AddMethod<&VEXATools::IsChild>("IsChild", kStatic, {"parent", "child"});
    d.AddMethod<&VEXATools::GetHierarchy>("GetHierarchy", kStatic, {"obj"});
    d.AddMethod<&VEXATools::SetLayer>("SetLayer", kStatic, {"go", "layer"});
    d.AddMethod<&VEXATools::SetChildLayer>("SetChildLayer", kStatic, {"t", "layer"});
    d.AddMethod<&VEXATools::Destroy>("Destroy", kStatic, {"obj"});
    d.AddMethod<&VEXATools::DestroyImmediate>("DestroyImmediate", kStatic, {"obj"});
    d.AddMethod<static_cast<void (*)(String*)>(&VEXATools::Broadcast)>("Broadcast", kStatic, {"funcName"});
    d.AddMethod<static_cast<void (*)(String*, Object*)>(&VEXATools::Broadcast)>("Broadcast", kStatic,
                                                                                 {"funcName", "param"});
    d.AddMethod<&VEXATools::MarkParentAsChanged>("MarkParentAsChanged", kStatic, {"go"});
    d.AddMethod<&VEXATools::MakePixelPerfect>("MakePixelPerfect", kStatic, {"t"});
    d.AddMethod<&VEXATools::Round>("Round", kStatic, {"v"});
    // RegisterUndo and SetDirty have empty bodies but are still described, so that looking them up
    // by name succeeds.
    d.AddMethod<&VEXATools::RegisterUndo>("RegisterUndo", kStatic, {"obj", "name"});
    d.AddMethod<&VEXATools::SetDirty>("SetDirty", kStatic, {"obj"});

    d.AddMethod<static_cast<void (*)(Transform*)>(&VEXATools::Activate)>("Activate", kStatic, {"t"});
    d.AddMethod<static_cast<void (*)(Transform*, bool)>(&VEXATools::Activate)>("Activate", kStatic,
                                                                                {"t", "compatibilityMode"});
    d.AddMethod<&VEXATools::Deactivate>("Deactivate", kStatic, {"t"});
    d.AddMethod<&VEXATools::SetActiveSelf>("SetActiveSelf", kStatic, {"go", "state"});
    d.AddMethod<&VEXATools::SetActiveChildren>("SetActiveChildren", kStatic, {"go", "state"});
    // The attribute is attached to the description of this one method. The method stays callable
    // and simply forwards to GetActive.
    d.AddMethod<&VEXATools::IsActive>("IsActive", kStatic, {"mb"})
        .customAttributes.push_back(ObsoleteFor("Use VEXATools.GetActive instead"));
    d.AddMethod<&VEXATools::EncodeColor>("EncodeColor", kStatic, {"c"})
        .customAttributes.push_back(ObsoleteFor("Use VEXAText.EncodeColor instead"));
    d.AddMethod<&VEXATools::ParseColor>("ParseColor", kStatic, {"text", "offset"})
        .customAttributes.push_back(ObsoleteFor("Use VEXAText.ParseColor instead"));
    d.AddMethod<&VEXATools::StripSymbols>("StripSymbols", kStatic, {"text"})
        .customAttributes.push_back(ObsoleteFor("Use VEXAText.StripSymbols instead"));
    d.AddMethod<&VEXATools::CallCreatePanel>("CallCreatePanel", kStatic, {"t"});
    d.AddMethod<static_cast<void (*)(GameObject*, bool)>(&VEXATools::SetActive)>("SetActive", kStatic, {"go", "state"});
    d.AddMethod<static_cast<void (*)(GameObject*, bool, bool)>(&VEXATools::SetActive)>(
        "SetActive", kStatic, {"go", "state", "compatibilityMode"});
    d.AddMethod<static_cast<bool (*)(GameObject*)>(&VEXATools::GetActive)>("GetActive", kStatic, {"go"});
    d.AddMethod<static_cast<bool (*)(Behaviour*)>(&VEXATools::GetActive)>("GetActive", kStatic, {"mb"});

    d.AddMethod<&VEXATools::CalculateRaycastDepth>("CalculateRaycastDepth", kStatic, {"go"});
    d.AddMethod<static_cast<int32_t (*)(GameObject*)>(&VEXATools::CalculateNextDepth)>("CalculateNextDepth", kStatic,
                                                                                     {"go"});
    d.AddMethod<static_cast<int32_t (*)(GameObject*, bool)>(&VEXATools::CalculateNextDepth)>(
        "CalculateNextDepth", kStatic, {"go", "ignoreChildrenWithColliders"});
    d.AddMethod<&VEXATools::AdjustDepth>("AdjustDepth", kStatic, {"go", "adjustment"});
    d.AddMethod<&VEXATools::BringForward>("BringForward", kStatic, {"go"});
    d.AddMethod<&VEXATools::PushBack>("PushBack", kStatic, {"go"});
    d.AddMethod<&VEXATools::NormalizeDepths>("NormalizeDepths", kStatic);
    d.AddMethod<&VEXATools::NormalizeWidgetDepths>("NormalizeWidgetDepths", kStatic);
    d.AddMethod<&VEXATools::NormalizePanelDepths>("NormalizePanelDepths", kStatic);

    d.AddMethod<static_cast<UIPanel* (*)(bool)>(&VEXATools::CreateUI)>("CreateUI", kStatic, {"advanced3D"});
    d.AddMethod<static_cast<UIPanel* (*)(bool, int32_t)>(&VEXATools::CreateUI)>("CreateUI", kStatic,
                                                                                 {"advanced3D", "layer"});
    d.AddMethod<static_cast<UIPanel* (*)(Transform*, bool, int32_t)>(&VEXATools::CreateUI)>(
        "CreateUI", kStatic, {"trans", "advanced3D", "layer"});
    d.AddMethod<&VEXATools::AddSprite>("AddSprite", kStatic, {"go", "atlas", "spriteName"});
    d.AddMethod<&VEXATools::ImmediatelyCreateDrawCalls>("ImmediatelyCreateDrawCalls", kStatic, {"root"});
    d.AddMethod<&VEXATools::FindCameraForLayer>("FindCameraForLayer", kStatic, {"layer"});

    // Accessors are entered as ordinary methods with the get_ and set_ prefixes and the
    // special-name mark.
    d.AddMethod<&VEXATools::get_soundVolume>("get_soundVolume", kStaticProperty);
    d.AddMethod<&VEXATools::set_soundVolume>("set_soundVolume", kStaticProperty, {"value"});
    d.AddMethod<static_cast<AudioSource* (*)(AudioClip*)>(&VEXATools::PlaySound)>("PlaySound", kStatic, {"clip"});
    d.AddMethod<static_cast<AudioSource* (*)(AudioClip*, float)>(&VEXATools::PlaySound)>("PlaySound", kStatic,
                                                                                       {"clip", "volume"});
    d.AddMethod<static_cast<AudioSource* (*)(AudioClip*, float, float)>(&VEXATools::PlaySound)>(
        "PlaySound", kStatic, {"clip", "volume", "pitch"});
    d.AddMethod<&VEXATools::RandomRange>("RandomRange", kStatic, {"min", "max"});

    d.AddMethod<static_cast<void (*)(GameObject*)>(&VEXATools::AddWidgetCollider)>("AddWidgetCollider", kStatic, {"go"});
    d.AddMethod<static_cast<void (*)(GameObject*, bool)>(&VEXATools::AddWidgetCollider)>(
        "AddWidgetCollider", kStatic, {"go", "considerInactive"});
    d.AddMethod<static_cast<void (*)(GameObject*)>(&VEXATools::UpdateWidgetCollider)>("UpdateWidgetCollider", kStatic,
                                                                                    {"go"});
    d.AddMethod<static_cast<void (*)(GameObject*, bool)>(&VEXATools::UpdateWidgetCollider)>(
        "UpdateWidgetCollider", kStatic, {"go", "considerInactive"});
    // This overload and the next share their name and parameter names; only the type of the box,
    // 3D or 2D, tells them apart.
    d.AddMethod<static_cast<void (*)(BoxCollider*, bool)>(&VEXATools::UpdateWidgetCollider)>(
        "UpdateWidgetCollider", kStatic, {"box", "considerInactive"});
    d.AddMethod<static_cast<void (*)(BoxCollider2D*, bool)>(&VEXATools::UpdateWidgetCollider)>(
        "UpdateWidgetCollider", kStatic, {"box", "considerInactive"});

    d.AddMethod<&VEXATools::get_screenSize>("get_screenSize", kStaticProperty);
    d.AddMethod<static_cast<Points (*)(Camera*)>(&VEXATools::GetSides)>("GetSides", kStatic, {"cam"});
    d.AddMethod<static_cast<Points (*)(Camera*, float)>(&VEXATools::GetSides)>("GetSides", kStatic, {"cam", "depth"});
    d.AddMethod<static_cast<Points (*)(Camera*, Transform*)>(&VEXATools::GetSides)>("GetSides", kStatic,
                                                                                     {"cam", "relativeTo"});
    d.AddMethod<static_cast<Points (*)(Camera*, float, Transform*)>(&VEXATools::GetSides)>(
        "GetSides", kStatic, {"cam", "depth", "relativeTo"});
    d.AddMethod<static_cast<Points (*)(Camera*)>(&VEXATools::GetWorldCorners)>("GetWorldCorners", kStatic, {"cam"});
    d.AddMethod<static_cast<Points (*)(Camera*, float)>(&VEXATools::GetWorldCorners)>("GetWorldCorners", kStatic,
                                                                                      {"cam", "depth"});
    d.AddMethod<static_cast<Points (*)(Camera*, Transform*)>(&VEXATools::GetWorldCorners)>(
        "GetWorldCorners", kStatic, {"cam", "relativeTo"});
    d.AddMethod<static_cast<Points (*)(Camera*, float, Transform*)>(&VEXATools::GetWorldCorners)>(
        "GetWorldCorners", kStatic, {"cam", "depth", "relativeTo"});

    d.AddMethod<&VEXATools::ApplyPMA>("ApplyPMA", kStatic, {"c"});
    d.AddMethod<&VEXATools::get_fileAccess>("get_fileAccess", kStaticProperty);
    d.AddMethod<&VEXATools::Save>("Save", kStatic, {"fileName", "bytes"});
    d.AddMethod<&VEXATools::Load>("Load", kStatic, {"fileName"});
    d.AddMethod<&VEXATools::get_clipboard>("get_clipboard", kStaticProperty);
    d.AddMethod<&VEXATools::set_clipboard>("set_clipboard", kStaticProperty, {"value"});
    // The cast also keeps the template of the same name out. The generic helpers of the header,
    // CallByName and TypeNameOf are not entered in this description.
    d.AddMethod<static_cast<String* (*)(OrmelEngine::Object*)>(&VEXATools::GetTypeName)>("GetTypeName", kStatic, {"obj"});
    d.AddMethod<&VEXATools::GetFuncName>("GetFuncName", kStatic, {"obj", "method"});
}
} // namespace Game
