// The shared controls drawn by hand as an assistive tool meets them: a person's capsule and
// the segments of a picker, each with its role, name, state and an action that does what a
// click does.

#include "accessibility.h"
#include "personcapsule.h"
#include "segmentedpicker.h"
#include "testsupport.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>

using namespace accessibility;

namespace {

// One Facts per segment, in the picker's segment order.
QList<Facts> segmentFacts(const SegmentedPicker &picker)
{
    QList<Facts> out;
    for (QToolButton *segment : picker.segments())
        out.append(facts(segment));
    return out;
}

Facts radio(const char *name, bool on)
{
    // A radio button with the given name and checked state whose only action is toggle.
    return {QAccessible::RadioButton, QString::fromUtf8(name), on, {toggle}};
}

TEST(ControlAccess, SegmentsAreRadioButtonsOfWhichTheToggleSelectsOneAsAClickDoes)
{
    SegmentedPicker picker({"Lun", "Mar", "Mer"});
    picker.show();
    picker.setCurrentIndex(0);
    // The spy starts after setCurrentIndex(0), so it counts only the activations that the toggle
    // actions cause.
    QSignalSpy activated(&picker, &SegmentedPicker::activated);
    EXPECT_EQ(segmentFacts(picker), (QList<Facts>{radio("Lun", true), radio("Mar", false), radio("Mer", false)}));

    // act returns whether the named action could be performed.
    ASSERT_TRUE(act(picker.segments().at(2), toggle));
    EXPECT_EQ(picker.currentIndex(), 2);
    EXPECT_EQ(segmentFacts(picker), (QList<Facts>{radio("Lun", false), radio("Mar", false), radio("Mer", true)}));
    // The selected segment stays selected, and is announced again, as after a click.
    ASSERT_TRUE(act(picker.segments().at(2), toggle));
    EXPECT_EQ(picker.currentIndex(), 2);
    EXPECT_EQ(segmentFacts(picker), (QList<Facts>{radio("Lun", false), radio("Mar", false), radio("Mer", true)}));
    // Two emissions, both with index 2: toggling the selected segment emits again, as a click
    // does.
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    EXPECT_EQ(activated.at(1).at(0).toInt(), 2);

    // Other tool buttons stay the toolkit's.
    QToolButton plain;
    plain.setText(QStringLiteral("Plain"));
    // A tool button outside the picker keeps the Button role.
    EXPECT_EQ(facts(&plain).role, QAccessible::Button);
}

TEST(ControlAccess, ACapsuleIsACheckBoxCheckedWhileChosenThatTapsAndOffersItsOwnActions)
{
    const records::User lea{"4", "lea", "7_tisserans", "2ECC71"};
    // The three looks are built from the same user; each function takes whether the person is
    // chosen.
    const QList<std::pair<const char *, std::function<CapsuleLook(bool)>>> looks{
        {"chip", [&](bool chosen) { return CapsuleLook::chip(lea, chosen, false); }},
        {"row", [&](bool chosen) { return CapsuleLook::row(lea, chosen); }},
        {"team", [&](bool chosen) { return CapsuleLook::team(lea, chosen); }},
    };
    for (const auto &[kind, look] : looks) {
        SCOPED_TRACE(kind);
        PersonCapsule capsule(lea, look(false));
        QSignalSpy tapped(&capsule, &PersonCapsule::tapped);
        // Unchosen, the capsule reads as an unchecked check box named after the user, with toggle
        // as its only action.
        EXPECT_EQ(facts(&capsule), (Facts{QAccessible::CheckBox, "lea", false, {toggle}}));
        ASSERT_TRUE(act(&capsule, toggle));
        ASSERT_EQ(tapped.size(), 1);
        // tapped carries the user of the capsule.
        EXPECT_EQ(tapped.at(0).at(0).value<records::User>(), lea);
        capsule.setLook(look(true));
        // The checked state comes from the look given to setLook, here the chosen one.
        EXPECT_EQ(facts(&capsule).on, true);

        QAction colour(QStringLiteral("Changer la couleur"));
        capsule.addAction(&colour);
        QSignalSpy triggered(&colour, &QAction::triggered);
        // Actions added to the capsule are offered after toggle, under their own text.
        EXPECT_EQ(facts(&capsule).actions, (QStringList{toggle, "Changer la couleur"}));
        ASSERT_TRUE(act(&capsule, QStringLiteral("Changer la couleur")));
        EXPECT_EQ(triggered.size(), 1);
        // Performing the added action triggers it without emitting tapped again.
        EXPECT_EQ(tapped.size(), 1);
    }
}

} // namespace
