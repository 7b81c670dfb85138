#pragma once
// One all-day sprint in a column of the all-day band: its hours and title on the colour of
// its person, with the project and the quote below. Titles are plain text, wrapped within
// the column. A click asks for the editor, the context menu for the chip's menu; the chip
// is a little transparent while the pointer is over it.

#include "sprintref.h"

#include <QColor>
#include <QWidget>
#include <optional>

class AllDayChip : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString titleLine;
        std::optional<QString> projectLine;
        std::optional<QString> proposalLine;
        QColor background;
        double fontSize = 12;
        double maximumWidth = 100;
        QString name; // what assistive tools read (none: the title line)
    };

    AllDayChip(const SprintRef &ref, Look look, QWidget *parent = nullptr);
    // The chip stands for the sprint as it is now: its texts, colour and size are those of a
    // chip made for it (the hover stays as it is).
    void setRecord(const SprintRef &ref, Look look);

    const SprintRef &ref() const { return m_ref; }
    const Look &look() const { return m_look; }
    // 0.8 while hovered, else 1.
    double opacity() const;
    void setHovered(bool hovered);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked(const SprintRef &ref);
    void contextMenuRequested(const SprintRef &ref, QPoint globalPosition);
    void hoverChanged(const SprintRef &ref, bool hovered);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The look's name, tooltip and size.
    void showLook();
    QFont titleFont() const;
    QFont lineFont() const;
    double textWidth() const;
    QRectF titleRect() const;
    QRectF titleRect(double textWidth) const;

    SprintRef m_ref;
    Look m_look;
    bool m_hovered = false;
    bool m_pressed = false;
};
