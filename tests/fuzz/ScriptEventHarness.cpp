/*
 * Builds stored script objects with damaged or extreme fields, and uses such objects as a game
 * would: events are invoked, styles measured and drawn, skins, atlases, sprite widgets and fonts
 * queried. StartEngineWithEvents must run first, because it makes the shared targets that the seed
 * makers and the reference hooks work with; StopEngineWithEvents takes them down. The seed makers
 * write under ReservedReferences, so references become fixed identifiers instead of this run's
 * instance IDs. The functions that use an object check its class first and return 0 for one of
 * another class.
 */
#include "tests/fuzz/ScriptEventHarness.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/Serialization/ScriptFieldCommands.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "platform/script_runtime/Exception.h"
#include "support/ScriptProcessStart.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Brevix/ScriptFieldStreams.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/VEXAText.h"
#include "game/uikit/UISprite.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "tests/scriptapi/Events/EventTestClasses.h"

namespace fuzzevents
{
// A behaviour with a GUI style among its stored fields.
struct StyleHolder : OrmelEngine::BrevixBehaviour
{
    // MakeStyleFileSeed constructs the style; UseStylesOf allows for null here.
    OrmelEngine::GUIStyle* style;
    BREVIX_CLASS(StyleHolder)
};

// Registered in the test image, which StartEngineWithEvents loads together with the game's image.
BREVIX_DEFINE_CLASS(StyleHolder, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests", "StyleHolder",
                    brevix::kTypePublic)
{
    d.AddField("style", &StyleHolder::style);
}
} // namespace fuzzevents

namespace fuzzevents
{
namespace
{
using namespace OrmelEngine::Events;
using eventtest::EventHolder;

// Engine objects are held by instance ID. The listener and the seed atlas, which the code here
// also needs as script objects, have a GC handle besides, which keeps them alive and gives them
// back.
struct Targets
{
    bridgetest::ObjectTestScene scene;
    // Like the other IDs here it is 0 until the engine start fills it in. ToStored and FromStored
    // translate it to and from its reserved identifier.
    InstanceID holderScript = 0;
    InstanceID styleHolderScript = 0;
    InstanceID skinScript = 0;
    InstanceID atlasScript = 0;
    InstanceID spriteScript = 0;
    InstanceID sprite2DScript = 0;
    InstanceID fontScript = 0;
    // What the stored sprite widgets draw from: an atlas with hostile records over a material
    // with a texture, and an engine sprite whose rectangles lie outside that texture.
    InstanceID seedAtlas = 0;
    uint32_t seedAtlasHandle = 0;
    // The sprite, the texture and the material are made outside the scene, so StopEngineWithEvents
    // deletes these three itself.
    InstanceID seedSprite = 0;
    InstanceID seedTexture = 0;
    InstanceID seedMaterial = 0;
    InstanceID listener = 0;
    uint32_t listenerHandle = 0;
};

// Made once and kept for the process: persistent calls of every input may name them.
Targets* s_Targets = nullptr;

// Replaces an instance ID by the identifier reserved for it. An ID without one, the seed texture's
// for example, is stored as 0, a null reference, so seeds do not depend on the IDs of one process.
// The test against 0 keeps a null reference from matching a target not yet filled in, whose ID is
// 0 too. Any pair added here needs its counterpart in FromStored.
void ToStored(InstanceID identifier, int32_t* fileIndex, LocalIdentifierInFile* localIdentifier)
{
    *fileIndex = 0;
    *localIdentifier = 0;
    if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->holderScript)
        *localIdentifier = kHolderScript;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->listener)
        *localIdentifier = kListener;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->styleHolderScript)
        *localIdentifier = kStyleHolderScript;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->skinScript)
        *localIdentifier = kSkinScript;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->atlasScript)
        *localIdentifier = kAtlasScript;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->spriteScript)
        *localIdentifier = kSpriteScript;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->sprite2DScript)
        *localIdentifier = kSprite2DScript;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->seedAtlas)
        *localIdentifier = kSeedAtlas;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->seedSprite)
        *localIdentifier = kSeedSprite;
    else if (s_Targets != nullptr && identifier != 0 && identifier == s_Targets->fontScript)
        *localIdentifier = kFontScript;
}

// The way back from ToStored. Another file index, an identifier that is not reserved, or a call
// while no targets exist gives 0, a null reference, so a damaged reference reaches at most the ten
// objects listed here.
InstanceID FromStored(int32_t fileIndex, LocalIdentifierInFile localIdentifier)
{
    if (s_Targets == nullptr || fileIndex != 0)
        return 0;
    if (localIdentifier == kHolderScript)
        return s_Targets->holderScript;
    if (localIdentifier == kListener)
        return s_Targets->listener;
    if (localIdentifier == kStyleHolderScript)
        return s_Targets->styleHolderScript;
    if (localIdentifier == kSkinScript)
        return s_Targets->skinScript;
    if (localIdentifier == kAtlasScript)
        return s_Targets->atlasScript;
    if (localIdentifier == kSpriteScript)
        return s_Targets->spriteScript;
    if (localIdentifier == kSprite2DScript)
        return s_Targets->sprite2DScript;
    if (localIdentifier == kSeedAtlas)
        return s_Targets->seedAtlas;
    if (localIdentifier == kSeedSprite)
        return s_Targets->seedSprite;
    if (localIdentifier == kFontScript)
        return s_Targets->fontScript;
    return 0;
}

// Supplies the two reference translations and leaves the other four hooks null. It has static
// storage because its address is handed to SetPersistentManagerHooks.
const PersistentManagerHooks kReservedReferences = {nullptr, nullptr, nullptr, nullptr, ToStored, FromStored};

// A script exception is an allowed outcome of bad data, so it ends the callable and goes no
// further; other C++ exceptions pass through. What follows the throwing statement inside the
// callable is skipped, so steps that should run regardless of each other need separate calls.
template <class F>
void CatchingScriptExceptions(F call)
{
    try
    {
        call();
    }
    catch (const brevix::ScriptException&)
    {
    }
}

// Usable between start and stop: it reads the handle out of s_Targets without a null test.
eventtest::Listener* TheListener()
{
    return static_cast<eventtest::Listener*>(ScriptGCHandleTarget(s_Targets->listenerHandle));
}

