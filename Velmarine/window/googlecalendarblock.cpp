/*
 * Runs a Google sign-in through a SignInClient and shows the result in a button, an e-mail label
 * and a note label, all drawn by refresh from m_googleUser. The button starts signInToGoogle, or
 * asks through an AlertDialog before signOutOfGoogle. Sign-ins run as detached coroutines that
 * hold a QPointer to the block and their attempt number. A deleted block, a newer attempt or a
 * sign-out, which also bumps the counter, makes an older result be dropped. Each show made by the
 * program restores the previous sign-in.
 */
#include "googlecalendarblock.h"

#include "alertdialog.h"
#include "diagnostics.h"
#include "error.h"
#include "tasks.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

QStringList GoogleCalendarBlock::calendarScopes()
{
    return {QStringLiteral("https://www.googleapis.com/auth/calendar"),
            QStringLiteral("https://www.googleapis.com/auth/calendar.events")};
}

GoogleCalendarBlock::GoogleCalendarBlock(SignInClient &client, QWidget *parent)
    : QWidget(parent)
    , m_client(client)
    , m_button(new QPushButton(this))
    , m_email(new QLabel(this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("googleCalendarBlock"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Keeps the button from becoming a dialog's default when focused, so Return there does not
    // start a sign-in.
    m_button->setAutoDefault(false);
    m_email->setTextFormat(Qt::PlainText);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignHCenter);
    m_note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addWidget(m_email, 0, Qt::AlignHCenter);
    layout->addWidget(m_note);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_googleUser)
            askSignOut();
        else
            signInToGoogle();
    });
    // refresh runs first, so with no client and no user the button starts disabled before the note
    // explains why.
    refresh();
    if (!m_client.isAvailable())
        setNote(QStringLiteral("Connexion indisponible : aucun identifiant client Google (googleClientID) "
                               "n'est configuré."));
}

AlertDialog *GoogleCalendarBlock::signOutAlert() const
{
    return m_signOutAlert;
}

void GoogleCalendarBlock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as un-minimising; only shows made by the
    // program restore the account again.
    if (!event->spontaneous())
        restoreCalendarAccount();
}

void GoogleCalendarBlock::refresh()
{
    if (m_googleUser) {
        const QString email = m_googleUser->displayEmail();
        m_button->setText(QStringLiteral("Déconnexion Google Calendar\n") + email);
        m_email->setText(QStringLiteral("(") + email + QStringLiteral(")"));
        m_email->show();
    } else {
        m_button->setText(QStringLiteral("Connexion Google Calendar"));
        m_email->clear();
        m_email->hide();
    }
    m_button->setAccessibleName(m_button->text());
    // A signed-in user can always sign out; signing in needs an available client.
    m_button->setEnabled(m_googleUser || m_client.isAvailable());
}

void GoogleCalendarBlock::setGoogleUser(const std::optional<GoogleUser> &user)
{
    m_googleUser = user;
    refresh();
}

void GoogleCalendarBlock::setNote(const QString &text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

void GoogleCalendarBlock::restoreCalendarAccount()
{
    // A captureless coroutine lambda: its arguments live in the coroutine frame, whereas captures
    // would die with the temporary closure while the task is still suspended.
    auto restore = [](QPointer<GoogleCalendarBlock> self, SignInClient &client) -> QCoro::Task<void> {
        const std::optional<GoogleUser> account = co_await client.restorePreviousSignIn();
        if (self && account)
            self->setGoogleUser(account);
    };
    // Restore failures are ignored, and the block keeps its present state.
    detach(restore(QPointer<GoogleCalendarBlock>(this), m_client), [](const std::exception &) {});
}

void GoogleCalendarBlock::signInToGoogle()
{
    const quint64 attempt = ++m_signIns;
    auto signIn = [](QPointer<GoogleCalendarBlock> self, SignInClient &client, quint64 attempt) -> QCoro::Task<void> {
        std::optional<GoogleUser> account;
        std::optional<QString> error;
        try {
            account = co_await client.signIn(calendarScopes());
        } catch (const Error &e) {
            // Only Error becomes a note; any other exception leaves the coroutine and reaches the
            // logging handler below.
            error = e.description();
        }
        // A sign-in that a newer one replaced ends without a word.
        if (self && attempt == self->m_signIns)
            self->calendarSignInCompleted(account, error);
    };
    // Without a client the browser note would be wrong, so the unavailability note stays.
    if (m_client.isAvailable())
        setNote(QStringLiteral("Terminez la connexion dans le navigateur…"));
    detach(signIn(QPointer<GoogleCalendarBlock>(this), m_client, attempt), [](const std::exception &e) {
        Diagnostics::print(QStringLiteral("Erreur de connexion : ") +
                           Diagnostics::outside(QString::fromUtf8(e.what())));
    });
}

void GoogleCalendarBlock::calendarSignInCompleted(const std::optional<GoogleUser> &account,
                                                  const std::optional<QString> &error)
{
    if (error) {
        Diagnostics::print(QStringLiteral("Erreur de connexion : ") + Diagnostics::outside(*error));
        setNote(QStringLiteral("Connexion impossible : ") + *error);
        return;
    }
    setNote(QString());
    // A success with no account still clears the user and shows the signed-out button.
    setGoogleUser(account);
    Diagnostics::print(QStringLiteral("Utilisateur connecté : ") +
                       Diagnostics::outside(account ? account->displayEmail() : QStringLiteral("Inconnu")));
}

void GoogleCalendarBlock::askSignOut()
{
    m_signOutAlert = AlertDialog::present(window(), QStringLiteral("Google Calendar"),
                                          QStringLiteral("Êtes vous sûr de vouloir vous déconnecter ?"),
                                          {{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                                           {QStringLiteral("Se déconnecter"), AlertButton::Role::destructive}},
                                          [self = QPointer<GoogleCalendarBlock>(this)](int choice) {
                                              // Choice 1 is the second button, "Se déconnecter".
                                              // The QPointer covers the block being deleted while
                                              // the alert is open.
                                              if (choice == 1 && self)
                                                  self->signOutOfGoogle();
                                          });
}

void GoogleCalendarBlock::signOutOfGoogle()
{
    // Bumping the counter makes any sign-in still running end silently.
    ++m_signIns;
    detach(m_client.signOut(), QStringLiteral("Déconnexion Google"));
    setNote(QString());
    // The local state is cleared at once, without waiting for the client's sign-out.
    setGoogleUser(std::nullopt);
}
