#pragma once
// The game's scenes by build index: 0 the entry scene, 1 the play scene, 2 the home scene.

// Registers the scene builders with the scene manager (the app calls it at boot).
void RegisterScenes();

// Puts every static of the game back to its starting value: a fresh run of the app.
void ResetGameStatics();

// Builders (run inside the scene manager's build scope).
void BuildEntryScene();
void BuildPlayScene();

// The entry scene's service objects (ads, remote values, start-up, cross-promotion); they
// survive scene changes. ResetServiceStatics forgets their shared state.
void BuildEntryServices();
void ResetServiceStatics();
void BuildHomeScene();
// The entry scene's screen: a loading panel that moves on to the home scene at once.
void EntryScreen();
