#pragma once

// The UI part of the demo scene, for the UI tests: a title, a button, a slider and a round fill.
void BuildUIShowcase();
