#pragma once
// What the player is told in the window: one short text at a time over whatever screen is up
// (progress set aside or not kept, a saved game that could not be resumed). Whoever posts a
// notice logs the full reason too; headless nothing is shown.
#include <string>

class Notice {
public:
    // Queues a text (one already waiting or on screen is not queued again).
    static void Post(const std::string& text);
    // Takes the next text to show; false when none waits.
    static bool Next(std::string& text);
    // The one shown now, empty when none (set by whoever shows them).
    static const std::string& Showing();
    static void SetShowing(std::string text);
    static void Clear();
    // Texts are posted in English; the game may hand one to show them in the player's language.
    using Translator = std::string (*)(const std::string&);
    static void SetTranslator(Translator translate);
    static std::string Translated(const std::string& text);
};
