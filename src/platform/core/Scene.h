#pragma once
// Scenes by build index and name, built by registered functions; loads happen at the end of
// the frame (at once) or after a frame (in the background, with a done flag).
#include <functional>
#include <memory>
#include <string>

struct Scene {
    int buildIndex = -1;
    std::string name;
    bool IsValid() const { return buildIndex >= 0; }
};

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    // The builder makes the scene's objects; it runs inside a BuildScope.
    static void Register(int buildIndex, std::string name, std::function<void()> builder);
    static void ClearRegistry();
    static int sceneCountInBuildSettings();

    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene GetActiveScene();
    // Loads immediately, outside the frame (boot and tests).
    static void LoadSceneNow(int buildIndex);
};
