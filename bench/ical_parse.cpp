// The iCalendar reader on a 5 MB invitation file, next to libical's parser on the same bytes
// in the same run. x_floor is the reader's time over libical's (below 1: the reader is faster).
// The file is made once by the team's generator (../shared/ical-corpus/gen_ics.py) into the
// build folder; without python3 or the generator the benchmarks are skipped.

#include "icalendarparser.h"
#include "ratio.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <libical/ical.h>

namespace {

const QString generator = QStringLiteral(VELMARINE_SHARED_DIR "/ical-corpus/gen_ics.py");
const QString dataFile = QStringLiteral(VELMARINE_BENCH_DATA_DIR "/ical_parse_5mb.ics");

// The file's bytes, generated on first use; empty with the reason in `error`.
const QByteArray &fileBytes(QString *error)
{
    static QString failure;
    static const QByteArray bytes = [] {
        if (!QFileInfo::exists(dataFile)) {
            if (!QFileInfo::exists(generator)) {
                failure = QStringLiteral("generator not found: ") + generator;
                return QByteArray();
            }
            QProcess python;
            python.start(QStringLiteral("python3"),
                         {generator, dataFile, QStringLiteral("--bytes"), QStringLiteral("5000000")});
            if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit ||
                python.exitCode() != 0) {
                failure = QStringLiteral("gen_ics.py failed: ") + python.errorString() +
                          QString::fromLocal8Bit(python.readAllStandardError());
                return QByteArray();
            }
        }
        QFile file(dataFile);
        if (!file.open(QIODevice::ReadOnly)) {
            failure = QStringLiteral("cannot read ") + dataFile;
            return QByteArray();
        }
        return file.readAll();
    }();
    *error = failure;
    return bytes;
}

bool haveBytes(benchmark::State &state)
{
    QString error;
    if (fileBytes(&error).isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return false;
    }
    return true;
}

const QByteArray &bytes()
{
    QString error;
    return fileBytes(&error);
}

void libicalParse()
{
    icalcomponent *calendar = icalparser_parse_string(bytes().constData());
    benchmark::DoNotOptimize(calendar);
    icalcomponent_free(calendar);
}

// The reader as the import uses it: UTF-8 bytes decoded, line ends checked, then read.
void readerParse()
{
    QString text = iCalendarParser::ICParser::normalizedLineEnds(QString::fromUtf8(bytes()));
    auto calendar = iCalendarParser::ICParser::parseCalendar(std::move(text));
    benchmark::DoNotOptimize(calendar);
}

void report(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes().size());
}

} // namespace

static void Libical(benchmark::State &state)
{
    if (!haveBytes(state))
        return;
    icalerror_set_errors_are_fatal(0);
    for (auto _ : state)
        libicalParse();
    report(state);
}
BENCHMARK(Libical)->Unit(benchmark::kMillisecond);

static void Reader(benchmark::State &state)
{
    if (!haveBytes(state))
        return;
    icalerror_set_errors_are_fatal(0);
    runAgainstFloor(state, readerParse, libicalParse);
    report(state);
}
BENCHMARK(Reader)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reading alone, on text already decoded (and kept: the unfolding copies it).
static void ReaderDecodedText(benchmark::State &state)
{
    if (!haveBytes(state))
        return;
    const QString text = QString::fromUtf8(bytes());
    for (auto _ : state) {
        auto calendar = iCalendarParser::ICParser::parseCalendar(text);
        benchmark::DoNotOptimize(calendar);
    }
    report(state);
}
BENCHMARK(ReaderDecodedText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
