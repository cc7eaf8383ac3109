# The two entry points of the README: `make run` starts the game, `make test` runs every test.
# Both install what is missing, configure and build first.
BUILD_DIR ?= build
SANITIZED_DIR ?= build-sanitized
JOBS ?= $(shell nproc)
SANITIZER_ENV = \
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: run test build build-sanitized deps

run: build
	$(BUILD_DIR)/mrizkovka

# Every test, then every test again built with AddressSanitizer and UndefinedBehaviorSanitizer.
test: build build-sanitized
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZED_DIR) --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitized: deps
	cmake -S . -B $(SANITIZED_DIR) -DCMAKE_BUILD_TYPE=Debug -DMRIZKOVKA_SANITIZE=ON
	cmake --build $(SANITIZED_DIR) -j $(JOBS)

deps:
	scripts/install-deps.sh
