set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "libFuzzer targets need clang: -DCMAKE_CXX_COMPILER=clang++")
endif()

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui)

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

orv_add_fuzzer(fuzz_inifile fuzz_inifile.cpp ${ORV_ROOT}/platform/text/inifile.cpp
  ${ORV_ROOT}/platform/text/formats.cpp ${ORV_ROOT}/platform/text/win1254.cpp)

orv_add_fuzzer(fuzz_dblocation fuzz_dblocation.cpp ${ORV_ROOT}/core/data/dblocation.cpp
  ${ORV_ROOT}/core/data/locations.cpp ${ORV_ROOT}/platform/text/win1254.cpp)

find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)
file(GLOB ORV_REPORT_MODEL ${ORV_ROOT}/platform/report/model/*.cpp)
orv_add_fuzzer(fuzz_designreader fuzz_designreader.cpp ${ORV_ROOT}/platform/report/io/designreader.cpp
  ${ORV_ROOT}/platform/report/io/designwriter.cpp ${ORV_ROOT}/platform/report/io/designschema.cpp
  ${ORV_ROOT}/platform/text/formats.cpp ${ORV_REPORT_MODEL})
target_link_libraries(fuzz_designreader PRIVATE Qt6::Gui)

find_library(ORV_TURBOJPEG NAMES turbojpeg REQUIRED)
orv_add_fuzzer(fuzz_jpeg fuzz_jpeg.cpp ${ORV_ROOT}/platform/image/jpegcodec.cpp)
target_link_libraries(fuzz_jpeg PRIVATE Qt6::Gui ${ORV_TURBOJPEG})

orv_add_fuzzer(fuzz_preparedreport fuzz_preparedreport.cpp ${ORV_ROOT}/platform/report/io/preparedreportfile.cpp)
target_link_libraries(fuzz_preparedreport PRIVATE Qt6::Gui)

orv_add_fuzzer(fuzz_requestfile fuzz_requestfile.cpp ${ORV_ROOT}/samples/exchange/requestfile.cpp
  ${ORV_ROOT}/samples/exchange/exchangetext.cpp ${ORV_ROOT}/platform/text/xmlrows.cpp
  ${ORV_ROOT}/platform/text/formats.cpp ${ORV_ROOT}/platform/db/decimal.cpp)

orv_add_fuzzer(fuzz_swatchfile fuzz_swatchfile.cpp ${ORV_ROOT}/samples/exchange/swatchfile.cpp
  ${ORV_ROOT}/platform/text/formats.cpp ${ORV_ROOT}/platform/text/win1254.cpp)

orv_add_fuzzer(fuzz_terminalline fuzz_terminalline.cpp ${ORV_ROOT}/platform/terminal/terminalline.cpp
  ${ORV_ROOT}/platform/terminal/terminalread.cpp)

orv_add_fuzzer(fuzz_rolldocument fuzz_rolldocument.cpp ${ORV_ROOT}/stock/rolls/rolldocument.cpp
  ${ORV_ROOT}/platform/text/xmlrows.cpp ${ORV_ROOT}/platform/text/formats.cpp)

orv_add_fuzzer(fuzz_exchangebulletin fuzz_exchangebulletin.cpp ${ORV_ROOT}/core/data/exchangebulletin.cpp)

orv_add_fuzzer(fuzz_updateaddress fuzz_updateaddress.cpp ${ORV_ROOT}/platform/net/origin.cpp)
