# The commands of the README. Each one installs what is missing first, so that a fresh clone on a
# Debian machine needs nothing but `make run` or `make test`.

PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
# The shell's working directory, also under `make -C`: where `make run` starts the program.
CALLER_DIR := $(or $(PWD),$(CURDIR))

.PHONY: run build check test bench fuzz soak install uninstall screenshots samples deps format clean \
	web web-serve web-bench web-screenshots windows windows-test

# What each command needs (scripts/install-deps names the sets): building and running only the run
# set, the test, bench and fuzz commands add their own.
deps:
	@scripts/install-deps run

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	cd "$(CALLER_DIR)" && "$(CURDIR)/build/vrchovar"

# The contributors' fast loop: the sanitizer build and every test but the page, Windows and soak
# ones (CONTRIBUTING.md).
check:
	@scripts/install-deps run test
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS) -LE 'web|windows|soak'

# Every build is kept green: the fuzz targets (clang) and the benchmarks are compiled too, before
# the tests run; running them stays with `make fuzz` and `make bench`.
test:
	@scripts/install-deps run test web fuzz bench
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	ctest --preset test -j $(JOBS)
	$(MAKE) windows-test

# The Windows executable and its zip, cross-built with mingw-w64 (README, "Windows").
windows:
	@scripts/install-deps windows
	scripts/build-windows-deps
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# The tests cross-built for Windows and run under wine (part of make test); the real-window test
# under wine and the showcase it is compared with are programs of this machine, built with the
# tests of make test.
windows-test:
	@scripts/install-deps windows test
	scripts/build-windows-deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS) --target vrchovar vrchovar_wine_window_tests \
	  vrchovar_showcase
	cmake --preset windows-test
	cmake --build --preset windows-test -j $(JOBS)
	ctest --preset windows-test -j $(JOBS)

# Every download in build/dist/ (README, "Downloads"): the Debian package, the Windows zip and
# installer, the page's zip, the sources and SHA256SUMS. scripts/check-dist-reproducible builds it
# twice and compares.
dist:
	@scripts/install-deps run web windows dist
	scripts/build-windows-deps
	JOBS=$(JOBS) scripts/dist

bench:
	@scripts/install-deps run bench web test
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	$(MAKE) web
	scripts/run-bench build/bench

fuzz:
	@scripts/install-deps run fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzz build/fuzz $(FUZZ_SECONDS)

soak:
	@scripts/install-deps run test
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	VRCHOVAR_SOAK_EVENTS=200000 build/test/tests/vrchovar_program_tests --gtest_filter='Soak*'

# The program in a web page: build/web/ holds the page, the .js and the .wasm. The fonts come from
# the release build's generator; emscripten's tools need Debian's acorn beside any node.
WEB_PORT ?= 8000
# ON also builds the core's unit tests for node (build/web-build/vrchovar_unit_tests.js).
WEB_UNIT_TESTS ?= OFF
web:
	@scripts/install-deps run web
	cmake --preset release
	cmake --build --preset release --target vrchovar_fonts vrchovar_icons
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B build/web-build -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DVRCHOVAR_FONT_SOURCE=$(CURDIR)/build/generated/fonts_generated.cpp \
	  -DVRCHOVAR_ICON_DIR=$(CURDIR)/build/icons \
	  -DVRCHOVAR_WEB_UNIT_TESTS=$(WEB_UNIT_TESTS)
	NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j $(JOBS)

# The redraw's time in a page of headless Chromium against the native build's.
web-bench:
	@scripts/install-deps run bench test web
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS) --target vrchovar_redraw_timing
	$(MAKE) web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B build/web-build -DVRCHOVAR_WEB_BENCH=ON
	NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j $(JOBS) --target vrchovar_redraw_timing
	@echo "natively:" && build/bench/bench/vrchovar_redraw_timing
	@echo "in a page:" && /usr/bin/python3 tests/web/redraw_in_page.py build/web-build

# The README's picture of the page on a phone, with the command bar.
web-screenshots: web
	@scripts/install-deps test
	/usr/bin/python3 scripts/page-phone-screenshot build/web docs/web-phone.png

web-serve: web
	@echo "Vrchovar in a browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# The README's pictures and the sample reliefs, made by the program itself on the scripted host.
screenshots: build
	build/buildtools/showcase/vrchovar_showcase screenshots docs

samples: build
	build/buildtools/showcase/vrchovar_showcase samples samples

install: build
	cmake --install build --prefix "$(PREFIX)"

# Removes what install put into PREFIX, as its manifest in PREFIX/share/vrchovar/ lists it.
uninstall:
	scripts/uninstall "$(PREFIX)"

format:
	find src tests bench fuzz buildtools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf build
