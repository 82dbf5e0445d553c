# Thin wrapper over CMake: `make run` builds and starts Vorlith, `make test` builds and runs
# every test. Both first install whatever Debian packages are missing.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR ?= OFF
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps test-deps configure format format-check bench clean

run: deps build
	./$(BUILD_DIR)/vorlith

test: test-deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target vorlith

configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVORLITH_WERROR=$(WERROR) $(CMAKE_FLAGS)

deps:
	@scripts/install-deps.sh build

test-deps:
	@scripts/install-deps.sh test

format:
	scripts/check-format.sh --fix

format-check:
	scripts/check-format.sh

bench: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target vorlith-bench
	./$(BUILD_DIR)/vorlith-bench

clean:
	rm -rf $(BUILD_DIR)
