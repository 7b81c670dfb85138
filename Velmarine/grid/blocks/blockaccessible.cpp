/*
 * Describes the three block kinds to assistive tools in one place. Each describe function builds a
 * Behaviour for one block, reading the block only when the tool asks, and install() registers all
 * three with AccessibleControl.
 */
#include "blockaccessible.h"

#include "accessiblecontrol.h"
#include "alldaychip.h"
#include "blockname.h"
#include "eventview.h"
#include "reservationview.h"

namespace BlockAccessible {

namespace {

std::optional<AccessibleControl::Behaviour> describeSprint(EventView *block)
{
    AccessibleControl::Behaviour b;
    b.press = [block] { block->onBlockClicked(); };
    // The name is built on each request from the block's current sprint, so it follows edits and
    // moves.
    b.name = [block] { return BlockName::ofSprint(block->sprint()); };
    b.hasMenu = true;
    return b;
}

// No press is set here, so pressing a booking's block does nothing.
std::optional<AccessibleControl::Behaviour> describeReservation(ReservationView *block)
{
    AccessibleControl::Behaviour b;
    b.name = [block] {
        return BlockName::ofReservation(block->reservation(), block->assigneeText(), block->equipmentLabel());
    };
    b.hasMenu = true;
    return b;
}

std::optional<AccessibleControl::Behaviour> describeChip(AllDayChip *chip)
{
    AccessibleControl::Behaviour b;
    b.press = [chip] { Q_EMIT chip->clicked(chip->ref()); };
    b.hasMenu = true;
    return b;
}

} // namespace

void install()
{
    AccessibleControl::install<EventView, &describeSprint>();
    AccessibleControl::install<ReservationView, &describeReservation>();
    // This gives the same behaviour that the chip's own constructor installs.
    AccessibleControl::install<AllDayChip, &describeChip>();
}

} // namespace BlockAccessible
