#pragma once
// The physics kit's plain types: its own small math values, the interfaces the host hands
// it (allocator, output stream), the numbers it is driven by (error codes, parameters,
// flags, force modes) and the descriptor records from which its objects are created.
//
// The kit checks every descriptor before it creates anything from it: an invalid one is
// reported through the output stream and nothing is created.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace physkit
{
// The kit's interface version: 2.8.3. A host asking for another major or minor version is
// refused.
constexpr uint32_t kKitVersion = 0x2080300;

struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// w last.
struct Quat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

struct Pose
{
    Quat rotation;
    Vec3 position;
};

struct Bounds
{
    Vec3 min, max;
};

// ---- What the host provides ----------------------------------------------------------------

// All memory the kit takes (its own objects and its dynamics engine's) comes from here and
// goes back here. Memory must be 16-byte aligned.
class Allocator
{
public:
    virtual void* Allocate(size_t size) = 0;
    virtual void* AllocateDebug(size_t size, const char* file, int line) = 0;
    virtual void* AllocateTyped(size_t size, int type) = 0;
    virtual void* AllocateTypedDebug(size_t size, int type, const char* file, int line) = 0;
    virtual void* Reallocate(void* memory, size_t size) = 0;
    virtual void Free(void* memory) = 0;
    // Asked to check its heap; may do nothing.
    virtual void Check() = 0;
    virtual ~Allocator() = default;
};

// The kit's messages: errors with a code, the kit's source file and line; assertion
// failures (answer non-zero to stop, zero to go on); plain text.
class OutputStream
{
public:
    virtual void ReportError(int code, const char* message, const char* file, int line) = 0;
    virtual int ReportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void Print(const char* message) = 0;
    virtual ~OutputStream() = default;
};

enum ErrorCode : int
{
    kErrorInvalidParameter = 1,
    kErrorInvalidOperation = 2,
    kErrorOutOfMemory = 3,
    kErrorInternal = 4,
    kErrorAssertion = 5,
    kErrorDebugInfo = 205,
    // Notices about harmless misuse that the kit corrects itself.
    kErrorDebugWarning = 206,
    kErrorDebugPrint = 208
};

// ---- The SDK -------------------------------------------------------------------------------

// Seven words that size the SDK's resources.
struct SdkDesc
{
    uint32_t pageSize = 65536;
    uint32_t pageCount = 256;
    uint32_t convexLimit = 2048;
    uint32_t helperThreadMask = 0;
    // Top bit: software simulation only.
    uint32_t flags = 0x80000000u;
    uint32_t stackSizeKB = 128;
    uint32_t cacheLimit = 0xFFFFFFFFu;

    bool IsValid() const;
};

// Float parameters of the SDK by number. Their defaults are in Sdk::GetParameter.
enum Parameter : int
{
    // Allowed interpenetration; the margin of new box shapes (default 0.025).
    kParamSkinWidth = 1,
    // Squared speeds below which a body may fall asleep (defaults 0.0225 and 0.0196).
    kParamSleepLinearVelocitySquared = 2,
    kParamSleepAngularVelocitySquared = 3,
    // Negative: relative speeds below its magnitude do not bounce (default -2).
    kParamBounceThreshold = 4,
    kParamDynamicFrictionScaling = 5,
    kParamStaticFrictionScaling = 6,
    // Default cap of every body's angular speed (default 7).
    kParamMaxAngularVelocity = 7,
    // Non-zero: bodies moving farther than their motion threshold in a step are swept.
    kParamContinuousCollision = 8,
    kParamContinuousCollisionEpsilon = 73,
    // Non-zero: penetrations are resolved apart from the velocities (default 1).
    kParamSplitImpulse = 98,
    kParamCount = 100
};

// ---- Scenes --------------------------------------------------------------------------------

enum TimestepMethod : int
{
    // Each simulate call runs as many steps of the maximum step as fit, up to the
    // maximum iteration count.
    kTimestepFixed = 0,
    // Each simulate call advances exactly the time given, in one step.
    kTimestepVariable = 1
};

struct SceneDesc
{
    Vec3 gravity;
    float maxTimestep = 1.0f / 60.0f;
    uint32_t maxIterations = 8;
    TimestepMethod timestepMethod = kTimestepFixed;
    uint32_t flags = 0;

    bool IsValid() const;
};

// Report flags between actor groups.
enum ActorPairFlag : uint32_t
{
    kNotifyOnStartTouch = 2,
    kNotifyOnEndTouch = 4,
    kNotifyOnTouch = 8
};

// ---- Bodies and actors ---------------------------------------------------------------------

enum BodyFlag : uint32_t
{
    kBodyFlagDisableGravity = 1,
    kBodyFlagFrozenPositionX = 2,
    kBodyFlagFrozenPositionY = 4,
    kBodyFlagFrozenPositionZ = 8,
    kBodyFlagFrozenRotationX = 16,
    kBodyFlagFrozenRotationY = 32,
    kBodyFlagFrozenRotationZ = 64,
    kBodyFlagKinematic = 128,
    kBodyFlagEnergySleepTest = 1u << 11,
    kBodyFlagVisualization = 1u << 17,
    kBodyFlagsFrozen = 126,
    kBodyFlagsDefault = kBodyFlagVisualization | kBodyFlagEnergySleepTest
};

enum ForceMode : int
{
    kForce = 0,
    kImpulse = 1,
    kVelocityChange = 2,
    kSmoothImpulse = 3,
    kSmoothVelocityChange = 4,
    kAcceleration = 5
};

// A body's wake counter after a wake-up: seconds it stays awake at the least.
constexpr float kDefaultWakeUpCounter = 0.4f;

struct BodyDesc
{
    // The centre of mass and the principal axes relative to the actor.
    Pose massLocalPose;
    // Principal moments; all zero with a zero mass: computed from the shapes.
    Vec3 massSpaceInertia;
    float mass = 0.0f;
    Vec3 linearVelocity;
    Vec3 angularVelocity;
    // 0 creates the body asleep.
    float wakeUpCounter = kDefaultWakeUpCounter;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    // Negative values take the SDK's.
    float maxAngularVelocity = -1.0f;
    float continuousMotionThreshold = 0.0f;
    uint32_t flags = kBodyFlagsDefault;
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
    uint32_t solverIterationCount = 4;
    float sleepEnergyThreshold = -1.0f;
    float sleepDamping = 0.0f;
    float contactReportThreshold = FLT_MAX;

    bool IsValid() const;
};

class ShapeDesc;
class Shape;
class Actor;
class CCDSkeleton;

struct ActorDesc
{
    Pose globalPose;
    // Null: a static actor.
    const BodyDesc* body = nullptr;
    // Non-zero with a zero body mass: the mass comes from the shapes at this density.
    float density = 0.0f;
    std::vector<const ShapeDesc*> shapes;
    uint16_t group = 0;
    void* userData = nullptr;
    uint32_t flags = 0;

    bool IsValid() const;
};

// ---- Shapes --------------------------------------------------------------------------------

enum ShapeType : int
{
    kShapeBox = 0,
    kShapeSphere = 1,
    kShapeCapsule = 2,
    // A ray-cast wheel: no volume of its own; its suspension and tires push its body.
    kShapeWheel = 3,
    // The convex hull of a cooked convex mesh.
    kShapeConvex = 4,
    // The triangles of a cooked triangle mesh: a surface without volume.
    kShapeMesh = 5,
    // The triangles of a height field's grid: a surface without volume.
    kShapeHeightField = 6
};

enum ShapeFlag : uint32_t
{
    kShapeFlagTriggerOnEnter = 1,
    kShapeFlagTriggerOnLeave = 2,
    kShapeFlagTriggerOnStay = 4,
    kShapeFlagTrigger = 7,
    kShapeFlagVisualization = 8,
    kShapeFlagDisableRaycasting = 64,
    kShapeFlagDynamicDynamicContinuous = 0x2000
};

class ShapeDesc
{
public:
    ShapeType GetType() const { return m_Type; }
    virtual bool IsValid() const;
    virtual ~ShapeDesc() = default;

    Pose localPose;
    uint32_t shapeFlags = kShapeFlagVisualization;
    uint16_t group = 0;
    uint16_t materialIndex = 0;
    // Negative: the SDK's skin width.
    float skinWidth = -1.0f;
    // Sweeps the shape's body against what it would pass through within a step (with the
    // SDK's continuous collision on); null: none.
    CCDSkeleton* ccdSkeleton = nullptr;
    void* userData = nullptr;

protected:
    explicit ShapeDesc(ShapeType type) : m_Type(type) {}

private:
    ShapeType m_Type;
};

class BoxShapeDesc : public ShapeDesc
{
public:
    BoxShapeDesc() : ShapeDesc(kShapeBox) {}
    bool IsValid() const override;
    // Half extents.
    Vec3 dimensions{1.0f, 1.0f, 1.0f};
};

class SphereShapeDesc : public ShapeDesc
{
public:
    SphereShapeDesc() : ShapeDesc(kShapeSphere) {}
    bool IsValid() const override;
    float radius = 1.0f;
};

// Along the local y axis; the height is that of the cylinder between the two caps.
class CapsuleShapeDesc : public ShapeDesc
{
public:
    CapsuleShapeDesc() : ShapeDesc(kShapeCapsule) {}
    bool IsValid() const override;
    float radius = 1.0f;
    float height = 1.0f;
    // CapsuleShapeFlag bits.
    uint32_t flags = 0;
};

enum CapsuleShapeFlag : uint32_t
{
    // A swept line rather than a body: the capsule collides, but weighs nothing in the mass
    // from shapes.
    kCapsuleSweptShape = 1
};

class ConvexMesh;
class TriangleMesh;

// Mesh flags of a shape on a cooked mesh.
enum MeshShapeFlag : uint32_t
{
    // Contacts of round shapes on the mesh follow its surface across the edges between its
    // triangles, rather than catching on them.
    kMeshShapeSmoothSphereCollisions = 1
};

class ConvexShapeDesc : public ShapeDesc
{
public:
    ConvexShapeDesc() : ShapeDesc(kShapeConvex) {}
    // A mesh of the live SDK.
    bool IsValid() const override;
    ConvexMesh* meshData = nullptr;
    uint32_t meshFlags = 0;
};

class TriangleMeshShapeDesc : public ShapeDesc
{
public:
    TriangleMeshShapeDesc() : ShapeDesc(kShapeMesh) {}
    bool IsValid() const override;
    TriangleMesh* meshData = nullptr;
    uint32_t meshFlags = 0;
};

// ---- Wheels --------------------------------------------------------------------------------

// The suspension of a wheel: spring and damper constants, and the rest position along its
// travel (0 fully extended, 1 fully compressed).
struct SpringDesc
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;

    bool IsValid() const;
};

