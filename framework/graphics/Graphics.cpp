/*
 * Draws on one of two targets, a Picture's 32-bit pixels or a QPainter, depending on which of them
 * the Impl holds. On a picture, shapes and picture copies write scanlines directly and text is
 * painted by Qt in tiles; on a painter, the work is handed to Qt after clipping. Lines and frames
 * are reduced to filled rectangles. Pictures are copied row by row when unscaled and go through an
 * area-averaging resampler otherwise. The last functions make a Graphics for either target and
 * convert between Picture and QImage, moving opacity between the separate mask and the alpha
 * channel.
 */
#include "graphics/Graphics.h"

#include "core/Exceptions.h"
#include "graphics/GraphicsPrivate.h"
#include "graphics/Picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Qt's raster painter works in 16.16 fixed point, so no view it paints on may be taller or wider
// than this; larger pictures are painted tile by tile.
constexpr int32_t kTile = 16384;

QColor ToQColor(Color c) { return QColor(c.Red(), c.Green(), c.Blue()); }

QFont MakeFont(const Graphics::Impl& s) {
    // An empty name or "System" selects the application's font, and a size of 0 or less keeps the
    // chosen font's own size.
    QFont font = (s.font.empty() || s.font == "System") ? QGuiApplication::font()
                                                        : QFont(QString::fromStdString(s.font));
    if (s.size > 0) font.setPointSizeF(s.size);
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    return font;
}

// Metrics for text on a picture: measured for an image, as the picture is painted, so that
// StringWidth agrees with DrawString whatever the screen's resolution. On a widget the painter's
// own device measures.
QFontMetrics Metrics(const Graphics::Impl& s, const QFont& font) {
    if (s.painter && s.painter->device()) return QFontMetrics(font, s.painter->device());
    // Only the image's resolution matters, so one pixel is enough. It is kept per thread so that
    // it need not be made for each measurement or shared between threads.
    thread_local QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetrics(font, &device);
}

