#pragma once

#include "platform/ui/SImage.h"

#include <QtGui/QImage>

namespace jt6test {

// A toolkit image as a Qt image (premultiplied ARGB), for the screenshot tools
// that compose windows and write PNG files.
QImage ToQImage(const SOUI::SImage& img);

} // namespace jt6test
