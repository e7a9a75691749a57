// main() of the benchmarks: the embedded engine in the mode the program runs it (the bare
// fbclient loops reach the engine before the platform layer would set it), an application
// object for those that paint windows (offscreen unless a platform is named), then Google
// Benchmark. The local time zone is read once, as the program does.
#include "fb/SharedAccess.h"
#include "os/ZonaHoraria.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    os::leerZonaHorariaUnaVez();
    fb::useSharedAccess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
