#pragma once
// The special pieces of the board: lasers, the extra-ball pickup and the rotator.
#include "pieces/ItemLaser.h"
#include "pieces/ItemPlusBall.h"
#include "pieces/ItemXoay.h"
