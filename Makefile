# One command to build and start, one to build and run every test. Both install what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test asan fuzz package-check clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tarnwick-analyzer

asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -LE slow

test: build
	bash scripts/check-layers.sh
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) asan
	$(MAKE) fuzz
	$(MAKE) package-check

package-check: build
	bash tests/package/check.sh $(BUILD)

fuzz: deps
	bash tests/fuzz/run.sh 30

clean:
	rm -rf $(BUILD) build-asan build-fuzz
