#pragma once
// PNG files of a Pixmap (screenshots).
#include <string>

#include "platform/render/Painter.h"

// Writes the pixels (alpha kept) to `path`. False, with `error` saying why, when it cannot.
bool WritePng(const Pixmap& pixels, const std::string& path, std::string& error);
