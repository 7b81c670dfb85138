#pragma once
// One component block of an iCalendar text (VEVENT, VTIMEZONE, STANDARD...) as the
// grouping step found it, and the kinds of records made from components.

#include "icpropertyline.h"

#include <concepts>

namespace iCalendarParser {

enum class ICComponentType { alarm, event, timeZone };

// A record read from a component: it names its kind in a `type` member.
template <class T>
concept ICComponentable = requires(const T &record)
{
    {
        record.type
        } -> std::convertible_to<ICComponentType>;
};

class ICComponent {
public:
    ICComponent() = default;
    ICComponent(ICPropertyLines properties, ICPropertyLines childProperties)
        : m_properties(std::move(properties))
        , m_childProperties(std::move(childProperties))
    {
    }

    // The component's own lines, from its BEGIN line on; they end with its END line unless
    // a nested block occurred.
    const ICPropertyLines &properties() const { return m_properties; }
    // Every line from the first nested BEGIN of another component on, up to and including
    // the component's END line; empty without a nested block.
    const ICPropertyLines &childProperties() const { return m_childProperties; }

private:
    ICPropertyLines m_properties;
    ICPropertyLines m_childProperties;
};

} // namespace iCalendarParser
