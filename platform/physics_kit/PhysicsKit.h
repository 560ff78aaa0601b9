#pragma once
// The physics kit: rigid-body dynamics and collision for the engine's 3D physics, driven
// through descriptor records. An SDK owns scenes; a scene owns actors, materials and the
// collision settings between shape groups; an actor is static or has a body, and carries
// shapes. Stepping a scene is simulate, then a blocking fetch of the results.
//
// Every object answers for itself only while its owner lives: releasing a scene releases
// its actors and materials, releasing an actor its shapes, releasing the SDK its scenes,
// continuous-collision skeletons and cooked meshes.

#include "platform/physics_kit/PhysicsKitCloth.h"
#include "platform/physics_kit/PhysicsKitTypes.h"

namespace physkit
{
class Actor;
class Scene;
class Shape;

// A closed triangle mesh around a shape's core, made by the SDK from a simple triangle mesh.
// A shape that has one is swept along its body's motion within each step, so that a fast body
// stops at what it would otherwise pass through.
// A byte stream that cooked meshes pass through: the host's. Reads of a value that the
// stream cannot give in full yield 0; ReadBuffer reads all or nothing.
class Stream
{
public:
    virtual uint8_t ReadByte() = 0;
    virtual uint16_t ReadWord() = 0;
    virtual uint32_t ReadDword() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    // False, with nothing read, when fewer than size bytes are left.
    virtual bool ReadBuffer(void* buffer, size_t size) = 0;
    virtual Stream& StoreByte(uint8_t value) = 0;
    virtual Stream& StoreWord(uint16_t value) = 0;
    virtual Stream& StoreDword(uint32_t value) = 0;
    virtual Stream& StoreFloat(float value) = 0;
    virtual Stream& StoreDouble(double value) = 0;
    virtual Stream& StoreBuffer(const void* buffer, size_t size) = 0;
    virtual ~Stream() = default;
};

// A cooked triangle mesh, made by the SDK from a cooked stream and shared by every shape made
// on it. Its triangles are as cooked: a flipped mesh holds them turned over.
class TriangleMesh
{
public:
    virtual const std::vector<Vec3>& GetVertices() const = 0;
    // Three indices per triangle.
    virtual const std::vector<uint16_t>& GetTriangles() const = 0;
    // The MeshFlag bits it was cooked with.
    virtual uint32_t GetFlags() const = 0;
    // The number of shapes using it.
    virtual int GetReferenceCount() const = 0;

protected:
    virtual ~TriangleMesh() = default;
};

// A cooked convex mesh: its hull's vertices and the triangles of the hull's faces.
class ConvexMesh
{
public:
    virtual const std::vector<Vec3>& GetVertices() const = 0;
    virtual const std::vector<uint16_t>& GetTriangles() const = 0;
    virtual int GetReferenceCount() const = 0;

protected:
    virtual ~ConvexMesh() = default;
};

class CCDSkeleton
{
public:
    virtual const std::vector<Vec3>& GetVertices() const = 0;
    // Three indices per triangle.
    virtual const std::vector<uint32_t>& GetTriangles() const = 0;
    // The number of shapes using it.
    virtual int GetReferenceCount() const = 0;

protected:
    virtual ~CCDSkeleton() = default;
};

// A height field made by the SDK from a description: its samples, kept as given, and the
// description's settings. Shapes on it come with the host's terrain collider.
class HeightField
{
public:
    virtual uint32_t GetRows() const = 0;
    virtual uint32_t GetColumns() const = 0;
    virtual int GetFormat() const = 0;
    // Rows x columns words, row by row.
    virtual const std::vector<uint32_t>& GetSamples() const = 0;
    virtual float GetVerticalExtent() const = 0;
    virtual float GetThickness() const = 0;
    virtual float GetConvexEdgeThreshold() const = 0;
    virtual uint32_t GetFlags() const = 0;
    // Takes the description's samples and settings, of any size; an invalid description is
    // reported and changes nothing (false).
    virtual bool LoadFromDesc(const HeightFieldDesc& desc) = 0;
    // The description of the field, its samples pointing at the field's own copy (with the
    // stride of one sample).
    virtual void SaveToDesc(HeightFieldDesc& desc) const = 0;
    // The number of shapes using it.
    virtual int GetReferenceCount() const = 0;

protected:
    virtual ~HeightField() = default;
};

class Shape
{
public:
    virtual Actor& GetActor() = 0;
    virtual ShapeType GetType() const = 0;
    virtual void SetGroup(uint16_t group) = 0;
    virtual uint16_t GetGroup() const = 0;
    virtual void SetFlag(uint32_t flag, bool value) = 0;
    virtual bool GetFlag(uint32_t flag) const = 0;
    virtual uint32_t GetFlags() const = 0;
    // The pose in the actor's frame; a pose that is not finite or whose rotation is not of
    // unit length is refused.
    virtual void SetLocalPose(const Pose& pose) = 0;
    virtual Pose GetLocalPose() const = 0;
    // Moves the shape within its actor so that it lands on the world pose.
    virtual void SetGlobalPose(const Pose& pose) = 0;
    virtual Pose GetGlobalPose() const = 0;
    // The axis-aligned box around the shape in the world.
    virtual Bounds GetWorldBounds() const = 0;
    virtual void SetMaterial(uint16_t index) = 0;
    virtual uint16_t GetMaterial() const = 0;
    // Null takes the skeleton away.
    virtual void SetCCDSkeleton(CCDSkeleton* skeleton) = 0;
    virtual CCDSkeleton* GetCCDSkeleton() const = 0;
    // The nearest hit of the ray on this shape alone within the distance.
    virtual bool Raycast(const Ray& ray, float maxDistance, uint32_t hintFlags, RaycastHit& hit, bool firstHit) const = 0;

