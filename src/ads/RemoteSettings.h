#pragma once
// Remote values that steer the game and the ads, and the review prompt, for code that uses
// several of them; each has its own header.
#include "ads/FirebaseRemoteConfigController.h"
#include "ads/InAppReviewController.h"
#include "ads/RemoteSettingsHandler.h"
