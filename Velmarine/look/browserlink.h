#pragma once
// Opening a web page or meeting link from a control: in the browser chosen in the
// preferences. When none is chosen, or the chosen one cannot be started, nothing opens and
// an alert over the control says so (the opener has printed its line).

#include <QUrl>

class QWidget;

namespace BrowserLink {

// "Lien non ouvert"
QString alertTitle();
// The alert's words while no browser is chosen: where to choose one.
QString noBrowserMessage();
// True when a browser was started.
bool open(QWidget *where, const QUrl &url);

} // namespace BrowserLink
