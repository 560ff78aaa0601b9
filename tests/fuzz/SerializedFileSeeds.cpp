#include "tests/fuzz/SerializedFileSeeds.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/WorldParticleCollider.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/Runtime/Camera/CameraStoredForms.h"
#include "tests/Runtime/Camera/LightProbeStoredForms.h"
#include "tests/Runtime/Camera/LightStoredForms.h"
#include "tests/Runtime/Physics/JointStoredForms.h"
#include "tests/Runtime/Physics/PhysicsStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/common/StoredFormBuilder.h"
#include "tests/fuzz/AnimatorAssetSeeds.h"
#include "tests/fuzz/AudioSeeds.h"
#include "tests/fuzz/CanvasSeeds.h"
#include "tests/fuzz/ScriptEventHarness.h"
#include "tests/fuzz/NavigationSeeds.h"
#include "tests/fuzz/TerrainSeeds.h"

namespace
{
Ormel::GameObject* NewGameObject(const char* name)
{
    Object* object = CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault);
    object->SetName(name);
    return static_cast<Ormel::GameObject*>(object);
}

// A game object with a transform, and a loose one: local identifiers 1, 2 and 7.
void AddScene(SerializedFileWriter& writer)
{
    Ormel::GameObject* player = NewGameObject("Player");
    Ormel::Component* transform = CreateAndAddComponent(*player, kClassTransform, nullptr);
    Ormel::GameObject* loose = NewGameObject("Loose");
    writer.AddObject(1, *player);
    if (transform != nullptr)
        writer.AddObject(2, *transform);
    writer.AddObject(7, *loose);
    if (transform != nullptr)
        DeleteObject(transform);
    player->GetComponentListInternal().clear();
    DeleteObject(player);
    DeleteObject(loose);
}

// Appends the bytes of plain values to a stored form.
template <class T>
void Put(std::vector<uint8_t>& bytes, T value)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), data, data + sizeof(T));
}

// The physics manager's stored form: gravity, the default material, five kit values, the
// solver iteration count, the ray-cast flag with its padding, then the matrix rows.
std::vector<uint8_t> PhysicsManagerBytes(const float (&values)[8], int32_t solverIterations,
                                         const std::vector<uint32_t>& rows)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 3; ++i)
        Put(bytes, values[i]);
    Put(bytes, int32_t(0));
    Put(bytes, int32_t(0));
    for (int i = 3; i < 8; ++i)
        Put(bytes, values[i]);
    Put(bytes, solverIterations);
    Put(bytes, uint32_t(1));
    Put(bytes, (int32_t)rows.size());
    for (uint32_t row : rows)
        Put(bytes, row);
    return bytes;
}

// A rigid body's: its game object, three floats, three bytes and padding, two ints.
std::vector<uint8_t> RigidbodyBytes(float mass, float drag, float angularDrag, uint8_t interpolate, int32_t constraints)
{
    std::vector<uint8_t> bytes;
    Put(bytes, int32_t(0));
    Put(bytes, int32_t(0));
    Put(bytes, mass);
    Put(bytes, drag);
    Put(bytes, angularDrag);
    Put(bytes, uint8_t(1));
    Put(bytes, uint8_t(0));
    Put(bytes, interpolate);
    Put(bytes, uint8_t(0));
    Put(bytes, constraints);
    Put(bytes, int32_t(7));
    return bytes;
}

void AddStored(SerializedFileWriter& writer, LocalIdentifierInFile identifier, ClassID classID,
               const dynamic_array<uint8_t>& stored)
{
    writer.AddObjectData(identifier, classID, stored.data(), stored.size());
}

// The 2D physics classes with values no setter would take: not numbers, infinities, huge
// values, short and long layer matrices, flag bytes out of range, outline points and joint
// values that are not numbers or lie far out.
void AddPhysics2D(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredSettings2D settings;
    settings.gravity = Vector2f(nan, -infinity);
    settings.velocityIterations = 0;
    settings.positionIterations = -7;
    settings.velocityThreshold = nan;
    settings.maxTranslationSpeed = 1e30f;
    settings.minPenetrationForPenalty = 5.0f;
    settings.changeStopsCallbacks = 0x80;
    settings.layerCollisionMatrix = {0x1u, 0x0u};
    AddStored(writer, 1, kClassPhysics2DSettings, StoredPhysics2DSettings(settings));
    settings.layerCollisionMatrix.assign(40, 0x5u);
    AddStored(writer, 2, kClassPhysics2DSettings, StoredPhysics2DSettings(settings));
    AddStored(writer, 3, kClassPhysicsMaterial2D, StoredPhysicsMaterial2D("Slick", nan, -1.0f));
    StoredRigidbody2DValues body;
    body.mass = nan;
    body.linearDrag = -infinity;
    body.gravityScale = nan;
    body.fixedAngle = 0xFF;
    body.interpolate = 3;
    body.sleepingMode = 9;
    body.collisionDetection = 2;
    AddStored(writer, 4, kClassRigidbody2D, StoredRigidbody2D(0, body));
    AddStored(writer, 5, kClassBoxCollider2D, StoredBoxCollider2D(0, Vector2f(nan, 1e38f), Vector2f(infinity, 0.0f), true));
    AddStored(writer, 6, kClassCircleCollider2D, StoredCircleCollider2D(0, 2e6f, Vector2f(-infinity, nan)));
    AddStored(writer, 7, kClassEdgeCollider2D, StoredEdgeCollider2D(0, {Vector2f(nan, 0.0f), Vector2f(1e38f, -1e38f)}));
    AddStored(writer, 8, kClassPolygonCollider2D,
              StoredPolygonCollider2D(0, {{Vector2f(0.0f, 0.0f), Vector2f(infinity, 1.0f), Vector2f(1.0f, 1.0f)},
                                          {Vector2f(2e6f, 0.0f), Vector2f(0.0f, 2e6f), Vector2f(-2e6f, 0.0f)},
                                          {Vector2f(1.0f, 1.0f)}}));
    AddStored(writer, 9, kClassSpringJoint2D, StoredSpringJoint2D(0, -infinity, 3.0f, nan, Vector2f(nan, infinity)));
    AddStored(writer, 10, kClassDistanceJoint2D, StoredDistanceJoint2D(0, 0.0f, true, Vector2f(1e38f, nan)));
}

// The 3D colliders and physic materials with values no setter would take: not numbers,
// infinities, lengths past what squares to a float, negative sizes, flag bytes and combine
// modes out of range, a second friction direction that is not a number or huge, wheels with
// springs, travels and curves no kit would take or only just.
void AddColliders(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredMaterialValues broken;
    broken.name = "Broken";
    broken.dynamicFriction = nan;
    broken.staticFriction = infinity;
    broken.bounciness = 1e30f;
    broken.frictionCombine = 7;
    broken.bounceCombine = -1;
    broken.frictionDirection2 = Vector3f(nan, infinity, 1e30f);
    AddStored(writer, 1, kClassPhysicMaterial, StoredPhysicMaterial(broken));
    StoredMaterialValues huge;
    huge.name = "Huge";
    huge.dynamicFriction = 1e30f;
    huge.bounciness = -infinity;
    huge.frictionDirection2 = Vector3f(1e30f, 1e30f, 1e30f);
    huge.dynamicFriction2 = 1e38f;
    AddStored(writer, 2, kClassPhysicMaterial, StoredPhysicMaterial(huge));
    StoredColliderPart flags;
    flags.isTrigger = 0xFF;
    flags.enabled = 7;
    AddStored(writer, 3, kClassBoxCollider, StoredBoxCollider(flags, Vector3f(nan, infinity, 1e30f), Vector3f(1e30f, nan, 0.0f)));
    StoredColliderPart plain;
    AddStored(writer, 4, kClassBoxCollider, StoredBoxCollider(plain, Vector3f(-3.0f, 1e19f, 0.0f), Vector3f(-infinity, 0.0f, 0.0f)));
    AddStored(writer, 5, kClassSphereCollider, StoredSphereCollider(plain, 1e30f, Vector3f(infinity, 0.0f, 0.0f)));
    AddStored(writer, 6, kClassSphereCollider, StoredSphereCollider(flags, 1e18f, Vector3f(0.0f, 0.0f, 0.0f)));
    AddStored(writer, 7, kClassCapsuleCollider, StoredCapsuleCollider(plain, -infinity, nan, 1234567, Vector3f(0.0f, 0.0f, 0.0f)));
    AddStored(writer, 8, kClassCapsuleCollider, StoredCapsuleCollider(flags, 1e12f, -1e30f, -1, Vector3f(0.0f, 1e30f, 0.0f)));
    // Wheels: one that no kit would take, one it takes with a spring and a travel far too large.
    StoredWheelValues brokenWheel;
    brokenWheel.center = Vector3f(nan, 0.0f, infinity);
    brokenWheel.radius = nan;
    brokenWheel.mass = -infinity;
    brokenWheel.forward[0] = 5.0f;
    brokenWheel.sideways[4] = nan;
    brokenWheel.enabled = 9;
    AddStored(writer, 9, kClassWheelCollider, StoredWheelCollider(0, brokenWheel));
    StoredWheelValues hugeWheel;
    hugeWheel.radius = -2.0f;
    hugeWheel.suspensionDistance = 1e18f;
    hugeWheel.spring[0] = 1e30f;
    hugeWheel.spring[1] = 1e30f;
    hugeWheel.mass = 0.0f;
    hugeWheel.forward[4] = 1e30f;
    AddStored(writer, 10, kClassWheelCollider, StoredWheelCollider(0, hugeWheel));
}

