/*
 * Installs an application-wide event filter that sees each key event before its target and decides
 * whether the target widget belongs to the watched window. Escape presses in the window itself are
 * announced once and passed on. When the window saves with Ctrl+End, that key is announced and
 * consumed for the window and for popups opened from it.
 */
#include "sheetkeyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

SheetKeyFilter::SheetKeyFilter(QWidget *window, SaveKey saveKey)
    : QObject(window)
    , m_window(window)
    , m_saveKey(saveKey)
{
    qApp->installEventFilter(this);
}

SheetKeyFilter::~SheetKeyFilter()
{
    qApp->removeEventFilter(this);
}

bool SheetKeyFilter::isInWindow(const QWidget *widget) const
{
    // Walks from the widget's window up through popups to their parents' windows. Reaching a
    // non-popup window, or a popup with no parent, before the watched window gives false.
    for (const QWidget *window = widget->window(); window != m_window; window = window->parentWidget()->window()) {
        if (window->windowType() != Qt::Popup || !window->parentWidget())
            return false;
    }
    return true;
}

bool SheetKeyFilter::takeSaveKey(const QWidget *widget, const QKeyEvent &key)
{
    if (m_saveKey != SaveKey::window || !isInWindow(widget))
        return false;
    if (!key.isAutoRepeat())
        Q_EMIT saveKeyPressed();
    return true;
}

bool SheetKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape && event->type() == QEvent::KeyRelease) {
        // The release clears the remembered press, so the next Escape press is announced again.
        m_press = nullptr;
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() != QEvent::KeyPress || !widget || !m_window)
        return false;
    // Taken here rather than by a window shortcut, which the widgets that claim Ctrl+End for
    // themselves would never let through.
    if (key->key() == Qt::Key_End && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
        return takeSaveKey(widget, *key);
    // Escape counts only for widgets directly in the window; unlike Ctrl+End, popups are not
    // included.
    if (key->key() != Qt::Key_Escape || key->isAutoRepeat() || widget->window() != m_window)
        return false;
    // The same event again: it is on its way up to the window.
    if (event == m_press)
        return false;
    m_press = event;
    Q_EMIT escapePressed();
    return false;
}
