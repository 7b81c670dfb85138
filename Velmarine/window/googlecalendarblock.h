#pragma once
// The preferences' calendar-account block: "Connexion Google Calendar" while nobody is
// signed in, or "Déconnexion Google Calendar" with the account's e-mail ("Inconnu" without a
// profile) on a second line and again below it between parentheses, which asks before
// signing out. It restores the previous sign-in each time it is shown. Without a configured
// client the sign-in button is disabled and a line says so; while the browser is open for a
// sign-in, and after a failed one, a line says so too.

#include "signinclient.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class AlertDialog;
class QLabel;
class QPushButton;

class GoogleCalendarBlock : public QWidget {
    Q_OBJECT
public:
    // The calendar scopes asked for at sign-in, in this order.
    static QStringList calendarScopes();

    explicit GoogleCalendarBlock(SignInClient &client, QWidget *parent = nullptr);

    const std::optional<GoogleUser> &googleUser() const { return m_googleUser; }
    // "Connexion Google Calendar", or "Déconnexion Google Calendar" and the e-mail.
    QPushButton *button() const { return m_button; }
    // "(" e-mail ")" below the button, shown while signed in.
    QLabel *emailLabel() const { return m_email; }
    // Why sign-in is unavailable, that the browser waits, or why the last one failed.
    QLabel *noteLabel() const { return m_note; }
    AlertDialog *signOutAlert() const;

    // Asks the client for the previous sign-in; an account found is shown, nothing else.
    void restoreCalendarAccount();
    // "Connexion Google Calendar": the sign-in in the browser.
    void signInToGoogle();
    // The end of a sign-in: its account (possibly none) or its error.
    void calendarSignInCompleted(const std::optional<GoogleUser> &account, const std::optional<QString> &error);
    // "Se déconnecter" in the sign-out alert.
    void signOutOfGoogle();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setGoogleUser(const std::optional<GoogleUser> &user);
    void setNote(const QString &text);
    void askSignOut();
    void refresh();

    SignInClient &m_client;
    std::optional<GoogleUser> m_googleUser;
    QPushButton *m_button;
    QLabel *m_email;
    QLabel *m_note;
    QPointer<AlertDialog> m_signOutAlert;
    quint64 m_signIns = 0; // the latest sign-in started here: an older one's end is not shown
};
