#include "Runtime/Scene/GameObjectUtility.h"

#include <cstdarg>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/ComponentRequirement.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{

void SetError(std::string* errorText, const std::string& message)
{
    if (errorText != nullptr)
        *errorText = message;
}

const char* ClassName(ClassID classID)
{
    return ClassIDToClassName(classID);
}

bool IsAbstractClass(ClassID classID)
{
    const ClassRegistryRecord* record = FindClassRecord(classID);
    return record != nullptr && record->isAbstract;
}

bool IsScriptComponentClass(ClassID classID)
{
    return classID == kClassBrevixBehaviour;
}

// The script class a pending entry stands for: its own, or the one of its native class.
ScriptingClassPtr ScriptClassOfEntry(const ScriptComponentHooks& hooks, const ComponentToAdd& entry)
{
    if (IsScriptComponentClass(entry.classID))
        return entry.scriptClass;
    return hooks.classForNativeClassId != nullptr ? hooks.classForNativeClassId(entry.classID) : nullptr;
}

// A script component's script class, or the one that stands for a native component's class.
bool ComponentIsOfScriptClass(const ScriptComponentHooks& hooks, GameObject& gameObject, int index, ScriptingClassPtr klass)
{
    ClassID classID = gameObject.GetComponentClassIDAtIndex(index);
    ScriptingClassPtr own = nullptr;
    if (IsScriptComponentClass(classID))
    {
        Component* component = gameObject.GetComponentAtIndex(index);
        own = component != nullptr ? hooks.componentScriptClass(component) : nullptr;
    }
    else if (hooks.classForNativeClassId != nullptr)
        own = hooks.classForNativeClassId(classID);
    return own != nullptr && hooks.isSubclassOf(own, klass);
}

// The first refusal of a script asset that is not a usable behaviour script.
std::string ScriptKindRefusal(const ScriptComponentHooks& hooks, Object* script, int kind)
{
    const char* name = script->GetName();
    if (kind == -3)
        return FormatString("Can't add script behaviour %s. The scripts file name does not match the name of the class "
                            "defined in the script!",
                            name);
    if (hooks.isEditorScript != nullptr && hooks.isEditorScript(script))
        return FormatString("Can't add script behaviour %s because it is an editor script. To attach a script it needs "
                            "to be outside the 'Editor' folder.",
                            name);
    if (kind == -5)
        return FormatString("Can't add script behaviour %s. The script can't be an interface!", name);
    if (kind == -4)
        return FormatString("Can't add script behaviour %s. The script class can't be abstract!", name);
    if (kind == -1)
        return FormatString("Script %s has not finished compilation yet. Please wait until compilation of the script "
                            "has finished and try again.",
                            name);
    if (kind == -6)
        return FormatString("Can't add script behaviour %s. Generic BrevixBehaviours are not supported!", name);
    return FormatString("Can't add script behaviour %s. The script needs to derive from BrevixBehaviour!", name);
}

