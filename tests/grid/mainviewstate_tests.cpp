// The main view's bindings: their first values and their change signals.

#include "mainviewstate.h"
#include "testsupport.h"

#include <QSignalSpy>

namespace {

TEST(MainViewState, StartsOnThePresentWeekWithPostItsShownAndBothModesOff)
{
    // The fixed clock pins the present, so the first week date equals that instant.
    FixedClock clock(local(2026, 3, 4, 10, 30));
    MainViewState state;
    EXPECT_EQ(state.weekDate(), local(2026, 3, 4, 10, 30));
    EXPECT_FALSE(state.reload());
    EXPECT_FALSE(state.carEnable());
    EXPECT_FALSE(state.checkEnable());
    EXPECT_TRUE(state.postitEnable());
}

TEST(MainViewState, EachBindingAnnouncesRealChangesOnly)
{
    FixedClock clock(local(2026, 3, 4, 10, 30));
    MainViewState state;
    QSignalSpy week(&state, &MainViewState::weekDateChanged);
    QSignalSpy reload(&state, &MainViewState::reloadChanged);
    QSignalSpy car(&state, &MainViewState::carEnableChanged);
    QSignalSpy check(&state, &MainViewState::checkEnableChanged);
    QSignalSpy postit(&state, &MainViewState::postitEnableChanged);

    state.setWeekDate(local(2026, 3, 4, 10, 30));
    // A UTC copy of the same instant compares equal, so setting it announces nothing.
    state.setWeekDate(local(2026, 3, 4, 10, 30).toUTC()); // the same instant
    EXPECT_EQ(week.count(), 0);
    // 604800 s is seven days: 4 March moves to 11 March at the same hour.
    state.setWeekDate(local(2026, 3, 4, 10, 30).addSecs(604800));
    ASSERT_EQ(week.count(), 1);
    EXPECT_EQ(week.first().first().toDateTime(), local(2026, 3, 11, 10, 30));

    // Two flips bring the flag back to false, yet each one emits.
    state.toggleReload();
    state.toggleReload();
    EXPECT_EQ(reload.count(), 2); // every flip asks for a reload
    EXPECT_FALSE(state.reload());

    // Setting each flag to its first value emits nothing.
    state.setCarEnable(false);
    state.setCheckEnable(false);
    state.setPostitEnable(true);
    EXPECT_EQ(car.count() + check.count() + postit.count(), 0);
    state.setCarEnable(true);
    state.setCheckEnable(true);
    state.setPostitEnable(false);
    EXPECT_EQ(car.count(), 1);
    EXPECT_EQ(check.count(), 1);
    EXPECT_EQ(postit.count(), 1);
    // The signal carries the new value.
    EXPECT_EQ(postit.first().first().toBool(), false);
}

} // namespace
