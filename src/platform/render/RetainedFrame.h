#pragma once
// A software frame drawn again only where it changed. The draws of a frame are kept as a list
// until Present, compared with the last frame's list, and replayed only inside the rectangles
// of the draws that differ, appear or vanish (clipped there); only those rectangles are
// presented. A frame whose list equals the last one's draws and presents nothing.
#include <memory>

#include "platform/render/WindowBackend.h"

// Over an SDL backend drawing into a software frame of its own (SetSdlSoftwareFrame), which
// it opens, closes and draws through; the backend outlives it.
std::unique_ptr<WindowBackend> MakeRetainedFrameBackend(WindowBackend& softwareFrame);
// A check that the parts drawn add up to the frame: while on, each frame, once drawn in its
// changed parts, is drawn whole again and the two compared. `sofar` gets what the checks since
// they were turned on found: frames checked, pixels that differed, and the box of those in the
// first frame where some did. False for another backend.
struct RedrawCheck {
    long frames = 0, differ = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
bool CheckRedraws(WindowBackend& retained, bool on, RedrawCheck& sofar);
