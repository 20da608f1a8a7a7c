#pragma once
// The "colour-blind" palette beside the rules' colours: every brick also carries a mark of its
// band (a shape of its own), so bands are told apart without their colour. Its own key
// (int, 1: on); without it the bricks look as before.
#include "platform/store/PlayerPrefs.h"

struct ColourOptions {
    static constexpr const char* colourBlind = "optColourBlind";
    static bool ColourBlind() { return PlayerPrefs::GetInt(colourBlind) != 0; }
    static void SetColourBlind(bool on) { PlayerPrefs::SetInt(colourBlind, on ? 1 : 0); }
};
