# Thin wrapper over CMake. `make run` installs what is missing, builds and starts ZEMA;
# `make test` installs what is missing, builds, runs every test, then builds everything again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test once more (Qt's own libraries
# are not instrumented, our code in the Qt suites is).
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize

.PHONY: deps configure build run test test-sanitize bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/mainwin/zema $(ARGS)

test: build
	@QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	@$(MAKE) --no-print-directory test-sanitize

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZEMA_HEADLESS=OFF -DZEMA_SANITIZE=ON > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
	  ctest --test-dir $(SANITIZE_BUILD) -j $(JOBS) --output-on-failure

bench: build
	@$(BUILD)/bench/zema_bench; if [ -x $(BUILD)/bench/zema_bench_qt ]; then QT_QPA_PLATFORM=offscreen $(BUILD)/bench/zema_bench_qt; fi

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
