/*
 * Watches every key event of the application and raises `escapePressed` once per Escape press
 * aimed at a widget of the watched window. It never consumes the event.
 */
#include "closekeyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

CloseKeyFilter::CloseKeyFilter(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // The filter is installed on the whole application, so it sees keys even when a child such as
    // a text field has focus.
    qApp->installEventFilter(this);
}

CloseKeyFilter::~CloseKeyFilter()
{
    qApp->removeEventFilter(this);
}

bool CloseKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        // A release of Escape forgets the press being delivered, so the next press counts anew.
        m_press = nullptr;
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    // Auto-repeat presses are ignored, so holding Escape down announces it once.
    if (!widget || !m_window || widget->window() != m_window || key->isAutoRepeat())
        return false;
    // The same event again: it is on its way up to the window.
    if (event == m_press)
        return false;
    m_press = event;
    Q_EMIT escapePressed();
    return false;
}
