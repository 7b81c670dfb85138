#pragma once
// The small indeterminate progress indicator: spinning spokes, no veil. Drawn centred on a
// block while its change is committed, and in the middle of the week pane's progress layer.
// It lets the pointer through.

#include <QColor>
#include <QTimer>
#include <QWidget>

class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 24;

    // Spokes in `color`; an invalid colour follows the palette's text colour.
    explicit BusyIndicator(QWidget *parent = nullptr, QColor color = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_spin;
    int m_step = 0;
    QColor m_color;
};