// A tire's force against its slip: rising to the extremum, falling to the asymptote, flat
// beyond it, all times the stiffness factor.
struct TireFunctionDesc
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    bool IsValid() const;
    // The force for a slip of either sign, as a magnitude.
    float Evaluate(float slip) const;
};

enum WheelShapeFlag : uint32_t
{
    // The tire forces act along the contact plane rather than the wheel's own axes.
    kWheelAxleContactNormal = 1,
    // Lateral and longitudinal slip are taken as velocities (units per second) rather than as
    // an angle and a ratio.
    kWheelInputLateralSlipVelocity = 2,
    kWheelInputLongitudinalSlipVelocity = 4
};

// The wheel hangs along the shape's local -y from the shape's origin, which is the wheel's
// centre with the suspension fully compressed; it rolls about the local x axis, forward is
// the local z axis turned by the steer angle.
class WheelShapeDesc : public ShapeDesc
{
public:
    WheelShapeDesc() : ShapeDesc(kShapeWheel) {}
    bool IsValid() const override;
    float radius = 1.0f;
    float suspensionTravel = 1.0f;
    SpringDesc suspension;
    TireFunctionDesc longitudinalTireForceFunction;
    TireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1.0f;
    uint32_t wheelFlags = 0;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    // Radians about the local y axis.
    float steerAngle = 0.0f;
};

