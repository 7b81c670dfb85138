/*
 * Builds and lays out the all-day band. Each rebuild discards every item and makes, for each
 * working day, the chosen people's post-it rows and then the all-day sprint chips; placeItems then
 * measures the columns and stacks the items. List-wide store signals, the view toggles and the
 * font size all trigger a full rebuild. A single sprint's change goes through onSprintChanged,
 * which updates its chips in place when they keep their columns. Until setMeasures gives a width,
 * cellWidth uses the grid's minimum. Actions on items go to the store's change pipeline as
 * detached tasks, or out as signals to the grid.
 */
#include "alldayband.h"

#include "alldaychip.h"
#include "alldayrules.h"
#include "blockname.h"
#include "calendarhours.h"
#include "contextmenu.h"
#include "dadudedapi.h"
#include "datetext.h"
#include "diagnostics.h"
#include "error.h"
#include "fonts.h"
#include "gridgutter.h"
#include "gridmetrics.h"
#include "mainviewstate.h"
#include "postitrow.h"
#include "schedulechanges.h"
#include "settings.h"
#include "sprintkind.h"
#include "tasks.h"

#include <QScrollBar>
#include <cmath>

namespace {

constexpr double stripHeight = 1;  // each column's clear strip, as wide as the cells below
constexpr double itemSpacing = 6;  // between the items of a column
constexpr double itemLeading = 5;  // before each post-it row and chip
constexpr double itemTrailing = 3; // left free at the column's right edge

} // namespace

AllDayBand::AllDayBand(DadudedAPI &api, MainViewState &state, QWidget *parent)
    : QScrollArea(parent)
    , m_api(api)
    , m_state(state)
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("allDayBand"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not resizable: placeItems sizes m_content itself, which lets the band stay shorter than its
    // content and scroll.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    setWidget(m_content);

    // A change of one sprint updates its chips; any other change of what the band reads makes
    // the columns again.
    for (auto signal :
         {&DadudedAPI::postitsChanged, &DadudedAPI::sprintsChanged, &DadudedAPI::usersChanged,
          &DadudedAPI::projectsChanged, &DadudedAPI::localCopiesChanged, &DadudedAPI::selectPeopleChanged})
        connect(&api, signal, this, &AllDayBand::rebuild);
    for (auto signal : {&DadudedAPI::postitChanged, &DadudedAPI::userChanged})
        connect(&api, signal, this, &AllDayBand::rebuild);
    connect(&api, &DadudedAPI::sprintChanged, this, &AllDayBand::onSprintChanged);
    for (auto signal :
         {&MainViewState::carEnableChanged, &MainViewState::checkEnableChanged, &MainViewState::postitEnableChanged})
        connect(&state, signal, this, &AllDayBand::rebuild);
    // Of the settings, only the text size changes what the band draws (a token's validity
    // stamp written after a login must not make every item again).
    api.settings().onChange(SettingKeys::fontSize, this, [this] { rebuild(); });
    // Built once here so the band has its columns before any measures arrive.
    rebuild();
}

void AllDayBand::setMeasures(double columnWidth, double maximumHeight)
{
    // Item widths derive from the column width, so only a width change makes the items again; a
    // new maximum height only changes sizeHint.
    if (columnWidth == m_columnWidth && maximumHeight == m_maximumHeight)
        return;
    const bool widthChanged = columnWidth != m_columnWidth;
    m_columnWidth = columnWidth;
    m_maximumHeight = maximumHeight;
    if (widthChanged)
        rebuild();
    else
        updateGeometry();
}

QSize AllDayBand::sizeHint() const
{
    const double cell = cellWidth();
    double height = m_naturalHeight;
    // A maximum of 0 or less means no cap; otherwise, for example, a natural 300 against a maximum
    // of 200 gives 200 and the rest scrolls.
    if (m_maximumHeight > 0)
        height = std::min(height, m_maximumHeight);
    return QSize(int(std::ceil(GridGutter::width + CalendarHours::dayCount * cell)), int(std::ceil(height)));
}

QSize AllDayBand::minimumSizeHint() const
{
    // Zero lets the enclosing layout squeeze the band down to no height.
    return QSize(0, 0);
}

