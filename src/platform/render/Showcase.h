#pragma once

// The demo scene shown until the game's scenes exist: shapes, numbers, a dotted line.
void BuildShowcase();