// Calls of every mode on the listener, and calls that must bind nothing: an unknown method,
// a type name that resolves to nothing, no target, no method name, mode 99, switched off.
template <class Event>
void FillCalls(Event* event, OrmelEngine::Object* listener)
{
    using Mode = PersistentListenerMode;
    // A null target means the listener here, so a call that really has no target must go to
    // AddPersistentCall directly, as one below does.
    auto add = [&](const char* method, Mode mode, OrmelEngine::Object* target = nullptr) {
        return eventtest::AddPersistentCall(event, target != nullptr ? target : listener, method, mode);
    };
    add("Ping", Mode::Void);
    add("TakeInt", Mode::Int)->m_Arguments->m_IntArgument = 7;
    add("TakeFloat", Mode::Float)->m_Arguments->m_FloatArgument = 0.5f;
    add("TakeString", Mode::String)->m_Arguments->m_StringArgument = brevix::NewStringUtf8("text");
    add("TakeBool", Mode::Bool)->m_Arguments->m_BoolArgument = true;
    PersistentCall* object = add("TakeObject", Mode::Object);
    object->m_Arguments->m_ObjectArgument = listener;
    object->m_Arguments->m_ObjectArgumentAssemblyTypeName = brevix::NewStringUtf8("Nowhere.Nothing, Nowhere");
    // The reverse of the call above: the type name is that of an engine class, and no object is
    // assigned.
    PersistentCall* typed = add("TakeComponent", Mode::Object);
    typed->m_Arguments->m_ObjectArgumentAssemblyTypeName = brevix::NewStringUtf8("OrmelEngine.Component, OrmelEngine");
    add("NoSuchMethod", Mode::Void);
    eventtest::AddPersistentCall(event, nullptr, "Ping", Mode::Void);
    add(nullptr, Mode::Void);
    add("Ping", (Mode)99);
    add("Ping", Mode::Void)->m_CallState = OrmelEventCallState::Off;
}

// The script object of an event holder with its events made, without a behaviour.
EventHolder* NewHolder()
{
    // The events must exist before FillCalls adds calls to them, and Trees takes the current
    // layout from a holder made this way.
    auto* holder = brevix::New<EventHolder>();
    holder->MakeEvents();
    return holder;
}

// The stored trees the field streams are read by, built once.
struct StoredTrees
{
    // The two trees name their fields differently: the former classes have intArgument where the
    // current ones have m_IntArgument.
    TypeTree former;
    TypeTree current;
};

// Builds both trees at the first call, which must come after the engine start because it makes
// script objects.
const StoredTrees& Trees()
{
    static StoredTrees* trees = [] {
        auto* made = new StoredTrees();
        auto* old = brevix::New<eventtest::OldHolder>();
        // BuildFieldTree works on a live object, so the former holder is filled down to its list
        // of calls; the list itself may stay empty.
        old->onValue = brevix::New<eventtest::OldEvent>();
        old->onValue->m_PersistentListeners = brevix::New<eventtest::OldPersistentCallGroup>();
        old->onValue->m_PersistentListeners->m_Listeners = brevix::List<eventtest::OldPersistentCall*>::Create();
        scriptfields::BuildFieldTree(old, made->former);
        scriptfields::BuildFieldTree(NewHolder(), made->current);
        return made;
    }();
    return *trees;
}

// The holder class's command lists, built at the first read and kept for the process.
ScriptFieldLayoutSlot& HolderLayout()
{
    // Allocated and not deleted, so no destructor runs at process exit, when the engine may
    // already be torn down.
    static ScriptFieldLayoutSlot* slot = new ScriptFieldLayoutSlot(nullptr);
    return *slot;
}

// Gives the bare field bytes, with no file around them. The transfer flag has to be the one
// ReadEventFieldsFromMemory reads with.
dynamic_array<uint8_t> WriteFields(ScriptingObject* object)
{
    return scriptfields::WriteFields(object, nullptr, kTransferSerializedFile);
}
// A record of the seed atlas.
Game::UISpriteData* TargetRecord(const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    Game::UISpriteData* data = Game::UISpriteData::Create();
    data->name = brevix::NewStringUtf8(name);
    data->SetRect(x, y, width, height);
    return data;
}

// Makes the atlas and the engine sprite that the widget and font seeds refer to. The texture comes
// first, since the material and the sprite are given it and the atlas is given the material. Its
// 16 by 16 pixels are what the rectangles below should be measured against.
void MakeSpriteWidgetTargets()
{
    const int32_t huge = std::numeric_limits<int32_t>::max();
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1);
    s_Targets->seedTexture = texture->GetInstanceID();
    auto* material = static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    material->SetTexture(FastPropertyName("_MainTex"), texture);
    s_Targets->seedMaterial = material->GetInstanceID();

    BrevixBehaviour* behaviour = s_Targets->scene.NewBehaviour(Game::UIAtlas::StaticClass());
    auto* atlas = static_cast<Game::UIAtlas*>(behaviour->GetScriptObject());
    atlas->material = static_cast<OrmelEngine::Material*>(ScriptObjectFor(material));
    // An ordinary record: 8 by 8 pixels in a corner of the texture.
    atlas->mSprites->Add(TargetRecord("icon", 0, 0, 8, 8));
    // Negative in size, with borders and paddings at the int32 limit, so sums and differences of
    // them can leave the int32 range. A widget look and the second font seed ask for this record
    // by name.
    Game::UISpriteData* bordered = TargetRecord("bordered", -5, -5, -100, -100);
    bordered->SetBorder(huge, -huge, 3, huge);
    bordered->SetPadding(huge, huge, -huge, 1);
    atlas->mSprites->Add(bordered);
    // Position plus size is 2 * 2147483647 = 4294967294 on both axes, which int32 cannot hold.
    Game::UISpriteData* vast = TargetRecord("vast", huge, huge, huge, huge);
    vast->SetBorder(1, 1, 1, 1);
    vast->SetPadding(1, 0, 1, 0);
    atlas->mSprites->Add(vast);
    // One pixel wide and zero high. The tiled look in MakeSpriteWidgetFileSeed uses it by name.
    atlas->mSprites->Add(TargetRecord("thin", 3, 3, 1, 0));
    // The behaviour's ID serves stored references to the atlas; the handle serves the seed makers,
    // which need its script object.
    s_Targets->seedAtlas = behaviour->GetInstanceID();
    s_Targets->seedAtlasHandle = ScriptGCHandleNew(atlas);

    auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->SetRect(Rectf(0.0f, 0.0f, 63.0f, -7.0f));
    SpriteRenderData& data = sprite->GetRenderData();
    data.texture = PPtr<Texture2D>(texture);
    // The position and width are finite but far outside the texture, and the height is negative;
    // the offset below adds a value that is not a number.
    data.textureRect = Rectf(-1e9f, 3e38f, 1e30f, -5.0f);
    data.textureRectOffset = Vector2f(std::numeric_limits<float>::quiet_NaN(), 1e20f);
    data.settingsRaw = SpriteRenderData::kSettingsPacked | SpriteRenderData::kSettingsRectanglePacking;
    s_Targets->seedSprite = sprite->GetInstanceID();
}
} // namespace

