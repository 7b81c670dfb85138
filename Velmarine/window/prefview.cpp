/*
 * Builds the inspector's preferences panel as a column of three sections, "UTILISATEUR",
 * "CONFIGURATION" and "ENREGISTREMENT", and then keeps it in step with the settings store. Each
 * key the panel shows has an onChange handler that redraws only its own part, whoever wrote the
 * key. A non-spontaneous show reloads the working slots and the hour steppers, and, while the
 * people are expanded, restores the current user. A failed save of one of the panel's own keys
 * raises a single alert.
 */
#include "prefview.h"

#include "dadudedapi.h"
#include "sectionheader.h"
#include "settings.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

PrefView::PrefView(DadudedAPI &api, QAction *checkForUpdates, Relauncher &relauncher, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_settings(api.settings())
    , m_checkForUpdates(checkForUpdates)
    , m_relauncher(relauncher)
{
    setObjectName(QStringLiteral("PrefView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    layout->setSpacing(4);

    // "UTILISATEUR": the header carries the disclosure control; the content comes and goes.
    auto *userHeader = new QWidget(this);
    auto *headerLine = new QHBoxLayout(userHeader);
    headerLine->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the header all the spare width, so the disclosure button sits at the right
    // edge.
    headerLine->addWidget(new SectionHeader(QStringLiteral("UTILISATEUR"), QStringLiteral("gearshape"), userHeader), 1);
    m_userToggle = new QToolButton(userHeader);
    m_userToggle->setAutoRaise(true);
    m_userToggle->setArrowType(Qt::RightArrow);
    m_userToggle->setAccessibleName(QStringLiteral("UTILISATEUR"));
    m_userToggle->setToolTip(QStringLiteral("Afficher ou masquer l'utilisateur"));
    // The section starts collapsed; each click flips it, and setExpandedPeople builds or deletes
    // the picker and the people rows.
    connect(m_userToggle, &QToolButton::clicked, this, [this] { setExpandedPeople(!m_isExpandedPeople); });
    headerLine->addWidget(m_userToggle);
    layout->addWidget(userHeader);
    // An empty container at first: its picker and rows exist only while the section is expanded.
    layout->addWidget(makeUserSection());

    layout->addWidget(new SectionHeader(QStringLiteral("CONFIGURATION"), QStringLiteral("calendar"), this));
    layout->addWidget(makeConfigurationSection());

    layout->addWidget(new SectionHeader(QStringLiteral("ENREGISTREMENT"), QStringLiteral("person"), this));
    layout->addWidget(makeAccountSection());
    layout->addStretch(1);

    // What the panel shows follows its settings, whoever writes them.
    m_settings.onChange(SettingKeys::userEntity, this, [this] {
        showEntity();
        rebuildUserRows();
    });
    m_settings.onChange(SettingKeys::isMultiUser, this, [this] { showMultiUser(); });
    m_settings.onChange(SettingKeys::fontSize, this, [this] { showFontSize(); });
    // The rows follow the text; the steppers keep their values until shown again.
    m_settings.onChange(SettingKeys::calHours, this, [this] { rebuildSlotRows(); });
    m_settings.onChange(SettingKeys::selectedBrowser, this, [this] { showBrowser(); });
    m_settings.onChange(SettingKeys::calendarAccess, this, [this] { showAccess(); });
    m_settings.onChange(SettingKeys::remindersAccess, this, [this] { showAccess(); });
    connect(&m_settings, &Settings::saveFailed, this, &PrefView::onSettingNotSaved);
    // rebuildUserRows returns at once while the section is collapsed, so these signals do nothing
    // until it is opened.
    connect(&api, &DadudedAPI::usersChanged, this, &PrefView::rebuildUserRows);
    connect(&api, &DadudedAPI::userChanged, this, &PrefView::rebuildUserRows);
}

PrefView::~PrefView() = default;

void PrefView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window coming back from a minimise shows it again: nothing to reload then.
    if (event->spontaneous())
        return;
    // Working slots first: loadHourSteppers may write "calHours", whose handler rebuilds the slot
    // rows against the m_hoursOff that was just loaded.
    loadWorkingSlots();
    loadHourSteppers();
    if (m_isExpandedPeople)
        restoreCurrentUser();
}

void PrefView::onSettingNotSaved(const QString &key, const QString &reason)
{
    // The settings this panel writes; the store's own copies fail on their own lines.
    static const QStringList panelKeys{SettingKeys::userEntity.name,     SettingKeys::userName.name,
                                       SettingKeys::userId.name,         SettingKeys::isMultiUser.name,
                                       SettingKeys::fontSize.name,       SettingKeys::selectedBrowser.name,
                                       SettingKeys::calHours.name,       SettingKeys::hoursOff.name,
                                       SettingKeys::calendarAccess.name, SettingKeys::remindersAccess.name};
    // One alert at a time: the steppers can fail once a click.
    if (!panelKeys.contains(key) || m_saveAlert)
        return;
    // Keeping the alert in m_saveAlert is what the check above relies on: while it points at the
    // open alert, later failures are dropped.
    m_saveAlert = AlertDialog::present(window(), QStringLiteral("Réglage non enregistré"),
                                       QStringLiteral("Le réglage n'a pas été enregistré : %1.").arg(reason),
                                       {{QStringLiteral("OK"), AlertButton::Role::cancel}});
}
