# One interface target carries the language level, warnings and Qt defines for every target.
add_library(quorlan_options INTERFACE)

target_compile_features(quorlan_options INTERFACE cxx_std_20)
target_compile_options(quorlan_options INTERFACE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Werror)
target_compile_definitions(quorlan_options INTERFACE
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_STRICT_ITERATORS)

if(QUORLAN_SANITIZERS)
    target_compile_options(quorlan_options INTERFACE
        -fsanitize=${QUORLAN_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(quorlan_options INTERFACE -fsanitize=${QUORLAN_SANITIZERS})
endif()

# Fuzzers learn from the coverage of everything they reach, so all our code is instrumented.
if(QUORLAN_BUILD_FUZZERS)
    target_compile_options(quorlan_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
