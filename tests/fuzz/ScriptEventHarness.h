#pragma once
// The script side of the fuzz targets: behaviours whose stored fields hold events, read from
// serialized files or from a stream of fields, whose events are then invoked. Their
// persistent calls may name a listener the harness keeps for the process, and the holder's
// script asset: stored references to two reserved local identifiers resolve to those while
// a read runs. Whatever a damaged event names, it binds nothing it should not and never
// faults; what binding or a listener raises is a script exception, caught here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"

namespace fuzzevents
{
// The holder's script asset and the listener, as stored references name them (file 0).
const LocalIdentifierInFile kHolderScript = 1000001;
const LocalIdentifierInFile kListener = 1000002;
// The style holder's script asset.
const LocalIdentifierInFile kStyleHolderScript = 1000003;
// The GUI skin's script asset.
const LocalIdentifierInFile kSkinScript = 1000004;
// The UI kit atlas's script asset.
const LocalIdentifierInFile kAtlasScript = 1000005;
// The atlas and engine sprite widgets' script assets, and the atlas and engine sprite they draw.
const LocalIdentifierInFile kSpriteScript = 1000006;
const LocalIdentifierInFile kSprite2DScript = 1000007;
const LocalIdentifierInFile kSeedAtlas = 1000008;
const LocalIdentifierInFile kSeedSprite = 1000009;
// The UI kit font's script asset.
const LocalIdentifierInFile kFontScript = 1000010;

// Starts the engine with the script runtime and the event test classes' image, and makes the
// listener and the holder's script asset; once per process.
void StartEngineWithEvents();
// Destroys them and shuts the engine down, as a test program ends.
void StopEngineWithEvents();

// While it lives, stored references to the reserved identifiers resolve to the harness's
// objects, and those objects are stored under them.
class ReservedReferences
{
public:
    ReservedReferences();
    ~ReservedReferences();
    ReservedReferences(const ReservedReferences&) = delete;
    ReservedReferences& operator=(const ReservedReferences&) = delete;

private:
    const void* m_Previous;
};

// Invokes the events of an event holder's script object (nothing for other objects); a
// script exception of a binding or a listener ends that event's invocation. Answers how many
// calls reached the listener.
size_t InvokeEventsOf(ScriptingObject* object);

// Reads the bytes as an event holder's stored fields by the type tree of the former layout
// and then by the current one's, into fresh holders, invoking their events after each read.
// Answers how many calls reached the listener, and through inBounds whether both reads
// stayed inside the bytes.
size_t ReadEventFieldsFromMemory(const uint8_t* data, size_t size, bool* inBounds = nullptr);

typedef std::vector<std::pair<std::string, dynamic_array<uint8_t>>> Seeds;
// Streams of event holders in the former layout: calls of every mode that bind, unknown
// methods, type names that resolve to nothing, no target, mode 99.
Seeds MakeEventFieldSeeds();
// A serialized file of event holders in the current layout with the same calls.
dynamic_array<uint8_t> MakeEventFileSeed();

// A serialized file of behaviours holding GUI styles as script fields, with negative offsets,
// fixed sizes and content offsets that are not numbers or huge, alignments, image positions
// and font sizes out of range.
dynamic_array<uint8_t> MakeStyleFileSeed();
// Measures and draws (a repaint) the style of a style holder's script object (nothing for
// other objects); answers how many of the rectangles and sizes had a part that is not a
// finite number.
size_t UseStylesOf(ScriptingObject* object);

// A serialized file of GUI skins: built-in styles left null, a null custom-style array, custom
// styles with duplicate, empty and built-in names and a null entry, hostile style fields.
dynamic_array<uint8_t> MakeSkinFileSeed();
// Applies a skin's script object (nothing for other objects) and looks its styles up by name;
// answers how many styles its table holds.
size_t UseSkinOf(ScriptingObject* object);

// A serialized file of UI kit atlases: sprite records with negative and huge rectangles,
// duplicate, empty and null names and null entries; legacy records in texture coordinates with
// values that are not finite; a pixel size that is not a number, units out of range.
dynamic_array<uint8_t> MakeAtlasFileSeed();
// Asks an atlas's script object (nothing for other objects) for its sprites by name and by
// filter, its pixel size and texture, as widgets do; answers how many sprites it found.
size_t UseAtlasOf(ScriptingObject* object);

// A serialized file of atlas and engine sprite widgets: every kind of drawing, types, flips and
// fill directions out of range, huge and negative sizes, regions, amounts and borders that are
// not numbers, over an atlas with negative and huge records and an engine sprite whose
// rectangles lie outside its texture.
dynamic_array<uint8_t> MakeSpriteWidgetFileSeed();
// Asks a sprite widget's script object (nothing for other objects) for its drawing rectangle,
// least sizes and border, fills its geometry (adding the vertices made) and makes it pixel
// perfect, as panels and tools do; answers 1 for a sprite widget.
size_t UseSpriteWidgetOf(ScriptingObject* object, size_t& vertices);
// A serialized file of UI kit fonts: bitmap fonts of negative and huge sizes and pages, glyphs
// of one character stored twice, of indices outside the code units and of huge and negative
// rectangles, offsets and advances, kerning lists of odd length and with huge amounts, null
// glyphs and a missing bitmap font; a font on the seed atlas whose page is a sprite of huge
// paddings, with empty, null, duplicate and missing symbols; a dynamic font of negative size
// and a style out of range without its engine font.
dynamic_array<uint8_t> MakeFontFileSeed();
// Asks a font's script object (nothing for other objects) for its glyphs, kerning, page, sprite,
// material, sizes and symbols as labels do, and measures, fits and wraps texts with markup and
// symbols in it through the text engine, adding how many glyphs it found of those asked for;
// answers 1 for a font.
size_t UseFontOf(ScriptingObject* object, size_t& glyphs);
} // namespace fuzzevents
