// Record identity: equality and hashing over all fields (texts by canonical
// equivalence), bookings by id alone, enumerations and project ordering.

#include "records.h"
#include "testsupport.h"

#include <QSet>

using namespace records;

namespace {

// Builds a sprint with its fields filled and a fixed construction stamp, so a test can change one
// field of a copy and see equality follow.
Sprint sprint(const QString &id = QStringLiteral("1"))
{
    // The text is the last_update stamp, given to the constructor because nothing can assign it
    // later (see the last test).
    Sprint s(QStringLiteral("2026-03-01 10:00:00"));
    s.id = id;
    s.title = QStringLiteral("Maquettes");
    s.time = 1;
    s.start_date = QStringLiteral("2026-03-02");
    s.start_hour = QStringLiteral("09:00");
    s.end_date = QStringLiteral("2026-03-02");
    s.end_hour = QStringLiteral("17:00");
    s.assigned_people = QStringLiteral("alice");
    return s;
}

} // namespace

TEST(RecordEquality, SprintComparesEveryFieldIncludingClientFields)
{
    // Each case changes one field of a copy of base. The copy must compare unequal, showing that
    // equality reaches that field.
    struct Case {
        const char *name;
        std::function<void(Sprint &)> change;
    };
    const Case cases[] = {
        {"laid out", [](Sprint &s) { s._columnIndex = 0, s._totalColumns = 1; }},
        {"users reversed",
         [](Sprint &s) {
             // The order of _users counts: base holds alice then bob, and this case holds the
             // reverse.
             s._users = QStringList{"bob", "alice"};
         }},
        {"absence status", [](Sprint &s) { s.isAbsence = AbsenceStatus::waiting; }},
        {"all-day written", [](Sprint &s) { s._isAllDay = false; }},
        {"empty vs absent hour", [](Sprint &s) { s.end_hour = QString(); }},
        {"time", [](Sprint &s) { s.time = 0.5f; }},
        {"description", [](Sprint &s) { s.description = QStringLiteral("x"); }},
        {"case of title", [](Sprint &s) { s.title = QStringLiteral("maquettes"); }},
    };
    // base gets _users here so the reversed-users case has an order to differ from.
    Sprint base = sprint();
    base._users = QStringList{"alice", "bob"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sprint other = base;
        c.change(other);
        EXPECT_NE(base, other);
        // A set of size 2 shows QSet treats the two as distinct values. Equal values must also
        // hash alike, which the next test checks.
        EXPECT_EQ(QSet<Sprint>({base, other}).size(), 2);
    }
    // A plain copy equals the original.
    EXPECT_EQ(base, Sprint(base));
}

TEST(RecordEquality, CanonicallyEquivalentTextsAreEqualAndHashAlike)
{
    // U+00E9 and e followed by combining U+0301 are canonically equivalent spellings. They must
    // compare equal and hash alike, while the stored title keeps the form it was given.
    Sprint composed = sprint();
    composed.title = QStringLiteral("Caf\u00e9");
    Sprint decomposed = sprint();
    decomposed.title = QStringLiteral("Cafe\u0301");
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    EXPECT_EQ(composed.title, QStringLiteral("Caf\u00e9")); // stored as received

    // Under == the float -0.0 equals 0.0. The hash must map both to one value too, or two equal
    // sprints could be kept apart in a QSet.
    Sprint zero = sprint();
    zero.time = 0.0f;
    Sprint negativeZero = sprint();
    negativeZero.time = -0.0f;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));
}

