set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "libFuzzer targets need clang: -DCMAKE_CXX_COMPILER=clang++")
endif()

find_package(Qt6 6.4 REQUIRED COMPONENTS Core)

get_filename_component(ORV_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/../.. ABSOLUTE)
set(ORV_SANITIZE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

function(orv_add_fuzzer name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${ORV_ROOT})
  target_compile_options(${name} PRIVATE ${ORV_SANITIZE} -Wall -Wextra -Wno-unused-parameter)
  target_link_options(${name} PRIVATE ${ORV_SANITIZE})
  target_link_libraries(${name} PRIVATE Qt6::Core)
endfunction()

orv_add_fuzzer(fuzz_win1254 fuzz_win1254.cpp ${ORV_ROOT}/platform/text/win1254.cpp)

orv_add_fuzzer(fuzz_sqlparams fuzz_sqlparams.cpp ${ORV_ROOT}/platform/db/sqlparams.cpp)
