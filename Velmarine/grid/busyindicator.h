#pragma once
// The small indeterminate progress indicator drawn centred on a block while its change is
// being committed: spinning spokes, no veil. It lets the pointer through.

#include <QTimer>
#include <QWidget>

class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 24;

    explicit BusyIndicator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_spin;
    int m_step = 0;
};