// Mesh, ray and character colliders with values no setter would take: a mesh reference to
// nothing the file holds, flag bytes out of range, lengths, centres, sizes, slopes, steps and
// skins that are not numbers, huge or below zero.
void AddControllersAndMeshColliders(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredColliderPart flags;
    flags.isTrigger = 0xFF;
    flags.enabled = 5;
    StoredColliderPart plain;
    AddStored(writer, 1, kClassMeshCollider, StoredMeshCollider(flags, 0xFF, 0x7F, 12345));
    AddStored(writer, 2, kClassMeshCollider, StoredMeshCollider(plain, 0, 1, 0));
    AddStored(writer, 3, kClassRaycastCollider, StoredRaycastCollider(plain, Vector3f(nan, 1e30f, 0.0f), infinity));
    AddStored(writer, 4, kClassRaycastCollider, StoredRaycastCollider(flags, Vector3f(0.0f, 1e19f, 0.0f), -1e30f));
    StoredControllerValues broken;
    broken.height = nan;
    broken.radius = -infinity;
    broken.slopeLimit = nan;
    broken.stepOffset = -1.0f;
    broken.skinWidth = infinity;
    broken.minMoveDistance = nan;
    broken.center = Vector3f(nan, infinity, 0.0f);
    AddStored(writer, 5, kClassCharacterController, StoredCharacterController(0, broken));
    StoredControllerValues huge;
    huge.height = 1e30f;
    huge.radius = 1e19f;
    huge.slopeLimit = -720.0f;
    huge.stepOffset = 1e30f;
    huge.minMoveDistance = -5.0f;
    AddStored(writer, 6, kClassCharacterController, StoredCharacterController(0, huge));
}

// Hinge joints and a terrain collider with values no setter would take: anchors, axes, limits,
// motors and springs that are not numbers or are huge, break limits of zero, below it or not
// numbers, flag bytes out of range, and references to objects the file does not hold.
void AddJoints(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredHingeValues broken;
    broken.anchor = Vector3f(nan, 0.0f, infinity);
    broken.axis = Vector3f(nan, nan, nan);
    broken.autoConfigureConnectedAnchor = 0xFF;
    broken.connectedAnchor = Vector3f(-infinity, nan, 0.0f);
    broken.useSpring = broken.useMotor = broken.useLimits = 7;
    broken.spring[0] = nan;
    broken.motor[0] = infinity;
    broken.motor[1] = nan;
    broken.freeSpin = -3;
    broken.limits[0] = nan;
    broken.limits[3] = -infinity;
    broken.breakForce = nan;
    broken.enableCollision = 9;
    AddStored(writer, 1, kClassHingeJoint, StoredHingeJoint(0, broken));
    StoredHingeValues huge;
    huge.anchor = Vector3f(1e30f, -1e30f, 1e19f);
    huge.axis = Vector3f(1e30f, 0.0f, 1e30f);
    huge.useSpring = huge.useMotor = huge.useLimits = 1;
    huge.spring[0] = huge.spring[1] = 1e30f;
    huge.spring[2] = 1e30f;
    huge.motor[0] = 1e30f;
    huge.motor[1] = 1e38f;
    huge.limits[0] = -1e30f;
    huge.limits[1] = 1e30f;
    huge.limits[2] = 1e30f;
    huge.breakTorque = -1.0f;
    AddStored(writer, 2, kClassHingeJoint, StoredHingeJoint(0, huge));
    StoredHingeValues plain;
    plain.connectedBodySecond = 77;
    plain.anchor = Vector3f(0.0f, 0.5f, 0.0f);
    plain.useMotor = 1;
    plain.motor[0] = 90.0f;
    plain.motor[1] = 1e30f;
    plain.useLimits = 1;
    plain.limits[0] = 400.0f;
    plain.limits[1] = -720.0f;
    plain.limits[2] = 5.0f;
    plain.breakForce = 0.0f;
    AddStored(writer, 3, kClassHingeJoint, StoredHingeJoint(0, plain));
    StoredColliderPart flags;
    flags.isTrigger = 0xFF;
    flags.enabled = 3;
    AddStored(writer, 4, kClassTerrainCollider, StoredTerrainCollider(flags, 0, 55, 0xFF));
    // One the kit takes: drives, springs and bounces far beyond any use.
    StoredHingeValues wild;
    wild.anchor = Vector3f(0.0f, 1.0f, 0.0f);
    wild.axis = Vector3f(0.0f, 0.0f, 3.0f);
    wild.useSpring = wild.useMotor = wild.useLimits = 1;
    wild.spring[0] = wild.spring[1] = 1e30f;
    wild.spring[2] = -1e30f;
    wild.motor[0] = -1e30f;
    wild.motor[1] = 1e38f;
    wild.freeSpin = 1;
    wild.limits[0] = -1e30f;
    wild.limits[1] = 1e30f;
    wild.breakForce = 1e38f;
    AddStored(writer, 5, kClassHingeJoint, StoredHingeJoint(0, wild));
}

// Spring, fixed, character and configurable joints and constant forces with values no setter
// would take: limits, springs, dampers, drives and targets that are not numbers, infinite, huge
// or below zero, motions and modes out of range, flag bytes out of range, references to
// objects the file does not hold; and one of each the kit takes, with values far beyond use.
void AddJointKindsAndForces(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredSpringValues spring;
    spring.connectedBodySecond = 41;
    spring.anchor = Vector3f(nan, 1.0f, 0.0f);
    spring.spring = -infinity;
    spring.damper = nan;
    spring.minDistance = -5.0f;
    spring.maxDistance = 1e30f;
    spring.autoConfigureConnectedAnchor = 0xFE;
    AddStored(writer, 1, kClassSpringJoint, StoredSpringJoint(0, spring));
    StoredSpringValues wideSpring;
    wideSpring.spring = wideSpring.damper = 1e30f;
    wideSpring.minDistance = 1e18f;
    wideSpring.maxDistance = 0.0f;
    AddStored(writer, 2, kClassSpringJoint, StoredSpringJoint(0, wideSpring));
    StoredJointBase fixed;
    fixed.connectedBody = 9;
    fixed.breakForce = -infinity;
    fixed.breakTorque = nan;
    fixed.enableCollision = 0x80;
    AddStored(writer, 3, kClassFixedJoint, StoredFixedJoint(0, fixed));

    StoredCharacterValues character;
    character.axis = Vector3f(0.0f, 0.0f, 0.0f);
    character.swingAxis = Vector3f(nan, infinity, 0.0f);
    character.lowTwist = StoredSoftLimit{-1e30f, -1.0f, nan, -infinity};
    character.highTwist = StoredSoftLimit{nan, 2.0f, 1e30f, 1e30f};
    character.swing1 = StoredSoftLimit{720.0f, 0.5f, -3.0f, 0.0f};
    AddStored(writer, 4, kClassCharacterJoint, StoredCharacterJoint(0, character));
    StoredCharacterValues limb;
    limb.lowTwist = StoredSoftLimit{170.0f, 1.0f, 1e30f, 1e30f};
    limb.highTwist = StoredSoftLimit{-170.0f, 0.0f, 0.0f, 1e30f};
    limb.swing1 = StoredSoftLimit{180.0f, 1.0f, 1e30f, 0.0f};
    AddStored(writer, 5, kClassCharacterJoint, StoredCharacterJoint(0, limb));

    StoredConfigurableValues configurable;
    const int32_t motions[6] = {-1, 3, 0x7FFFFFFF, 1, 1, 2};
    std::copy(motions, motions + 6, configurable.motions);
    configurable.secondaryAxis = Vector3f(nan, 0.0f, 0.0f);
    configurable.linearLimit = StoredSoftLimit{-1.0f, nan, -2.0f, infinity};
    configurable.angularY = StoredSoftLimit{1e30f, 0.0f, 0.0f, 0.0f};
    configurable.xDrive = StoredDrive{-7, nan, -1.0f, -infinity};
    configurable.slerpDrive = StoredDrive{0x40, infinity, 1e30f, nan};
    configurable.targetPosition = Vector3f(infinity, nan, 1e30f);
    configurable.targetRotation[0] = nan;
    configurable.targetRotation[3] = 0.0f;
    configurable.targetAngularVelocity = Vector3f(-infinity, 0.0f, 0.0f);
    configurable.rotationDriveMode = -9;
    configurable.projectionMode = 77;
    configurable.projectionDistance = -1.0f;
    configurable.projectionAngle = nan;
    configurable.configuredInWorldSpace = 0xFF;
    configurable.swapBodies = 0x11;
    AddStored(writer, 6, kClassConfigurableJoint, StoredConfigurableJoint(0, configurable));
    StoredConfigurableValues driven;
    const int32_t some[6] = {1, 0, 2, 1, 1, 1};
    std::copy(some, some + 6, driven.motions);
    driven.linearLimit = StoredSoftLimit{1e18f, 1.0f, 1e30f, 1e30f};
    driven.lowAngularX = StoredSoftLimit{180.0f, 1.0f, 1e30f, 0.0f};
    driven.highAngularX = StoredSoftLimit{-180.0f, 0.0f, 0.0f, 1e30f};
    driven.angularY = StoredSoftLimit{0.0f, 0.0f, 0.0f, 0.0f};
    driven.angularZ = StoredSoftLimit{180.0f, 1.0f, 0.0f, 0.0f};
    driven.xDrive = driven.zDrive = driven.angularXDrive = driven.angularYZDrive = driven.slerpDrive =
        StoredDrive{3, 1e30f, 1e30f, 3.4028235e38f};
    driven.targetPosition = Vector3f(1e18f, -1e18f, 0.0f);
    driven.targetVelocity = Vector3f(1e18f, 0.0f, 0.0f);
    driven.targetAngularVelocity = Vector3f(1e18f, 1e18f, 1e18f);
    driven.rotationDriveMode = 1;
    driven.projectionMode = 1;
    driven.projectionDistance = 0.0f;
    driven.projectionAngle = 0.0f;
    driven.swapBodies = 1;
    driven.breakForce = 1e38f;
    AddStored(writer, 7, kClassConfigurableJoint, StoredConfigurableJoint(0, driven));

    StoredConstantForceValues force;
    force.enabled = 0xFF;
    force.force = Vector3f(nan, infinity, -infinity);
    force.relativeTorque = Vector3f(1e30f, nan, 0.0f);
    AddStored(writer, 8, kClassConstantForce, StoredConstantForce(0, force));
    StoredConstantForceValues huge;
    huge.force = huge.relativeForce = huge.torque = huge.relativeTorque = Vector3f(1e30f, -1e30f, 1e30f);
    AddStored(writer, 9, kClassConstantForce, StoredConstantForce(0, huge));
}

