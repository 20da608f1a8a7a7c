#pragma once
// The app in a real window (SDL's offscreen driver, no sound device), stepped frame by frame on
// the real clock, and pictures of what it draws: for the tests that look at the game as shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/App.h"

class WindowedApp : public ::testing::Test {
protected:
    App app;
    // Boots the app in a window with `args`; false, with the reason in `err`, when none opens.
    bool BootWindow(const std::vector<std::string>& args, std::string& err);
    // Steps frames until `done` holds or `realSeconds` pass; true if it held.
    bool RunUntil(const std::function<bool()>& done, float realSeconds);
    // Writes the next drawn frame as NAME.png into the folder the environment variable `keepEnv`
    // names, else into `dir`; returns the file's path (a failure to write it fails the test).
    std::string Shot(const std::string& name, const char* keepEnv, const std::string& dir);
};
