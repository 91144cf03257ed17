# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
# The commands of the README: `make play`, `make test` and `make package`. Each installs what is
# missing first (tools/install-deps).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
PACKAGE_BUILD ?= build-package
FUZZ_BUILD ?= build-fuzz
# How long `make fuzz` runs each fuzz target (seconds), and how many at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4

.PHONY: play test build build-game deps deps-tests deps-package bench asan fuzz fuzz-build package clean

deps:
	@tools/install-deps

deps-tests:
	@tools/install-deps --tests

deps-package:
	@tools/install-deps --package

# The game alone: no test framework needed.
build-game: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The game with its tests and benchmarks.
build: deps-tests
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build-game
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/skyway; \
	else \
	  echo "No display found: running the game headless (600 frames; a fresh save waits on its consent question)."; \
	  $(BUILD)/skyway --headless --frames 600; \
	fi

asan: deps-tests
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSKYWAY_SANITIZE=ON -DSKYWAY_BENCH=OFF -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The game's libraries and one libFuzzer program per reader of outside input, with clang and ASan + UBSan.
fuzz-build: deps-tests
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DSKYWAY_FUZZ_BUILD=ON -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

test: build asan fuzz-build
	@cd $(BUILD) && SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -LE slow
	@cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

# Every fuzz target for FUZZ_SECONDS from its seeds and grown corpus; one line per target at the end.
fuzz: fuzz-build
	@FUZZ_JOBS=$(FUZZ_JOBS) tools/fuzz/run-all $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@$(BUILD)/bench/skyway_bench

# The Debian package, built on its own into $(PACKAGE_BUILD)/: no tests, the game under /usr/games
# as Debian places games (with /usr/bin/skyway linked to it).
package: deps-package
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@cd $(PACKAGE_BUILD) && cpack -G DEB >/dev/null
	@ls $(PACKAGE_BUILD)/*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD) $(FUZZ_BUILD)