// Light probes as the baking tools write them, then damaged: a probe index past the probes,
// coefficients and hull rays shorter than the positions, neighbour cycles and neighbours past
// the table, matrices that are not numbers, and probes without cells.
void AddLightProbes(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const LightProbeFixture whole = MakeTetrahedronProbes();
    AddStored(writer, 1, kClassLightProbes, StoredLightProbes("Whole", whole));
    LightProbeFixture pastTheProbes = whole;
    pastTheProbes.tetrahedra[0].indices[2] = 4;
    pastTheProbes.tetrahedra[3].indices[0] = 0x7FFFFFFF;
    AddStored(writer, 2, kClassLightProbes, StoredLightProbes("Past the probes", pastTheProbes));
    LightProbeFixture shortCoefficients = whole;
    shortCoefficients.coefficients.resize_uninitialized(3);
    AddStored(writer, 3, kClassLightProbes, StoredLightProbes("Short coefficients", shortCoefficients));
    LightProbeFixture shortRays = whole;
    shortRays.hullRays.resize_uninitialized(1);
    AddStored(writer, 4, kClassLightProbes, StoredLightProbes("Short rays", shortRays));
    LightProbeFixture cycles = whole;
    for (size_t i = 0; i < cycles.tetrahedra.size(); ++i)
        for (int j = 0; j < 4; ++j)
            cycles.tetrahedra[i].neighbors[j] = j % 2 == 0 ? (int32_t)i : (int32_t)((i + 1) % cycles.tetrahedra.size());
    cycles.tetrahedra[2].neighbors[1] = -5;
    cycles.tetrahedra[4].neighbors[0] = 1000;
    AddStored(writer, 5, kClassLightProbes, StoredLightProbes("Cycles", cycles));
    LightProbeFixture notNumbers = whole;
    notNumbers.tetrahedra[0].matrix.Get(1, 1) = nan;
    notNumbers.tetrahedra[1].matrix.Get(0, 3) = nan;
    notNumbers.tetrahedra[2].indices[3] = -2;
    notNumbers.tetrahedra[2].matrix.Get(0, 3) = std::numeric_limits<float>::infinity();
    notNumbers.positions[3].x = nan;
    AddStored(writer, 6, kClassLightProbes, StoredLightProbes("Not numbers", notNumbers));
    LightProbeFixture noCells = whole;
    noCells.tetrahedra.clear();
    AddStored(writer, 7, kClassLightProbes, StoredLightProbes("No cells", noCells));
}

// Cameras whose planes, field of view, viewport and sizes are not numbers, infinite, huge or
// negative, with paths, flags and displays out of range; graphics settings whose shader list
// names files the reader has no reference to.
void AddCameras(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredCameraValues notNumbers;
    notNumbers.nearClip = nan;
    notNumbers.farClip = nan;
    notNumbers.fieldOfView = infinity;
    notNumbers.viewport = Rectf(nan, 0.0f, nan, 1.0f);
    notNumbers.background = ColorRGBAf(nan, -infinity, 1e30f, -1.0f);
    notNumbers.renderingPath = 99;
    AddStored(writer, 1, kClassCamera, StoredCamera(notNumbers));
    StoredCameraValues infinite;
    infinite.nearClip = -infinity;
    infinite.farClip = infinity;
    infinite.orthographic = 0xFF;
    infinite.orthographicSize = 0.0f;
    infinite.renderingPath = -7;
    infinite.targetDisplay = 0xFFFFFFFFu;
    infinite.hdr = 7;
    infinite.depth = nan;
    AddStored(writer, 2, kClassCamera, StoredCamera(infinite));
    StoredCameraValues huge;
    huge.viewport = Rectf(-1e30f, -1e30f, 1e30f * 3.0f, 1e38f);
    huge.fieldOfView = 1e30f;
    huge.farClip = 1e38f;
    huge.stereoSeparation = nan;
    huge.targetTexture = {5, 9};
    AddStored(writer, 3, kClassCamera, StoredCamera(huge));
    StoredCameraValues negative;
    negative.viewport = Rectf(0.5f, 0.5f, -2.0f, -1e-30f);
    negative.orthographic = 1;
    negative.orthographicSize = -infinity;
    AddStored(writer, 4, kClassCamera, StoredCamera(negative));
    AddStored(writer, 5, kClassGraphicsSettings, StoredGraphicsSettings({{0, 5}, {3, 1}, {0, 0}, {-1, -1}}));
    AddStored(writer, 6, kClassGraphicsSettings, StoredGraphicsSettings({}));
}

// LOD groups with more levels than a group keeps, heights and sizes that are not numbers,
// infinite or negative, renderer references that name nothing, an object of another class
// (the wind zone at 3, the group itself) or a file outside the table, an enabled byte out of
// range; wind zones of unknown modes with a radius of
// 0 or not a number; a portal and an area with bytes out of range and sizes that are not
// numbers; halos of sizes that are not numbers, infinite or negative, one naming a game object
// outside the table, and a halo layer with an enabled byte out of range.
void AddCameraComponents(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredLODGroupValues many;
    many.size = nan;
    many.transitionHeight = 1e30f;
    many.enabled = 7;
    const float heights[10] = {nan, infinity, -1.0f, 0.0f, 0.5f, 1e-30f, 0.25f, 2.0f, 0.1f, 0.05f};
    for (float height : heights)
        many.levels.push_back({height, {{0, 3}, {0, 77}, {9, 1}, {0, 1}}});
    AddStored(writer, 1, kClassLODGroup, StoredLODGroup(many));
    StoredLODGroupValues empty;
    empty.size = -infinity;
    empty.point[0] = nan;
    empty.transitionHeight = 0.5f;
    empty.enabled = 0;
    AddStored(writer, 2, kClassLODGroup, StoredLODGroup(empty));
    StoredWindZoneValues unknown;
    unknown.mode = 99;
    unknown.radius = 0.0f;
    unknown.main = nan;
    unknown.pulseFrequency = infinity;
    unknown.enabled = 5;
    AddStored(writer, 3, kClassWindZone, StoredWindZone(unknown));
    StoredWindZoneValues negative;
    negative.mode = -1;
    negative.radius = nan;
    negative.pulseMagnitude = 1e30f;
    AddStored(writer, 4, kClassWindZone, StoredWindZone(negative));
    const float center[3] = {nan, 0.0f, infinity};
    const float size[3] = {-1.0f, 1e30f, nan};
    AddStored(writer, 5, kClassOcclusionPortal, StoredOcclusionPortal(0, 9, center, size));
    AddStored(writer, 6, kClassOcclusionArea, StoredOcclusionArea(0, size, center, 0xFF));
    AddStored(writer, 7, kClassHalo, StoredHalo(0, 3, 0xFFFFFFFFu, nan));
    AddStored(writer, 8, kClassHalo, StoredHalo(0, 1, 0x80808080u, -infinity));
    AddStored(writer, 9, kClassHalo, StoredHalo(44, 1, 0u, 1e30f));
    AddStored(writer, 10, kClassHaloLayer, StoredBehaviour(0, 9));
}

// Flares of every layout kind and of negative and huge ones, image indices far past any atlas,
// sizes and colours that are not numbers, thousands of elements, an empty flare; lens flares naming a flare outside the table or of another class, with
// colours and speeds that are not numbers.
void AddFlares(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<StoredFlareElementValues> odd(4);
    odd[0].image = 0xFFFFFFFFu;
    odd[0].position = nan;
    odd[1].image = 123456789;
    odd[1].size = infinity;
    odd[1].rotate = 7;
    odd[2].color = ColorRGBAf(nan, -infinity, 1e30f, -1.0f);
    odd[2].zoom = 0;
    odd[3].useLightColor = 0;
    odd[3].size = -1e30f;
    const int32_t layouts[] = {0, 1, 2, 3, -5, 0x7FFFFFFF, (int32_t)0x80000000};
    LocalIdentifierInFile identifier = 1;
    for (int32_t layout : layouts)
        AddStored(writer, identifier++, kClassFlare, StoredFlare("Odd", layout, odd));
    std::vector<StoredFlareElementValues> many(5000);
    for (size_t i = 0; i < many.size(); ++i)
    {
        many[i].image = (uint32_t)i;
        many[i].position = (float)i * 0.001f;
        many[i].rotate = (uint8_t)(i & 1);
    }
    AddStored(writer, identifier++, kClassFlare, StoredFlare("Many", 4, many));
    AddStored(writer, identifier++, kClassFlare, StoredFlare("Empty", 0, {}, 0, 0));
    AddStored(writer, identifier++, kClassLensFlare,
              StoredLensFlare(0, {0, 3}, ColorRGBAf(nan, 1, 1, 1), infinity, nan, 0xFFFFFFFFu, 9));
    AddStored(writer, identifier++, kClassLensFlare,
              StoredLensFlare(0, {7, 1}, ColorRGBAf(1, 1, 1, 0), -1.0f, -infinity, 0u, 1));
    AddStored(writer, identifier++, kClassFlareLayer, StoredBehaviour(0, 2));
}

