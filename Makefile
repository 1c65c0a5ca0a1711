# Brassmoth: the whole set-up on a fresh Debian 12 machine.
#   make play    install what is missing, build, start the game
#   make test    the same set-up, then every test (the GCC build, the Clang sanitizer build, smoke tests)
#   make build   configure and build only
#   make bench   the benchmarks
#   make install the game, its data, desktop entry, icon and metainfo under PREFIX (default
#                /usr/local; DESTDIR is honoured: make install DESTDIR=/tmp/tree)
#   make fuzz    every reader under libFuzzer (clang) for FUZZ_SECONDS each (default 60)
#   make soak    random keys through every screen under the sanitizer build for SOAK_MINUTES (default 10)
# BUILD_DIR, ASAN_DIR and FUZZ_DIR (default build, build-asan, build-fuzz) name
# the build directories; make test keeps each stage's output in LOG_DIR
# (default build-logs).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DEPS := cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libcairo2-dev libpng-dev libinih-dev \
              libxxhash-dev fonts-dejavu-core libgtest-dev libbenchmark-dev libenet-dev
# openbox: a window manager on the virtual display, for the full-screen switch;
# desktop-file-utils and appstream validate the desktop entry and the metainfo.
# clang: the whole game is built and tested with Clang too.
# man-db and groff-base: the manual page is read with man --warnings.
TEST_DEPS := xvfb xauth xdotool x11-utils imagemagick openbox desktop-file-utils appstream clang \
             man-db groff-base
# clang's libFuzzer runtime.
FUZZ_DEPS := clang libclang-rt-dev

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
LOG_DIR ?= build-logs
FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 10
PREFIX ?= /usr/local

.PHONY: play test build bench deps test-deps fuzz-deps configure asan smoke fuzz soak install clean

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

