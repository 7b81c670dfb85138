#pragma once
// The editor's title bar: the ERP logo button that opens the time-tracking page, the red
// error line, and the close button. The close rule: an unchanged sprint leaves at once
// through `cancel`; a changed one asks "Changements non sauvegardés" first, and asking
// again while the question is shown dismisses it.

#include "alertdialog.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class EditorState;
class QLabel;
class QToolButton;
class Settings;
class SymbolButton;

class EditorHeader : public QWidget {
    Q_OBJECT
public:
    EditorHeader(EditorState &state, Settings &settings, std::function<void()> cancel, QWidget *parent = nullptr);

    // The close button, Escape and Ctrl+Escape.
    void requestClose();
    // The logo button: the ERP's "/suivi_temps.php" on the "erpWebURL" host, in the chosen
    // browser; nothing opens without a valid host.
    void openTimeTracking();

    QToolButton *logoButton() const { return m_logo; }
    QLabel *messageLabel() const { return m_message; }
    SymbolButton *closeButton() const { return m_close; }
    // The unsaved-changes question while it is shown.
    AlertDialog *unsavedAlert() const { return m_alert; }

private:
    void refreshMessage();

    EditorState &m_state;
    Settings &m_settings;
    std::function<void()> m_cancel;
    QToolButton *m_logo;
    QLabel *m_message;
    SymbolButton *m_close;
    QPointer<AlertDialog> m_alert;
};
