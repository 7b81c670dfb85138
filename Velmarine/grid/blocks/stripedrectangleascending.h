#pragma once
// The diagonally striped fill that shows several people's colours side by side: stripes
// `stripeWidth` wide along a row, rising to the right at 45 degrees, each starting
// stripeWidth − 1 after the previous one, the colours repeating from left to right.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QSizeF>

class QPainter;

class StripedRectangleAscending {
public:
    StripedRectangleAscending(QList<QColor> colors, double stripeWidth);

    const QList<QColor> &colors() const { return m_colors; }
    double stripeWidth() const { return m_stripeWidth; }

    // ⌊W ÷ w⌋ + ⌊H ÷ w⌋ + 3.
    static int stripeCount(QSizeF size, double stripeWidth);
    // Stripe i, with x = i × (w − 1) − H: (x, H) → (x + H, 0) → (x + H + w, 0) → (x + w, H).
    static QList<QPolygonF> stripePolygons(QSizeF size, double stripeWidth);
    // The colour of each stripe, in drawing order; without colours the frame is gray.
    QList<QColor> stripeColors(QSizeF size) const;

    // Fills a frame of `size` at the painter's origin; what lies outside the frame is left
    // to the caller's clip. Without colours it fills the frame gray.
    void drawStripes(QPainter &painter, QSizeF size) const;
    // The same stripes over transparency, as an image of `size` at the device pixel ratio
    // `ratio`: the very pixels drawStripes gives there. Each edge runs through pixel corners
    // when the stripes are a whole number of device pixels wide and apart, so that a pixel
    // depends on its column plus its row only, repeating every colours × (w − 1) of that
    // sum: one row of those pixels is drawn and its slices copied into every row (far
    // cheaper than anti-aliasing each stripe over a tall block); a last row that the frame's
    // bottom edge cuts is drawn on its own. Other ratios draw the polygons.
    QImage layer(QSizeF size, double ratio) const;

private:
    // The first row of the repeating case, `length` device pixels long; the rows drawn lately
    // are kept by everything they depend on (colours, stripe width, ratio, length).
    QImage firstRow(int length, double ratio) const;
    // The last row of a frame of `size` whose bottom edge cuts it (`top`: its row, `width`:
    // the frame's width in device pixels, both given by size and ratio); kept the same way.
    QImage lastRow(QSizeF size, double ratio, int width, int top) const;

    QList<QColor> m_colors;
    double m_stripeWidth;
};
