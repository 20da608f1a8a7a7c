/*
 * Turns a launch request into the active play mode once; endless wins over daily.
 */
#include "modes/ModeLaunch.h"

#include <memory>

#include "modes/Daily.h"
#include "modes/Endless.h"

bool ModeLaunch::Take() {
    if (endless)
        PlayMode::Set(std::make_unique<EndlessMode>(seed));
    else if (daily)
        Daily::Start(daily);
    else
        return false;
    Reset();
    return true;
}
