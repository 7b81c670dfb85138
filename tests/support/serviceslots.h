#pragma once
// Where tests install the application's browser opener and calendar sign-in client: the
// production classes keep their replacement to themselves and their subclasses.

#include "browseropener.h"
#include "signinclient.h"

struct BrowserOpenerSlot : BrowserOpener {
    using BrowserOpener::setShared;
};

struct SignInClientSlot : SignInClient {
    using SignInClient::setShared;
};