    // The dimensions of each type, refused with a report on a shape of another type or
    // where the descriptor's check would refuse them. Box: half extents.
    virtual void SetDimensions(const Vec3& halfExtents) = 0;
    virtual Vec3 GetDimensions() const = 0;
    // Sphere and capsule.
    virtual void SetRadius(float radius) = 0;
    virtual float GetRadius() const = 0;
    // Capsule: the height between the centres of its caps.
    virtual void SetHeight(float height) = 0;
    virtual float GetHeight() const = 0;
    // Shapes on cooked meshes: the mesh (null for other types) and the MeshShapeFlag bits.
    virtual ConvexMesh* GetConvexMesh() const = 0;
    virtual TriangleMesh* GetTriangleMesh() const = 0;
    // The height field of a height-field shape; null for other types.
    virtual HeightField* GetHeightField() const = 0;
    virtual uint32_t GetMeshFlags() const = 0;

    // Wheels (SetRadius and GetRadius serve them too). Refused with a report on a shape of
    // another type or for a value the descriptor's check would refuse.
    virtual void SetSuspensionTravel(float travel) = 0;
    virtual float GetSuspensionTravel() const = 0;
    virtual void SetSuspension(const SpringDesc& spring) = 0;
    virtual SpringDesc GetSuspension() const = 0;
    virtual void SetLongitudinalTireForceFunction(const TireFunctionDesc& function) = 0;
    virtual TireFunctionDesc GetLongitudinalTireForceFunction() const = 0;
    virtual void SetLateralTireForceFunction(const TireFunctionDesc& function) = 0;
    virtual TireFunctionDesc GetLateralTireForceFunction() const = 0;
    virtual void SetInverseWheelMass(float inverseMass) = 0;
    virtual float GetInverseWheelMass() const = 0;
    virtual void SetWheelFlags(uint32_t flags) = 0;
    virtual uint32_t GetWheelFlags() const = 0;
    virtual void SetMotorTorque(float torque) = 0;
    virtual float GetMotorTorque() const = 0;
    virtual void SetBrakeTorque(float torque) = 0;
    virtual float GetBrakeTorque() const = 0;
    virtual void SetSteerAngle(float angle) = 0;
    virtual float GetSteerAngle() const = 0;
    // Radians per second about the axle.
    virtual void SetAxleSpeed(float speed) = 0;
    virtual float GetAxleSpeed() const = 0;
    // The shape the wheel stands on after the last step, with the contact; null (data
    // untouched) in the air or for another type.
    virtual Shape* GetContact(WheelContactData& contact) const = 0;

