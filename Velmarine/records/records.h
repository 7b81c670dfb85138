#pragma once
// Every record, enumeration, envelope and reply exchanged with the back end.

#include "absence.h"
#include "holiday.h"
#include "people.h"
#include "postit.h"
#include "project.h"
#include "replies.h"
#include "reservation.h"
#include "sprint.h"
