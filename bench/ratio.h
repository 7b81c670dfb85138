#pragma once
// Speed goals are ratios against a floor measured in the same run: time the floor
// operation for as many iterations as the benchmark ran and report time / floor.

#include <benchmark/benchmark.h>
#include <chrono>

template <class Floor>
double floorSeconds(benchmark::IterationCount iterations, Floor &&floor)
{
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i)
        floor();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the benchmark body under manual timing and reports "x_floor", its cost over the floor's.
template <class Body, class Floor>
void runAgainstFloor(benchmark::State &state, Body &&body, Floor &&floor)
{
    double spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        spent += s;
    }
    const double floorTime = floorSeconds(state.iterations(), floor);
    state.counters["x_floor"] = floorTime > 0 ? spent / floorTime : 0;
}