// A second call returns at once, until StopEngineWithEvents has run. The images, the message
// registry and the class hooks come before the scene, whose game objects and behaviours rest on
// them.
void StartEngineWithEvents()
{
    if (s_Targets != nullptr)
        return;
    StartEngineWithScriptImage(bridgetest::kImage, Game::kGameImage);
    CreateMessageRegistry();
    RunClassInitHooks();
    RunClassGraphicsInitHooks();
    BuildMessageRegistry();
    // Assigned before its fields are filled, because MakeSpriteWidgetTargets reaches the scene
    // through s_Targets.
    s_Targets = new Targets();
    Ormel::GameObject* listener = s_Targets->scene.NewGameObject("listener", eventtest::Listener::StaticClass());
    BrevixBehaviour* behaviour = bridgetest::ObjectTestScene::BehaviourOf(listener);
    s_Targets->listener = behaviour->GetInstanceID();
    s_Targets->listenerHandle = ScriptGCHandleNew(behaviour->GetScriptObject());
    // A behaviour's class is stored as a reference to its script, so each class that the file
    // seeds use needs its script's ID here and a reserved identifier in both translations.
    s_Targets->holderScript = s_Targets->scene.ScriptFor(EventHolder::StaticClass())->GetInstanceID();
    s_Targets->styleHolderScript = s_Targets->scene.ScriptFor(StyleHolder::StaticClass())->GetInstanceID();
    s_Targets->skinScript = s_Targets->scene.ScriptFor(OrmelEngine::GUISkin::StaticClass())->GetInstanceID();
    s_Targets->atlasScript = s_Targets->scene.ScriptFor(Game::UIAtlas::StaticClass())->GetInstanceID();
    s_Targets->spriteScript = s_Targets->scene.ScriptFor(Game::UISprite::StaticClass())->GetInstanceID();
    s_Targets->sprite2DScript = s_Targets->scene.ScriptFor(Game::UI2DSprite::StaticClass())->GetInstanceID();
    s_Targets->fontScript = s_Targets->scene.ScriptFor(Game::UIFont::StaticClass())->GetInstanceID();
    MakeSpriteWidgetTargets();
}

// Frees the handles and objects while the engine still stands, then takes down the engine. With
// s_Targets back at null a second call does nothing, and the engine could be started again.
void StopEngineWithEvents()
{
    if (s_Targets == nullptr)
        return;
    ScriptGCHandleFree(s_Targets->listenerHandle);
    ScriptGCHandleFree(s_Targets->seedAtlasHandle);
    // The sprite and the material go before the texture they use. The lookup passes over an object
    // that no longer exists.
    for (InstanceID made : {s_Targets->seedSprite, s_Targets->seedMaterial, s_Targets->seedTexture})
        if (Object* object = FindObjectByInstanceID(made))
            DeleteObject(object);
    // This runs the scene's destructor, so it has to come before the managers and the engine are
    // torn down.
    delete s_Targets;
    s_Targets = nullptr;
    DeleteObject(GetBrevixManagerPtr());
    RunClassCleanupHooks();
    FreeMessageDefinitions();
    EngineProcessTeardown();
}

// Installs the reserved mapping for as long as the object lives and remembers the hooks it found,
// so nested scopes unwind correctly.
ReservedReferences::ReservedReferences() : m_Previous(GetPersistentManagerHooks())
{
    SetPersistentManagerHooks(&kReservedReferences);
}

// Puts the earlier hooks back, also when the scope is left through an exception.
ReservedReferences::~ReservedReferences()
{
    SetPersistentManagerHooks(static_cast<const PersistentManagerHooks*>(m_Previous));
}

// Returns how many journal entries the calls made. The class is checked first because the cast
// below is not, so any loaded object may be passed, null included.
size_t InvokeEventsOf(ScriptingObject* object)
{
    if (object == nullptr || !ScriptClassIsSubclassOf(ScriptObjectClass(object), EventHolder::StaticClass()))
        return 0;
    auto* holder = static_cast<EventHolder*>(object);
    // A damaged stream can leave an event null. Each event has its own catch, so an exception out
    // of onClick does not keep onValue from being invoked.
    if (holder->onClick != nullptr)
        CatchingScriptExceptions([&] { holder->onClick->Invoke(); });
    if (holder->onValue != nullptr)
        CatchingScriptExceptions([&] { holder->onValue->Invoke(1.5f); });
    // The listener keeps what it was called with; a long run must not pile it up.
    size_t calls = eventtest::Journal().size();
    eventtest::Journal().clear();
    return calls;
}

// Reads the same bytes twice, once by each stored tree, because the bytes do not say which layout
// they have. The result is the sum of the calls made after both reads. If inBounds is given, it
// ends false as soon as one of the reads left the stream, even if the other fitted.
size_t ReadEventFieldsFromMemory(const uint8_t* data, size_t size, bool* inBounds)
{
    dynamic_array<uint8_t> stream;
    stream.assign(data, data + size);
    ReservedReferences references;
    size_t calls = 0;
    if (inBounds != nullptr)
        *inBounds = true;
    for (const TypeTree* tree : {&Trees().former, &Trees().current})
    {
        // A new holder for each tree, so values from the first read cannot pass for values of the
        // second.
        EventHolder* holder = NewHolder();
        MemoryCacheReader source(stream);
        BinaryReadTransfer transfer(kTransferSerializedFile);
        transfer.GetCachedReader().Begin(source, 0, stream.size());
        // The tree describes the bytes and the layout slot the class as it is now, which is why
        // one slot serves both trees.
        ReadScriptFieldsByStoredTree(transfer, *tree, holder, EventHolder::StaticClass(), &HolderLayout());
        transfer.GetCachedReader().End();
        // The flag is recorded and the events are invoked all the same, so holders read from cut
        // streams are exercised too.
        if (inBounds != nullptr && transfer.IsOutOfBounds())
            *inBounds = false;
        calls += InvokeEventsOf(holder);
    }
    return calls;
}

