#pragma once
// The iCalendar reader: include this one header to use it.
//
//   const auto calendar = iCalendarParser::ICParser::parseCalendar(text);
//   for (const iCalendarParser::ICEvent &event : calendar->events) ...
//
// icparser.h     the entry and its steps (unfolding, grouping)
// icalendar.h    the calendar; icevent.h the event; ictimezone.h the time zones
// ictimezonerules.h  the clocks of a file's zone (icyearlyrule.h: the onsets of a block's rule)
// icdatetime.h   date-time values, their four forms and the zones they are read in
// icattendee.h   attendees; icrrule.h recurrence rules; icduration.h durations
// ictext.h       parameters and TEXT escapes; icpropertyline.h lines and lookups

#include "icalendar.h"
#include "icattendee.h"
#include "iccomponent.h"
#include "icconstant.h"
#include "icdatetime.h"
#include "icduration.h"
#include "icevent.h"
#include "icparser.h"
#include "icproductidentifier.h"
#include "icpropertyline.h"
#include "icrrule.h"
#include "ictext.h"
#include "ictimezone.h"
#include "ictimezonerules.h"
