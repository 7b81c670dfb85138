// A sprint block's size and place, its stripes and the arithmetic of its drags, as pure
// functions: tables of the documented numbers, with the time zone pinned to Europe/Paris.

#include "blockdrag.h"
#include "blockgeometry.h"
#include "datetext.h"
#include "namedcolors.h"
#include "stripedrectangleascending.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

using records::Sprint;

namespace {

Sprint timed(const char *day, const char *start, const char *endDay, const char *end,
             std::optional<qint64> column = std::nullopt, std::optional<qint64> total = std::nullopt)
{
    Sprint s;
    s.id = QStringLiteral("7");
    s.title = QStringLiteral("Maquette");
    s.start_date = QString::fromLatin1(day);
    s.start_hour = QString::fromLatin1(start);
    s.end_date = QString::fromLatin1(endDay);
    s.end_hour = QString::fromLatin1(end);
    s.assigned_people = QStringLiteral("lea");
    s._columnIndex = column;
    s._totalColumns = total;
    return s;
}

// ---- size and place ---------------------------------------------------------------------------

struct LayoutCase {
    const char *name;
    Sprint sprint;
    double columnWidth, hourHeight;
    SlotWindow window;
    double width, height;
    QPointF position;
    QPointF contentTopLeft;
};

TEST(BlockGeometry, LayoutOfATimedSprint)
{
    // 2026-03-02 is a Monday; 2026-03-04 a Wednesday, 2026-03-07 a Saturday.
    const LayoutCase cases[] = {
        {"one hour, one column",
         timed("2026-03-02", "09:00", "2026-03-02", "10:00"),
         200,
         40,
         {16, 38},
         185,
         38,
         {40, 40},
         {45, 40.5}},
        {"absent and single column count alike",
         timed("2026-03-02", "09:00", "2026-03-02", "10:00", 0, 1),
         200,
         40,
         {16, 38},
         185,
         38,
         {40, 40},
         {45, 40.5}},
        {"Wednesday 09:30 in column 1 of 2",
         timed("2026-03-04", "09:30", "2026-03-04", "10:30", 1, 2),
         200,
         40,
         {16, 38},
         90,
         38,
         {535, 60},
         {540, 60.5}},
        {"07:00 to 10:00 starts above the first row",
         timed("2026-03-02", "07:00", "2026-03-02", "10:00"),
         200,
         40,
         {16, 38},
         185,
         78,
         {40, 0},
         {45, 0.5}},
        {"18:00 to 20:00 ends below the last row",
         timed("2026-03-02", "18:00", "2026-03-02", "20:00"),
         200,
         40,
         {16, 38},
         185,
         58,
         {40, 400},
         {45, 400.5}},
        {"a Saturday is drawn at the origin",
         timed("2026-03-07", "09:00", "2026-03-07", "10:00"),
         200,
         40,
         {16, 38},
         185,
         38,
         {0, 0},
         {5, 0.5}},
        {"an odd first slot starts on the half hour",
         timed("2026-03-03", "08:00", "2026-03-03", "09:00"),
         200,
         40,
         {17, 38},
         185,
         18,
         {240, 0},
         {245, 0.5}},
        {"three columns, the third",
         timed("2026-03-06", "14:00", "2026-03-06", "15:30", 2, 3),
         192,
         57.5,
         {16, 38},
         192.0 / 3 - 10.0 / 3 - 5,
         1.5 * 57.5 - 2,
         {40 + 4 * 192 + 2 * (182.0 / 3), 6 * 57.5},
         {40 + 4 * 192 + 2 * (182.0 / 3) + 5, 6 * 57.5 + 0.5}},
        {"a narrow column keeps 10 points",
         timed("2026-03-02", "09:00", "2026-03-02", "10:00", 0, 4),
         40,
         40,
         {16, 38},
         10,
         38,
         {40, 40},
         {45, 40.5}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const BlockLayout layout = BlockGeometry::layout(c.sprint, c.columnWidth, c.hourHeight, c.window);
        EXPECT_NEAR(layout.eventWidth, c.width, 1e-9);
        EXPECT_NEAR(layout.eventHeight, c.height, 1e-9);
        EXPECT_NEAR(layout.eventPosition.x(), c.position.x(), 1e-9);
        EXPECT_NEAR(layout.eventPosition.y(), c.position.y(), 1e-9);
        const QRectF content = BlockGeometry::contentRect(layout, 0);
        EXPECT_NEAR(content.left(), c.contentTopLeft.x(), 1e-9);
        EXPECT_NEAR(content.top(), c.contentTopLeft.y(), 1e-9);
        EXPECT_NEAR(content.width(), c.width, 1e-9);
    }
}

// A record over several days is drawn on each of its days within the visible rows: its start
// day from its start to the end of the rows, whole days between, its last day from the first
// row to its end; each day's part in that day's overlap column, and nothing past Friday or of
// a day whose part lies above the rows.
TEST(BlockGeometry, ARecordOverSeveralDaysIsDrawnOnEachOfItsDays)
{
    struct Case {
        const char *name;
        Sprint sprint;
        QList<records::DayColumns> laterColumns;
        QList<QRectF> pieces; // the drawn content of each day's part
    };
    // 200-point columns, 40-point hours, 08:00 to 19:30 visible (460 points); Monday at x 40.
    const double third = 190.0 / 3 - 5;
    const Case cases[] = {
        {"Thursday 07:00 to Friday 20:00: two whole visible days",
         timed("2026-03-05", "07:00", "2026-03-06", "20:00", 0, 3),
         {{1, 2}},
         {QRectF(645, 0.5, third, 458), QRectF(40 + 800 + 95 + 5, 0.5, 90, 458)}},
        {"Monday 10:00 to Wednesday 12:00: a whole Tuesday between",
         timed("2026-03-02", "10:00", "2026-03-04", "12:00"),
         {},
         {QRectF(45, 80.5, 185, 378), QRectF(245, 0.5, 185, 458), QRectF(445, 0.5, 185, 158)}},
        {"Thursday 14:00 to Friday 06:00: Friday's part lies above the rows",
         timed("2026-03-05", "14:00", "2026-03-06", "06:00"),
         {},
         {QRectF(645, 240.5, 185, 218)}},
        {"Friday 14:00 to Monday 10:00: nothing past Friday",
         timed("2026-03-06", "14:00", "2026-03-09", "10:00"),
         {},
         {QRectF(845, 240.5, 185, 218)}},
        {"Monday 10:00 to Wednesday 00:00: Wednesday has no part",
         timed("2026-03-02", "10:00", "2026-03-04", "00:00"),
         {},
         {QRectF(45, 80.5, 185, 378), QRectF(245, 0.5, 185, 458)}},
        {"Monday 22:00 to Tuesday 00:00 is one day's block, as before",
         timed("2026-03-02", "22:00", "2026-03-03", "00:00"),
         {},
         {QRectF(45, 560.5, 185, 78)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sprint sprint = c.sprint;
        if (!c.laterColumns.isEmpty())
            sprint._laterDayColumns = c.laterColumns;
        const BlockLayout layout = BlockGeometry::layout(sprint, 200, 40, {16, 38});
        const QList<QRectF> pieces = BlockGeometry::pieceRects(layout, 0);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        EXPECT_EQ(layout.laterDays.size(), c.pieces.size() - 1);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(pieces[i].left(), c.pieces[i].left(), 1e-9);
            EXPECT_NEAR(pieces[i].top(), c.pieces[i].top(), 1e-9);
            EXPECT_NEAR(pieces[i].width(), c.pieces[i].width(), 1e-9);
            EXPECT_NEAR(pieces[i].height(), c.pieces[i].height(), 1e-9);
        }
        // The start day's part is the block's own place.
        EXPECT_EQ(pieces.first(), BlockGeometry::contentRect(layout, 0));
    }
}

// Inside a zone pass the day and hours come from the instants and the zone's offset: the same
// layouts as outside one, for blocks starting every half hour through the weeks of both clock
// changes (skipped and repeated hours, sprints across a change), in zones with whole-hour,
// half-hour and southern changes and in one without any.
TEST(BlockGeometry, LayoutInAZonePassIsTheLayoutOutside)
{
    const char *zones[] = {"Europe/Paris", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"};
    // Mondays of the weeks holding the 2026 changes of these zones (and a plain week).
    const QDate weeks[] = {QDate(2026, 3, 2),  QDate(2026, 3, 9),   QDate(2026, 3, 23), QDate(2026, 4, 6),
                           QDate(2026, 9, 28), QDate(2026, 10, 19), QDate(2026, 10, 26)};
    for (const char *zoneName : zones) {
        ScopedTimeZone zone(zoneName);
        QList<Sprint> sprints;
        for (const QDate &monday : weeks) {
            for (int day = -1; day < 8; ++day) {
                const QDate d = monday.addDays(day);
                for (int slot = 0; slot < 48; ++slot) {
                    const QTime start = QTime(slot / 2, slot % 2 * 30);
                    for (const int minutes : {45, 180, 1500}) {
                        const QDateTime endAt = QDateTime(d, start, Qt::UTC).addSecs(minutes * 60);
                        const QByteArray day1 = d.toString(Qt::ISODate).toLatin1();
                        const QByteArray hour1 = start.toString(QStringLiteral("HH:mm")).toLatin1();
                        const QByteArray day2 = endAt.date().toString(Qt::ISODate).toLatin1();
                        const QByteArray hour2 = endAt.time().toString(QStringLiteral("HH:mm")).toLatin1();
                        sprints.append(timed(day1.constData(), hour1.constData(), day2.constData(), hour2.constData(),
                                             slot % 3, 3));
                    }
                }
            }
        }
        QList<BlockLayout> outside;
        for (const Sprint &s : sprints)
            outside.append(BlockGeometry::layout(Sprint(s), 200, 40, {16, 38}));
        const datetext::ZonePass pass;
        for (qsizetype i = 0; i < sprints.size(); ++i) {
            const BlockLayout inside = BlockGeometry::layout(Sprint(sprints[i]), 200, 40, {16, 38});
            SCOPED_TRACE(testing::Message()
                         << zoneName << " " << sprints[i].start_date.toStdString() << " "
                         << sprints[i].start_hour->toStdString() << " to " << sprints[i].end_date.toStdString() << " "
                         << sprints[i].end_hour->toStdString());
            EXPECT_EQ(inside.eventPosition, outside[i].eventPosition);
            EXPECT_EQ(inside.eventHeight, outside[i].eventHeight);
            EXPECT_EQ(inside.eventWidth, outside[i].eventWidth);
            EXPECT_EQ(BlockGeometry::pieceRects(inside, 0), BlockGeometry::pieceRects(outside[i], 0));
        }
    }
}

TEST(BlockGeometry, ContentFollowsTheResizeAndTheStripSitsOnItsBottomEdge)
{
    BlockLayout layout;
    layout.eventWidth = 185;
    layout.eventHeight = 38;
    layout.eventPosition = QPointF(40, 40);
    EXPECT_EQ(BlockGeometry::contentRect(layout, 20), QRectF(45, 40.5, 185, 58));
    EXPECT_EQ(BlockGeometry::resizeHandleRect(layout, 20), QRectF(0, 53, 185, 5));
    // The content never gets lower than 10 points, whatever the drag.
    EXPECT_EQ(BlockGeometry::contentRect(layout, -100).height(), 10);
    // A block lower than 6 points hangs from its 1-point frame.
    layout.eventHeight = 3;
    EXPECT_NEAR(BlockGeometry::frameRect(layout).top(), 40 + 1.5 - 2 - 0.5, 1e-9);
}

// ---- stripes --------------------------------------------------------------------------------------

TEST(StripedRectangleAscending, StripePolygons)
{
    struct Case {
        QSizeF size;
        double width;
        int count;
    };
    const Case cases[] = {{{120, 60}, 50, 6}, {{49.9, 49.9}, 50, 3}, {{185, 38}, 50, 6}, {{300, 200}, 50, 13}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(StripedRectangleAscending::stripeCount(c.size, c.width), c.count);
        EXPECT_EQ(StripedRectangleAscending::stripePolygons(c.size, c.width).size(), c.count);
    }
    const QList<QPolygonF> stripes = StripedRectangleAscending::stripePolygons(QSizeF(120, 60), 50);
    EXPECT_EQ(stripes[0], QPolygonF({{-60, 60}, {0, 0}, {50, 0}, {-10, 60}}));
    EXPECT_EQ(stripes[1], QPolygonF({{-11, 60}, {49, 0}, {99, 0}, {39, 60}}));
    EXPECT_EQ(stripes[5], QPolygonF({{185, 60}, {245, 0}, {295, 0}, {235, 60}}));
}

TEST(StripedRectangleAscending, ColoursRepeatFromTheLeftAndNoColourPaintsGray)
{
    const QColor a(200, 0, 0), b(0, 0, 200);
    const StripedRectangleAscending two({a, b}, 50);
    EXPECT_EQ(two.stripeColors(QSizeF(120, 60)), (QList<QColor>{a, b, a, b, a, b}));

    // Drawn: along the top row the first colour runs from 0 to 49, the second after it;
    // along the bottom row stripe 1 ends at 39 and stripe 2 (first colour) follows.
    QImage image(120, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        two.drawStripes(p, QSizeF(120, 60));
    }
    EXPECT_EQ(image.pixelColor(10, 0), a);
    EXPECT_EQ(image.pixelColor(60, 0), b);
    EXPECT_EQ(image.pixelColor(110, 0), a);
    EXPECT_EQ(image.pixelColor(20, 59), b);
    EXPECT_EQ(image.pixelColor(60, 59), a);

    // One colour fills the frame evenly: no seam where stripes meet.
    const StripedRectangleAscending one({a}, 50);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        one.drawStripes(p, QSizeF(120, 60));
    }
    for (int x = 0; x < 120; x += 3)
        for (int y = 0; y < 60; y += 3)
            ASSERT_EQ(image.pixelColor(x, y), a) << x << "," << y;

    const StripedRectangleAscending none({}, 50);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        none.drawStripes(p, QSizeF(120, 60));
    }
    EXPECT_EQ(image.pixelColor(60, 30), NamedColors::gray());
    EXPECT_TRUE(none.stripeColors(QSizeF(120, 60)).isEmpty());
}

// The layer a block composes is the polygons' very pixels, whatever the frame's size (a
// height that ends inside a row, blocks taller than many periods), the number of colours
// (translucent ones too: the first stripe's left edge shows) and the device pixel ratio.
TEST(StripedRectangleAscending, LayerHasThePixelsOfThePolygons)
{
    const QList<QColor> palette{QColor(200, 0, 0), QColor(0, 0, 200), QColor(20, 160, 90, 128), QColor(240, 200, 10),
                                QColor(90, 90, 90)};
    const QSizeF sizes[] = {{1, 1},         {37, 12},    {120, 60},      {43.5, 230.75}, {200.25, 700.4},
                            {18.6, 1100.5}, {260, 43.2}, {61.3, 599.99}, {3, 400},       {950, 40}};
    for (const double ratio : {1.0, 2.0, 1.5, 1.25}) {
        for (int colours = 1; colours <= palette.size(); ++colours) {
            const StripedRectangleAscending stripes(palette.first(colours), 50);
            for (const QSizeF size : sizes) {
                QImage drawn(QSizeF(size * ratio).toSize().expandedTo(QSize(1, 1)),
                             QImage::Format_ARGB32_Premultiplied);
                drawn.setDevicePixelRatio(ratio);
                drawn.fill(Qt::transparent);
                {
                    QPainter p(&drawn);
                    p.setRenderHint(QPainter::Antialiasing);
                    stripes.drawStripes(p, size);
                }
                const QImage layer = stripes.layer(size, ratio);
                ASSERT_EQ(layer.size(), drawn.size());
                EXPECT_EQ(layer.devicePixelRatio(), ratio);
                if (layer == drawn)
                    continue;
                for (int y = 0; y < drawn.height(); ++y) {
                    for (int x = 0; x < drawn.width(); ++x) {
                        ASSERT_EQ(layer.pixel(x, y), drawn.pixel(x, y))
                            << "pixel " << x << "," << y << " of " << size.width() << "x" << size.height()
                            << " at ratio " << ratio << " with " << colours << " colours";
                    }
                }
            }
        }
    }
}

// The rows a layer is copied from are kept between layers by everything their pixels depend
// on: a layer that differs from an earlier one in colours (even in alpha alone), width, height
// or ratio alone still has its own polygons' pixels, and coming back to the first gives it again.
TEST(StripedRectangleAscending, LayersKeepNoRowOfAnotherLayer)
{
    const auto drawn = [](const StripedRectangleAscending &stripes, QSizeF size, double ratio) {
        QImage image(QSizeF(size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        stripes.drawStripes(p, size);
        p.end();
        return image;
    };
    const QColor red(200, 0, 0), blue(0, 0, 200), green(20, 160, 90), halfGreen(20, 160, 90, 128);
    struct Case {
        QList<QColor> colours;
        QSizeF size;
        double ratio;
    };
    const Case cases[] = {
        {{red, blue}, {120, 60.5}, 1},      {{blue, red}, {120, 60.5}, 1},        {{red, green}, {120, 60.5}, 1},
        {{red, halfGreen}, {120, 60.5}, 1}, {{red, blue}, {121, 60.5}, 1},        {{red, blue}, {120, 60.75}, 1},
        {{red, blue}, {120, 60.5}, 2},      {{red, blue, green}, {120, 60.5}, 1}, {{red, blue}, {120, 60.5}, 1},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            const StripedRectangleAscending stripes(c.colours, 50);
            EXPECT_EQ(stripes.layer(c.size, c.ratio), drawn(stripes, c.size, c.ratio))
                << c.colours.size() << " colours, " << c.size.width() << "x" << c.size.height() << " at " << c.ratio;
        }
    }
    // Another stripe width over the same frame.
    const StripedRectangleAscending narrow({red, blue}, 20);
    EXPECT_EQ(narrow.layer(QSizeF(120, 60.5), 1), drawn(narrow, QSizeF(120, 60.5), 1));
}

// ---- move -----------------------------------------------------------------------------------------

TEST(BlockDrag, NearestQuarterTakesHalvesAwayFromZero)
{
    const std::pair<double, double> cases[] = {{2.6, 2.5},    {2.625, 2.75}, {-0.625, -0.75}, {0.1, 0},
                                               {0.125, 0.25}, {-0.1, 0},     {1.0, 1.0}};
    for (const auto &[v, q] : cases)
        EXPECT_DOUBLE_EQ(BlockDrag::nearestQuarter(v), q) << v;
}

TEST(BlockDrag, MoveSnapsToQuarterHoursAndDayColumns)
{
    struct Case {
        QPointF origin, translation;
        QPointF snapped;
    };
    const Case cases[] = {
        {{440, 80}, {0, 24}, {440, 100}}, // 2.6 hours → 2.5
        {{440, 80}, {0, 25}, {440, 110}}, // 2.625 → 2.75
        {{440, 80}, {100, 0}, {640, 80}}, // 2.5 columns → the next day
        {{440, 80}, {99, 0}, {440, 80}},
        {{440, 80}, {-100, 0}, {440, 80}}, // 1.5 columns stays in column 2
        {{440, 80}, {-101, 0}, {240, 80}},
        {{545, 60}, {0, 0}, {640, 60}}, // an overlap column in the right half of its day
        {{535, 60}, {0, 0}, {440, 60}},
        {{840, 80}, {300, -200}, {1240, -120}}, // beyond Friday and above the first row
    };
    for (const Case &c : cases) {
        const QPointF p = BlockDrag::snappedMove(c.origin, c.translation, 200, 40);
        EXPECT_DOUBLE_EQ(p.x(), c.snapped.x()) << c.translation.x() << "," << c.translation.y();
        EXPECT_DOUBLE_EQ(p.y(), c.snapped.y()) << c.translation.x() << "," << c.translation.y();
    }
}

TEST(BlockDrag, MovedSprintKeepsItsLengthAndWritesLocalDaysAndHours)
{
    struct Case {
        const char *name;
        Sprint sprint;
        QPointF position;
        double columnWidth, hourHeight;
        int calStart;
        const char *startDate, *startHour, *endDate, *endHour;
    };
    const Case cases[] = {
        {"90 minutes to Wednesday 09:15",
         timed("2026-03-02", "09:00", "2026-03-02", "10:30"),
         {440, 50},
         200,
         40,
         16,
         "2026-03-04",
         "09:15",
         "2026-03-04",
         "10:45"},
        {"Thursday back to Monday",
         timed("2026-03-05", "14:00", "2026-03-05", "15:00"),
         {40, 0},
         200,
         40,
         16,
         "2026-03-02",
         "08:00",
         "2026-03-02",
         "09:00"},
        {"beyond Friday: the Saturday",
         timed("2026-03-06", "09:00", "2026-03-06", "10:00"),
         {1040, 40},
         200,
         40,
         16,
         "2026-03-07",
         "09:00",
         "2026-03-07",
         "10:00"},
        {"a grid that starts at 08:30",
         timed("2026-03-03", "10:00", "2026-03-03", "11:00"),
         {240, 15},
         200,
         20,
         17,
         "2026-03-03",
         "09:15",
         "2026-03-03",
         "10:15"},
        {"an hour height that is no round number",
         timed("2026-03-02", "09:00", "2026-03-02", "10:00"),
         {40 + 3 * 192, 11 * 1320.0 / 23 / 4},
         192,
         1320.0 / 23,
         16,
         "2026-03-05",
         "10:45",
         "2026-03-05",
         "11:45"},
        {"late evening across midnight",
         timed("2026-03-02", "09:00", "2026-03-02", "12:00"),
         {240, 15.5 * 40},
         200,
         40,
         16,
         "2026-03-03",
         "23:30",
         "2026-03-04",
         "02:30"},
        {"24:00 does not exist: the start stays",
         timed("2026-03-02", "09:00", "2026-03-02", "10:00"),
         {240, 16 * 40},
         200,
         40,
         16,
         "2026-03-02",
         "09:00",
         "2026-03-02",
         "10:00"},
        // Paris goes to summer time on Sunday 29 March 2026 at 02:00.
        {"a night hour of an earlier day",
         timed("2026-03-27", "09:00", "2026-03-27", "10:00"),
         {240, 0},
         200,
         40,
         4,
         "2026-03-24",
         "02:00",
         "2026-03-24",
         "03:00"},
        {"a time the clock change skips moves forward",
         timed("2026-03-27", "09:00", "2026-03-27", "10:00"),
         {1240, 10},
         200,
         40,
         4,
         "2026-03-29",
         "03:15",
         "2026-03-29",
         "04:15"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Sprint moved = BlockDrag::movedSprint(c.sprint, c.position, c.columnWidth, c.hourHeight, c.calStart);
        EXPECT_EQ(moved.start_date, QLatin1String(c.startDate));
        EXPECT_EQ(moved.start_hour, QLatin1String(c.startHour));
        EXPECT_EQ(moved.end_date, QLatin1String(c.endDate));
        EXPECT_EQ(moved.end_hour, QLatin1String(c.endHour));
        EXPECT_EQ(moved.id, c.sprint.id);
    }
}

// ---- resize ---------------------------------------------------------------------------------------

TEST(BlockDrag, ResizeChangesOnlyTheEndByQuarterHours)
{
    struct Case {
        double dy;
        double offset;
        const char *endHour;
    };
    // A one-hour block, hourHeight 40: eventHeight 38.
    const Case cases[] = {{0, 0, "10:00"},   {4, 0, "10:00"},     {6, 10, "10:15"},     {24, 20, "10:30"},
                          {45, 50, "11:15"}, {-10, -10, "09:45"}, {-200, -200, "09:15"}};
    const Sprint sprint = timed("2026-03-02", "09:00", "2026-03-02", "10:00");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dy);
        const double offset = BlockDrag::resizeOffset(c.dy, 40);
        EXPECT_DOUBLE_EQ(offset, c.offset);
        const Sprint resized = BlockDrag::resizedSprint(sprint, 38, offset, 40);
        EXPECT_EQ(resized.start_date, sprint.start_date);
        EXPECT_EQ(resized.start_hour, sprint.start_hour);
        EXPECT_EQ(resized.end_date, QLatin1String("2026-03-02"));
        EXPECT_EQ(resized.end_hour, QLatin1String(c.endHour));
    }
    // A block trimmed by the first row is resized from what shows of it.
    const Sprint early = timed("2026-03-02", "07:00", "2026-03-02", "10:00");
    EXPECT_EQ(BlockDrag::resizedSprint(early, 78, 40, 40).end_hour, QLatin1String("10:00"));
}

} // namespace
