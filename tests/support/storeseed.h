#pragma once
// Puts a whole schedule into a store that has no back end, as if it had been loaded: the
// preview program's way of drawing a fixture. Tests go through the store's public
// operations instead.

#include "teststore.h"

class StoreSeed {
public:
    static void publish(TestStore &api, const QList<records::User> &users, const QSet<records::User> &chosen,
                        const QList<records::Project> &projects, const QList<records::Equipment> &equipments,
                        const QList<records::Sprint> &week, const QList<records::PostIt> &postits,
                        const QList<records::Reservation> &reservations)
    {
        api.reference().setUsers(users);
        api.reference().setSelectPeople(chosen);
        api.reference().setProjects(projects);
        api.reference().setEquipments(equipments);
        api.week().setOrigSprints(week);
        api.week().setPostits(postits);
        api.week().setReservations(reservations);
        api.week().setReservationsReady(true);
    }

    // Publishes a displayed week as the store's week assembly does: the empty list, then the
    // new one (the benchmarks time what the views do with it).
    static void publishDisplayedWeek(TestStore &api, const QList<records::Sprint> &displayed)
    {
        api.week().setSprints({});
        api.week().setSprints(displayed);
    }
};
