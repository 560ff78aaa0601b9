#pragma once
// The native canvas classes in serialized-file seeds: rect transforms, canvases, canvas
// renderers and canvas groups with values no setter would take, alone and as the records of a
// small canvas hierarchy that name each other by their local identifiers.

class SerializedFileWriter;

void AddCanvasObjects(SerializedFileWriter& writer);
