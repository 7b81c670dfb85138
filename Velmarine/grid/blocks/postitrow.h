#pragma once
// One post-it in a column of the all-day band: a round status button (a green check for a
// ticked post-it, an orange circle otherwise, 10 × 10 and darkening the row's colour) and its text on the post-it's
// colour, with the item it is attached to below. Texts are plain and kept to one line each, elided when the column is
// too narrow; only the button takes clicks.

#include "records.h"

#include <QColor>
#include <QWidget>
#include <optional>

class PostItStatusButton;

class PostItRow : public QWidget {
    Q_OBJECT
public:
    PostItRow(const records::PostIt &postit, const std::optional<QString> &itemLabel, const QColor &background,
              double fontSize, double maximumWidth, QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    // Status "0" is a ticked post-it.
    bool isTicked() const { return m_ticked; }
    // The first line: the post-it's text as plain text.
    const QString &text() const { return m_text; }
    const std::optional<QString> &itemLabel() const { return m_itemLabel; }
    QColor background() const { return m_background; }
    PostItStatusButton *statusButton() const { return m_button; }
    // The first line as drawn (elided to the row's width).
    QString shownText() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The status button was pressed.
    void toggleRequested(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QFont textFont() const;
    QFont labelFont() const;
    double textWidth() const;

    QString m_id;
    bool m_ticked;
    QString m_text;
    std::optional<QString> m_itemLabel;
    QColor m_background;
    double m_fontSize;
    double m_maximumWidth;
    PostItStatusButton *m_button;
};
