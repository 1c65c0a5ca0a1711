# Brassmoth: the whole set-up on a fresh Debian 12 machine.
#   make play    install what is missing, build, start the game
#   make test    the same set-up, then every test (normal and sanitizer builds, smoke test)
#   make build   configure and build only
#   make bench   the benchmarks
#   make install the game, its data, desktop entry, icon and metainfo under PREFIX (default
#                /usr/local; DESTDIR is honoured: make install DESTDIR=/tmp/tree)
#   make fuzz    every reader under libFuzzer (clang) for FUZZ_SECONDS each (default 60)
#   make soak    random keys through every screen under the sanitizer build for SOAK_MINUTES (default 10)
# BUILD_DIR, ASAN_DIR, CLANG_DIR and FUZZ_DIR (default build, build-asan, build-clang,
# build-fuzz) name the build directories.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DEPS := cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libcairo2-dev libpng-dev libinih-dev libxxhash-dev \
              fonts-dejavu-core libgtest-dev libbenchmark-dev
# openbox: a window manager on the virtual display, for the full-screen switch;
# desktop-file-utils and appstream validate the desktop entry and the metainfo.
# clang: the whole game is built and tested with Clang too.
TEST_DEPS := xvfb xauth xdotool x11-utils imagemagick openbox desktop-file-utils appstream clang
# clang's libFuzzer runtime.
FUZZ_DEPS := clang libclang-rt-dev

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
CLANG_DIR ?= build-clang
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 10
PREFIX ?= /usr/local

.PHONY: play test build bench deps test-deps fuzz-deps configure asan clang smoke fuzz soak install clean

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

fuzz-deps: deps
	$(call install_missing,$(FUZZ_DEPS))

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

play: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "brassmoth: no display to open the game on (DISPLAY is not set)"; exit 1; fi
	cd $(BUILD_DIR)/data && ../brassmoth

asan: test-deps build
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DBRASSMOTH_SANITIZE=ON -DBRASSMOTH_BENCH=OFF \
	  -DBRASSMOTH_DATA_DIR=$(CURDIR)/$(BUILD_DIR)/data
	cmake --build $(ASAN_DIR) -j$(JOBS)

# The whole game and its tests built with Clang, warnings as errors as in every
# build, with its own generated data.
clang: test-deps
	cmake -S . -B $(CLANG_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(CLANG_DIR) -j$(JOBS)

smoke: test-deps build
	bash tests/smoke/run_real_game.sh $(BUILD_DIR)
	bash tests/smoke/desktop_comforts.sh $(BUILD_DIR)
	bash tests/smoke/install_tree.sh $(BUILD_DIR)

# The installed game looks for its data beside itself first (bin/../share/brassmoth),
# so a tree installed under DESTDIR works wherever it is.
install: build
	cmake -S . -B $(BUILD_DIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD_DIR) -j$(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR)

# The normal and sanitizer builds each run every test once; the sanitizer
# build's include a soak of about 20 seconds and every fuzz harness over its
# seed corpus.
test: test-deps build asan clang
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j$(JOBS)
	cd $(CLANG_DIR) && ctest --output-on-failure -j$(JOBS)
	bash tests/smoke/run_real_game.sh $(BUILD_DIR)
	bash tests/smoke/desktop_comforts.sh $(BUILD_DIR)
	bash tests/smoke/install_tree.sh $(BUILD_DIR)

# The fuzz build: clang with libFuzzer, AddressSanitizer and UBSan; only the
# harnesses are built (the target `fuzzers`). New inputs stay in $(FUZZ_DIR);
# an input that breaks something lands in $(FUZZ_DIR)/fuzz-findings and fails.
fuzz: fuzz-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBRASSMOTH_SANITIZE=ON -DBRASSMOTH_FUZZ=ON -DBRASSMOTH_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DBRASSMOTH_DATA_DIR=$(CURDIR)/$(FUZZ_DIR)/data
	cmake --build $(FUZZ_DIR) -j$(JOBS) --target fuzzers
	bash tests/fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

soak: asan
	bash tests/soak/soak.sh $(ASAN_DIR) $(BUILD_DIR)/data $$(( $(SOAK_MINUTES) * 60 ))

bench: build
	$(BUILD_DIR)/brassmoth_bench

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CLANG_DIR) $(FUZZ_DIR)
