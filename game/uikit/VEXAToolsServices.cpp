// VEXATools: interface sounds, widget colliders, camera views, colours, small files in the
// persistent data folder, the copy buffer and type names.
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/corlib/IO/File.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/IMGUI/GUIUtility.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Rect.h"

namespace Game
{
using OrmelEngine::Camera;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// Most of the toolkit is built from small entry points that forward to one worker per topic: every
// PlaySound overload ends in the three-argument one, the collider calls end in the two
// box-specific UpdateWidgetCollider overloads, and the camera views end in ViewPoints. State is
// kept in four statics: the listener sounds play through, the volume with its loaded flag, and one
// array that every camera view is returned in. Save and Load share StorePath, which decides
// whether a name may be used before the disk is touched. Refusals and missing objects are mostly
// reported through return values such as null, false or an empty string, with file problems also
// going to the log.
OrmelEngine::AudioListener* VEXATools::mListener;
// True once mGlobalVolume holds either the stored preference or a value set at run time; it stops
// the getter from reading the preference again.
bool VEXATools::mLoaded;
float VEXATools::mGlobalVolume = 1.0f;
// Created on the first camera view request and reused from then on, so a result is valid only
// until the next GetSides or GetWorldCorners call.
brevix::Array<Vector3>* VEXATools::mSides;

namespace
{
// Goes by the engine's own object-to-bool conversion rather than comparing the pointer with null,
// so the engine decides what counts as existing.
bool ToolExists(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}
} // namespace

// ---- Sound --------------------------------------------------------------------------------------

float VEXATools::get_soundVolume()
{
    // The preference is read lazily, on the first request only; 1.0 applies when nothing is
    // stored.
    if (!mLoaded)
    {
        mLoaded = true;
        mGlobalVolume = OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"Sound"), 1.0f);
    }
    return mGlobalVolume;
}

void VEXATools::set_soundVolume(float value)
{
    // An unchanged value skips the preference write.
    if (mGlobalVolume != value)
    {
        // Marking the volume as loaded here keeps a later first call of the getter from replacing
        // the new value with a stored one.
        mLoaded = true;
        mGlobalVolume = value;
        OrmelEngine::PlayerPrefs::SetFloat(brevix::Intern(u"Sound"), value);
    }
}

OrmelEngine::AudioSource* VEXATools::PlaySound(OrmelEngine::AudioClip* clip)
{
    return PlaySound(clip, 1.0f, 1.0f);
}

OrmelEngine::AudioSource* VEXATools::PlaySound(OrmelEngine::AudioClip* clip, float volume)
{
    return PlaySound(clip, volume, 1.0f);
}

// Returns the source the clip was started on, or null when nothing was played: no clip, too quiet,
// or no usable listener.
OrmelEngine::AudioSource* VEXATools::PlaySound(OrmelEngine::AudioClip* clip, float volume, float pitch)
{
    // The caller's volume is scaled by the global one, so 0.5 at a global 0.5 plays at 0.25. At
    // 0.01 or below, the call ends before any listener search; writing the test as a negated
    // "greater than" also rejects NaN.
    volume *= get_soundVolume();
    if (!ToolExists(clip) || !(volume > 0.01f))
        return nullptr;

    // The listener found earlier is kept between calls, and the scan runs again only when it is
    // gone or no longer active.
    if (!GetActive(mListener))
    {
        // The first listener that hears; none when every one is switched off.
        mListener = nullptr;
        if (brevix::Array<OrmelEngine::AudioListener*>* listeners = FindActive<OrmelEngine::AudioListener>())
            for (OrmelEngine::AudioListener* listener : *listeners)
                if (GetActive(listener))
                {
                    mListener = listener;
                    break;
                }
    }
    // With no active listener, one is added to the main camera, or failing that to whichever
    // camera the engine finds. It is stored in mListener, so the next sound starts from it.
    if (!ToolExists(mListener))
    {
        Camera* cam = Camera::get_main();
        if (!ToolExists(cam))
            cam = OrmelEngine::SoftCast<Camera>(OrmelEngine::Object::FindObjectOfType(OrmelEngine::SystemTypeOf<Camera>()));
        if (ToolExists(cam))
            mListener = cam->get_gameObject()->AddComponent<OrmelEngine::AudioListener>();
    }

    // The camera fallback does not look at whether its object is active, so the listener is
    // checked once more before a source is fetched or added.
    if (ToolExists(mListener) && mListener->get_enabled() && GetActive(mListener->get_gameObject()))
    {
        OrmelEngine::AudioSource* source = mListener->get_gameObject()->GetComponent<OrmelEngine::AudioSource>();
        if (!ToolExists(source))
            source = mListener->get_gameObject()->AddComponent<OrmelEngine::AudioSource>();
        // The source on the listener's object is shared by successive sounds, so its pitch is set
        // on each call rather than left from the previous one.
        source->set_pitch(pitch);
        source->PlayOneShot(clip, volume);
        return source;
    }
    return nullptr;
}

