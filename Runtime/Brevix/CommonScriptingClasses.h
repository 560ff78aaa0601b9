/*
 * Declares, from one table of rows, a struct of class and method handles that native code can test
 * an object against or invoke without repeating names. The table is a macro whose parameters are
 * themselves macros, so whoever expands it decides what a row turns into; here a row turns into
 * one null-initialised member. A handle therefore stays null until something fills it in. The
 * coroutine code reaches the filled struct through the scripting manager and compares yielded
 * objects with its classes, treating a null class as one that matches nothing.
 */
#pragma once
// The script classes and methods that native code uses by name, looked up once after the
// script assemblies are loaded. Reported entries log an error when missing; quiet ones
// stay null without a message, and code that uses them tests them for null.
//
// ORMEL_COMMON_SCRIPTING_CLASSES lists the entries in look-up order:
//   CLASS(field, assembly, namespace, class)                 reported class
//   QUIET_CLASS(field, assembly, namespace, class)           quiet class
//   METHOD(field, assembly, namespace, class, method)        reported method (in the
//                                                            class or its parents)
//   QUIET_METHOD(field, assembly, namespace, class, method)  quiet method
//   ENGINE_CLASS(field, class, optional)                     class of the engine's script
//                                                            assembly, namespace OrmelEngine
//   ARRAY_OF_SINGLE(field)                                   the one-dimensional array of
//                                                            System.Single

#include "Runtime/Brevix/ScriptingApi.h"

// These names are macros for string literals, not constants, so they can stand inside the table's
// rows and reach whatever macro a row is handed to. Apart from the rows that use
// ORMEL_CORLIB_ASSEMBLY, the rows that name an assembly use this one. ENGINE_CLASS and
// ARRAY_OF_SINGLE rows carry no assembly argument at all, so an expansion that looks those up has
// to supply it itself.
#define ORMEL_ENGINE_ASSEMBLY "OrmelEngine.dll"
// The CLASS and METHOD rows of the table, and their quiet forms, write the "OrmelEngine" namespace
// out as a literal, so changing this definition alone does not change what they name. ENGINE_CLASS
// rows hold just a field, a class name and a flag; the namespace they belong to has to come from
// the code that expands them.
#define ORMEL_ENGINE_NAMESPACE "OrmelEngine"
// The rows with this assembly name types and methods of System and System.Collections. The two
// IEnumerator methods among them are interface declarations and not something to run directly:
// CreateCoroutine looks up the implementation that the enumerator's own class gives for "MoveNext"
// and "get_Current", and starts no coroutine when either is not found.
#define ORMEL_CORLIB_ASSEMBLY "mscorlib.dll"
// Used by the five rows for the Game Center platform class and its data classes, which sit in a
// nested namespace but still in the engine assembly. A row that wrote plain "OrmelEngine" for one
// of them would name a different class, since the namespace is an argument separate from the class
// name.
#define ORMEL_GAME_CENTER_NAMESPACE "OrmelEngine.SocialPlatforms.GameCenter"

