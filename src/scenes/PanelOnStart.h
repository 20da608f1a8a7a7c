#pragma once
// A panel opened by itself shortly after its scene starts, as if the player had got there:
// for looking at one screen (the --panel option of the app).
#include <string>

class GameObject;

namespace PanelOnStart {
// The panel to open ("" none); the app sets it at boot.
inline std::string name;
// The names, and whether one belongs to the play scene (it needs a level to be open).
bool IsName(const std::string& n);
bool InPlayScene(const std::string& n);
const char* Names();  // "pause, howto, ..." for the usage text
// Opens `go` once its scene is up when `panel` is the panel asked for.
void OpenLater(const std::string& panel, GameObject* go);
}  // namespace PanelOnStart

// Scene builders call these: they add the opener when the panel is one of that scene's.
class GameControll;
class GameObject;
void AddPlayPanelOpener(GameControll* gc, GameObject* howToPlay, GameObject* retry, GameObject* levels);
void AddHomePanelOpener(GameObject* settings, GameObject* quit);