// What a wheel touches, after the last step.
struct WheelContactData
{
    Vec3 contactPoint;
    Vec3 contactNormal;
    Vec3 longitudinalDirection;
    Vec3 lateralDirection;
    // The suspension's push on the ground.
    float contactForce = 0.0f;
    float longitudinalSlip = 0.0f;
    float lateralSlip = 0.0f;
    float longitudinalImpulse = 0.0f;
    float lateralImpulse = 0.0f;
    uint16_t otherShapeMaterialIndex = 0;
    // How far the wheel hangs below its top along the travel.
    float contactPosition = 0.0f;
};

// A closed triangle mesh in the host's memory: vertices of three floats at a stride, triangles
// of three 32-bit indices at a stride. The kit copies what it keeps.
struct SimpleTriangleMesh
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 0;
    uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;

    bool IsValid() const;
};

// ---- Meshes to cook ---------------------------------------------------------------------------

enum MeshFlag : uint32_t
{
    // Each triangle's winding is turned over, and with it the side its normal faces.
    kMeshFlagFlipNormals = 1,
    // Indices are 16-bit (otherwise 32-bit).
    kMeshFlag16BitIndices = 2,
    // Convex meshes: the hull is computed from the points; the triangles are not used.
    kMeshFlagComputeConvex = 4
};

