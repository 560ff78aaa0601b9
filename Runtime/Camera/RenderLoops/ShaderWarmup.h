#pragma once
// Warming up every loaded shader before the first frame needs it: each pass of each
// sub-shader is applied once and draws a zeroed triangle, so that drivers build their state
// and programs at a time of the game's choosing rather than in the middle of a race.

// Draws a small triangle with every pass of every loaded shader (a pass once, however many
// shaders share it), the global keywords put back after each shader and the device's
// matrices after the walk; prints "Shader warmup: <shaders> shaders <combinations>
// combinations <seconds>s". Does nothing when the device's dynamic buffer has no room.
void WarmupAllShaders();
