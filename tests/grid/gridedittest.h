#pragma once
// The week grid of SprintWeekTest with what opening the editor involves: the held press and
// drag on the empty rows, the sheet it opens and its title field, the delete confirmations,
// the post-its loaded from the fake back end, and the all-day band's items.

#include "alertdialog.h"
#include "alldayband.h"
#include "alldaychip.h"
#include "editorheader.h"
#include "neweventview.h"
#include "postitrow.h"
#include "sectiontitleview.h"
#include "sheetopener.h"
#include "sprintfooter.h"
#include "sprintkind.h"
#include "sprintview.h"
#include "sprintweektest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

class GridEditTest : public SprintWeekTest {
protected:
    // The point of a day column (0 = Monday) and a time in the rows (60 points an hour from 08:00).
    static QPoint at(int day, int hour, int minute = 0)
    {
        return QPoint(int(40 + day * columnWidth + columnWidth / 2), int((hour - 8) * hourHeight + minute));
    }

    // Presses, holds longer than the long press needs, then drags in steps and releases.
    void holdAndDrag(QPoint from, QPoint to)
    {
        press(from);
        QTest::qWait(260);
        const QPoint delta = to - from;
        const int steps = std::max(1, int(std::ceil(std::hypot(delta.x(), delta.y()) / 10.0)));
        for (int i = 1; i <= steps; ++i)
            moveTo(from + delta * i / steps);
        release(to);
        pumpEvents(20ms);
    }

    SprintView *sheet() const { return grid->sheetOpener()->sheet(); }
    NewEventView *ghost() const { return grid->newEventView(); }
    void typeTitle(const QString &text)
    {
        auto *title = qobject_cast<SectionTitleView *>(sheet()->section(SprintView::Section::title));
        ASSERT_NE(title, nullptr);
        title->titleField()->setFocus();
        title->titleField()->selectAll();
        QTest::keyClicks(title->titleField(), text);
    }
    // Presses the sheet's save button and waits until the sheet is gone.
    bool saveSheet()
    {
        QPointer<SprintView> shown = sheet();
        if (!shown || !shown->footer())
            return false;
        QTest::mouseClick(shown->footer()->saveButton(), Qt::LeftButton);
        return testing_support::spinUntil([&] { return shown.isNull(); }, 5s);
    }
    // Closes the sheet from its header, as the close button does.
    void closeSheet()
    {
        QPointer<SprintView> shown = sheet();
        ASSERT_TRUE(shown);
        shown->header()->requestClose();
        pumpEvents(20ms);
    }

    // The open confirmation, if any.
    AlertDialog *alert() const
    {
        if (AlertDialog *a = grid->sheetOpener()->askMultiAlert())
            return a;
        return grid->sheetOpener()->deleteAllAlert();
    }
    void answer(const QString &button)
    {
        AlertDialog *a = alert();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->button(button), nullptr) << button.toStdString();
        QTest::mouseClick(a->button(button), Qt::LeftButton);
        pumpEvents(20ms);
    }
    // The DELETE requests received, by id, in order.
    QStringList deletes() const
    {
        QStringList out;
        for (const QString &w : writes()) {
            if (w.startsWith(QLatin1String("DELETE ")))
                out.append(w.section(u' ', 2));
        }
        return out;
    }

    // The week's post-its, loaded as a week load does.
    void loadPostits(const QJsonArray &postits)
    {
        fake.seed("Postit", postits);
        runTask(store().week().fetchWeekPostit({"hugo", "ines", "lea"}, clock->now()));
        pumpEvents(30ms);
        fake.clearLog();
        clearLines();
        captured->clear();
    }
    static QJsonObject postitJson(const char *id, const char *people, const char *day, const char *status,
                                  const char *text = "Relancer le client")
    {
        return QJsonObject{{"id", id},    {"type", "perso"},  {"libelle", text},
                           {"date", day}, {"status", status}, {"assigned_to", people}};
    }
    static QJsonObject allDayJson(const char *id, const char *person, const char *day, double time,
                                  const char *title = "Tournage")
    {
        return QJsonObject{{"id", id},           {"title", title},     {"time", time},
                           {"start_date", day},  {"end_date", day},    {"assigned_people", person},
                           {"project_id", "12"}, {"proposal_id", "0"}, {"last_update", "2026-02-27 10:00:00"}};
    }

    AllDayBand *band() const { return grid->allDayBand(); }
    AllDayChip *chip(const QString &id) const
    {
        for (int day = 0; day < 5; ++day) {
            for (AllDayChip *c : band()->chips(day)) {
                if (c->ref().id == id)
                    return c;
            }
        }
        return nullptr;
    }
    PostItRow *postItRow(const QString &id) const
    {
        for (int day = 0; day < 5; ++day) {
            for (PostItRow *r : band()->postItRows(day)) {
                if (r->id() == id)
                    return r;
            }
        }
        return nullptr;
    }
    // The chip's context menu, opened as a right click does.
    QMenu *chipMenu(AllDayChip *c)
    {
        const QPoint local(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, c->mapToGlobal(local));
        QApplication::sendEvent(c, &event);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    void chooseInChipMenu(AllDayChip *c, const QString &text)
    {
        QMenu *menu = chipMenu(c);
        ASSERT_NE(menu, nullptr);
        for (QAction *a : menu->actions()) {
            if (a->text() == text) {
                a->trigger();
                menu->close();
                return;
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
    }
};