// Gives one stream for each tree that ReadEventFieldsFromMemory tries, so both layouts have an
// input that fits.
Seeds MakeEventFieldSeeds()
{
    ReservedReferences references;
    OrmelEngine::Object* listener = TheListener();
    Seeds seeds;
    // Fills in the int, string and object arguments whatever the mode, where FillCalls sets what
    // goes with the mode. A null method name stays null.
    auto oldCall = [&](const char* method, int32_t mode, bool withTarget) {
        auto* call = brevix::New<eventtest::OldPersistentCall>();
        call->methodName = method != nullptr ? brevix::NewStringUtf8(method) : nullptr;
        call->instance = withTarget ? listener : nullptr;
        call->mode = mode;
        call->m_Enabled = (int32_t)OrmelEventCallState::RuntimeOnly;
        call->arguments = brevix::New<eventtest::OldArgumentCache>();
        call->arguments->intArgument = 7;
        call->arguments->stringArgument = brevix::NewStringUtf8("text");
        call->arguments->objectArgument = listener;
        call->arguments->objectArgumentAssemblyTypeName = brevix::NewStringUtf8("Nowhere.Nothing, Nowhere");
        return call;
    };
    auto* old = brevix::New<eventtest::OldHolder>();
    old->onValue = brevix::New<eventtest::OldEvent>();
    old->onValue->m_TypeName = brevix::NewStringUtf8("Former.Event, Former");
    old->onValue->m_PersistentListeners = brevix::New<eventtest::OldPersistentCallGroup>();
    auto* listeners = brevix::List<eventtest::OldPersistentCall*>::Create();
    old->onValue->m_PersistentListeners->m_Listeners = listeners;
    // The last two entries are a mode outside the enumeration's named uses, 99, and a call without
    // a target; the one before them names a method the listener lacks.
    listeners->Add(oldCall("TakeInt", (int32_t)PersistentListenerMode::Int, true));
    listeners->Add(oldCall("TakeObject", (int32_t)PersistentListenerMode::Object, true));
    listeners->Add(oldCall("TakeFloat", (int32_t)PersistentListenerMode::EventDefined, true));
    listeners->Add(oldCall("NoSuchMethod", (int32_t)PersistentListenerMode::Void, true));
    listeners->Add(oldCall("Ping", 99, true));
    listeners->Add(oldCall("Ping", (int32_t)PersistentListenerMode::Void, false));
    seeds.emplace_back("former_layout", WriteFields(old));

    EventHolder* current = NewHolder();
    // Both events get the same calls, so each of them is tried on an event invoked with an
    // argument and on one invoked without.
    FillCalls(current->onValue, listener);
    FillCalls(current->onClick, listener);
    seeds.emplace_back("current_layout", WriteFields(current));
    return seeds;
}

// Holds the same calls as the current_layout seed, but as a whole serialized file, so object
// headers and script references are covered as well. It needs the engine started, since it takes
// its behaviours from the shared scene.
dynamic_array<uint8_t> MakeEventFileSeed()
{
    ReservedReferences references;
    SerializedFileWriter writer;
    BrevixBehaviour* behaviour = s_Targets->scene.NewBehaviour(EventHolder::StaticClass());
    auto* holder = static_cast<EventHolder*>(behaviour->GetScriptObject());
    FillCalls(holder->onValue, TheListener());
    FillCalls(holder->onClick, TheListener());
    writer.AddObject(1, *behaviour);
    // A holder whose script is not the harness's: its fields are not read.
    writer.AddObject(2, *s_Targets->scene.NewBehaviour(nullptr));
    dynamic_array<uint8_t> bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}

// Writes one StyleHolder behaviour for each row of the table, under the identifiers 1, 2 and 3.
// The values go straight into the native style's members.
dynamic_array<uint8_t> MakeStyleFileSeed()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    ReservedReferences references;
    SerializedFileWriter writer;
    // One row of style values. There is no column for the border, which takes the padding's
    // numbers.
    struct Hostile
    {
        float fixedWidth, fixedHeight, offsetX, offsetY;
        RectOffset padding, overflow;
        int32_t alignment, imagePosition, fontSize;
        bool wordWrap;
    };
    // The rows mix values that are not finite, finite floats far beyond any integer type, and
    // integers out of range. In the second row two paddings of 1 << 30 add up to 2147483648, one
    // more than int32 holds.
    const Hostile styles[] = {
        {nan, nan, nan, infinity, {-40, -7, -3, -90}, {-5, -5, 9, -1000}, 1000, 77, -12, true},
        {1e30f, -1e30f, -1e30f, 1e30f, {1 << 30, 1 << 30, -(1 << 30), 5}, {}, -3, -1, 1 << 20, false},
        {-50.0f, infinity, 0.0f, 0.0f, {3, 4, 6, 2}, {2, 2, 2, 2}, 9, 2, 0, true},
    };
    LocalIdentifierInFile identifier = 1;
    for (const Hostile& h : styles)
    {
        BrevixBehaviour* behaviour = s_Targets->scene.NewBehaviour(StyleHolder::StaticClass());
        auto* holder = static_cast<StyleHolder*>(behaviour->GetScriptObject());
        holder->style = static_cast<OrmelEngine::GUIStyle*>(ScriptNewObject(OrmelEngine::GUIStyle::StaticClass()));
        // Allocating and constructing are separate steps here; the native style is fetched after
        // the constructor has run.
        ScriptObjectRunConstructorLogged(holder->style);
        GUIStyle& style = *ScriptNativeValue<GUIStyle>(holder->style);
        style.m_FixedWidth = h.fixedWidth;
        style.m_FixedHeight = h.fixedHeight;
        style.m_ContentOffset = Vector2f(h.offsetX, h.offsetY);
        style.m_Padding = h.padding;
        style.m_Overflow = h.overflow;
        style.m_Border = h.padding;
        style.m_Alignment = h.alignment;
        style.m_ImagePosition = h.imagePosition;
        style.m_FontSize = h.fontSize;
        style.m_WordWrap = h.wordWrap;
        style.m_TextClipping = 1;
        writer.AddObject(identifier++, *behaviour);
    }
    dynamic_array<uint8_t> bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}