// The script-component half of the rule check; true when the add may go ahead.
bool CollectScriptComponent(GameObject& gameObject, ScriptingClassPtr scriptClass, ComponentsToAdd& creation,
                            ComponentsToAdd& pending, std::string* errorText)
{
    const ScriptComponentHooks* hooks = GetScriptComponentHooks();
    if (hooks == nullptr || scriptClass == nullptr)
        return true;

    if (Object* script = hooks->findScriptByClass(scriptClass))
    {
        int kind = hooks->scriptKind(script);
        if (kind != 0)
        {
            SetError(errorText, ScriptKindRefusal(*hooks, script, kind));
            return false;
        }
    }

    // Script code runs in the attribute look-ups: the component list is read afresh after.
    if (ScriptingClassPtr single = hooks->parentTypeDisallowingMultipleInclusion(scriptClass))
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (!IsScriptComponentClass(gameObject.GetComponentClassIDAtIndex(i)))
                continue;
            Component* component = gameObject.GetComponentAtIndex(i);
            ScriptingClassPtr existing = component != nullptr ? hooks->componentScriptClass(component) : nullptr;
            if (existing == nullptr || !hooks->isSubclassOf(existing, single))
                continue;
            const char* added = hooks->className(scriptClass);
            if (existing == single)
                SetError(errorText, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                                 added, gameObject.GetName(), hooks->className(existing)));
            else
                SetError(errorText, FormatString("Can't add '%s' to %s because a '%s' is already added to the game "
                                                 "object!\nA GameObject can only contain one '%s' component",
                                                 added, gameObject.GetName(), hooks->className(existing),
                                                 hooks->className(single)));
            return false;
        }

    dynamic_array<ScriptingClassPtr> required(kMemTempAlloc);
    hooks->requiredComponents(scriptClass, required);
    for (ScriptingClassPtr klass : required)
    {
        if (klass == nullptr)
            continue;
        bool satisfied = false;
        for (const ComponentToAdd& entry : pending)
        {
            ScriptingClassPtr entryClass = ScriptClassOfEntry(*hooks, entry);
            if (entryClass != nullptr && hooks->isSubclassOf(entryClass, klass))
                satisfied = true;
        }
        for (int i = 0; !satisfied && i < gameObject.GetComponentCount(); ++i)
            satisfied = ComponentIsOfScriptClass(*hooks, gameObject, i, klass);
        if (satisfied)
            continue;

        ClassID requiredID = -1;
        ScriptingClassPtr requiredScript = nullptr;
        if (StrICmp(hooks->classNamespace(klass), "OrmelEngine") == 0)
        {
            ClassID nativeID = ClassCStringToClassID(hooks->className(klass));
            if (nativeID >= 0 && IsDerivedFrom(nativeID, kClassComponent))
                requiredID = nativeID;
        }
        if (requiredID < 0)
        {
            Object* script = hooks->findScriptByClass(klass);
            if (script == nullptr)
                continue;
            requiredID = kClassBrevixBehaviour;
            requiredScript = hooks->scriptClassOfScript(script);
        }
        if (!CheckRequiredComponentClass(gameObject, requiredID, errorText) ||
            !CollectComponentsToAdd(gameObject, requiredID, requiredScript, creation, pending, errorText))
            return false;
    }
    return true;
}
}

bool CheckRequiredComponentClass(GameObject& gameObject, ClassID classID, std::string* errorText)
{
    if (!IsAbstractClass(classID))
        return true;
    dynamic_array<ClassID> concrete(kMemTempAlloc);
    FindAllDerivedClasses(classID, concrete, true);
    std::string choices;
    for (ClassID candidate : concrete)
    {
        if (!choices.empty())
            choices += " or ";
        choices += std::string("'") + ClassName(candidate) + "'";
    }
    SetError(errorText, FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                                     choices.c_str(), gameObject.GetName()));
    return false;
}

