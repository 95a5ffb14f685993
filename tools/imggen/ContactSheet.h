#pragma once

// A contact sheet for looking at the skin: every image enlarged on a checker
// ground, beside mock-ups of the main window, a dialog, a menu and a tip put
// together from the images the way the layouts use them. For reviewing the
// design only; the build never makes one.

#include <QImage>
#include <QString>

#include <vector>

namespace imggen {

struct NamedImage {
    QString name;
    QImage image;
};

QImage ContactSheet(const std::vector<NamedImage>& images);

} // namespace imggen
