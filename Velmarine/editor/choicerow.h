#pragma once
// One tappable row of the project search: an optional short bold text (a rate-card line's
// quantity), then the row's text, on a filled rounded rectangle (corner radius 4, 2 points of
// padding), stretched to the column's width. The texts and the fill are drawn at the row's
// opacity. Assistive tools meet it as a list item, selected while chosen, pressed as a click.

#include <QColor>
#include <QWidget>

class QLabel;

// Gives `widget` the text colours of `base` (each colour group's own) at `opacity`.
void setTextOpacity(QWidget *widget, const QPalette &base, double opacity);

class ChoiceRow : public QWidget {
    Q_OBJECT
public:
    explicit ChoiceRow(const QString &text, QWidget *parent = nullptr);

    QString text() const;
    // The bold text before the row's text; hidden when empty.
    void setLeadingText(const QString &text);
    QString leadingText() const;
    void setFill(const QColor &fill);
    QColor fill() const { return m_fill; }
    // Whether the row stands for the chosen item (its owner says so).
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    void setContentOpacity(double opacity);
    double contentOpacity() const { return m_opacity; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyTextColor();

    QLabel *m_leading;
    QLabel *m_text;
    QColor m_fill;
    double m_opacity = 1;
    bool m_pressed = false;
    bool m_chosen = false;
};