// Measures and draws the style as one repaint would, and returns how many of seven measured
// numbers are NaN or infinite. A result of 0 can also mean another class or no style, so it does
// not prove that anything was measured. Script exceptions are not caught here.
size_t UseStylesOf(ScriptingObject* object)
{
    if (object == nullptr || !ScriptClassIsSubclassOf(ScriptObjectClass(object), StyleHolder::StaticClass()))
        return 0;
    auto* holder = static_cast<StyleHolder*>(object);
    const GUIStyle* style = holder->style != nullptr ? ScriptNativeValue<GUIStyle>(holder->style) : nullptr;
    if (style == nullptr)
        return 0;
    size_t nonFinite = 0;
    auto count = [&](std::initializer_list<float> values) {
        for (float value : values)
            nonFinite += std::isfinite(value) ? 0 : 1;
    };
    // UTF-16 code units without a terminator, so the length of 11 below must change along with the
    // text.
    static const uint16_t text[] = {'S', 't', 'y', 'l', 'e', 'd', ' ', 't', 'e', 'x', 't'};
    GUIContent content;
    content.text = text;
    content.textLength = 11;
    GUIState& state = GetGUIState();
    InputEvent repaint;
    repaint.type = kRepaint;
    // The state now points to an event on this stack frame, so the pointer is cleared again before
    // returning. Clipping is opened and closed around the same event, with the measuring and
    // drawing in between.
    state.SetCurrentEvent(&repaint);
    state.clip.BeginOnGUI(repaint);
    const Vector2f size = style->CalcSize(state, content);
    float minWidth = 0.0f, maxWidth = 0.0f;
    style->CalcMinMaxWidth(state, content, minWidth, maxWidth);
    const Vector2f cursor = style->GetCursorPixelPosition(state, Rectf(0, 0, 80, 20), content, 3);
    count({size.x, size.y, style->CalcHeight(state, content, 80.0f), minWidth, maxWidth, cursor.x, cursor.y});
    DoLabel(state, Rectf(10, 10, 80, 20), content, *style);
    state.clip.EndOnGUI(repaint);
    state.SetCurrentEvent(nullptr);
    return nonFinite;
}

namespace
{
// A constructed style with the given name; null leaves the name as the constructor set it, whereas
// an empty string is set as a name.
OrmelEngine::GUIStyle* SeedStyle(const char* name)
{
    auto* style = static_cast<OrmelEngine::GUIStyle*>(ScriptNewObject(OrmelEngine::GUIStyle::StaticClass()));
    ScriptObjectRunConstructorLogged(style);
    if (name != nullptr)
        ScriptNativeValue<GUIStyle>(style)->SetName(name);
    return style;
}
} // namespace

dynamic_array<uint8_t> MakeSkinFileSeed()
{
    ReservedReferences references;
    SerializedFileWriter writer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One skin with most built-in styles null and no custom-style array.
    BrevixBehaviour* sparse = s_Targets->scene.NewBehaviour(OrmelEngine::GUISkin::StaticClass());
    auto* first = static_cast<OrmelEngine::GUISkin*>(sparse->GetScriptObject());
    // The box gets a real style, while the label, the button, the scroll view and the custom array
    // are set to null.
    first->m_box = SeedStyle("box");
    first->m_label = nullptr;
    first->m_button = nullptr;
    first->m_ScrollView = nullptr;
    first->m_CustomStyles = nullptr;
    writer.AddObject(1, *sparse);
    // One with custom styles of duplicate, empty and built-in names, a null entry, and a style
    // whose fields make no sense.
    BrevixBehaviour* crowded = s_Targets->scene.NewBehaviour(OrmelEngine::GUISkin::StaticClass());
    auto* second = static_cast<OrmelEngine::GUISkin*>(crowded->GetScriptObject());
    // This one style becomes both custom entry 0 and the text area, so the values set through
    // native show in both places.
    OrmelEngine::GUIStyle* hostile = SeedStyle("x");
    GUIStyle& native = *ScriptNativeValue<GUIStyle>(hostile);
    native.m_FixedWidth = nan;
    native.m_FixedHeight = -1e30f;
    native.m_Padding = RectOffset{-(1 << 30), 1 << 30, -7, 3};
    native.m_Alignment = 1000;
    native.m_ImagePosition = -4;
    native.m_FontSize = -12;
    // "x" and "X" differ in case alone, "BUTTON" is a built-in name in other case, and two entries
    // have an empty name, so lookups by name meet clashes.
    auto* custom = brevix::NewArray<OrmelEngine::GUIStyle*>(6);
    (*custom)[0] = hostile;
    (*custom)[1] = SeedStyle("X");
    (*custom)[2] = SeedStyle("");
    (*custom)[3] = nullptr;
    (*custom)[4] = SeedStyle("BUTTON");
    (*custom)[5] = SeedStyle("");
    second->m_CustomStyles = custom;
    second->m_textArea = hostile;
    writer.AddObject(2, *crowded);
    dynamic_array<uint8_t> bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}

// Applies the skin, looks up names and returns the size of the style list. The count is taken
// last, so an exception from any earlier step gives 0.
size_t UseSkinOf(ScriptingObject* object)
{
    if (object == nullptr || !ScriptClassIsSubclassOf(ScriptObjectClass(object), OrmelEngine::GUISkin::StaticClass()))
        return 0;
    auto* skin = static_cast<OrmelEngine::GUISkin*>(object);
    size_t styles = 0;
    CatchingScriptExceptions([&] {
        skin->Apply();
        // The names cover a built-in style in plain and in other case, the empty name and a custom
        // one, matching what MakeSkinFileSeed puts in.
        for (const char* name : {"box", "BUTTON", "", "x", "label", "scrollview"})
            skin->FindStyle(brevix::NewStringUtf8(name));
        styles = (size_t)skin->m_StyleList->get_Count();
    });
    return styles;
}
namespace
{
// Whatever the rectangle, borders and paddings lie at or near the int32 limits. A null name stays
// null, which is a different case from an empty one.
Game::UISpriteData* SeedSprite(const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    Game::UISpriteData* data = Game::UISpriteData::Create();
    data->name = name != nullptr ? brevix::NewStringUtf8(name) : nullptr;
    data->SetRect(x, y, width, height);
    data->SetBorder(-(1 << 30), 1 << 30, -1, 7);
    data->SetPadding(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0, -3);
    return data;
}
} // namespace