// Projectors whose planes, field of view, aspect and size are not numbers, infinite, zero,
// negative or crossed, with a material reference outside the table or of another class and an
// orthographic byte out of range.
void AddProjectors(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StoredProjectorValues notNumbers;
    notNumbers.nearClip = nan;
    notNumbers.farClip = nan;
    notNumbers.fieldOfView = nan;
    notNumbers.aspect = infinity;
    notNumbers.material = {5, 77};
    AddStored(writer, 1, kClassProjector, StoredProjector(notNumbers));
    StoredProjectorValues crossed;
    crossed.orthographic = 9;
    crossed.nearClip = 5.0f;
    crossed.farClip = 4.999f;
    crossed.orthographicSize = 0.0f;
    crossed.aspect = -1e-30f;
    crossed.material = {0, 1};
    AddStored(writer, 2, kClassProjector, StoredProjector(crossed));
    StoredProjectorValues huge;
    huge.nearClip = -1e30f;
    huge.farClip = infinity;
    huge.fieldOfView = 1e30f;
    huge.ignoreLayers = 0xFFFFFFFFu;
    AddStored(writer, 3, kClassProjector, StoredProjector(huge));
}

struct StoredRenderTextureValues
{
    const char* name = "Target";
    int32_t width = 256, height = 256, antiAliasing = 1, depthFormat = 2, colorFormat = 0;
    uint8_t mipMap = 0, generateMips = 1, srgb = 0;
    int32_t filterMode = 1, aniso = 1;
    float mipBias = 0.0f;
    int32_t wrapMode = 1;
};

// The name, then the render texture's fields in their stored order (depth before colour).
dynamic_array<uint8_t> StoredRenderTexture(const StoredRenderTextureValues& v)
{
    StoredFormBuilder stored;
    stored.String(v.name).Int(v.width).Int(v.height).Int(v.antiAliasing).Int(v.depthFormat).Int(v.colorFormat);
    stored.Byte(v.mipMap).Byte(v.generateMips).Byte(v.srgb).Align();
    stored.Int(v.filterMode).Int(v.aniso).Floats({v.mipBias}).Int(v.wrapMode);
    return stored.Bytes();
}

// Render textures of sizes no device makes (none, negative, a billion, not powers of two past
// the largest), anti-aliasing, depth and colour formats out of range, a depth texture asking
// for mip maps, settings out of their ranges.
void AddRenderTextures(SerializedFileWriter& writer)
{
    StoredRenderTextureValues none;
    none.width = none.height = 0;
    none.antiAliasing = 0;
    AddStored(writer, 1, kClassRenderTexture, StoredRenderTexture(none));
    StoredRenderTextureValues huge;
    huge.width = huge.height = 1 << 30;
    huge.antiAliasing = 1000;
    huge.depthFormat = 7;
    huge.colorFormat = 11;
    huge.mipMap = 1;
    AddStored(writer, 2, kClassRenderTexture, StoredRenderTexture(huge));
    StoredRenderTextureValues negative;
    negative.width = -5;
    negative.height = -100000;
    negative.antiAliasing = -3;
    negative.depthFormat = -1;
    negative.colorFormat = -3;
    AddStored(writer, 3, kClassRenderTexture, StoredRenderTexture(negative));
    StoredRenderTextureValues large;
    large.width = 30000;
    large.height = 20000;
    large.antiAliasing = 8;
    large.srgb = 0xFF;
    AddStored(writer, 4, kClassRenderTexture, StoredRenderTexture(large));
    StoredRenderTextureValues formats;
    formats.colorFormat = 99;
    formats.filterMode = 99;
    formats.wrapMode = 7;
    formats.aniso = -1;
    formats.mipBias = std::numeric_limits<float>::quiet_NaN();
    AddStored(writer, 5, kClassRenderTexture, StoredRenderTexture(formats));
    StoredRenderTextureValues depth;
    depth.width = 100;
    depth.height = 60;
    depth.colorFormat = 1;
    depth.depthFormat = 0;
    depth.mipMap = 1;
    depth.antiAliasing = 4;
    AddStored(writer, 6, kClassRenderTexture, StoredRenderTexture(depth));
}

Mesh* NewMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<uint32_t>& indices)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName(name);
    mesh->SetVertices(positions.data(), (uint32_t)positions.size());
    mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), 0, kPrimitiveTriangles, 0);
    return mesh;
}

// Meshes raw and compressed: a plain triangle, a skinned quad with every channel and a blend
// shape stored at compression 1, the same at 3, and one whose parts do not fit (its record is
// refused when read).
void AddMeshes(SerializedFileWriter& writer)
{
    const std::vector<Vector3f> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Mesh* triangle = NewMesh("Triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    writer.AddObject(1, *triangle);

    Mesh* skinned = NewMesh("Skinned", quad, {0, 1, 2, 0, 2, 3});
    const std::vector<Vector2f> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<ColorRGBA32> colors(4, ColorRGBA32(10, 200, 30, 255));
    const std::vector<Vector4f> tangents(4, Vector4f(1, 0, 0, -1));
    skinned->SetUV(0, uvs.data(), 4);
    skinned->SetUV(1, uvs.data(), 4);
    skinned->SetColors32(colors.data(), 4);
    skinned->SetTangents(tangents.data(), 4);
    skinned->RecalculateNormals();
    BoneInfluence influence;
    influence.weight[0] = 0.7f;
    influence.weight[1] = 0.3f;
    influence.boneIndex[1] = 1;
    skinned->GetSkin().resize_initialized(4, influence);
    Matrix4x4f pose;
    Matrix4x4SetTranslate(pose, Vector3f(0, 1, 2));
    skinned->GetBindPoses().resize_initialized(2, pose);
    BlendShapeData& shapes = skinned->GetBlendShapeData();
    BlendShapeVertex delta;
    delta.index = 3;
    delta.vertex = Vector3f(0, 0, 1);
    shapes.vertices.push_back(delta);
    shapes.shapes.resize_initialized(2, MeshBlendShape{0, 1, true, false});
    shapes.fullWeights.push_back(50);
    shapes.fullWeights.push_back(100);
    MeshBlendShapeChannel channel;
    channel.name.AssignCString("lift", kMemGeometry);
    channel.frameCount = 2;
    shapes.channels.push_back(channel);
    skinned->SetMeshCompression(1);
    writer.AddObject(2, *skinned);
    skinned->SetMeshCompression(3);
    writer.AddObject(3, *skinned);

    Mesh* damaged = NewMesh("Damaged", quad, {0, 1, 2});
    damaged->GetSubMeshes()[0].indexCount = 300;
    writer.AddObject(4, *damaged);

    for (Mesh* mesh : {triangle, skinned, damaged})
        DeleteObject(mesh);
}

// A renderer's stored form: on no game object, flags, lightmap index and tiling, materials,
// sub-mesh indices, batch root, probes and sorting.
struct StoredRendererValues
{
    uint8_t enabled = 1, lightmapIndex = 255;
    float tiling[4] = {1, 1, 0, 0};
    std::vector<int32_t> materialPaths;
    std::vector<uint32_t> subsetIndices;
    int32_t staticBatchRoot = 0;
    uint32_t sortingLayerID = 0;
    int16_t sortingOrder = 0;
};

StoredFormBuilder& PutRenderer(StoredFormBuilder& stored, const StoredRendererValues& v)
{
    stored.Reference().Byte(v.enabled).Byte(1).Byte(0).Byte(v.lightmapIndex);
    stored.Floats({v.tiling[0], v.tiling[1], v.tiling[2], v.tiling[3]});
    stored.Int((int32_t)v.materialPaths.size());
    for (int32_t path : v.materialPaths)
        stored.Reference(0, path);
    stored.Int((int32_t)v.subsetIndices.size());
    for (uint32_t index : v.subsetIndices)
        stored.UInt(index);
    stored.Reference(0, v.staticBatchRoot).Byte(1).Align().Reference().Align();
    stored.UInt(v.sortingLayerID).Byte((uint8_t)(v.sortingOrder & 0xFF)).Byte((uint8_t)((uint16_t)v.sortingOrder >> 8));
    return stored.Align();
}

dynamic_array<uint8_t> StoredRenderer(const StoredRendererValues& v)
{
    StoredFormBuilder stored;
    return PutRenderer(stored, v).Bytes();
}

// Mesh filters and mesh renderers around a two-part mesh: sub-mesh indices past its parts
// (7, the largest unsigned), more and fewer of them than materials, references to meshes,
// materials and batch roots the file does not hold, a tiling that is not a number and a
// lightmap index of 254.
void AddRenderers(SerializedFileWriter& writer)
{
    Mesh* mesh = NewMesh("TwoParts", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2});
    mesh->SetSubMeshCount(2, false);
    const uint32_t second[3] = {1, 2, 3};
    mesh->SetTriangles(second, 3, 1, kPrimitiveTriangles, 0);
    writer.AddObject(1, *mesh);
    DeleteObject(mesh);

    StoredRendererValues past;
    past.materialPaths = {0, 99};
    past.subsetIndices = {0, 7};
    past.sortingOrder = -3;
    AddStored(writer, 2, kClassMeshRenderer, StoredRenderer(past));
    StoredRendererValues huge;
    huge.materialPaths = {5};
    huge.subsetIndices = {0xFFFFFFFFu};
    huge.staticBatchRoot = 42;
    huge.tiling[0] = std::numeric_limits<float>::quiet_NaN();
    huge.lightmapIndex = 254;
    AddStored(writer, 3, kClassMeshRenderer, StoredRenderer(huge));
    StoredRendererValues fewer;
    fewer.materialPaths = {0, 0, 0};
    fewer.subsetIndices = {1};
    fewer.sortingLayerID = 0xDEADBEEF;
    AddStored(writer, 4, kClassMeshRenderer, StoredRenderer(fewer));
    StoredRendererValues more;
    more.enabled = 0xFF;
    more.subsetIndices = {3, 2, 1};
    AddStored(writer, 5, kClassMeshRenderer, StoredRenderer(more));

    StoredFormBuilder present, missing;
    present.Reference().Reference(0, 1);
    AddStored(writer, 6, kClassMeshFilter, present.Bytes());
    missing.Reference(0, 77).Reference(0, 1234);
    AddStored(writer, 7, kClassMeshFilter, missing.Bytes());
}

