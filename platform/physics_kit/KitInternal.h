#pragma once
// The kit's implementation types over the dynamics engine. Not for the host.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdarg>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics_kit/PhysicsKit.h"

namespace physkit
{
class SceneImpl;
class ActorImpl;
class SdkImpl;
class JointImpl;
class ClothImpl;
class ClothMeshImpl;

// The allocator and the output stream of the live SDK: kit objects and the dynamics
// engine's memory go through them while an SDK exists.
struct KitGlobals
{
    Allocator* allocator = nullptr;
    OutputStream* stream = nullptr;
    SdkImpl* sdk = nullptr;
};
KitGlobals& GetKitGlobals();

// Every kit object lives on the host's allocator.
class KitObject
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* memory);
};

// The record's switch that makes scenes refuse actors.
bool KitRefusesActors();

// Reports through the live SDK's stream with the kit's own file and line.
void ReportKitError(int code, const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
#define KIT_ERROR(code, ...) ReportKitError(code, __FILE__, __LINE__, __VA_ARGS__)

// ---- Conversions ----------------------------------------------------------------------------
inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Vec3 FromBt(const btVector3& v) { return Vec3{v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}; }
inline Pose FromBt(const btTransform& t) { return Pose{FromBt(t.getRotation()), FromBt(t.getOrigin())}; }
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);
bool IsFinite(const Pose& p);
// A length whose square is still a finite float: what the dynamics engine can compute with.
bool IsComputableLength(float length);
// A point or vector whose every coordinate is a computable length.
bool IsComputable(const Vec3& v);
// A rotation of unit length, within the kit's tolerance.
bool IsUnit(const Quat& q);
// Whether two world boxes overlap (touching faces count): the broad test of the queries and
// of the trigger reports.
inline bool BoxesOverlap(const Bounds& a, const Bounds& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// ---- Objects --------------------------------------------------------------------------------
class MaterialImpl final : public Material, public KitObject
{
public:
    MaterialImpl(uint16_t index, const MaterialDesc& desc) : m_Index(index), m_Desc(desc) {}
    uint16_t GetMaterialIndex() const override { return m_Index; }
    void LoadFromDesc(const MaterialDesc& desc) override;
    void SaveToDesc(MaterialDesc& desc) const override { desc = m_Desc; }
    const MaterialDesc& GetDesc() const { return m_Desc; }

private:
    uint16_t m_Index;
    MaterialDesc m_Desc;
};

class CCDSkeletonImpl final : public CCDSkeleton, public KitObject
{
public:
    explicit CCDSkeletonImpl(const SimpleTriangleMesh& mesh);
    const std::vector<Vec3>& GetVertices() const override { return m_Vertices; }
    const std::vector<uint32_t>& GetTriangles() const override { return m_Triangles; }
    int GetReferenceCount() const override { return m_References; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }
    // The radius of the largest sphere about the shape's origin inside the skeleton: what
    // is swept.
    float GetCoreRadius() const { return m_CoreRadius; }

private:
    std::vector<Vec3> m_Vertices;
    std::vector<uint32_t> m_Triangles;
    int m_References = 0;
    float m_CoreRadius = 0.0f;
};

class HeightFieldImpl final : public HeightField, public KitObject
{
public:
    // The description is valid.
    explicit HeightFieldImpl(const HeightFieldDesc& desc) { Take(desc); }
    uint32_t GetRows() const override { return m_Rows; }
    uint32_t GetColumns() const override { return m_Columns; }
    int GetFormat() const override { return m_Format; }
    const std::vector<uint32_t>& GetSamples() const override { return m_Samples; }
    float GetVerticalExtent() const override { return m_VerticalExtent; }
    float GetThickness() const override { return m_Thickness; }
    float GetConvexEdgeThreshold() const override { return m_ConvexEdgeThreshold; }
    uint32_t GetFlags() const override { return m_Flags; }
    bool LoadFromDesc(const HeightFieldDesc& desc) override;
    void SaveToDesc(HeightFieldDesc& desc) const override;
    int GetReferenceCount() const override { return m_References; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    void Take(const HeightFieldDesc& desc);

    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
    int m_Format = kHeightFieldFormatS16TM;
    std::vector<uint32_t> m_Samples;
    float m_VerticalExtent = 0.0f;
    float m_Thickness = 0.0f;
    float m_ConvexEdgeThreshold = 0.0f;
    uint32_t m_Flags = 0;
    int m_References = 0;
};

// A cooked triangle mesh: its vertices and 16-bit triangles, and the dynamics engine's index
// arrays and bounding-volume tree over them, which every shape on the mesh shares.
class TriangleMeshImpl final : public TriangleMesh, public KitObject
{
public:
    TriangleMeshImpl(std::vector<Vec3>&& vertices, std::vector<uint16_t>&& triangles, uint32_t flags);
    ~TriangleMeshImpl() override;
    const std::vector<Vec3>& GetVertices() const override { return m_Vertices; }
    const std::vector<uint16_t>& GetTriangles() const override { return m_Triangles; }
    uint32_t GetFlags() const override { return m_Flags; }
    int GetReferenceCount() const override { return m_References; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }
    uint32_t GetTriangleCount() const { return (uint32_t)(m_Triangles.size() / 3); }
    // A new shape of the dynamics engine over the shared tree.
    btBvhTriangleMeshShape* MakeBtShape();
    // The triangle's corners in the mesh's frame; its face normal (of its winding, unit or 0).
    void GetTriangle(uint32_t triangle, btVector3 corners[3]) const;
    btVector3 FaceNormal(uint32_t triangle) const;
    // Per triangle edge (a-b, b-c, c-a) the triangle across it, -1 at the mesh's border; made
    // on first request.
    const std::vector<int32_t>& GetNeighbours();

private:
    std::vector<Vec3> m_Vertices;
    std::vector<uint16_t> m_Triangles;
    std::vector<int32_t> m_Neighbours;
    uint32_t m_Flags;
    int m_References = 0;
    btTriangleIndexVertexArray* m_Arrays;
    btOptimizedBvh* m_Tree;
};

// A cooked convex mesh: the hull's vertices and the triangles of its faces, facing out.
class ConvexMeshImpl final : public ConvexMesh, public KitObject
{
public:
    ConvexMeshImpl(std::vector<Vec3>&& vertices, std::vector<uint16_t>&& triangles);
    const std::vector<Vec3>& GetVertices() const override { return m_Vertices; }
    const std::vector<uint16_t>& GetTriangles() const override { return m_Triangles; }
    int GetReferenceCount() const override { return m_References; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }
    // Volume, centre and the inertia tensor about the centre at unit density, in the mesh's
    // frame; a flat hull has no volume.
    void GetUnitMassProperties(float& volume, btVector3& centre, btMatrix3x3& inertia) const;

private:
    std::vector<Vec3> m_Vertices;
    std::vector<uint16_t> m_Triangles;
    int m_References = 0;
};

// The part a height field's triangles carry through the dynamics engine's collision, beside
// their index (2 per cell, row by row).
constexpr int kHeightFieldTrianglePart = 0x4846;

// The dynamics engine's shape of a height-field shape (KitHeightFieldShape.cpp).
class KitHeightFieldShape;
// Made for a valid description; the triangle count and the kit material of a triangle index.
btCollisionShape* MakeHeightFieldShape(const HeightFieldShapeDesc& desc);
uint32_t HeightFieldTriangleCount(const btCollisionShape& shape);
uint16_t HeightFieldTriangleMaterial(const btCollisionShape& shape, int triangle);

class ShapeImpl final : public Shape, public KitObject
{
public:
    ShapeImpl(ActorImpl& actor, const ShapeDesc& desc, float skinWidth);
    ~ShapeImpl() override;

    Actor& GetActor() override;
    ShapeType GetType() const override { return m_Type; }
    void SetGroup(uint16_t group) override;
    uint16_t GetGroup() const override { return m_Group; }
    void SetFlag(uint32_t flag, bool value) override;
    bool GetFlag(uint32_t flag) const override { return (m_Flags & flag) != 0; }
    uint32_t GetFlags() const override { return m_Flags; }
    void SetLocalPose(const Pose& pose) override;
    Pose GetLocalPose() const override { return m_LocalPose; }
    void SetGlobalPose(const Pose& pose) override;
    Pose GetGlobalPose() const override;
    Bounds GetWorldBounds() const override;
    // The world box at a world pose already worked out (the pose GetGlobalPose gives):
    // a ray test, which needs both, works the pose out once.
    Bounds WorldBoundsAt(const btTransform& pose) const;
    void SetMaterial(uint16_t index) override;
    uint16_t GetMaterial() const override { return m_Material; }
    void SetCCDSkeleton(CCDSkeleton* skeleton) override;
    CCDSkeleton* GetCCDSkeleton() const override { return m_Skeleton; }
    bool Raycast(const Ray& ray, float maxDistance, uint32_t hintFlags, RaycastHit& hit, bool firstHit) const override;
    void SetDimensions(const Vec3& halfExtents) override;
    Vec3 GetDimensions() const override;
    void SetRadius(float radius) override;
    float GetRadius() const override;
    void SetHeight(float height) override;
    float GetHeight() const override;
    ConvexMesh* GetConvexMesh() const override { return m_ConvexMesh; }
    TriangleMesh* GetTriangleMesh() const override { return m_TriangleMesh; }
    uint32_t GetMeshFlags() const override { return m_MeshFlags; }
    TriangleMeshImpl* GetTriangleMeshImpl() const { return m_TriangleMesh; }
    HeightField* GetHeightField() const override { return m_HeightField; }
    // The kit material of the shape's part a contact or ray met: a height field's triangle's
    // own, the shape's for everything else.
    uint16_t GetMaterialAt(int part, int index) const;
    bool IsSweptCapsule() const { return m_Type == kShapeCapsule && (m_CapsuleFlags & kCapsuleSweptShape) != 0; }

    void SetSuspensionTravel(float travel) override;
    float GetSuspensionTravel() const override;
    void SetSuspension(const SpringDesc& spring) override;
    SpringDesc GetSuspension() const override;
    void SetLongitudinalTireForceFunction(const TireFunctionDesc& function) override;
    TireFunctionDesc GetLongitudinalTireForceFunction() const override;
    void SetLateralTireForceFunction(const TireFunctionDesc& function) override;
    TireFunctionDesc GetLateralTireForceFunction() const override;
    void SetInverseWheelMass(float inverseMass) override;
    float GetInverseWheelMass() const override;
    void SetWheelFlags(uint32_t flags) override;
    uint32_t GetWheelFlags() const override;
    void SetMotorTorque(float torque) override;
    float GetMotorTorque() const override;
    void SetBrakeTorque(float torque) override;
    float GetBrakeTorque() const override;
    void SetSteerAngle(float angle) override;
    float GetSteerAngle() const override;
    void SetAxleSpeed(float speed) override;
    float GetAxleSpeed() const override;
    Shape* GetContact(WheelContactData& contact) const override;

    bool IsTrigger() const { return (m_Flags & kShapeFlagTrigger) != 0; }
    bool IsWheel() const { return m_Type == kShapeWheel; }
    // Pushes and is pushed: neither a trigger nor a wheel.
    bool IsSolid() const { return !IsWheel() && !IsTrigger(); }
    ActorImpl& GetActorImpl() const { return m_Actor; }
    // A wheel's settings and what it touched in the last step; null for other types.
    struct WheelState;
    WheelState* GetWheel() const { return m_Wheel; }
    btCollisionShape* GetBtShape() { return m_BtShape; }
    const CCDSkeletonImpl* GetSkeletonImpl() const { return m_Skeleton; }
    // Volume, the centre and the inertia tensor per unit density in the actor's frame.
    void GetUnitMassProperties(float& volume, btVector3& centre, btMatrix3x3& inertia) const;

private:
    // Takes the new size into the dynamics engine's shape, which stays the same object.
    void Resize(const Vec3& size);
    // Whether a wheel operation may go on; reports when not.
    bool CheckWheel(const char* operation) const;

    ActorImpl& m_Actor;
    ShapeType m_Type;
    Pose m_LocalPose;
    // Box half extents, or (radius, height, 0).
    Vec3 m_Size;
    float m_SkinWidth;
    uint32_t m_Flags;
    uint16_t m_Group;
    uint16_t m_Material;
    CCDSkeletonImpl* m_Skeleton;
    btCollisionShape* m_BtShape;
    WheelState* m_Wheel;
    ConvexMeshImpl* m_ConvexMesh;
    TriangleMeshImpl* m_TriangleMesh;
    HeightFieldImpl* m_HeightField = nullptr;
    uint32_t m_MeshFlags;
    uint32_t m_CapsuleFlags;
};

struct ShapeImpl::WheelState : public KitObject
{
    float suspensionTravel = 1.0f;
    SpringDesc suspension;
    TireFunctionDesc longitudinal;
    TireFunctionDesc lateral;
    float inverseWheelMass = 1.0f;
    uint32_t flags = 0;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    float axleSpeed = 0.0f;
    // The last step's ground: null in the air.
    ShapeImpl* contactShape = nullptr;
    WheelContactData contact;
};

class ActorImpl final : public Actor, public KitObject
{
public:
    ActorImpl(SceneImpl& scene, const ActorDesc& desc);
    ~ActorImpl() override;

    Scene& GetScene() override;
    bool IsDynamic() const override { return m_Dynamic; }
    Pose GetGlobalPose() const override;
    Vec3 GetGlobalPosition() const override { return GetGlobalPose().position; }
    Quat GetGlobalOrientation() const override { return GetGlobalPose().rotation; }
    void SetGlobalPose(const Pose& pose) override;
    void SetGlobalPosition(const Vec3& position) override;
    void SetGlobalOrientation(const Quat& orientation) override;
    void MoveGlobalPose(const Pose& pose) override;
    void MoveGlobalPosition(const Vec3& position) override;
    void MoveGlobalOrientation(const Quat& orientation) override;

    Shape* CreateShape(const ShapeDesc& desc) override;
    void ReleaseShape(Shape& shape) override;
    int GetShapeCount() const override { return (int)m_Shapes.size(); }
    Shape* GetShape(int index) override;
    void SetGroup(uint16_t group) override { m_Group = group; }
    uint16_t GetGroup() const override { return m_Group; }

    void RaiseBodyFlag(uint32_t flag) override;
    void ClearBodyFlag(uint32_t flag) override;
    bool ReadBodyFlag(uint32_t flag) const override { return (m_BodyFlags & flag) != 0; }
    void SetMass(float mass) override;
    float GetMass() const override { return m_Mass; }
    void SetMassSpaceInertiaTensor(const Vec3& inertia) override;
    Vec3 GetMassSpaceInertiaTensor() const override { return m_Inertia; }
    void SetCMassOffsetLocalPosition(const Vec3& position) override;
    Pose GetCMassLocalPose() const override { return FromBt(m_MassLocal); }
    Vec3 GetCMassGlobalPosition() const override;
    bool UpdateMassFromShapes(float density, float totalMass) override;
    void SetLinearDamping(float damping) override;
    float GetLinearDamping() const override { return m_LinearDamping; }
    void SetAngularDamping(float damping) override;
    float GetAngularDamping() const override { return m_AngularDamping; }
    void SetLinearVelocity(const Vec3& velocity) override;
    Vec3 GetLinearVelocity() const override;
    void SetAngularVelocity(const Vec3& velocity) override;
    Vec3 GetAngularVelocity() const override;
    void SetMaxAngularVelocity(float speed) override;
    void SetSolverIterationCount(uint32_t count) override;

    void AddForce(const Vec3& force, ForceMode mode, bool wakeUp) override;
    void AddLocalForce(const Vec3& force, ForceMode mode, bool wakeUp) override;
    void AddTorque(const Vec3& torque, ForceMode mode, bool wakeUp) override;
    void AddLocalTorque(const Vec3& torque, ForceMode mode, bool wakeUp) override;
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode, bool wakeUp) override;

    bool IsSleeping() const override;
    void WakeUp(float wakeCounter) override;
    void PutToSleep() override;
    bool SaveBodyToDesc(BodyDesc& desc) const override;

    // Inside the dynamics engine's step: the kit's damping before the motion is predicted,
    // the speed cap before the poses are integrated, the kinematic target before the
    // engine derives a kinematic body's velocity from its pose.
    void ApplyDamping(float elapsed);
    void CapAngularVelocity();
    void ApplyKinematicTarget();
    bool IsStaticActor() const { return !m_Dynamic; }
    bool IsKinematic() const { return (m_BodyFlags & kBodyFlagKinematic) != 0; }
    btRigidBody* GetBody() { return m_Body; }
    const btRigidBody* GetBody() const { return m_Body; }
    // The groups of its shapes as bits.
    uint32_t GetGroupMask() const { return m_GroupMask; }
    void ShapeGroupsChanged();
    // Children added or removed: the compound's bounds, the sweeps and the world's box
    // follow.
    void ShapesChanged();
    // One child's pose or size changed.
    void ShapeChanged(const ShapeImpl& shape);
    // The shape of a child of the compound; null for an index it does not have.
    const ShapeImpl* ShapeAtChild(int index) const;
    // The shape a contact or sweep of the dynamics engine names: a part of -1 names a child by
    // its index; any other part names a triangle of a triangle-mesh child by its index, and
    // the child is the one holding such a triangle nearest the world point.
    const ShapeImpl* ShapeAtContact(int part, int index, const btVector3& worldPoint) const;
    // The world pose of a shape under a body frame of the dynamics engine.
    btTransform ChildWorldTransform(const ShapeImpl& shape, const btTransform& bodyTransform) const;
    void ApplySdkSleepThresholds();
    // Whether a shape of the actor has a continuous-collision skeleton; whether one of
    // those also sweeps against dynamic bodies.
    bool HasSweptShapes() const { return m_SweptShapes; }
    bool SweepsDynamic() const { return m_SweepsDynamic; }
    // A shape that pushes: without one, nothing stops at the actor.
    bool HasSolidShapes() const;
    const std::vector<ShapeImpl*>& GetShapeImpls() const { return m_Shapes; }
    // Moving, or kinematic: its pairs report their touches.
    bool IsAwake() const { return m_Dynamic && (IsKinematic() || m_Body->isActive()); }
    // The velocity of the actor's point in the world; zero for a static actor.
    btVector3 VelocityAt(const btVector3& point) const;
    // The actor's frame in the world as the dynamics engine holds it.
    btTransform ActorTransform() const { return m_Body->getWorldTransform() * m_MassLocal.inverse(); }

private:
    // Whether a body operation may go on; reports when not.
    bool CheckDynamic(const char* operation) const;
    bool CheckForceTarget(const char* operation) const;
    void ApplyMassToBody();
    void ApplyFactors();
    void ApplyGravityFlag();
    void SetMassLocalPose(const btTransform& massLocal);
    void Reinsert();
    btTransform BodyTransformFor(const Pose& actorPose) const;
    void WakeBody();

    SceneImpl& m_Scene;
    bool m_Dynamic;
    btCompoundShape* m_Compound;
    btRigidBody* m_Body;
    std::vector<ShapeImpl*> m_Shapes;
    uint16_t m_Group;
    uint32_t m_GroupMask;
    // The centre of mass and principal axes in the actor's frame; the dynamics engine's
    // body frame is actor pose × this.
    btTransform m_MassLocal;
    float m_Mass;
    Vec3 m_Inertia;
    uint32_t m_BodyFlags;
    float m_LinearDamping;
    float m_AngularDamping;
    float m_MaxAngularVelocity;
    float m_SleepLinearVelocity;
    float m_SleepAngularVelocity;
    float m_ContinuousMotionThreshold;
    uint32_t m_SolverIterationCount;
    bool m_HasTarget;
    bool m_SweptShapes;
    bool m_SweepsDynamic;
    btTransform m_Target;
};

class JointImpl;

// The constraint of the dynamics engine that carries a joint between the bodies of its two
// actors (the world's fixed body for none), holding the joint's descriptor as last loaded.
// Each joint type writes its own rows (KitJoint.cpp, KitDistanceJoint.cpp, KitD6Joint.cpp).
class JointConstraint : public btTypedConstraint
{
public:
    JointConstraint(JointImpl& joint, btRigidBody& bodyA, btRigidBody& bodyB);
    // A constraint for the descriptor's type, made from it.
    static JointConstraint* Make(JointImpl& joint, const JointDesc& desc, btRigidBody& bodyA, btRigidBody& bodyB);

    virtual const JointDesc& GetDesc() const = 0;
    // Copies the settings into a descriptor of the same type.
    virtual void SaveTo(JointDesc& desc) const = 0;
    // After the step has moved the bodies: puts the bodies back where the joint holds them,
    // for the types that project.
    virtual void Project() {}
    // The drive's target orientation, for the types that have one.
    virtual void SetDriveOrientation(const Quat&) {}
    // Whether the user constraint is one of the kit's joints.
    static bool IsKitJoint(const btTypedConstraint& constraint);

    // The constraint takes its parameters from the descriptor alone.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

protected:
    JointImpl& m_Joint;
};

template <class Desc>
class TypedJointConstraint : public JointConstraint
{
public:
    TypedJointConstraint(JointImpl& joint, const Desc& desc, btRigidBody& bodyA, btRigidBody& bodyB)
        : JointConstraint(joint, bodyA, bodyB), m_Desc(desc)
    {
    }
    const JointDesc& GetDesc() const override { return m_Desc; }
    void SaveTo(JointDesc& desc) const override { static_cast<Desc&>(desc) = m_Desc; }

protected:
    Desc m_Desc;
};

JointConstraint* MakeRevoluteConstraint(JointImpl& joint, const JointDesc& desc, btRigidBody& bodyA, btRigidBody& bodyB);
JointConstraint* MakeDistanceConstraint(JointImpl& joint, const JointDesc& desc, btRigidBody& bodyA, btRigidBody& bodyB);
JointConstraint* MakeD6Constraint(JointImpl& joint, const JointDesc& desc, btRigidBody& bodyA, btRigidBody& bodyB);

// A joint of any type: its constraint, which holds the descriptor as the host last loaded it,
// and its state.
class JointImpl final : public Joint, public KitObject
{
public:
    JointImpl(SceneImpl& scene, const JointDesc& desc);
    ~JointImpl() override;

    Scene& GetScene() override;
    JointType GetType() const override { return m_Type; }
    JointState GetState() const override { return m_State; }
    Actor* GetActor(int slot) const override;
    bool LoadFromDesc(const JointDesc& desc) override;
    bool SaveToDesc(JointDesc& desc) const override;
    bool SetDriveOrientation(const Quat& orientation) override;

    const JointDesc& GetDesc() const { return m_Constraint->GetDesc(); }
    bool Uses(const Actor& actor) const { return GetDesc().actor[0] == &actor || GetDesc().actor[1] == &actor; }
    // Inside the step: the force or torque it had to exert exceeded its maximum.
    void Break(float force);
    float GetBreakForce() const { return m_BreakForce; }
    // After the step's integration: the constraint's projection, while it holds.
    void Project();

private:
    // A constraint made from the descriptor between the actors' bodies, in the world;
    // collisions between the two as the descriptor's flag says.
    void Attach(const JointDesc& desc);
    void Detach();
    void WakeActors();

    SceneImpl& m_Scene;
    JointType m_Type;
    JointConstraint* m_Constraint;
    JointState m_State;
    float m_BreakForce;
};

class SceneImpl final : public Scene, public KitObject
{
public:
    explicit SceneImpl(const SceneDesc& desc);
    ~SceneImpl() override;

    void SetGravity(const Vec3& gravity) override;
    Vec3 GetGravity() const override { return m_Gravity; }
    void SetTiming(float maxTimestep, uint32_t maxIterations, TimestepMethod method) override;
    void GetTiming(float& maxTimestep, uint32_t& maxIterations, TimestepMethod& method) const override;
    void Simulate(float elapsedTime) override;
    void FlushStream() override;
    bool FetchResults(bool block) override;
    void FlushCaches() override;
    const std::vector<Actor*>& GetActiveActors() const override { return m_ActiveActors; }
    std::vector<Actor*>& ActiveActorsForStep() { return m_ActiveActors; }
    Actor* CreateActor(const ActorDesc& desc) override;
    void ReleaseActor(Actor& actor) override;
    int GetActorCount() const override { return (int)m_Actors.size(); }
    Actor* GetActor(int index) override;
    int GetStaticShapeCount() const override;
    Joint* CreateJoint(const JointDesc& desc) override;
    void ReleaseJoint(Joint& joint) override;
    int GetJointCount() const override { return (int)m_Joints.size(); }
    Joint* GetJoint(int index) override;
    int GetClothCount() const override { return (int)m_Cloths.size(); }
    // KitCloth.cpp.
    Cloth* CreateCloth(const ClothDesc& desc) override;
    void ReleaseCloth(Cloth& cloth) override;
    Cloth* GetCloth(int index) override;
    Material* CreateMaterial(const MaterialDesc& desc) override;
    void ReleaseMaterial(Material& material) override;
    Material* GetMaterialFromIndex(uint16_t index) override;
    int GetMaterialCount() const override;
    void SetGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide) override;
    bool GetGroupCollisionFlag(uint16_t group1, uint16_t group2) const override;
    void SetActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) override;
    uint32_t GetActorGroupPairFlags(uint16_t group1, uint16_t group2) const override;
    void SetTriggerReport(TriggerReport* report) override { m_TriggerReport = report; }
    TriggerReport* GetTriggerReport() const override { return m_TriggerReport; }
    void SetContactReport(ContactReport* report) override { m_ContactReport = report; }
    ContactReport* GetContactReport() const override { return m_ContactReport; }
    void SetUserNotify(UserNotify* notify) override { m_UserNotify = notify; }
    UserNotify* GetUserNotify() const override { return m_UserNotify; }
    Shape* RaycastClosestShape(const Ray& ray, ShapesType type, RaycastHit& hit, uint32_t groups, float maxDistance,
                               uint32_t hintFlags) const override;
    uint32_t RaycastAllShapes(const Ray& ray, RaycastReport& report, ShapesType type, uint32_t groups,
                              float maxDistance, uint32_t hintFlags) const override;
    uint32_t OverlapAABBShapes(const Bounds& bounds, ShapesType type, uint32_t maxShapes, Shape** shapes,
                               uint32_t groups) const override;

    // Before a shape or an actor goes: the pairs and the reports not yet delivered that name
    // it forget it (KitReports.cpp).
    void ForgetShape(ShapeImpl& shape);
    void ForgetActor(ActorImpl& actor);
    // The actors whose broad-phase boxes overlap the box, or which the segment crosses.
    template <class F>
    void ForEachActorInBox(const btVector3& minimum, const btVector3& maximum, F&& visit) const;
    template <class F>
    void ForEachActorOnRay(const btVector3& from, const btVector3& to, F&& visit) const;
    // A ray's length cut to the reach of the scene: nothing lies beyond, and a longer ray
    // would only lose precision (or overflow).
    float ClampToReach(const btVector3& from, float maxDistance) const;
    // The nearest hit on a solid shape of another actor whose group meets the group mask:
    // the ground of a wheel.
    const ShapeImpl* FindGround(const ActorImpl& self, uint32_t groupMask, const btVector3& from, const btVector3& direction,
                                float length, RaycastHit& hit) const;
    // The cloths' part of a step, of a fetch, of a shape's release and of the scene's end
    // (KitCloth.cpp).
    void StepCloths(float elapsed);
    void WriteClothResults();
    void ForgetClothAttachments(const ShapeImpl& shape);
    void ReleaseCloths();
    // The two actors' contacts are dropped at once, as when they stop colliding.
    void ForgetContactsBetween(ActorImpl& first, ActorImpl& second);
    // Whether the actor is one of this scene's.
    bool Owns(const Actor* actor) const;
    // Whether a joint may be made or loaded from the descriptor: valid, with actors of this
    // scene, one of them with a body.
    bool CanJoin(const JointDesc& desc) const;
    // Inside the step: the joint broke; the fetch reports it (KitJoint.cpp).
    void JointBroke(JointImpl& joint) { m_BrokenJoints.push_back(&joint); }
    // After the step's integration: the joints put the bodies back where they hold them.
    void ProjectJoints();
    // Within the step, before the solver: the wheels' suspensions and tires push their
    // bodies (KitWheel.cpp).
    void UpdateWheels(float elapsed);
    // Every wheel shape of the scene: made ones join, released ones leave (ForgetShape).
    void AddWheel(ShapeImpl& wheel) { m_Wheels.push_back(&wheel); }

    btDiscreteDynamicsWorld& GetWorld() { return *m_World; }
    // Kinematic actors: always listed among the active ones.
    void SetKinematicActor(ActorImpl& actor, bool kinematic);
    // Kinematic actors with a target for the next step.
    void AddTargetActor(ActorImpl& actor);
    void RemoveTargetActor(ActorImpl& actor);
    void ApplyKinematicTargets();
    // Any shape group of the first mask collides with any of the second.
    bool GroupMasksCollide(uint32_t mask1, uint32_t mask2) const;
    const MaterialImpl* FindMaterial(uint16_t index) const;
    // The material a shape uses: its own, or material 0 when its index names none.
    // The material of the shape's part that a contact met (ShapeImpl::GetMaterialAt).
    const MaterialDesc& MaterialOf(const ShapeImpl* shape, int part = -1, int index = 0) const;
    void RaiseSolverIterations(uint32_t count);

