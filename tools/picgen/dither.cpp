/*
 * Reduces a full-colour image to palettes by serpentine error diffusion and returns an 8-bit
 * indexed image. Dither first merges every class palette into one colour table without repeats. It
 * then diffuses error row by row through two alternating error rows. Finally it shrinks the table
 * to the colours actually chosen. LevelPalette builds a fixed level palette, CountUsedColours
 * counts the indices present in an indexed image, and SavePng writes an image or throws.
 */
#include "dither.h"

#include <QImageWriter>
#include <QString>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace orvanta::picgen {
namespace {

// Error carried into a pixel, per channel, in 0–255 units; it can be negative.
struct Error {
  float r = 0, g = 0, b = 0;
};

// Squared distance weighted roughly by how strongly the eye sees each channel.
float Distance(float r, float g, float b, QRgb colour) {
  const float dr = r - qRed(colour), dg = g - qGreen(colour), db = b - qBlue(colour);
  // A difference of 10 in green alone scores 400, while the same difference in blue alone scores
  // 200.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

}  // namespace

QImage Dither(const QImage& picture, const QList<QList<QRgb>>& palettes,
              const QList<std::uint8_t>& classes) {
  // In RGB32 form each scan line can be read directly as an array of QRgb values.
  const QImage source = picture.convertToFormat(QImage::Format_RGB32);
  const int width = source.width(), height = source.height();
  const bool classified = !classes.isEmpty();
  // The product is taken in qsizetype so that large images do not overflow int.
  if (classified && classes.size() != qsizetype(width) * height) {
    throw std::runtime_error("Dither: class map of the wrong size");
  }
  // Without a class map every pixel reads class 0 and so uses palettes[0].
  auto classAt = [&](int x, int y) -> int { return classified ? classes[y * width + x] : 0; };

  // One colour table for all classes, each colour once, in palette order.
  QList<QRgb> table;
  QList<QList<int>> entries;  // per class, indices into table
  for (const QList<QRgb>& palette : palettes) {
    QList<int> indices;
    for (QRgb colour : palette) {
      // Alpha is dropped, so colours that differ only in alpha share one table entry.
      colour = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
      qsizetype at = table.indexOf(colour);
      if (at < 0) {
        at = table.size();
        table.append(colour);
      }
      indices.append(static_cast<int>(at));
    }
    entries.append(indices);
  }
  // An Indexed8 image can hold at most 256 colour table entries.
  if (table.size() > 256) throw std::runtime_error("Dither: more than 256 colours");

  QList<int> chosen(qsizetype(width) * height, 0);
  // Slot x+1 holds the error for column x, with a spare slot at each end. The rows swap roles by
  // the parity of y: current carries error into row y, and next, cleared first, gathers error for
  // row y+1.
  std::array<QList<Error>, 2> rows{QList<Error>(width + 2), QList<Error>(width + 2)};
  for (int y = 0; y < height; ++y) {
    QList<Error>& current = rows[y % 2];
    QList<Error>& next = rows[(y + 1) % 2];
    std::fill(next.begin(), next.end(), Error{});
    const bool leftToRight = y % 2 == 0;
    const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int i = 0; i < width; ++i) {
      const int x = leftToRight ? i : width - 1 - i;
      const int cls = classAt(x, y);
      // A class value with no matching palette stops the whole run with an exception.
      if (cls >= entries.size()) throw std::runtime_error("Dither: class without palette");
      const Error& carried = current[x + 1];
      const float r = qRed(line[x]) + carried.r;
      const float g = qGreen(line[x]) + carried.g;
      const float b = qBlue(line[x]) + carried.b;
      // A later entry replaces the best only if it is strictly closer, so ties keep the earlier
      // palette entry.
      int best = entries[cls][0];
      float bestDistance = Distance(r, g, b, table[best]);
      for (int index : entries[cls]) {
        const float d = Distance(r, g, b, table[index]);
        if (d < bestDistance) {
          best = index;
          bestDistance = d;
        }
      }
      chosen[y * width + x] = best;
      // Clamp what is passed on, so that a run of colours the palette cannot
      // reach does not pile up error without end.
      const Error error{std::clamp(r - qRed(table[best]), -96.0f, 96.0f),
                        std::clamp(g - qGreen(table[best]), -96.0f, 96.0f),
                        std::clamp(b - qBlue(table[best]), -96.0f, 96.0f)};
      // On right-to-left rows "ahead" is -1, so the 7/16 share still reaches the next pixel in
      // scan order.
      const int ahead = leftToRight ? 1 : -1;
      auto pass = [&](QList<Error>& row, int nx, int ny, float weight) {
        // Error aimed past the image edge or across a class border is dropped, not redistributed.
        if (nx < 0 || nx >= width || ny >= height || classAt(nx, ny) != cls) return;
        Error& e = row[nx + 1];
        e.r += error.r * weight;
        e.g += error.g * weight;
        e.b += error.b * weight;
      };
      pass(current, x + ahead, y, 7.0f / 16);
      pass(next, x - ahead, y + 1, 3.0f / 16);
      pass(next, x, y + 1, 5.0f / 16);
      pass(next, x + ahead, y + 1, 1.0f / 16);
    }
  }

  // Keep only the colours that occur, so the file's palette is no longer
  // than the picture needs.
  QList<int> remap(table.size(), -1);
  QList<QRgb> used;
  for (int index : chosen) {
    // This pass only marks the used entries; the next loop numbers them in table order.
    if (remap[index] < 0) remap[index] = 0;
  }
  for (int i = 0; i < table.size(); ++i) {
    if (remap[i] >= 0) {
      remap[i] = static_cast<int>(used.size());
      used.append(table[i]);
    }
  }
  QImage result(width, height, QImage::Format_Indexed8);
  result.setColorTable(used);
  for (int y = 0; y < height; ++y) {
    uchar* out = result.scanLine(y);
    for (int x = 0; x < width; ++x) out[x] = static_cast<uchar>(remap[chosen[y * width + x]]);
  }
  return result;
}

QList<QRgb> LevelPalette() {
  QList<QRgb> palette;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 7; ++g) {
      for (int b = 0; b < 6; ++b) {
        // Green steps come out as 0, 43, 85, 128, 170, 213 and 255, giving 6×7×6 = 252 colours.
        palette.append(qRgb(r * 51, (g * 255 + 3) / 6, b * 51));
      }
    }
  }
  return palette;
}

int CountUsedColours(const QImage& indexed) {
  // 256 flags cover every value an index byte can take.
  QList<bool> seen(256, false);
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* line = indexed.constScanLine(y);
    for (int x = 0; x < indexed.width(); ++x) seen[line[x]] = true;
  }
  return static_cast<int>(std::count(seen.begin(), seen.end(), true));
}

void SavePng(const QImage& image, const QString& path) {
  QImageWriter writer(path, "png");
  writer.setQuality(0);  // for PNG, quality 0 means the strongest zlib compression
  if (!writer.write(image)) {
    throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                 .arg(path, writer.errorString()).toStdString());
  }
}

}  // namespace orvanta::picgen