    void* userData = nullptr;

protected:
    virtual ~Shape() = default;
};

// A constraint between two actors, or an actor and the world. Joints are made by the scene
// from their descriptors and loaded from and saved to them while they live; one that breaks is
// reported to the scene's user notification. Releasing an actor releases its joints.
class Joint
{
public:
    virtual Scene& GetScene() = 0;
    virtual JointType GetType() const = 0;
    virtual JointState GetState() const = 0;
    // The actors of the two slots; null for the world.
    virtual Actor* GetActor(int slot) const = 0;
    // Takes every setting of the descriptor (actors included). A descriptor of another type,
    // an invalid one or one naming an actor of another scene is reported and changes nothing;
    // false then.
    virtual bool LoadFromDesc(const JointDesc& desc) = 0;
    // Writes the settings into a descriptor of the joint's type; false for another type.
    virtual bool SaveToDesc(JointDesc& desc) const = 0;
    // Six-degree joints: the drive's target orientation alone, as a descriptor loaded with it
    // would set it. Refused with a report (false) for another type or a rotation that is not of
    // unit length.
    virtual bool SetDriveOrientation(const Quat& orientation) = 0;

    void* userData = nullptr;

protected:
    virtual ~Joint() = default;
};

// ---- Reports -------------------------------------------------------------------------------
// The receivers a scene calls inside the blocking fetch, on the fetching thread. The host
// owns them; a scene only points at them.

// A trigger shape and a shape of another actor began (1), went on (4) or stopped (2)
// overlapping, as far as the trigger shape's flags ask for each; at least one of the two
// actors has a body. Two trigger shapes are one pair, reported once, with the one first found
// as the trigger.
class TriggerReport
{
public:
    virtual void OnTrigger(Shape& triggerShape, Shape& otherShape, uint32_t status) = 0;
    virtual ~TriggerReport() = default;
};

// The contact stream of an actor pair: for each pair of shapes that touch, their patches
// (points that share a normal), each with its points. Walked with ContactStreamIterator.
enum ContactStreamShapeFlag : uint32_t
{
    // The shape was released after the step and before the fetch: its pointer is null.
    kContactStreamShape0Deleted = 1,
    kContactStreamShape1Deleted = 2
};
struct ContactStreamPoint
{
    Vec3 point;
    // Negative while the shapes overlap.
    float separation = 0.0f;
    float normalForce = 0.0f;
};
struct ContactStreamPatch
{
    // Points from shape 1 towards shape 0.
    Vec3 normal;
    uint32_t firstPoint = 0;
    uint32_t pointCount = 0;
};
struct ContactStreamPair
{
    Shape* shapes[2] = {nullptr, nullptr};
    uint32_t flags = 0;
    uint32_t firstPatch = 0;
    uint32_t patchCount = 0;
};
struct ContactStream
{
    const ContactStreamPair* pairs = nullptr;
    uint32_t pairCount = 0;
    const ContactStreamPatch* patches = nullptr;
    const ContactStreamPoint* points = nullptr;
};

class ContactStreamIterator
{
public:
    explicit ContactStreamIterator(const ContactStream& stream) : m_Stream(stream) {}
    uint32_t GetNumPairs() const { return m_Stream.pairCount; }
    // Each Go moves to the next element of its level (the first after the level above
    // moved); false when there is none.
    bool GoNextPair()
    {
        if (m_Pair + 1 >= (int64_t)m_Stream.pairCount)
            return false;
        ++m_Pair;
        m_Patch = -1;
        m_Point = -1;
        return true;
    }
    Shape* GetShape(int index) const { return m_Stream.pairs[m_Pair].shapes[index & 1]; }
    uint32_t GetShapeFlags() const { return m_Stream.pairs[m_Pair].flags; }
    uint32_t GetNumPatches() const { return m_Stream.pairs[m_Pair].patchCount; }
    bool GoNextPatch()
    {
        if (m_Patch + 1 >= (int64_t)m_Stream.pairs[m_Pair].patchCount)
            return false;
        ++m_Patch;
        m_Point = -1;
        return true;
    }
    const Vec3& GetPatchNormal() const { return CurrentPatch().normal; }
    uint32_t GetNumPoints() const { return CurrentPatch().pointCount; }
    bool GoNextPoint()
    {
        if (m_Point + 1 >= (int64_t)CurrentPatch().pointCount)
            return false;
        ++m_Point;
        return true;
    }
    const Vec3& GetPoint() const { return CurrentPoint().point; }
    float GetSeparation() const { return CurrentPoint().separation; }
    float GetPointNormalForce() const { return CurrentPoint().normalForce; }

private:
    const ContactStreamPatch& CurrentPatch() const
    {
        return m_Stream.patches[m_Stream.pairs[m_Pair].firstPatch + (uint32_t)m_Patch];
    }
    const ContactStreamPoint& CurrentPoint() const
    {
        return m_Stream.points[CurrentPatch().firstPoint + (uint32_t)m_Point];
    }