private:
    // After a step (of any time): the trigger overlaps and the touching actor pairs, turned
    // into the reports the fetch delivers (KitReports.cpp).
    void FindTriggerPairs();
    void FindContactPairs(float elapsed);
    void DeliverReports();
    // Broken joints to the user notification, which may let the scene release them.
    void DeliverJointBreaks();
    // The joints that use the actor go with it.
    void ReleaseJointsOf(const ActorImpl& actor);

    struct ShapePair
    {
        ShapeImpl* trigger;
        ShapeImpl* other;
        bool operator==(const ShapePair& o) const { return trigger == o.trigger && other == o.other; }
        // An order of pairs for the sorted lists looked up by pair.
        bool operator<(const ShapePair& o) const
        {
            std::less<const void*> before;
            return trigger != o.trigger ? before(trigger, o.trigger) : before(other, o.other);
        }
    };
    struct ActorPairKey
    {
        const ActorImpl* first;
        const ActorImpl* second;
        bool operator==(const ActorPairKey& o) const { return first == o.first && second == o.second; }
        bool operator<(const ActorPairKey& o) const
        {
            std::less<const void*> before;
            return first != o.first ? before(first, o.first) : before(second, o.second);
        }
    };
    // A pair's key with the place of the pair in a list, sorted by key for look-ups.
    struct KeyedIndex
    {
        ActorPairKey key;
        size_t index;
        bool operator<(const KeyedIndex& o) const { return key < o.key; }
    };
    static ActorPairKey KeyOf(const ActorImpl* a, const ActorImpl* b) { return a < b ? ActorPairKey{a, b} : ActorPairKey{b, a}; }
    struct PendingTrigger
    {
        ShapeImpl* trigger;
        ShapeImpl* other;
        uint32_t status;
    };
    // An actor pair that touches, in the order the pair first touched.
    struct TouchingPair
    {
        ActorImpl* actors[2];
    };
    struct PendingContact
    {
        ActorImpl* actors[2];
        uint32_t events;
        Vec3 sumNormalForce;
        Vec3 sumFrictionForce;
        uint32_t firstStreamPair;
        uint32_t streamPairCount;
    };

    Vec3 m_Gravity;
    float m_MaxTimestep;
    uint32_t m_MaxIterations;
    TimestepMethod m_Method;
    bool m_Simulating;
    // Per group, the groups it collides with.
    std::array<uint32_t, 32> m_GroupCollision;
    std::array<std::array<uint32_t, 32>, 32> m_ActorPairFlags;
    std::vector<ActorImpl*> m_Actors;
    std::vector<ActorImpl*> m_TargetActors;
    std::vector<ActorImpl*> m_KinematicActors;
    std::vector<Actor*> m_ActiveActors;
    // By index; null where released.
    std::vector<MaterialImpl*> m_Materials;

    std::vector<ShapeImpl*> m_Wheels;
    std::vector<ClothImpl*> m_Cloths;
    std::vector<JointImpl*> m_Joints;
    // Broken in a step, reported by the fetch.
    std::vector<JointImpl*> m_BrokenJoints;
    TriggerReport* m_TriggerReport = nullptr;
    ContactReport* m_ContactReport = nullptr;
    UserNotify* m_UserNotify = nullptr;
    // The trigger overlaps of the last step, in the order found, and sorted.
    std::vector<ShapePair> m_TriggerPairs;
    std::vector<ShapePair> m_TriggerPairsSorted;
    std::vector<TouchingPair> m_TouchingPairs;
    // A step's working lists, kept from step to step so that a step allocates nothing once
    // they have grown to the scene's numbers (KitReports.cpp, KitWheel.cpp).
    struct StepPair
    {
        ActorImpl* actors[2];
        // The pair's manifolds: a run of m_StepManifolds.
        uint32_t firstManifold;
        uint32_t manifoldCount;
    };
    struct GroundedWheel
    {
        ShapeImpl* wheel;
        const ShapeImpl* ground;
        RaycastHit hit;
        btVector3 up;
    };
    std::vector<ShapePair> m_FoundTriggerPairs;
    std::vector<ShapePair> m_FoundTriggerPairsSorted;
    std::vector<KeyedIndex> m_PreviousTouching;
    std::vector<KeyedIndex> m_TouchingIndex;
    std::vector<StepPair> m_StepPairs;
    // The step's manifolds with contacts, in the dynamics engine's order, and with the pair each
    // belongs to; then grouped by pair.
    std::vector<std::pair<size_t, btPersistentManifold*>> m_ManifoldsOfPairs;
    std::vector<btPersistentManifold*> m_StepManifolds;
    std::vector<TouchingPair> m_NowTouching;
    std::vector<GroundedWheel> m_GroundedWheels;
    std::vector<ActorImpl*> m_WheelCarriers;
    // Found in a step, delivered by the fetch.
    std::vector<PendingTrigger> m_PendingTriggers;
    std::vector<PendingContact> m_PendingContacts;
    std::vector<ContactStreamPair> m_StreamPairs;
    std::vector<ContactStreamPatch> m_StreamPatches;
    std::vector<ContactStreamPoint> m_StreamPoints;

    btDefaultCollisionConfiguration* m_Configuration;
    btCollisionDispatcher* m_Dispatcher;
    btDbvtBroadphase* m_Broadphase;
    btSequentialImpulseConstraintSolver* m_Solver;
    btDiscreteDynamicsWorld* m_World;
};

