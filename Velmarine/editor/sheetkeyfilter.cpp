#include "sheetkeyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

SheetKeyFilter::SheetKeyFilter(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

SheetKeyFilter::~SheetKeyFilter()
{
    qApp->removeEventFilter(this);
}

bool SheetKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape && event->type() == QEvent::KeyRelease) {
        m_press = nullptr;
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() != QEvent::KeyPress || !widget || !m_window || widget->window() != m_window)
        return false;
    if (key->key() == Qt::Key_End && key->modifiers() == Qt::ControlModifier) {
        if (!qobject_cast<QLineEdit *>(widget) || key->isAutoRepeat())
            return false;
        Q_EMIT saveKeyPressed();
        return true;
    }
    if (key->key() != Qt::Key_Escape || key->isAutoRepeat())
        return false;
    // The same event again: it is on its way up to the window.
    if (event == m_press)
        return false;
    m_press = event;
    Q_EMIT escapePressed();
    return false;
}
