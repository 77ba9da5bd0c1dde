#pragma once
// Connects the level cycle and the intro camera of the core to the player and the units above
// it: the restart, the new level's units, the help arrows and the player's control, in the order
// the level cycle calls them. The base scene and the test scenes connect them the same way.

namespace outpost {

class CameraController;
class LevelManager;

// The game manager's player and the units manager of the scene, looked up at each call, so a
// scene without one of them (or one destroyed since) skips that step.
// Also connects the units' body carrier (ConnectBodyCarrier).
void ConnectLevelCycle(LevelManager& levelManager, CameraController* cameraController);

// The units' one body carrier is the game manager's player, looked up at each call.
void ConnectBodyCarrier();

}  // namespace outpost