// A triangle mesh to cook: the simple mesh's fields, with 16- or 32-bit indices by the flags.
struct TriangleMeshDesc : SimpleTriangleMesh
{
    // Counts within the kit's limits, strides that hold their elements, indices that name
    // vertices, coordinates whose squares are finite.
    bool IsValid() const;
};

// The hull of the points (kMeshFlagComputeConvex); triangles, when given, only name points.
struct ConvexMeshDesc : SimpleTriangleMesh
{
    bool IsValid() const;
};

// A cooked mesh holds at most this many vertices (its indices are 16-bit) ...
constexpr uint32_t kMaxCookedVertices = 65536;
// ... and at most this many triangles.
constexpr uint32_t kMaxCookedTriangles = 1u << 24;

// ---- Height fields -------------------------------------------------------------------------

// The one sample format: a 32-bit word of a signed 16-bit height (bits 0-15), the first
// triangle's material (bits 16-22), the tessellation flag (bit 23: the cell's diagonal runs
// from its first corner to its opposite one) and the second triangle's material (bits 24-30).
enum HeightFieldFormat : int
{
    kHeightFieldFormatS16TM = 1
};
enum HeightFieldSampleBits : uint32_t
{
    kHeightFieldHeightMask = 0xFFFFu,
    kHeightFieldMaterial0Shift = 16,
    kHeightFieldTessellationFlag = 1u << 23,
    kHeightFieldMaterial1Shift = 24,
    kHeightFieldMaterialMask = 0x7Fu
};
enum HeightFieldFlag : uint32_t
{
    // Edges on the field's border take no contacts.
    kHeightFieldNoBoundaryEdges = 1
};

// A grid of rows x columns samples in the host's memory, row by row, each sample at the stride
// from the one before. The kit copies the samples.
class HeightField;

struct HeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    int format = kHeightFieldFormatS16TM;
    uint32_t sampleStride = 0;
    const void* samples = nullptr;
    float verticalExtent = 0.0f;
    float thickness = 0.0f;
    float convexEdgeThreshold = 0.0f;
    uint32_t flags = 0;

    // At least 2 x 2 samples and at most kMaxHeightFieldSamples, the one format, a stride that
    // holds a sample, samples given, finite extent and thickness, a threshold of 0 or more,
    // known flags.
    bool IsValid() const;
};

constexpr uint64_t kMaxHeightFieldSamples = 1u << 26;

