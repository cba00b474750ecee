# Top-level entry points. `make test` and `make run` work on a fresh Debian 12 machine:
# they install what is missing, configure, build and then test or start the program.

JOBS        ?= $(shell nproc)
BUILD       ?= build
BUILD_ASAN  ?= build-asan
BUILD_BENCH ?= build-bench
GENERATOR   := -G Ninja

BUILD_FUZZ  ?= build-fuzz
BUILD_TSAN  ?= build-tsan
FUZZ_SECONDS ?= 120

.PHONY: all deps configure build test test-sanitize test-tsan bench fuzz run clean

all: build

deps:
	@scripts/install-deps

# Configuring every time is cheap and picks up folders that appeared since the last run.
configure: deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Built with clang, which also links every fuzz target with libFuzzer and replays it over its seeds.
test-sanitize: deps
	cmake -S . -B $(BUILD_ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTVX_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# The worker pool and the threaded filter runs under ThreadSanitizer (not part of `make test`).
test-tsan: deps
	cmake -S . -B $(BUILD_TSAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTVX_TSAN=ON
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target test_platform_os test_filters
	TSAN_OPTIONS=halt_on_error=1 $(BUILD_TSAN)/bin/test_platform_os --gtest_filter='Workers.*'
	TSAN_OPTIONS=halt_on_error=1 $(BUILD_TSAN)/bin/test_filters --gtest_filter='Runner.*:Registry.*'

bench: deps
	cmake -S . -B $(BUILD_BENCH) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DTVX_BENCH=ON
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	bench/run-all $(BUILD_BENCH)

# make fuzz FUZZ_TARGET=<name>: runs tests/fuzz/<name>_fuzz.cpp under libFuzzer for FUZZ_SECONDS,
# starting from its seeds; new findings go to build-fuzz/corpus-<name>/.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVX_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_$(FUZZ_TARGET)
	mkdir -p $(BUILD_FUZZ)/corpus-$(FUZZ_TARGET)
	$(BUILD_FUZZ)/fuzz/fuzz_$(FUZZ_TARGET) -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -malloc_limit_mb=1200 \
	  $(BUILD_FUZZ)/corpus-$(FUZZ_TARGET) tests/fuzz/seeds/$(FUZZ_TARGET)

run: build
	@if [ -x $(BUILD)/bin/TavrixPhotoOzm3 ]; then exec $(BUILD)/bin/TavrixPhotoOzm3; \
	 else echo "The program TavrixPhotoOzm3 is not part of this build yet."; fi

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_FUZZ) $(BUILD_TSAN)
