#include "optionmonitor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>

OptionMonitor::OptionMonitor(QObject *parent)
    : QObject(parent)
{
}

OptionMonitor::~OptionMonitor()
{
    remove();
}

void OptionMonitor::install()
{
    if (m_installed)
        return;
    m_installed = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    qApp->installEventFilter(this);
}

void OptionMonitor::remove()
{
    if (!m_installed)
        return;
    m_installed = false;
    if (!qApp)
        return; // the application is gone, and its cursors with it
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}

void OptionMonitor::optionCursorHandler(bool optionHeld)
{
    if (!m_installed)
        return;
    QGuiApplication::changeOverrideCursor(QCursor(optionHeld ? Qt::DragCopyCursor : Qt::ArrowCursor));
}

bool OptionMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // A key event may pass the filter once per object it goes through; each pass
        // carries the same flags, so repeating the cursor change is harmless.
        bool option = key->modifiers().testFlag(Qt::AltModifier);
        // The flags of the Alt key's own event may or may not include it yet.
        if (key->key() == Qt::Key_Alt)
            option = event->type() == QEvent::KeyPress;
        optionCursorHandler(option);
    }
    return QObject::eventFilter(watched, event); // the event goes on
}