// A shape on a height field of the live SDK. Its grid starts at the shape's origin: sample
// (row, column) stands at (row * rowScale, height * heightScale, column * columnScale). Each
// cell is two triangles split along the diagonal its first sample's tessellation flag names;
// a triangle's material is the high bits with the sample's seven bits, and a triangle whose
// seven bits are the hole material is not there. The shape keeps the heights and materials
// the field had when the shape was made.
class HeightFieldShapeDesc : public ShapeDesc
{
public:
    HeightFieldShapeDesc() : ShapeDesc(kShapeHeightField) {}
    // A field of the live SDK, finite non-zero scales, high bits without the low seven, a
    // hole material of seven bits, known mesh flags.
    bool IsValid() const override;
    HeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    uint16_t materialIndexHighBits = 0;
    uint16_t holeMaterial = 0;
    // MeshShapeFlag bits.
    uint32_t meshFlags = 0;
};

// ---- Character controllers -------------------------------------------------------------------

// A position in the world in doubles, as controllers keep theirs.
struct ExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// What a controller's move touched: its sides, something above it, something below it.
enum ControllerCollisionFlag : uint32_t
{
    kControllerCollisionSides = 1,
    kControllerCollisionUp = 2,
    kControllerCollisionDown = 4
};

// How a controller meets other controllers: always, never, or as their shapes' groups say.
enum ControllerInteraction : int
{
    kControllerInteractionInclude = 0,
    kControllerInteractionExclude = 1,
    kControllerInteractionUseFilter = 2
};

// Easy: the capsule's round bottom may carry it up onto what it meets. Constrained: only the
// step offset lifts it; anything higher is a wall.
enum ControllerClimbing : int
{
    kControllerClimbEasy = 0,
    kControllerClimbConstrained = 1
};

class UserControllerHitReport;

// An upright capsule moved by displacements. Only the y axis can be up (1).
struct CapsuleControllerDesc
{
    // The capsule's centre.
    ExtendedVec3 position;
    int upDirection = 1;
    // The cosine of the steepest slope it walks up; 0 for no limit.
    float slopeLimit = 0.70710677f;
    // How far it keeps from what it touches.
    float skinWidth = 0.1f;
    // The highest step it climbs.
    float stepOffset = 0.5f;
    UserControllerHitReport* callback = nullptr;
    int interactionFlag = kControllerInteractionInclude;
    void* userData = nullptr;
    float radius = 0.0f;
    // Between the centres of the two caps.
    float height = 0.0f;
    int climbingMode = kControllerClimbEasy;

    bool IsValid() const;
};

// ---- Ray casts -----------------------------------------------------------------------------

struct Ray
{
    Vec3 origin;
    // Of unit length.
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// What a ray cast is asked to fill in; the kit may fill more.
enum RaycastHint : uint32_t
{
    kRaycastShape = 1,
    kRaycastImpact = 2,
    kRaycastNormal = 4,
    kRaycastFaceIndex = 8,
    kRaycastDistance = 16,
    kRaycastUV = 32,
    kRaycastMaterial = 128,
    kRaycastAllHints = 0xFFFFFFFFu
};

// Which actors' shapes a scene query looks at; kinematic actors count as dynamic.
enum ShapesType : int
{
    kStaticShapes = 1,
    kDynamicShapes = 2,
    kAllShapes = 3
};

struct RaycastHit
{
    Shape* shape = nullptr;
    Vec3 worldImpact;
    Vec3 worldNormal;
    uint32_t faceID = 0;
    float distance = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint16_t materialIndex = 0;
    // The hint bits of what was filled in.
    uint32_t flags = 0;
};

// ---- Joints --------------------------------------------------------------------------------

enum JointType : int
{
    // One rotational degree of freedom about an axis.
    kJointRevolute = 0,
    // The distance between the two anchors within a range.
    kJointDistance = 1,
    // Six degrees of freedom, each locked, limited or free, with drives.
    kJointD6 = 2
};

// A joint is simulating from its creation until it breaks. A broken joint holds nothing; the
// scene releases it when the user notification lets it.
enum JointState : int
{
    kJointUnbound = 0,
    kJointSimulating = 1,
    kJointBroken = 2
};

enum JointFlag : uint32_t
{
    // The two jointed actors collide with each other.
    kJointCollisionEnabled = 1,
    kJointVisualization = 2
};

enum JointProjectionMode : int
{
    kJointProjectNone = 0,
    kJointProjectPointMinDistance = 1
};

// What two actors share through a joint. Slot i holds actor i, or null for the world; its
// anchor, axis and normal are in that actor's frame (the world's for null). Axes and normals
// are of unit length and perpendicular to each other. The joint breaks when the force or the
// torque it has to exert to hold exceeds the maximum.
class JointDesc
{
public:
    JointType GetType() const { return m_Type; }
    virtual bool IsValid() const;
    virtual ~JointDesc() = default;