// Makes two atlases: one with current records and one with legacy records alone.
dynamic_array<uint8_t> MakeAtlasFileSeed()
{
    ReservedReferences references;
    SerializedFileWriter writer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const int32_t huge = std::numeric_limits<int32_t>::max();
    BrevixBehaviour* crowded = s_Targets->scene.NewBehaviour(Game::UIAtlas::StaticClass());
    auto* first = static_cast<Game::UIAtlas*>(crowded->GetScriptObject());
    // Two records share the name "btn", one with a negative size and one whose edges pass the
    // int32 range, so a lookup by name has two candidates.
    first->mSprites->Add(SeedSprite("btn", -5, -5, -100, -100));
    first->mSprites->Add(SeedSprite("btn", huge, huge, huge, huge));
    first->mSprites->Add(SeedSprite("", 0, 0, 1, 1));
    first->mSprites->Add(nullptr);
    first->mSprites->Add(SeedSprite(nullptr, 1, 2, 3, 4));
    first->mSprites->Add(SeedSprite("btn big", std::numeric_limits<int32_t>::min(), 0, 0, huge));
    first->mPixelSize = nan;
    first->mCoordinates = static_cast<Game::UIAtlasCoordinates>(99);
    writer.AddObject(1, *crowded);
    // Legacy records only, in texture coordinates, waiting for a material.
    BrevixBehaviour* legacy = s_Targets->scene.NewBehaviour(Game::UIAtlas::StaticClass());
    auto* second = static_cast<Game::UIAtlas*>(legacy->GetScriptObject());
    second->mCoordinates = Game::UIAtlasCoordinates::TexCoords;
    // The last value, 0.5, gives one record of ordinary numbers: an outer rectangle of 0.5, -0.5,
    // 0.5, 0.25. The others carry NaN, infinity or a huge negative number into every field set
    // from them.
    for (float value : {nan, infinity, -1e30f, 0.5f})
    {
        auto* old = brevix::New<Game::UIAtlasSprite>();
        old->ctor();
        old->outer = OrmelEngine::Rect{value, -value, value, 0.25f};
        old->inner = OrmelEngine::Rect{0.5f, value, -value, value};
        old->paddingLeft = value;
        old->paddingBottom = -value;
        second->sprites->Add(old);
    }
    second->sprites->Add(nullptr);
    // Null instead of an empty list, so the legacy list is the sole holder of records in this
    // atlas.
    second->mSprites = nullptr;
    writer.AddObject(2, *legacy);
    dynamic_array<uint8_t> bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}

// Returns how many of the five names gave a record. An exception keeps the count reached so far
// but skips the steps after it.
size_t UseAtlasOf(ScriptingObject* object)
{
    if (object == nullptr || !ScriptClassIsSubclassOf(ScriptObjectClass(object), Game::UIAtlas::StaticClass()))
        return 0;
    auto* atlas = static_cast<Game::UIAtlas*>(object);
    size_t found = 0;
    CatchingScriptExceptions([&] {
        for (const char* name : {"btn", "btn big", "", "Ormel Bug", "Sprite"})
            if (atlas->GetSprite(brevix::NewStringUtf8(name)) != nullptr)
                ++found;
        // The seed's names in other case, with the words the other way round, blanks alone, and
        // nothing at all.
        for (const char* match : {"BTN", "big btn", "   ", ""})
            atlas->GetListOfSprites(brevix::NewStringUtf8(match));
        atlas->get_pixelSize();
        atlas->get_texture();
        atlas->get_premultipliedAlpha();
        // Sorting comes after the lookups, which therefore see the records in the order they were
        // loaded in.
        atlas->SortAlphabetically();
        atlas->set_pixelSize(atlas->get_pixelSize());
    });
    return found;
}
// Writes ten widgets: five looks, each once as a UISprite on the seed atlas and once as a
// UI2DSprite on the seed sprite. Both references are stored through the reserved identifiers, so a
// reader needs the same hooks in force.
dynamic_array<uint8_t> MakeSpriteWidgetFileSeed()
{
    using Game::UIBasicSpriteType;
    using Game::UIBasicSpriteFillDirection;
    using Game::UIBasicSpriteFlip;
    ReservedReferences references;
    SerializedFileWriter writer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const int32_t huge = std::numeric_limits<int32_t>::max();
    auto* atlas = static_cast<Game::UIAtlas*>(ScriptGCHandleTarget(s_Targets->seedAtlasHandle));
    auto* engineSprite = static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(FindObjectByInstanceID(s_Targets->seedSprite)));
    // One row of widget fields, used for both kinds of widget; the sprite name matters to the
    // UISprite alone.
    struct Look
    {
        UIBasicSpriteType type;
        UIBasicSpriteFlip flip;
        UIBasicSpriteFillDirection fill;
        int32_t width, height;
        float amount;
        OrmelEngine::Vector4 region;
        const char* name;
    };
    // Types, flips and fill directions out of range among them; tiles of nothing over a huge
    // widget; regions and amounts that are not numbers.
    const Look looks[] = {
        {UIBasicSpriteType::Tiled, UIBasicSpriteFlip::Both, UIBasicSpriteFillDirection::Horizontal, huge, huge, 1.0f,
         {0, 0, 1, 1}, "thin"},
        {UIBasicSpriteType::Sliced, UIBasicSpriteFlip::Horizontally, UIBasicSpriteFillDirection::Radial360, -5, 7, nan,
         {nan, 0, infinity, 1}, "bordered"},
        {UIBasicSpriteType::Advanced, UIBasicSpriteFlip::Vertically, UIBasicSpriteFillDirection::Radial90, 100, huge, 0.5f,
         {0, 0, 1, 1}, "vast"},
        {static_cast<UIBasicSpriteType>(99), static_cast<UIBasicSpriteFlip>(-3), static_cast<UIBasicSpriteFillDirection>(77),
         10, 10, 0.5f, {0, 0, 1, 1}, ""},
        {UIBasicSpriteType::Filled, UIBasicSpriteFlip::Nothing, UIBasicSpriteFillDirection::Radial360, 64, 64, infinity,
         {0.25f, 0.25f, -1, 2}, "absent"},
    };
    LocalIdentifierInFile identifier = 1;
    for (const Look& look : looks)
    {
        for (bool engine : {false, true})
        {
            BrevixBehaviour* behaviour = s_Targets->scene.NewBehaviour(engine ? Game::UI2DSprite::StaticClass()
                                                                              : Game::UISprite::StaticClass());
            auto* widget = static_cast<Game::UIBasicSprite*>(behaviour->GetScriptObject());
            widget->mType = look.type;
            widget->mFlip = look.flip;
            widget->mFillDirection = look.fill;
            widget->mFillAmount = look.amount;
            widget->mWidth = look.width;
            widget->mHeight = look.height;
            widget->mDrawRegion = look.region;
            // The width's low two bits vary the centre type from row to row: 100 and 64 give 0, 10
            // gives 2, and -5 and the int32 maximum give 3.
            widget->centerType = static_cast<Game::UIBasicSpriteAdvancedType>(look.width & 3);
            widget->leftType = Game::UIBasicSpriteAdvancedType::Tiled;
            if (engine)
            {
                auto* sprite = static_cast<Game::UI2DSprite*>(widget);
                sprite->mSprite = engineSprite;
                // Takes the row's fill amount and region as border sizes, so the NaN and infinity
                // of the table reach the border too.
                sprite->mBorder = OrmelEngine::Vector4{look.amount, -1e30f, 4, look.region.x};
            }
            else
            {
                auto* sprite = static_cast<Game::UISprite*>(widget);
                sprite->mAtlas = atlas;
                sprite->mSpriteName = brevix::NewStringUtf8(look.name);
                // Even widths fill the centre: 100, 10 and 64 do, -5 and the int32 maximum do not.
                sprite->mFillCenter = (look.width & 1) == 0;
            }
            writer.AddObject(identifier++, *behaviour);
        }
    }
    dynamic_array<uint8_t> bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}

