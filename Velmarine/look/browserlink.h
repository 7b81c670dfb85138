#pragma once
// Opening a web page or meeting link from a control: in the browser chosen in the
// preferences, and when that browser cannot be started, an alert over the control says so
// (the opener has printed its line). While no browser is chosen nothing opens, silently.

#include <QUrl>

class QWidget;

namespace BrowserLink {

// "Lien non ouvert"
QString alertTitle();
// True when a browser was started.
bool open(QWidget *where, const QUrl &url);

} // namespace BrowserLink