    ContactStream m_Stream;
    int64_t m_Pair = -1;
    int64_t m_Patch = -1;
    int64_t m_Point = -1;
};

// Two actors whose solid shapes touch. Forces are those the step applied to actor 0 (over
// the step's time; zero after a step of zero time). The stream is empty for a pair that
// stopped touching.
struct ContactPair
{
    Actor* actors[2] = {nullptr, nullptr};
    Vec3 sumNormalForce;
    Vec3 sumFrictionForce;
    ContactStream stream;
};

// Pairs report by the flags between their actors' groups (Scene::SetActorGroupPairFlags):
// start touch (2) in the step they begin to touch, end touch (4) in the step they stop, and
// touch (8) in every step they touch while one of them is awake.
class ContactReport
{
public:
    virtual void OnContactNotify(ContactPair& pair, uint32_t events) = 0;
    virtual ~ContactReport() = default;
};

class UserNotify
{
public:
    // A joint broke under the impulse; true lets the scene release it.
    virtual bool OnJointBreak(float breakingImpulse, Joint& brokenJoint) = 0;
    virtual void OnWake(Actor** actors, uint32_t count) = 0;
    virtual void OnSleep(Actor** actors, uint32_t count) = 0;
    virtual ~UserNotify() = default;
};

// Every shape an all-shapes ray cast meets; answer false to stop.
class RaycastReport
{
public:
    virtual bool OnHit(const RaycastHit& hit) = 0;
    virtual ~RaycastReport() = default;
};

class Material
{
public:
    virtual uint16_t GetMaterialIndex() const = 0;
    // An invalid descriptor is reported and changes nothing.
    virtual void LoadFromDesc(const MaterialDesc& desc) = 0;
    virtual void SaveToDesc(MaterialDesc& desc) const = 0;

    void* userData = nullptr;

protected:
    virtual ~Material() = default;
};

class Actor
{
public:
    virtual Scene& GetScene() = 0;
    virtual bool IsDynamic() const = 0;

    // The actor's frame in the world.
    virtual Pose GetGlobalPose() const = 0;
    virtual Vec3 GetGlobalPosition() const = 0;
    virtual Quat GetGlobalOrientation() const = 0;
    // Teleports.
    virtual void SetGlobalPose(const Pose& pose) = 0;
    virtual void SetGlobalPosition(const Vec3& position) = 0;
    virtual void SetGlobalOrientation(const Quat& orientation) = 0;
    // Kinematic actors only: the pose to reach at the end of the next step.
    virtual void MoveGlobalPose(const Pose& pose) = 0;
    virtual void MoveGlobalPosition(const Vec3& position) = 0;
    virtual void MoveGlobalOrientation(const Quat& orientation) = 0;

    // Shapes.
    virtual Shape* CreateShape(const ShapeDesc& desc) = 0;
    virtual void ReleaseShape(Shape& shape) = 0;
    virtual int GetShapeCount() const = 0;
    virtual Shape* GetShape(int index) = 0;
    // The actor's group, which picks the report flags between actor groups.
    virtual void SetGroup(uint16_t group) = 0;
    virtual uint16_t GetGroup() const = 0;

    // Body: flags, mass, damping, velocities.
    virtual void RaiseBodyFlag(uint32_t flag) = 0;
    virtual void ClearBodyFlag(uint32_t flag) = 0;
    virtual bool ReadBodyFlag(uint32_t flag) const = 0;
    // Refused when not positive.
    virtual void SetMass(float mass) = 0;
    virtual float GetMass() const = 0;
    virtual void SetMassSpaceInertiaTensor(const Vec3& inertia) = 0;
    virtual Vec3 GetMassSpaceInertiaTensor() const = 0;
    virtual void SetCMassOffsetLocalPosition(const Vec3& position) = 0;
    virtual Pose GetCMassLocalPose() const = 0;
    virtual Vec3 GetCMassGlobalPosition() const = 0;
    // Mass, centre and inertia from the shapes that are not triggers: from the density, or
    // scaled to the total mass when that is positive. False when there is nothing to
    // compute from.
    virtual bool UpdateMassFromShapes(float density, float totalMass) = 0;
    virtual void SetLinearDamping(float damping) = 0;
    virtual float GetLinearDamping() const = 0;
    virtual void SetAngularDamping(float damping) = 0;
    virtual float GetAngularDamping() const = 0;
    virtual void SetLinearVelocity(const Vec3& velocity) = 0;
    virtual Vec3 GetLinearVelocity() const = 0;
    virtual void SetAngularVelocity(const Vec3& velocity) = 0;
    virtual Vec3 GetAngularVelocity() const = 0;
    virtual void SetMaxAngularVelocity(float speed) = 0;
    virtual void SetSolverIterationCount(uint32_t count) = 0;

