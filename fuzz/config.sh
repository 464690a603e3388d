# Seconds each fuzz target runs in ./test.sh; fuzz/run.sh takes its own.
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
