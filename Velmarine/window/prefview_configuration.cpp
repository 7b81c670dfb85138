// "CONFIGURATION": the multi-user switch, the text size, the first and last row of the week
// grid ("calHours"), the working half-hours of each weekday ("hoursOff"), the browser and
// the data-reset button.

#include "prefview.h"

#include "alertdialog.h"
#include "calendarhours.h"
#include "diagnostics.h"
#include "filelisttexts.h"
#include "fonts.h"
#include "namedcolors.h"
#include "preferencetexts.h"
#include "prominentbutton.h"
#include "roundedrow.h"
#include "segmentedpicker.h"
#include "settings.h"
#include "stepper.h"
#include "switchtoggle.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int startMinimum = 12;
constexpr int startMaximum = 23;
constexpr int endMinimum = 34;
constexpr int endMaximum = 42;
const QString applicationsFolder = QStringLiteral("/usr/share/applications");

// The working-slot editor's frame: a grey rounded rectangle behind its content.
class GreyPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(box, NamedColors::withOpacity(NamedColors::gray(), 0.2));
    }
};
} // namespace

QWidget *PrefView::makeConfigurationSection()
{
    auto *section = new QWidget(this);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_multiUser = new SwitchToggle(QString(), section);
    connect(m_multiUser, &SwitchToggle::toggled, this,
            [this](bool on) { m_settings.set(SettingKeys::isMultiUser, on); });
    layout->addWidget(m_multiUser);
    showMultiUser();

    // The hour steppers.
    auto *steppers = new QWidget(section);
    auto *stepperLayout = new QVBoxLayout(steppers);
    stepperLayout->setContentsMargins(12, 4, 12, 4);
    stepperLayout->setSpacing(2);
    m_fontSize = new Stepper(QStringLiteral("Taille des typos"), 1, std::nullopt, std::nullopt, steppers);
    connect(m_fontSize, &Stepper::valueChanged, this,
            [this](double size) { m_settings.set(SettingKeys::fontSize, size); });
    m_start = new Stepper(QStringLiteral("Début"), 1, startMinimum, startMaximum, steppers);
    connect(m_start, &Stepper::valueChanged, this, [this](double slot) {
        m_calStartBind = int(slot);
        m_start->setLabelText(PreferenceTexts::startLabel(m_calStartBind));
        calStartChanged(m_calStartBind);
    });
    m_end = new Stepper(QStringLiteral("Fin"), 1, endMinimum, endMaximum, steppers);
    connect(m_end, &Stepper::valueChanged, this, [this](double slot) {
        m_calEndBind = int(slot);
        m_end->setLabelText(PreferenceTexts::endLabel(m_calEndBind));
        calEndChanged(m_calEndBind);
    });
    stepperLayout->addWidget(m_fontSize);
    stepperLayout->addWidget(m_start);
    stepperLayout->addWidget(m_end);
    layout->addWidget(steppers);
    showFontSize();
    showHourSteppers();

    // The working-slot editor: the day picker over one row per visible half hour.
    auto *editor = new GreyPanel(section);
    auto *editorLayout = new QVBoxLayout(editor);
    editorLayout->setContentsMargins(8, 8, 8, 8);
    editorLayout->setSpacing(6);
    m_dayPicker = new SegmentedPicker({QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mer"),
                                       QStringLiteral("Jeu"), QStringLiteral("Ven")},
                                      editor);
    m_dayPicker->setCurrentIndex(m_selectedDay);
    connect(m_dayPicker, &SegmentedPicker::activated, this, &PrefView::setSelectedDay);
    editorLayout->addWidget(m_dayPicker);
    m_slotLayout = new QVBoxLayout;
    m_slotLayout->setSpacing(1);
    editorLayout->addLayout(m_slotLayout);
    layout->addWidget(editor);

    m_browserButton = makeProminentButton(QString(), section, ProminentText::centred);
    m_browserButton->setFocusPolicy(Qt::TabFocus);
    connect(m_browserButton, &QPushButton::clicked, this, &PrefView::chooseBrowser);
    layout->addWidget(m_browserButton);
    showBrowser();

    m_resetButton = makeProminentButton(QStringLiteral("Reset données"), section, ProminentText::centred);
    m_resetButton->setFocusPolicy(Qt::TabFocus);
    connect(m_resetButton, &QPushButton::clicked, this, &PrefView::resetCachedData);
    layout->addWidget(m_resetButton);
    return section;
}

// ---- the switch and the steppers ------------------------------------------------------------

void PrefView::showMultiUser()
{
    const bool on = m_settings.get(SettingKeys::isMultiUser);
    const QSignalBlocker quiet(m_multiUser);
    m_multiUser->setChecked(on);
    m_multiUser->setText(PreferenceTexts::multiUserLabel(on));
    m_multiUser->setAccessibleName(m_multiUser->text());
    m_multiUser->updateGeometry();
    m_multiUser->update();
}

void PrefView::showFontSize()
{
    // The stored value as it stands (the stepper has no bounds); the whole stepper, its label
    // and its buttons, previews it at the size the grid applies.
    m_fontSize->setValue(m_settings.get(SettingKeys::fontSize));
    m_fontSize->setFont(Fonts::system(Fonts::baseSizeFrom(m_settings)));
}

void PrefView::showHourSteppers()
{
    m_start->setValue(m_calStartBind);
    m_start->setLabelText(PreferenceTexts::startLabel(m_calStartBind));
    m_end->setValue(m_calEndBind);
    m_end->setLabelText(PreferenceTexts::endLabel(m_calEndBind));
}

int PrefView::calStartSlot() const
{
    return CalendarHours::calHoursBounds(CalendarHours::calHoursText(m_settings)).calStart;
}