QSet<QString> AllDayBand::selectedPseudos() const
{
    QSet<QString> pseudos;
    for (const records::User &person : m_api.selectPeople())
        pseudos.insert(person.pseudo);
    return pseudos;
}

QList<PostItRow *> AllDayBand::postItRows(int day) const
{
    QList<PostItRow *> out;
    // An item already destroyed leaves a null QPointer, which qobject_cast turns into null, so it
    // is skipped.
    for (const QPointer<QWidget> &item : m_columns.value(day)) {
        if (auto *row = qobject_cast<PostItRow *>(item.data()))
            out.append(row);
    }
    return out;
}

QList<AllDayChip *> AllDayBand::chips(int day) const
{
    QList<AllDayChip *> out;
    for (const QPointer<QWidget> &item : m_columns.value(day)) {
        if (auto *chip = qobject_cast<AllDayChip *>(item.data()))
            out.append(chip);
    }
    return out;
}

void AllDayBand::rebuild()
{
    for (const QList<QPointer<QWidget>> &column : std::as_const(m_columns)) {
        for (const QPointer<QWidget> &item : column) {
            // An item already destroyed elsewhere is skipped.
            if (!item)
                continue;
            // Later: the item may be the one whose click is being handled.
            item->hide();
            item->deleteLater();
        }
    }
    // A fresh list of dayCount empty columns; the old items are only reachable now through their
    // pending deleteLater.
    m_columns = QList<QList<QPointer<QWidget>>>(CalendarHours::dayCount);

    const double fontSize = Fonts::baseSizeFrom(m_api.settings());
    const double width = itemWidth();
    const QSet<QString> selected = selectedPseudos();
    // The three view toggles decide through AllDayRules what appears; the car toggle alone decides
    // the chips.
    const bool postIts = AllDayRules::showsPostIts(m_state.carEnable(), m_state.checkEnable(), m_state.postitEnable());
    const bool chips = AllDayRules::showsChips(m_state.carEnable());
    const QList<records::User> &users = m_api.users();
    const QList<records::Sprint> &sprints = m_api.sprints();
    // Each sprint's day read once for the five columns.
    QList<int> weekdays;
    // Filled only when chips show; the chip loop below is its only reader and indexes it in step
    // with `sprints`.
    if (chips) {
        const datetext::ZonePass pass;
        weekdays.reserve(sprints.size());
        for (const records::Sprint &s : sprints)
            weekdays.append(AllDayRules::allDayWeekday(s));
    }

    for (int day = 0; day < CalendarHours::dayCount; ++day) {
        QList<QPointer<QWidget>> &column = m_columns[day];
        // Each column gets its post-it rows first and its chips after, which fixes the
        // top-to-bottom order.
        if (postIts) {
            for (const records::PostIt &postit : m_api.postits()) {
                if (!AllDayRules::isPostItShown(postit, m_api.weekday(postit), day, selected))
                    continue;
                auto *row = new PostItRow(postit, m_api.itemLabel(postit), AllDayRules::postItColor(users, postit),
                                          fontSize, width, m_content);
                connect(row, &PostItRow::toggleRequested, this, &AllDayBand::togglePostIt);
                column.append(row);
            }
        }
        if (chips) {
            for (qsizetype i = 0; i < sprints.size(); ++i) {
                const records::Sprint &s = sprints[i];
                if (!AllDayRules::isAllDaySprintShown(s, weekdays[i], day, selected))
                    continue;
                auto *chip = new AllDayChip(SprintRef::of(s), chipLook(s, fontSize, width), m_content);
                // The hover is carried over by id, so a rebuild under the pointer keeps the chip
                // highlighted.
                chip->setHovered(m_hoveredSprintID == s.id);
                connect(chip, &AllDayChip::clicked, this, &AllDayBand::editRequested);
                connect(chip, &AllDayChip::contextMenuRequested, this, &AllDayBand::showChipMenu);
                connect(chip, &AllDayChip::hoverChanged, this, [this](const SprintRef &ref, bool hovered) {
                    // Only the id is kept, not the chip, because every rebuild replaces the chips.
                    m_hoveredSprintID = hovered ? std::optional<QString>(ref.id) : std::nullopt;
                });
                column.append(chip);
            }
        }
    }
    // Placement waits until all columns exist, since the band's height is the tallest column's.
    placeItems();
}

