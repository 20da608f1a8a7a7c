#pragma once

// A demo scene of the renderer for its tests and benchmark: shapes, numbers, a dotted line.
void BuildShowcase();
