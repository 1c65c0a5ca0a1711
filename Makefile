# Brassmoth: the whole set-up on a fresh Debian 12 machine.
#   make play    install what is missing, build, start the game
#   make test    the same set-up, then every test (normal and sanitizer builds, smoke test)
#   make build   configure and build only
#   make bench   the benchmarks

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DEPS := cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libcairo2-dev libpng-dev \
              fonts-dejavu-core libgtest-dev libbenchmark-dev
TEST_DEPS := xvfb xauth xdotool x11-utils imagemagick

.PHONY: play test build bench deps test-deps configure asan smoke clean

# Installs the Debian packages in $(1) that are not installed yet (nothing when all are).
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(BUILD_DEPS))

test-deps: deps
	$(call install_missing,$(TEST_DEPS))

configure: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build build -j$(JOBS)

play: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "brassmoth: no display to open the game on (DISPLAY is not set)"; exit 1; fi
	cd build/data && ../brassmoth

asan: test-deps build
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRASSMOTH_SANITIZE=ON -DBRASSMOTH_BENCH=OFF \
	  -DBRASSMOTH_DATA_DIR=$(CURDIR)/build/data
	cmake --build build-asan -j$(JOBS)

smoke: test-deps build
	bash tests/smoke/run_real_game.sh build

test: test-deps build asan
	cd build && ctest --output-on-failure -j$(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j$(JOBS)
	bash tests/smoke/run_real_game.sh build

bench: build
	build/brassmoth_bench

clean:
	rm -rf build build-asan
