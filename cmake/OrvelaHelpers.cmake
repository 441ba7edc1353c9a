# orv_test_needs(<source> <out-var>)
# What a test needs to run, read from its source, so that the labels follow
# the test as it changes: "gui" for a test with a QApplication (windows
# offscreen; QTEST_MAIN makes one), "db" for one that opens a database (a
# fixture or the data layer), "unit" for one that needs neither.
# `ctest -L unit` is the fast loop.
function(orv_test_needs source out)
  file(READ ${source} text)
  set(needs "")
  if(text MATCHES "QTEST_MAIN\\(" OR text MATCHES "(QApplication|OrvelaApplication) [a-z]+\\(")
    list(APPEND needs gui)
  endif()
  if(text MATCHES "#include \"(tests/support/(testdb|schemafixture|datamodulefixture)|platform/db/(connection|query|transaction|services)|core/data/dmodul)\\.h\""
     OR text MATCHES "#include \"tests/[a-z/]*fixture\\.h\"")
    list(APPEND needs db)
  endif()
  if(NOT needs)
    set(needs unit)
  endif()
  set(${out} ${needs} PARENT_SCOPE)
endfunction()

# orv_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <topics...>] [SERVER])
# One executable per test file, labelled by what it needs (above) and by the
# topics given. SERVER registers a second run against the Firebird server
# that the test command starts (ORVELA_TEST_SERVER), labelled "server".
function(orv_add_test name)
  cmake_parse_arguments(T "SERVER" "" "SOURCES;LIBS;LABELS" ${ARGN})
  list(GET T_SOURCES 0 first)
  if(NOT IS_ABSOLUTE ${first})
    set(first ${CMAKE_CURRENT_SOURCE_DIR}/${first})
  endif()
  orv_test_needs(${first} needs)
  set(T_LABELS ${needs} ${T_LABELS})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orv_options Qt6::Test ${T_LIBS})
  # A test keeps its moc output in its own file ("tst_x.moc"), so the
  # target's mocs_compilation.cpp is empty: compiled with the precompiled
  # header it would only load that header. Tests have no forms.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOUIC OFF)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # In the debug preset's sanitizer build, leaks inside the Firebird client
  # library are not reported (tests/support/lsan.supp).
  set(lsan "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  # Each test run keeps the embedded engine's lock files in a folder of its
  # own: the engine guards some of them with process-shared mutexes that are
  # not robust, so a process killed while holding one (tests kill programs
  # on purpose) would leave every later embedded attachment on the machine
  # waiting for ever. The engine wants the folder to exist.
  set(lockdir ${CMAKE_BINARY_DIR}/fblock/${name})
  file(MAKE_DIRECTORY ${lockdir} ${lockdir}_server)
  set(env "QT_QPA_PLATFORM=offscreen;ORVELA_TEST_TARGET=embedded;FIREBIRD_LOCK=${lockdir};${lsan}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}" TIMEOUT 300)
  if(T_SERVER)
    add_test(NAME ${name}_server COMMAND ${name})
    set_tests_properties(${name}_server PROPERTIES LABELS "${T_LABELS};server"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVELA_TEST_TARGET=server;FIREBIRD_LOCK=${lockdir}_server;${lsan}"
      TIMEOUT 300)
  endif()
endfunction()

# orv_add_folder_tests(LIBS <targets...> [LABELS <topics...>] [SERVER <names...>] [ASAN <names...>])
# One test executable per tst_*.cpp file of the calling folder. The tests of
# a folder of four or more share one precompiled header: same libraries,
# same flags. Tests named under SERVER also run against the Firebird server;
# those under ASAN carry the label "asan" (run them in the debug preset's
# build).
function(orv_add_folder_tests)
  cmake_parse_arguments(T "" "" "LIBS;LABELS;SERVER;ASAN" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  # Making the header costs about as much as four test files save by it, so
  # a folder of fewer tests compiles faster without one. The libraries have
  # none: compiled in unity batches of eight, each has at most four
  # translation units, and a header of the Qt modules they use costs more to
  # make and to load than those batches save (measured: the window libraries
  # took 795 CPU-seconds with one header of QtWidgets each, 216 with a header
  # of the Qt headers four or more of their sources include, 173 with none).
  list(LENGTH sources count)
  set(use_pch ON)
  if(count LESS 4)
    set(use_pch OFF)
  endif()
  set(pch_owner "")
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    set(labels ${T_LABELS})
    if(name IN_LIST T_ASAN)
      list(APPEND labels asan)
    endif()
    if(name IN_LIST T_SERVER)
      orv_add_test(${name} SOURCES ${src} LIBS ${T_LIBS} LABELS ${labels} SERVER)
    else()
      orv_add_test(${name} SOURCES ${src} LIBS ${T_LIBS} LABELS ${labels})
    endif()
    if(NOT use_pch)
      continue()
    elseif(pch_owner)
      target_precompile_headers(${name} REUSE_FROM ${pch_owner})
    else()
      target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/testpch.h)
      set(pch_owner ${name})
    endif()
  endforeach()
endfunction()
