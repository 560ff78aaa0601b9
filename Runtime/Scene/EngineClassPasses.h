#pragma once
// The engine's class passes in the order every program that starts the engine runs them:
// the player at start-up, and tests and benchmarks that start the engine its way.

// Queues every class of the table, registers them (pass 1) and makes the message registry,
// numbering the messages.
void RunEngineClassRegistration();
// The graphics pass (pass 3), then the message registry's per-class tables.
void RunEngineClassGraphicsPass();
