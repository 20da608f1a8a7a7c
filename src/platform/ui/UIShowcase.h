#pragma once

// The UI part of the demo scene: a title, a button, a slider and a round fill.
void BuildUIShowcase();
