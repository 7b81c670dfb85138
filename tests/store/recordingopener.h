#pragma once
// A browser opener that records the links the application opens instead of starting a
// browser (install it with BrowserOpenerSlot::setShared, serviceslots.h).

#include "browseropener.h"

#include <QList>
#include <QUrl>

class RecordingOpener : public BrowserOpener {
public:
    explicit RecordingOpener(QList<QUrl> *opened)
        : m_opened(opened)
    {
    }
    bool open(const QUrl &url) override
    {
        m_opened->append(url);
        return true;
    }

private:
    QList<QUrl> *m_opened;
};
