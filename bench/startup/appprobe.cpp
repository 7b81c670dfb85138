// Built together with the application's own main(): from the moment the application object
// exists, watches for the first paint of a sprint block (the first painted week) and then
// reports and quits. Nothing else of the application is changed.

#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class FirstBlockPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->inherits("EventView")) {
            m_painted = true;
            reportPaintedAndQuit();
        }
        return false;
    }

private:
    bool m_painted = false;
};

void watchFirstPaint()
{
    qApp->installEventFilter(new FirstBlockPaint(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)
