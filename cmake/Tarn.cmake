# The compiler launcher of the source checks: each compile becomes a syntax check.
set(TARN_SYNTAX_ONLY "${CMAKE_CURRENT_LIST_DIR}/syntax-only")

# tarn_library(<target> SOURCES ... DEPS ... PRIVATE_DEPS ...)
# One library per folder. The repository root is the include root, so headers are
# included by their folder: "model/CellInfo.h".
# QT turns on moc for the target. Libraries are unity builds (TARN_UNITY): helpers in
# anonymous namespaces need names unique within their library.
function(tarn_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(TARN_HEADER_CHECK)
    tarn_header_check(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# tarn_header_check(<target> SOURCES ... DEPS ...)
# Unity batches hide a header that compiles only after another one, so each header in the
# folders of the library's sources gets a translation unit of its own that includes nothing
# else: <target>_header_check. It is built with the library's include folders and definitions
# but without sanitizers, optimisation or debug information, which would only slow it down;
# nothing is linked. Headers with Q_OBJECT compile as plain includes (moc is not needed).
function(tarn_header_check name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(deps ${ARG_DEPS})
  set(folders)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(folder "${source}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(units)
  foreach(folder IN LISTS folders)
    file(GLOB headers CONFIGURE_DEPENDS "${folder}/*.h")
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH include "${CMAKE_SOURCE_DIR}" "${header}")
      string(MAKE_C_IDENTIFIER "${include}" unit)
      set(unit "${CMAKE_CURRENT_BINARY_DIR}/${name}_header_check/${unit}.cpp")
      file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${include}\"\n")
      list(APPEND units "${unit}")
    endforeach()
  endforeach()
  if(NOT units)
    return()
  endif()
  add_library(${name}_header_check OBJECT ${units})
  set_target_properties(${name}_header_check PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  # The library's own libraries give the include folders (outside ones as system folders, as
  # for the library) and their definitions; the library's definitions are read when the build
  # is written, so ones set after tarn_library count too.
  target_include_directories(${name}_header_check PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}_header_check PRIVATE ${deps})
  target_compile_definitions(${name}_header_check PRIVATE
    $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  # The folder's warnings stay; the sanitizers' and the fuzzer's instrumentation go, and the
  # build type's -O2 -g1 give way to -O0 -g0, which come later on the command line.
  get_directory_property(options COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize|^-fno-omit-frame-pointer$")
  set_property(TARGET ${name}_header_check PROPERTY COMPILE_OPTIONS ${options} -O0 -g0)
endfunction()

# The day every test runs on, whatever the calendar says (TARN_TODAY stands for the machine's
# date in the program under test and in every program it starts): 2026-12-15 is day 46371, an
# odd day, on which the control's automatic update check runs.
set(TARN_TEST_DAYS 2026-12-15)

# tarn_test(<target> [QT] [SHARDS <n>] [DAYS <day>...] [ALONE <test>...] SOURCES ... DEPS ...)
# Tests run from the build tree with no install step. QT tests get a QApplication on the
# offscreen platform before any test runs. SHARDS sets how many processes share the target's
# tests when TARN_TEST_SHARDS is on (default: one per eight test files). DAYS (YYYY-MM-DD) runs
# every test once on each day given instead of TARN_TEST_DAYS; with more than one day, each
# day's runs are named <target>.<day>.shard<n> (<target>.<day> without shards). With shards,
# each test named in ALONE (Suite.Name, or Suite.* for a whole suite) runs in a process of its
# own, named after it, and the shards leave it out: a test that takes minutes would else stretch
# whichever shard it falls in past its limit on a busy machine.
function(tarn_test name)
  cmake_parse_arguments(ARG "QT" "SHARDS" "SOURCES;DEPS;DAYS;ALONE" ${ARGN})
  if(NOT ARG_DAYS)
    set(ARG_DAYS ${TARN_TEST_DAYS})
  endif()
  list(LENGTH ARG_DAYS day_count)
  add_executable(${name} ${ARG_SOURCES})
  # Test files compile in batches of sixteen when TARN_UNITY_TESTS is on (the CI build), one by
  # one otherwise. Batched files share a translation unit, so helpers in their anonymous
  # namespaces need names unique within the test target; shared helpers go in a header.
  if(TARN_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  else()
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} tarn_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  # The tests' own code needs no optimisation: without it and with line tables only, a batch
  # compiles four to six times faster than at -O2 -g, and test compiles are most of the CI
  # time. The libraries under test keep the build type's flags.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0 -g1>)
  target_compile_definitions(${name} PRIVATE TARN_FIXTURES_DIR="${TARN_FIXTURES_DIR}"
    TARN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/${name}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set(environment
    "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  if(TARN_TEST_SHARDS)
    # The CI build runs a test program's tests in a few processes (GoogleTest's own sharding)
    # instead of one process per test: starting a sanitized test program takes 0.2 to 0.8 s,
    # more than most tests, and one process per test made that most of the CI time.
    if(ARG_SHARDS)
      set(shards ${ARG_SHARDS})
    else()
      list(LENGTH ARG_SOURCES files)
      math(EXPR shards "(${files} + 7) / 8")
    endif()
    math(EXPR last "${shards} - 1")
    set(rest "")
    if(ARG_ALONE)
      list(JOIN ARG_ALONE ":" alone)
      set(rest ";GTEST_FILTER=-${alone}")
    endif()
    foreach(day IN LISTS ARG_DAYS)
      set(prefix ${name})
      if(day_count GREATER 1)
        set(prefix ${name}.${day})
      endif()
      foreach(index RANGE ${last})
        add_test(NAME ${prefix}.shard${index} COMMAND ${name})
        set_tests_properties(${prefix}.shard${index} PROPERTIES ENVIRONMENT
          "${environment};TARN_TODAY=${day};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}${rest}")
      endforeach()
      foreach(test IN LISTS ARG_ALONE)
        string(REGEX REPLACE "\\.\\*$" "" label "${test}")
        add_test(NAME ${prefix}.${label} COMMAND ${name})
        set_tests_properties(${prefix}.${label} PROPERTIES ENVIRONMENT
          "${environment};TARN_TODAY=${day};GTEST_FILTER=${test}")
      endforeach()
    endforeach()
  else()
    foreach(day IN LISTS ARG_DAYS)
      set(prefix "")
      if(day_count GREATER 1)
        set(prefix "${day}.")
      endif()
      gtest_discover_tests(${name}
        TEST_PREFIX "${prefix}"
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "${environment};TARN_TODAY=${day}")
    endforeach()
  endif()
  if(TARN_TEST_SOURCE_CHECK AND TARN_UNITY_TESTS)
    # At the end of the folder, when the definitions, libraries and source properties given
    # after this call are known too.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarn_test_source_check [[${name}]])")
  endif()
endfunction()

# tarn_test_source_check(<test target>)
# <target>_source_check: the test sources a unity batch could give what they lack, every one
# but the first of each batch. Batches take the sources in order, leaving out the files with
# compile properties of their own, which are compiled on their own anyway.
function(tarn_test_source_check name)
  get_target_property(sources ${name} SOURCES)
  get_target_property(batch ${name} UNITY_BUILD_BATCH_SIZE)
  set(checked)
  set(index 0)
  foreach(source IN LISTS sources)
    set(alone OFF)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                     INCLUDE_DIRECTORIES)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(alone ON)
      endif()
    endforeach()
    if(alone OR NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    math(EXPR place "${index} % ${batch}")
    if(NOT place EQUAL 0)
      list(APPEND checked ${source})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  if(checked)
    tarn_syntax_check(${name}_source_check OWNER ${name} SOURCES ${checked})
  endif()
endfunction()

# tarn_syntax_check(<check> OWNER <target> SOURCES ... [CLANG])
# Compiles sources of the owner one by one, each file its own translation unit, with the
# owner's libraries, include folders and definitions, syntax only (cmake/syntax-only): no
# unity batch gives a file what it lacks itself. CLANG compiles them with clang in the
# language mode tarn_qpdf_sources gives them under clang. The objects are empty files.
function(tarn_syntax_check check)
  cmake_parse_arguments(ARG "CLANG" "OWNER" "SOURCES" ${ARGN})
  add_library(${check} OBJECT ${ARG_SOURCES})
  set_target_properties(${check} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF TARN_CHECK ON)
  get_target_property(libraries ${ARG_OWNER} LINK_LIBRARIES)
  if(libraries)
    target_link_libraries(${check} PRIVATE ${libraries})
  endif()
  target_include_directories(${check} PRIVATE
    $<TARGET_PROPERTY:${ARG_OWNER},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE
    $<TARGET_PROPERTY:${ARG_OWNER},COMPILE_DEFINITIONS>)
  get_directory_property(options COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize|^-fno-omit-frame-pointer$")
  set(launcher "${TARN_SYNTAX_ONLY}")
  if(ARG_CLANG)
    list(APPEND launcher "--with=${TARN_CLANG_CXX}")
    list(APPEND options ${TARN_QPDF_CLANG_OPTIONS})
    set_target_properties(${check} PROPERTIES CXX_STANDARD ${TARN_QPDF_CLANG_STANDARD})
  endif()
  set_target_properties(${check} PROPERTIES COMPILE_OPTIONS "${options}"
    CXX_COMPILER_LAUNCHER "${launcher}")
endfunction()

# tarn_qpdf_sources(<file> ...)
# qpdf 11's JSON.hh does not compile as C++20 under clang 14 with libstdc++ 12 (its nested
# classes destroy a vector of the still incomplete JSON). Under clang the files that include
# qpdf are compiled as C++17, where clang still accepts the defaulted comparisons of our
# headers but no library part C++20 brought (<span>, ranges): keep qpdf in files that need
# none. GCC compiles them as C++20 like everything else.
# With TARN_CLANG_CHECK on, a build with another compiler compiles them with clang too, in
# that mode and syntax only: <target>_clang_check.
set(TARN_QPDF_CLANG_STANDARD 17)
set(TARN_QPDF_CLANG_OPTIONS -Wno-c++20-extensions)
function(tarn_qpdf_sources)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set_source_files_properties(${ARGN} PROPERTIES
      COMPILE_OPTIONS "-std=c++${TARN_QPDF_CLANG_STANDARD};${TARN_QPDF_CLANG_OPTIONS}")
  elseif(TARN_CLANG_CHECK)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarn_clang_check ${ARGN})")
  endif()
endfunction()

# The clang check of files of this folder, with the target that compiles them.
function(tarn_clang_check)
  get_directory_property(targets BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(check ${target} TARN_CHECK)
    if(check)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(owned)
    foreach(source IN LISTS ARGN)
      if(source IN_LIST sources)
        list(APPEND owned ${source})
      endif()
    endforeach()
    if(owned)
      tarn_syntax_check(${target}_clang_check CLANG OWNER ${target} SOURCES ${owned})
    endif()
  endforeach()
endfunction()
