#pragma once
// The ghost block of a sprint being created by a drag: "Nouvel événement" in the current
// user's colour, with the user's pseudo, the project label and the drafted hours, drawn
// over the drafted range in the rows under the sprint blocks. It follows the grid's
// new-sprint slot; it takes no clicks.

#include "records.h"

#include <QColor>
#include <QWidget>
#include <optional>

class DadudedAPI;

class NewEventView : public QWidget {
    Q_OBJECT
public:
    NewEventView(DadudedAPI &api, QWidget *parent = nullptr);

    // The drafted slot and the grid's measures: shown over the range while the slot has a
    // start day, hidden otherwise.
    void setDraft(const records::Sprint &slot, double columnWidth, double hourHeight, int calStart);

    const records::Sprint &sprint() const { return m_sprint; }
    // The drawn rectangle in the rows' coordinates.
    QRectF contentRect() const { return m_rect; }
    static QString titleText(); // "Nouvel événement"
    // The current user's pseudo; nothing while "userName" is empty.
    std::optional<QString> userLine() const;
    std::optional<QString> projectLine() const;
    // "<start> - <end>" from the slot as it stands.
    QString hoursText() const;
    // The current user's colour at opacity 0.7, blue when the user has none.
    QColor accentColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DadudedAPI &m_api;
    records::Sprint m_sprint;
    QRectF m_rect;
};
