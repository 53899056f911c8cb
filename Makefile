# One command to build and start, one to build and run every test. Each installs what it needs
# and is missing first (scripts/install-deps.sh says what and why).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps deps-test build build-tests run test asan fuzz package package-check clean

deps:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh test

# The program alone: no test tools needed.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_BUILD_TESTS=OFF -DTK_WERROR=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tarnwick-analyzer

# The project's test build: warnings are errors here.
build-tests: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_BUILD_TESTS=ON -DTK_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

asan: deps-test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_SANITIZE=ON -DTK_WERROR=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -LE slow

test: build-tests
	bash scripts/check-layers.sh
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) asan
	$(MAKE) fuzz
	$(MAKE) package-check

# The Debian package as a packager builds it: dpkg-buildflags, no tests (build-deb/).
package:
	@bash scripts/install-deps.sh package
	JOBS=$(JOBS) bash scripts/package.sh build-deb

package-check: deps-test
	JOBS=$(JOBS) bash tests/package/check.sh build-deb

fuzz: deps-test
	bash tests/fuzz/run.sh 30

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-deb
