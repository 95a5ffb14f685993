// Frame decoding with Qt's image readers. Qt's GIF reader reports a stored
// delay of 0 as 100 ms, so GIF delays are read from the stream itself.

#include "platform/ui/GifFrameDelays.h"
#include "platform/ui/SImageFrames.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cstdint>

namespace SOUI {

namespace {

SImagePtr ToPremultipliedImage(const QImage& frame)
{
    const QImage img = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint32_t> pixels(std::size_t(img.width()) * std::size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        std::copy(row, row + img.width(), pixels.begin() + std::ptrdiff_t(y) * img.width());
    }
    return std::make_shared<const SImage>(img.width(), img.height(), std::move(pixels));
}

} // namespace

std::vector<SImageFrame> DecodeImageFrames(std::span<const unsigned char> bytes)
{
    std::vector<SImageFrame> frames;
    if (bytes.empty())
        return frames;
    std::vector<int> gifDelays;
    const bool isGif = ReadGifFrameDelays(bytes, gifDelays);

    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return frames;
    QImageReader reader(&buffer);
    for (;;) {
        // Qt gives the delay of the frame that read() returns next.
        const int qtDelayMs = reader.nextImageDelay();
        QImage img;
        if (!reader.read(&img) || img.isNull())
            break;
        const std::size_t i = frames.size();
        int delay = std::max(qtDelayMs, 0) / 10;
        if (isGif)
            delay = i < gifDelays.size() ? gifDelays[i] : 0;
        frames.push_back({ToPremultipliedImage(img), delay});
        if (!reader.supportsAnimation())
            break;
    }
    return frames;
}

std::vector<SImageFrame> DecodeImageFramesFromFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return DecodeImageFrames(
        std::span(reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size())));
}

} // namespace SOUI
