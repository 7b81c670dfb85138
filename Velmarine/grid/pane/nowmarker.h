#pragma once
// The red present-time marker: a 15-point triangle pointing right at the left end of a
// 2-point line as wide as the marker's frame. It lets the pointer through.

#include <QPolygonF>
#include <QWidget>

class NowMarker : public QWidget {
    Q_OBJECT
public:
    explicit NowMarker(QWidget *parent = nullptr);

    // The triangle in `rect`: from the right edge's middle to the top-left and the bottom-left corners.
    static QPolygonF triangle(const QRectF &rect);
    // The frame whose centre is `centre`: max(columnWidth, 30) wide and 15 high.
    static QRectF frameAround(QPointF centre, double columnWidth);

protected:
    void paintEvent(QPaintEvent *event) override;
};
