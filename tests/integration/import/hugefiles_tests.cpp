// Invitations made huge, handed to the main view as a user's file manager would: each alert
// shows within a second, fits the screen with its buttons in view, and keeps its title on one
// line. The files are written at run time.

#include "alertdialog.h"
#include "importfixture.h"
#include "mainview.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The user's bound: one second. AddressSanitizer makes each allocation and memory access
// several times slower; its build, which looks for memory faults, is given three.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 alertBound = 3000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr qint64 alertBound = 3000;
#else
constexpr qint64 alertBound = 1000;
#endif
#else
constexpr qint64 alertBound = 1000;
#endif

// "1,2,...,28,1,2,..." with `count` items.
QByteArray monthDays(int count)
{
    QByteArray out;
    out.reserve(qsizetype(count) * 3);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        out += QByteArray::number(i % 28 + 1);
    }
    return out;
}

QByteArray invitation(const QByteArray &summary, const QByteArray &rule = QByteArray())
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmarine//Tests//FR\r\nBEGIN:VEVENT\r\n"
                      "UID:huge\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270202T090000Z\r\n"
                      "DTEND:20270202T100000Z\r\nSUMMARY:" +
                      summary + "\r\n";
    if (!rule.isEmpty())
        text += "RRULE:FREQ=MONTHLY;BYMONTHDAY=" + rule + "\r\n";
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

struct HugeCase {
    const char *name;
    std::function<QByteArray()> bytes;
    QStringList alerts; // the titles' beginnings, in order
};

void PrintTo(const HugeCase &c, std::ostream *os)
{
    *os << c.name;
}

class HugeFileTest : public ImportTest, public ::testing::WithParamInterface<HugeCase> {};

TEST_P(HugeFileTest, EachAlertShowsWithinASecondAndFitsTheScreen)
{
    const QByteArray bytes = GetParam().bytes();
    ASSERT_LE(bytes.size(), ICSParser::maxFileSize);
    const QString path = writeFile(QStringLiteral("huge.ics"), bytes);
    responder.decide = [](const SeenAlert &) { return QString(); }; // answered below
    MainView view(store(), QSize(500, 360));
    view.move(120, 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // A file waits for the start-up load; the time counted is the file's alone.
    ASSERT_TRUE(testing_support::spinUntil([&] { return view.initialLoadFinished(); }, 10s));

    QElapsedTimer clock;
    clock.start();
    view.openURL(QUrl::fromLocalFile(path));
    for (const QString &title : GetParam().alerts) {
        SCOPED_TRACE(title.toStdString());
        AlertDialog *alert = openAlert(view, 10s);
        ASSERT_NE(alert, nullptr);
        EXPECT_LT(clock.elapsed(), alertBound) << "the alert took " << clock.elapsed() << " ms";
        EXPECT_TRUE(alert->title().startsWith(title));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));

        const QRect screen = alert->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(alert->frameGeometry()))
            << alert->frameGeometry().width() << "x" << alert->frameGeometry().height();
        for (QPushButton *button : alert->buttons()) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(alert->rect().contains(QRect(button->mapTo(alert, QPoint()), button->size())))
                << button->text().toStdString();
        }
        // The title on one line, elided when the alert cannot hold it.
        QLabel *label = alert->titleLabel();
        EXPECT_LE(label->height(), 2 * label->fontMetrics().height());
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_FALSE(label->text().contains(u'\n'));

        QPushButton *answer = alert->button(QStringLiteral("Annuler"));
        if (!answer)
            answer = alert->buttons().first();
        QTest::mouseClick(answer, Qt::LeftButton);
        clock.restart();
    }
    ASSERT_TRUE(testing_support::spinUntil([&] { return !view.importer().isImporting(); }, 10s));
    EXPECT_TRUE(creations().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, HugeFileTest,
    ::testing::Values(HugeCase{"title2000Rule20000",
                               [] { return invitation(QByteArray(2000, 'T'), monthDays(20'000)); },
                               {QStringLiteral("Attention"), QStringLiteral("TTTT")}},
                      HugeCase{"rule2000000",
                               [] { return invitation("Mensuel", monthDays(2'000'000)); },
                               {QStringLiteral("Attention"), QStringLiteral("Mensuel")}},
                      HugeCase{"summary9MiB",
                               [] { return invitation(QByteArray("Revue ").repeated(9 * 1024 * 1024 / 6)); },
                               {QStringLiteral("Revue Revue")}}),
    [](const ::testing::TestParamInfo<HugeCase> &info) { return std::string(info.param.name); });

} // namespace