TEST(RecordEquality, PeopleAndOtherRecords)
{
    // The fourth field, api_id, holds the person's colour in hex. A new colour makes a different
    // user.
    const User a{"1", "alice", "interne", "FF0000"};
    User recoloured = a;
    recoloured.api_id = QStringLiteral("00FF00");
    EXPECT_NE(a, recoloured);
    EXPECT_EQ(QSet<User>({a, recoloured}).size(), 2);
    // Two equal users collapse to one element in a set.
    EXPECT_EQ(QSet<User>({a, User(a)}).size(), 1);

    // status is "0" here. Setting "1" in the copy makes the two differ.
    PostIt p{"1", "perso", {}, {}, {}, "x", "2026-03-02", "0", {}};
    PostIt ticked = p;
    ticked.status = QStringLiteral("1");
    EXPECT_NE(p, ticked);

    // localName is optional. Reset to empty it differs from a present value, while an identical
    // literal compares equal.
    const Holiday h1{"2026-01-01", "New Year", QStringLiteral("Jour de l'an"), "FR"};
    Holiday h2 = h1;
    h2.localName.reset();
    EXPECT_NE(h1, h2);
    EXPECT_EQ(h1, (Holiday{"2026-01-01", "New Year", QStringLiteral("Jour de l'an"), "FR"}));

    // progress is a double compared by value: 10.0 against 20.0 differ.
    Project pr{"1", "t", {}, {}, {}, 10.0, {}, {}, {}, "0"};
    Project pr2 = pr;
    pr2.progress = 20.0;
    EXPECT_NE(pr, pr2);

    // Status takes part in the hash as well: waiting and accepted hash differently here.
    Absence ab{"1", "alice", "2026-03-02", "2026-03-03", 0, "", AbsenceType::rtt, AbsenceStatus::waiting};
    Absence ab2 = ab;
    ab2.status = AbsenceStatus::accepted;
    EXPECT_NE(ab, ab2);
    EXPECT_NE(qHash(ab), qHash(ab2));
}

TEST(RecordEquality, BookingsAreTheSameBookingWhenTheirIdsAreEqual)
{
    // Reservation equality and hash use the id alone. Moved times, a new title or layout values
    // leave two bookings equal.
    Reservation a{"42", "1", "Kangoo", "2026-03-02 09:00:00", "2026-03-02 10:00:00", {}, {}, {}, {}, {}};
    Reservation moved = a;
    moved.start_date = QStringLiteral("2026-03-03 11:00:00");
    moved.title = QStringLiteral("Autre");
    moved._columnIndex = 1;
    EXPECT_EQ(a, moved);
    EXPECT_EQ(qHash(a), qHash(moved));
    Reservation other = a;
    other.id = QStringLiteral("43");
    EXPECT_NE(a, other);

    // QList equality compares element by element in order, with each element's own ==. Swapped
    // lists differ, while a list holding the moved copy in a's place equals.
    const QList<Reservation> list{a, other};
    EXPECT_NE(list, (QList<Reservation>{other, a}));
    EXPECT_EQ(list, (QList<Reservation>{moved, other}));
}

TEST(Enumerations, TextsMatchExactly)
{
    // Texts are matched exactly as the back end spells them. A change of case, as in "Interne", or
    // of a single letter gives no value.
    EXPECT_EQ(json::enumFromText<EntityType>(QStringLiteral("7_tisserans")), EntityType::tisserans);
    EXPECT_EQ(json::enumFromText<EntityType>(QStringLiteral("mira_solne")), EntityType::miraSolene);
    EXPECT_FALSE(json::enumFromText<EntityType>(QStringLiteral("Interne")));
    EXPECT_FALSE(json::enumFromText<EntityType>(QStringLiteral("mira_solene")));
    // enumValues lists the values in declaration order.
    EXPECT_EQ(json::enumValues<EntityType>(),
              (QList<EntityType>{EntityType::interne, EntityType::tisserans, EntityType::miraSolene}));
    EXPECT_EQ(json::enumText(SprintViewType::reservation), QStringLiteral("reservation"));
    EXPECT_FALSE(json::enumFromText<SprintViewType>(QStringLiteral("Creation")));

    // AbsenceType has 15 values. The first and last texts fix the two ends of that order.
    const auto types = json::enumValues<AbsenceType>();
    ASSERT_EQ(types.size(), 15);
    EXPECT_EQ(json::enumText(types.first()), QStringLiteral("home_office"));
    EXPECT_EQ(json::enumText(types.last()), QStringLiteral("congs_spciaux_675734c3c95f2"));
    // The two texts read differently, and the near spellings after them do not read at all. Texts
    // that look alike to a reader are distinct values here.
    EXPECT_NE(json::enumFromText<AbsenceType>(QStringLiteral("conges_payes")),
              json::enumFromText<AbsenceType>(QStringLiteral("congs_pays_675734c3c6d77")));
    EXPECT_FALSE(json::enumFromText<AbsenceType>(QStringLiteral("conges_pays_675734c3c6d77")));
    EXPECT_FALSE(json::enumFromText<AbsenceType>(QStringLiteral("ecole_675734c3b9aa4")));
    // AbsenceStatus has no value for "pending".
    EXPECT_FALSE(json::enumFromText<AbsenceStatus>(QStringLiteral("pending")));
}

