# The two entry points of the README: `make run` starts the game, `make test` runs every test.
# Both install what is missing, configure and build first.
BUILD_DIR ?= build
SANITIZED_DIR ?= build-sanitized
FUZZ_DIR ?= build-fuzz
BENCH_DIR ?= build-bench
# `make fuzz FUZZ_SECONDS=1800` fuzzes the form reader for half an hour.
FUZZ_SECONDS ?= 60
FUZZ_FLAGS = -seed=1 -max_len=4096 -timeout=10 -dict=fuzz/dfm.dict -artifact_prefix=$(FUZZ_DIR)/
JOBS ?= $(shell nproc)
SANITIZER_ENV = \
	ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run game test bench fuzz package build build-sanitized build-fuzz fuzz-corpus

run: game
	$(BUILD_DIR)/mrizkovka

# The game alone, with only what building and running it needs, and everything its install
# rules install (the manual page, the icons), so that `cmake --install` can follow.
game:
	scripts/install-deps.sh build run
	$(CONFIGURE) -DBUILD_TESTING=OFF -DMRIZKOVKA_BENCH=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

# A fixed number of fuzzed form descriptions, every test, then every test again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and last the tests that could not run, each
# with its reason: ctest counts them as passed, and FAIL_ON_SKIP=1 (as CI sets it) fails on any.
FAIL_ON_SKIP ?=
test: build build-sanitized fuzz-corpus
	$(FUZZ_DIR)/fuzz/form_reader_fuzzer -runs=20000 $(FUZZ_FLAGS) $(FUZZ_DIR)/corpus
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --output-junit $(CURDIR)/$(BUILD_DIR)/ctest-report.xml
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZED_DIR) --output-on-failure -j $(JOBS) \
		--output-junit $(CURDIR)/$(SANITIZED_DIR)/ctest-report.xml
	scripts/skipped-tests.py $(if $(filter 1,$(FAIL_ON_SKIP)),--fail) \
		$(BUILD_DIR)/ctest-report.xml $(SANITIZED_DIR)/ctest-report.xml

# Start-up and memory against the reference window, what a call on the accessibility bus costs
# the game, a press's instructions with and without a screen reader (against the reference and
# against Qt's own table), press to pixels under a
# flood of calls, memory over 10,000 presses, then the in-process costs, in a build of their
# own, which needs no test packages beyond a desktop session's and its screen reader's. It is built with the flags that Debian's package
# build gives (debian/rules: hardening=+all), so that what is measured is what is shipped.
bench:
	scripts/install-deps.sh build run bench
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DMRIZKOVKA_BENCH=ON \
		-DCMAKE_CXX_FLAGS="$$CXXFLAGS $$CPPFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS" \
		-DCMAKE_SHARED_LINKER_FLAGS="$$LDFLAGS" -DCMAKE_MODULE_LINKER_FLAGS="$$LDFLAGS"
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bench/instructions.sh $(BENCH_DIR)
	bench/startup.sh $(BENCH_DIR)
	bench/guard_calls.sh $(BENCH_DIR)
	bench/press_instructions.sh $(BENCH_DIR)
	bench/press_flood.sh $(BENCH_DIR)
	bench/press_memory.sh $(BENCH_DIR)
	bench/speech_seconds.sh $(BENCH_DIR)
	QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/bench/in_process_benchmarks

fuzz: fuzz-corpus
	$(FUZZ_DIR)/fuzz/form_reader_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		$(FUZZ_FLAGS) $(FUZZ_DIR)/corpus

# The Debian source and binary packages, built by Debian's tools with the build dependencies
# that debian/control names, in the build folder.
package:
	scripts/install-deps.sh build run test package
	scripts/build-package.sh $(BUILD_DIR)

# The game, every test and the benchmarks, which are built with the tests so that they keep
# building.
build:
	scripts/install-deps.sh build run test bench package
	$(CONFIGURE) -DBUILD_TESTING=ON -DMRIZKOVKA_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitized:
	scripts/install-deps.sh build run test
	cmake -S . -B $(SANITIZED_DIR) -DCMAKE_BUILD_TYPE=Debug -DMRIZKOVKA_SANITIZE=ON
	cmake --build $(SANITIZED_DIR) -j $(JOBS)

build-fuzz:
	scripts/install-deps.sh build run fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRIZKOVKA_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The seeds: the window's own description and a few small ones, valid and broken.
fuzz-corpus: build-fuzz
	mkdir -p $(FUZZ_DIR)/corpus
	cp ui/Unit2.dfm fuzz/seeds/*.dfm $(FUZZ_DIR)/corpus/