// The contact solver with the kit's surfaces: before the contacts become constraints, each
// point's friction and restitution are combined from the two shapes' materials; afterwards
// the friction along each direction of an anisotropic surface is set.
class KitSolver final : public btSequentialImpulseConstraintSolver
{
public:
    explicit KitSolver(SceneImpl& scene) : m_Scene(scene) {}

protected:
    void convertContacts(btPersistentManifold** manifolds, int manifoldCount, const btContactSolverInfo& info) override;
    // Before the velocities are written back: the force and torque each of the kit's joints
    // exerted in this step, against its maxima (KitJoint.cpp).
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int bodyCount,
                                           const btContactSolverInfo& info) override;

private:
    // A point on an anisotropic surface: its two frictions along and across the direction.
    struct AnisotropicPoint
    {
        const btManifoldPoint* point;
        btVector3 along;
        float frictionAlong;
        float frictionAcross;
    };
    void CombineMaterials(btPersistentManifold& manifold);

    SceneImpl& m_Scene;
    std::vector<AnisotropicPoint> m_Anisotropic;
};

// The dynamics world with the kit's own damping, angular speed cap and kinematic targets
// worked into the passes the world makes over its bodies anyway.
class KitWorld final : public btDiscreteDynamicsWorld
{
public:
    KitWorld(SceneImpl& scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_Scene(scene)
    {
    }

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

private:
    // A body whose swept shapes hit something within the step: it moves only that far.
    struct Clamp
    {
        btRigidBody* body;
        btVector3 from;
        btVector3 to;
        float fraction;
    };
    // With the SDK's continuous collision on: sweeps the cores of the skeletons of fast
    // bodies along their motion of the step (KitContinuous.cpp).
    void SweepSkeletons(btScalar timeStep);
    void ApplyClamps();

    SceneImpl& m_Scene;
    std::vector<Clamp> m_Clamps;
};

class SdkImpl final : public Sdk, public KitObject
{
public:
    SdkImpl();
    ~SdkImpl() override;
    bool SetParameter(int parameter, float value) override;
    float GetParameter(int parameter) const override;
    Scene* CreateScene(const SceneDesc& desc) override;
    void ReleaseScene(Scene& scene) override;
    int GetSceneCount() const override { return (int)m_Scenes.size(); }

