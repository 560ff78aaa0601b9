/*
 * Writes canvas objects as hand-laid records, field by field in stored order, so that they can
 * hold numbers and references that no live object would be given. The Stored functions each build
 * the bytes of one class, and Add puts them in the file under an identifier and a class.
 * AddCanvasObjects uses them for two groups: loose objects 1 to 9, and a small linked hierarchy at
 * 20 to 23 and 30 to 33. References are bare identifiers, so changing a number means changing each
 * record that names it.
 */
#include "tests/fuzz/CanvasSeeds.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/common/StoredFormBuilder.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// References within the file: file 0 and the local identifier (0 for none).
StoredFormBuilder& Local(StoredFormBuilder& stored, int32_t localIdentifier)
{
    return stored.Reference(0, localIdentifier);
}

// The bytes do not say what class they are, so the class given must match the function that built
// them.
void Add(SerializedFileWriter& writer, LocalIdentifierInFile identifier, ClassID classID, const StoredFormBuilder& stored)
{
    writer.AddObjectData(identifier, classID, stored.Bytes().data(), stored.Bytes().size());
}

// A game object with its components as (class, local identifier).
StoredFormBuilder StoredCanvasGameObject(const char* name, std::initializer_list<std::pair<ClassID, int32_t>> components)
{
    StoredFormBuilder stored;
    // The count comes first and is taken from the list, so it agrees with the pairs that follow.
    stored.Int((int32_t)components.size());
    for (const auto& [classID, identifier] : components)
        Local(stored.Int(classID), identifier);
    stored.UInt(5).String(name);
    uint16_t tag = 0;
    // The 16-bit tag goes out as two bytes, the low one first.
    stored.Byte((uint8_t)tag).Byte((uint8_t)(tag >> 8)).Byte(1);
    return stored;
}

// Transform's fields (rotation, position, scale, children, father), then the five pairs.
StoredFormBuilder StoredRectTransform(int32_t gameObject, std::initializer_list<float> rectValues,
                                      std::initializer_list<int32_t> children = {}, int32_t father = 0,
                                      std::initializer_list<float> localValues = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1})
{
    // Neither list of floats is checked for length. Each must hold ten values, or every field
    // behind it shifts. The default local values are no rotation, the origin and a scale of one.
    StoredFormBuilder stored;
    Local(stored, gameObject);
    stored.Floats(localValues);
    stored.Int((int32_t)children.size());
    for (int32_t child : children)
        Local(stored, child);
    Local(stored, father);
    stored.Floats(rectValues);
    return stored;
}

// The camera is a full pair of file and identifier, where the other references are fixed to file
// 0, so a seed can point into another file. The flags are raw bytes, so values other than 0 and 1
// can be stored.
StoredFormBuilder StoredCanvas(int32_t gameObject, uint8_t enabled, int32_t renderMode, std::pair<int32_t, int32_t> camera,
                               float planeDistance, std::initializer_list<uint8_t> flags, uint32_t sortingLayerID,
                               int16_t sortingOrder)
{
    StoredFormBuilder stored;
    Local(stored, gameObject).Byte(enabled).Align();
    stored.Int(renderMode).Reference(camera.first, camera.second).Float(planeDistance);
    for (uint8_t flag : flags)
        stored.Byte(flag);
    stored.Align().UInt(sortingLayerID);
    // Made unsigned before it is split: -32768 becomes 0x8000 and is stored as 0x00, 0x80.
    uint16_t order = (uint16_t)sortingOrder;
    stored.Byte((uint8_t)order).Byte((uint8_t)(order >> 8));
    return stored;
}

StoredFormBuilder StoredCanvasGroup(int32_t gameObject, uint8_t enabled, float alpha, std::initializer_list<uint8_t> flags)
{
    StoredFormBuilder stored;
    Local(stored, gameObject).Byte(enabled).Align().Float(alpha);
    for (uint8_t flag : flags)
        stored.Byte(flag);
    // The callers give three flags, so this pads them to a full four bytes.
    stored.Align();
    return stored;
}

// The reference to the game object is the whole record.
StoredFormBuilder StoredCanvasRenderer(int32_t gameObject)
{
    StoredFormBuilder stored;
    Local(stored, gameObject);
    return stored;
}
} // namespace