// A line renderer's stored form after the renderer's: the points, the widths, the two colours
// and the world-space byte.
dynamic_array<uint8_t> StoredLine(const std::vector<Vector3f>& points, float startWidth, float endWidth,
                                  uint8_t worldSpace)
{
    StoredFormBuilder stored;
    PutRenderer(stored, StoredRendererValues());
    stored.Int((int32_t)points.size());
    for (const Vector3f& point : points)
        stored.Floats({point.x, point.y, point.z});
    stored.Floats({startWidth, endWidth}).UInt(0xFF0000FFu).UInt(0x80FF0000u);
    return stored.Byte(worldSpace).Bytes();
}

// A trail renderer's: time, widths, five colours, minimum distance and the autodestruct byte.
dynamic_array<uint8_t> StoredTrail(float time, float startWidth, float endWidth, float minimumDistance,
                                   uint8_t autodestruct)
{
    StoredFormBuilder stored;
    PutRenderer(stored, StoredRendererValues());
    stored.Floats({time, startWidth, endWidth});
    for (uint32_t color : {0xFFFFFFFFu, 0u, 0x12345678u, 0xFFFFFFFFu, 0x00FFFFFFu})
        stored.UInt(color);
    return stored.Float(minimumDistance).Byte(autodestruct).Bytes();
}

// Line renderers of thousands of points, of points that are not numbers or huge, of one point
// and none, with widths that are not numbers and a world-space byte out of range; trail
// renderers whose time, widths and minimum distance are not numbers, infinite or negative, with
// an autodestruct byte out of range.
void AddStripRenderers(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<Vector3f> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back(Vector3f((float)i * 0.01f, (float)(i % 5), 10.0f));
    LocalIdentifierInFile identifier = 1;
    AddStored(writer, identifier++, kClassLineRenderer, StoredLine(many, 1.0f, 0.0f, 1));
    AddStored(writer, identifier++, kClassLineRenderer,
              StoredLine({{nan, 0, 0}, {1e30f, -infinity, 0}, {0, 0, 0}, {0, 0, 0}}, nan, infinity, 7));
    AddStored(writer, identifier++, kClassLineRenderer, StoredLine({{1, 2, 3}}, 1.0f, 1.0f, 0));
    AddStored(writer, identifier++, kClassLineRenderer, StoredLine({}, -1.0f, 1e30f, 0));
    AddStored(writer, identifier++, kClassTrailRenderer, StoredTrail(nan, nan, infinity, nan, 0xFF));
    AddStored(writer, identifier++, kClassTrailRenderer, StoredTrail(-infinity, -1.0f, 1e30f, -infinity, 1));
    AddStored(writer, identifier++, kClassTrailRenderer, StoredTrail(5.0f, 1.0f, 0.5f, 0.0f, 0));
}

// A text mesh's: on no game object, the text, three floats, anchor and alignment, the tab size,
// font size and style, the rich-text byte (padded), the font reference and the colour.
struct StoredTextMeshValues
{
    std::string text;
    float offsetZ = 0.0f, characterSize = 1.0f, lineSpacing = 1.0f, tabSize = 4.0f;
    int16_t anchor = 0, alignment = 0;
    int32_t fontSize = 0, fontStyle = 0, fontPath = 0;
    uint8_t richText = 1;
};

dynamic_array<uint8_t> StoredTextMesh(const StoredTextMeshValues& v)
{
    StoredFormBuilder stored;
    stored.Reference().String(v.text.c_str()).Floats({v.offsetZ, v.characterSize, v.lineSpacing});
    for (int16_t value : {v.anchor, v.alignment})
        stored.Byte((uint8_t)(value & 0xFF)).Byte((uint8_t)((uint16_t)value >> 8));
    stored.Float(v.tabSize).Int(v.fontSize).Int(v.fontStyle).Byte(v.richText).Align();
    return stored.Reference(0, v.fontPath).UInt(0x80FF40FFu).Bytes();
}

// Text meshes with empty, long (past what a mesh holds), malformed UTF-8 and rich texts, anchors
// and alignments out of range, sizes and spacings that are not numbers, infinite or negative,
// font sizes and styles far out, and a font reference the file does not hold.
void AddTextMeshes(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<StoredTextMeshValues> meshes(6);
    meshes[0].text = "";
    meshes[1].text = std::string(20000, 'W');
    meshes[2].text = "\xC3\x28 broken \xF0\x9F";
    meshes[2].anchor = 99;
    meshes[2].alignment = -7;
    meshes[3].text = "<b>bold</b>\n<size=999999>huge</size>\t<color=#zz>";
    meshes[3].characterSize = nan;
    meshes[3].lineSpacing = infinity;
    meshes[3].tabSize = nan;
    meshes[3].fontSize = 0x7FFFFFFF;
    meshes[3].fontStyle = -1;
    meshes[4].text = "tabs\t\t\tand\nlines\n\n";
    meshes[4].offsetZ = -infinity;
    meshes[4].characterSize = -1e30f;
    meshes[4].tabSize = -4.0f;
    meshes[4].anchor = 8;
    meshes[4].alignment = 2;
    meshes[4].richText = 0xFF;
    meshes[5].text = "font";
    meshes[5].fontPath = 4242;
    LocalIdentifierInFile identifier = 1;
    for (const StoredTextMeshValues& values : meshes)
        AddStored(writer, identifier++, kClassTextMesh, StoredTextMesh(values));
}

// A skinned mesh renderer's stored form after the renderer's: quality, the offscreen flag, the
// mesh, the bones, the weights, the root bone, the stored box and its dirty byte.
struct StoredSkinnedValues
{
    int32_t quality = 0;
    uint8_t updateWhenOffscreen = 0;
    int32_t meshPath = 0;
    std::vector<int32_t> bonePaths;
    std::vector<float> weights;
    int32_t rootPath = 0;
    float box[6] = {0, 0, 0, 1, 1, 1};
    uint8_t dirty = 1;
};

dynamic_array<uint8_t> StoredSkinnedRenderer(const StoredSkinnedValues& v)
{
    StoredRendererValues renderer;
    renderer.materialPaths = {0};
    dynamic_array<uint8_t> bytes = StoredRenderer(renderer);
    StoredFormBuilder stored;
    stored.Int(v.quality).Byte(v.updateWhenOffscreen).Align().Reference(0, v.meshPath);
    stored.Int((int32_t)v.bonePaths.size());
    for (int32_t path : v.bonePaths)
        stored.Reference(0, path);
    stored.Align().Int((int32_t)v.weights.size());
    for (float weight : v.weights)
        stored.Float(weight);
    stored.Reference(0, v.rootPath);
    for (float value : v.box)
        stored.Float(value);
    stored.Byte(v.dirty).Align();
    const dynamic_array<uint8_t>& tail = stored.Bytes();
    for (uint8_t byte : tail)
        bytes.push_back(byte);
    return bytes;
}

