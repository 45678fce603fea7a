# The two commands: `make run` plays the game, `make test` runs everything CI runs.
# Both install the Debian packages they need first (as root), then build.

PACKAGES := build-essential cmake pkg-config clang libgtest-dev libgmock-dev libbenchmark-dev \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libjsoncpp-dev liblzf-dev \
  libcurl4-openssl-dev libegl-mesa0 libgles2-mesa-dev libgl1-mesa-dri fonts-nanum \
  libmp3lame-dev libvorbis-dev zlib1g-dev clang-format clang-tidy libsodium-dev libboost-graph-dev \
  libasio-dev libcpp-httplib-dev libsqlite3-dev libpng-dev postgresql libpq-dev \
  sqlite3 lld
JOBS ?= $(shell nproc)
ARGS ?=
# Warnings are errors in `make test` (as in CI); a plain developer build keeps what its cache has
# (off in a fresh one), so switching between the two commands rebuilds nothing.
WERROR ?=
werror = $(if $(WERROR),-DEV_WERROR=$(WERROR))

.PHONY: run test deps build build-asan build-tsan content check-format format fuzz bench soak clean check-names
.PHONY: pg-start pg-stop

run: deps build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./build/default/host/desktop/emberveil --content build/content $(ARGS); \
	else \
	  echo "No display: running the headless demo."; \
	  ./build/default/host/desktop/emberveil --headless --content build/content --out build/demo $(ARGS); \
	fi

test: WERROR = ON
test: deps build build-asan build-tsan check-format
	tests/pg/cluster.sh start --while $$PPID
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)
	tests/pg/cluster.sh stop

deps:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" != 0 ]; then \
	    echo "Missing packages. Run: sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	  echo "Installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

build:
	cmake --preset default $(werror) >/dev/null
	cmake --build --preset default -j $(JOBS)

# The sanitized build reads the pack the default build made, so it comes second.
build-asan: build
	cmake --preset asan $(werror) >/dev/null
	cmake --build --preset asan -j $(JOBS)

# ThreadSanitizer builds and runs only the tests of the socket worker and its hand-over, of the
# save writer thread (and the game server's) and of the load-time worker pool.
build-tsan: build
	cmake --preset tsan $(werror) >/dev/null
	cmake --build --preset tsan -j $(JOBS)

check-format:
	@files=$$(git ls-files '*.cpp' '*.h' 2>/dev/null); \
	if [ -n "$$files" ]; then clang-format --dry-run --Werror $$files; fi
	@echo "format: ok"

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# clang-tidy with the checks of .clang-tidy over every source file of the default build.
lint: deps
	cmake --preset default $(werror) >/dev/null
	run-clang-tidy -p build/default -j $(JOBS) -quiet \
	  '$(CURDIR)/(engine|data|render|net|save|battle|field|hero|shop|lobby|frame|host|content|tests|bench|fuzz|proto|server)/'
	@echo "lint: ok"

# Not part of `make test`: coverage-guided fuzzing with clang, e.g. `make fuzz T=fuzz_datafile`.
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	@if [ -n "$(T)" ]; then mkdir -p build/fuzz/corpus-$(T); \
	  ./build/fuzz/fuzz/$(T) -max_total_time=$${SECONDS_:-60} -timeout=$${TIMEOUT_:-10} \
	    build/fuzz/corpus-$(T) fuzz/corpus/$(T); fi

# The store's PostgreSQL tests and the benchmark's PostgreSQL mode use a throw-away cluster;
# `make test` starts one before ctest and stops it after (its watcher stops it if a step fails).
pg-start:
	tests/pg/cluster.sh start

pg-stop:
	tests/pg/cluster.sh stop

# Not part of `make test`: the long forms of the checks that kill or break things.
soak: build
	EV_SAVE_KILLS=1000 ./build/default/tests/test_save --gtest_filter='SaveKill.*'
	EV_SERVER_KILLS=200 ./build/default/tests/test_server --gtest_filter='*ServerKill.*'
	EV_PG_RESTARTS=20 ./build/default/tests/test_server --gtest_filter='DatabaseRestart.*'
	bash tests/host/arena_match_check.sh build/default/host/desktop/emberveil \
	  build/default/server/emberveil-server build/content 200 4

# Not part of `make test`: compiles each folder of the game and of the tests as one batch, which
# names every file-scope name that two files of one folder define alike (the usual batches of
# eight meet such a pair only when both files fall into one batch).
check-names: build
	cmake -S . -B build/names -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-g0 -DEV_UNITY_BATCH_SIZE=0 \
	  -DEV_BENCH=OFF -DEV_CONTENT_GENERATE=OFF >/dev/null
	cmake --build build/names -j $(JOBS)
	@echo "names: ok"

bench: build
	@for b in build/default/bench/bench_*; do [ -x $$b ] && $$b; done

clean:
	rm -rf build
