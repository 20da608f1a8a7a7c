#pragma once
// Objects, components and transforms: the scene tree the game is written against.
//
// Ownership: the world owns every GameObject; a GameObject owns its components.
// Destroy() is carried out at the end of the frame. A Weak<T> reads as empty once its
// object is really gone; use it for any reference that can outlive its target.
#include "platform/core/Component.h"
#include "platform/core/Destroy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/core/Weak.h"