// Skinned meshes as the mesh's checks let them through (which refuse blend shapes and skins
// that do not fit): blend shapes without bones, an influence naming bone 9 of 2 bind poses, and
// a skin the loader refuses; renderers over them with qualities no kernel has, weights that are
// not numbers, huge or negative, more weights than channels, bones and roots the file does not
// hold, a box that is not a number and a dirty byte out of range.
void AddSkinnedMeshRenderers(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<Vector3f> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Mesh* mesh = NewMesh("Odd", quad, {0, 1, 2, 0, 2, 3});
    BoneInfluence influence;
    influence.weight[0] = 0.5f;
    influence.weight[1] = 0.5f;
    influence.boneIndex[1] = 1;
    mesh->GetSkin().resize_initialized(4, influence);
    Matrix4x4f pose;
    Matrix4x4SetIdentity(pose);
    mesh->GetBindPoses().resize_initialized(2, pose);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    BlendShapeVertex delta;
    delta.vertex = Vector3f(0, 0, 1);
    delta.index = 2;
    shapes.vertices.push_back(delta);
    delta.index = 3;
    shapes.vertices.push_back(delta);
    shapes.shapes.push_back(MeshBlendShape{0, 2, true, true});
    shapes.shapes.push_back(MeshBlendShape{1, 1, true, false});
    shapes.shapes.push_back(MeshBlendShape{0, 1, false, false});
    shapes.fullWeights.push_back(10.0f);
    shapes.fullWeights.push_back(50.0f);
    shapes.fullWeights.push_back(100.0f);
    const int32_t frames[][2] = {{0, 3}, {1, 2}, {2, 1}};
    for (const auto& frame : frames)
    {
        MeshBlendShapeChannel channel;
        channel.name.AssignCString("odd", kMemGeometry);
        channel.frameIndex = frame[0];
        channel.frameCount = frame[1];
        shapes.channels.push_back(channel);
    }
    // Each renderer follows the mesh it is drawn with.
    BlendShapeData blendOnly = shapes;
    Mesh* shapesOnly = NewMesh("Shapes", quad, {0, 1, 2, 0, 2, 3});
    shapesOnly->GetBlendShapeData() = blendOnly;
    writer.AddObject(1, *shapesOnly);
    DeleteObject(shapesOnly);
    StoredSkinnedValues plain;
    plain.meshPath = 1;
    plain.bonePaths = {0, 55};
    plain.weights = {50, 150, nan, -infinity, 1e30f, 75};
    AddStored(writer, 2, kClassSkinnedMeshRenderer, StoredSkinnedRenderer(plain));

    mesh->GetSkin()[3].boneIndex[0] = 9;
    writer.AddObject(3, *mesh);
    StoredSkinnedValues odd;
    odd.quality = 3;
    odd.updateWhenOffscreen = 9;
    odd.meshPath = 3;
    odd.weights = {infinity};
    odd.rootPath = 77;
    odd.box[0] = nan;
    odd.box[4] = -infinity;
    odd.dirty = 0;
    AddStored(writer, 4, kClassSkinnedMeshRenderer, StoredSkinnedRenderer(odd));

    mesh->GetSkin().resize_initialized(2);
    mesh->GetSkin()[0].boneIndex[0] = -1;
    writer.AddObject(5, *mesh);
    DeleteObject(mesh);
    StoredSkinnedValues shortSkin;
    shortSkin.quality = -7;
    shortSkin.meshPath = 5;
    shortSkin.bonePaths = {2, 2, 2};
    shortSkin.weights = std::vector<float>(40, 100.0f);
    AddStored(writer, 6, kClassSkinnedMeshRenderer, StoredSkinnedRenderer(shortSkin));
    StoredSkinnedValues noMesh;
    noMesh.quality = 2;
    noMesh.meshPath = 999;
    noMesh.updateWhenOffscreen = 1;
    AddStored(writer, 7, kClassSkinnedMeshRenderer, StoredSkinnedRenderer(noMesh));
}

// A shader's stored form: the text asset's name, text and path, the dependencies as (file,
// path) references, the baked byte and padding.
dynamic_array<uint8_t> StoredShader(const char* name, const char* text, std::initializer_list<int32_t> dependencies,
                                    uint8_t baked)
{
    StoredFormBuilder stored;
    stored.String(name).String(text).String("Assets/Shaders/x.shader");
    stored.Int((int32_t)dependencies.size());
    for (int32_t path : dependencies)
        stored.Reference(0, path);
    return stored.Byte(baked).Align().Bytes();
}

// The name map's: (file, path) references and names.
dynamic_array<uint8_t> StoredScriptMapper(std::initializer_list<std::pair<int32_t, const char*>> entries)
{
    StoredFormBuilder stored;
    stored.Int((int32_t)entries.size());
    for (const auto& [path, name] : entries)
        stored.Reference(0, path).String(name);
    return stored.Bytes();
}

// Shaders that parse, fall back to one another in a circle, use each other's passes and name
// dependencies the file does not hold, one that does not parse, one without text that depends
// on nothing and on itself, and a baked byte out of range; the name maps that find them, one
// naming a shader twice. Counts that run past the data come from the cut and changed copies.
void AddShaders(SerializedFileWriter& writer)
{
    AddStored(writer, 1, kClassShader,
              StoredShader("A", R"(Shader "Seed/A" { Properties { _Color ("C", Color) = (1,1,1,1) }
                  SubShader { Pass { Name "P" Color [_Color] } } Fallback "Seed/B" })",
                           {2, 9}, 0));
    AddStored(writer, 2, kClassShader,
              StoredShader("B", R"(Shader "Seed/B" { SubShader { UsePass "Seed/A/P" } SubShader { Pass { } }
                  Dependency "Base" = "Seed/A" Fallback "Seed/A" })",
                           {1}, 1));
    AddStored(writer, 3, kClassShader, StoredShader("Broken", R"(Shader "Seed/Broken" { SubShader { Pass { ZTest } } })", {}, 7));
    AddStored(writer, 4, kClassShader, StoredShader("Empty", "", {0, 4}, 0));
    AddStored(writer, 5, kClassScriptMapper, StoredScriptMapper({{1, "Seed/A"}, {2, "Seed/B"}, {3, "Seed/Broken"}}));
    AddStored(writer, 6, kClassScriptMapper, StoredScriptMapper({{2, "Seed/B"}, {2, "Seed/A"}, {0, ""}}));
}

// A material's stored form: name, shader reference, keywords, custom queue, then the three
// maps as (name, value) entries; the counts given may be larger than the entries that follow.
struct StoredMaterialForm
{
    const char* name = "Material";
    int32_t shaderPath = 0;
    std::vector<const char*> keywords;
    int32_t customQueue = -1;
    int32_t texEnvCount = -1;
    std::vector<std::pair<const char*, std::pair<int32_t, int32_t>>> texEnvs;
    int32_t floatCount = -1;
    std::vector<std::pair<const char*, float>> floats;
    std::vector<std::pair<const char*, ColorRGBAf>> colors;
};

dynamic_array<uint8_t> StoredMaterial(const StoredMaterialForm& form)
{
    StoredFormBuilder stored;
    stored.String(form.name).Reference(0, form.shaderPath).Int((int32_t)form.keywords.size());
    for (const char* keyword : form.keywords)
        stored.String(keyword);
    stored.Int(form.customQueue);
    stored.Int(form.texEnvCount >= 0 ? form.texEnvCount : (int32_t)form.texEnvs.size());
    for (const auto& [name, texture] : form.texEnvs)
        stored.String(name).Reference(texture.first, texture.second).Floats({2, 2, 0.5f, 0.5f});
    stored.Int(form.floatCount >= 0 ? form.floatCount : (int32_t)form.floats.size());
    for (const auto& [name, value] : form.floats)
        stored.String(name).Float(value);
    stored.Int((int32_t)form.colors.size());
    for (const auto& [name, color] : form.colors)
        stored.String(name).Floats({color.r, color.g, color.b, color.a});
    return stored.Bytes();
}

// A compute shader's: one kernel binding the given number of textures, then the constant
// buffers of the given sizes.
dynamic_array<uint8_t> StoredComputeShader(int32_t textureCount, std::initializer_list<int32_t> bufferSizes,
                                           int32_t kernelCount = 1)
{
    StoredFormBuilder stored;
    stored.String("Compute").Int(kernelCount);
    stored.String("CSMain").Int(1).String("Params").Int(0);
    stored.Int(textureCount);
    for (int32_t i = 0; i < textureCount; ++i)
        stored.String("_Tex").Int(i);
    stored.Int(1).Int(3).Int(1);  // one built-in sampler
    stored.Int(0).Int(0);         // no input or output buffers
    stored.Int(3).Byte(1).Byte(2).Byte(3).Align();
    stored.Int((int32_t)bufferSizes.size());
    for (int32_t size : bufferSizes)
        stored.String("Params").Int(size).Int(1).String("_Speed").Int(0).Int(0).Int(1).Int(1).Int(1);
    return stored.Bytes();
}

// Materials with duplicate names in every map, keywords the table must refuse, a shader and
// textures the file does not hold, and names that are empty; compute shaders beyond the
// runtime records and with negative and huge buffer sizes, refused when loaded; and the
// shader the materials name.
void AddMaterials(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AddStored(writer, 1, kClassShader,
              StoredShader("Cutout", R"(Shader "Seed/Cutout" { Properties { _MainTex ("B", 2D) = "white" {}
                  _Color ("C", Color) = (1,1,1,1) _Cutoff ("A", Range(0,1)) = 0.5 }
                  SubShader { Pass { Blend [_Cutoff] Zero } } })",
                           {}, 1));

    StoredMaterialForm duplicates;
    duplicates.name = "Duplicates";
    duplicates.shaderPath = 1;
    duplicates.keywords = {"LIGHTMAP_ON", "LIGHTMAP_ON", ""};
    duplicates.customQueue = 3000;
    duplicates.texEnvs = {{"_MainTex", {0, 9}}, {"_MainTex", {0, 1}}, {"", {0, 7}}};
    duplicates.floats = {{"_Cutoff", 0.25f}, {"_Cutoff", nan}, {"_SquashAmount", 1e30f}};
    duplicates.colors = {{"_Color", ColorRGBAf(nan, -1, 2, 0.5f)}, {"_Color", ColorRGBAf(0, 0, 0, 0)}};
    AddStored(writer, 2, kClassMaterial, StoredMaterial(duplicates));

    StoredMaterialForm missing;
    missing.name = "MissingShader";
    missing.shaderPath = 44;
    missing.customQueue = std::numeric_limits<int32_t>::min();
    missing.texEnvs = {{"_MainTex", {0, 1}}};
    AddStored(writer, 3, kClassMaterial, StoredMaterial(missing));

    StoredMaterialForm many;
    many.name = "ManyKeywords";
    many.shaderPath = 1;
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (int i = 0; i < 80; ++i)
            list.push_back("SEED_KEYWORD_" + std::to_string(i));
        return list;
    }();
    for (const std::string& keyword : names)
        many.keywords.push_back(keyword.c_str());
    AddStored(writer, 4, kClassMaterial, StoredMaterial(many));

    AddStored(writer, 10, kClassComputeShader, StoredComputeShader(2, {16, 48}));
    AddStored(writer, 11, kClassComputeShader, StoredComputeShader(17, {16}));
    AddStored(writer, 12, kClassComputeShader, StoredComputeShader(1, {-16, 48}));
    AddStored(writer, 13, kClassComputeShader, StoredComputeShader(1, {std::numeric_limits<int32_t>::max(), 64}));
}

