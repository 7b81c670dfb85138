#pragma once
// A store over parts the test keeps: the store as the views use it, and its parts reached
// through their own interfaces (the raw writes, the published state put in place without a
// back end, the session's requests). The parts are made first and go last.

#include "dadudedapi.h"
#include "storeenvironment.h"
#include "storeparts.h"
#include "storereference.h"
#include "storesession.h"
#include "storeweek.h"

class TestStoreParts {
public:
    explicit TestStoreParts(StoreEnvironment environment)
        : m_testParts(std::move(environment))
    {
    }

protected:
    StoreParts m_testParts;
};

class TestStore : private TestStoreParts, public DadudedAPI {
public:
    explicit TestStore(StoreEnvironment environment)
        : TestStoreParts(std::move(environment))
        , DadudedAPI(m_testParts)
    {
    }

    StoreParts &parts() { return m_testParts; }
    StoreSession &session() { return m_testParts.session(); }
    StoreReference &reference() { return m_testParts.reference(); }
    StoreWeek &week() { return m_testParts.week(); }
};