    Actor* actor[2] = {nullptr, nullptr};
    Vec3 localNormal[2] = {Vec3{0.0f, 1.0f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f}};
    Vec3 localAxis[2] = {Vec3{0.0f, 0.0f, 1.0f}, Vec3{0.0f, 0.0f, 1.0f}};
    Vec3 localAnchor[2];
    float maxForce = FLT_MAX;
    float maxTorque = FLT_MAX;
    void* userData = nullptr;
    uint32_t jointFlags = kJointVisualization;

protected:
    explicit JointDesc(JointType type) : m_Type(type) {}

private:
    JointType m_Type;
};

// One end of a limit: the angle in radians, the restitution of a hit (0 to 1) and a hardness
// (0 to 1) that is kept and checked but changes nothing.
struct JointLimitDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 1.0f;
};

struct JointLimitPairDesc
{
    JointLimitDesc low;
    JointLimitDesc high;
};

// Drives the joint towards a velocity with at most the force; with free spin it only
// accelerates, never brakes what turns faster than the target.
struct MotorDesc
{
    float velTarget = FLT_MAX;
    float maxForce = 0.0f;
    int32_t freeSpin = 0;
};

enum RevoluteJointFlag : uint32_t
{
    kRevoluteLimitEnabled = 1,
    kRevoluteMotorEnabled = 2,
    kRevoluteSpringEnabled = 4
};

// A hinge about the axes of the two slots. Its angle is actor 0's turn about its axis relative
// to actor 1, measured between the two normals; the limits, the motor's velocity and the
// spring's target (SpringDesc::targetValue) are in that angle's radians. Angles are measured
// within half a turn either way: a limit beyond that acts at half a turn.
class RevoluteJointDesc : public JointDesc
{
public:
    RevoluteJointDesc() : JointDesc(kJointRevolute) {}
    bool IsValid() const override;

    JointLimitPairDesc limit;
    MotorDesc motor;
    SpringDesc spring;
    float projectionDistance = 1.0f;
    float projectionAngle = 0.0872f;
    JointProjectionMode projectionMode = kJointProjectNone;
    uint32_t flags = 0;
};

enum DistanceJointFlag : uint32_t
{
    kDistanceMaxEnabled = 1,
    kDistanceMinEnabled = 2,
    kDistanceSpringEnabled = 4
};

// Keeps the distance between the two anchors at most the maximum and at least the minimum, as
// far as the flags enable each end. With the spring the ends are soft: beyond one, the spring
// pulls the distance back and the damper slows it, never pushing it further out; the spring's
// target value is not used.
class DistanceJointDesc : public JointDesc
{
public:
    DistanceJointDesc() : JointDesc(kJointDistance) {}
    bool IsValid() const override;

    float maxDistance = 0.0f;
    float minDistance = 0.0f;
    SpringDesc spring;
    uint32_t flags = 0;
};

enum D6Motion : int
{
    kD6MotionLocked = 0,
    kD6MotionLimited = 1,
    kD6MotionFree = 2
};

enum D6DriveType : uint32_t
{
    // Towards the drive position or orientation.
    kD6DrivePosition = 1,
    // Towards the drive velocity.
    kD6DriveVelocity = 2
};

enum D6JointFlag : uint32_t
{
    // The slerp drive turns the whole rotation; the swing and twist drives rest.
    kD6SlerpDrive = 1
};

