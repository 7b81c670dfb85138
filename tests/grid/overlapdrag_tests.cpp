// Blocks in overlap columns dragged with real mouse events in a week from the loopback back
// end: three overlapping sprints, and three overlapping bookings in vehicle mode, each moved
// down a quarter hour, keep their day and send one update each; a drag of one column to the
// right lands on the next day, from whichever overlap column it starts.

#include "reservationview.h"
#include "sprintweektest.h"

namespace {

class OverlapDragTest : public SprintWeekTest {
protected:
    // Monday 09:00 to 10:00, three times, each by another person: three columns 58⅓ points
    // wide, the third drawn 126⅔ points into Monday's column, past its middle.
    void showOverlappingSprints()
    {
        showWeek(QJsonArray{sprintJson("1", "lea", "2026-03-02", "09:00", "10:00", "Maquette"),
                            sprintJson("2", "hugo", "2026-03-02", "09:00", "10:00", "Revue"),
                            sprintJson("3", "ines", "2026-03-02", "09:00", "10:00", "Atelier")});
    }
    void showOverlappingBookings()
    {
        fake.seed("EquipmentRoom", QJsonArray{QJsonObject{{"id", "1"}, {"label", "Clio"}, {"description", "1E90FF"}}});
        QJsonArray bookings;
        for (const char *id : {"201", "202", "203"}) {
            bookings.append(QJsonObject{{"id", id},
                                        {"equipment_room_id", "1"},
                                        {"title", QStringLiteral("Livraison %1").arg(QLatin1String(id))},
                                        {"start_date", "2026-03-02 09:00:00"},
                                        {"end_date", "2026-03-02 10:00:00"}});
        }
        fake.seed("EquipmentRoomBooking", bookings);
        loadPeople({{"3", "lea", "7_tisserans", "2ECC71"}});
        runTask(store().reference().loadEquipments(false));
        runTask(store().fetchWeekReservations(clock->now()));
        showGrid(true);
    }

    // The block of a record by id, its overlap column, and a point inside it, whichever kind
    // the grid shows.
    struct Shown {
        QPoint inside;
        qint64 column = -1;
    };
    std::optional<Shown> shown(bool bookings, const QString &id) const
    {
        if (bookings) {
            const ReservationView *b = grid->reservationBlockFor(id);
            if (!b)
                return std::nullopt;
            return Shown{(b->contentRect().topLeft() + QPointF(20, 10)).toPoint(),
                         b->reservation()._columnIndex.value_or(0)};
        }
        const EventView *b = block(id);
        if (!b)
            return std::nullopt;
        return Shown{inside(b), b->sprint()._columnIndex.value_or(0)};
    }
    bool settleAny(bool bookings)
    {
        return settleUntil([&] {
            for (ReservationView *b : grid->reservationBlocks()) {
                if (b->isUpdating())
                    return false;
            }
            for (EventView *b : grid->sprintBlocks()) {
                if (b->isUpdating())
                    return false;
            }
            return bookings ? !grid->reservationBlocks().isEmpty() : !grid->sprintBlocks().isEmpty();
        });
    }
    // The one update sent for a drag: its day and hour, in the back end's form.
    QStringList sentStart() const
    {
        const QJsonObject sent = writeData(0);
        return {sent["start_date"].toString(), sent["start_hour"].toString()};
    }
};

struct OverlapCase {
    const char *name;
    bool bookings;
    QStringList ids;
};

void PrintTo(const OverlapCase &c, std::ostream *os)
{
    *os << c.name;
}

class OverlapDragCases : public OverlapDragTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
    void showCase()
    {
        if (GetParam().bookings)
            showOverlappingBookings();
        else
            showOverlappingSprints();
    }
};

TEST_P(OverlapDragCases, DraggedDownAQuarterHourEachKeepsItsDay)
{
    const OverlapCase &c = GetParam();
    showCase();
    QSet<qint64> columns;
    for (const QString &id : c.ids) {
        const auto before = shown(c.bookings, id);
        ASSERT_TRUE(before) << id.toStdString();
        columns.insert(before->column);
    }
    ASSERT_EQ(columns, (QSet<qint64>{0, 1, 2}));
    // From the third column to the first, so the block past the column's middle goes first.
    QStringList ids = c.ids;
    std::sort(ids.begin(), ids.end(), [&](const QString &a, const QString &b) {
        return shown(c.bookings, a)->column > shown(c.bookings, b)->column;
    });
    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        const auto from = shown(c.bookings, id);
        ASSERT_TRUE(from);
        fake.clearLog();
        drag(from->inside, from->inside + QPoint(0, 15));
        ASSERT_TRUE(testing_support::spinUntil([&] { return !writes().isEmpty(); }, 5s));
        ASSERT_TRUE(settleAny(c.bookings));
        EXPECT_EQ(writes().size(), 1) << writes().join(u'\n').toStdString();
        EXPECT_EQ(sentStart(), (QStringList{"2026-03-02", "09:15"}));
    }
}

TEST_P(OverlapDragCases, DraggedOneColumnRightLandsOnTheNextDay)
{
    const OverlapCase &c = GetParam();
    for (const QString &id : c.ids) {
        SCOPED_TRACE(id.toStdString());
        showCase();
        const auto from = shown(c.bookings, id);
        ASSERT_TRUE(from);
        drag(from->inside, from->inside + QPoint(int(columnWidth), 0));
        ASSERT_TRUE(testing_support::spinUntil([&] { return !writes().isEmpty(); }, 5s));
        ASSERT_TRUE(settleAny(c.bookings));
        EXPECT_EQ(writes().size(), 1) << writes().join(u'\n').toStdString();
        EXPECT_EQ(sentStart(), (QStringList{"2026-03-03", "09:00"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OverlapDragCases,
                         ::testing::Values(OverlapCase{"sprints", false, {"1", "2", "3"}},
                                           OverlapCase{"bookings", true, {"201", "202", "203"}}),
                         [](const ::testing::TestParamInfo<OverlapCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