// Materials and compute shaders whose counts run far past their data, are negative, or whose
// records are cut short, beside one that reads.
void AddDamagedMaterials(SerializedFileWriter& writer)
{
    StoredMaterialForm huge;
    huge.name = "Huge";
    huge.texEnvCount = std::numeric_limits<int32_t>::max();
    huge.texEnvs = {{"_MainTex", {0, 0}}};
    AddStored(writer, 1, kClassMaterial, StoredMaterial(huge));

    StoredMaterialForm negative;
    negative.name = "Negative";
    negative.floatCount = -5;
    negative.floats = {{"_Cutoff", 1}};
    AddStored(writer, 2, kClassMaterial, StoredMaterial(negative));

    StoredMaterialForm whole;
    whole.name = "Whole";
    whole.floats = {{"_Cutoff", 1}, {"_Cutoff", 2}};
    dynamic_array<uint8_t> cut = StoredMaterial(whole);
    AddStored(writer, 3, kClassMaterial, cut);
    cut.resize_uninitialized(cut.size() / 2);
    AddStored(writer, 4, kClassMaterial, cut);

    AddStored(writer, 10, kClassComputeShader, StoredComputeShader(1, {}, std::numeric_limits<int32_t>::max()));
    dynamic_array<uint8_t> shortShader = StoredComputeShader(2, {16});
    shortShader.resize_uninitialized(shortShader.size() - 6);
    AddStored(writer, 11, kClassComputeShader, shortShader);
}

// Lights, render settings and lightmap settings no setter would make: types past area and
// below spot, colours and ranges that are not numbers, infinite and huge values, references
// to nothing and a lightmap list longer than renderers can name.
void AddLights(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    LocalIdentifierInFile identifier = 1;
    for (const StoredLightValues& light : DamagedStoredLights())
        AddStored(writer, identifier++, kClassLight, StoredLight(light));

    StoredRenderSettingsValues fog;
    fog.fog = 0xFF;
    fog.fogMode = 17;
    fog.fogDensity = nan;
    fog.linearFogStart = infinity;
    fog.ambient = ColorRGBAf(nan, -infinity, 1e30f, -1.0f);
    fog.haloStrength = nan;
    fog.spotCookie = {7, 7};
    AddStored(writer, 10, kClassRenderSettings, StoredRenderSettings(fog));

    StoredLightmapSettingsValues odd;
    odd.count = 2;
    odd.entries = {{{0, 5}, {0, 6}}, {{2, 1}, {-1, -1}}};
    odd.mode = -5;
    AddStored(writer, 11, kClassLightmapSettings, StoredLightmapSettings(odd));
    // More lightmaps than renderers can name.
    StoredLightmapSettingsValues many;
    many.count = 300;
    many.entries.assign(300, {{0, 1}, {0, 2}});
    many.mode = 1;
    many.useDualLightmapsInForward = 0x80;
    AddStored(writer, 12, kClassLightmapSettings, StoredLightmapSettings(many));
}

struct StoredGUITextValues
{
    std::string text = "GUI";
    int16_t anchor = 0, alignment = 0;
    float offsetX = 0.0f, offsetY = 0.0f, lineSpacing = 1.0f, tabSize = 4.0f;
    int32_t fontSize = 0, fontStyle = 0;
    uint32_t color = 0xFFFFFFFFu;
    uint8_t pixelCorrect = 1, richText = 1;
};

// The behaviour's fields, then the text's in their stored order, no padding after the last byte.
dynamic_array<uint8_t> StoredGUIText(const StoredGUITextValues& v)
{
    StoredFormBuilder stored;
    stored.Reference(0, 0).Byte(1).Align();
    stored.Int((int32_t)v.text.size());
    for (char c : v.text)
        stored.Byte((uint8_t)c);
    stored.Align();
    uint32_t anchorAndAlignment = (uint16_t)v.anchor | ((uint32_t)(uint16_t)v.alignment << 16);
    stored.UInt(anchorAndAlignment).Floats({v.offsetX, v.offsetY, v.lineSpacing, v.tabSize});
    stored.Reference(0, 7).Reference(0, 0).Int(v.fontSize).Int(v.fontStyle).UInt(v.color);
    stored.Byte(v.pixelCorrect).Byte(v.richText);
    return stored.Bytes();
}

dynamic_array<uint8_t> StoredGUITexture(int32_t texturePath, std::initializer_list<float> colorAndInset,
                                        std::initializer_list<int32_t> borders)
{
    StoredFormBuilder stored;
    stored.Reference(0, 0).Byte(1).Align().Reference(0, texturePath).Floats(colorAndInset);
    for (int32_t border : borders)
        stored.Int(border);
    return stored.Bytes();
}

// GUI texts whose text is not UTF-8, long, or full of line breaks and tabs, with anchors and
// alignments out of range, spacing and offsets that are not numbers and sizes and styles no
// font has; GUI textures naming missing textures with colours and insets that are not numbers
// and borders far beyond any texture; a GUI layer.
void AddGUIElements(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    LocalIdentifierInFile identifier = 1;
    StoredGUITextValues invalid;
    invalid.text = "ok \xC3\x28 \xED\xA0\x80 \xF4\x90\x80\x80 \xFF";
    invalid.anchor = -1;
    invalid.alignment = 9;
    AddStored(writer, identifier++, kClassGUIText, StoredGUIText(invalid));
    StoredGUITextValues longText;
    longText.text.assign(3000, 'W');
    for (size_t i = 0; i < longText.text.size(); i += 97)
        longText.text[i] = i % 2 == 0 ? '\n' : '\t';
    longText.anchor = 32767;
    longText.alignment = -32768;
    longText.pixelCorrect = 0;
    AddStored(writer, identifier++, kClassGUIText, StoredGUIText(longText));
    StoredGUITextValues wild;
    wild.text = "\t\t\n\n<b>x</b>\xF0\x9F\x98\x80";
    wild.anchor = 4;
    wild.alignment = 1;
    wild.offsetX = nan;
    wild.offsetY = infinity;
    wild.lineSpacing = nan;
    wild.tabSize = -infinity;
    wild.fontSize = -5;
    wild.fontStyle = 0x7FFFFFFF;
    wild.pixelCorrect = 0xFF;
    wild.richText = 7;
    AddStored(writer, identifier++, kClassGUIText, StoredGUIText(wild));
    StoredGUITextValues huge;
    huge.anchor = 8;
    huge.alignment = 2;
    huge.lineSpacing = 1e30f;
    huge.tabSize = 1e-30f;
    huge.fontSize = 0x7FFFFFFF;
    AddStored(writer, identifier++, kClassGUIText, StoredGUIText(huge));
    AddStored(writer, identifier++, kClassGUITexture,
              StoredGUITexture(77, {nan, 1.0f, -1.0f, infinity, nan, -infinity, 1e30f, -1e30f}, {0, 0, 0, 0}));
    AddStored(writer, identifier++, kClassGUITexture,
              StoredGUITexture(0, {0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 64.0f, 64.0f},
                               {0x7FFFFFFF, -0x7FFFFFFF - 1, -1, 1 << 30}));
    AddStored(writer, identifier++, kClassGUILayer, StoredBehaviour(0, 3));
}

// The legacy particles: an ellipsoid emitter with its animator and world collider on one game
// object (local identifiers 1 to 5), and a mesh emitter naming a mesh of the file (6 and 7),
// with values no scene would hold (huge rates, sizes not numbers, a bounce of infinity).
void AddLegacyParticles(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Ormel::GameObject* smoke = NewGameObject("Smoke");
    Ormel::Component* transform = CreateAndAddComponent(*smoke, kClassTransform, nullptr);
    auto* ellipsoid = static_cast<EllipsoidParticleEmitter*>(CreateAndAddComponent(*smoke, kClassEllipsoidParticleEmitter, nullptr));
    auto* animator = static_cast<ParticleAnimator*>(CreateAndAddComponent(*smoke, kClassParticleAnimator, nullptr));
    auto* collider = static_cast<WorldParticleCollider*>(CreateAndAddComponent(*smoke, kClassWorldParticleCollider, nullptr));
    auto* renderer = static_cast<ParticleRenderer*>(CreateAndAddComponent(*smoke, kClassParticleRenderer, nullptr));
    ellipsoid->SetMaxEmission(1e30f);
    ellipsoid->SetSizes(nan, infinity);
    ellipsoid->SetEllipsoid(Vector3f(nan, -1, 1e30f));
    ellipsoid->SetMinEmitterRange(-3.0f);
    ellipsoid->SetOneShot(true);
    animator->SetSizeGrow(-infinity);
    animator->SetForces(Vector3f(nan, 0, 0), Vector3f(infinity, 0, 0));
    animator->SetAutodestruct(true);
    collider->SetBounceFactor(infinity);
    collider->SetCollisionEnergyLoss(nan);
    collider->SetCollidesWith(0x80000001u);
    collider->SetSendCollisionMessage(true);
    collider->SetMinKillVelocity(-2.0f);
    // A mode past the last, a sheet of 2^32 tiles, sizes and cycles that are no numbers.
    renderer->SetRenderMode(9);
    renderer->SetMaxParticleSize(nan);
    renderer->SetLengthScale(1e30f);
    renderer->SetVelocityScale(nan);
    renderer->GetUVAnimation().xTile = 1 << 16;
    renderer->GetUVAnimation().yTile = 1 << 16;
    renderer->GetUVAnimation().cycles = -infinity;
    renderer->SetMaterialCount(1);
    writer.AddObject(1, *smoke);
    Ormel::Component* const components[4] = {transform, ellipsoid, animator, collider};
    for (LocalIdentifierInFile identifier = 2; identifier < 6; ++identifier)
        writer.AddObject(identifier, *components[identifier - 2]);

    Mesh* strip = NewMesh("Strip", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    auto* meshEmitter = static_cast<MeshParticleEmitter*>(
        CreateObjectOfClass(kClassMeshParticleEmitter, 0, kMemBaseObject, kCreateObjectDefault));
    meshEmitter->SetMesh(PPtr<Mesh>(strip));
    meshEmitter->SetSystematic(true);
    meshEmitter->SetInterpolateTriangles(true);
    meshEmitter->SetNormalVelocity(nan, 1e30f);
    writer.AddObject(6, *strip);
    writer.AddObject(7, *meshEmitter);
    writer.AddObject(8, *renderer);

    DeleteObject(renderer);
    for (Ormel::Component* component : components)
        DeleteObject(component);
    smoke->GetComponentListInternal().clear();
    DeleteObject(smoke);
    DeleteObject(meshEmitter);
    DeleteObject(strip);
}

dynamic_array<uint8_t> Finish(const SerializedFileWriter& writer)
{
    dynamic_array<uint8_t> bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}
}

