# The two commands of the README: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# How long `make fuzz` runs each fuzz target (seconds), and how many at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4

.PHONY: play test build deps bench asan fuzz fuzz-build clean

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/skyway; \
	else \
	  echo "No display found: running the game headless (600 frames; a fresh save waits on its consent question)."; \
	  $(BUILD)/skyway --headless --frames 600; \
	fi

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSKYWAY_SANITIZE=ON -DSKYWAY_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The game's libraries and one libFuzzer program per reader of outside input, with clang and ASan + UBSan.
fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DSKYWAY_FUZZ_BUILD=ON >/dev/null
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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
