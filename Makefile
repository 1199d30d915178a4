# Convenience targets over CMake. The packages must be installed first: scripts/setup/bootstrap.sh
# installs them and then calls these targets.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: all build build-sanitize run test test-sanitize bench web clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAVERON_WEB_JOBS=$(JOBS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer.
build-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAVERON_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/gaveron

# Every test of the plain build (unit, memcheck, gaveron-mesh, end-to-end, soak), then the unit
# and gaveron-mesh tests of the sanitizer build; its end-to-end tests are left out, as they
# drive the same code as the plain build's at a tenth of the speed.
test: build build-sanitize
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize

test-sanitize: build-sanitize
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -LE e2e

# The page: built by emscripten in $(BUILD_DIR)/web/build/page, then served on 127.0.0.1 port
# $(PORT) (0: one the system chooses). A port another program holds is refused before building.
PORT ?= 8000
web:
	@sh scripts/web/serve-page.sh --check $(PORT)
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAVERON_BUILD_WEB=ON -DGAVERON_WEB_JOBS=$(JOBS)
	cmake --build $(BUILD_DIR) --target gaveron_web -j $(JOBS)
	sh scripts/web/serve-page.sh $(BUILD_DIR)/web/build/page $(PORT)

# Not part of the test command: the benchmarks, their table and plot (bench/README.md).
bench:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAVERON_BUILD_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	sh bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