    // Forces and torques in world or actor space, through the centre of mass or at a
    // world point. Refused on static and kinematic actors.
    virtual void AddForce(const Vec3& force, ForceMode mode, bool wakeUp) = 0;
    virtual void AddLocalForce(const Vec3& force, ForceMode mode, bool wakeUp) = 0;
    virtual void AddTorque(const Vec3& torque, ForceMode mode, bool wakeUp) = 0;
    virtual void AddLocalTorque(const Vec3& torque, ForceMode mode, bool wakeUp) = 0;
    virtual void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode, bool wakeUp) = 0;

    // Sleep.
    virtual bool IsSleeping() const = 0;
    virtual void WakeUp(float wakeCounter) = 0;
    virtual void PutToSleep() = 0;

    // The body as a descriptor that creates the same body again, state included.
    virtual bool SaveBodyToDesc(BodyDesc& desc) const = 0;

    void* userData = nullptr;

protected:
    virtual ~Actor() = default;
};

class Scene
{
public:
    virtual void SetGravity(const Vec3& gravity) = 0;
    virtual Vec3 GetGravity() const = 0;
    virtual void SetTiming(float maxTimestep, uint32_t maxIterations, TimestepMethod method) = 0;
    virtual void GetTiming(float& maxTimestep, uint32_t& maxIterations, TimestepMethod& method) const = 0;

    // Stepping: simulate, flush the stream, fetch the results (blocking). Zero time
    // updates the contacts without moving anything.
    virtual void Simulate(float elapsedTime) = 0;
    virtual void FlushStream() = 0;
    // False when no simulation was started.
    virtual bool FetchResults(bool block) = 0;
    virtual void FlushCaches() = 0;
    // The dynamic actors, kinematic ones included, that were awake in the last step, in
    // the kit's order; empty after a step of zero time.
    virtual const std::vector<Actor*>& GetActiveActors() const = 0;

    // Actors.
    virtual Actor* CreateActor(const ActorDesc& desc) = 0;
    virtual void ReleaseActor(Actor& actor) = 0;
    virtual int GetActorCount() const = 0;
    virtual Actor* GetActor(int index) = 0;
    virtual int GetStaticShapeCount() const = 0;
    // Joints: null for a refused descriptor (invalid, no actor with a body among the two, an
    // actor of another scene).
    virtual Joint* CreateJoint(const JointDesc& desc) = 0;
    virtual void ReleaseJoint(Joint& joint) = 0;
    virtual int GetJointCount() const = 0;
    virtual Joint* GetJoint(int index) = 0;
    virtual int GetClothCount() const = 0;
    // Cloths (PhysicsKitCloth.h): null for a refused descriptor. In the order made.
    virtual Cloth* CreateCloth(const ClothDesc& desc) = 0;
    virtual void ReleaseCloth(Cloth& cloth) = 0;
    virtual Cloth* GetCloth(int index) = 0;

    // Materials: index 0 always exists; new ones take the next index.
    virtual Material* CreateMaterial(const MaterialDesc& desc) = 0;
    virtual void ReleaseMaterial(Material& material) = 0;
    virtual Material* GetMaterialFromIndex(uint16_t index) = 0;
    virtual int GetMaterialCount() const = 0;

