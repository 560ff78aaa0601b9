/*
 * Lets animation curves drive script behaviours in two ways. A binding object turns a float curve
 * on "m_Enabled" into reads and writes of a behaviour's enabled flag. Separately, a table of four
 * hooks, handed to the animation binding code during static initialisation, answers questions
 * about script fields: which component runs a script, where its script object lies, which field
 * can hold a native reference, and which script object stands for a given object. The binding adds
 * no state of its own, since the target arrives with each call in the bound handle.
 */
#include "Runtime/Brevix/BrevixBehaviourPropertyBinding.h"

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// Curve values this close to 0 count as "off".
const float kEnabledThreshold = 0.001f;

// Curve bindings of script fields: the behaviour that runs a script, the script object its
// fields live in, its reference fields and the script objects stored into them.
Object* FindCurveScriptBehaviour(Ormel::GameObject& gameObject, InstanceID script)
{
    BrevixScript* asset = dynamic_pptr_cast<BrevixScript>(PPtrToObject(script));
    ScriptingClassPtr scriptClass = asset != nullptr ? asset->GetClass() : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != BrevixBehaviour::kClassID)
            continue;
        BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(gameObject.GetComponentAtIndex(i));
        ScriptingClassPtr klass = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
        // A derived script class matches too: for a curve on script Enemy, a component running
        // Boss, derived from Enemy, is returned. The first match in component order wins.
        if (klass != nullptr && ScriptClassIsSubclassOf(klass, scriptClass))
            return behaviour;
    }
    return nullptr;
}

bool CurveScriptObjectExtent(Object& object, const uint8_t*& start, size_t& size)
{
    BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(&object);
    ScriptingObject* instance = behaviour != nullptr ? behaviour->GetScriptObject() : nullptr;
    if (instance == nullptr)
        return false;
    start = reinterpret_cast<const uint8_t*>(instance);
    size = (size_t)ScriptClassInstanceSize(ScriptObjectClass(instance));
    return true;
}

bool CurveScriptReferenceField(Object& object, const char* name, int32_t& offset, ClassID& referencedClass)
{
    BrevixBehaviour* behaviour = dynamic_pptr_cast<BrevixBehaviour>(&object);
    ScriptingObject* instance = behaviour != nullptr ? behaviour->GetScriptObject() : nullptr;
    if (instance == nullptr)
        return false;
    // Fields of the script's base classes lie in its script object too.
    const brevix::Field* field = nullptr;
    // The search climbs from the most derived class and stops at the first hit, so a derived field
    // hides a base field of the same name.
    for (ScriptingClassPtr klass = ScriptObjectClass(instance); klass != nullptr && field == nullptr;
         klass = klass->parent)
        field = ScriptClassFieldByName(klass, name);
    // A static field has no place inside the instance, so an offset into the script object would
    // mean nothing for it.
    if (field == nullptr || field->IsStatic() || field->type == nullptr ||
        field->type->kind != brevix::ElementKind::Class || field->type->klass == nullptr)
        return false;
    const ClassID classID = NativeClassIdForScriptClass(field->type->klass);
    if (classID == kNoClassID || classID == 0 || classID == BrevixBehaviour::kClassID)
        return false;
    offset = field->offset;
    referencedClass = classID;
    return true;
}

ScriptingObject* CurveScriptObjectFor(InstanceID identifier)
{
    Object* object = PPtrToObject(identifier);
    return object != nullptr ? ScriptObjectFor(object) : nullptr;
}

const AnimationBindingScriptHooks kCurveScriptHooks = {FindCurveScriptBehaviour, CurveScriptObjectExtent,
                                                       CurveScriptReferenceField, CurveScriptObjectFor};
// The comma expression runs the installer during static initialisation and yields true, so no
// start-up code has to call it. The table has static storage, which keeps the installed pointer
// valid.
const bool s_CurveScriptHooksInstalled = (SetAnimationBindingScriptHooks(&kCurveScriptHooks), true);
} // namespace

float BrevixBehaviourPropertyBinding::ReadFloat(const BoundValueHandle& bound) const
{
    Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(bound.targetObject);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void BrevixBehaviourPropertyBinding::WriteFloat(const BoundValueHandle& bound, float value) const
{
    // Exactly 0.001 still counts as off, while 0.5 and -0.5 both count as on. A NaN fails both
    // comparisons and so disables the behaviour.
    if (Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(bound.targetObject))
        behaviour->SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

bool BrevixBehaviourPropertyBinding::AttributeFromName(const std::string& attribute, bool isReference,
                                                    GenericBinding&) const
{
    return attribute == "m_Enabled" && !isReference;
}

ClassID BrevixBehaviourPropertyBinding::BindTarget(Object&, const GenericBinding&, BoundValueHandle&) const
{
    return kBoundBooleanValueType;
}

BrevixBehaviourPropertyBinding* CreateBrevixBehaviourPropertyBinding()
{
    return CreateRegisteredAnimationBinding<BrevixBehaviourPropertyBinding>(BrevixBehaviour::kClassID,
                                                                           kBrevixBehaviourEnabledBindingType);
}

void DestroyBrevixBehaviourPropertyBinding(BrevixBehaviourPropertyBinding* binding)
{
    // The class and binding type must be the same pair that the creation registered.
    DestroyRegisteredAnimationBinding(binding, BrevixBehaviour::kClassID, kBrevixBehaviourEnabledBindingType);
}
