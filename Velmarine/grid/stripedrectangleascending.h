#pragma once
// The diagonally striped fill that shows several people's colours side by side: stripes
// `stripeWidth` wide along a row, rising to the right at 45 degrees, each starting
// stripeWidth − 1 after the previous one, the colours repeating from left to right.

#include <QColor>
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

private:
    QList<QColor> m_colors;
    double m_stripeWidth;
};
