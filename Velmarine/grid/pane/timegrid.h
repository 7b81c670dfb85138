#pragma once
// The half-hour rows of one week: hour labels in the 40-point gutter, each weekday's cells
// shaded open or closed, and a line at every full hour. Its coordinates are the ones all
// blocks use, and the blocks of the week are placed in it; a new week gets a new grid.

#include "gridmetrics.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QWidget>
#include <memory>

class TimeGrid : public QWidget {
    Q_OBJECT
public:
    // `weekIdentity`: the Monday 00:00 UTC of the week it shows.
    explicit TimeGrid(const QDateTime &weekIdentity, QWidget *parent = nullptr);

    QDateTime weekIdentity() const { return m_weekIdentity; }
    void setMetrics(const GridMetrics &metrics);
    const GridMetrics &metrics() const { return m_metrics; }
    void setHoursOff(const QList<QList<int>> &hoursOff);
    // Whether the cell of a slot and a weekday (0 = Monday) is drawn as an open slot.
    bool isOpenCell(int slot, int day) const;
    // The gutter labels from the first visible row down.
    QStringList rowLabels() const;
    // The height of one gutter label in the caption font.
    static double labelHeight();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Everything the drawn grid is a function of.
    struct BackgroundKey {
        GridMetrics metrics{SlotWindow{}, 0, 0};
        QList<QList<int>> hoursOff;
        QFont font;
        double ratio = 0;
        bool operator==(const BackgroundKey &) const = default;
    };
    BackgroundKey backgroundKey() const;
    // The rows, labels, cells and lines of the whole grid into `image` (of the grid's size at
    // the key's ratio).
    static void drawBackground(QImage &image, const BackgroundKey &key);
    // An image of `pixels` for the rows, in the memory the rows were drawn in last when it is
    // large enough and no image shows it any more.
    QImage rowsImage(QSize pixels);

    QDateTime m_weekIdentity;
    GridMetrics m_metrics;
    QList<QList<int>> m_hoursOff;

    // The drawn grid, kept between paints (a week switch repaints the grid under every block
    // retired and made). It is a function of its key, kept beside it and compared on every
    // paint: metrics, hours off, caption font and device pixel ratio. Any difference draws it
    // again, so it never shows what changed since. The grid drawn last, by any instance, is
    // also kept (keyed the same way) for the next week's grid, which mostly asks for the same.
    struct Background {
        BackgroundKey key;
        QImage image;
    };
    Background m_background;
    static Background &drawnLast();
    // The pixels of the grid's images, shared with each of them: reused by the next drawing
    // once no image holds them.
    struct RowsMemory {
        std::unique_ptr<uchar[]> bytes;
        qsizetype size = 0;
    };
    std::shared_ptr<RowsMemory> m_rowsMemory;
};
