// imggen: writes the skin images and the program icon as PNG files.
//
//   imggen <output-folder>            every image as <name>.png and, drawn at
//                                     twice the scale, <name>@2x.png; the
//                                     icon as icon_logo_<size>.png (its sizes
//                                     include twice each size up to 64)
//   imggen --sheet <file.png>         a contact sheet for reviewing the design
//
// The output depends on nothing but this program, so every build makes the
// same files.

#include "ContactSheet.h"
#include "Logo.h"
#include "SkinImages.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};

std::vector<imggen::NamedImage> RenderAll()
{
    std::vector<imggen::NamedImage> out;
    for (const imggen::SkinImage& spec : imggen::SkinImages())
        out.push_back({QString::fromLatin1(spec.name), imggen::RenderSkinImage(spec)});
    for (int size : kIconSizes)
        out.push_back({QStringLiteral("icon_logo_%1").arg(size), imggen::LogoIcon(size)});
    return out;
}

bool Save(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "imggen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--sheet"))
        return Save(imggen::ContactSheet(RenderAll()), QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: imggen <output-folder> | imggen --sheet <file.png>\n");
        return 2;
    }

    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "imggen: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const imggen::SkinImage& spec : imggen::SkinImages()) {
        for (const int scale : {1, 2}) {
            const QImage image = imggen::RenderSkinImage(spec, scale);
            if (image.width() != spec.width * scale || image.height() != spec.height * scale) {
                std::fprintf(stderr, "imggen: %s drawn at %dx%d instead of %dx%d\n", spec.name, image.width(),
                             image.height(), spec.width * scale, spec.height * scale);
                return 1;
            }
            const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
            if (!Save(image, dir.filePath(QString::fromLatin1(spec.name) + suffix)))
                return 1;
        }
    }
    for (int size : kIconSizes)
        if (!Save(imggen::LogoIcon(size), dir.filePath(QStringLiteral("icon_logo_%1.png").arg(size))))
            return 1;
    return 0;
}