// Returns 1 for a sprite widget of either kind and adds its vertices to the caller's running
// total; for any other object the total stays as it was.
size_t UseSpriteWidgetOf(ScriptingObject* object, size_t& vertices)
{
    if (object == nullptr || !ScriptClassIsSubclassOf(ScriptObjectClass(object), Game::UIBasicSprite::StaticClass()))
        return 0;
    auto* widget = static_cast<Game::UIBasicSprite*>(object);
    CatchingScriptExceptions([&] {
        widget->finalAlpha = 1.0f;
        widget->CallDrawingDimensions();
        widget->CallMinWidth();
        widget->CallMinHeight();
        widget->CallGetBorder();
        auto* verts = Game::BetterList<OrmelEngine::Vector3>::Create();
        auto* uvs = Game::BetterList<OrmelEngine::Vector2>::Create();
        auto* cols = Game::BetterList<OrmelEngine::Color32>::Create();
        widget->CallOnFill(verts, uvs, cols);
        // Reached when the fill came through, so a fill that raised adds nothing to the total.
        vertices += (size_t)verts->size;
    });
    // In a catch of its own, so it runs even if the measuring or drawing above raised.
    CatchingScriptExceptions([&] { widget->CallMakePixelPerfect(); });
    return 1;
}
namespace
{
Game::BMGlyph* SeedGlyph(int32_t index, int32_t x, int32_t width, int32_t advance, int32_t offset)
{
    Game::BMGlyph* glyph = Game::BMGlyph::Create();
    glyph->index = index;
    glyph->x = x;
    // Dividing by -2 flips the sign and stays in range even for the least int32, which gives
    // 1073741824; negating that value would overflow. The fraction is dropped, so x = 3 gives y =
    // -1.
    glyph->y = x / -2;
    glyph->width = width;
    glyph->height = width;
    glyph->offsetX = offset;
    glyph->offsetY = offset / -2;
    glyph->advance = advance;
    // Keeps the low four bits: 'A', 0x41, gives 1, and an index of -1 gives 15.
    glyph->channel = index & 15;
    return glyph;
}

// Null and empty strings stay distinct, because the font seeds use both.
Game::BMSymbol* SeedSymbol(const char* sequence, const char* sprite)
{
    Game::BMSymbol* symbol = Game::BMSymbol::Create();
    symbol->sequence = sequence != nullptr ? brevix::NewStringUtf8(sequence) : nullptr;
    symbol->spriteName = sprite != nullptr ? brevix::NewStringUtf8(sprite) : nullptr;
    return symbol;
}
} // namespace

