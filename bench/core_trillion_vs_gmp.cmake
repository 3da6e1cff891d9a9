# The big-number module against GMP's mpz on the same values; GMP is linked here only.
find_library(KESTRUNE_GMP_LIBRARY gmp REQUIRED)
target_link_libraries(bench_${n} PRIVATE kestrune_base ${KESTRUNE_GMP_LIBRARY})
