#pragma once
// The place of the all-day band above the half-hour rows. It holds the band's content and
// reports the height that content needs; the grid gives the rows what is left. Without
// content it is 0 points high.

#include <QPointer>
#include <QWidget>

class BandSlot : public QWidget {
    Q_OBJECT
public:
    explicit BandSlot(QWidget *parent = nullptr);

    // Takes the content over (the previous one is deleted); nullptr empties the slot.
    void setContent(QWidget *content);
    // The last reported height, in points.
    double reportedHeight() const { return m_reportedHeight; }
    // Measures the content again and reports a changed height.
    void remeasure();

Q_SIGNALS:
    void heightReported(double height);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_content;
    double m_reportedHeight = 0;
};