double AllDayBand::cellWidth() const
{
    return std::max(m_columnWidth, GridMetrics::minimumCellWidth);
}

double AllDayBand::itemWidth() const
{
    // Example: a cell of 120 gives 120 − 5 − 3 = 112; never below 1.
    return std::max(cellWidth() - itemLeading - itemTrailing, 1.0);
}

AllDayChip::Look AllDayBand::chipLook(const records::Sprint &sprint, double fontSize, double itemWidth) const
{
    return AllDayChip::Look{AllDayRules::titleLine(sprint),
                            m_api.projectTitle(sprint),
                            m_api.proposalTitle(sprint),
                            AllDayRules::chipColor(m_api.users(), sprint, m_state.checkEnable()),
                            fontSize,
                            itemWidth,
                            BlockName::ofAllDaySprint(sprint)};
}

void AllDayBand::onSprintChanged(qsizetype index)
{
    const QList<records::Sprint> &sprints = m_api.sprints();
    // An index outside the current list cannot be matched to chips, so everything is made again.
    if (index < 0 || index >= sprints.size()) {
        rebuild();
        return;
    }
    const records::Sprint &sprint = sprints[index];
    // The columns that show the sprint now, and the chips of its id with their columns.
    QList<int> days;
    // With chips hidden `days` stays empty, so a sprint holding no chips returns early below.
    if (AllDayRules::showsChips(m_state.carEnable())) {
        const QSet<QString> selected = selectedPseudos();
        const int weekday = [&] {
            const datetext::ZonePass pass;
            return AllDayRules::allDayWeekday(sprint);
        }();
        for (int day = 0; day < CalendarHours::dayCount; ++day) {
            if (AllDayRules::isAllDaySprintShown(sprint, weekday, day, selected))
                days.append(day);
        }
    }
    QList<int> chipDays;
    QList<AllDayChip *> held;
    // Days are walked in ascending order like `days`, so equal lists mean the same columns; two
    // chips of the id in one column repeat the day and force a rebuild.
    for (int day = 0; day < m_columns.size(); ++day) {
        for (AllDayChip *chip : chips(day)) {
            if (chip->ref().id == sprint.id) {
                chipDays.append(day);
                held.append(chip);
            }
        }
    }
    if (days.isEmpty() && held.isEmpty())
        return;
    // Several entries of the id (copies not merged) leave no telling which chip is whose.
    const bool single = std::count_if(sprints.cbegin(), sprints.cend(),
                                      [&](const records::Sprint &s) { return s.id == sprint.id; }) == 1;
    // Example: a sprint moved from Tuesday to Wednesday gives days [2] against chipDays [1], so
    // the band is rebuilt.
    if (days != chipDays || !single) {
        rebuild();
        return;
    }
    const double fontSize = Fonts::baseSizeFrom(m_api.settings());
    const double width = itemWidth();
    bool resized = false;
    for (AllDayChip *chip : held) {
        // Sizes are compared before and after so that an edit keeping every chip's size skips
        // placing the items again.
        const QSize before = chip->size();
        chip->setRecord(SprintRef::of(sprint), chipLook(sprint, fontSize, width));
        resized = resized || chip->size() != before;
    }
    // Another size moves the items below it and may change the band's height.
    if (resized)
        placeItems();
}

