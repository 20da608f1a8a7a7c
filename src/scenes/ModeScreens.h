#pragma once
// The home screen's ways to play beside the levels: Endless, Daily (its screen with a 30-day
// calendar) and Records (the player's records panel).
class GameObject;
class Transform;

// Adds the row of entries above Play, and their panels, to the home scene. `loading` is the
// home screen's loading panel (it opens the play scene when shown).
void AddModeEntries(Transform* root, GameObject* loading);