// Both ends are included: RandomRange(1, 6) asks for Range(1, 7) and yields 1 to 6. Equal bounds
// return at once without drawing from the generator.
int32_t VEXATools::RandomRange(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    // The upper bound is exclusive; it wraps as the script's integers do.
    return OrmelEngine::Random::Range(min, static_cast<int32_t>(static_cast<uint32_t>(max) + 1u));
}

// ---- Colliders ----------------------------------------------------------------------------------

void VEXATools::AddWidgetCollider(GameObject* go)
{
    AddWidgetCollider(go, false);
}

// Makes sure the object has a collider fitted to its widgets. An existing box, 3D or 2D, is only
// resized; a collider of another kind is left alone; with none, a trigger box is added and sized.
void VEXATools::AddWidgetCollider(GameObject* go, bool considerInactive)
{
    if (!ToolExists(go))
        return;
    OrmelEngine::Collider* col = go->GetComponent<OrmelEngine::Collider>();
    if (auto* box = OrmelEngine::SoftCast<OrmelEngine::BoxCollider>(col))
    {
        UpdateWidgetCollider(box, considerInactive);
        return;
    }
    // Another kind of collider was chosen on purpose.
    if (ToolExists(col))
        return;
    if (auto* box2 = go->GetComponent<OrmelEngine::BoxCollider2D>())
    {
        UpdateWidgetCollider(box2, considerInactive);
        return;
    }

    // The camera that handles this object's layer decides the kind of box: 2D for the two 2D event
    // types, 3D for the others and also when no camera is found.
    UICamera* ui = UICamera::FindCameraForLayer(go->get_layer());
    const bool twoD = ui != nullptr && (ui->eventType == UICameraEventType::World_2D || ui->eventType == UICameraEventType::UI_2D);
    UIWidget* w = go->GetComponent<UIWidget>();
    if (twoD)
    {
        auto* box2 = go->AddComponent<OrmelEngine::BoxCollider2D>();
        box2->set_isTrigger(true);
        // Set only when the box is created here; a box that was already present leaves the
        // widget's own setting as it was.
        if (w != nullptr)
            w->autoResizeBoxCollider = true;
        UpdateWidgetCollider(box2, considerInactive);
        return;
    }
    auto* box = go->AddComponent<OrmelEngine::BoxCollider>();
    box->set_isTrigger(true);
    if (w != nullptr)
        w->autoResizeBoxCollider = true;
    UpdateWidgetCollider(box, considerInactive);
}

void VEXATools::UpdateWidgetCollider(GameObject* go)
{
    UpdateWidgetCollider(go, false);
}

// Resizes what is there and never adds a collider. When the object has both kinds, only the 3D box
// is updated.
void VEXATools::UpdateWidgetCollider(GameObject* go, bool considerInactive)
{
    if (!ToolExists(go))
        return;
    if (auto* box = go->GetComponent<OrmelEngine::BoxCollider>())
    {
        UpdateWidgetCollider(box, considerInactive);
        return;
    }
    if (auto* box2 = go->GetComponent<OrmelEngine::BoxCollider2D>())
        UpdateWidgetCollider(box2, considerInactive);
}

