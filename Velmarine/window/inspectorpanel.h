#pragma once
// The window's inspector: a column on the right that hosts the preferences panel. The panel
// is made each time the inspector opens and dropped when it closes; without a maker the
// inspector is an empty list.

#include <QScrollArea>
#include <functional>

class InspectorPanel : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int columnWidth = 230;

    explicit InspectorPanel(QWidget *parent = nullptr);

    // What the inspector shows while open; the maker is given the parent to build into.
    void setContentMaker(std::function<QWidget *(QWidget *parent)> maker);
    // The panel made for the present opening, if any.
    QWidget *content() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::function<QWidget *(QWidget *)> m_maker;
};
