// Differential fuzz entry of the direct JSON reader: the input is decoded as every reply and
// list type the back end sends, once the direct way (the reader, falling back to the
// document) and once through the document only. Both must give the same records (compared
// by their encoded bytes, texts exactly) or the same error (kind and description, key path
// included); whatever the direct reader accepts on its own, the document must accept too.
// Any disagreement stops the run.

#include "records.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace records;

namespace {

// "ok <encoded bytes>" or "error <kind> <description>".
template <class T>
QByteArray outcome(const std::function<T()> &decode)
{
    try {
        return "ok " + json::encode(decode());
    } catch (const DecodingError &e) {
        return "error " + QByteArray::number(int(e.kind())) + ' ' + e.description().toUtf8();
    }
}

template <class T>
void compare(const char *type, const QByteArray &bytes)
{
    const QByteArray direct = outcome<T>([&] { return json::decode<T>(bytes); });
    const QByteArray reference = outcome<T>([&] { return json::decodeThroughDocument<T>(bytes); });
    const std::optional<T> alone = json::direct::read<T>(bytes);
    const bool agree = direct == reference && (!alone || "ok " + json::encode(*alone) == reference);
    if (!agree) {
        std::fprintf(stderr,
                     "%s: the direct reader and the document disagree\n  direct:   %s\n  alone:    %s\n"
                     "  document: %s\n",
                     type, direct.constData(), alone ? "read" : "left to the document", reference.constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    compare<SprintSearchResponse>("SprintSearchResponse", bytes);
    compare<AbsenceSearchResponse>("AbsenceSearchResponse", bytes);
    compare<PostItSearchResponse>("PostItSearchResponse", bytes);
    compare<ReservationSearchResponse>("ReservationSearchResponse", bytes);
    compare<ProjectResult>("ProjectResult", bytes);
    compare<ProjectRateCardResult>("ProjectRateCardResult", bytes);
    compare<UserResult>("UserResult", bytes);
    compare<EquipmentResult>("EquipmentResult", bytes);
    compare<ClientsResult>("ClientsResult", bytes);
    compare<ProposalResult>("ProposalResult", bytes);
    compare<QList<RemoteHoliday>>("QList<RemoteHoliday>", bytes);
    compare<AuthResponse>("AuthResponse", bytes);
    compare<SprintCreation>("SprintCreation", bytes);
    compare<PostItCreation>("PostItCreation", bytes);
    compare<DeleteResponse>("DeleteResponse", bytes);
    return 0;
}