// Fits the box in the object's local space. considerInactive matters only for an object without a
// UIWidget, where the bounds are gathered from the hierarchy.
void VEXATools::UpdateWidgetCollider(OrmelEngine::BoxCollider* box, bool considerInactive)
{
    if (!ToolExists(box))
        return;
    GameObject* go = box->get_gameObject();
    Vector3 center;
    Vector3 size;
    if (UIWidget* w = go->GetComponent<UIWidget>())
    {
        const OrmelEngine::Vector4 region = w->get_drawRegion();
        // A draw region of (0, 0, 1, 1) means the whole widget is drawn, so opposite corners 0 and
        // 2 give the box. Corners (-50, -20) and (50, 20) give centre (0, 0) and size 100 by 40.
        if (region.x == 0.0f && region.y == 0.0f && region.z == 1.0f && region.w == 1.0f)
        {
            brevix::Array<Vector3>* corners = w->get_localCorners();
            center = Vector3::Lerp((*corners)[0], (*corners)[2], 0.5f);
            size = Vector3::op_Subtraction((*corners)[2], (*corners)[0]);
        }
        else
        {
            // For a partly drawn widget the box follows the drawn part, with x, y as the lower
            // corner and z, w as the upper. Dimensions (-50, -20, 10, 20) give centre (-20, 0) and
            // size 60 by 40.
            const OrmelEngine::Vector4 dd = w->CallDrawingDimensions();
            center = Vector3{(dd.x + dd.z) * 0.5f, (dd.y + dd.w) * 0.5f, 0.0f};
            size = Vector3{dd.z - dd.x, dd.w - dd.y, 0.0f};
        }
    }
    else
    {
        Transform* t = go->get_transform();
        // The same transform is passed as both arguments, so the bounds come out relative to the
        // object itself, the space the collider's centre is set in. The size is then flattened to
        // zero depth, while the centre keeps its z.
        const OrmelEngine::Bounds b = VEXAMath::CalculateRelativeWidgetBounds(t, t, considerInactive);
        center = b.get_center();
        size = Vector3{b.get_size().x, b.get_size().y, 0.0f};
    }
    box->set_center(center);
    box->set_size(size);
}

void VEXATools::UpdateWidgetCollider(OrmelEngine::BoxCollider2D* box, bool considerInactive)
{
    if (!ToolExists(box))
        return;
    GameObject* go = box->get_gameObject();
    if (UIWidget* w = go->GetComponent<UIWidget>())
    {
        // Corners 0 and 2 are diagonal opposites, so their midpoint and difference give centre and
        // size; z is dropped for the 2D box.
        brevix::Array<Vector3>* corners = w->get_localCorners();
        const Vector3 c0 = (*corners)[0];
        const Vector3 c2 = (*corners)[2];
        box->set_center(Vector2{(c0.x + c2.x) * 0.5f, (c0.y + c2.y) * 0.5f});
        box->set_size(Vector2{c2.x - c0.x, c2.y - c0.y});
        return;
    }
    Transform* t = go->get_transform();
    const OrmelEngine::Bounds b = VEXAMath::CalculateRelativeWidgetBounds(t, t, considerInactive);
    box->set_center(Vector2{b.get_center().x, b.get_center().y});
    box->set_size(Vector2{b.get_size().x, b.get_size().y});
}

// ---- Camera views -------------------------------------------------------------------------------

Vector2 VEXATools::get_screenSize()
{
    return Vector2{static_cast<float>(OrmelEngine::Screen::get_width()), static_cast<float>(OrmelEngine::Screen::get_height())};
}