int PrefView::calEndSlot() const
{
    return CalendarHours::calHoursBounds(CalendarHours::calHoursText(m_settings)).calEnd;
}

void PrefView::loadHourSteppers()
{
    // Like setting the bound states: a value that differs counts as a change and is written
    // back (so "20" becomes "20,20"); equal values write nothing.
    const int start = calStartSlot();
    if (start != m_calStartBind) {
        m_calStartBind = start;
        calStartChanged(start);
    }
    const int end = calEndSlot();
    if (end != m_calEndBind) {
        m_calEndBind = end;
        calEndChanged(end);
    }
    showHourSteppers();
}

void PrefView::calStartChanged(int slot)
{
    // The text is the one source: the other number is kept as the text has it.
    m_settings.set(SettingKeys::calHours, CalendarHours::formatCalHours(slot, calEndSlot()));
}

void PrefView::calEndChanged(int slot)
{
    m_settings.set(SettingKeys::calHours, CalendarHours::formatCalHours(calStartSlot(), slot));
}

// ---- the working-slot editor ------------------------------------------------------------------

void PrefView::loadWorkingSlots()
{
    m_hoursOff = CalendarHours::hoursOffGroups(CalendarHours::hoursOffText(m_settings));
    rebuildSlotRows();
}

void PrefView::setSelectedDay(int day)
{
    if (day == m_selectedDay)
        return;
    m_selectedDay = day;
    m_dayPicker->setCurrentIndex(day);
    refreshSlotRows();
}

void PrefView::rebuildSlotRows()
{
    for (RoundedRow *row : std::as_const(m_slotRows)) {
        row->hide();
        row->deleteLater();
    }
    m_slotRows.clear();
    const RoundedRow::Look look{2, 3, 0.1, 0.7};
    const QFont caption = Fonts().caption();
    // From the first to the last slot as the text has them: none when the last comes first.
    for (int slot = calStartSlot(); slot <= calEndSlot(); ++slot) {
        auto *row = new RoundedRow(PreferenceTexts::slotRangeLabel(slot), look, m_slotLayout->parentWidget());
        row->setFont(caption);
        row->setProperty("slot", slot);
        connect(row, &RoundedRow::clicked, this, [this, slot] { toggleWorkingSlot(slot); });
        m_slotLayout->addWidget(row);
        m_slotRows.append(row);
    }
    refreshSlotRows();
}

void PrefView::refreshSlotRows()
{
    // A day the text has no group for shows no rows and cannot be edited.
    const bool hasDay = m_selectedDay >= 0 && m_selectedDay < m_hoursOff.size();
    for (RoundedRow *row : std::as_const(m_slotRows)) {
        row->setVisible(hasDay);
        row->setChecked(hasDay && m_hoursOff.at(m_selectedDay).contains(row->property("slot").toInt()));
    }
}

void PrefView::toggleWorkingSlot(int slot)
{
    if (m_selectedDay < 0 || m_selectedDay >= m_hoursOff.size())
        return;
    QList<int> &day = m_hoursOff[m_selectedDay];
    if (day.contains(slot)) {
        Diagnostics::print(QStringLiteral("toggle OFF ") + QString::number(slot));
        day.removeAll(slot);
    } else {
        Diagnostics::print(QStringLiteral("toggle ON ") + QString::number(slot));
        // At the end: the list keeps the order in which slots were added.
        day.append(slot);
    }
    m_settings.set(SettingKeys::hoursOff, CalendarHours::formatHoursOff(m_hoursOff));
    refreshSlotRows();
}

// ---- the browser ------------------------------------------------------------------------------

void PrefView::showBrowser()
{
    const std::optional<QString> chosen = m_settings.contains(SettingKeys::selectedBrowser)
                                              ? std::optional<QString>(m_settings.get(SettingKeys::selectedBrowser))
                                              : std::nullopt;
    m_browserButton->setText(PreferenceTexts::browserButtonTitle(chosen));
    m_browserButton->setAccessibleName(m_browserButton->text());
    m_browserButton->setToolTip(chosen.value_or(QString()));
}

void PrefView::chooseBrowser()
{
    if (m_browserDialog) {
        m_browserDialog->raise();
        return;
    }
    const QString current = m_settings.get(SettingKeys::selectedBrowser);
    const QString folder = !current.isEmpty()                  ? QFileInfo(current).absolutePath()
                           : QDir(applicationsFolder).exists() ? applicationsFolder
                                                               : QStringLiteral("/usr/bin");
    auto *dialog = new QFileDialog(window(), QStringLiteral("Choisissez un navigateur"), folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog, in French like the rest of the window whatever the system's language:
    // its texts from Qt's catalogue, its list's sizes and dates from the application's locale.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new FileListTexts(dialog));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters({QStringLiteral("Applications (*.desktop)"), QStringLiteral("Tous les fichiers (*)")});
    if (!current.isEmpty() && !current.endsWith(QLatin1String(".desktop")))
        dialog->selectNameFilter(QStringLiteral("Tous les fichiers (*)"));
    connect(dialog, &QFileDialog::fileSelected, this, &PrefView::browserChosen);
    m_browserDialog = dialog;
    dialog->open();
}

void PrefView::browserChosen(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const bool desktopEntry = info.isFile() && info.suffix() == QLatin1String("desktop");
    const bool program = info.isFile() && info.isExecutable();
    if (!desktopEntry && !program) {
        AlertDialog::present(window(), QStringLiteral("Choisissez un navigateur"),
                             QStringLiteral("« %1 » n'est ni un programme ni une application (.desktop) : le "
                                            "navigateur n'a pas changé.")
                                 .arg(info.fileName()),
                             {{QStringLiteral("OK"), AlertButton::Role::cancel}});
        return;
    }
    m_settings.set(SettingKeys::selectedBrowser, info.absoluteFilePath());
}
