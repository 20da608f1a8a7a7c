/*
 * Keeps a first-in, first-out queue of texts beside the one on screen. Next only hands a text out;
 * whoever shows it reports it through SetShowing, and from then on Post's duplicate check covers
 * it again.
 */
#include "platform/core/Notice.h"

#include <algorithm>
#include <deque>

namespace {
std::deque<std::string> waiting;
std::string showing;
constexpr size_t kWaitingMax = 8;  // a flood of faults shows the first few
Notice::Translator translator = nullptr;
}  // namespace

void Notice::Post(const std::string& text) {
    if (text == showing || std::find(waiting.begin(), waiting.end(), text) != waiting.end()) return;
    // With eight already waiting, a new text is dropped and the caller is not told.
    if (waiting.size() < kWaitingMax) waiting.push_back(text);
}

bool Notice::Next(std::string& text) {
    if (waiting.empty()) return false;
    text = std::move(waiting.front());
    waiting.pop_front();
    return true;
}

const std::string& Notice::Showing() { return showing; }
void Notice::SetShowing(std::string text) { showing = std::move(text); }

void Notice::Clear() {
    waiting.clear();
    showing.clear();
}

void Notice::SetTranslator(Translator translate) { translator = translate; }
std::string Notice::Translated(const std::string& text) { return translator ? translator(text) : text; }