// A limit that may give: with a spring above 0 the spring and the damping push back beyond
// it (never further out); without one it stops the motion, a hit turned round by the
// restitution (0 to 1).
struct JointLimitSoftDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;

    bool IsValid() const;
};

struct JointLimitSoftPairDesc
{
    JointLimitSoftDesc low;
    JointLimitSoftDesc high;
};

// A drive: the spring pulls towards the target position (with the position bit), the damping
// towards the target velocity (with the velocity bit; towards rest otherwise), together never
// beyond the force limit.
struct JointDriveDesc
{
    uint32_t driveType = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = FLT_MAX;

    bool IsValid() const;
};

// Six degrees of freedom of actor 0's frame relative to actor 1's. A slot's frame is its
// anchor with the axes x (the axis), y (the normal) and z = x × y. The linear motions are the
// anchor of actor 0 from that of actor 1 along actor 1's x, y and z; the twist is the turn
// about actor 0's axis, swing 1 the axis turning about y and swing 2 about z. The limited
// linear motions share one limit, a distance from actor 1's anchor in their directions; the
// two limited swings make an elliptical cone (a swing limit at 0 holds that swing still), the
// twist has a low and a high end. Angles are radians: swing limits 0 to pi, twist ends -pi
// to pi. The drives pull the motion along x, y, z, the swing and the twist (or, with the
// slerp flag, the whole rotation) towards the drive's targets, given in actor 1's frame.
// Projection (point-min-distance) moves actor 0 (actor 1 when actor 0 cannot move) back
// where a locked joint holds it, once the anchors are farther apart than the projection
// distance or the frames turned further than the projection angle; it acts on the linear part
// when all three linear motions are locked, and on the rotation when all three angular ones
// are too. The gear ratio is kept and checked and drives nothing.
class D6JointDesc : public JointDesc
{
public:
    D6JointDesc() : JointDesc(kJointD6) {}
    bool IsValid() const override;

    D6Motion xMotion = kD6MotionFree;
    D6Motion yMotion = kD6MotionFree;
    D6Motion zMotion = kD6MotionFree;
    D6Motion swing1Motion = kD6MotionFree;
    D6Motion swing2Motion = kD6MotionFree;
    D6Motion twistMotion = kD6MotionFree;
    JointLimitSoftDesc linearLimit;
    JointLimitSoftDesc swing1Limit;
    JointLimitSoftDesc swing2Limit;
    JointLimitSoftPairDesc twistLimit;
    JointDriveDesc xDrive;
    JointDriveDesc yDrive;
    JointDriveDesc zDrive;
    JointDriveDesc swingDrive;
    JointDriveDesc twistDrive;
    JointDriveDesc slerpDrive;
    Vec3 drivePosition;
    Quat driveOrientation;
    Vec3 driveLinearVelocity;
    Vec3 driveAngularVelocity;
    JointProjectionMode projectionMode = kJointProjectNone;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    float gearRatio = 1.0f;
    uint32_t flags = 0;
};

// ---- Materials -----------------------------------------------------------------------------

enum MaterialFlag : uint32_t
{
    kMaterialFlagAnisotropic = 1,
    kMaterialFlagDisableFriction = 16,
    kMaterialFlagDisableStrongFriction = 32
};

enum CombineMode : int
{
    kCombineAverage = 0,
    kCombineMin = 1,
    kCombineMultiply = 2,
    kCombineMax = 3
};

// A surface. Where two shapes touch, each value is combined from the two materials by the
// larger of their two modes; static friction holds while the surfaces do not slide (slower
// than the sleep speed), dynamic friction acts while they do. An anisotropic material has
// the V frictions along its direction (in the shape's frame) and the others across it.
struct MaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    Vec3 anisotropyDirection{1.0f, 0.0f, 0.0f};
    float dynamicFrictionV = 0.0f;
    float staticFrictionV = 0.0f;
    uint32_t flags = 0;
    CombineMode frictionCombineMode = kCombineAverage;
    CombineMode restitutionCombineMode = kCombineAverage;

    bool IsValid() const;
};
} // namespace physkit