TEST(Projects, SortByTitleIsStableCodePointOrder)
{
    // The helper fills only what a project needs here. Ids are kept so the order can be read after
    // sorting.
    const auto project = [](const char *id, const QString &title) {
        Project p;
        p.id = QString::fromLatin1(id);
        p.title = title;
        p.is_rate_card_project = QStringLiteral("0");
        return p;
    };
    // Code-point order puts digits before upper case, upper case before lower case, and lower case
    // before U+00C9. That gives "10 ans" (8), Alpha (2, 7), Beta (4), Zulu (6), alpha (3), beta
    // (1), Été (5). The two "Alpha" keep their list order, 2 then 7, which shows the sort is
    // stable.
    QList<Project> list{project("1", "beta"),
                        project("2", "Alpha"),
                        project("3", "alpha"),
                        project("4", "Beta"),
                        project("5", QStringLiteral("\u00c9t\u00e9")),
                        project("6", "Zulu"),
                        project("7", "Alpha"),
                        project("8", "10 ans")};
    sortProjectsByTitle(list);
    QStringList ids;
    for (const auto &p : list)
        ids.append(p.id);
    EXPECT_EQ(ids, (QStringList{"8", "2", "7", "4", "6", "3", "1", "5"}));
}

namespace {
// True only when s.last_update = QString() compiles, that is when last_update is an assignable
// data member rather than an accessor.
template <class S>
concept LastUpdateAssignable = requires(S s)
{
    s.last_update = QString();
};
} // namespace

// The back end's stamp is given when a sprint is made (or decoded) and read through an
// accessor; nothing can assign it afterwards.
TEST(SprintRecord, LastUpdateIsGivenAtConstructionAndReadOnly)
{
    // Checked at compile time: an assignable last_update would stop this file from building.
    static_assert(!LastUpdateAssignable<Sprint>, "last_update must not be assignable");
    const Sprint made(QStringLiteral("2026-03-01 10:00:00"));
    EXPECT_EQ(made.last_update(), QStringLiteral("2026-03-01 10:00:00"));
    // A default-constructed sprint has an empty stamp.
    EXPECT_EQ(Sprint().last_update(), QString());
    // Decoding reads the stamp from the JSON key last_update, and encoding writes it back under
    // the same key.
    const auto decoded = json::decode<Sprint>(QByteArray(
        R"({"id":"1","title":"t","time":1,"start_date":"d","end_date":"d","assigned_people":"a","last_update":"x"})"));
    EXPECT_EQ(decoded.last_update(), QStringLiteral("x"));
    EXPECT_TRUE(json::encode(decoded).contains(R"("last_update":"x")"));
    // Copies carry it, and it takes part in equality.
    Sprint copy = decoded;
    EXPECT_EQ(copy.last_update(), QStringLiteral("x"));
    EXPECT_EQ(copy, decoded);
    // other is given the six fields the JSON set on copy, but carries stamp "y" against "x". The
    // inequality therefore comes from the stamp.
    Sprint other(QStringLiteral("y"));
    other.id = copy.id;
    other.title = copy.title;
    other.time = copy.time;
    other.start_date = copy.start_date;
    other.end_date = copy.end_date;
    other.assigned_people = copy.assigned_people;
    EXPECT_NE(other, copy);
}
