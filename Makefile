# SPDX-License-Identifier: MIT
# One-command entry points. Each installs what it needs (Debian, as root), configures, builds
# with every core and runs.

BUILD_DIR      ?= build
SANITIZE_DIR   ?= build-sanitize
QT6_DIR        ?= build-qt6
QT6_SANITIZE_DIR ?= build-qt6-sanitize
BENCH_DIR      ?= build-bench
# A regular expression of rows to run; quoted for the shell, so that ( | ) may appear.
BENCH_FILTER   ?=
FUZZ_DIR       ?= build-fuzz
FUZZ_SECONDS   ?= 300
# The selection target's own time; 0 replays its seeds once without fuzzing.
FUZZ_SELECTION_SECONDS ?= $(FUZZ_SECONDS)
# Parallel fuzzing processes (libFuzzer's -fork); 0 runs one in the foreground.
FUZZ_FORKS     ?= 0
BUILD_TYPE     ?= RelWithDebInfo
JOBS           ?= $(shell nproc 2>/dev/null || echo 2)
WERROR         ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS    ?=

BUILD_PACKAGES := cmake g++ make qtbase5-dev fonts-dejavu-core pkg-config doxygen
# Debian's qt6-base-dev carries Widgets and Test; the Qt 5 packages stay for the packaging test,
# which installs the Qt 5 build beside the Qt 6 one.
QT6_PACKAGES   := $(BUILD_PACKAGES) qt6-base-dev
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev
DEMO_PACKAGES  := $(BUILD_PACKAGES)
# The fuzzer runtime ships apart from clang, named after its major version.
FUZZ_PACKAGES  := $(BUILD_PACKAGES) clang

CONFIGURE = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DGVDECOR_WERROR=$(WERROR) $(CMAKE_FLAGS)
CTEST_ENV = QT_QPA_PLATFORM=offscreen
# Every sanitizer report ends the test that made it. Leak checks unwind slowly on each
# allocation so that the suppressions can match Qt's own frames.
SANITIZE_ENV = \
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps build test test-qt6 test-sanitize test-sanitize-qt6 docs fuzz bench bench-instructions demo screenshots format clean

all: build

deps:
	@scripts/ensure-deps.sh $(BUILD_PACKAGES)

build: deps
	$(call CONFIGURE,$(BUILD_DIR))
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

test: build
	cd $(BUILD_DIR) && $(CTEST_ENV) ctest --output-on-failure --parallel $(JOBS)

# The whole suite against Qt 6, in its own build directory.
test-qt6:
	@scripts/ensure-deps.sh $(QT6_PACKAGES)
	$(call CONFIGURE,$(QT6_DIR)) -DGVDECOR_QT_MAJOR=6 -DGVDECOR_PACKAGE_SIBLING_QT_MAJOR=5
	cmake --build $(QT6_DIR) --parallel $(JOBS)
	cd $(QT6_DIR) && $(CTEST_ENV) ctest --output-on-failure --parallel $(JOBS)

test-sanitize: deps
	$(call CONFIGURE,$(SANITIZE_DIR)) -DGVDECOR_SANITIZE=ON -DGVDECOR_BUILD_EXAMPLES=ON
	cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	cd $(SANITIZE_DIR) && $(CTEST_ENV) $(SANITIZE_ENV) ctest --output-on-failure --parallel $(JOBS)

# The sanitizers against Qt 6.
test-sanitize-qt6:
	@scripts/ensure-deps.sh $(QT6_PACKAGES)
	$(call CONFIGURE,$(QT6_SANITIZE_DIR)) -DGVDECOR_QT_MAJOR=6 -DGVDECOR_SANITIZE=ON \
		-DGVDECOR_BUILD_EXAMPLES=ON -DGVDECOR_PACKAGE_SIBLING_QT_MAJOR=5
	cmake --build $(QT6_SANITIZE_DIR) --parallel $(JOBS)
	cd $(QT6_SANITIZE_DIR) && $(CTEST_ENV) $(SANITIZE_ENV) ctest --output-on-failure --parallel $(JOBS)

