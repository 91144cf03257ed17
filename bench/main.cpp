// skyway_bench: Google Benchmark's run, then the speed table of the figures the benchmarks reported.
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/speed_table.h"

namespace bench {

namespace {

struct Row {
    const char* name;
    const char* target;
};
constexpr Row kRows[] = {
    {kAutopilotFactorRow, ">= 1000x on every level"},
    {kFrameOverBareBulletRow, "<= 1.2x"},
    {kDrivingFrameRow, "<= 12 / 16 / 25 ms"},
    {kLaunchRow, "<= 400 ms"},
};

std::map<std::string, std::string>& figures() {
    static std::map<std::string, std::string> reported;
    return reported;
}

}  // namespace

void reportFigure(const std::string& row, const std::string& figure) { figures()[row] = figure; }

std::string speedTable() {
    std::string table = "\nspeed table\n";
    char line[512];
    std::snprintf(line, sizeof line, "  %-62s  %-24s  %s\n", "figure", "target", "measured");
    table += line;
    for (const Row& row : kRows) {
        const auto it = figures().find(row.name);
        const std::string measured = it != figures().end() ? it->second : "not measured in this run";
        std::snprintf(line, sizeof line, "  %-62s  %-24s  %s\n", row.name, row.target, measured.c_str());
        table += line;
    }
    for (const auto& [name, figure] : figures()) {
        bool known = false;
        for (const Row& row : kRows) known = known || name == row.name;
        if (!known) {
            std::snprintf(line, sizeof line, "  %-62s  %-24s  %s\n", name.c_str(), "", figure.c_str());
            table += line;
        }
    }
    return table;
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fputs(bench::speedTable().c_str(), stdout);
    return 0;
}
