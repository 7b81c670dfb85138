/*
 * Keeps the shared view state as Qt properties. Each setter compares the new value with the stored
 * one first, so a signal fires only on a real change and listeners never see a repeat.
 */
#include "mainviewstate.h"

#include "clock.h"

MainViewState::MainViewState(QObject *parent)
    : QObject(parent)
    , m_weekDate(Clock::now())
{
}

void MainViewState::setWeekDate(const QDateTime &date)
{
    // Instants compare as instants: the same moment in another zone is no change.
    if (date == m_weekDate)
        return;
    m_weekDate = date;
    Q_EMIT weekDateChanged(date);
}

void MainViewState::setReload(bool reload)
{
    // toggleReload always flips the value, so each call passes this test and emits exactly once.
    if (reload == m_reload)
        return;
    m_reload = reload;
    Q_EMIT reloadChanged(reload);
}

void MainViewState::setCarEnable(bool on)
{
    if (on == m_carEnable)
        return;
    m_carEnable = on;
    Q_EMIT carEnableChanged(on);
}

void MainViewState::setCheckEnable(bool on)
{
    if (on == m_checkEnable)
        return;
    m_checkEnable = on;
    Q_EMIT checkEnableChanged(on);
}

void MainViewState::setPostitEnable(bool on)
{
    if (on == m_postitEnable)
        return;
    m_postitEnable = on;
    Q_EMIT postitEnableChanged(on);
}