# How each build is configured (make test configures them the same way).
# The normal build is GCC's, optimised, as a player builds it, with line tables
# (-g1) for a crash's backtrace: full debug information would take half as long
# again to build (configure a build of your own with -g to step through it).
CONFIGURE_NORMAL = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# The second build is Clang's, with AddressSanitizer and UBSan, on the normal
# build's data: the whole game and its tests are built and run with both
# compilers, warnings as errors in each, and under the sanitizers. It is built
# at -O1 with line tables (-g1), what the sanitizers' reports need, which runs
# the tests in two thirds of the time -O0 takes at the same build time. It
# installs where a Debian package puts a game (/usr/games,
# /usr/share/games/brassmoth), which make test tries as a packager would.
# A build directory configured before with another compiler is started afresh:
# CMake would drop the cache itself on the compiler change, and with it every
# other setting given here (the sanitizers too).
CONFIGURE_ASAN = { [ ! -f $(ASAN_DIR)/CMakeCache.txt ] || grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' $(ASAN_DIR)/CMakeCache.txt || \
    rm -rf $(ASAN_DIR); } && \
  cmake -S . -B $(ASAN_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DBRASSMOTH_SANITIZE=ON -DBRASSMOTH_BENCH=OFF \
  -DBRASSMOTH_DATA_DIR=$(CURDIR)/$(BUILD_DIR)/data \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DBRASSMOTH_INSTALL_DATA_DIR=share/games/brassmoth

configure: deps
	$(CONFIGURE_NORMAL)

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

play: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "brassmoth: no display to open the game on (DISPLAY is not set)"; exit 1; fi
	cd $(BUILD_DIR)/data && ../brassmoth

asan: test-deps build
	$(CONFIGURE_ASAN)
	cmake --build $(ASAN_DIR) -j$(JOBS)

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

# make test: after the set-up, the stages below run side by side as soon as
# what they need is there, each with its output in $(LOG_DIR)/STAGE.log (the log
# of a stage that fails is printed, and fails make test):
#
#   data ── build ──────────────────────────────────── asan-build   (one after the other, each with -j$(JOBS))
#             └─ tests, smoke-window, smoke-desktop,     └─ asan-tests, asan-install
#                smoke-install
#
# The builds take turns at the $(JOBS) compile jobs, the normal build first:
# its tests hold the longest wait on the real clock (the online matches, a
# minute and a half); each build's tests start as soon as it is built,
# while the next one compiles (niced, below), with ctest -j$(JOBS). Both builds
# run every test, except that the real-window recording test runs in the
# sanitizer build only (the smoke tests run the normal build's real window),
# the sanitizer build runs the sync test at its nearest and farthest depth
# only (tests/CMakeLists.txt), and of the online matches the first 10 s of a
# fight (tests/tools/online_headless.sh). The sanitizer build's tests include a soak of
# about 20 seconds, and every build's every fuzz harness over its seed corpus.
# After a failure the stages already running finish and no new one starts;
# make -k test runs every stage that can run.
REAL_WINDOW_TESTS := ^tool\.recording_real_game$$
TEST_STAGES := test-tests test-smoke-window test-smoke-desktop test-smoke-install test-asan-tests test-asan-install
ALL_STAGES := test-data test-asan-build test-build $(TEST_STAGES)

test: test-deps
	@rm -rf $(LOG_DIR) && mkdir -p $(LOG_DIR)
	@start=$$(date +%s); \
	if $(MAKE) --no-print-directory -j$(words $(ALL_STAGES)) $(TEST_STAGES); then \
	  echo "make test: every stage passed in $$(( $$(date +%s) - start )) s"; \
	else \
	  echo "make test: FAILED after $$(( $$(date +%s) - start )) s (logs in $(LOG_DIR)/)"; exit 1; \
	fi

# $(call stage,NAME,COMMANDS): COMMANDS with their output in $(LOG_DIR)/NAME.log;
# says when they start and how they ended, and prints the log when they fail.
define stage
@mkdir -p $(LOG_DIR); start=$$(date +%s); echo "make test: $(1) started"; \
if ( $(2) ) > $(LOG_DIR)/$(1).log 2>&1; then \
  echo "make test: $(1) passed in $$(( $$(date +%s) - start )) s"; \
else \
  echo "make test: $(1) FAILED after $$(( $$(date +%s) - start )) s; its log, $(LOG_DIR)/$(1).log:"; \
  sed 's/^/$(1)| /' $(LOG_DIR)/$(1).log; exit 1; \
fi
endef

# A build's own make takes the -j given here, not this make's stage slots. The
# builds run niced: the tests running beside them (some with time limits of
# their own) come first, and the builds take what the tests leave, such as the
# time the real-window tests spend waiting on the window.
BUILD_IN = MAKEFLAGS= nice -n 10 cmake --build
STAGE_DATA = $(CONFIGURE_NORMAL) && $(BUILD_IN) $(BUILD_DIR) -j$(JOBS) --target brassmoth-data-dir
STAGE_ASAN_BUILD = $(CONFIGURE_ASAN) && $(BUILD_IN) $(ASAN_DIR) -j$(JOBS)
STAGE_BUILD = $(BUILD_IN) $(BUILD_DIR) -j$(JOBS)
STAGE_TESTS = cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS) -E '$(REAL_WINDOW_TESTS)'
STAGE_ASAN_TESTS = cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j$(JOBS)
# The installed sanitizer build opens the display, whose system libraries
# leave a few bytes behind at exit (as in the window tests).
STAGE_ASAN_INSTALL = ASAN_OPTIONS=detect_leaks=0 bash tests/smoke/install_tree.sh $(ASAN_DIR)

.PHONY: $(ALL_STAGES)
test-data:
	$(call stage,data,$(STAGE_DATA))
test-build: test-data
	$(call stage,build,$(STAGE_BUILD))
test-asan-build: test-build
	$(call stage,asan-build,$(STAGE_ASAN_BUILD))
test-asan-tests: test-asan-build
	$(call stage,asan-tests,$(STAGE_ASAN_TESTS))
test-tests: test-build
	$(call stage,tests,$(STAGE_TESTS))
test-smoke-window: test-build
	$(call stage,smoke-window,bash tests/smoke/run_real_game.sh $(BUILD_DIR))
test-smoke-desktop: test-build
	$(call stage,smoke-desktop,bash tests/smoke/desktop_comforts.sh $(BUILD_DIR))
test-smoke-install: test-build
	$(call stage,smoke-install,bash tests/smoke/install_tree.sh $(BUILD_DIR))
test-asan-install: test-asan-build
	$(call stage,asan-install,$(STAGE_ASAN_INSTALL))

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
	$(BUILD_DIR)/brassmoth_net_bench

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(LOG_DIR)
