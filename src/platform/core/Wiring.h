#pragma once
// The references a scene or a template wires into its components, checked once when the
// scene is built (SceneManager runs it after the builder and the first Awake/OnEnable): a
// component lists in CheckWiring every field that must point somewhere, and one error names
// every field left empty. Code may then use those fields without testing them.
#include <string>
#include <vector>

#include "platform/core/Weak.h"

class Component;

class Wiring {
public:
    // Notes `field` of the component being checked as missing when `ref` is empty.
    void Need(const char* field, const void* ref) {
        if (!ref) missing_.push_back(field);
    }
    template <class T>
    void Need(const char* field, const Weak<T>& ref) {
        Need(field, static_cast<const void*>(ref.get()));
    }

    // Checks every component of every live object; returns the error line naming what is
    // missing ("Play: GameControll on 'GameControll' misses slider, txtScore; ..."), or
    // the empty text when everything is wired.
    static std::string CheckAll(const std::string& sceneName);

private:
    std::vector<const char*> missing_;
};