// A row's first argument becomes a C++ member name, so it must be unique in the whole table and
// cannot be a keyword: System.Double is held as systemDouble, and the class "Event" appears under
// two fields, event and guiEvent. METHOD rows spell out their own class, so they need no CLASS row
// beside them; "Font" has none. Every line but the last must end in a backslash, and a // comment
// inside would swallow all the rows after it, because lines are joined before comments are
// removed. Rows have no semicolons; the macros passed in supply them.
#define ORMEL_COMMON_SCRIPTING_CLASSES(CLASS, QUIET_CLASS, METHOD, QUIET_METHOD, ENGINE_CLASS, ARRAY_OF_SINGLE)     \
    CLASS(brevixBehaviour, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "BrevixBehaviour")                                 \
    CLASS(component, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Component")                                             \
    CLASS(scriptableObject, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ScriptableObject")                               \
    CLASS(vector2, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Vector2")                                                 \
    CLASS(vector3, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Vector3")                                                 \
    CLASS(vector4, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Vector4")                                                 \
    CLASS(rect, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Rect")                                                       \
    CLASS(rectOffset, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "RectOffset")                                           \
    CLASS(quaternion, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Quaternion")                                           \
    CLASS(matrix4x4, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Matrix4x4")                                             \
    CLASS(bounds, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Bounds")                                                   \
    CLASS(resolution, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Resolution")                                           \
    CLASS(particle, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Particle")                                               \
    CLASS(color, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Color")                                                     \
    CLASS(color32, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Color32")                                                 \
    QUIET_CLASS(raycastHit, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "RaycastHit")                                     \
    QUIET_CLASS(raycastHit2D, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "RaycastHit2D")                                 \
    QUIET_CLASS(animationState, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AnimationState")                             \
    QUIET_CLASS(collider, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Collider")                                         \
    CLASS(camera, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Camera")                                                   \
    CLASS(renderTexture, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "RenderTexture")                                     \
    CLASS(layerMask, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "LayerMask")                                             \
    CLASS(serializeField, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "SerializeField")                                   \
    CLASS(systemEnum, ORMEL_CORLIB_ASSEMBLY, "System", "Enum")                                                      \
    CLASS(systemObject, ORMEL_CORLIB_ASSEMBLY, "System", "Object")                                                  \
    CLASS(intPtr, ORMEL_CORLIB_ASSEMBLY, "System", "IntPtr")                                                        \
    CLASS(uInt16, ORMEL_CORLIB_ASSEMBLY, "System", "UInt16")                                                        \
    CLASS(uInt32, ORMEL_CORLIB_ASSEMBLY, "System", "UInt32")                                                        \
    CLASS(int16, ORMEL_CORLIB_ASSEMBLY, "System", "Int16")                                                          \
    CLASS(boolean, ORMEL_CORLIB_ASSEMBLY, "System", "Boolean")                                                      \
    CLASS(multicastDelegate, ORMEL_CORLIB_ASSEMBLY, "System", "MulticastDelegate")                                  \
    CLASS(byte, ORMEL_CORLIB_ASSEMBLY, "System", "Byte")                                                            \
    CLASS(int32, ORMEL_CORLIB_ASSEMBLY, "System", "Int32")                                                          \
    CLASS(int64, ORMEL_CORLIB_ASSEMBLY, "System", "Int64")                                                          \
    CLASS(systemString, ORMEL_CORLIB_ASSEMBLY, "System", "String")                                                  \
    CLASS(single, ORMEL_CORLIB_ASSEMBLY, "System", "Single")                                                        \
    CLASS(systemDouble, ORMEL_CORLIB_ASSEMBLY, "System", "Double")                                                  \
    CLASS(iEnumerator, ORMEL_CORLIB_ASSEMBLY, "System.Collections", "IEnumerator")                                  \
    CLASS(waitForSeconds, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "WaitForSeconds")                                   \
    CLASS(waitForFixedUpdate, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "WaitForFixedUpdate")                           \
    CLASS(waitForEndOfFrame, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "WaitForEndOfFrame")                             \
    CLASS(characterInfo, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "CharacterInfo")                                     \
    METHOD(fontInvokeTextureRebuilt, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Font", "InvokeTextureRebuilt_Internal") \
    CLASS(assetBundleCreateRequest, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AssetBundleCreateRequest")               \
    QUIET_CLASS(www, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "WWW")                                                   \
    QUIET_CLASS(mesh, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Mesh")                                                 \
    CLASS(coroutine, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Coroutine")                                             \
    QUIET_CLASS(collision, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Collision")                                       \
    QUIET_CLASS(contactPoint, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ContactPoint")                                 \
    QUIET_CLASS(controllerColliderHit, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ControllerColliderHit")               \
    QUIET_CLASS(collision2D, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Collision2D")                                   \
    QUIET_CLASS(contactPoint2D, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ContactPoint2D")                             \
    CLASS(event, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Event")                                                     \
    CLASS(engineObject, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Object")                                             \
    ENGINE_CLASS(hideInInspector, "HideInInspector", false)                                                        \
    ENGINE_CLASS(serializePrivateVariables, "SerializePrivateVariables", false)                                    \
    ENGINE_CLASS(formerlySerializedAs, "FormerlySerializedAsAttribute", true)                                      \
    CLASS(iSerializationCallbackReceiver, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ISerializationCallbackReceiver")   \
    METHOD(onBeforeSerialize, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ISerializationCallbackReceiver",              \
           "OnBeforeSerialize")                                                                                    \
    METHOD(onAfterDeserialize, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ISerializationCallbackReceiver",             \
           "OnAfterDeserialize")                                                                                   \
    QUIET_CLASS(rpc, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "RPC")                                                   \
    QUIET_CLASS(hostData, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "HostData")                                         \
    QUIET_CLASS(bitStream, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "BitStream")                                       \
    QUIET_CLASS(networkPlayer, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "NetworkPlayer")                               \
    QUIET_CLASS(networkViewID, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "NetworkViewID")                               \
    QUIET_CLASS(networkMessageInfo, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "NetworkMessageInfo")                     \
    CLASS(guiStyle, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "GUIStyle")                                               \
    CLASS(textGenerator, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "TextGenerator")                                     \
    CLASS(animationCurve, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AnimationCurve")                                   \
    CLASS(keyframe, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Keyframe")                                               \
    CLASS(boneWeight, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "BoneWeight")                                           \
    METHOD(setupCoroutineInvokeMember, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "SetupCoroutine", "InvokeMember")      \
    METHOD(setupCoroutineInvokeStatic, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "SetupCoroutine", "InvokeStatic")      \
    METHOD(checkIsEditorScript, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AttributeHelperEngine", "CheckIsEditorScript") \
    METHOD(extractStackTrace, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "StackTraceUtility", "ExtractStackTrace")       \
    METHOD(extractStringFromExceptionInternal, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "StackTraceUtility",          \
           "ExtractStringFromExceptionInternal")                                                                   \
    METHOD(postprocessStacktrace, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "StackTraceUtility", "PostprocessStacktrace") \
    METHOD(enumeratorMoveNext, ORMEL_CORLIB_ASSEMBLY, "System.Collections", "IEnumerator", "MoveNext")              \
    METHOD(callLogCallback, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Application", "CallLogCallback")                 \
    METHOD(enumeratorCurrent, ORMEL_CORLIB_ASSEMBLY, "System.Collections", "IEnumerator", "get_Current")            \
    METHOD(disposableDispose, ORMEL_CORLIB_ASSEMBLY, "System", "IDisposable", "Dispose")                            \
    METHOD(getRequiredComponents, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AttributeHelperEngine",                   \
           "GetRequiredComponents")                                                                                \
    METHOD(getParentTypeDisallowingMultipleInclusion, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AttributeHelperEngine", \
           "GetParentTypeDisallowingMultipleInclusion")                                                            \
    METHOD(beginGUI, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "GUIUtility", "BeginGUI")                                \
    METHOD(endGUI, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "GUIUtility", "EndGUI")                                    \
    METHOD(endGUIFromException, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "GUIUtility", "EndGUIFromException")          \
    METHOD(callWindowDelegate, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "GUI", "CallWindowDelegate")                   \
    QUIET_CLASS(terrain, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Terrain")                                           \
    QUIET_CLASS(detailPrototype, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "DetailPrototype")                           \
    QUIET_CLASS(treePrototype, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "TreePrototype")                               \
    QUIET_CLASS(treeInstance, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "TreeInstance")                                 \
    QUIET_CLASS(splatPrototype, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "SplatPrototype")                             \
    CLASS(animationEvent, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AnimationEvent")                                   \
    CLASS(assetBundleRequest, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AssetBundleRequest")                           \
    CLASS(resourceRequest, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ResourceRequest")                                 \
    CLASS(asyncOperation, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AsyncOperation")                                   \
    CLASS(cacheIndex, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "CacheIndex")                                           \
    QUIET_CLASS(cachedFile, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "CachedFile")                                     \
    CLASS(guiEvent, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Event")                                                  \
    QUIET_CLASS(imageEffectOpaque, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ImageEffectOpaque")                       \
    QUIET_CLASS(imageEffectTransformsToLDR, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ImageEffectTransformsToLDR")     \
    METHOD(makeMasterEventCurrent, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Event", "Internal_MakeMasterEventCurrent") \
    METHOD(doSendMouseEvents, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "SendMouseEvents", "DoSendMouseEvents")         \
    METHOD(setProjectFolder, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "StackTraceUtility", "SetProjectFolder")         \
    ARRAY_OF_SINGLE(floatArray)                                                                                    \
    CLASS(gradient, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Gradient")                                               \
    CLASS(gradientColorKey, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "GradientColorKey")                               \
    CLASS(gradientAlphaKey, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "GradientAlphaKey")                               \
    QUIET_CLASS(proceduralPropertyDescription, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ProceduralPropertyDescription") \
    CLASS(animatorStateInfo, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AnimatorStateInfo")                             \
    CLASS(animatorTransitionInfo, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AnimatorTransitionInfo")                   \
    CLASS(animationInfo, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "AnimationInfo")                                     \
    CLASS(skeletonBone, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "SkeletonBone")                                       \
    CLASS(humanBone, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "HumanBone")                                             \
    CLASS(uiVertex, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "UIVertex")                                               \
    CLASS(uiCharInfo, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "UICharInfo")                                           \
    CLASS(uiLineInfo, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "UILineInfo")                                           \
    CLASS(gameCenterPlatform, ORMEL_ENGINE_ASSEMBLY, ORMEL_GAME_CENTER_NAMESPACE, "GameCenterPlatform")             \
    CLASS(gcScoreData, ORMEL_ENGINE_ASSEMBLY, ORMEL_GAME_CENTER_NAMESPACE, "GcScoreData")                           \
    CLASS(gcAchievementData, ORMEL_ENGINE_ASSEMBLY, ORMEL_GAME_CENTER_NAMESPACE, "GcAchievementData")               \
    CLASS(gcAchievementDescriptionData, ORMEL_ENGINE_ASSEMBLY, ORMEL_GAME_CENTER_NAMESPACE,                        \
          "GcAchievementDescriptionData")                                                                          \
    CLASS(gcUserProfileData, ORMEL_ENGINE_ASSEMBLY, ORMEL_GAME_CENTER_NAMESPACE, "GcUserProfileData")               \
    QUIET_CLASS(webCamDevice, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "WebCamDevice")                                 \
    CLASS(display, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Display")                                                 \
    METHOD(recreateDisplayList, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Display", "RecreateDisplayList")             \
    METHOD(fireDisplaysUpdated, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Display", "FireDisplaysUpdated")             \
    QUIET_CLASS(adBannerView, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ADBannerView")                                 \
    QUIET_CLASS(adInterstitialAd, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ADInterstitialAd")                         \
    QUIET_METHOD(fireBannerWasClicked, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ADBannerView", "FireBannerWasClicked") \
    QUIET_METHOD(fireBannerWasLoaded, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ADBannerView", "FireBannerWasLoaded")  \
    QUIET_METHOD(fireInterstitialWasLoaded, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "ADInterstitialAd",              \
                 "FireInterstitialWasLoaded")                                                                      \
    QUIET_CLASS(localNotification, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "LocalNotification")                       \
    QUIET_METHOD(sendReapplyDrivenProperties, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "RectTransform",              \
                 "SendReapplyDrivenProperties")                                                                    \
    QUIET_METHOD(sendWillRenderCanvases, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Canvas", "SendWillRenderCanvases")  \
    QUIET_CLASS(remoteNotification, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "RemoteNotification")

// A null member can mean that the look-up has not run or that it found nothing, and the struct
// does not tell the two apart, so readers test the member before relying on it. The effect of a
// null differs by member. With www null, a yielded WWW object fails that test and falls through to
// the later ones, which by default resume the coroutine in the next frame. With coroutine null,
// WrapCoroutine returns no handle although the coroutine may be running. With iEnumerator null,
// StartCoroutineFromResult starts nothing.
struct CommonScriptingClasses
{
// Keeps the field name and drops the assembly, namespace and class strings through the variadic
// part: CLASS(camera, ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "Camera") becomes ScriptingClassPtr
// camera = nullptr; and nothing else. It serves reported and quiet classes alike, so whether a
// missing class was logged cannot be seen from the member. The initialiser matters: without it a
// struct created as a local variable could hold indeterminate values, and the null tests that
// readers depend on would mean nothing.
#define ORMEL_COMMON_CLASS_FIELD(field, ...) ScriptingClassPtr field = nullptr;
// The same pattern with the method type, the variadic part taking four dropped arguments instead
// of three. METHOD(enumeratorMoveNext, ORMEL_CORLIB_ASSEMBLY, "System.Collections", "IEnumerator",
// "MoveNext") becomes ScriptingMethodPtr enumeratorMoveNext = nullptr; so a method row yields just
// the method, and code that needs its class as well asks the method for it, as
// EnumeratorImplementation does with ScriptMethodClass.
#define ORMEL_COMMON_METHOD_FIELD(field, ...) ScriptingMethodPtr field = nullptr;
// Takes exactly three arguments, so a column added to the ENGINE_CLASS rows must be added here too
// or the struct stops compiling. The optional flag leaves no trace in the member: hideInInspector,
// marked false, and formerlySerializedAs, marked true, are declared the same way and both begin as
// null. The flag can matter only to an expansion that reads it.
#define ORMEL_COMMON_ENGINE_CLASS_FIELD(field, name, optional) ScriptingClassPtr field = nullptr;
// An array type is held by the same kind of handle as an ordinary class, so the one row of this
// kind, floatArray, becomes ScriptingClassPtr floatArray = nullptr; and its element type is stated
// nowhere in the declaration. The row passes a single argument, which is why this macro has no
// variadic part: before C++20 a variadic macro called with nothing for its "..." was not strictly
// valid.
#define ORMEL_COMMON_ARRAY_FIELD(field) ScriptingClassPtr field = nullptr;
    // The six arguments are matched by position to the table's parameters: class, quiet class,
    // method, quiet method, engine class, array. Passing the same macro for a reported kind and
    // its quiet form is deliberate, but swapping a class macro with a method macro would still
    // expand and give members of the wrong type. Members are declared in row order, from
    // brevixBehaviour to remoteNotification, so moving a row changes the struct's layout and
    // everything that includes this header must be rebuilt. The helper macros have to be defined
    // before this point, and they are undefined straight after it so that their names do not leak
    // into including files.
    ORMEL_COMMON_SCRIPTING_CLASSES(ORMEL_COMMON_CLASS_FIELD, ORMEL_COMMON_CLASS_FIELD, ORMEL_COMMON_METHOD_FIELD,
                                   ORMEL_COMMON_METHOD_FIELD, ORMEL_COMMON_ENGINE_CLASS_FIELD, ORMEL_COMMON_ARRAY_FIELD)
#undef ORMEL_COMMON_CLASS_FIELD
#undef ORMEL_COMMON_METHOD_FIELD
#undef ORMEL_COMMON_ENGINE_CLASS_FIELD
#undef ORMEL_COMMON_ARRAY_FIELD
};
