# cmake -DCREATEDB=<orvela-createdb> -DDATABASE=<file> -P createdb.cmake
# A fresh Orvela database for the library test, made the way an installation makes it.
file(REMOVE ${DATABASE})
execute_process(COMMAND ${CREATEDB} ${DATABASE} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "orvela-createdb ${DATABASE} failed: ${rc}")
endif()