bool CollectComponentsToAdd(GameObject& gameObject, ClassID classID, ScriptingClassPtr scriptClass,
                            ComponentsToAdd& creation, ComponentsToAdd& pending, std::string* errorText)
{
    const char* className = ClassName(classID);
    if (!IsDerivedFrom(classID, kClassComponent))
    {
        SetError(errorText, FormatString("Can't add component because '%s' is not derived from Component.", className));
        return false;
    }

    const ComponentClassList& conflicts = GetConflictingComponents(classID);
    if (!conflicts.empty())
        if (Component* existing = gameObject.QueryComponentByClassList(conflicts.data(), (int)conflicts.size()))
        {
            SetError(errorText, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' "
                                             "derived component!",
                                             className, gameObject.GetName(), existing->GetClassName()));
            return false;
        }
    for (const ComponentToAdd& entry : pending)
        for (ClassID conflict : conflicts)
            if (IsDerivedFrom(entry.classID, conflict))
            {
                SetError(errorText, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived "
                                                 "component!",
                                                 className, gameObject.GetName(), ClassName(conflict)));
                return false;
            }

    if (gameObject.CountComponentsOfClass(classID) > 0 && !AllowsMultipleInstances(classID))
    {
        SetError(errorText, FormatString("Can't add component '%s' to %s because such a component is already added to the "
                                         "game object!",
                                         className, gameObject.GetName()));
        return false;
    }
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kNotEditable) != 0)
    {
        SetError(errorText, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and "
                                         "can only be modified through an AssetPostprocessor.",
                                         className, gameObject.GetName()));
        return false;
    }
    if (IsAbstractClass(classID))
    {
        SetError(errorText, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                         "that is derived from '%s' instead.",
                                         className, className));
        return false;
    }

    pending.push_back(ComponentToAdd{classID, scriptClass});

    // The list belongs to the rule tables, which never move an entry once made.
    const ComponentClassList& required = GetRequiredComponents(classID);
    for (ClassID requiredID : required)
    {
        bool satisfied = gameObject.CountComponentsOfClass(requiredID) > 0;
        for (const ComponentToAdd& entry : pending)
            satisfied = satisfied || IsDerivedFrom(entry.classID, requiredID);
        if (satisfied)
            continue;
        if (!CheckRequiredComponentClass(gameObject, requiredID, errorText) ||
            !CollectComponentsToAdd(gameObject, requiredID, nullptr, creation, pending, errorText))
            return false;
    }

    if (IsScriptComponentClass(classID) && !CollectScriptComponent(gameObject, scriptClass, creation, pending, errorText))
        return false;
    creation.push_back(ComponentToAdd{classID, scriptClass});
    return true;
}

Component* AddComponentWithRequirements(GameObject& gameObject, ClassID classID, ScriptingClassPtr scriptClass,
                                        std::string& errorText)
{
    ComponentsToAdd creation(kMemTempAlloc);
    ComponentsToAdd pending(kMemTempAlloc);
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, creation, pending, &errorText) || creation.empty())
        return nullptr;

    // A failed creation does not stop the others; the last one is the requested class.
    Component* component = nullptr;
    for (const ComponentToAdd& entry : creation)
    {
        std::string message;
        component = CreateAndAddComponent(gameObject, entry.classID, entry.scriptClass, &message);
        if (!message.empty())
            errorText += message;
    }
    return component;
}

Component* AddComponentByClassName(GameObject& gameObject, const char* className, std::string& errorText)
{
    if (BeginsWith(className, "OrmelEngine."))
        className += 12;
    ClassID classID = ClassCStringToClassID(className);
    if (classID >= 0 && IsDerivedFrom(classID, kClassComponent))
        return AddComponentWithRequirements(gameObject, classID, nullptr, errorText);

    const ScriptComponentHooks* hooks = GetScriptComponentHooks();
    if (Object* script = hooks != nullptr ? hooks->findScriptByClassName(className) : nullptr)
        return AddComponentWithRequirements(gameObject, kClassBrevixBehaviour, hooks->scriptClassOfScript(script), errorText);

    if (classID < 0)
        errorText = FormatString("Can't add component because class '%s' doesn't exist!", className);
    else
        errorText = FormatString("Can't add component because '%s' is not derived from Component.", className);
    return nullptr;
}

