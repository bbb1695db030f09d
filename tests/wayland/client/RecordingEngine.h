#pragma once

// The engine's side: the ten callbacks (and the extended ones) that print each call as one JSON
// line (README.md), releasing every text the bridge hands over.
void initializeRecordingEngine();
void enableExtendedCallbacks();