void AllDayBand::placeItems()
{
    const double cell = cellWidth();
    QList<double> heights;
    // Each item's size asked once: a chip measures its texts for it.
    QList<QList<QSize>> sizes;
    // Each column starts at the strip height and adds the spacing plus the hint for every item;
    // two items of height 20 give 1 + 26 + 26 = 53.
    for (const QList<QPointer<QWidget>> &column : std::as_const(m_columns)) {
        double height = stripHeight;
        QList<QSize> &columnSizes = sizes.emplace_back();
        for (const QPointer<QWidget> &item : column) {
            columnSizes.append(item->sizeHint());
            height += itemSpacing + columnSizes.last().height();
        }
        heights.append(height);
    }
    // Columns without items leave no band: the rows take the whole height.
    const bool empty = std::all_of(m_columns.cbegin(), m_columns.cend(),
                                   [](const QList<QPointer<QWidget>> &column) { return column.isEmpty(); });
    // When every column is empty the height is 0, so even the strips take no room.
    m_naturalHeight = empty ? 0 : *std::max_element(heights.cbegin(), heights.cend());
    for (int day = 0; day < m_columns.size(); ++day) {
        // A shorter column sits in the middle of the band's height.
        double y = (m_naturalHeight - heights[day]) / 2 + stripHeight;
        // For example, day 2 with a cell of 120 starts at the gutter's width plus 245.
        const double x = GridGutter::width + day * cell + itemLeading;
        const QList<QPointer<QWidget>> &column = m_columns[day];
        // y grows by the spacing before each item and by its height after, the same sum that gave
        // `heights`.
        for (qsizetype i = 0; i < column.size(); ++i) {
            QWidget *item = column[i];
            y += itemSpacing;
            const QSize size = sizes[day][i];
            item->setGeometry(int(std::round(x)), int(std::round(y)), size.width(), size.height());
            // Children added to an already visible content widget stay hidden until shown.
            item->show();
            y += size.height();
        }
    }
    // Sized by hand, as the area is not widget-resizable: the full week's width and the natural
    // height.
    m_content->resize(int(std::ceil(GridGutter::width + CalendarHours::dayCount * cell)),
                      int(std::ceil(m_naturalHeight)));
    updateGeometry();
}

// ---- actions --------------------------------------------------------------------------------

void AllDayBand::togglePostIt(const QString &id)
{
    Diagnostics::print(QStringLiteral("Postit toggle"));
    for (const records::PostIt &postit : m_api.postits()) {
        if (postit.id != id)
            continue;
        // A ticked post-it ("0") opens again; any other status is ticked.
        detachChange(m_api.changes().tickPostit(postit, postit.status != QLatin1String("0")));
        // Only the first post-it with the id is toggled; an unknown id does nothing.
        return;
    }
}

QMenu *AllDayBand::allDayChipMenu(const SprintRef &ref, QWidget *parent)
{
    // Parented to the given widget or the band, so it is deleted with its parent if never closed.
    auto *menu = new ContextMenu(parent ? parent : this);
    menu->setObjectName(QStringLiteral("allDayChipMenu"));
    QAction *schedule = menu->addItem(QStringLiteral("Mettre au planning"), QStringLiteral("calendar"));
    connect(schedule, &QAction::triggered, this, [this, ref] { scheduleAllDaySprint(ref); });
    QAction *remove = menu->addItem(QStringLiteral("Supprimer"), QStringLiteral("trash"), true);
    connect(remove, &QAction::triggered, this, [this, ref] { Q_EMIT deleteRequested(ref); });
    return menu;
}

void AllDayBand::showChipMenu(const SprintRef &ref, const QPoint &globalPosition)
{
    QMenu *menu = allDayChipMenu(ref);
    // Pops up without blocking; WA_DeleteOnClose frees the menu once it closes, and the actions'
    // lambdas hold their own copy of `ref`.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void AllDayBand::scheduleAllDaySprint(const SprintRef &ref)
{
    // The ref is looked up again in the current list; a sprint gone since the menu opened does
    // nothing.
    const qsizetype index = ref.indexIn(m_api.sprints());
    if (index < 0)
        return;
    const records::Sprint s = m_api.sprints().at(index);
    Diagnostics::print(QStringLiteral("SPRINT >>> ") +
                       (s.isAllDay() ? QStringLiteral("true") : QStringLiteral("false")));
    records::Sprint edited = s;
    // Only the all-day flag is cleared on the copy; `s` stays unchanged as the loaded version
    // passed with it.
    edited.setAllDay(false);
    detach(schedule(s, edited), QStringLiteral("Mettre au planning"));
}

QCoro::Task<void> AllDayBand::schedule(records::Sprint loaded, records::Sprint edited)
{
    // Every person's copy gets the hours: the chip stands for all of them.
    DadudedAPI &api = m_api;
    try {
        // Both sprints were taken by value, so they live in the coroutine's frame across the
        // await.
        co_await api.changes().editSprint(loaded, edited, {}, SprintKind::people(loaded), false);
    } catch (const Error &e) {
        // The change pipeline has put the all-day sprint back already.
        Diagnostics::print(QStringLiteral("⚠️ Mise au planning non enregistrée : ") + e.description());
    }
}