// Makes three fonts: a bitmap font with its own glyphs, one drawn from the seed atlas, and a
// dynamic one.
dynamic_array<uint8_t> MakeFontFileSeed()
{
    ReservedReferences references;
    SerializedFileWriter writer;
    const int32_t huge = std::numeric_limits<int32_t>::max();
    const int32_t least = std::numeric_limits<int32_t>::min();
    // A bitmap font of negative size and page, holding 'A' twice, indices past the code units,
    // huge rectangles and advances, odd kerning lists and a null glyph.
    BrevixBehaviour* bitmap = s_Targets->scene.NewBehaviour(Game::UIFont::StaticClass());
    auto* first = static_cast<Game::UIFont*>(bitmap->GetScriptObject());
    first->mFont->mSize = -16;
    first->mFont->mBase = least;
    first->mFont->mWidth = -256;
    first->mFont->mHeight = 0;
    brevix::List<Game::BMGlyph*>* glyphs = first->mFont->get_glyphs();
    glyphs->Add(SeedGlyph(u'A', 0, 10, 11, 1));
    glyphs->Add(SeedGlyph(u'A', huge, huge, huge, huge));
    glyphs->Add(SeedGlyph(u'B', least, -5, least, least));
    // 0x10000 is one past the highest UTF-16 code unit and -1 lies below the lowest, so no single
    // character of a text can ask for either glyph.
    glyphs->Add(SeedGlyph(0x10000, 1, 2, 3, 4));
    glyphs->Add(SeedGlyph(-1, 1, 2, 3, 4));
    glyphs->Add(nullptr);
    Game::BMGlyph* kerned = SeedGlyph(u'V', 3, 7, 9, 0);
    // UseFontOf asks each glyph it finds for its kerning after 'A' and 'V', so the extreme amount
    // for 'A' is read back.
    kerned->SetKerning(u'A', huge);
    kerned->SetKerning(u'B', least);
    // Added to the list directly, past SetKerning, which is what leaves the list's length odd.
    kerned->kerning->Add(u'V');
    glyphs->Add(kerned);
    first->mSymbols->Add(SeedSymbol("", "icon"));
    writer.AddObject(1, *bitmap);
    // A font on the seed atlas whose page sprite has huge paddings, with symbols of every kind.
    BrevixBehaviour* paged = s_Targets->scene.NewBehaviour(Game::UIFont::StaticClass());
    auto* second = static_cast<Game::UIFont*>(paged->GetScriptObject());
    second->mAtlas = static_cast<Game::UIAtlas*>(ScriptGCHandleTarget(s_Targets->seedAtlasHandle));
    // Names the atlas record whose borders and paddings lie at the int32 limits.
    second->mFont->mSpriteName = brevix::NewStringUtf8("bordered");
    second->mFont->mWidth = huge;
    second->mFont->mHeight = least;
    second->mFont->get_glyphs()->Add(SeedGlyph(u'a', -3, 40, 5, -2));
    // The right edge is 2147483646 + 3 = 2147483649, past the int32 range.
    second->mFont->get_glyphs()->Add(SeedGlyph(u':', huge - 1, 3, -7, 0));
    // The same sequence twice with different sprites, then symbols lacking a sequence, a sprite or
    // both, one whose sprite the atlas does not have, and a null entry.
    second->mSymbols->Add(SeedSymbol(":)", "icon"));
    second->mSymbols->Add(SeedSymbol(":)", "vast"));
    second->mSymbols->Add(SeedSymbol(nullptr, "icon"));
    second->mSymbols->Add(SeedSymbol("<3", nullptr));
    second->mSymbols->Add(SeedSymbol("x", "absent"));
    second->mSymbols->Add(SeedSymbol("", ""));
    second->mSymbols->Add(nullptr);
    second->mUVRect = OrmelEngine::Rect{std::numeric_limits<float>::quiet_NaN(), -1e30f, 1e30f, 0.0f};
    writer.AddObject(2, *paged);
    // A dynamic font of negative size, a style out of range, no engine font and no bitmap font.
    BrevixBehaviour* dynamic = s_Targets->scene.NewBehaviour(Game::UIFont::StaticClass());
    auto* third = static_cast<Game::UIFont*>(dynamic->GetScriptObject());
    third->mDynamicFontSize = -5;
    third->mDynamicFontStyle = static_cast<OrmelEngine::FontStyle>(99);
    // Code using this font has neither a bitmap font nor a symbol list to rely on; UseFontOf tests
    // for both before it looks inside.
    third->mFont = nullptr;
    third->mSymbols = nullptr;
    writer.AddObject(3, *dynamic);
    dynamic_array<uint8_t> bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}

// Returns 1 for a font and adds the glyphs found to the caller's count. Queries and text measuring
// have separate catches, so a font that raises on a plain query is still measured with.
size_t UseFontOf(ScriptingObject* object, size_t& glyphs)
{
    if (object == nullptr || !ScriptClassIsSubclassOf(ScriptObjectClass(object), Game::UIFont::StaticClass()))
        return 0;
    auto* font = static_cast<Game::UIFont*>(object);
    using Game::VEXAText;
    CatchingScriptExceptions([&] {
        font->get_texWidth();
        font->get_texHeight();
        font->get_defaultSize();
        font->get_sprite();
        font->get_uvRect();
        font->get_material();
        font->get_texture();
        font->get_premultipliedAlphaShader();
        font->get_packedFontShader();
        font->get_isValid();
        font->UsesSprite(brevix::NewStringUtf8("icon"));
        // The first five codes are A, B, V, colon and a, which the seed fonts hold; the other
        // three lie past the code units, below zero and at zero.
        if (Game::BMFont* bm = font->get_bmFont())
            for (int32_t index : {0x41, 0x42, 0x56, 0x3A, 0x61, 0x10000, -1, 0})
                if (Game::BMGlyph* glyph = bm->GetGlyph(index))
                {
                    ++glyphs;
                    glyph->GetKerning(u'A');
                    glyph->GetKerning(u'V');
                }
        if (font->get_hasSymbols())
            for (const char* text : {":)", "<3", "x", "", ":"})
            {
                brevix::String* s = brevix::NewStringUtf8(text);
                font->MatchSymbol(s, 0, s->length);
            }
    });
    // Measured, fitted and wrapped as a label would, markup and symbols included.
    CatchingScriptExceptions([&] {
        // VEXAText takes its font and settings from statics. They are all set before Update, and
        // Update runs before the first measurement.
        VEXAText::bitmapFont = font;
        VEXAText::encoding = true;
        VEXAText::symbolStyle = VEXAText::SymbolStyle::Normal;
        VEXAText::fontSize = font->get_defaultSize();
        VEXAText::rectWidth = 40;
        VEXAText::Update();
        // The text brings together the kerned letters A and V, two symbol sequences, a colour tag
        // with its end and a line break; the width of 40 set above bounds the wrapping.
        brevix::String* text = brevix::NewStringUtf8("AVB a:) [ff0000]VA[-] :x<3\nAA");
        VEXAText::CalculatePrintedSize(text);
        VEXAText::CalculateOffsetToFit(text);
        brevix::String* wrapped = nullptr;
        VEXAText::WrapText(text, wrapped);
        VEXAText::WrapText(text, wrapped, true);
        // Asked for in both orders, since the second argument is the previous character and
        // kerning depends on which letter comes first.
        VEXAText::GetGlyph(u'A', u'V');
        VEXAText::GetGlyph(u'V', u'A');
    });
    // Runs the static constructor again to reset the statics set above, so the next font does not
    // start from this one's settings. It stands outside the catch so that it also happens after a
    // script exception.
    VEXAText::cctor();
    return 1;
}
} // namespace fuzzevents
