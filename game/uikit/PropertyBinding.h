#pragma once
// PropertyReference and PropertyBinding: one component's member (field or property, named by
// text in scene data) kept equal to another's. A reference looks its member up on the target's
// class on first use and keeps it until the target or name changes, so each copy is one read, at
// most one conversion (text, integers and floats) and one write. Reading prefers the property and
// writing the field when a class has both of one name.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct PropertyReference : brevix::Object
{
    OrmelEngine::Component* mTarget;
    brevix::String* mName;
    // The members found by the last look-up, and the class it was made on: a member found on one
    // class is never used on an object of another (it would read a foreign offset).
    brevix::FieldInfo* mField;
    brevix::MethodInfo* mProperty;
    brevix::MethodInfo* mPropertySetter;
    brevix::Class* mCachedClass;

    static int32_t s_Hash;

    void ctor() {}
    void ctor_target(OrmelEngine::Component* target, brevix::String* fieldName);

    OrmelEngine::Component* get_target() { return mTarget; }
    void set_target(OrmelEngine::Component* value);
    brevix::String* get_name() { return mName; }
    void set_name(brevix::String* value);
    bool get_isValid();
    bool get_isEnabled();

    void Reset();
    // Both store (or clear) target and name and forget the member found before, as the setters
    // do: a member kept from another class would be used on the new target.
    void Set(OrmelEngine::Component* target, brevix::String* methodName);
    void Clear();

    brevix::SystemType* GetPropertyType();
    brevix::Object* Get();
    bool Set(brevix::Object* value);

    bool Equals(brevix::Object* obj);
    int32_t GetHashCode() { return s_Hash; }
    brevix::String* ToString() { return ToString(mTarget, mName); }
    static brevix::String* ToString(OrmelEngine::Component* comp, brevix::String* property);

    static bool Convert(brevix::SystemType* from, brevix::SystemType* to);
    static bool Convert(brevix::Object* value, brevix::SystemType* to);
    static bool Convert(brevix::Object*& value, brevix::SystemType* from, brevix::SystemType* to);

    BREVIX_CLASS(PropertyReference)

private:
    bool Cache();
    void Forget();
    bool ConvertForMember(brevix::Object*& value);
};

enum class PropertyBindingDirection : int32_t
{
    SourceUpdatesTarget = 0,
    TargetUpdatesSource = 1,
    BiDirectional = 2,
};

enum class PropertyBindingUpdateCondition : int32_t
{
    OnStart = 0,
    OnUpdate = 1,
    OnLateUpdate = 2,
    OnFixedUpdate = 3,
};

struct PropertyBinding : OrmelEngine::BrevixBehaviour
{
    using Direction = PropertyBindingDirection;
    using UpdateCondition = PropertyBindingUpdateCondition;

    PropertyReference* source;
    PropertyReference* target;
    Direction direction;
    UpdateCondition update;
    bool editMode;
    brevix::Object* mLastValue;

    void ctor();
    void UpdateTarget();
    void Start();
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void OnValidate();
    BREVIX_CLASS(PropertyBinding)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::PropertyBindingDirection)
BREVIX_ENUM_DECL(Game::PropertyBindingUpdateCondition)
