#include "inspectorpanel.h"

#include <QHideEvent>

InspectorPanel::InspectorPanel(QWidget *parent)
    : QScrollArea(parent)
{
    setFixedWidth(columnWidth);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::AlternateBase);
    // Tab goes to the controls inside, which show their focus; the area itself would not.
    setFocusPolicy(Qt::NoFocus);
}

void InspectorPanel::setContentMaker(std::function<QWidget *(QWidget *)> maker)
{
    m_maker = std::move(maker);
}

QWidget *InspectorPanel::content() const
{
    return widget();
}

void InspectorPanel::showEvent(QShowEvent *event)
{
    if (m_maker && !widget())
        setWidget(m_maker(viewport()));
    QScrollArea::showEvent(event);
}

void InspectorPanel::hideEvent(QHideEvent *event)
{
    QScrollArea::hideEvent(event);
    // A minimised window hides it too (spontaneously): the panel stays then.
    if (event->spontaneous())
        return;
    if (QWidget *panel = takeWidget())
        panel->deleteLater();
}
