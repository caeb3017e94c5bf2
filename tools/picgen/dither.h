// Reduction of full-colour drawings to small fixed palettes.
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>

namespace orvanta::picgen {

// Floyd-Steinberg error diffusion onto a palette, in serpentine order.
//
// With classes given (one byte a pixel, same size as the image), each pixel
// is matched only against the palette of its class, and error flows only to
// neighbours of the same class: the land of a map dithers among land colours
// and the sea among sea colours, without one bleeding into the other.
// Without classes every pixel uses palettes[0].
//
// The result is an 8-bit indexed image whose colour table holds exactly the
// colours that occur, in the order of first use of the palettes as given.
QImage Dither(const QImage& picture, const QList<QList<QRgb>>& palettes,
              const QList<std::uint8_t>& classes = {});

// The 252-colour palette of six levels of red and blue and seven of green,
// whose entries all the 256-colour pictures draw their colours from.
QList<QRgb> LevelPalette();

// The colours of an indexed image that occur at least once.
int CountUsedColours(const QImage& indexed);

// Writes a PNG; fails (std::runtime_error) if it cannot.
void SavePng(const QImage& image, const QString& path);

}  // namespace orvanta::picgen
