# Compiler settings of the fuzz build: every library is compiled with coverage for libFuzzer and
# with AddressSanitizer and UndefinedBehaviorSanitizer, so the targets find memory faults in our
# code and not only in the few lines of the target itself.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KESTU_BUILD_FUZZERS needs clang (set CMAKE_CXX_COMPILER=clang++-16)")
endif()
add_compile_options(-fsanitize=address,undefined -fsanitize=fuzzer-no-link
                    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
# libstdc++ 12 offers std::expected only when __cpp_concepts says C++20 concepts are complete;
# clang 16 to 18 implement what <expected> needs but still report the older value.
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  add_compile_options(-Wno-builtin-macro-redefined -U__cpp_concepts -D__cpp_concepts=202002L)
endif()
# The g++ build holds the code to -Werror; clang's different warnings must not break fuzzing.
set(KESTU_WARNINGS -Wall -Wextra)