SerializedFileSeeds MakeDamagedSerializedFiles()
{
    SerializedFileSeeds files;
    SerializedFileWriter materials;
    AddDamagedMaterials(materials);
    files.emplace_back("materials_damaged", Finish(materials));
    SerializedFileWriter audio;
    AddDamagedAudio(audio);
    files.emplace_back("audio_damaged", Finish(audio));
    return files;
}

SerializedFileSeeds MakeSerializedFileSeeds()
{
    SerializedFileSeeds seeds;

    SerializedFileWriter single;
    Ormel::GameObject* named = NewGameObject("abc");
    single.AddObject(1, *named);
    DeleteObject(named);
    seeds.emplace_back("gameobject", Finish(single));

    SerializedFileWriter scene;
    AddScene(scene);
    ExternalReference shared;
    shared.pathName = "sharedassets0.assets";
    shared.type = 2;
    shared.guid.data[0] = 0x01020304;
    scene.AddExternalReference(shared);
    seeds.emplace_back("scene", Finish(scene));

    SerializedFileWriter old;
    old.SetFormatVersion(8);
    AddScene(old);
    old.AddExternalReference(shared);
    seeds.emplace_back("format8", Finish(old));

    SerializedFileWriter wide;
    wide.SetWideLocalIdentifiers(true);
    AddScene(wide);
    seeds.emplace_back("wide", Finish(wide));

    SerializedFileWriter bigEndian;
    bigEndian.SetBigEndianMetadata(true);
    AddScene(bigEndian);
    seeds.emplace_back("bigendian", Finish(bigEndian));

    // 3D physics settings and bodies whose values are not numbers, huge, or out of range,
    // and layer matrices shorter and longer than 32 rows.
    SerializedFileWriter physics;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    const float damaged[8] = {huge, nan, -std::numeric_limits<float>::infinity(), nan, huge, -1.0f, nan, huge};
    std::vector<uint8_t> manager = PhysicsManagerBytes(damaged, 500, {0xFFFFFFFFu, 0xFFFFFFF7u, 0u});
    physics.AddObjectData(1, kClassPhysicsManager, manager.data(), manager.size());
    const float plain[8] = {0.0f, -9.81f, 0.0f, 2.0f, 0.15f, 0.14f, 7.0f, 0.01f};
    std::vector<uint8_t> longMatrix = PhysicsManagerBytes(plain, 0, std::vector<uint32_t>(40, 0x0F0F0F0Fu));
    physics.AddObjectData(2, kClassPhysicsManager, longMatrix.data(), longMatrix.size());
    std::vector<uint8_t> body = RigidbodyBytes(nan, huge, -1.0f, 9, -1);
    physics.AddObjectData(3, kClassRigidbody, body.data(), body.size());
    std::vector<uint8_t> heavy = RigidbodyBytes(huge, nan, std::numeric_limits<float>::infinity(), 2, 8);
    physics.AddObjectData(4, kClassRigidbody, heavy.data(), heavy.size());
    seeds.emplace_back("physics", Finish(physics));

    SerializedFileWriter physics2D;
    AddPhysics2D(physics2D);
    seeds.emplace_back("physics2d", Finish(physics2D));

    SerializedFileWriter colliders;
    AddColliders(colliders);
    seeds.emplace_back("colliders", Finish(colliders));

    SerializedFileWriter meshes;
    AddMeshes(meshes);
    seeds.emplace_back("meshes", Finish(meshes));

    // Script behaviours whose events name methods that exist and that do not, types that
    // resolve to nothing, no target, mode 99.
    seeds.emplace_back("events", fuzzevents::MakeEventFileSeed());
    // Behaviours holding GUI styles with hostile stored values.
    seeds.emplace_back("gui_styles", fuzzevents::MakeStyleFileSeed());
    seeds.emplace_back("gui_skins", fuzzevents::MakeSkinFileSeed());
    // UI kit atlases with hostile sprite records and legacy records.
    seeds.emplace_back("ui_atlases", fuzzevents::MakeAtlasFileSeed());
    // Atlas and engine sprite widgets with hostile stored values.
    seeds.emplace_back("ui_sprites", fuzzevents::MakeSpriteWidgetFileSeed());
    // UI kit fonts with hostile sizes, glyphs, kerning lists and symbols.
    seeds.emplace_back("ui_fonts", fuzzevents::MakeFontFileSeed());

    SerializedFileWriter joints;
    AddJoints(joints);
    seeds.emplace_back("joints", Finish(joints));

    SerializedFileWriter jointKinds;
    AddJointKindsAndForces(jointKinds);
    seeds.emplace_back("joint_kinds", Finish(jointKinds));

    SerializedFileWriter cameras;
    AddCameras(cameras);
    seeds.emplace_back("cameras", Finish(cameras));

    SerializedFileWriter controllers;
    AddControllersAndMeshColliders(controllers);
    seeds.emplace_back("controllers", Finish(controllers));

    SerializedFileWriter cameraComponents;
    AddCameraComponents(cameraComponents);
    seeds.emplace_back("camera_components", Finish(cameraComponents));

    SerializedFileWriter lightProbes;
    AddLightProbes(lightProbes);
    seeds.emplace_back("light_probes", Finish(lightProbes));

    SerializedFileWriter flares;
    AddFlares(flares);
    seeds.emplace_back("flares", Finish(flares));

    SerializedFileWriter projectors;
    AddProjectors(projectors);
    seeds.emplace_back("projectors", Finish(projectors));

    SerializedFileWriter skinnedRenderers;
    AddSkinnedMeshRenderers(skinnedRenderers);
    seeds.emplace_back("skinned_renderers", Finish(skinnedRenderers));

    SerializedFileWriter renderTextures;
    AddRenderTextures(renderTextures);
    seeds.emplace_back("render_textures", Finish(renderTextures));

    SerializedFileWriter shaders;
    AddShaders(shaders);
    seeds.emplace_back("shaders", Finish(shaders));

    SerializedFileWriter renderers;
    AddRenderers(renderers);
    seeds.emplace_back("renderers", Finish(renderers));

    SerializedFileWriter strips;
    AddStripRenderers(strips);
    seeds.emplace_back("strip_renderers", Finish(strips));

    SerializedFileWriter textMeshes;
    AddTextMeshes(textMeshes);
    seeds.emplace_back("text_meshes", Finish(textMeshes));

    SerializedFileWriter lights;
    AddLights(lights);
    seeds.emplace_back("lights", Finish(lights));

    SerializedFileWriter materials;
    AddMaterials(materials);
    seeds.emplace_back("materials", Finish(materials));

    SerializedFileWriter gui;
    AddGUIElements(gui);
    seeds.emplace_back("gui", Finish(gui));

    SerializedFileWriter audio;
    AddAudioSeeds(audio);
    seeds.emplace_back("audio", Finish(audio));

    SerializedFileWriter canvases;
    AddCanvasObjects(canvases);
    seeds.emplace_back("canvases", Finish(canvases));

    SerializedFileWriter terrains;
    AddTerrainData(terrains);
    seeds.emplace_back("terrains", Finish(terrains));
    SerializedFileWriter legacyParticles;
    AddLegacyParticles(legacyParticles);
    seeds.emplace_back("legacy_particles", Finish(legacyParticles));
    SerializedFileWriter animatorAssets;
    AddAnimatorAssetSeeds(animatorAssets);
    seeds.emplace_back("animator_assets", Finish(animatorAssets));
    SerializedFileWriter navigation;
    AddNavigationSeeds(navigation);
    seeds.emplace_back("navigation", Finish(navigation));
    return seeds;
}

std::vector<Object*> ReadSeed(const char* seedName)
{
    std::vector<Object*> objects;
    // Made once for the program: making them all takes seconds under the sanitizers.
    static const SerializedFileSeeds s_Seeds = MakeSerializedFileSeeds();
    for (const auto& [name, bytes] : s_Seeds)
        if (name == seedName)
        {
            const uint8_t* block = bytes.data();
            SerializedFile file;
            if (!file.OpenFromMemoryBlocks(&block, bytes.size(), 0, 0))
                return objects;
            dynamic_array<LocalIdentifierInFile> identifiers;
            file.ListLoadableObjectIds(identifiers);
            for (LocalIdentifierInFile identifier : identifiers)
            {
                Object* object = nullptr;
                file.ReadObject(identifier, 0, kCreateObjectDefault, true, &object);
                if (object != nullptr)
                    objects.push_back(object);
            }
        }
    return objects;
}
