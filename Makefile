# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

# CI runs `make test STRICT=1 TEST_USER=name`. STRICT=1: a compiler warning in the project's own
# code fails the build, and every benchmark and comparison driver is built with the rest (built,
# not run). TEST_USER=name: run by root, the suite runs once more as that ordinary user, over the
# same build (scripts/test-as-user makes the user when there is none).
STRICT ?=
TEST_USER ?=

SANITIZE_BUILD ?= build-sanitize
# What a sanitizer reports ends the program, with where it happened.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:halt_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build run test bench sanitize clean

deps:
	@scripts/install-deps

# The cache keeps what the last configure was told: STRICT is set to what this build asks, so a
# plain build after a strict one has warnings be warnings again.
WERROR = $(if $(STRICT),ON,OFF)
configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
		cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRURODIDA_WERROR=$(WERROR); \
	elif ! grep -qx 'RURODIDA_WERROR:BOOL=$(WERROR)' $(BUILD)/CMakeCache.txt; then \
		cmake $(BUILD) -DRURODIDA_WERROR=$(WERROR) >/dev/null; fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS) $(if $(STRICT),--target all benchmarks)

run: build
	@scripts/run-app $(BUILD)/Rurodida

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	@$(if $(TEST_USER),scripts/test-as-user $(BUILD) $(TEST_USER) $(JOBS))

bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(JOBS)

# Not run by CI: the application, the fan helper and the tests under ASan and UBSan.
sanitize: deps
	@[ -f $(SANITIZE_BUILD)/build.ninja ] || cmake -S . -B $(SANITIZE_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRURODIDA_SANITIZE=ON
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900

clean:
	rm -rf $(BUILD)
