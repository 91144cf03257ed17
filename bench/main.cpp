// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// skyway_bench: Google Benchmark's run, then the speed table of the figures the benchmarks reported.
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/speed_table.h"

namespace bench {

namespace {

// Collects the figures that benchmarks hand to reportFigure while they run and prints them once
// all have finished. The table lists the fixed rows first, in kRows order, then whatever else was
// reported, sorted by name. Rows and figures are matched by the text of their names.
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

// A function-local static, so the map exists at the first call, whenever that comes.
std::map<std::string, std::string>& figures() {
    static std::map<std::string, std::string> reported;
    return reported;
}

}  // namespace

// A second report for the same row replaces the first, so the last one is printed.
void reportFigure(const std::string& row, const std::string& figure) { figures()[row] = figure; }

std::string speedTable() {
    std::string table = "\nspeed table (figure: target | measured)\n";
    auto row = [&](const std::string& name, const char* target, const std::string& measured) {
        table += "  " + name + "\n      target " + (*target ? target : "-") + " | measured " + measured + "\n";
    };
    for (const Row& r : kRows) {
        const auto it = figures().find(r.name);
        row(r.name, r.target, it != figures().end() ? it->second : "not measured in this run");
    }
    // Figures outside kRows still get a line, with "-" as their target.
    for (const auto& [name, figure] : figures()) {
        bool known = false;
        for (const Row& r : kRows) known = known || name == r.name;
        if (!known) row(name, "", figure);
    }
    return table;
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows from argv, so what remains is a mistyped
    // option.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fputs(bench::speedTable().c_str(), stdout);
    return 0;
}
