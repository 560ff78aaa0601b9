/*
 * Lists the engine's messages in one macro table that is expanded twice: here into extern
 * declarations, and in MessageIdentifiers.cpp into the definitions with their constructor
 * arguments. Both come from the same rows, so a message is added, renamed or removed in one place.
 * At static initialisation the defined objects join the definition list, from which the registry
 * later gives them their numbers. Until then each messageID is -1, and a handler registered for
 * the message is dropped with an error.
 */
#pragma once
// The engine's messages. ORMEL_MESSAGE_TABLE(MESSAGE) calls MESSAGE(variable, name, options,
// parameter class, script parameter class) for each, in the order in which they are
// defined; the registry numbers them by name.

#include "Runtime/Core/Messages/MessageIdentifier.h"

// clang-format off
#define ORMEL_MESSAGE_TABLE(MESSAGE) \
    MESSAGE(kTriggerEnter, "OnTriggerEnter", kMessageSendToScripts, kClassCollider, nullptr) \
    MESSAGE(kTriggerExit, "OnTriggerExit", kMessageSendToScripts, kClassCollider, nullptr) \
    MESSAGE(kTriggerStay, "OnTriggerStay", kMessageSendToScripts, kClassCollider, nullptr) \
    MESSAGE(kCollisionEnter, "OnCollisionEnter", kMessageSendToScripts, kMessageParameterCollision, nullptr) \
    MESSAGE(kCollisionExit, "OnCollisionExit", kMessageSendToScripts, kMessageParameterCollision, nullptr) \
    MESSAGE(kCollisionStay, "OnCollisionStay", kMessageSendToScripts, kMessageParameterCollision, nullptr) \
    MESSAGE(kCollisionEnter2D, "OnCollisionEnter2D", kMessageSendToScripts, kMessageParameterCollision2D, nullptr) \
    MESSAGE(kCollisionExit2D, "OnCollisionExit2D", kMessageSendToScripts, kMessageParameterCollision2D, nullptr) \
    MESSAGE(kCollisionStay2D, "OnCollisionStay2D", kMessageSendToScripts, kMessageParameterCollision2D, nullptr) \
    MESSAGE(kTriggerEnter2D, "OnTriggerEnter2D", kMessageSendToScripts, kClassCollider2D, nullptr) \
    MESSAGE(kTriggerExit2D, "OnTriggerExit2D", kMessageSendToScripts, kClassCollider2D, nullptr) \
    MESSAGE(kTriggerStay2D, "OnTriggerStay2D", kMessageSendToScripts, kClassCollider2D, nullptr) \
    MESSAGE(kJointBreak, "OnJointBreak", kMessageSendToScripts, kMessageParameterFloat, nullptr) \
    MESSAGE(kTransformChanged, "OnTransformChanged", 0, kMessageParameterInt, nullptr) \
    MESSAGE(kBeforeTransformParentChanged, "OnBeforeTransformParentChanged", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kTransformParentChanged, "OnTransformParentChanged", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kTransformChildrenChanged, "OnTransformChildrenChanged", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kParticleCollision, "OnParticleCollision", kMessageSendToScripts, kClassGameObject, nullptr) \
    MESSAGE(kDidModifyMeshValidity, "OnDidModifyMeshValidity", 0, kMessageParameterNone, nullptr) \
    MESSAGE(kDidModifyMeshDelete, "OnDidModifyMeshDelete", 0, kClassMesh, nullptr) \
    MESSAGE(kDidModifyMeshBounds, "OnDidModifyMeshBounds", 0, kMessageParameterNone, nullptr) \
    MESSAGE(kDidModifyMesh, "OnDidModifyMesh", 0, kMessageParameterNone, nullptr) \
    MESSAGE(kLayersChanged, "OnLayersChanged", 0, kMessageParameterNone, nullptr) \
    MESSAGE(kDestroyedComponent, "OnDestroyedComponent", kMessageNotNumbered, kMessageParameterNone, nullptr) \
    MESSAGE(kDidAddComponent, "OnDidAddComponent", 0, kClassComponent, nullptr) \
    MESSAGE(kBecameVisible, "OnBecameVisible", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kBecameInvisible, "OnBecameInvisible", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kWillRenderObject, "OnWillRenderObject", kMessageSendToScripts | kMessageSkipDisabledBehaviours, kMessageParameterNone, nullptr) \
    MESSAGE(kPreCull, "OnPreCull", kMessageSendToScripts | kMessageSkipDisabledBehaviours, kMessageParameterNone, nullptr) \
    MESSAGE(kPostRender, "OnPostRender", kMessageSendToScripts | kMessageSkipDisabledBehaviours, kMessageParameterNone, nullptr) \
    MESSAGE(kPreRender, "OnPreRender", kMessageSendToScripts | kMessageSkipDisabledBehaviours, kMessageParameterNone, nullptr) \
    MESSAGE(kControllerColliderHit, "OnControllerColliderHit", kMessageSendToScripts, kMessageParameterScriptObject, nullptr) \
    MESSAGE(kAnimatorMove, "OnAnimatorMove", kMessageSendToScripts | kMessageSkipDisabledBehaviours, kMessageParameterNone, nullptr) \
    MESSAGE(kAnimatorMoveBuiltin, "OnAnimatorMoveBuiltin", 0, kMessageParameterAnimatorMove, nullptr) \
    MESSAGE(kAnimatorIK, "OnAnimatorIK", kMessageSendToScripts | kMessageSkipDisabledBehaviours, kMessageParameterInt, nullptr) \
    MESSAGE(kForceRecreateCollider, "ForceRecreateCollider", 0, kMessageParameterNone, nullptr) \
    MESSAGE(kRecreateRigidBodyDependencies2D, "RecreateRigidBodyDependencies2D", 0, kClassRigidbody2D, nullptr) \
    MESSAGE(kServerInitialized, "OnServerInitialized", kMessageSendToScripts, kMessageParameterInt, "NetworkPlayer") \
    MESSAGE(kPlayerConnected, "OnPlayerConnected", kMessageSendToScripts, kMessageParameterInt, "NetworkPlayer") \
    MESSAGE(kConnectedToServer, "OnConnectedToServer", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kPlayerDisconnected, "OnPlayerDisconnected", kMessageSendToScripts, kMessageParameterInt, "NetworkPlayer") \
    MESSAGE(kDisconnectedFromServer, "OnDisconnectedFromServer", kMessageSendToScripts, kMessageParameterInt, "NetworkDisconnection") \
    MESSAGE(kFailedToConnect, "OnFailedToConnect", kMessageSendToScripts, kMessageParameterInt, "NetworkConnectionError") \
    MESSAGE(kFailedToConnectToMasterServer, "OnFailedToConnectToMasterServer", kMessageSendToScripts, kMessageParameterInt, "NetworkConnectionError") \
    MESSAGE(kDisconnectedFromMasterServer, "OnDisconnectedFromMasterServer", kMessageSendToScripts, kMessageParameterInt, "NetworkDisconnection") \
    MESSAGE(kMasterServerEvent, "OnMasterServerEvent", kMessageSendToScripts, kMessageParameterInt, "MasterServerEvent") \
    MESSAGE(kLevelWasLoaded, "OnLevelWasLoaded", kMessageSendToScripts, kMessageParameterInt, nullptr) \
    MESSAGE(kApplicationPause, "OnApplicationPause", kMessageSendToScripts, kMessageParameterBool, nullptr) \
    MESSAGE(kApplicationFocus, "OnApplicationFocus", kMessageSendToScripts, kMessageParameterBool, nullptr) \
    MESSAGE(kApplicationQuit, "OnApplicationQuit", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kTerrainChanged, "OnTerrainChanged", kMessageSendToScripts, kMessageParameterInt, "TerrainChangedFlags") \
    MESSAGE(kSetLightmapIndex, "SetLightmapIndex", kMessageSendToScripts, kMessageParameterInt, nullptr) \
    MESSAGE(kShiftLightmapIndex, "ShiftLightmapIndex", kMessageSendToScripts, kMessageParameterInt, nullptr) \
    MESSAGE(kDidModifyAnimatorController, "OnDidModifyAnimatorController", 0, kMessageParameterNone, nullptr) \
    MESSAGE(kDidModifyMotion, "OnDidModifyMotion", 0, kMessageParameterNone, nullptr) \
    MESSAGE(kDidVelocityChange, "OnDidVelocityChange", kMessageSkipDisabledBehaviours, kMessageParameterVelocity, nullptr) \
    MESSAGE(kDidModifyAvatar, "OnDidModifyAvatar", 0, kMessageParameterNone, nullptr) \
    MESSAGE(kRectTransformRemoved, "OnRectTransformRemoved", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kRectTransformDimensionsChange, "OnRectTransformDimensionsChange", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kCanvasGroupChanged, "OnCanvasGroupChanged", kMessageSendToScripts, kMessageParameterNone, nullptr) \
    MESSAGE(kCanvasHierarchyChanged, "OnCanvasHierarchyChanged", 0, kMessageParameterNone, nullptr)
// clang-format on

#define ORMEL_DECLARE_MESSAGE(variable, name, options, parameterClass, scriptParameterClass) \
    extern MessageIdentifier variable;
// Only the variable name of a row is used here, so the first row becomes "extern MessageIdentifier
// kTriggerEnter;". The other columns take effect in the definitions. A row without
// kMessageSendToScripts reaches native handlers only, since the registry uses a class's generic
// handler just for messages with that option. The parameter class must agree with the one a native
// handler registers, unless the handler registers 0; otherwise the registry reports the pair and
// leaves it out of dispatch. The position of a row does not affect its number, because numbers
// follow the byte-wise order of the names.
ORMEL_MESSAGE_TABLE(ORMEL_DECLARE_MESSAGE)
#undef ORMEL_DECLARE_MESSAGE