// A rectangle clipped to 0..width x 0..height, in 64-bit so that no sum overflows.
struct Span {
    // x1 and y1 lie one past the last column and row. A rectangle wholly outside the target ends
    // at or before its start, which Empty reports.
    int64_t x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// With x = -5 and w = 20 on a target 10 wide, the result runs from 0 to 10. Only the clipped
// result may be narrowed to 32 bits.
Span Clip(int64_t x, int64_t y, int64_t w, int64_t h, int64_t width, int64_t height) {
    return {std::max<int64_t>(x, 0), std::max<int64_t>(y, 0), std::min<int64_t>(x + w, width),
            std::min<int64_t>(y + h, height)};
}

// Mixes src over dst, with alpha from 0 to 255 given separately, so the top byte of src is
// ignored. Adding 127 rounds to the nearest level: 1 over 0 at alpha 200 gives (200 + 127) / 255 =
// 1, where plain division would give 0.
inline uint32_t Blend(uint32_t src, uint32_t dst, int alpha) {
    if (alpha >= 255) return src | 0xFF000000u;
    if (alpha <= 0) return dst;
    int inverse = 255 - alpha;
    auto mix = [&](int shift) {
        int s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return uint32_t((s * alpha + d * inverse + 127) / 255) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

// Fills with the fore colour on either target. Callers may pass sizes of zero or less, which draw
// nothing, and places far outside, which are clipped before the casts to int.
void FillArea(Graphics::Impl& s, int64_t x, int64_t y, int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) return;
    if (s.picture) {
        Picture& p = *s.picture;
        Span r = Clip(x, y, w, h, p.Width(), p.Height());
        if (r.Empty()) return;
        uint32_t pixel = 0xFF000000u | s.fore.Packed();
        for (int64_t row = r.y0; row < r.y1; ++row)
            std::fill(p.Scanline(int32_t(row)) + r.x0, p.Scanline(int32_t(row)) + r.x1, pixel);
    } else if (s.painter) {
        Span r = Clip(x, y, w, h, s.width, s.height);
        if (r.Empty()) return;
        s.painter->fillRect(QRect(int(r.x0), int(r.y0), int(r.x1 - r.x0), int(r.y1 - r.y0)),
                            ToQColor(s.fore));
    }
}

// Calls paint(painter) once for every tile of the picture that area touches, with the painter
// translated so that picture coordinates can be used as they are.
template <class F> void PaintTiles(Picture& picture, Span area, F paint) {
    // The area must already be clipped to the picture. One that is 20,000 columns wide is painted
    // as a tile of 16,384 and another of 3,616.
    for (int64_t ty = area.y0; ty < area.y1; ty += kTile) {
        int64_t th = std::min<int64_t>(kTile, area.y1 - ty);
        for (int64_t tx = area.x0; tx < area.x1; tx += kTile) {
            int64_t tw = std::min<int64_t>(kTile, area.x1 - tx);
            // The view borrows the picture's memory: it starts at the tile's first pixel and steps
            // by the picture's full row length, so painting lands in the picture with nothing to
            // copy back.
            QImage view(reinterpret_cast<uchar*>(picture.Scanline(int32_t(ty)) + tx), int(tw), int(th),
                        qsizetype(picture.Width()) * 4, QImage::Format_RGB32);
            QPainter painter(&view);
            painter.translate(double(-tx), double(-ty));
            paint(painter);
        }
    }
}

// One resampling tap: a source row or column and the share of it that a destination pixel
// covers. Index -1 stands for a place outside the source, which counts as transparent.
struct Tap {
    int32_t index;
    double weight;
};

// For destination places from..to-1 of a run of dLen places mapped onto source places
// s0..s0+sLen-1 (of a source srcSize long): the first tap of each place, and the taps.
void BuildTaps(int64_t s0, int64_t sLen, int64_t dLen, int64_t srcSize, int64_t from, int64_t to,
               std::vector<std::size_t>& first, std::vector<Tap>& taps) {
    first.clear();
    taps.clear();
    // Shrinking 5 source places to 2 gives a scale of 2.5. Place 0 covers 0 to 2.5 and takes
    // sources 0 and 1 with weight 1 and source 2 with 0.5; place 1 takes the other half of source
    // 2, then 3 and 4 whole.
    double scale = double(sLen) / double(dLen);
    for (int64_t i = from; i < to; ++i) {
        first.push_back(taps.size());
        double start = double(s0) + double(i) * scale;
        double end = double(s0) + double(i + 1) * scale;
        // With equal lengths each place maps to exactly one source place, so no fractional
        // arithmetic is needed and this axis stays sharp.
        if (sLen == dLen) {
            int64_t k = s0 + i;
            taps.push_back({k >= 0 && k < srcSize ? int32_t(k) : -1, 1.0});
            continue;
        }
        for (int64_t k = int64_t(std::floor(start)); double(k) < end; ++k) {
            double w = std::min(end, double(k + 1)) - std::max(start, double(k));
            // Rounding can make a span reach a hair into the next source place; such slivers are
            // dropped.
            if (w <= 1e-12) continue;
            taps.push_back({k >= 0 && k < srcSize ? int32_t(k) : -1, w});
        }
    }
    // The extra entry closes the last place, so the taps of place i are always those from first[i]
    // up to but not including first[i + 1].
    first.push_back(taps.size());
}

// Area-averaging resampler: the source rectangle scaled onto the destination rectangle, for
// the destination pixels of `area` (clipped destination coordinates), as straight ARGB rows.
// Colour is weighted by opacity, so transparent pixels do not bleed into the edges.
void Resample(const Picture& source, bool useMask, int64_t dx, int64_t dy, int64_t dw, int64_t dh,
              int64_t sx, int64_t sy, int64_t sw, int64_t sh, Span area,
              const std::function<void(int64_t, const uint32_t*)>& emitRow) {
    // A null mask means that the whole source is opaque, which the sums below read as 255.
    const Picture* mask = useMask ? const_cast<Picture&>(source).Mask(false).get() : nullptr;
    std::vector<std::size_t> colFirst, rowFirst;
    std::vector<Tap> colTaps, rowTaps;
    // Taps are built only for what shows. If dx is -50 and the area starts at column 0, the first
    // place is number 50 of the scaled run.
    BuildTaps(sx, sw, dw, source.Width(), area.x0 - dx, area.x1 - dx, colFirst, colTaps);
    BuildTaps(sy, sh, dh, source.Height(), area.y0 - dy, area.y1 - dy, rowFirst, rowTaps);
    std::size_t cols = std::size_t(area.x1 - area.x0);
    // Four sums for each column: opacity, then red, green and blue, each already multiplied by
    // that opacity.
    std::vector<double> acc(cols * 4);
    std::vector<uint32_t> out(cols);
    // The source area behind one destination pixel, counting any part outside the source. Because
    // skipped taps still count here, a pixel half outside comes out half transparent.
    double total = (double(sw) / double(dw)) * (double(sh) / double(dh));

    for (int64_t j = 0; j < area.y1 - area.y0; ++j) {
        std::fill(acc.begin(), acc.end(), 0.0);
        for (std::size_t t = rowFirst[std::size_t(j)]; t < rowFirst[std::size_t(j) + 1]; ++t) {
            const Tap& rt = rowTaps[t];
            if (rt.index < 0) continue;
            const uint32_t* srow = source.Scanline(rt.index);
            const uint32_t* mrow = mask ? mask->Scanline(rt.index) : nullptr;
            for (std::size_t i = 0; i < cols; ++i) {
                double* a = &acc[i * 4];
                for (std::size_t u = colFirst[i]; u < colFirst[i + 1]; ++u) {
                    const Tap& ct = colTaps[u];
                    if (ct.index < 0) continue;
                    uint32_t px = srow[ct.index];
                    double wa = rt.weight * ct.weight * (mrow ? MaskAlpha(mrow[ct.index]) : 255);
                    a[0] += wa;
                    a[1] += wa * ((px >> 16) & 0xFF);
                    a[2] += wa * ((px >> 8) & 0xFF);
                    a[3] += wa * (px & 0xFF);
                }
            }
        }
        for (std::size_t i = 0; i < cols; ++i) {
            const double* a = &acc[i * 4];
            // Nothing visible contributed, so the pixel is transparent; this also keeps the
            // division below away from zero.
            if (a[0] <= 0) {
                out[i] = 0;
                continue;
            }
            // Colour is divided by the summed opacity, alpha by the area. An opaque pixel of red
            // 200 beside a fully transparent one, shrunk two to one, gives red 51,000 / 255 = 200
            // and alpha 255 / 2, rounded to 128.
            auto level = [&](double v) { return uint32_t(std::min(255.0, std::floor(v / a[0] + 0.5))); };
            uint32_t alpha = uint32_t(std::min(255.0, std::floor(a[0] / total + 0.5)));
            out[i] = (alpha << 24) | (level(a[1]) << 16) | (level(a[2]) << 8) | level(a[3]);
        }
        // The buffer is reused for the next row, so the receiver must finish with it before
        // returning.
        emitRow(area.y0 + j, out.data());
    }
}

} // namespace

Graphics::Graphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Graphics::~Graphics() = default;

int32_t Graphics::Width() const { return impl_->picture ? impl_->picture->Width() : impl_->width; }
int32_t Graphics::Height() const { return impl_->picture ? impl_->picture->Height() : impl_->height; }

Color Graphics::ForeColor() const { return impl_->fore; }
void Graphics::ForeColor(Color c) { impl_->fore = c; }
int32_t Graphics::PenWidth() const { return impl_->penWidth; }
// A negative pen size becomes 0, and with either pen size at 0 DrawLine and DrawRect draw nothing.
void Graphics::PenWidth(int32_t w) { impl_->penWidth = std::max(w, 0); }
int32_t Graphics::PenHeight() const { return impl_->penHeight; }
void Graphics::PenHeight(int32_t h) { impl_->penHeight = std::max(h, 0); }
void Graphics::TextFont(const std::string& font) { impl_->font = font; }
void Graphics::TextSize(double points) { impl_->size = points; }
void Graphics::Bold(bool on) { impl_->bold = on; }
void Graphics::Italic(bool on) { impl_->italic = on; }
void Graphics::Underline(bool on) { impl_->underline = on; }
void Graphics::CopyPixels(bool on) { impl_->copyPixels = on; }
bool Graphics::CopyPixels() const { return impl_->copyPixels; }

// The pen is a rectangle of PenWidth x PenHeight whose top-left corner follows the line, both
// end points included.
void Graphics::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Impl& s = *impl_;
    int64_t pw = s.penWidth, ph = s.penHeight;
    if (pw <= 0 || ph <= 0) return;
    int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    // A horizontal or vertical line is one filled rectangle. From x = 2 to x = 5 with a pen 1 wide
    // it covers |3| + 1 = 4 columns, both ends included.
    if (dx == 0 || dy == 0) {
        FillArea(s, std::min(x1, x2), std::min(y1, y2), std::llabs(dx) + pw, std::llabs(dy) + ph);
        return;
    }
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    int64_t sxs = dx > 0 ? 1 : -1, sys = dy > 0 ? 1 : -1;
    // The line advances one pixel at a time along its longer axis, so it has no gaps; the other
    // coordinate is worked out from the step number.
    bool xMajor = adx >= ady;
    int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    // Only the steps whose pen touches the target are walked, so a line far outside costs nothing.
    int64_t start = xMajor ? x1 : y1, step = xMajor ? sxs : sys;
    int64_t limit = xMajor ? Width() : Height(), pen = xMajor ? pw : ph;
    int64_t lo = 0, hi = major;
    auto clampRange = [&](int64_t from, int64_t to) {   // steps i with start + step*i in [from, to)
        int64_t a = step > 0 ? from - start : start - (to - 1);
        int64_t b = step > 0 ? to - 1 - start : start - from;
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    // A pen whose corner is at 1 - pen still shows its last column or row at 0. For a line going
    // right from x = -100 with a pen 1 wide on a target 50 wide, steps 100 to 149 remain. The
    // shorter axis is left to the clipping in FillArea.
    clampRange(1 - pen, limit);
    for (int64_t i = lo; i <= hi; ++i) {
        __int128 offset = (__int128(2) * i * minor + major) / (__int128(2) * major);
        int64_t m = int64_t(offset);
        int64_t px = xMajor ? x1 + sxs * i : x1 + sxs * m;
        int64_t py = xMajor ? y1 + sys * m : y1 + sys * i;
        FillArea(s, px, py, pw, ph);
    }
}

void Graphics::FillRect(int32_t x, int32_t y, int32_t w, int32_t h) { FillArea(*impl_, x, y, w, h); }

// A frame inside the rectangle: PenHeight rows at the top and bottom, PenWidth columns at the sides.
void Graphics::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    Impl& s = *impl_;
    if (w <= 0 || h <= 0 || s.penWidth <= 0 || s.penHeight <= 0) return;
    // The pen is cut to the rectangle's size so the frame never spills outside it.
    int64_t pw = std::min<int64_t>(s.penWidth, w), ph = std::min<int64_t>(s.penHeight, h);
    FillArea(s, x, y, w, ph);
    FillArea(s, x, int64_t(y) + h - ph, w, ph);
    // The sides fill only the rows between top and bottom bands. When the bands meet, as with h =
    // 10 and a pen 6 high, the height here is -2 and FillArea draws nothing.
    FillArea(s, x, int64_t(y) + ph, pw, h - 2 * ph);
    FillArea(s, int64_t(x) + w - pw, int64_t(y) + ph, pw, h - 2 * ph);
}

