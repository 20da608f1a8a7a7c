#pragma once
// The panels of the play scene on their own canvas above the HUD: the end-of-level screen,
// the continue offer, the pause panel with its confirmations and the how-to-play slide show.
class BackDeviceGame;
class GameControll;
class GameObject;
class Transform;

struct PlayPanels {
    GameObject* endgame = nullptr;
    GameObject* continueOffer = nullptr;
    GameObject* pause = nullptr;
};

// Builds the panels (all hidden) and wires them to the controller and the back key.
PlayPanels BuildPlayPanels(GameControll* gc, BackDeviceGame* backKey);

// The how-to-play slide show on `root` (hidden); the home screen's settings open it too.
// `pausePanel` gets its MREC view back when the slides close over it (nullptr: none).
GameObject* BuildHowToPlay(Transform* root, GameObject* pausePanel);
