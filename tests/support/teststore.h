#pragma once
// The store with the doors that tests and the preview program need and the application has
// no use for: the raw writes (the application's views reach them only through the change
// pipeline), the published state put in place without a back end, and the store's own
// settings and requests.

#include "dadudedapi.h"
#include "storesession.h"

class TestStore : public DadudedAPI {
public:
    using DadudedAPI::DadudedAPI;

    using DadudedAPI::createReservation;
    using DadudedAPI::createSprint;
    using DadudedAPI::createSprintForTargets;
    using DadudedAPI::deleteReservation;
    using DadudedAPI::deleteSprint;
    using DadudedAPI::deleteSprintGroup;
    using DadudedAPI::saveSprint;
    using DadudedAPI::updatePostit;
    using DadudedAPI::updateReservation;
    using DadudedAPI::updateSprint;
    using DadudedAPI::updateUser;

    using DadudedAPI::setEquipments;
    using DadudedAPI::setOrigSprints;
    using DadudedAPI::setPostits;
    using DadudedAPI::setProjects;
    using DadudedAPI::setReservations;
    using DadudedAPI::setReservationsReady;
    using DadudedAPI::setSelectPeople;
    using DadudedAPI::setSprints;
    using DadudedAPI::setUsers;

    using DadudedAPI::selectPeopleJSON;
    using DadudedAPI::session;
    using DadudedAPI::setIsMultiUser;
    using DadudedAPI::setSelectPeopleData;
};
