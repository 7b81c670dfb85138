// "ENREGISTREMENT": the update command shared with the application menu, the access to the
// local calendar and reminders, and the Google Calendar account; and the data reset with its
// offer to relaunch.

#include "prefview.h"

#include "alertdialog.h"
#include "calendaraccessquestion.h"
#include "dadudedapi.h"
#include "googlecalendarblock.h"
#include "prominentbutton.h"
#include "relaunch.h"
#include "settings.h"
#include "signinclient.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QWidget *PrefView::makeAccountSection()
{
    auto *section = new QWidget(this);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // The same command as the menu's: one controller, one enabled state, one outcome alert.
    if (QAction *command = m_checkForUpdates) {
        m_updateButton = makeProminentButton(command->text(), section, ProminentText::centred);
        m_updateButton->setFocusPolicy(Qt::TabFocus);
        m_updateButton->setEnabled(command->isEnabled());
        connect(command, &QAction::changed, m_updateButton, [this, command] {
            m_updateButton->setEnabled(command->isEnabled());
            m_updateButton->setText(command->text());
        });
        connect(m_updateButton, &QPushButton::clicked, command, &QAction::trigger);
        layout->addWidget(m_updateButton);
    }

    // Access to the local calendar and reminders: granted here, or given back after a refusal.
    auto *access = new QWidget(section);
    auto *grid = new QGridLayout(access);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int line = 0;
    for (AccessKind kind : {AccessKind::Events, AccessKind::Reminders}) {
        const QString title = CalendarAccessQuestion::title(kind);
        auto *name = new QLabel(title, access);
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        AccessRow &row = kind == AccessKind::Events ? m_calendarAccess : m_remindersAccess;
        row.state = new QLabel(access);
        row.state->setTextFormat(Qt::PlainText);
        row.state->setForegroundRole(QPalette::PlaceholderText);
        row.button = new QPushButton(CalendarAccessQuestion::allowText(), access);
        row.button->setAccessibleName(row.button->text());
        row.button->setAccessibleDescription(title);
        row.button->setToolTip(title);
        connect(row.button, &QPushButton::clicked, this, [this, kind] { grantAccess(kind); });
        grid->addWidget(name, line, 0, 1, 2);
        grid->addWidget(row.state, line + 1, 0);
        grid->addWidget(row.button, line + 1, 1, Qt::AlignRight);
        line += 2;
    }
    grid->setColumnStretch(0, 1);
    layout->addWidget(access);
    showAccess();

    // The Google Calendar account, centred; it restores the sign-in each time it is shown.
    m_googleCalendarBlock = new GoogleCalendarBlock(SignInClient::shared(), section);
    layout->addWidget(m_googleCalendarBlock, 0, Qt::AlignHCenter);
    return section;
}

QString PrefView::accessStateText(CalendarManager::AccessStatus status)
{
    switch (status) {
    case CalendarManager::AccessStatus::FullAccess:
        return QStringLiteral("Autorisé");
    case CalendarManager::AccessStatus::Denied:
        return QStringLiteral("Refusé");
    case CalendarManager::AccessStatus::NotDetermined:
        return QStringLiteral("Non demandé");
    }
    return {};
}

QLabel *PrefView::accessStateLabel(AccessKind kind) const
{
    return kind == AccessKind::Events ? m_calendarAccess.state : m_remindersAccess.state;
}

QPushButton *PrefView::accessButton(AccessKind kind) const
{
    return kind == AccessKind::Events ? m_calendarAccess.button : m_remindersAccess.button;
}

void PrefView::showAccess()
{
    for (AccessKind kind : {AccessKind::Events, AccessKind::Reminders}) {
        const auto status = CalendarManager::accessStatus(m_settings, kind);
        accessStateLabel(kind)->setText(accessStateText(status));
        accessButton(kind)->setEnabled(status != CalendarManager::AccessStatus::FullAccess);
    }
}

void PrefView::grantAccess(AccessKind kind)
{
    CalendarManager::grantAccess(m_settings, kind);
}

// ---- data reset and relaunch ----------------------------------------------------------------

void PrefView::resetCachedData()
{
    if (const std::optional<QString> failure = m_api.resetCachedData()) {
        // Nothing to relaunch for: the next start would read the same data.
        m_resetAlert =
            AlertDialog::present(window(), QStringLiteral("Reset données"),
                                 QStringLiteral("Le reset des données n'a pas pu être enregistré : ") + *failure,
                                 {{QStringLiteral("OK"), AlertButton::Role::cancel}});
        return;
    }
    // The reset is done whatever the answer: the alert only offers the relaunch.
    // The relauncher outlives the panel (closing the inspector must not lose the answer).
    QPointer<Relauncher> relauncher(&m_relauncher);
    m_resetAlert =
        AlertDialog::present(window(), QStringLiteral("Reset données"),
                             QStringLiteral("Le reset des données à été effectué. L'application va redémarrer."),
                             {{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                              {QStringLiteral("Relancer l'application"), AlertButton::Role::destructive}},
                             [relauncher](int choice) {
                                 if (choice == 1 && relauncher)
                                     relaunchApplication(*relauncher);
                             });
}

void PrefView::relaunchApplication(Relauncher &relauncher)
{
    // A start that fails keeps the application running (the relauncher says why).
    relauncher.relaunch();
}