int32_t Graphics::StringWidth(const std::string& text) const {
    return Metrics(*impl_, MakeFont(*impl_)).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void Graphics::DrawString(const std::string& text, int32_t x, int32_t y) {
    Impl& s = *impl_;
    QString t = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (t.isEmpty()) return;
    QFont font = MakeFont(s);
    // The point given to drawText lies on the text's baseline, so y is not the top of the letters.
    // The same painting code serves both targets.
    auto paint = [&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(ToQColor(s.fore));
        painter.drawText(QPointF(x, y), t);
    };
    if (s.painter) {
        // The painter belongs to the caller, so its font and pen are put back afterwards.
        s.painter->save();
        paint(*s.painter);
        s.painter->restore();
        return;
    }
    if (!s.picture) return;
    // The box joins the bounds of the ink with the line's full advance and height, relative to the
    // baseline. It is then widened by a margin, 4 + 20 / 4 = 9 pixels for text 20 high, because
    // only tiles inside this area are painted and ink beyond it would be cut off.
    QFontMetrics metrics = Metrics(s, font);
    QRect box = metrics.boundingRect(t).united(QRect(0, -metrics.ascent(), metrics.horizontalAdvance(t),
                                                      metrics.height()));
    int64_t margin = 4 + metrics.height() / 4;
    Span area = Clip(int64_t(x) + box.left() - margin, int64_t(y) + box.top() - margin,
                     int64_t(box.width()) + 2 * margin, int64_t(box.height()) + 2 * margin,
                     s.picture->Width(), s.picture->Height());
    if (area.Empty()) return;
    PaintTiles(*s.picture, area, paint);
}

void Graphics::DrawPicture(const Ref<Picture>& picture, int32_t x, int32_t y) {
    if (!picture) throw NilObjectException("DrawPicture of a nil picture");
    DrawPicture(picture, x, y, picture->Width(), picture->Height(), 0, 0, picture->Width(), picture->Height());
}

void Graphics::DrawPicture(const Ref<Picture>& picture, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                           int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    if (!picture) throw NilObjectException("DrawPicture of a nil picture");
    Impl& s = *impl_;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const Picture& src = *picture;
    // With CopyPixels on, the mask is ignored and source pixels replace the destination even where
    // the mask would hide them.
    const Picture* mask = s.copyPixels ? nullptr : const_cast<Picture&>(src).Mask(false).get();

    if (s.picture && dw == sw && dh == sh) {
        // Unscaled onto a picture: an exact copy (or blend) of scanlines, for any size.
        Picture& dst = *s.picture;
        int64_t ox = int64_t(dx) - sx, oy = int64_t(dy) - sy;   // source to destination offset
        // The source rectangle is clipped to the source first, then shifted and clipped to the
        // destination. Every pixel left in d therefore has a valid partner at (column - ox, row -
        // oy).
        Span r = Clip(sx, sy, sw, sh, src.Width(), src.Height());
        Span d = Clip(r.x0 + ox, r.y0 + oy, r.x1 - r.x0, r.y1 - r.y0, dst.Width(), dst.Height());
        if (d.Empty()) return;
        std::size_t n = std::size_t(d.x1 - d.x0);
        std::vector<uint32_t> rowCopy, maskCopy;
        // The target may be the source or the source's own mask; in both cases a write could
        // change pixels still to be read.
        bool same = &src == &dst || mask == &dst;
        auto copyRow = [&](int64_t row) {
            const uint32_t* from = src.Scanline(int32_t(row - oy)) + (d.x0 - ox);
            const uint32_t* m = mask ? mask->Scanline(int32_t(row - oy)) + (d.x0 - ox) : nullptr;
            uint32_t* to = dst.Scanline(int32_t(row)) + d.x0;
            if (same) {
                // Copying the row aside first handles overlap within a row; the order of the rows
                // handles overlap between rows.
                rowCopy.assign(from, from + n);
                from = rowCopy.data();
                if (m) {
                    maskCopy.assign(m, m + n);
                    m = maskCopy.data();
                }
            }
            if (!m) {
                std::memcpy(to, from, n * sizeof(uint32_t));
                return;
            }
            for (std::size_t i = 0; i < n; ++i) to[i] = Blend(from[i], to[i], MaskAlpha(m[i]));
        };
        // Rows run bottom-up when the source lies above the destination in the same picture.
        if (same && oy > 0)
            for (int64_t row = d.y1 - 1; row >= d.y0; --row) copyRow(row);
        else
            for (int64_t row = d.y0; row < d.y1; ++row) copyRow(row);
        return;
    }

    Span area = Clip(dx, dy, dw, dh, Width(), Height());
    if (area.Empty()) return;
    if (s.picture) {
        Picture& dst = *s.picture;
        // The destination may be the source; resample from a snapshot of the rows in that case.
        Ref<Picture> snapshot;
        const Picture* from = &src;
        if (&src == &dst || mask == &dst) {
            snapshot = NewPicture(src.Width(), src.Height(), 32);
            if (!snapshot) throw OutOfMemoryException("no memory to draw a picture onto itself");
            std::memcpy(snapshot->Bits(), src.Bits(), std::size_t(src.Width()) * src.Height() * 4);
            if (mask) {
                // The mask is copied too, since it may itself be the picture being drawn on.
                Ref<Picture> m = snapshot->Mask();
                if (!m) throw OutOfMemoryException("no memory to draw a picture onto itself");
                std::memcpy(m->Bits(), mask->Bits(), std::size_t(src.Width()) * src.Height() * 4);
            }
            from = snapshot.get();
        }
        // Even without a mask the rows carry partial alpha where the source rectangle reaches
        // beyond the source, so they are blended rather than copied.
        Resample(*from, mask != nullptr, dx, dy, dw, dh, sx, sy, sw, sh, area,
                 [&](int64_t row, const uint32_t* pixels) {
                     uint32_t* to = dst.Scanline(int32_t(row)) + area.x0;
                     for (int64_t i = 0; i < area.x1 - area.x0; ++i)
                         to[i] = Blend(pixels[i], to[i], int(pixels[i] >> 24));
                 });
        return;
    }
    if (!s.painter) return;
    if (dw == sw && dh == sh) {
        // Unscaled onto a widget: the rows as they are, the mask as alpha; no resampling, so a
        // canvas repaint costs one pass over what shows.
        int64_t ox = int64_t(dx) - sx, oy = int64_t(dy) - sy;
        Span r = Clip(sx, sy, sw, sh, src.Width(), src.Height());
        Span d = Clip(r.x0 + ox, r.y0 + oy, r.x1 - r.x0, r.y1 - r.y0, Width(), Height());
        if (d.Empty()) return;
        // The image holds only the visible part: its row 0 is destination row d.y0, and it is
        // drawn back at that place.
        QImage image(int(d.x1 - d.x0), int(d.y1 - d.y0), QImage::Format_ARGB32);
        if (image.isNull()) throw OutOfMemoryException("no memory to draw a picture");
        for (int64_t row = d.y0; row < d.y1; ++row) {
            const uint32_t* from = src.Scanline(int32_t(row - oy)) + (d.x0 - ox);
            const uint32_t* m = mask ? mask->Scanline(int32_t(row - oy)) + (d.x0 - ox) : nullptr;
            // The source's top byte is dropped and replaced by the mask's opacity, or 255 without
            // a mask, because ARGB32 reads that byte as alpha.
            auto* to = reinterpret_cast<uint32_t*>(image.scanLine(int(row - d.y0)));
            for (int i = 0; i < image.width(); ++i)
                to[i] = (from[i] & 0xFFFFFFu) | (uint32_t(m ? MaskAlpha(m[i]) : 255) << 24);
        }
        s.painter->drawImage(QPoint(int(d.x0), int(d.y0)), image);
        return;
    }
    // Only the visible area is allocated and resampled, so a large scaling factor does not cost
    // more than what shows.
    QImage image(int(area.x1 - area.x0), int(area.y1 - area.y0), QImage::Format_ARGB32);
    if (image.isNull()) throw OutOfMemoryException("no memory to draw a picture");
    Resample(src, mask != nullptr, dx, dy, dw, dh, sx, sy, sw, sh, area,
             [&](int64_t row, const uint32_t* pixels) {
                 std::memcpy(image.scanLine(int(row - area.y0)), pixels, std::size_t(image.width()) * 4);
             });
    s.painter->drawImage(QPoint(int(area.x0), int(area.y0)), image);
}

std::unique_ptr<Graphics> MakePictureGraphics(Picture& picture) {
    auto impl = std::make_unique<Graphics::Impl>();
    // The Graphics works through the address of the caller's picture, which must still exist
    // whenever it draws.
    impl->picture = &picture;
    return std::make_unique<Graphics>(std::move(impl));
}

std::unique_ptr<Graphics> MakePainterGraphics(QPainter& painter, int width, int height) {
    auto impl = std::make_unique<Graphics::Impl>();
    // The painter must likewise still exist and be active during drawing. The given width and
    // height become the clipping bounds, since they are not read from the painter.
    impl->painter = &painter;
    impl->width = width;
    impl->height = height;
    return std::make_unique<Graphics>(std::move(impl));
}

QImage ToQImage(const Picture& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    // A null image is returned when memory runs out, so callers have to test for it.
    if (image.isNull()) return image;
    const Picture* mask = const_cast<Picture&>(picture).Mask(false).get();
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint32_t* from = picture.Scanline(y);
        const uint32_t* m = mask ? mask->Scanline(y) : nullptr;
        auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int32_t x = 0; x < picture.Width(); ++x)
            to[x] = (uint32_t(m ? MaskAlpha(m[x]) : 255) << 24) | (from[x] & 0xFFFFFFu);
    }
    return image;
}

