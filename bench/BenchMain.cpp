// The main of the benchmark programs that print no table of their own.
#include "bench/BenchFailures.h"

int main(int argc, char** argv) {
  return bench::RunAndReport(argc, argv);
}
