#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// Times an engine workload and its plain counterpart in alternating batches, so that both see
// the same machine (clock, caches, neighbours), and reports each one's microseconds per frame
// and their ratio, engine over plain, as counters of `state`.
template <class EngineFrame, class PlainFrame>
void MeasureSideBySide(benchmark::State& state, int batch, EngineFrame engineFrame, PlainFrame plainFrame,
                       const std::string& engineCounter = "engine_us_per_frame")
{
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0, plainSeconds = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            engineFrame();
            benchmark::ClobberMemory();
        }
        auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            plainFrame();
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations()) * batch;
    state.counters[engineCounter] = engineSeconds / frames * 1e6;
    state.counters["plain_us_per_frame"] = plainSeconds / frames * 1e6;
    state.counters["ratio"] = plainSeconds > 0.0 ? engineSeconds / plainSeconds : 0.0;
}