Ref<Picture> FromQImage(const QImage& image) {
    if (image.isNull()) return nullptr;
    bool alpha = image.hasAlphaChannel();
    QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // An image already in the wanted format is shared, not copied. Conversion to ARGB32 also turns
    // premultiplied colours into straight ones, which is how colour and mask are kept apart here.
    QImage converted = image.format() == format ? image : image.convertToFormat(format);
    if (converted.isNull()) return nullptr;
    // An alpha channel that is opaque everywhere (a sheet saved with alpha, say) needs no mask;
    // leaving it out halves the memory and makes drawing the picture a plain copy.
    if (alpha) {
        // From here on alpha means that some pixel is not fully opaque; the first one found ends
        // the scan.
        alpha = false;
        for (int y = 0; y < converted.height() && !alpha; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(converted.constScanLine(y));
            for (int x = 0; x < converted.width(); ++x)
                if ((row[x] >> 24) != 0xFF) {
                    alpha = true;
                    break;
                }
        }
    }
    Ref<Picture> picture = NewPicture(converted.width(), converted.height(), 32);
    if (!picture) return nullptr;
    Ref<Picture> mask = alpha ? picture->Mask() : nullptr;
    // Without its mask the picture would show its transparent parts as solid, so the whole
    // conversion fails instead.
    if (alpha && !mask) return nullptr;
    for (int32_t y = 0; y < picture->Height(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(converted.constScanLine(y));
        uint32_t* to = picture->Scanline(y);
        // Colour is kept even under transparent pixels, with the top byte forced to 0xFF; the
        // opacity goes into the mask alone.
        for (int32_t x = 0; x < picture->Width(); ++x) to[x] = 0xFF000000u | from[x];
        if (mask) {
            uint32_t* m = mask->Scanline(y);
            for (int32_t x = 0; x < picture->Width(); ++x) m[x] = MaskPixel(int(from[x] >> 24));
        }
    }
    return picture;
}