# Coverage-guided fuzzing of host sessions (fuzz/), each target for FUZZ_SECONDS from its committed
# seeds: the core's sessions, then a SelectionDecorator's.
fuzz:
	@scripts/ensure-deps.sh $(FUZZ_PACKAGES)
	@scripts/ensure-deps.sh libclang-rt-$$(clang -dumpversion | cut -d. -f1)-dev
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DBUILD_TESTING=OFF -DGVDECOR_BUILD_EXAMPLES=OFF -DGVDECOR_BUILD_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) --parallel $(JOBS) --target gvdecor_fuzz gvdecor_fuzz_selection
	scripts/run-fuzz.sh $(FUZZ_DIR)/fuzz/gvdecor_fuzz fuzz/corpus $(FUZZ_SECONDS) $(FUZZ_FORKS)
	scripts/run-fuzz.sh $(FUZZ_DIR)/fuzz/gvdecor_fuzz_selection fuzz/corpus-selection \
		$(FUZZ_SELECTION_SECONDS) $(FUZZ_FORKS)

# The API reference in $(BUILD_DIR)/docs/html; fails on any doxygen warning, an undocumented
# public class, function, signal or enumerator included.
docs: deps
	$(call CONFIGURE,$(BUILD_DIR))
	cmake --build $(BUILD_DIR) --target docs

bench:
	@scripts/ensure-deps.sh $(BENCH_PACKAGES)
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		-DGVDECOR_BUILD_EXAMPLES=OFF -DGVDECOR_BUILD_BENCHMARKS=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) --parallel $(JOBS)
	$(CTEST_ENV) $(BENCH_DIR)/bench/gvdecor_bench \
		$(if $(BENCH_FILTER),'--benchmark_filter=$(BENCH_FILTER)') $(BENCH_ARGS)

# Instructions per wrapped item, counted by valgrind: independent of caches and machine load.
bench-instructions:
	@scripts/ensure-deps.sh $(BENCH_PACKAGES) valgrind
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		-DGVDECOR_BUILD_EXAMPLES=OFF -DGVDECOR_BUILD_BENCHMARKS=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) --parallel $(JOBS) --target gvdecor_instructions
	scripts/count-instructions.sh $(BENCH_DIR)/bench/gvdecor_instructions

EDITOR      = $(BUILD_DIR)/examples/editor/gvdecor_editor
# The pictures in docs/images, picked from the scripted session.
DOC_IMAGES  = 02-select-two.png 03-rotate-magnet.png 05-resize-card.png 06-drag-vertex.png

# Builds the library and the editor. With no display it plays the scripted session offscreen
# and leaves its pictures in $(BUILD_DIR)/screenshots.
demo:
	@scripts/ensure-deps.sh $(DEMO_PACKAGES)
	$(call CONFIGURE,$(BUILD_DIR)) -DGVDECOR_BUILD_EXAMPLES=ON
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target gvdecor_editor
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display: playing the scripted session offscreen."; \
		QT_QPA_PLATFORM=offscreen $(EDITOR) --screenshots $(BUILD_DIR)/screenshots; \
	else \
		$(EDITOR); \
	fi

screenshots:
	@scripts/ensure-deps.sh $(DEMO_PACKAGES)
	$(call CONFIGURE,$(BUILD_DIR)) -DGVDECOR_BUILD_EXAMPLES=ON
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target gvdecor_editor
	rm -rf $(BUILD_DIR)/screenshots
	QT_QPA_PLATFORM=offscreen $(EDITOR) --screenshots $(BUILD_DIR)/screenshots
	mkdir -p docs/images
	cd $(BUILD_DIR)/screenshots && cp $(DOC_IMAGES) $(CURDIR)/docs/images/

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(QT6_DIR) $(QT6_SANITIZE_DIR) $(BENCH_DIR) $(FUZZ_DIR)
