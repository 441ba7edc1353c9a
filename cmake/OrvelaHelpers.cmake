# orv_add_test(<name> SOURCES <files...> LIBS <targets...> LABELS <labels...> [SERVER])
# One executable per test file. SERVER registers a second run against the
# Firebird server that the test command starts (ORVELA_TEST_SERVER).
function(orv_add_test name)
  cmake_parse_arguments(T "SERVER" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orv_options Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(env "QT_QPA_PLATFORM=offscreen;ORVELA_TEST_TARGET=embedded")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}" TIMEOUT 300)
  if(T_SERVER)
    add_test(NAME ${name}_server COMMAND ${name})
    set_tests_properties(${name}_server PROPERTIES LABELS "${T_LABELS};server"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVELA_TEST_TARGET=server" TIMEOUT 300)
  endif()
endfunction()

# orv_add_folder_tests(LIBS <targets...> LABELS <labels...>)
# One test executable per tst_*.cpp file of the calling folder.
function(orv_add_folder_tests)
  cmake_parse_arguments(T "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    orv_add_test(${name} SOURCES ${src} LIBS ${T_LIBS} LABELS ${T_LABELS})
  endforeach()
endfunction()