    // Whether shapes of two groups (0 to 31) collide; symmetric, all pairs by default.
    virtual void SetGroupCollisionFlag(uint16_t group1, uint16_t group2, bool collide) = 0;
    virtual bool GetGroupCollisionFlag(uint16_t group1, uint16_t group2) const = 0;
    // Report flags between actor groups.
    virtual void SetActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) = 0;
    virtual uint32_t GetActorGroupPairFlags(uint16_t group1, uint16_t group2) const = 0;

    // The receivers of the reports; null for none.
    virtual void SetTriggerReport(TriggerReport* report) = 0;
    virtual TriggerReport* GetTriggerReport() const = 0;
    virtual void SetContactReport(ContactReport* report) = 0;
    virtual ContactReport* GetContactReport() const = 0;
    virtual void SetUserNotify(UserNotify* notify) = 0;
    virtual UserNotify* GetUserNotify() const = 0;

    // Scene queries over the shapes in the groups of the mask, static or dynamic ones or
    // both. Wheel shapes are never met; ray casts pass through shapes flagged 64. A distance
    // beyond the scene reaches as far as the scene does. Safe for any number of threads at
    // once while the scene is not stepped or changed.
    // The nearest hit, or null.
    virtual Shape* RaycastClosestShape(const Ray& ray, ShapesType type, RaycastHit& hit, uint32_t groups,
                                       float maxDistance, uint32_t hintFlags) const = 0;
    // The nearest hit on each shape the ray meets, in the order the scene finds them (not
    // by distance); the number reported.
    virtual uint32_t RaycastAllShapes(const Ray& ray, RaycastReport& report, ShapesType type, uint32_t groups,
                                      float maxDistance, uint32_t hintFlags) const = 0;
    // The shapes whose world boxes overlap the box, at most maxShapes of them, in the order
    // the scene finds them; the number written.
    virtual uint32_t OverlapAABBShapes(const Bounds& bounds, ShapesType type, uint32_t maxShapes, Shape** shapes,
                                       uint32_t groups) const = 0;

    void* userData = nullptr;

protected:
    virtual ~Scene() = default;
};

class Sdk
{
public:
    // False for an unknown parameter or a value it cannot take.
    virtual bool SetParameter(int parameter, float value) = 0;
    virtual float GetParameter(int parameter) const = 0;
    virtual Scene* CreateScene(const SceneDesc& desc) = 0;
    virtual void ReleaseScene(Scene& scene) = 0;
    virtual int GetSceneCount() const = 0;
    // Null for a mesh that is not valid. A skeleton still used by a shape is not released.
    virtual CCDSkeleton* CreateCCDSkeleton(const SimpleTriangleMesh& mesh) = 0;
    virtual void ReleaseCCDSkeleton(CCDSkeleton& skeleton) = 0;
    virtual int GetCCDSkeletonCount() const = 0;
    // Meshes from cooked streams, read from the stream's read position. A stream that is
    // not a cooked mesh of the kind, or that is cut short or names counts, indices or
    // coordinates the kit cannot take, is refused with a report: null. A mesh still used by
    // a shape is not released.
    virtual TriangleMesh* CreateTriangleMesh(Stream& stream) = 0;
    virtual void ReleaseTriangleMesh(TriangleMesh& mesh) = 0;
    virtual int GetTriangleMeshCount() const = 0;
    virtual ConvexMesh* CreateConvexMesh(Stream& stream) = 0;
    virtual void ReleaseConvexMesh(ConvexMesh& mesh) = 0;
    virtual int GetConvexMeshCount() const = 0;
    // Null for an invalid description (reported). A field still used by a shape is not
    // released.
    virtual HeightField* CreateHeightField(const HeightFieldDesc& desc) = 0;
    virtual void ReleaseHeightField(HeightField& heightField) = 0;
    virtual int GetHeightFieldCount() const = 0;
    // A cloth mesh from a cooked stream, refused as the collision meshes are; one still used by
    // a cloth is not released.
    virtual ClothMesh* CreateClothMesh(Stream& stream) = 0;
    virtual void ReleaseClothMesh(ClothMesh& mesh) = 0;
    virtual int GetClothMeshCount() const = 0;

protected:
    virtual ~Sdk() = default;
};

// Null when the kit refuses: another interface version, an invalid descriptor, or no kit.
Sdk* CreateSdk(uint32_t version, Allocator* allocator, OutputStream* stream, const SdkDesc& desc);
// Releases the SDK with everything it still owns.
void ReleaseSdk(Sdk* sdk);

// The cooking library (collision meshes). False when it cannot start.
bool InitCooking(Allocator* allocator, OutputStream* stream);
void CloseCooking();
// Cooks the mesh into the stream, in the kit's own versioned format; false, with a report and
// nothing written, for a descriptor that is not valid, a hull that cannot be made or cooking
// that was not started. Safe on any thread, beside a stepping scene.
bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream);
bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream);
} // namespace physkit
