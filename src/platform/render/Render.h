#pragma once
// The world on screen, every part at once: camera, sprites, renderers (sprite, text, line),
// sorting, key-framed animation and the render system that owns the window. Include the
// part you need instead where one is enough.
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw.h"
#include "platform/render/Fadeable.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprites.h"
