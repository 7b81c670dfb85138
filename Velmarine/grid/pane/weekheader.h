#pragma once
// The week pane's header row: the week cell ("S" and the ISO week number, in the 40-point
// column above the hour labels) and one header per shown day, today's drawn darker.

#include <QList>
#include <QPair>
#include <QWidget>

class WeekHeader : public QWidget {
    Q_OBJECT
public:
    explicit WeekHeader(QWidget *parent = nullptr);

    void setWeekNumber(int week);
    QString weekCellText() const { return m_weekCellText; }
    // One entry per day, Monday first: its label and whether it is today.
    void setDays(const QList<QPair<QString, bool>> &days);
    const QList<QPair<QString, bool>> &days() const { return m_days; }
    void setColumnWidth(double columnWidth);
    double columnWidth() const { return m_columnWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_weekCellText;
    QList<QPair<QString, bool>> m_days;
    double m_columnWidth = 0;
};
