#pragma once
// Destroying objects and components (at the end of the frame) and keeping objects across
// scene loads.
class GameObject;
class Component;

// Destroyed at the end of the frame (children too).
void Destroy(GameObject* go);
void Destroy(Component* c);
// Keeps a root object (and its tree) alive across scene loads.
void DontDestroyOnLoad(GameObject* go);