    CCDSkeleton* CreateCCDSkeleton(const SimpleTriangleMesh& mesh) override;
    void ReleaseCCDSkeleton(CCDSkeleton& skeleton) override;
    int GetCCDSkeletonCount() const override { return (int)m_Skeletons.size(); }
    // KitMeshes.cpp.
    TriangleMesh* CreateTriangleMesh(Stream& stream) override;
    void ReleaseTriangleMesh(TriangleMesh& mesh) override;
    int GetTriangleMeshCount() const override { return (int)m_TriangleMeshes.size(); }
    ConvexMesh* CreateConvexMesh(Stream& stream) override;
    void ReleaseConvexMesh(ConvexMesh& mesh) override;
    int GetConvexMeshCount() const override { return (int)m_ConvexMeshes.size(); }
    bool OwnsMesh(const TriangleMesh* mesh) const;
    bool OwnsMesh(const ConvexMesh* mesh) const;
    // KitHeightField.cpp.
    bool OwnsHeightField(const HeightField* heightField) const;
    HeightField* CreateHeightField(const HeightFieldDesc& desc) override;
    void ReleaseHeightField(HeightField& heightField) override;
    int GetHeightFieldCount() const override { return (int)m_HeightFields.size(); }
    ClothMesh* CreateClothMesh(Stream& stream) override;
    void ReleaseClothMesh(ClothMesh& mesh) override;
    int GetClothMeshCount() const override { return (int)m_ClothMeshes.size(); }
    bool OwnsMesh(const ClothMesh* mesh) const;
    // At the SDK's end, after its scenes: no cloth uses them any more.
    void DeleteClothMeshes();

