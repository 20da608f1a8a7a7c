/*
 * Keeps one live instance across scene loads, a later copy destroying its own object, and drops
 * GameControll's finishAdsVideo flag on regained focus.
 */
#include "play/CheckAdsFull.h"

#include "play/GameControll.h"

void CheckAdsFull::Awake() {
    CheckAdsFull* current = instance.get();
    if (!current || current->IsDestroyed())
        instance = this;
    else if (current != this)
        Destroy(gameObject);
    DontDestroyOnLoad(gameObject);
}

void CheckAdsFull::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && GameControll::finishAdsVideo) GameControll::finishAdsVideo = false;
}