namespace
{
// The depth used when a caller gives none: halfway between the clip planes, so near 0 and far 100
// give 50.
float MidDepth(Camera* cam)
{
    brevix::NotNull(cam);
    return OrmelEngine::Mathf::Lerp(cam->get_nearClipPlane(), cam->get_farClipPlane(), 0.5f);
}

// The four points of the camera's orthographic view, (x, y) in units of its half width and
// half height, rotated and moved with the camera, then into relativeTo's space.
brevix::Array<Vector3>* ViewPoints(Camera* cam, float depth, Transform* relativeTo, const float (&points)[4][2])
{
    brevix::NotNull(cam);
    // One array of four serves all callers, and each call overwrites it. Code that needs two views
    // at once must copy the first before asking for the second.
    if (VEXATools::mSides == nullptr)
        VEXATools::mSides = brevix::NewArray<Vector3>(4);
    const float s = cam->get_orthographicSize();
    const Vector2 screen = VEXATools::get_screenSize();
    const OrmelEngine::Rect viewport = cam->get_rect();
    // Orthographic size is half the view's height, so the half width is that size times the
    // aspect. A 1920 by 1080 screen with a full viewport gives about 1.78; a viewport half as wide
    // gives about 0.89.
    const float aspect = (screen.x / screen.y) * (viewport.get_width() / viewport.get_height());
    const float x = s * aspect;
    const float y = s;
    Transform* t = cam->get_transform();
    const OrmelEngine::Quaternion rotation = t->get_rotation();
    const Vector3 position = t->get_position();
    // Without relativeTo the points stay in world space.
    const bool relative = ToolExists(relativeTo);
    for (int i = 0; i < 4; ++i)
    {
        // Rotation comes before the position is added, so the offset turns about the camera and
        // not about the world origin. The camera's scale plays no part.
        Vector3 point = rotation * Vector3{points[i][0] * x, points[i][1] * y, depth};
        point = Vector3{point.x + position.x, point.y + position.y, point.z + position.z};
        (*VEXATools::mSides)[i] = relative ? relativeTo->InverseTransformPoint(point) : point;
    }
    return VEXATools::mSides;
}

// Order is left, top, right, bottom; callers index the result by it.
const float kSidePoints[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
// Order is bottom left, top left, top right, bottom right, so 0 and 2 are diagonal opposites.
const float kCornerPoints[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
} // namespace

brevix::Array<Vector3>* VEXATools::GetSides(Camera* cam)
{
    return ViewPoints(cam, MidDepth(cam), nullptr, kSidePoints);
}

brevix::Array<Vector3>* VEXATools::GetSides(Camera* cam, float depth)
{
    return ViewPoints(cam, depth, nullptr, kSidePoints);
}

brevix::Array<Vector3>* VEXATools::GetSides(Camera* cam, Transform* relativeTo)
{
    return ViewPoints(cam, MidDepth(cam), relativeTo, kSidePoints);
}

brevix::Array<Vector3>* VEXATools::GetSides(Camera* cam, float depth, Transform* relativeTo)
{
    return ViewPoints(cam, depth, relativeTo, kSidePoints);
}

brevix::Array<Vector3>* VEXATools::GetWorldCorners(Camera* cam)
{
    return ViewPoints(cam, MidDepth(cam), nullptr, kCornerPoints);
}

brevix::Array<Vector3>* VEXATools::GetWorldCorners(Camera* cam, float depth)
{
    return ViewPoints(cam, depth, nullptr, kCornerPoints);
}

brevix::Array<Vector3>* VEXATools::GetWorldCorners(Camera* cam, Transform* relativeTo)
{
    return ViewPoints(cam, MidDepth(cam), relativeTo, kCornerPoints);
}

brevix::Array<Vector3>* VEXATools::GetWorldCorners(Camera* cam, float depth, Transform* relativeTo)
{
    return ViewPoints(cam, depth, relativeTo, kCornerPoints);
}

// ---- Colours ------------------------------------------------------------------------------------

brevix::String* VEXATools::EncodeColor(OrmelEngine::Color c)
{
    return VEXAText::EncodeColor24(c);
}

OrmelEngine::Color VEXATools::ParseColor(brevix::String* text, int32_t offset)
{
    return VEXAText::ParseColor24(text, offset);
}

brevix::String* VEXATools::StripSymbols(brevix::String* text)
{
    return VEXAText::StripSymbols(text);
}

// Multiplies the colour channels by alpha and leaves alpha itself alone: (1, 0.5, 0, 0.5) becomes
// (0.5, 0.25, 0, 0.5). The result must not be passed in again, or alpha is applied twice. Full
// alpha skips the work, as it would change nothing.
OrmelEngine::Color VEXATools::ApplyPMA(OrmelEngine::Color c)
{
    if (c.a != 1.0f)
    {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    return c;
}

// ---- Files and the copy buffer ------------------------------------------------------------------

bool VEXATools::get_fileAccess()
{
    // False on the two web player platforms, where Save returns false and Load returns null
    // without logging.
    const OrmelEngine::RuntimePlatform platform = OrmelEngine::Application::get_platform();
    return platform != OrmelEngine::RuntimePlatform::WindowsWebPlayer && platform != OrmelEngine::RuntimePlatform::OSXWebPlayer;
}

namespace
{
// The file's path in the persistent data folder, or "" for a name that would leave it (an
// absolute name, a separator, a parent step) or none, which is logged against the operation.
std::string StorePath(brevix::String* fileName, const char* operation)
{
    // A null name is treated as an empty one and so takes the refusal path below.
    const std::string name = fileName != nullptr ? brevix::ToUtf8(fileName) : std::string();
    // The ".." test matches anywhere in the name, so "a..b" is refused as well as a real parent
    // step.
    const bool refused = name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                         name.find("..") != std::string::npos;
    if (refused)
    {
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8(std::string(operation) + " refuses the file name \"" + name +
                                                           "\": only a plain name inside the persistent data folder is kept"));
        // The empty string is the refusal signal for Save and Load; an accepted path always
        // contains at least the "/" and the name.
        return std::string();
    }
    return brevix::ToUtf8(OrmelEngine::Application::get_persistentDataPath()) + "/" + name;
}

// Logs the exception's own message when there is one, otherwise a line built from the operation,
// such as "VEXATools.Save failed".
void LogFailure(const char* operation, const brevix::ScriptException& failure)
{
    brevix::Exception* exception = failure.object();
    brevix::String* message = exception != nullptr ? exception->get_Message() : nullptr;
    OrmelEngine::Debug::LogError(message != nullptr ? static_cast<brevix::Object*>(message)
                                                    : brevix::NewStringUtf8(std::string(operation) + " failed"));
}
} // namespace

// Null bytes mean delete, which succeeds even if the file was not there. An empty, non-null array
// is still written, leaving a file of zero length.
bool VEXATools::Save(brevix::String* fileName, brevix::Array<uint8_t>* bytes)
{
    if (!get_fileAccess())
        return false;
    const std::string path = StorePath(fileName, "VEXATools.Save");
    if (path.empty())
        return false;
    brevix::String* target = brevix::NewStringUtf8(path);
    if (bytes == nullptr)
    {
        if (brevix::File::Exists(target))
            brevix::File::Delete(target);
        return true;
    }
    // Written whole beside the old file first: a write that fails leaves the old content.
    brevix::String* temporary = brevix::NewStringUtf8(path + ".saving");
    try
    {
        brevix::File::WriteAllBytes(temporary, bytes);
        // Replaces the target only after the full write has succeeded. Saving "a.dat" writes
        // "a.dat.saving" and then moves it over "a.dat".
        brevix::File::Move(temporary, target, true);
    }
    catch (const brevix::ScriptException& failure)
    {
        LogFailure("VEXATools.Save", failure);
        // The clean-up can throw too; catching it here keeps the promise that a failed write ends
        // in false and not in an exception.
        try
        {
            brevix::File::Delete(temporary);
        }
        catch (const brevix::ScriptException&)
        {
            // What could not be written could not be removed either; the old file stands.
        }
        return false;
    }
    return true;
}

// Returns null when files are unavailable, the name is refused, the file does not exist or it is
// too large; a refused name and an oversized file are also logged.
brevix::Array<uint8_t>* VEXATools::Load(brevix::String* fileName)
{
    if (!get_fileAccess())
        return nullptr;
    const std::string path = StorePath(fileName, "VEXATools.Load");
    if (path.empty())
        return nullptr;
    brevix::String* target = brevix::NewStringUtf8(path);
    if (!brevix::File::Exists(target))
        return nullptr;
    // The size is checked before reading so that an oversized file is not pulled into memory
    // first. A file of exactly kMaxLoadBytes is accepted.
    const int64_t length = brevix::FileInfo::Create(target)->get_Length();
    if (length > kMaxLoadBytes)
    {
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("VEXATools.Load: \"" + brevix::ToUtf8(fileName) + "\" holds " +
                                                           std::to_string(length) + " bytes, over the " +
                                                           std::to_string(kMaxLoadBytes) + " the kit reads"));
        return nullptr;
    }
    brevix::Array<uint8_t>* bytes = brevix::File::ReadAllBytes(target);
    // It may have grown since it was measured.
    if (bytes->Count() > kMaxLoadBytes)
    {
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("VEXATools.Load: \"" + brevix::ToUtf8(fileName) +
                                                           "\" grew over the " + std::to_string(kMaxLoadBytes) +
                                                           " bytes the kit reads"));
        return nullptr;
    }
    return bytes;
}