    const std::vector<SceneImpl*>& GetScenes() const { return m_Scenes; }

private:
    float m_Parameters[kParamCount];
    std::vector<SceneImpl*> m_Scenes;
    std::vector<CCDSkeletonImpl*> m_Skeletons;
    std::vector<TriangleMeshImpl*> m_TriangleMeshes;
    std::vector<ConvexMeshImpl*> m_ConvexMeshes;
    std::vector<ClothMeshImpl*> m_ClothMeshes;
    std::vector<HeightFieldImpl*> m_HeightFields;
};

inline ActorImpl* ActorOfObject(const btCollisionObject* object)
{
    return static_cast<ActorImpl*>(object->getUserPointer());
}

// Broad-phase walks: the dynamics engine's own ray walk keeps one shared stack, while these
// keep theirs on the calling thread, so that queries can run on several threads at once.
template <class F>
class ActorLeafVisitor final : public btDbvt::ICollide
{
public:
    explicit ActorLeafVisitor(F& visit) : m_Visit(visit) {}
    void Process(const btDbvtNode* leaf) override
    {
        auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        if (ActorImpl* actor = ActorOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
            m_Visit(*actor);
    }

private:
    F& m_Visit;
};

template <class F>
void SceneImpl::ForEachActorInBox(const btVector3& minimum, const btVector3& maximum, F&& visit) const
{
    ActorLeafVisitor<F> visitor(visit);
    btDbvtVolume volume = btDbvtVolume::FromMM(minimum, maximum);
    for (const btDbvt& set : m_Broadphase->m_sets)
        set.collideTV(set.m_root, volume, visitor);
}

template <class F>
void SceneImpl::ForEachActorOnRay(const btVector3& from, const btVector3& to, F&& visit) const
{
    ActorLeafVisitor<F> visitor(visit);
    for (const btDbvt& set : m_Broadphase->m_sets)
        btDbvt::rayTest(set.m_root, from, to, visitor);
}

// A convex cast's nearest hit on a surface it meets head on: moving along a surface or away
// from it is never stopped by it.
class FacingConvexCast : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    FacingConvexCast(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_Motion(to - from)
    {
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.dot(m_Motion) >= 0.0f)
            return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btVector3 m_Motion;
};

// The live SDK's parameter; its default when there is none.
float GetSdkParameter(int parameter);
// The speed below which a body may sleep counts this long before it sleeps.
constexpr float kSleepDelay = kDefaultWakeUpCounter;
} // namespace physkit
