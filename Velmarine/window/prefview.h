#pragma once
// The preferences panel of the window's inspector, in three sections: "UTILISATEUR" (the
// user's firm and the current user, collapsible, collapsed at start), "CONFIGURATION" (the
// multi-user switch, the text size, the first and last row of the week grid, the working
// half-hours of each weekday, the browser, the data reset) and "ENREGISTREMENT" (the update
// command, calendar and reminder access, the Google Calendar account). Every control writes its
// setting at once; there is no apply step. The panel reads the store's people and never
// writes the store.

#include "alertdialog.h"
#include "calendarmanager.h"
#include "people.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class DadudedAPI;
class GoogleCalendarBlock;
class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Relauncher;
class RoundedRow;
class SegmentedPicker;
class Settings;
class Stepper;
class SwitchToggle;

class PrefView : public QWidget {
    Q_OBJECT
public:
    using User = records::User;
    using AccessKind = CalendarManager::AccessKind;

    // `checkForUpdates`: the menu command the update button shares (none: no update row).
    PrefView(DadudedAPI &api, QAction *checkForUpdates, Relauncher &relauncher, QWidget *parent = nullptr);
    ~PrefView() override;

    // ---- "UTILISATEUR" (prefview_user.cpp) ----------------------------------------------------
    bool isExpandedPeople() const { return m_isExpandedPeople; }
    // Shows or drops the firm picker and the people; showing them restores the current user.
    void setExpandedPeople(bool expanded);
    QToolButton *userSectionToggle() const { return m_userToggle; }
    // While expanded: "7°tisserans" and "Mirasolene"; the rows of the listed people.
    SegmentedPicker *entityPicker() const { return m_entityPicker; }
    const QList<RoundedRow *> &userRows() const { return m_userRows; }
    // The person highlighted as current user.
    const std::optional<User> &selectPeople() const { return m_selectPeople; }
    // A tap on a person: highlights them and writes "userName" and "userId".
    void selectUser(const User &person);
    // Highlights the first person of the store whose id is "userId" (writing both settings).
    void restoreCurrentUser();
    // The people of the firm named by the "userEntity" text, in the store's order.
    static QList<User> listedPeople(const QList<User> &users, const QString &userEntitySetting);

    // ---- "CONFIGURATION" (prefview_configuration.cpp) -----------------------------------------
    SwitchToggle *multiUserToggle() const { return m_multiUser; }
    Stepper *fontSizeStepper() const { return m_fontSize; }
    Stepper *startStepper() const { return m_start; }
    Stepper *endStepper() const { return m_end; }
    SegmentedPicker *dayPicker() const { return m_dayPicker; }
    const QList<RoundedRow *> &slotRows() const { return m_slotRows; }
    QPushButton *browserButton() const { return m_browserButton; }
    QPushButton *resetButton() const { return m_resetButton; }
    // The open browser chooser, if any.
    QFileDialog *browserDialog() const { return m_browserDialog; }

    int calStartSlot() const;
    int calEndSlot() const;
    int selectedDay() const { return m_selectedDay; }
    void setSelectedDay(int day);
    // The working slots being edited, one list per group of "hoursOff".
    const QList<QList<int>> &hoursOff() const { return m_hoursOff; }
    // The steppers take "calHours"; a value that differs from what they showed is written back.
    void loadHourSteppers();
    void calStartChanged(int slot);
    void calEndChanged(int slot);
    void loadWorkingSlots();
    // Adds the slot to the selected day's list, or removes it, and writes "hoursOff".
    void toggleWorkingSlot(int slot);
    // Opens the chooser "Choisissez un navigateur" (an executable or a .desktop file).
    void chooseBrowser();
    // What the chooser does with the chosen file: stores its path, or tells why not.
    void browserChosen(const QString &path);

    // ---- "ENREGISTREMENT" (prefview_account.cpp) ----------------------------------------------
    QPushButton *updateButton() const { return m_updateButton; }
    // The calendar account's sign-in and sign-out (the application's sign-in client).
    GoogleCalendarBlock *googleCalendarBlock() const { return m_googleCalendarBlock; }
    QLabel *accessStateLabel(AccessKind kind) const;
    QPushButton *accessButton(AccessKind kind) const;
    // "Autorisé", "Refusé" or "Non demandé".
    static QString accessStateText(CalendarManager::AccessStatus status);
    void grantAccess(AccessKind kind);

    // The alert that tells a setting of the panel was not saved, while it is open.
    AlertDialog *saveAlert() const { return m_saveAlert; }

    // Removes the cached lists, then asks whether to relaunch (or says why they stay).
    void resetCachedData();
    AlertDialog *resetAlert() const { return m_resetAlert; }
    // The reset alert's "Relancer l'application": static, as the alert may outlive the panel.
    static void relaunchApplication(Relauncher &relauncher);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct AccessRow {
        QLabel *state = nullptr;
        QPushButton *button = nullptr;
    };

    QWidget *makeUserSection();
    QWidget *makeConfigurationSection();
    QWidget *makeAccountSection();
    void onSettingNotSaved(const QString &key, const QString &reason);

    // prefview_user.cpp
    void rebuildUserRows();
    void refreshUserHighlight();
    void setCurrentUser(const User &person);
    void showEntity();
    // prefview_configuration.cpp
    void showMultiUser();
    void showFontSize();
    void showHourSteppers();
    void rebuildSlotRows();
    void refreshSlotRows();
    void showBrowser();
    // prefview_account.cpp
    void showAccess();

    DadudedAPI &m_api;
    Settings &m_settings;
    QPointer<QAction> m_checkForUpdates;
    Relauncher &m_relauncher;

    // "UTILISATEUR"
    bool m_isExpandedPeople = false;
    QToolButton *m_userToggle = nullptr;
    QVBoxLayout *m_userLayout = nullptr;
    QWidget *m_userContent = nullptr; // exists only while expanded
    SegmentedPicker *m_entityPicker = nullptr;
    QVBoxLayout *m_userRowsLayout = nullptr;
    QList<RoundedRow *> m_userRows;
    QList<User> m_listedPeople; // the person of each row
    std::optional<User> m_selectPeople;

    // "CONFIGURATION"
    SwitchToggle *m_multiUser = nullptr;
    Stepper *m_fontSize = nullptr;
    Stepper *m_start = nullptr;
    Stepper *m_end = nullptr;
    int m_calStartBind = 16;
    int m_calEndBind = 38;
    SegmentedPicker *m_dayPicker = nullptr;
    int m_selectedDay = 0;
    QList<QList<int>> m_hoursOff;
    QVBoxLayout *m_slotLayout = nullptr;
    QList<RoundedRow *> m_slotRows;
    QPushButton *m_browserButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPointer<QFileDialog> m_browserDialog;
    QPointer<AlertDialog> m_resetAlert;
    QPointer<AlertDialog> m_saveAlert;

    // "ENREGISTREMENT"
    QPushButton *m_updateButton = nullptr;
    GoogleCalendarBlock *m_googleCalendarBlock = nullptr;
    AccessRow m_calendarAccess;
    AccessRow m_remindersAccess;
};