Component* CreateAndAddComponent(GameObject& gameObject, ClassID classID, ScriptingClassPtr scriptClass,
                                 std::string* errorText)
{
    const ScriptComponentHooks* hooks = scriptClass != nullptr ? GetScriptComponentHooks() : nullptr;
    Object* script = hooks != nullptr ? hooks->findScriptByClass(scriptClass) : nullptr;

    if (classID == kClassTransform && gameObject.QueryComponentExactClass(kClassTransform) != nullptr)
    {
        SetError(errorText, FormatString("Can't add a %s component because one is already added.", "Transform"));
        return nullptr;
    }
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    Component* component = dynamic_pptr_cast<Component>(object);
    if (component == nullptr)
    {
        if (object != nullptr)
            DeleteObject(object);
        SetError(errorText, FormatString("Can't add component because the component '%s' can't be produced.",
                                         ClassName(classID)));
        return nullptr;
    }
    component->Reset();
    gameObject.AddComponentInternal(component);

    if (hooks != nullptr && component->IsDerivedFrom(kClassBrevixBehaviour))
    {
        InstanceID identifier = component->GetInstanceID();
        if (script != nullptr)
            hooks->setScript(component, script);
        else
            hooks->setScriptClass(component, scriptClass);
        // The script's set-up may have destroyed the component.
        if (PPtrToObject(identifier) != component)
            return nullptr;
    }

    component->Reset();
    component->ResetDefaults();
    if (classID == kClassTransform || classID == kClassRectTransform)
        gameObject.FixupComponents(classID == kClassTransform, true);
    component->AfterLoad(kAfterLoadInstantiate);
    return component;
}

namespace
{
// The game object is active (when asked) before any component is added; each name that
// cannot be added is logged and the next one is still added.
GameObject* CreateGameObjectWithNames(const char* name, bool activate, const int* hideFlags, const char* className,
                                      va_list names)
{
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    if (gameObject == nullptr)
        return nullptr;
    if (hideFlags != nullptr)
        gameObject->SetHideFlags(*hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AfterLoad(kAfterLoadInstantiate);
    if (activate)
        gameObject->Activate();

    std::string errorText;
    for (; className != nullptr; className = va_arg(names, const char*))
        if (AddComponentByClassName(*gameObject, className, errorText) == nullptr)
            ErrorString(errorText.c_str());
    return gameObject;
}
}

GameObject* CreateGameObjectWithComponents(const char* name, const char* className, ...)
{
    va_list names;
    va_start(names, className);
    GameObject* gameObject = CreateGameObjectWithNames(name, true, nullptr, className, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateGameObjectWithComponentsAndFlags(const char* name, bool activate, int hideFlags, const char* className, ...)
{
    va_list names;
    va_start(names, className);
    GameObject* gameObject = CreateGameObjectWithNames(name, activate, &hideFlags, className, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateGameObjectFromScript(const char* name)
{
    return CreateGameObjectWithComponents(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

namespace
{
Component* ReportScriptAddFailure(Component* component, InstanceID gameObjectID, const std::string& errorText)
{
    if (component == nullptr)
    {
        InstanceID named = FindObjectByInstanceID(gameObjectID) != nullptr ? gameObjectID : 0;
        ReportLogMessage(errorText.c_str(), 0, "", __LINE__, kLogModeInfo, named, 0);
    }
    return component;
}
}

Component* AddComponentFromScriptByName(GameObject* gameObject, const char* className)
{
    if (gameObject == nullptr || className == nullptr)
        return nullptr;
    InstanceID identifier = gameObject->GetInstanceID();
    std::string errorText;
    return ReportScriptAddFailure(AddComponentByClassName(*gameObject, className, errorText), identifier, errorText);
}

Component* AddComponentFromScriptByClass(GameObject* gameObject, ScriptingClassPtr klass)
{
    const ScriptComponentHooks* hooks = GetScriptComponentHooks();
    if (gameObject == nullptr || klass == nullptr || hooks == nullptr)
        return nullptr;
    InstanceID identifier = gameObject->GetInstanceID();
    std::string errorText;
    Component* component;
    // A bridge that cannot tell script behaviour classes apart adds by engine class name only.
    if (hooks->isBehaviourClass != nullptr && hooks->isBehaviourClass(klass))
    {
        if (hooks->findOrCreateScript != nullptr)
            hooks->findOrCreateScript(klass);
        component = AddComponentWithRequirements(*gameObject, kClassBrevixBehaviour, klass, errorText);
    }
    else
        component = AddComponentWithRequirements(*gameObject, ClassCStringToClassID(hooks->className(klass)), nullptr, errorText);
    return ReportScriptAddFailure(component, identifier, errorText);
}