brevix::String* VEXATools::get_clipboard()
{
    // What a paste into an empty editor holds: the copy buffer, or nothing.
    brevix::String* text = OrmelEngine::GUIUtility::get_systemCopyBuffer();
    // Callers get a string object even when the buffer yields null.
    return text != nullptr ? text : brevix::Intern(u"");
}

void VEXATools::set_clipboard(brevix::String* value)
{
    // What a copy of a focused single-line editor holding the text does: everything is selected,
    // and an empty selection copies nothing.
    if (value != nullptr && value->length > 0)
        OrmelEngine::GUIUtility::set_systemCopyBuffer(value);
}

// ---- Type names ---------------------------------------------------------------------------------

std::string VEXATools::TypeNameOf(brevix::Class* klass)
{
    std::string name = brevix::ClassTypeName(klass);
    // At most one prefix is removed, because each match returns at once: "UIWidget" becomes
    // "Widget" and "OrmelEngine.BoxCollider" becomes "BoxCollider".
    if (name.rfind("UI", 0) == 0)
        return name.substr(2);
    // 12 is the length of "OrmelEngine." including the dot; the two must change together.
    if (name.rfind("OrmelEngine.", 0) == 0)
        return name.substr(12);
    return name;
}

brevix::String* VEXATools::GetTypeName(OrmelEngine::Object* obj)
{
    // A missing object gives "Null" here, while GetFuncName gives "<null>".
    if (!ToolExists(obj))
        return brevix::Intern(u"Null");
    return brevix::NewStringUtf8(TypeNameOf(obj->klass));
}

brevix::String* VEXATools::GetFuncName(brevix::Object* obj, brevix::String* method)
{
    if (obj == nullptr)
        return brevix::Intern(u"<null>");
    std::string type = brevix::ClassTypeName(obj->klass);
    // Keeps only what follows the last slash, so "Outer/Inner" with method "Run" gives
    // "Inner/Run". A slash at the very start does not count and leaves the name whole.
    const size_t slash = type.rfind('/');
    if (slash != std::string::npos && slash > 0)
        type = type.substr(slash + 1);
    // Without a method name the type stands alone, with no trailing slash.
    if (method == nullptr || method->length == 0)
        return brevix::NewStringUtf8(type);
    return brevix::NewStringUtf8(type + "/" + brevix::ToUtf8(method));
}
} // namespace Game
