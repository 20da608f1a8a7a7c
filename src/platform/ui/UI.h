#pragma once
// The user interface: canvases of rectangles laid out by anchors, images, texts, buttons,
// sliders, scroll views and pointer areas, drawn over the world.
//
// Spaces:
//   canvas units  the layout's units; a canvas is 1080 x 1920 of them at the reference size.
//   canvas space  canvas units, origin at the screen's bottom-left corner, y up.
//   local space   an element's own frame: canvas units around its pivot, y up, before the
//                 element's and its parents' transform scale and rotation.
//   screen pixels the renderer's output, origin top-left, y down (pointer positions, Draw).
//
// The UI tree is the ordinary object tree under an object carrying a Canvas; each element
// has a RectTransform. Later siblings and children draw over earlier ones and take the
// pointer first. The UISystem dispatches the pointer at step 1 of the frame and draws every
// canvas in the render system's overlay.
//
// This header includes every part; include the part you need instead where one is enough.
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListenerList.h"
#include "platform/ui/UISystem.h"
