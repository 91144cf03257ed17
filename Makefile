# The two commands of the README: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: play test build deps bench asan clean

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

test: build asan
	@cd $(BUILD) && SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -LE slow

bench: build
	@$(BUILD)/bench/skyway_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
