// Image and frame decoding with Qt's image readers. Qt's GIF reader reports a
// stored delay of 0 as 100 ms, so GIF delays are read from the stream itself.

#include "platform/ui/GifFrameDelays.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/ui/SImage.h"
#include "platform/ui/SImageFrames.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <algorithm>
#include <array>
#include <cstdint>

namespace SOUI {

namespace {

// The Qt image format of encoded bytes by their signature; empty when unknown.
QByteArray FormatOf(std::span<const unsigned char> bytes)
{
    static constexpr std::array<unsigned char, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::array<unsigned char, 4> kGif{'G', 'I', 'F', '8'};
    auto startsWith = [bytes](const auto& signature) {
        return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    if (startsWith(kPng))
        return QByteArrayLiteral("png");
    if (startsWith(kGif))
        return QByteArrayLiteral("gif");
    return {};
}

// A Qt image reader on bytes in memory, read in place. A known format is read
// by its own handler only: without a named format Qt offers the bytes to
// every image plugin first, loading each of them on the way.
class BytesReader {
public:
    explicit BytesReader(std::span<const unsigned char> bytes)
        : data_(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))),
          buffer_(&data_)
    {
        if (bytes.empty() || !buffer_.open(QIODevice::ReadOnly))
            return;
        reader_.setDevice(&buffer_);
        const QByteArray format = FormatOf(bytes);
        reader_.setFormat(format);
        reader_.setAutoDetectImageFormat(format.isEmpty());
    }

    // Null when the bytes could not be opened.
    QImageReader* get() { return reader_.device() ? &reader_ : nullptr; }

private:
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

SImage ToPremultipliedImage(const QImage& frame)
{
    const QImage img = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint32_t> pixels(std::size_t(img.width()) * std::size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        std::copy(row, row + img.width(), pixels.begin() + std::ptrdiff_t(y) * img.width());
    }
    return SImage(img.width(), img.height(), std::move(pixels));
}

} // namespace

SImage detail::DecodeStillImage(std::span<const unsigned char> bytes)
{
    BytesReader bytesReader(bytes);
    QImageReader* reader = bytesReader.get();
    QImage img;
    if (!reader || !reader->read(&img) || img.isNull())
        return {};
    return ToPremultipliedImage(img);
}

std::vector<SImageFrame> DecodeImageFrames(std::span<const unsigned char> bytes)
{
    std::vector<SImageFrame> frames;
    BytesReader bytesReader(bytes);
    QImageReader* reader = bytesReader.get();
    if (!reader)
        return frames;
    std::vector<int> gifDelays;
    const bool isGif = ReadGifFrameDelays(bytes, gifDelays);
    for (;;) {
        // Qt gives the delay of the frame that read() returns next.
        const int qtDelayMs = reader->nextImageDelay();
        QImage img;
        if (!reader->read(&img) || img.isNull())
            break;
        const std::size_t i = frames.size();
        int delay = std::max(qtDelayMs, 0) / 10;
        if (isGif)
            delay = i < gifDelays.size() ? gifDelays[i] : 0;
        frames.push_back({std::make_shared<const SImage>(ToPremultipliedImage(img)), delay});
        if (!reader->supportsAnimation())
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
