#pragma once
// What the main view owns and hands to the week view and the sidebar: the week shown, the
// reload flag and the three display modes. Each setter announces a real change only.

#include <QDateTime>
#include <QObject>

class MainViewState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime weekDate READ weekDate WRITE setWeekDate NOTIFY weekDateChanged)
    Q_PROPERTY(bool reload READ reload WRITE setReload NOTIFY reloadChanged)
    Q_PROPERTY(bool carEnable READ carEnable WRITE setCarEnable NOTIFY carEnableChanged)
    Q_PROPERTY(bool checkEnable READ checkEnable WRITE setCheckEnable NOTIFY checkEnableChanged)
    Q_PROPERTY(bool postitEnable READ postitEnable WRITE setPostitEnable NOTIFY postitEnableChanged)
public:
    // The week of the present instant (Clock::now()), no reload asked, post-its shown.
    explicit MainViewState(QObject *parent = nullptr);

    // Any instant of the displayed week.
    QDateTime weekDate() const { return m_weekDate; }
    void setWeekDate(const QDateTime &date);
    // Each flip asks for a reload; its value means nothing.
    bool reload() const { return m_reload; }
    void setReload(bool reload);
    void toggleReload() { setReload(!m_reload); }
    // Vehicle mode: bookings instead of sprints.
    bool carEnable() const { return m_carEnable; }
    void setCarEnable(bool on);
    // Check mode: blocks coloured by the kind of their project.
    bool checkEnable() const { return m_checkEnable; }
    void setCheckEnable(bool on);
    // Post-its shown in the all-day band.
    bool postitEnable() const { return m_postitEnable; }
    void setPostitEnable(bool on);

Q_SIGNALS:
    void weekDateChanged(const QDateTime &date);
    void reloadChanged(bool reload);
    void carEnableChanged(bool on);
    void checkEnableChanged(bool on);
    void postitEnableChanged(bool on);

private:
    QDateTime m_weekDate;
    bool m_reload = false;
    bool m_carEnable = false;
    bool m_checkEnable = false;
    bool m_postitEnable = true;
};
