#pragma once
// A benchmark that cannot reach what it measures stops with SkipWithError, which Google
// Benchmark reports and then ends the program with success all the same: a benchmark
// whose screen never comes would go on printing nothing for years. This console reporter
// remembers every such stop, and Failed says them all on stderr, so that the program can
// end with failure.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

class TFailureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failures_.push_back(run.benchmark_name() + ": " + run.error_message);
    ConsoleReporter::ReportRuns(runs);
  }

  // Benchmarks run: the count RunSpecifiedBenchmarks returned. True, with what failed on
  // stderr, when a benchmark stopped with an error or none ran (a filter that matches no
  // benchmark any more measures nothing).
  bool Failed(size_t benchmarksRun) const {
    for (const std::string& failure : failures_)
      std::fprintf(stderr, "benchmark failed: %s\n", failure.c_str());
    if (benchmarksRun == 0) std::fprintf(stderr, "no benchmark ran\n");
    return !failures_.empty() || benchmarksRun == 0;
  }

 private:
  std::vector<std::string> failures_;
};

// Google Benchmark's own main with the reporter above: 1 when a benchmark failed.
inline int RunAndReport(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TFailureReporter reporter;
  size_t run = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed(run) ? 1 : 0;
}

}  // namespace bench
