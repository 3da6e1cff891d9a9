# Runs one libFuzzer target for SECONDS seconds on a copy of its seed corpus. Run through `cmake -P`.
# Any crash, leak, sanitizer report, time-out or memory blow-up fails the test; the input that
# caused it is left in WORK.
if(NOT EXISTS "${TARGET}")
  message("fuzz: ${TARGET} was not built; skipped")
  cmake_language(EXIT 77)
endif()
# KESTRUNE_FUZZ_SECONDS in ctest's environment overrides the configured time for one run.
if(DEFINED ENV{KESTRUNE_FUZZ_SECONDS})
  if("$ENV{KESTRUNE_FUZZ_SECONDS}" MATCHES "^[1-9][0-9]*$")
    set(SECONDS "$ENV{KESTRUNE_FUZZ_SECONDS}")
  else()
    message("fuzz: KESTRUNE_FUZZ_SECONDS=\"$ENV{KESTRUNE_FUZZ_SECONDS}\" is not a whole number of seconds; "
      "running ${SECONDS}")
  endif()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${SEEDS}/*")
if(seeds)
  file(COPY ${seeds} DESTINATION "${WORK}/corpus")
endif()
execute_process(
  COMMAND "${TARGET}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=65536
    -print_final_stats=1 "-artifact_prefix=${WORK}/" "${WORK}/corpus"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(GLOB found "${WORK}/crash-*" "${WORK}/leak-*" "${WORK}/timeout-*" "${WORK}/oom-*")
  message(FATAL_ERROR "fuzz: ${TARGET} found a fault (exit ${rc}): ${found}")
endif()
