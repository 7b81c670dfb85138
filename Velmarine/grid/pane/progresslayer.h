#pragma once
// Covers the week pane while a week loads: a translucent veil over the pane and a spinning
// indicator in its centre. It takes the pointer, so the grid cannot be used meanwhile.

#include <QWidget>

class BusyIndicator;

class ProgressLayer : public QWidget {
    Q_OBJECT
public:
    explicit ProgressLayer(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    BusyIndicator *m_indicator;
};