void AddCanvasObjects(SerializedFileWriter& writer)
{
    // Loose objects, naming no game object or one that is not in the file.
    Add(writer, 1, kClassRectTransform,
        StoredRectTransform(0, {kNaN, kInfinity, -kInfinity, kNaN, 1e38f, -1e38f, kInfinity, kNaN, kNaN, -kInfinity}));
    // Object 1 is named both as child and as father, though its own record names neither; child 77
    // and game object 99 are not in the file.
    Add(writer, 2, kClassRectTransform, StoredRectTransform(99, {0, 0, 1, 1, 0, 0, 0, 0, 0.5f, 0.5f}, {1, 77}, 1));
    // Together with the next record this covers both ends of the 16-bit sorting order and a render
    // mode on either side of the usual small values.
    Add(writer, 3, kClassCanvas, StoredCanvas(0, 1, 7, {0, 0}, kNaN, {0xFF, 2, 7, 1}, 0xFFFFFFFFu, -32768));
    // The enabled byte is 9, neither 0 nor 1, and the camera is looked for in file 5.
    Add(writer, 4, kClassCanvas, StoredCanvas(88, 9, -1, {5, 123}, -kInfinity, {1, 1, 1, 1}, 12345, 32767));
    Add(writer, 5, kClassCanvasGroup, StoredCanvasGroup(0, 1, kNaN, {2, 0xFF, 7}));
    Add(writer, 6, kClassCanvasGroup, StoredCanvasGroup(0, 0, kInfinity, {0, 0, 0}));
    // The three loose groups cover an alpha that is not a number and both infinities.
    Add(writer, 7, kClassCanvasGroup, StoredCanvasGroup(77, 1, -kInfinity, {1, 1, 1}));
    Add(writer, 8, kClassCanvasRenderer, StoredCanvasRenderer(0));
    Add(writer, 9, kClassCanvasRenderer, StoredCanvasRenderer(66));

    // A camera-mode canvas (its camera missing) of a game object with a group, and below it
    // an element with a renderer and a group, with damaged layout values; the canvas lists
    // its element twice.
    Add(writer, 20, kClassGameObject,
        StoredCanvasGameObject("Canvas", {{kClassRectTransform, 21}, {kClassCanvas, 22}, {kClassCanvasGroup, 23}}));
    // The links of this hierarchy agree in both directions: 20 lists 21, which names 20, and 31
    // names 21 as its father. The damage is in the values instead, here an infinite rect value and
    // a local scale of (NaN, 0, 1).
    Add(writer, 21, kClassRectTransform,
        StoredRectTransform(20, {0, 0, 0, 0, 0, 0, kInfinity, 0, 0.5f, 0.5f}, {31, 31}, 0,
                            {0, 0, 0, 1, 0, 0, 0, kNaN, 0, 1}));
    // The camera reference stays in this file, but no object has identifier 404.
    Add(writer, 22, kClassCanvas, StoredCanvas(20, 1, 1, {0, 404}, 0.0f, {1, 1, 1, 1}, 0, -32768));
    Add(writer, 23, kClassCanvasGroup, StoredCanvasGroup(20, 1, kNaN, {1, 0, 1}));
    Add(writer, 30, kClassGameObject,
        StoredCanvasGameObject("Image", {{kClassRectTransform, 31}, {kClassCanvasRenderer, 32}, {kClassCanvasGroup, 33}}));
    // It fills the parent by its first four values, 0, 0, 1, 1, while the other six mix NaN,
    // infinity and huge numbers of both signs.
    Add(writer, 31, kClassRectTransform,
        StoredRectTransform(30, {0, 0, 1, 1, kNaN, 1e30f, -1e30f, kNaN, kInfinity, 0}, {}, 21));
    Add(writer, 32, kClassCanvasRenderer, StoredCanvasRenderer(30));
    // An alpha of 1.5 is an ordinary number above one, beneath a parent group whose alpha is NaN.
    Add(writer, 33, kClassCanvasGroup, StoredCanvasGroup(30, 1, 1.5f, {0, 1, 1}));
}
